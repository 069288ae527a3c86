/*
 * Implements the edit-box rules on byte positions in single-byte text. Word moves and word_at
 * classify each byte with is_word, and filter cleans text before it is inserted. layout measures
 * bytes through Metrics and records where each visual line starts in a Layout. line_of, end and
 * drawn_end then map caret positions to those lines, and position_at turns a pixel x back into a
 * position within one line. The offsets in a Layout refer to the text it was built from, so they
 * only hold for that text.
 */
#include "game/pc/ui/edit_text.h"

#include <algorithm>

namespace edit_text {

bool is_word(char c) {
    const auto b = static_cast<uint8_t>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' ||
           b == 0xA8 || b == 0xB8 || b >= 0xC0;
}

int previous_word_start(std::string_view text, int pos) {
    while (pos > 0 && !is_word(text[pos - 1])) --pos;
    while (pos > 0 && is_word(text[pos - 1])) --pos;
    return pos;
}

int next_word_start(std::string_view text, int pos) {
    const int n = static_cast<int>(text.size());
    // A line feed is not a word character, so without this step the first loop would not move and
    // the second would stop at that same line feed, leaving the caret stuck.
    if (pos < n && text[pos] == '\n') return pos + 1;
    while (pos < n && is_word(text[pos])) ++pos;
    while (pos < n && !is_word(text[pos]) && text[pos] != '\n') ++pos;
    return pos;
}

void word_at(std::string_view text, int pos, int& first, int& last) {
    const int n = static_cast<int>(text.size());
    first = last = pos;
    // The character to the right of the position, else the one to its left.
    const int i = pos < n && text[pos] != '\n' ? pos : pos - 1;
    // At the end of a line or of the text, i falls back one character; if that one is a line feed
    // too, or the text is empty, the range stays empty at pos.
    if (i < 0 || i >= n || text[i] == '\n') return;
    const bool word = is_word(text[i]);
    const auto same = [&](int k) { return text[k] != '\n' && is_word(text[k]) == word; };
    first = i;
    while (first > 0 && same(first - 1)) --first;
    last = i + 1;
    while (last < n && same(last)) ++last;
}

std::string filter(std::string_view in, bool multi_line, size_t room) {
    // Example: a room of 5000 gives a limit of 2099, while a room of 0 keeps nothing because the
    // loop breaks before the first character.
    const size_t limit = std::min(room, kInsertLimit);
    std::string out;
    out.reserve(std::min(limit, in.size()));
    for (char c : in) {
        // The limit counts kept characters, so dropped control characters don't use it up.
        if (out.size() >= limit) break;
        const auto b = static_cast<uint8_t>(c);
        if (c == '\t' || c == '\n')
            out.push_back(multi_line ? c : ' ');
        else if (b >= 32 && b != 127)
            out.push_back(c);
    }
    return out;
}

int Metrics::width(char c) const {
    if (c == '\n') return 0;
    // Measuring a password as '*' keeps the caret lined up with the masked characters that are
    // shown.
    return (*advance)[password ? static_cast<uint8_t>('*') : static_cast<uint8_t>(c)];
}

int Metrics::width(std::string_view text, int from, int to) const {
    int w = 0;
    for (int i = from; i < to; ++i) w += width(text[i]);
    return w;
}

int Layout::line_of(int pos) const {
    const auto it = std::upper_bound(start.begin(), start.begin() + count, pos);
    return std::max(0, static_cast<int>(it - start.begin()) - 1);
}

int Layout::end(std::string_view text, int line) const {
    return line + 1 < count ? start[line + 1] - 1 : static_cast<int>(text.size());
}

int Layout::drawn_end(std::string_view text, int line) const {
    if (line + 1 >= count) return static_cast<int>(text.size());
    const int next = start[line + 1];
    return text[next - 1] == '\n' ? next - 1 : next;
}

void layout(std::string_view text, const Metrics& m, int wrap, Layout& out) {
    const int n = static_cast<int>(text.size());
    out.count = 1;
    out.start[0] = 0;
    int line = 0, x = 0;
    for (int i = 0; i < n && out.count < kMaxLines;) {
        const char c = text[i];
        if (c == '\n') {
            line = out.start[out.count++] = i + 1;
            x = 0;
            ++i;
            continue;
        }
        const int a = m.width(c);
        // The i > line test keeps at least one character on each line, so a character wider than
        // wrap can't loop forever.
        if (wrap > 0 && i > line && x + a > wrap) {
            int next = i;
            // Example: in "ab cd" with the overflow at 'd' (i 4), the space at 2 sets next to 3,
            // so "cd" moves down and is measured again from x 0. With no space, the break falls
            // right before i.
            for (int k = i - 1; k >= line; --k)
                if (text[k] == ' ') {
                    next = k + 1;
                    break;
                }
            // The space stays at the end of the earlier line, and i jumps back so the moved
            // characters are measured again.
            line = out.start[out.count++] = next;
            x = 0;
            i = next;
            continue;
        }
        x += a;
        ++i;
    }
}

int position_at(std::string_view text, const Metrics& m, int from, int to, int x) {
    int left = 0;
    for (int i = from; i < to; ++i) {
        const int a = m.width(text[i]);
        // The doubling compares x with the character's midpoint without rounding. With left 10 and
        // width 7, x 13 lies before the character (26 < 27) and x 14 after it.
        if (2 * x < 2 * left + a) return i;
        left += a;
    }
    // A point past the last midpoint, or an empty range, gives to.
    return to;
}

} // namespace edit_text
