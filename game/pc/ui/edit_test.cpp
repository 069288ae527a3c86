/*
 * Tests the edit boxes by building UiFixture frames with pressed keys, modifiers, typed
 * characters, pointer position and time, then calling pc_edit_keys, pc_edit_box and the menu
 * functions. A box's state is written as a marked string, so a table row compares text, caret and
 * anchor at once. The recording painter's rectangles and texts check drawing, and the fixture
 * host's clipboard and sounds check side effects. The edit_text layout is tested with a uniform
 * 6-pixel advance table.
 */
#include "common/keys.h"
#include "game/pc/ui/edit_text.h"
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned Single = 0, Multi = EditMultiLine, ReadOnly = EditReadOnly, Password = EditPassword;

// One frame of keys and typed characters applied to a box.
unsigned keys(UiFixture& f, EditState& st, std::string& text, size_t capacity, unsigned flags,
              std::initializer_list<int> pressed, bool ctrl, bool shift, std::string_view typed,
              double time) {
    // Starts a frame at pointer (0, 0) and the given time. Time matters for undo stamps and for
    // the blink.
    f.frame(0, 0, time);
    for (int k : pressed) f.ui.in.pressed[static_cast<size_t>(k)] = true;
    f.ui.in.ctrl = ctrl;
    f.ui.in.shift = shift;
    f.type(typed);
    return pc_edit_keys(f.ui, st, text, capacity, flags);
}

// A box's text with its caret "|" and, when set, the anchor "^" (the selection's other end).
struct Marked {
    std::string text;
    int caret = 0, anchor = 0;
};
// The markers take no room in the text: "h^ell|o" gives "hello", anchor 2 (position 1) and caret
// 4.
Marked parse(std::string_view marked) {
    Marked m;
    for (char c : marked) {
        const int here = static_cast<int>(m.text.size());
        if (c == '|')
            m.caret = here;
        else if (c == '^')
            m.anchor = here + 1;
        else
            m.text.push_back(c);
    }
    return m;
}
// The inverse of parse. At one position, '^' is written before '|'.
std::string mark(const std::string& text, const EditState& st) {
    std::string out;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        if (st.anchor == i + 1) out += '^';
        if (st.caret == i) out += '|';
        if (i < static_cast<int>(text.size())) out += text[static_cast<size_t>(i)];
    }
    return out;
}

enum Mods { None, Ctrl, Shift };

// result holds the expected bits. clipboard is the host clipboard before the keys and
// clipboard_after is the one expected after. capacity defaults to 99.
struct KeyCase {
    const char* name;
    unsigned flags;
    std::string before;
    std::vector<int> pressed;
    Mods mods;
    std::string typed;
    std::string after;
    unsigned result;
    std::string clipboard = "", clipboard_after = "";
    size_t capacity = 99;
};

TEST(EditKeys, Table) {
    // Delete and Shift+Delete report only Ch because the caret stays where the removed text began.
    // Control codes are dropped by the insertion filter.
    constexpr unsigned Ch = EditChanged, Mv = EditMoved, Sub = EditSubmit, RO = ReadOnly;
    const std::vector<KeyCase> cases = {
        {"Ctrl+A selects all", Single, "he|llo", {'A'}, Ctrl, "", "^hello|", Mv},
        {"Left goes to the selection's start", Single, "h^ell|o", {vk::Left}, None, "", "h|ello", Mv},
        {"Right goes to the selection's end", Single, "h|ell^o", {vk::Right}, None, "", "hell|o", Mv},
        {"Shift+Left anchors at the old caret", Single, "hel|lo", {vk::Left}, Shift, "", "he|l^lo", Mv},
        {"Shift+Home selects to the start", Single, "ab|c", {vk::Home}, Shift, "", "|ab^c", Mv},
        {"End: the end of a single line", Single, "a|bc", {vk::End}, None, "", "abc|", Mv},
        {"Ctrl+Left: Cyrillic, Ё, ё, _", Single, "ab привет_ёЁ|", {vk::Left}, Ctrl, "", "ab |привет_ёЁ", Mv},
        {"Ctrl+Right: the next word start", Single, "|foo, bar", {vk::Right}, Ctrl, "", "foo, |bar", Mv},
        {"Ctrl+Right stops at a line feed", Multi, "|ab  \ncd", {vk::Right}, Ctrl, "", "ab  |\ncd", Mv},
        {"Ctrl+Right steps over a line feed", Multi, "ab|\ncd", {vk::Right}, Ctrl, "", "ab\n|cd", Mv},
        {"Delete: the next character", Single, "a|bc", {vk::Delete}, None, "", "a|c", Ch},
        {"Ctrl+Delete: up to the next word", Single, "|foo bar", {vk::Delete}, Ctrl, "", "|bar", Ch},
        {"Delete: the selection", Single, "a^bcd|ef", {vk::Delete}, None, "", "a|ef", Ch | Mv},
        {"Backspace: the character before", Single, "abc|", {}, None, "\b", "ab|", Ch | Mv},
        {"Backspace at the start", Single, "|abc", {}, None, "\b", "|abc", 0},
        {"Typing over a selection, full box", Single, "a^bc|d", {}, None, "x", "ax|d", Ch | Mv, "", "", 4},
        {"Typing into a full box is ignored", Single, "ab|cd", {}, None, "x", "ab|cd", 0, "", "", 4},
        {"Typing stops at the capacity", Single, "ab|", {}, None, "xyz", "abx|", Ch | Mv, "", "", 3},
        {"Control codes are not typed", Single, "ab|", {}, None, "\x7f\x01\x16", "ab|", 0},
        {"Enter submits a single line, stops", Single, "ab|", {}, None, "x\ry", "abx|", Sub | Ch | Mv},
        {"Enter: a line feed in a multi-line box", Multi, "a|b", {}, None, "\r", "a\n|b", Ch | Mv},
        {"Enter submits a read-only multi-line box", Multi | RO, "a|b", {}, None, "\r", "a|b", Sub},
        {"Tab and Esc are reported", Multi, "ab|", {}, None, "\t\x1b", "ab|", EditTab | EditEscape},
        {"Read-only: no edits", RO, "a|b^c", {vk::Delete, 'X', 'V'}, Ctrl, "z\b", "a|b^c", 0, "q", "q"},
        {"Read-only: select all and copy", RO, "a|bc", {'A', 'C'}, Ctrl, "", "^abc|", Mv, "", "abc"},
        {"Shift+Delete cuts", Single, "a|b^c", {vk::Delete}, Shift, "", "a|c", Ch, "", "b"},
        {"Ctrl+X cuts", Single, "^ab|c", {'X'}, Ctrl, "", "|c", Ch | Mv, "", "ab"},
        {"Ctrl+Insert copies", Single, "|ab^c", {vk::Insert}, Ctrl, "", "|ab^c", 0, "", "ab"},
        {"A password is not copied or cut", Password, "|abc^", {'C', 'X'}, Ctrl, "", "|abc^", 0, "q", "q"},
        {"Ctrl+V pastes over a selection", Single, "a|b^c", {'V'}, Ctrl, "", "aXY|c", Ch | Mv, "XY", "XY"},
        {"Shift+Insert pastes", Single, "a|c", {vk::Insert}, Shift, "", "ab|c", Ch | Mv, "b", "b"},
        {"CR LF pasted: LF", Multi, "|", {'V'}, Ctrl, "", "a\nb|", Ch | Mv, "a\r\nb", "a\r\nb"},
        {"CR LF pasted in a line: space", Single, "|", {'V'}, Ctrl, "", "a b|", Ch | Mv, "a\r\nb", "a\r\nb"},
        {"A pasted tab in a line: a space", Single, "|", {'V'}, Ctrl, "", "a b|", Ch | Mv, "a\tb", "a\tb"},
        {"Paste is cut to the room", Single, "abc|", {'V'}, Ctrl, "", "abc12|", Ch | Mv, "12345", "12345", 5},
    };
    // Each case gets its own fixture and a frame at time 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        f.host.clipboard = c.clipboard;
        const Marked before = parse(c.before);
        std::string text = before.text;
        EditState st;
        st.caret = before.caret;
        st.anchor = before.anchor;
        f.frame(0, 0, 1);
        for (int k : c.pressed) f.ui.in.pressed[static_cast<size_t>(k)] = true;
        f.ui.in.ctrl = c.mods == Ctrl;
        f.ui.in.shift = c.mods == Shift;
        f.type(c.typed);
        EXPECT_EQ(pc_edit_keys(f.ui, st, text, c.capacity, c.flags), c.result);
        EXPECT_EQ(mark(text, st), c.after);
        EXPECT_EQ(f.host.clipboard, c.clipboard_after);
    }
}

// Clamping turns caret 50 and anchor 70 into 3 and 4, so Backspace removes "c".
TEST(EditKeys, ACaretLeftPastTheTextIsClampedFirst) {
    UiFixture f;
    std::string text = "abc";
    EditState st;
    st.caret = 50;
    st.anchor = 70;
    EXPECT_EQ(keys(f, st, text, 99, Single, {}, false, false, "\b", 1), EditChanged | EditMoved);
    EXPECT_EQ(mark(text, st), "ab|");
}

// Wrapped at 60 pixels (10 characters): "hello " | "world " | "again\n" | "ab\n" | "longer " | "text here".
const std::string kWrapped = "hello world again\nab\nlonger text here";

TEST(EditKeys, MultiLineMovesByVisualLinesKeepingTheColumn) {
    UiFixture f;
    std::string text = kWrapped;
    EditState st;
    // Set directly because no pc_edit_box draw has stored them. A 3-line page makes Prior and Next
    // move two lines.
    st.wrap_width = 60;
    st.lines_per_page = 3;
    st.caret = 16; // "agai|n", 24 pixels in
    const auto step = [&](std::initializer_list<int> k, bool ctrl, bool shift, double t) {
        keys(f, st, text, 99, Multi, k, ctrl, shift, "", t);
        return st.caret;
    };
    EXPECT_EQ(step({vk::Down}, false, false, 1), 20); // "ab|" is shorter
    EXPECT_EQ(step({vk::Down}, false, false, 2), 25); // "long|er": the column came back
    EXPECT_EQ(step({vk::Up}, false, false, 3), 20);
    EXPECT_EQ(step({vk::Left}, false, false, 4), 19); // any other move forgets the column
    EXPECT_EQ(step({vk::Down}, false, false, 5), 22);
    EXPECT_EQ(step({vk::Next}, false, false, 6), 29); // two lines, clamped to the last
    EXPECT_EQ(step({vk::Home}, false, false, 7), 28);
    EXPECT_EQ(step({vk::End}, false, false, 8), 37);
    EXPECT_EQ(step({vk::Prior}, false, false, 9), 20); // up two lines to "ab", 54 pixels in: its end
    EXPECT_EQ(step({vk::Home}, true, false, 10), 0);
    EXPECT_EQ(step({vk::End}, false, false, 11), 5); // a wrapped line ends before its break
    EXPECT_EQ(step({vk::Down}, false, true, 12), 11);
    EXPECT_EQ(st.anchor, 6); // Shift extended from 5
    EXPECT_EQ(step({vk::End}, true, false, 13), 37);
    EXPECT_EQ(st.anchor, 0);
}

// Every character is 6 pixels, so 60 pixels hold 10.
TEST(EditText, LayoutBreaksAfterTheLastSpaceOrAtTheCharacter) {
    std::array<uint8_t, 256> advance{};
    advance.fill(6);
    const edit_text::Metrics m{&advance, false};
    edit_text::Layout lines;
    edit_text::layout(kWrapped, m, 60, lines);
    EXPECT_EQ(std::vector<int>(lines.start.begin(), lines.start.begin() + lines.count),
              (std::vector<int>{0, 6, 12, 18, 21, 28}));
    EXPECT_EQ(lines.line_of(17), 2);
    EXPECT_EQ(lines.line_of(18), 3);
    EXPECT_EQ(lines.drawn_end(kWrapped, 2), 17); // without its line feed
    EXPECT_EQ(lines.drawn_end(kWrapped, 0), 6);  // with its space

    edit_text::layout("abcdefghijklmnopqrstuvw", m, 60, lines); // no space: at the character
    EXPECT_EQ(std::vector<int>(lines.start.begin(), lines.start.begin() + lines.count),
              (std::vector<int>{0, 10, 20}));
    edit_text::layout("abcdefghijklmnopqrstuvw", m, 3, lines); // the first character is always taken
    // With 3 pixels no character fits, but each line still takes one, which gives one line per
    // character.
    EXPECT_EQ(lines.count, 23);
}

TEST(EditText, AtMost400LinesTheRestBelongsToTheLast) {
    std::array<uint8_t, 256> advance{};
    advance.fill(6);
    const edit_text::Metrics m{&advance, false};
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "x\n";
    edit_text::Layout lines;
    edit_text::layout(text, m, 600, lines);
    ASSERT_EQ(lines.count, 400);
    EXPECT_EQ(lines.start[399], 798);
    EXPECT_EQ(lines.line_of(static_cast<int>(text.size())), 399);
    EXPECT_EQ(lines.end(text, 399), static_cast<int>(text.size()));
}

TEST(EditUndo, SwapsSoASecondUndoRedoes) {
    UiFixture f;
    std::string text = "abc";
    EditState st;
    st.caret = 3;
    // Both characters arrive at time 1, so only the text before 'd' is kept.
    keys(f, st, text, 99, Single, {}, false, false, "de", 1); // two changes, one copy
    EXPECT_EQ(text, "abcde");
    keys(f, st, text, 99, Single, {'Z'}, true, false, "", 2);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(st.caret, 3);
    keys(f, st, text, 99, Single, {'Z'}, true, false, "", 3);
    EXPECT_EQ(text, "abcde");
    EXPECT_EQ(st.caret, 5);
}

TEST(EditUndo, OnlyTheOwningBoxWhenWritableAndOnlyShortTexts) {
    UiFixture f;
    std::string a = "abc", b = "xyz";
    EditState sa, sb;
    sa.caret = 3;
    keys(f, sa, a, 9999, Single, {}, false, false, "d", 1);
    // The undo copy belongs to a, so Ctrl+Z in b does nothing and returns 0.
    EXPECT_EQ(keys(f, sb, b, 9999, Single, {'Z'}, true, false, "", 2), 0u);
    EXPECT_EQ(b, "xyz");
    EXPECT_EQ(keys(f, sa, a, 9999, ReadOnly, {'Z'}, true, false, "", 3), 0u);
    EXPECT_EQ(a, "abcd");

    // A long text is not copied: the undo copy stays the other box's.
    std::string long_text(kUndoLimit, 'q');
    EditState sl;
    // The text is kUndoLimit long, so take_undo makes no copy.
    keys(f, sl, long_text, 9999, Single, {vk::Delete}, false, false, "", 4);
    EXPECT_EQ(long_text.size(), kUndoLimit - 1);
    EXPECT_EQ(f.ui.undo.owner, &a);
    keys(f, sa, a, 9999, Single, {'Z'}, true, false, "", 5);
    EXPECT_EQ(a, "abc");
}

// 3000 line feeds become 6000 bytes of CR LF.
TEST(EditClipboard, LineFeedsBecomeCrLfForEveryLineFeed) {
    UiFixture f;
    std::string text(3000, '\n');
    EditState st;
    keys(f, st, text, 9999, Multi, {'A', 'C'}, true, false, "", 1);
    ASSERT_EQ(f.host.clipboard.size(), 6000u);
    EXPECT_EQ(f.host.clipboard.substr(0, 4), "\r\n\r\n");

    // The plain paste is cut to 4095 bytes. Pasting into a box is limited further by
    // edit_text::kInsertLimit.
    f.host.clipboard = std::string(5000, 'x');
    EXPECT_EQ(pc_clipboard_paste(f.ui).size(), 4095u);
    std::string big;
    EditState sb;
    keys(f, sb, big, 9999, Single, {'V'}, true, false, "", 2);
    EXPECT_EQ(big.size(), edit_text::kInsertLimit); // one insertion takes at most 2,099
}

// The host refuses the clipboard: the cut still removes "b", the paste inserts nothing and the
// clipboard keeps "old".
TEST(EditClipboard, AHostFailureCopiesAndPastesNothingButCutStillCuts) {
    UiFixture f;
    f.host.clipboard = "old";
    f.host.clipboard_works = false;
    EXPECT_FALSE(pc_clipboard_has_text(f.ui));
    std::string text = "abc";
    EditState st;
    st.caret = 1;
    st.anchor = 3;
    keys(f, st, text, 99, Single, {'X'}, true, false, "", 1);
    EXPECT_EQ(text, "ac");
    keys(f, st, text, 99, Single, {'V'}, true, false, "", 2);
    EXPECT_EQ(text, "ac");
    EXPECT_EQ(f.host.clipboard, "old");
}

// A box at (10, 10): character i of a line starts at x 12 + 6 i.
constexpr int kBoxX = 10, kBoxY = 10;
// The left edge of character i in a box at x 10: 2 pixels of margin and 6 pixels per character.
int column(int i) {
    return kBoxX + 2 + 6 * i;
}

// Holds the button as well, as a real click would. Returns what pc_edit_box reports as taken.
bool left_click(UiFixture& f, EditState& st, std::string& text, unsigned flags, int w, int x, int y,
                double t) {
    f.frame(x, y, t);
    f.ui.in.left_click = f.ui.in.left_held = true;
    return pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, w, 60, flags, true, true);
}

// y is kBoxY + 17. In a multi-line box, rows start at kBoxY + 1 and are 15 apart, so this is the
// second row. A single-line box 60 high also contains it.
TEST(EditMouse, ClicksInARowSelectWordThenLineOrAll) {
    struct Click {
        int column;
        double t;
    };
    struct Case {
        const char* name;
        unsigned flags;
        std::vector<Click> clicks;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"one click places the caret", Single, {{7, 1}}, "hello w|orld again"},
        {"the right half of a character goes after it", Single, {{-1, 1}}, "h|ello world again"},
        {"two select the word", Single, {{7, 1}, {8, 1.2}}, "hello ^world| again"},
        {"three select everything", Single, {{7, 1}, {8, 1.2}, {8, 1.4}}, "^hello world again|"},
        {"not 500 ms later", Single, {{7, 1}, {7, 1.5}}, "hello w|orld again"},
        {"not two characters away", Single, {{7, 1}, {9, 1.1}}, "hello wor|ld again"},
        {"a password: all at the second", Password, {{7, 1}, {8, 1.2}}, "^hello world again|"},
        // 60 wide, wrapped at 40: "hello " | "world " | "again"; the clicks land on the second row.
        {"three select the visual line", Multi, {{1, 1}, {1, 1.1}, {0, 1.2}}, "hello ^world |again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        std::string text = "hello world again";
        EditState st;
        const int w = c.flags & Multi ? 60 : 200;
        for (const auto& k : c.clicks) {
            // Column -1 stands for x 4 pixels into the first character.
            const int x = k.column < 0 ? column(0) + 4 : column(k.column);
            EXPECT_TRUE(left_click(f, st, text, c.flags, w, x, kBoxY + 17, k.t));
            EXPECT_FALSE(f.ui.in.left_click);
        }
        EXPECT_EQ(mark(text, st), c.after);
    }
}

// Two clicks select all in a password box, but Ctrl+C leaves the clipboard as it was.
TEST(EditMouse, PasswordSelectionCannotBeCopied) {
    UiFixture f;
    f.host.clipboard = "kept";
    std::string text = "secret";
    EditState st;
    left_click(f, st, text, Password, 200, column(2), kBoxY + 5, 1);
    left_click(f, st, text, Password, 200, column(2), kBoxY + 5, 1.1);
    ASSERT_TRUE(st.has_selection());
    keys(f, st, text, 99, Password, {'C'}, true, false, "", 2);
    EXPECT_EQ(f.host.clipboard, "kept");
}

// A box 64 wide has 60 pixels of room. Each frame with the pointer right of the box scrolls one
// character, so after two frames the caret is at the visible end: scroll 2 plus 10 characters
// gives 12.
TEST(EditMouse, DraggingSelectsAndScrollsPastTheEdge) {
    UiFixture f;
    std::string text = "abcdefghijklmnopqrstuvwxyz";
    EditState st;
    left_click(f, st, text, Single, 64, column(2), kBoxY + 5, 1); // 60 pixels of room: 10 characters
    const auto hold = [&](int x, double t) {
        f.frame(x, kBoxY + 5, t);
        f.ui.in.left_held = true;
        pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 64, 60, Single, true, true);
    };
    hold(column(6), 1.1);
    EXPECT_EQ(st.selection_start(), 2);
    EXPECT_EQ(st.selection_end(), 6);
    hold(200, 1.2); // right of the box: one character further each frame
    EXPECT_EQ(st.scroll, 1);
    hold(200, 1.3);
    EXPECT_EQ(st.scroll, 2);
    EXPECT_EQ(st.caret, 12);
    EXPECT_EQ(st.selection_start(), 2);

    // The frame does not set left_held, so the drag ends.
    f.frame(column(0), kBoxY + 5, 1.4); // released: the pointer no longer moves the caret
    pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 64, 60, Single, true, true);
    EXPECT_EQ(st.caret, 12);
}

TEST(EditMouse, TheWheelAndTheCaretScrollAMultiLineBox) {
    UiFixture f;
    std::string text;
    for (int i = 0; i < 10; ++i) text += "line\n";
    EditState st;
    st.caret = static_cast<int>(text.size()); // on the 11th line
    f.frame(kBoxX + 5, kBoxY + 5, 1);
    pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 100, 45, Multi, true, true);
    EXPECT_EQ(st.lines_per_page, 3);
    EXPECT_EQ(st.wrap_width, 80);
    EXPECT_EQ(st.first_line, 8);
    f.frame(kBoxX + 5, kBoxY + 5, 2);
    f.ui.in.wheel = 2; // two notches up, three lines each
    pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 100, 45, Multi, true, true);
    EXPECT_EQ(st.first_line, 2);
    EXPECT_EQ(f.ui.in.wheel, 0);
}

TEST(EditDraw, SingleLineViewFollowsTheCaret) {
    UiFixture f;
    std::string text;
    for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
    EditState st;
    // 100 wide: 96 pixels of room, 16 characters.
    const std::vector<std::pair<int, int>> moves = {{100, 85}, {0, 0}, {50, 40}, {30, 25}};
    double t = 1;
    // For caret 100, the view first advances to 90 (60 pixels before the caret) and is then pulled
    // back to 85 to fill the room with the last 15 characters.
    for (const auto& [caret, scroll] : moves) {
        st.caret = caret;
        st.follow = true;
        f.frame(0, 0, t += 1);
        pc_edit_box(f.ui, st, text, 999, kBoxX, kBoxY, 100, 20, Single, true, true);
        EXPECT_EQ(st.scroll, scroll) << "caret " << caret;
        ASSERT_FALSE(f.painter.texts.empty());
        EXPECT_EQ(f.painter.texts[0].text, text.substr(static_cast<size_t>(scroll), 16));
    }
}

// The 1-pixel black caret rectangles drawn left of `right` (a scroll bar draws black lines too).
int carets(const RecordingPainter& p, int right = kPcScreenW) {
    int n = 0;
    for (const auto& r : p.rects)
        if (r.w == 1 && r.colour == pc_colour::black && r.x < right) ++n;
    return n;
}

// Left at time 10 sets shown_at. At 10.1 the caret is on, at 10.6 it is off (0.6 ≥ 0.53), and at
// 11.1 it is on again (1.1 mod 1.06 = 0.04).
TEST(EditDraw, CaretBlinksFromTheLastChange) {
    UiFixture f;
    std::string text = "abc";
    EditState st;
    keys(f, st, text, 99, Single, {vk::Left}, false, false, "", 10);
    for (const auto& [t, shown] :
         std::vector<std::pair<double, bool>>{{10.1, true}, {10.6, false}, {11.1, true}}) {
        f.frame(0, 0, t);
        pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 100, 20, Single, true, true);
        EXPECT_EQ(carets(f.painter), shown ? 1 : 0) << t;
    }
    f.frame(0, 0, 11.1); // not focused: no caret
    pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 100, 20, Single, false, true);
    EXPECT_EQ(carets(f.painter), 0);
}

TEST(EditDraw, SelectionPasswordAndGreyText) {
    UiFixture f;
    std::string text = "ab\ncd";
    EditState st;
    st.caret = 4;
    st.anchor = 2; // "b\nc"
    f.frame(0, 0, 1);
    pc_edit_box(f.ui, st, text, 99, kBoxX, kBoxY, 100, 45, Multi | EditGrey, true, true);
    const auto has_rect = [&](DrawnRect want) {
        for (const auto& r : f.painter.rects)
            if (r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h && r.colour == want.colour)
                return true;
        return false;
    };
    // The second row is drawn at 11 + 15 = 26, and the first line's characters start at 12.
    EXPECT_TRUE(has_rect({18, 11, 6, 14, pc_colour::select})); // "b"
    EXPECT_TRUE(has_rect({24, 11, 3, 14, pc_colour::select})); // the line feed
    EXPECT_TRUE(has_rect({12, 26, 6, 14, pc_colour::select})); // "c"
    for (const auto& d : f.painter.texts)
        EXPECT_EQ(d.colour, d.text == "b" || d.text == "c" ? pc_colour::white : pc_colour::shadow) << d.text;
    // The limit stops at the scroll bar's left edge, so the bar's own black lines are not counted.
    EXPECT_EQ(carets(f.painter, kBoxX + 100 - 18), 0); // no caret with a selection

    std::string secret = "pass";
    EditState sp;
    sp.caret = 1;
    sp.anchor = 4;
    f.frame(0, 0, 1);
    // Three runs: one before the selection, the selected one in white and one after, each masked
    // with '*'.
    pc_edit_box(f.ui, sp, secret, 99, kBoxX, kBoxY, 100, 20, Password, true, true);
    ASSERT_EQ(f.painter.texts.size(), 3u);
    EXPECT_EQ(f.painter.texts[0].text, "*");
    EXPECT_EQ(f.painter.texts[1].text, "**");
    EXPECT_EQ(f.painter.texts[1].colour, pc_colour::white);
    EXPECT_TRUE(has_rect({18, 11, 12, 18, pc_colour::select})); // h - 2 high
}

// The context menu opened by a right click at (x, y) on a single-line box at (10, 10, 200 x 20).
void open_menu(UiFixture& f, EditState& st, std::string& text, unsigned flags, int x, int y, bool focused) {
    f.frame(x, y, 1);
    f.ui.in.right_click = true;
    EXPECT_TRUE(pc_edit_box(f.ui, st, text, 99, 10, 10, 200, 20, flags, focused, true));
    EXPECT_FALSE(f.ui.in.right_click);
}

TEST(EditMenu, PlacementAndClosing) {
    UiFixture f;
    std::string text = "abc";
    EditState st;
    st.caret = 0;
    st.anchor = 3;
    // (205, 25) fits on screen, so the menu stays where it was clicked. The box is unfocused, so
    // its selection is dropped.
    open_menu(f, st, text, Single, 205, 25, false);
    ASSERT_TRUE(f.ui.edit_menu.open);
    pc_edit_menu(f.ui); // drawn without a click it stays open
    EXPECT_TRUE(f.ui.edit_menu.open);
    EXPECT_EQ(f.ui.edit_menu.x, 205);
    EXPECT_EQ(f.ui.edit_menu.y, 25);
    EXPECT_FALSE(st.has_selection()); // the box was not focused

    // Near the right edge and the taskbar it moves left and up.
    f.ui.edit_menu.open = false;
    std::string low = "abc";
    EditState sl;
    f.frame(450, 300, 1);
    f.ui.in.right_click = true;
    pc_edit_box(f.ui, sl, low, 99, 400, 290, 100, 20, Single, true, true);
    EXPECT_EQ(f.ui.edit_menu.x, 362);
    EXPECT_EQ(f.ui.edit_menu.y, 228);

    // A click elsewhere closes it and goes no further.
    f.frame(5, 5, 2);
    f.ui.in.left_click = true;
    EXPECT_TRUE(pc_edit_menu_handle(f.ui));
    EXPECT_FALSE(f.ui.edit_menu.open);
    EXPECT_FALSE(f.ui.in.left_click);
    f.frame(5, 5, 3);
    f.ui.in.left_click = true;
    EXPECT_FALSE(pc_edit_menu_handle(f.ui));
    EXPECT_TRUE(f.ui.in.left_click);
}

TEST(EditMenu, ItemsAvailableOnlyWhereTheyCanAct) {
    enum { Undo = 0, Cut = 2, Copy = 3, Paste = 4, Delete = 5, SelectAll = 7 };
    struct Case {
        const char* name;
        unsigned flags;
        std::string before, clipboard;
        bool undo_here;
        int item;
        bool acts;
        std::string after, clipboard_after;
    };
    const std::vector<Case> cases = {
        {"cut", Single, "a|b^c", "", false, Cut, true, "a|c", "b"},
        {"no cut in a password box", Password, "a|b^c", "", false, Cut, false, "a|b^c", ""},
        {"no cut when read-only", ReadOnly, "a|b^c", "", false, Cut, false, "a|b^c", ""},
        {"no cut without a selection", Single, "a|bc", "", false, Cut, false, "a|bc", ""},
        {"copy", ReadOnly, "a|b^c", "", false, Copy, true, "a|b^c", "b"},
        {"no copy in a password box", Password, "a|b^c", "", false, Copy, false, "a|b^c", ""},
        {"no copy without a selection", Single, "a|bc", "", false, Copy, false, "a|bc", ""},
        {"paste", Single, "a|b^c", "X", false, Paste, true, "aX|c", "X"},
        {"no paste from an empty clipboard", Single, "a|b^c", "", false, Paste, false, "a|b^c", ""},
        {"no paste when read-only", ReadOnly, "a|b^c", "X", false, Paste, false, "a|b^c", "X"},
        {"delete, even in a password box", Password, "a|b^c", "", false, Delete, true, "a|c", ""},
        {"no delete without a selection", Single, "a|bc", "", false, Delete, false, "a|bc", ""},
        {"no delete when read-only", ReadOnly, "a|b^c", "", false, Delete, false, "a|b^c", ""},
        {"select all", Single, "a|bc", "", false, SelectAll, true, "^abc|", ""},
        {"nothing to select in an empty box", Single, "|", "", false, SelectAll, false, "|", ""},
        {"undo", Single, "a|bc", "", true, Undo, true, "|before", ""},
        {"no undo of another box's change", Single, "a|bc", "", false, Undo, false, "a|bc", ""},
        {"no undo when read-only", ReadOnly, "a|bc", "", true, Undo, false, "a|bc", ""},
    };
    // Row centres of the items, from the menu's top: 18-pixel items, 8-pixel separators.
    const std::array<int, 8> row = {11, -1, 37, 55, 73, 91, -1, 117};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        f.host.clipboard = c.clipboard;
        const Marked before = parse(c.before);
        std::string text = before.text, other;
        EditState st;
        st.caret = before.caret;
        st.anchor = before.anchor;
        // Gives the undo copy to this box's text or to another string.
        f.ui.undo.owner = c.undo_here ? static_cast<const void*>(&text) : &other;
        f.ui.undo.text = "before";
        open_menu(f, st, text, c.flags, 20, 15, true);
        f.frame(20 + 75, 15 + row[static_cast<size_t>(c.item)], 2);
        f.ui.in.left_click = true;
        EXPECT_TRUE(pc_edit_menu_handle(f.ui));
        EXPECT_FALSE(f.ui.edit_menu.open);
        EXPECT_EQ(mark(text, st), c.after);
        EXPECT_EQ(f.host.clipboard, c.clipboard_after);
        // A chosen item clicks; an unavailable one only closes the menu.
        const bool clicked = f.host.sounds == std::vector<std::pair<int, float>>{{pc_sound::click, 0.3f}};
        EXPECT_EQ(clicked, c.acts);
    }
}

// The pool holds kEditPoolSize slots. After buffer 0 is used again, buffer 1's slot has the lowest
// stamp, so the 97th key takes it, and buffer 1 then starts afresh with caret 0.
TEST(EditSlot, PoolOf96KeyedByBufferLeastRecentlyUsedReused) {
    UiFixture f;
    std::array<char, 200> buffers{};
    EditState& first = pc_edit_slot(f.ui, &buffers[0], 3);
    EXPECT_EQ(first.caret, 3); // at the end of the text
    first.caret = 1;
    first.anchor = 2;
    for (int i = 1; i < kEditPoolSize; ++i) pc_edit_slot(f.ui, &buffers[static_cast<size_t>(i)]);
    EXPECT_EQ(&pc_edit_slot(f.ui, &buffers[0]), &first); // still there, now the latest used
    EXPECT_EQ(first.caret, 1);
    EditState& reused = pc_edit_slot(f.ui, &buffers[96], 7); // takes buffer 1's slot
    EXPECT_EQ(reused.caret, 7);
    EXPECT_EQ(reused.anchor, 0);
    EXPECT_EQ(pc_edit_slot(f.ui, &buffers[1]).caret, 0); // buffer 1 starts again
    EXPECT_EQ(pc_edit_slot(f.ui, &buffers[0]).caret, 1);
}

} // namespace
