// Notepad's window: the editor over its text engine, its menus, the Find, Replace, Go to and Font
// dialogs and the Open and Save As dialogs over the documents folder.
#pragma once

#include "game/pc/fs/fs_rules.h"
#include "game/pc/notepad/notepad_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <string>
#include <vector>

struct GameState;
enum class DocAnswer : uint8_t;

enum class NotepadDialog : uint8_t { None, Find, Replace, GoTo, Font };
enum class NotepadFileKind : uint8_t { None, Open, SaveAs };
// What a save prompt goes on with once the text is saved or discarded.
enum class NotepadAfter : uint8_t { None, New, Close, Load };
// Which of Notepad's questions the documents message box is asking.
enum class NotepadPrompt : uint8_t { None, Save, Replace };

// The Open and Save As dialog over the documents folder.
struct NotepadFileDialog {
    NotepadFileKind kind = NotepadFileKind::None;
    std::string folder; // below the root
    bool folder_used = false;
    std::vector<pcfs::Entry> entries;
    int selected = -1;
    int first_row = 0;
    std::string name;
    EditState name_edit;
    bool all_files = false;
    int last_click_entry = -1;
    double last_click_time = -1;
    std::string replace_path; // the existing file the replace prompt asks about
};

struct NotepadState {
    bool open = false, minimised = false;
    std::string path; // below the documents root; empty for an unnamed document
    notepad::Document doc;

    // The view: display lines of this frame, scrolling, and what the caret was when last followed.
    notepad::Lines lines;
    notepad::Scroll scroll;
    int seen_caret = -1;
    size_t seen_length = 0;
    double caret_shown_at = 0; // the caret's blink starts from its last move
    bool dragging = false;

    // Font and word wrap, from settings.ini on first use.
    bool settings_read = false;
    int face = 0, size = 1;
    bool wrap = true;

    // Find, replace and go to line.
    std::string find_text, replace_text, line_text;
    EditState find_edit, replace_edit, line_edit;
    bool match_case = false, down = true;

    int menu_open = 0; // the menu bar's open menu + 1
    NotepadDialog dialog = NotepadDialog::None;
    int replace_focus = 0;            // 0 "Что:", 1 "Чем:"
    int font_face = 0, font_size = 1; // chosen in the Font dialog
    NotepadFileDialog file;

    NotepadPrompt prompt = NotepadPrompt::None;
    NotepadAfter after = NotepadAfter::None;
    std::string after_path; // the file to load after NotepadAfter::Load
};

// Opens Notepad with a new unnamed document when it is closed; in any case brings it in front and
// restores it.
void notepad_new(GameState& game);
// Loads a file below the documents root as the document and opens the window. Modified text is
// offered for saving first.
void notepad_open_file(GameState& game, const std::string& path);

bool notepad_is_open(const GameState& game); // open and not minimised
bool notepad_contains(const GameState& game, int x, int y);
// Draws the window and handles its input (the host has decided whether the frame's clicks are its).
void notepad_frame(GameState& game, bool active);
void notepad_keys(GameState& game);
// Closes Notepad's file dialog, search dialogs or open menu; true when one was closed.
bool notepad_escape(GameState& game);
// "%s — Блокнот" with the document's name.
std::string notepad_title(const GameState& game);
// The document's name: the path's last part, or "Безымянный".
std::string notepad_document_name(const GameState& game);
// The answer to the host's save or replace prompt.
void notepad_prompt_answer(GameState& game, DocAnswer answer);

// Shutting down: whether there is unsaved text, the prompt asking about it (the window closes once
// the text is saved or discarded), and whether that question is still open: its prompt, or the
// Save As dialog its "Да" opened for an unnamed document.
bool notepad_has_unsaved(const GameState& game);
void notepad_ask_save(GameState& game);
bool notepad_prompt_showing(const GameState& game);
