// The edit boxes' text rules: word boundaries, what an insertion keeps and how a multi-line text
// breaks into visual lines. Local to the toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace edit_text {

constexpr size_t kInsertLimit = 2099; // characters taken from one insertion
constexpr int kMaxLines = 400;

// Latin letters and digits, the Cyrillic letters (every byte from 0xC0, Ё and ё) and '_'.
bool is_word(char c);
// Back over non-word characters, then over word characters.
int previous_word_start(std::string_view text, int pos);
// Over word characters, then over non-word characters up to a line feed; a caret resting on a
// line feed steps over it, so that the caret always advances.
int next_word_start(std::string_view text, int pos);
// The run of characters of one kind (word or not) around `pos`, within its line: [first, last).
void word_at(std::string_view text, int pos, int& first, int& last);

// What an insertion keeps: tabs and line feeds stay in multi-line boxes and become spaces
// otherwise, other control characters are dropped; at most kInsertLimit characters and `room`.
std::string filter(std::string_view in, bool multi_line, size_t room);

// Character widths as a box shows them: "*" for every character of a password, nothing for a
// line feed.
struct Metrics {
    const std::array<uint8_t, 256>* advance;
    bool password;

    int width(char c) const;
    int width(std::string_view text, int from, int to) const;
};

// Visual lines: line i holds the caret positions start[i] ... start[i + 1] - 1 (the last line up
// to the end of the text); a caret at a wrap point therefore shows at the next line's start.
struct Layout {
    int count = 1;
    std::array<int, kMaxLines> start{};

    int line_of(int pos) const;
    // The last caret position on the line: its line feed, or before its last character when wrapped.
    int end(std::string_view text, int line) const;
    // The characters drawn on the line: up to the next line's start, without its line feed.
    int drawn_end(std::string_view text, int line) const;
};

// Breaks at line feeds and, when `wrap` > 0, before the character that would pass `wrap` pixels
// (after the line's last space if it has one). At most kMaxLines lines: the rest of the text
// belongs to the last.
void layout(std::string_view text, const Metrics& m, int wrap, Layout& out);

// The character boundary in [from, to] nearest to `x` pixels right of `from`: a point on the right
// half of a character lies after it.
int position_at(std::string_view text, const Metrics& m, int from, int to, int x);

} // namespace edit_text
