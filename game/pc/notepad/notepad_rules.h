// Notepad's text engine as plain functions over plain data: the document and its one-level undo,
// loading and saving, edits, the clipboard texts, the display-line table, caret movement and
// hit-testing, the status bar, find, replace and go to line, and the key table's editing rows.
// Texts are CP1251 with line feeds only; nothing here draws, reads files or touches the game.
//
// Index: [Document] [Files] [Edits] [Display lines] [Movement] [Find and replace] [Go to line] [Keys]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notepad {

// [Document]
constexpr size_t kMaxText = 32000;
constexpr int kNoAnchor = -1;

// The kind of an edit, for undo: consecutive edits of one kind at one place undo as one step.
enum class EditKind : uint8_t { None = 0, Typing = 1, Deleting = 2, Replacing = 3 };

struct Document {
    std::string text; // at most kMaxText bytes, line feeds only
    int caret = 0;
    int anchor = kNoAnchor; // the selection's other end; equal to the caret: nothing selected
    bool modified = false;

    // One-level undo: the text and caret saved before the current run of edits.
    bool undo_saved = false;
    std::string undo_text;
    int undo_caret = 0;
    EditKind last_edit = EditKind::None;
    bool caret_moved = false; // since the last edit

    bool has_selection() const { return anchor != kNoAnchor && anchor != caret; }
    int selection_start() const { return has_selection() && anchor < caret ? anchor : caret; }
    int selection_end() const { return has_selection() && anchor > caret ? anchor : caret; }
    std::string_view selected() const;
};

// Makes `text` the whole document: caret at the start, nothing selected, unmodified, no undo.
void reset(Document& doc, std::string text);

// Line and column of the caret: 1 + the line feeds before it, and 1 + the characters since the
// last of them (logical lines, whatever the wrapping).
struct Status {
    int line = 1, column = 1;
};
Status status(const Document& doc);

// [Files]
// Reading this many bytes of a file is enough to fill the text from any file saved with CR LF ends.
constexpr size_t kFileReadLimit = 2 * kMaxText;

// Makes a file's bytes the document (reset as above): carriage returns and zero bytes removed,
// then cut to kMaxText. `more` tells that the file holds more than `bytes`. Returns whether the
// document is not the whole file.
bool load(Document& doc, std::string_view bytes, bool more = false);
// The text as saved and as put on the clipboard: each line feed becomes CR LF.
std::string with_crlf(std::string_view text);

// [Edits]
// Every edit sets the modified flag and saves the undo copy first when its kind differs from the
// last edit's, when the caret moved since, or always for EditKind::Replacing. An edit that would
// change nothing (typing into a full text, deleting at an end, pasting nothing) does nothing.

// A typed character: line feed, tab or a byte from 32 up (others are ignored). It replaces the
// selection; with nothing selected it is not inserted into a full text.
void type_char(Document& doc, char c);
// The characters typed in a frame as the system delivers them: Enter (13) inserts a line feed,
// Tab (9) a tab, bytes from 32 up themselves; all but Enter are ignored while Ctrl is held.
void type_chars(Document& doc, std::string_view chars, bool ctrl);
// Delete and Backspace: the selection, else the character after or before the caret.
void delete_forward(Document& doc);
void delete_backward(Document& doc);
// The selection as clipboard text (CR LF ends); empty without a selection.
std::string copy_text(const Document& doc);
// Removes the selection and returns it as clipboard text; nothing without a selection.
std::string cut(Document& doc);
// Clipboard text: its first kMaxText bytes without carriage returns (and zero bytes) replace the
// selection, cut to the room the text has left.
void paste(Document& doc, std::string_view clipboard);
// F5: "%d:%02d %02d.%02d.%d" (hours, minutes, day, month, year), inserted as a paste is.
std::string time_text(int hours, int minutes, int day, int month, int year);
void insert_time(Document& doc, int hours, int minutes, int day, int month, int year);
void select_all(Document& doc);
// Swaps the text and caret with the saved copy (a second undo redoes); nothing without a copy.
// Marks the text modified and clears the selection; the next edit starts a new undo step.
void undo(Document& doc);

// [Display lines]
// Advance widths of a font's 256 CP1251 bytes, in pixels.
using Advance = std::array<uint8_t, 256>;
constexpr int kMaxLines = 9000;
constexpr int kWrapWidth = 420;

// A tab is as wide as eight spaces; a line feed has no width.
int char_width(const Advance& advance, char c);
int text_width(const Advance& advance, std::string_view text);

// Display line i holds the caret positions start[i] ... start[i + 1] - 1 (the last line up to the
// end of the text); a line's line feed belongs to it.
struct Lines {
    std::vector<int> start{0};
    int widest = 0; // the widest line's width in pixels, for the horizontal scroll bar

    int count() const { return static_cast<int>(start.size()); }
    int line_of(int pos) const;
    // The last caret position on the line: before its line feed, or before its last character
    // when it was wrapped (a caret at the next start shows on the next line).
    int end(std::string_view text, int line) const;
};

// Lines end at line feeds and, with word wrap, when a character other than the line's first would
// pass `wrap_width`: after the line's last space if it has one, else before that character. At
// most kMaxLines lines; the last one then holds the rest of the text. Reuses `out`'s storage.
void build_lines(std::string_view text, const Advance& advance, bool wrap, Lines& out,
                 int wrap_width = kWrapWidth);

// The caret's x within its display line, in pixels.
int caret_x(std::string_view text, const Lines& lines, const Advance& advance, int pos);
// The character boundary of display line `line` nearest to `x` pixels from the line's left: a
// point on the right half of a character lies after it.
int position_at(std::string_view text, const Lines& lines, const Advance& advance, int line, int x);

// Display lines that fit in the text area at a font's line height (the area is shorter without
// word wrap, which shows a horizontal scroll bar).
int visible_lines(bool wrap, int line_height);

// The view's scrolling: first visible display line, horizontal scroll in pixels (no word wrap).
struct Scroll {
    int first_line = 0;
    int x = 0;
};
constexpr int kCaretView = 416; // the caret's x is kept within this many pixels of the view
// Moves the view just enough to show the caret's line and, without word wrap, its x.
void follow_caret(Scroll& scroll, const Document& doc, const Lines& lines, const Advance& advance,
                  int visible, bool wrap);

// [Movement]
// Every change of the caret or the selection counts as a caret move for undo.
// To `pos` (clamped to the text); `extend` (Shift) keeps or starts the selection from the
// previous caret, else the selection is cleared.
void move_caret(Document& doc, int pos, bool extend);
// A click in the text: with Shift the selection extends to `pos`; else both ends go there, ready
// for a drag. Dragging moves the caret only.
void click(Document& doc, int pos, bool shift);
void drag_to(Document& doc, int pos);

// [Find and replace]
// Matching is byte for byte, or without `match_case` after lowering A-Z, А-Я and Ё.
struct Search {
    std::string_view what;
    bool match_case = false;
    bool down = true;
};
// Down: from the caret (or the selection's end) to the end of the text; up: backwards from one
// before the caret (or before the selection's start). No wrap-around. A match becomes the selection
// (anchor at its start, caret at its end); false when none was found (the document is unchanged).
// An empty search text finds nothing: the window opens the Find dialog instead.
bool find_next(Document& doc, const Search& search);
// The message for a search that found nothing.
std::string not_found_message(std::string_view what);
// A replacement loses its carriage returns and zero bytes, as pasted text does.
// When the selection matches the search text and the replacement fits within kMaxText, the
// selection is replaced as one undo step and the replacement is left selected; then the next
// match is sought from there (the result of find_next).
bool replace(Document& doc, const Search& search, std::string_view replacement);
// Replaces every match from the start of the text, each search continuing after the inserted
// replacement, as one undo step; stops before a replacement that would make the text exceed
// kMaxText. The selection is cleared. Returns the number of replacements.
int replace_all(Document& doc, const Search& search, std::string_view replacement);

// [Go to line]
constexpr size_t kLineDigits = 7;
inline constexpr char kLineOutOfRange[] = "Номер строки выходит за пределы общего числа строк";
// The line number field: digits only, at most kLineDigits.
void keep_line_digits(std::string& field);
// Lines are counted as 1 + line feeds. A number from 1 to the count moves the caret to the start
// of that line; anything else (0, empty, out of range) returns false and changes nothing.
bool go_to_line(Document& doc, std::string_view field);

// [Keys]
// What a key press leaves to the window: the rows that open dialogs, touch files, the clipboard
// or the game clock.
enum class Command : uint8_t {
    None,
    Save,
    Copy,
    Cut,
    Paste,
    InsertTime,
    Find,
    Replace,
    GoTo,
    New,
    Open,
    FindNext
};

struct Key {
    int vk = 0; // virtual-key code
    bool shift = false, ctrl = false;
};

struct View {
    const Advance& advance;
    bool wrap = true;
    int visible = 1; // visible_lines() for the current font
};

// Applies the editing rows of the key table (movement, Delete, Backspace, Ctrl+A, Ctrl+Z) and
// returns the command of the others.
Command press_key(Document& doc, const Key& key, const View& view);

} // namespace notepad
