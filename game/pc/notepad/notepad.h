// Notepad's window: the editor over its text engine, its menus, the Find, Replace, Go to and Font
// dialogs and the Open and Save As dialogs over the documents folder.
#pragma once

#include "game/pc/notepad/notepad_rules.h"

#include <string>

struct GameState;
enum class DocAnswer : uint8_t;

struct NotepadState {
    bool open = false, minimised = false;
    std::string path; // below the documents root; empty for an unnamed document
    notepad::Document doc;
};

// Opens Notepad with a new unnamed document when it is closed; in any case brings it in front and
// restores it.
void notepad_new(GameState& game);
// Loads a file below the documents root as the document and opens the window.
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
// The answer to the host's save or replace prompt.
void notepad_prompt_answer(GameState& game, DocAnswer answer);

// Shutting down: whether there is unsaved text, the prompt asking about it, and whether it shows.
bool notepad_has_unsaved(const GameState& game);
void notepad_ask_save(GameState& game);
bool notepad_prompt_showing(const GameState& game);
