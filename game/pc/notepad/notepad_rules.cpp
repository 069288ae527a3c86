/*
 * Implements Notepad's text engine over a Document. Text edits go through one primitive, edit,
 * which clips the insert to kMaxText, keeps the one-level undo copy and leaves nothing selected.
 * Caret and selection changes go through set_selection, which sets caret_moved so the next edit
 * starts a new undo step. Display-line functions recompute their table from the text and the
 * font's advances, and line movement rebuilds it on each key. Find, replace and go to line work on
 * byte offsets into the same text, and press_key routes keys to these functions or returns a
 * Command for the window.
 */
#include "game/pc/notepad/notepad_rules.h"

#include "common/keys.h"

#include <algorithm>
#include <cstdio>

namespace notepad {

namespace {

int length(const Document& doc) {
    return static_cast<int>(doc.text.size());
}

// Carriage returns and zero bytes never enter the text.
std::string strip(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (char c : in)
        if (c != '\r' && c != '\0') out.push_back(c);
    return out;
}

// The one edit primitive: [from, to) becomes `insert`, cut to the room the text has left.
void edit(Document& doc, int from, int to, std::string_view insert, EditKind kind) {
    // Room is kMaxText minus the length left once [from, to) is removed; the min keeps that
    // subtraction from wrapping when the rest is already over kMaxText. Example: 31990 bytes,
    // replacing 5, leaves room 15, so a 20-byte insert keeps its first 15.
    const size_t room = kMaxText - std::min(kMaxText, doc.text.size() - static_cast<size_t>(to - from));
    insert = insert.substr(0, room);
    // Typing into a full text or deleting an empty range ends here, so it saves no undo copy and
    // leaves modified as it was.
    if (from == to && insert.empty()) return;
    // Typing "ab" saves the copy once, before 'a'; a Backspace right after saves again because the
    // kind changed; a click between two typed letters also starts a new step.
    if (kind == EditKind::Replacing || kind != doc.last_edit || doc.caret_moved) {
        doc.undo_text = doc.text;
        doc.undo_caret = doc.caret;
        doc.undo_saved = true;
    }
    doc.text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
    doc.caret = from + static_cast<int>(insert.size());
    doc.anchor = kNoAnchor;
    doc.modified = true;
    doc.last_edit = kind;
    // Cleared so that further edits of the same kind at this caret join the current undo run.
    doc.caret_moved = false;
}

void replace_selection(Document& doc, std::string_view insert, EditKind kind) {
    edit(doc, doc.selection_start(), doc.selection_end(), insert, kind);
}

// Caret and anchor together; any change counts as a caret move.
void set_selection(Document& doc, int anchor, int caret) {
    // An unchanged selection is not a move: Left at position 0 with nothing selected leaves a
    // typing run unbroken.
    if (doc.anchor == anchor && doc.caret == caret) return;
    doc.anchor = anchor;
    doc.caret = caret;
    doc.caret_moved = true;
}

// Search folds only A-Z, А-Я and Ё; the other paired CP1251 letters match only themselves.
char fold(char c) {
    const auto b = static_cast<uint8_t>(c);
    // Both sides are folded before comparing, so either case in the search text matches either
    // case in the document; all other bytes come back unchanged.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return static_cast<char>(b + 32);
    return b == 0xA8 ? '\xB8' : c;
}

bool matches_at(std::string_view text, size_t pos, const Search& search) {
    if (pos + search.what.size() > text.size()) return false;
    for (size_t k = 0; k < search.what.size(); ++k) {
        const char a = text[pos + k], b = search.what[k];
        // Equal bytes always match; unequal ones match only without match_case and only when they
        // fold to the same byte.
        if (a != b && (search.match_case || fold(a) != fold(b))) return false;
    }
    return true;
}

// The first match at or after `from`, or npos.
size_t match_from(std::string_view text, size_t from, const Search& search) {
    if (search.what.empty()) return std::string_view::npos;
    // The loop stops once fewer bytes than the search text remain, so matches_at never runs past
    // the end.
    for (size_t p = from; p + search.what.size() <= text.size(); ++p)
        if (matches_at(text, p, search)) return p;
    return std::string_view::npos;
}

// Up and down by display lines, keeping the caret's x.
void move_lines(Document& doc, const View& view, int delta, bool extend) {
    Lines lines;
    build_lines(doc.text, view.advance, view.wrap, lines);
    const int line = lines.line_of(doc.caret);
    const int target = std::clamp(line + delta, 0, lines.count() - 1);
    move_caret(
        doc,
        position_at(doc.text, lines, view.advance, target, caret_x(doc.text, lines, view.advance, doc.caret)),
        extend);
}

void move_home_end(Document& doc, const View& view, bool end, bool extend) {
    Lines lines;
    build_lines(doc.text, view.advance, view.wrap, lines);
    const int line = lines.line_of(doc.caret);
    // End stops before the line's line feed, or before the last character of a wrapped line,
    // because Lines::end gives the next start minus one.
    move_caret(doc, end ? lines.end(doc.text, line) : lines.start[static_cast<size_t>(line)], extend);
}

} // namespace

// [Document]

std::string_view Document::selected() const {
    // With nothing selected both ends equal the caret, so the view is empty.
    return std::string_view(text).substr(static_cast<size_t>(selection_start()),
                                         static_cast<size_t>(selection_end() - selection_start()));
}

void reset(Document& doc, std::string text) {
    // Assigning a fresh Document clears caret, anchor, modified and the undo copy in one step.
    doc = Document{};
    doc.text = std::move(text);
}

Status status(const Document& doc) {
    Status s;
    for (int i = 0; i < doc.caret; ++i) {
        if (doc.text[static_cast<size_t>(i)] == '\n') {
            ++s.line;
            s.column = 1;
        } else {
            ++s.column;
        }
    }
    return s;
}

// [Files]

bool load(Document& doc, std::string_view bytes, bool more) {
    // Carriage returns are removed before the length check, so a CR LF file of up to
    // kFileReadLimit bytes can still fill the text.
    std::string text = strip(bytes);
    const bool cut = more || text.size() > kMaxText;
    if (text.size() > kMaxText) text.resize(kMaxText);
    reset(doc, std::move(text));
    return cut;
}

std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// [Edits]

void type_char(Document& doc, char c) {
    // The cast to uint8_t lets CP1251 bytes from 128 up through, because a plain char holds them
    // as negative values.
    if (c != '\n' && c != '\t' && static_cast<uint8_t>(c) < 32) return;
    replace_selection(doc, std::string_view(&c, 1), EditKind::Typing);
}

void type_chars(Document& doc, std::string_view chars, bool ctrl) {
    for (char c : chars) {
        // Enter is turned into a line feed even while Ctrl is held; every other character is
        // skipped then.
        if (c == '\r')
            type_char(doc, '\n');
        else if (!ctrl)
            type_char(doc, c);
    }
}

void delete_forward(Document& doc) {
    if (doc.has_selection())
        replace_selection(doc, {}, EditKind::Deleting);
    else if (doc.caret < length(doc))
        edit(doc, doc.caret, doc.caret + 1, {}, EditKind::Deleting);
}

void delete_backward(Document& doc) {
    if (doc.has_selection())
        replace_selection(doc, {}, EditKind::Deleting);
    else if (doc.caret > 0)
        edit(doc, doc.caret - 1, doc.caret, {}, EditKind::Deleting);
}

std::string copy_text(const Document& doc) {
    return with_crlf(doc.selected());
}

std::string cut(Document& doc) {
    std::string out = copy_text(doc);
    // Cut is a Replacing edit, so it always gets its own undo step.
    if (doc.has_selection()) replace_selection(doc, {}, EditKind::Replacing);
    return out;
}

void paste(Document& doc, std::string_view clipboard) {
    // The clipboard is cut to kMaxText before stripping, and edit clips it again to the room left.
    const std::string insert = strip(clipboard.substr(0, kMaxText));
    if (!insert.empty()) replace_selection(doc, insert, EditKind::Replacing);
}

std::string time_text(int hours, int minutes, int day, int month, int year) {
    char buf[64];
    // Minutes, day and month are padded to two digits; hours are not, so 9 and 5 give "9:05".
    std::snprintf(buf, sizeof buf, "%d:%02d %02d.%02d.%d", hours, minutes, day, month, year);
    return buf;
}

void insert_time(Document& doc, int hours, int minutes, int day, int month, int year) {
    replace_selection(doc, time_text(hours, minutes, day, month, year), EditKind::Replacing);
}

void select_all(Document& doc) {
    set_selection(doc, 0, length(doc));
}

void undo(Document& doc) {
    if (!doc.undo_saved) return;
    // A swap rather than a copy, so a second undo brings the edit back; undo_saved stays true.
    std::swap(doc.text, doc.undo_text);
    std::swap(doc.caret, doc.undo_caret);
    doc.anchor = kNoAnchor;
    doc.modified = true;
    // None differs from every edit kind, so the next edit saves a fresh copy and the swapped-out
    // text is lost.
    doc.last_edit = EditKind::None;
}

// [Display lines]

int char_width(const Advance& advance, char c) {
    if (c == '\n') return 0;
    // Tabs have a fixed width of eight spaces wherever they stand; there are no tab stops.
    if (c == '\t') return 8 * advance[' '];
    return advance[static_cast<uint8_t>(c)];
}

int text_width(const Advance& advance, std::string_view text) {
    int w = 0;
    for (char c : text) w += char_width(advance, c);
    return w;
}

int Lines::line_of(int pos) const {
    // upper_bound finds the first start after pos, so a position equal to a line's start belongs
    // to that line; the max guards a negative pos.
    const auto it = std::upper_bound(start.begin(), start.end(), pos);
    return std::max(0, static_cast<int>(it - start.begin()) - 1);
}

int Lines::end(std::string_view text, int line) const {
    return line + 1 < count() ? start[static_cast<size_t>(line + 1)] - 1 : static_cast<int>(text.size());
}

void build_lines(std::string_view text, const Advance& advance, bool wrap, Lines& out, int wrap_width) {
    const int n = static_cast<int>(text.size());
    // One line starting at 0 even for an empty text, so count() is never zero.
    out.start.assign(1, 0);
    out.widest = 0;
    int line = 0, x = 0;
    for (int i = 0; i < n;) {
        // A line feed is taken before any width is checked, so one standing right at a wrap point
        // ends the full line instead of following it as an empty one.
        int next;
        if (text[static_cast<size_t>(i)] == '\n') {
            next = i + 1;
        } else {
            const int a = char_width(advance, text[static_cast<size_t>(i)]);
            // The line's first character is always placed, so a character wider than wrap_width
            // still gets a line of its own and the loop always advances.
            if (!wrap || i == line || x + a <= wrap_width) {
                x += a;
                ++i;
                continue;
            }
            // Break after the last space on the line if there is one, else before this character.
            // Example: "ab cd" overflowing at 'd' gives next = 3, moving "cd" down.
            next = i;
            for (int k = i - 1; k >= line; --k)
                if (text[static_cast<size_t>(k)] == ' ') {
                    next = k + 1;
                    break;
                }
        }
        // At kMaxLines no further starts are added; the last line takes the rest of the text, and
        // its full width counts toward widest.
        if (out.count() == kMaxLines) {
            x = text_width(advance, text.substr(static_cast<size_t>(line)));
            break;
        }
        out.widest = std::max(out.widest, x);
        out.start.push_back(next);
        line = i = next;
        x = 0;
    }
    // The last line's width, never followed by a break, is counted here.
    out.widest = std::max(out.widest, x);
}

int caret_x(std::string_view text, const Lines& lines, const Advance& advance, int pos) {
    const int from = lines.start[static_cast<size_t>(lines.line_of(pos))];
    return text_width(advance, text.substr(static_cast<size_t>(from), static_cast<size_t>(pos - from)));
}

int position_at(std::string_view text, const Lines& lines, const Advance& advance, int line, int x) {
    line = std::clamp(line, 0, lines.count() - 1);
    const int to = lines.end(text, line);
    int left = 0;
    for (int i = lines.start[static_cast<size_t>(line)]; i < to; ++i) {
        const int a = char_width(advance, text[static_cast<size_t>(i)]);
        // Doubling compares x with the character's midpoint without losing odd widths. Example:
        // left 10, width 7: x = 13 gives 26 < 27, before it; x = 14 lands after it.
        if (2 * x < 2 * left + a) return i;
        left += a;
    }
    // A point past the line's characters goes to the line's end.
    return to;
}

int visible_lines(bool wrap, int line_height) {
    // The max keeps a zero line height from dividing by zero. Example: with wrap and height 16,
    // 253 / 16 gives 15 lines.
    return (wrap ? 253 : 237) / std::max(1, line_height);
}

void follow_caret(Scroll& scroll, const Document& doc, const Lines& lines, const Advance& advance,
                  int visible, bool wrap) {
    const int line = lines.line_of(doc.caret);
    scroll.first_line = std::clamp(scroll.first_line, line - std::max(1, visible) + 1, line);
    if (wrap) {
        scroll.x = 0;
        return;
    }
    const int x = caret_x(doc.text, lines, advance, doc.caret);
    // Keeps the caret's x between scroll.x and scroll.x + kCaretView, moving the view only when it
    // falls outside.
    scroll.x = std::clamp(scroll.x, x - kCaretView, x);
}

// [Movement]

void move_caret(Document& doc, int pos, bool extend) {
    pos = std::clamp(pos, 0, length(doc));
    // With extend, an existing anchor stays; otherwise the old caret becomes the anchor.
    set_selection(doc, extend ? (doc.anchor == kNoAnchor ? doc.caret : doc.anchor) : kNoAnchor, pos);
}

void click(Document& doc, int pos, bool shift) {
    pos = std::clamp(pos, 0, length(doc));
    // Without Shift both ends go to pos, so nothing is selected yet and a drag_to that follows
    // selects from the click point.
    if (shift)
        move_caret(doc, pos, true);
    else
        set_selection(doc, pos, pos);
}

void drag_to(Document& doc, int pos) {
    move_caret(doc, pos, true);
}

// [Find and replace]

bool find_next(Document& doc, const Search& search) {
    const std::string_view text = doc.text;
    size_t found = std::string_view::npos;
    if (search.down) {
        // Searching from the selection's end skips the match already selected, so repeated F3
        // steps through matches.
        found = match_from(text, static_cast<size_t>(doc.selection_end()), search);
    } else if (!search.what.empty()) {
        for (int p = doc.selection_start() - 1; p >= 0 && found == std::string_view::npos; --p)
            if (matches_at(text, static_cast<size_t>(p), search)) found = static_cast<size_t>(p);
    }
    if (found == std::string_view::npos) return false;
    // Anchor at the match's start and caret at its end; this counts as a caret move, ending any
    // undo run.
    set_selection(doc, static_cast<int>(found), static_cast<int>(found + search.what.size()));
    return true;
}

std::string not_found_message(std::string_view what) {
    return "Не удаётся найти \"" + std::string(what) + "\"";
}

bool replace(Document& doc, const Search& search, std::string_view replacement) {
    const std::string with = strip(replacement);
    const std::string_view sel = doc.selected();
    // The selection is replaced only when it is a match and the whole replacement fits; otherwise
    // nothing changes and the call only searches.
    if (!sel.empty() && sel.size() == search.what.size() && matches_at(sel, 0, search) &&
        doc.text.size() - sel.size() + with.size() <= kMaxText) {
        const int from = doc.selection_start();
        replace_selection(doc, with, EditKind::Replacing);
        // Selects the replacement, so the following search starts after it.
        set_selection(doc, from, doc.caret);
    }
    return find_next(doc, search);
}

int replace_all(Document& doc, const Search& search, std::string_view replacement) {
    const std::string with = strip(replacement);
    const std::string_view text = doc.text;
    std::string out;
    size_t size = text.size(), done = 0;
    int count = 0;
    for (size_t p = match_from(text, 0, search); p != std::string_view::npos;
         p = match_from(text, p + search.what.size(), search)) {
        // size is the length the result would have; the loop stops before the first replacement
        // that would pass kMaxText, keeping the rest as it was.
        if (size - search.what.size() + with.size() > kMaxText) break;
        size = size - search.what.size() + with.size();
        out.append(text.substr(done, p - done)).append(with);
        done = p + search.what.size();
        ++count;
    }
    if (count == 0) {
        // No match: only the selection is cleared, at the same caret.
        move_caret(doc, doc.caret, false);
        return 0;
    }
    out.append(text.substr(done));
    // The caret keeps its old offset, clamped to the new length; edit's caret (the end of the
    // text) is overwritten after it.
    const int caret = std::min(doc.caret, static_cast<int>(out.size()));
    // One Replacing edit over the whole text, so a single undo restores every replacement.
    edit(doc, 0, length(doc), out, EditKind::Replacing);
    doc.caret = caret;
    return count;
}

// [Go to line]

void keep_line_digits(std::string& field) {
    std::erase_if(field, [](char c) { return c < '0' || c > '9'; });
    if (field.size() > kLineDigits) field.resize(kLineDigits);
}

bool go_to_line(Document& doc, std::string_view field) {
    // At most seven digits, so the number always fits in an int.
    if (field.empty() || field.size() > kLineDigits) return false;
    int number = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    int line = 1, pos = 0;
    // Stops just past the (number - 1)th line feed. Example: "a\nb\nc" and 3 give position 4, the
    // start of "c".
    for (; line < number && pos < length(doc); ++pos)
        if (doc.text[static_cast<size_t>(pos)] == '\n') ++line;
    // Zero is rejected, and so is a number beyond the text's lines, which shows as line < number
    // when the scan ran out.
    if (number < 1 || line < number) return false;
    move_caret(doc, pos, false);
    return true;
}

// [Keys]

Command press_key(Document& doc, const Key& key, const View& view) {
    // Ctrl keys not in this table fall through, so Ctrl+Home and Ctrl+End reach the movement rows
    // below.
    if (key.ctrl) {
        switch (key.vk) {
            case 'S':
                return Command::Save;
            case 'A':
                select_all(doc);
                return Command::None;
            case 'C':
                return Command::Copy;
            case 'X':
                return Command::Cut;
            case 'V':
                return Command::Paste;
            case 'Z':
                undo(doc);
                return Command::None;
            case 'F':
                return Command::Find;
            case 'H':
                return Command::Replace;
            case 'G':
                return Command::GoTo;
            case 'N':
                return Command::New;
            case 'O':
                return Command::Open;
            default:
                break;
        }
    }
    // A page moves one line less than is visible, and at least one line; 15 visible lines give 14.
    const int page = std::max(view.visible, 2) - 1;
    switch (key.vk) {
        case vk::F3:
            return Command::FindNext;
        case vk::F5:
            return Command::InsertTime;
        case vk::Left:
            // With a selection and no Shift, Left collapses it to its start instead of moving;
            // move_caret clamps caret - 1 at 0.
            move_caret(doc, doc.has_selection() && !key.shift ? doc.selection_start() : doc.caret - 1,
                       key.shift);
            break;
        case vk::Right:
            move_caret(doc, doc.has_selection() && !key.shift ? doc.selection_end() : doc.caret + 1,
                       key.shift);
            break;
        case vk::Up:
            move_lines(doc, view, -1, key.shift);
            break;
        case vk::Down:
            move_lines(doc, view, 1, key.shift);
            break;
        case vk::Prior:
            move_lines(doc, view, -page, key.shift);
            break;
        case vk::Next:
            move_lines(doc, view, page, key.shift);
            break;
        case vk::Home:
            if (key.ctrl)
                move_caret(doc, 0, key.shift);
            else
                move_home_end(doc, view, false, key.shift);
            break;
        case vk::End:
            if (key.ctrl)
                move_caret(doc, length(doc), key.shift);
            else
                move_home_end(doc, view, true, key.shift);
            break;
        case vk::Delete:
            delete_forward(doc);
            break;
        case vk::Back:
            delete_backward(doc);
            break;
        default:
            break;
    }
    return Command::None;
}

} // namespace notepad
