// The documents windows: Explorer and Notepad share one window kind. The host decides which of the
// two is in front and takes the click, and owns their shared dialogs: the message box (information,
// Notepad's save and replace prompts, errors), Explorer's delete confirmation, Properties and
// "Открыть с помощью".
#pragma once

#include "game/pc/fs/explorer.h"
#include "game/pc/notepad/notepad.h"

#include <string>

struct GameState;
struct PcApp;

enum class DocWindow : uint8_t { Explorer, Notepad };
enum class DocBox : uint8_t { None, Information, SavePrompt, Error, ReplacePrompt };
enum class DocAnswer : uint8_t { Yes, No, Cancel };

struct DocsHost {
    DocWindow front = DocWindow::Explorer;
    DocBox box = DocBox::None;
    std::string box_text; // at most 159 bytes
    // Explorer's dialogs over the documents windows, each with the entry it is about.
    bool confirm_delete = false;
    std::string delete_path;
    bool delete_folder = false;
    bool properties = false;
    std::string properties_path; // below the root; empty for an invented item
    pcfs::Entry properties_entry;
    plat::RootStats properties_stats;
    bool open_with = false;
    std::string open_with_path;
    int open_with_choice = 0; // 0 Notepad, 1 the browser
};

struct DocsState {
    DocsHost host;
    ExplorerState explorer;
    NotepadState notepad;
};

// The row of the documents windows in the table of programs.
const PcApp& documents_app();

// Shows the documents' message box; the prompts' answers go to Notepad.
void docs_message(GameState& game, DocBox kind, std::string_view text);
// True while a host dialog is up (then neither window takes clicks).
bool docs_dialog_up(const GameState& game);
// Brings one of the two windows in front of the other and the kind to the front of the screen.
void docs_bring_front(GameState& game, DocWindow window);
