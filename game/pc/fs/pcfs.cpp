// The computer's disk over the platform's files below one root.
//
// Index: [Root] [Start] [Listing] [Clipboard] [Operations] [Serving]
#include "game/pc/fs/pcfs.h"

#include <cstring>
#include <limits>

// [Root]
bool pcfs_root(std::string& out) {
    std::string base;
    if (!plat::fs_documents_folder(base)) {
        if (!plat::fs_module_path(base)) return false;
        base.erase(base.find_last_of('\\') + 1);
    }
    std::string root;
    if (!plat::path_join(root, base, "Dialgrad Veve")) return false;
    plat::fs_make_folder(root);
    const int64_t attributes = plat::fs_attributes(root);
    if (attributes < 0 || !(attributes & plat::kAttrDirectory)) return false;
    out = root;
    return true;
}

namespace pcfs {

namespace {

// Listings read the whole folder: what is skipped must not take the place of what is shown.
constexpr size_t kWholeFolder = std::numeric_limits<size_t>::max();
constexpr size_t kReadmeReadMax = 4096;

std::vector<plat::RootEntry> list_folder(const std::string& root, std::string_view folder) {
    std::vector<plat::RootEntry> entries;
    if (!plat::root_list(root, folder, entries, kWholeFolder)) entries.clear();
    return entries;
}

bool name_in(const std::vector<plat::RootEntry>& entries, std::string_view name) {
    for (const plat::RootEntry& e : entries)
        if (same_name(e.name, name)) return true;
    return false;
}

bool stat_folder(const std::string& root, std::string_view path) {
    plat::RootEntry entry;
    return plat::root_stat(root, path, entry) && entry.folder;
}

// [Start]
// An older English sub-folder becomes the Russian one: renamed when that is free, else its entries
// move over one by one (names already there stay behind) and it goes once it is empty.
void migrate(const std::string& root, std::string_view english, std::string_view russian) {
    if (!stat_folder(root, english)) return;
    plat::RootEntry existing;
    if (!plat::root_stat(root, russian, existing) && plat::root_move(root, english, russian)) return;
    plat::root_make_folder(root, russian);
    const std::vector<plat::RootEntry> there = list_folder(root, russian);
    for (const plat::RootEntry& e : list_folder(root, english)) {
        if (e.name.starts_with('.') || name_in(there, e.name)) continue;
        plat::root_move(root, join(english, e.name), join(russian, e.name));
    }
    plat::root_remove_folder(root, english);
}

// The read-me of older versions, in UTF-16 or beginning "Эта папка", gave way to "Прочти меня.txt".
void remove_old_readme(const std::string& root) {
    constexpr std::string_view kOld = "readme.txt", kOwnText = "Эта папка";
    plat::RootEntry entry;
    std::string head;
    if (!plat::root_stat(root, kOld, entry) || entry.folder || entry.size <= 8 ||
        !plat::root_load(root, kOld, head, kOwnText.size()))
        return;
    if (head.starts_with("\xFF\xFE") || head.starts_with(kOwnText)) plat::root_delete_file(root, kOld);
}

// The root as the player's own file manager shows it, with its trailing separator: the host path
// of the pictures folder without that folder's name.
std::string shown_root(const std::string& root) {
    std::string host;
    if (plat::root_host_path(root, kPicturesFolder, host)) {
        std::string shown = plat::host_text_to_cp1251(host);
        if (shown.ends_with(kPicturesFolder)) {
            shown.resize(shown.size() - std::strlen(kPicturesFolder));
            return shown;
        }
    }
    return plat::root_host_path(root, "", host) ? plat::host_text_to_cp1251(host) : root;
}

// CP1251, as every document of the computer and as its Notepad reads it; an editor outside the
// game shows it once told the encoding (Windows-1251).
void write_readme(const std::string& root) {
    const std::string readme = readme_text(shown_root(root));
    std::string current;
    if (plat::root_load(root, kReadmeFile, current, kReadmeReadMax) && current == readme) return;
    plat::root_save(root, kReadmeFile, readme);
}

} // namespace

const std::string& Disk::root() {
    ready();
    return root_;
}

std::string Disk::take_log_line() {
    ready();
    return std::exchange(log_line_, {});
}

bool Disk::ready() {
    if (!started_) start();
    return !root_.empty();
}

// Cyrillic names can always be used here: names are CP1251 to the program and converted by the
// platform for the host. The log line says so (wide calls 1, code page 1251); there is no system
// version number to add.
void Disk::start() {
    started_ = true;
    if (!root_given_ && !pcfs_root(root_)) root_.clear();
    plat::RootEntry top;
    if (!root_.empty() && !plat::root_stat(root_, "", top)) root_.clear();
    log_line_ = root_.empty() ? "pcfs: fsw 1 acp 1251, no root" : "pcfs: fsw 1 acp 1251";
    if (root_.empty()) return;

    migrate(root_, "Pictures", kPicturesFolder);
    migrate(root_, "My sites", kSitesFolder);
    migrate(root_, "Downloads", kDownloadsFolder);
    remove_old_readme(root_);

    plat::root_make_folder(root_, kPicturesFolder);
    plat::root_make_folder(root_, kDownloadsFolder);
    plat::RootEntry sites;
    if (!plat::root_stat(root_, kSitesFolder, sites) && plat::root_make_folder(root_, kSitesFolder))
        plat::root_create_file(root_, join(kSitesFolder, "index.htm"), home_page());
    write_readme(root_);
}

// [Listing]
std::vector<Entry> Disk::list(const Place& place, SortBy by) {
    if (place.location != Location::Real) return fixed_items(place.location);
    if (!ready()) return {};
    std::vector<Entry> entries = real_entries(list_folder(root_, place.path));
    sort_entries(entries, by);
    return entries;
}

bool Disk::exists(std::string_view path) {
    plat::RootEntry entry;
    return ready() && plat::root_stat(root_, path, entry);
}

bool Disk::is_folder(std::string_view path) {
    return ready() && stat_folder(root_, path);
}

// [Clipboard]
bool Disk::can_paste() {
    return !clipboard_.path.empty() && exists(clipboard_.path);
}

Outcome Disk::paste(std::string_view folder) {
    Outcome out;
    if (!can_paste()) return out;
    const std::string source = clipboard_.path;
    if (folder == source || folder.starts_with(source + "\\")) {
        out.message = kMsgPasteIntoItself;
        return out;
    }
    const std::string_view name = name_of(source);
    const std::vector<plat::RootEntry> present = list_folder(root_, folder);
    int attempt = 0;
    for (; attempt <= kPasteAlternatives && name_in(present, paste_name(name, attempt)); ++attempt)
        if (clipboard_.cut && folder == folder_of(source)) return out;

    out.changed = out.sound = true;
    const char* failure = clipboard_.cut ? kMsgMoveFailed : kMsgCopyFailed;
    if (attempt > kPasteAlternatives) {
        out.message = failure;
        return out;
    }
    out.name = paste_name(name, attempt);
    const std::string target = join(folder, out.name);
    const bool done = clipboard_.cut ? plat::root_move(root_, source, target)
                                     : plat::root_copy(root_, source, target, kTreeDepth);
    if (!done)
        out.message = failure;
    else if (clipboard_.cut)
        clipboard_ = {};
    return out;
}

// [Operations]
Outcome Disk::rename(std::string_view folder, std::string_view current, std::string_view new_name) {
    Outcome out;
    if (new_name == current || new_name.empty()) return out;
    if (has_forbidden_char(new_name)) {
        out.message = kMsgForbiddenChar;
        return out;
    }
    if (!ready()) {
        out.message = kMsgRenameFailed;
        return out;
    }
    // The entry itself may take another case of its own name.
    for (const plat::RootEntry& e : list_folder(root_, folder))
        if (same_name(e.name, new_name) && e.name != current) {
            out.message = name_exists_message(new_name);
            return out;
        }
    if (!plat::root_move(root_, join(folder, current), join(folder, new_name))) {
        out.message = kMsgRenameFailed;
        return out;
    }
    out.changed = true;
    out.name = new_name;
    return out;
}

Outcome Disk::remove(std::string_view path) {
    Outcome out;
    plat::RootEntry entry;
    const bool done =
        ready() && plat::root_stat(root_, path, entry) &&
        (entry.folder ? plat::root_remove_folder(root_, path) : plat::root_delete_file(root_, path));
    if (done)
        out.changed = true;
    else
        out.message = kMsgDeleteFailed;
    return out;
}

void Disk::remove_tree(std::string_view path) {
    if (ready()) plat::root_delete_tree(root_, path, kTreeDepth);
}

Outcome Disk::create(std::string_view folder, NewItem what) {
    Outcome out;
    if (!ready()) {
        out.message = kMsgCreateFailed;
        return out;
    }
    const std::vector<plat::RootEntry> present = list_folder(root_, folder);
    const auto name = first_free_name(what, [&](const std::string& n) { return name_in(present, n); });
    if (!name) {
        out.message = kMsgNoFreeName;
        return out;
    }
    const std::string path = join(folder, *name);
    const bool done = what == NewItem::Folder
                          ? plat::root_make_folder(root_, path)
                          : plat::root_create_file(root_, path, what == NewItem::HtmlPage ? home_page() : "");
    if (!done) {
        out.message = kMsgCreateFailed;
        return out;
    }
    out.changed = out.sound = true;
    out.name = *name;
    return out;
}

plat::RootStats Disk::folder_stats(std::string_view path) {
    return ready() ? plat::root_stats(root_, path, kTreeDepth) : plat::RootStats{};
}

// [Serving]
// The path is handed to the root layer as the address gives it: an address with ".." or an empty
// component is refused there and finds nothing, so no address reads above the root.
std::string Disk::serve(std::string_view url) {
    const std::optional<std::string> path = served_path(url);
    std::string contents;
    if (!path || !ready() || !plat::root_load(root_, *path, contents, kMaxServedBytes)) return kNotFoundPage;
    return served_page(*path, contents);
}

} // namespace pcfs
