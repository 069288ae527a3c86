// The in-game computer's documents: the folder "Dialgrad Veve" in the player's documents folder,
// seen by Explorer, Notepad, the desktop and the browser. Every access goes through the platform's
// files below one root, with paths relative to it ("" is the root itself).
#pragma once

#include "game/pc/fs/fs_rules.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The root folder, created when missing. False when neither the documents folder nor the
// program's own folder can hold it.
bool pcfs_root(std::string& out);

namespace pcfs {

// What an operation did, for its caller to show and sound.
struct Outcome {
    bool changed = false; // the disk changed: list the folder again
    bool sound = false;   // play sound 35 at volume 0.2 (a paste tried, an entry created)
    std::string message;  // a failure to show (at most kMaxMessage bytes); empty when none
    std::string name;     // create and rename: the entry's new name, to select it
};

// One path put aside by Copy or Cut, pasted by Paste.
struct FilesClipboard {
    std::string path; // below the root; empty when none
    bool cut = false;
};

// Depth of the recursive operations: a folder nested 9 levels below is left out.
inline constexpr int kTreeDepth = 8;

// The computer's disk. Made ready on its first use: the root found (or the given one), the older
// English sub-folders moved to their Russian names, the sub-folders, the home page and the read-me
// written where they are missing or out of date.
class Disk {
  public:
    // The player's documents folder.
    Disk() = default;
    // A given folder that exists (tests).
    explicit Disk(std::string root) : root_(std::move(root)), root_given_(true) {}

    // The root (CP1251, backslashes); empty when it could not be had: then every listing of a real
    // folder is empty and every operation fails.
    const std::string& root();
    // The start-up's line for the diagnostic log, handed out once.
    std::string take_log_line();

    // A place's entries in their order: the fixed items, or a real folder's entries sorted.
    std::vector<Entry> list(const Place& place, SortBy by);
    bool exists(std::string_view path);
    bool is_folder(std::string_view path);

    void copy(std::string path) { clipboard_ = {std::move(path), false}; }
    void cut(std::string path) { clipboard_ = {std::move(path), true}; }
    const FilesClipboard& clipboard() const { return clipboard_; }
    // Whether Paste has something to paste: the clipboard holds a path that still exists.
    bool can_paste();
    // Pastes into a real folder: a cut moves and empties the clipboard, a copy copies and keeps it.
    Outcome paste(std::string_view folder);

    Outcome rename(std::string_view folder, std::string_view current, std::string_view new_name);
    // Explorer's rule: a file, or an empty folder.
    Outcome remove(std::string_view path);
    // The desktop's rule: a file, or a folder with its content down to kTreeDepth levels. Silent.
    void remove_tree(std::string_view path);
    // Creates the first free name of its kind in a folder, never replacing anything.
    Outcome create(std::string_view folder, NewItem what);
    plat::RootStats folder_stats(std::string_view path);

    // The HTML the browser shows for a "file:///" address.
    std::string serve(std::string_view url);

  private:
    bool ready();
    void start();

    std::string root_;
    bool root_given_ = false;
    bool started_ = false;
    std::string log_line_;
    FilesClipboard clipboard_;
};

} // namespace pcfs
