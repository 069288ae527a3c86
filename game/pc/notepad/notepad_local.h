// Shared between Notepad's window, its dialogs and its file dialog.
#pragma once

#include "game/pc/fs/explorer_rules.h"
#include "game/pc/notepad/notepad.h"

#include <string_view>

// [Window]
// The window's place and size on the 512 x 384 screen.
explorer::Rect notepad_rect();
PcFont notepad_text_font(const NotepadState& np);
// A font's pixel height + 1.
int notepad_line_height(int size);
// `before` + `name` + `after`, the name cut with "..." so that the whole fits the message box.
std::string notepad_message(std::string_view before, std::string_view name, std::string_view after);
// "%s\nФайл не найден.\nПроверьте правильность указанного имени файла."
std::string notepad_not_found(std::string_view name);

// [Saving]
// Writes the text with CR LF ends under `path` and makes it the document's path; the error message
// and false on failure (a pending continuation is dropped).
bool notepad_write(GameState& game, const std::string& path);
// Goes on with what the save prompt was asked for (a new document, closing, loading a file).
void notepad_continue(GameState& game);

// [Dialogs]: Find, Replace, Go to and Font, over the window.
explorer::Rect notepad_dialog_rect(NotepadDialog dialog);
void notepad_open_dialog(GameState& game, NotepadDialog dialog);
void notepad_dialog_frame(GameState& game, bool active);
void notepad_dialog_keys(GameState& game);
// "Найти далее" down or up; an empty search text opens the Find dialog.
void notepad_find_next(GameState& game, bool down);
// A sunken white field with a one-line edit box; true when it took a click.
bool notepad_field(PcUi& ui, EditState& edit, std::string& text, size_t capacity, int x, int y, int w,
                   bool focused, bool enabled);

// [File dialog]: Open and Save As over the documents folder.
void notepad_file_open(GameState& game, NotepadFileKind kind);
void notepad_file_frame(GameState& game, bool active);
void notepad_file_keys(GameState& game);
// Cancelled: the dialog closes and what a save prompt was going on with is dropped.
void notepad_file_cancel(GameState& game);
// The replace prompt's "Да": saves over the existing file.
void notepad_file_replace(GameState& game);
