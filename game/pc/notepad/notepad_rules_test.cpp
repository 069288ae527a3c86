/*
 * Checks the notepad's text rules without any window. It covers edits on a Document, loading with
 * carriage returns stripped and saving with CR LF, display-line building with wrap, hit testing
 * and caret following, undo grouping, key and mouse movement, status, find, replace and
 * go-to-line. Helpers build a Document with a chosen caret and anchor, and fixed-width Advance
 * tables make pixel positions a character count times one width. press() routes a key through
 * press_key with the narrow table. Each test builds its own Document, so no state passes between
 * tests.
 */
#include "game/pc/notepad/notepad_rules.h"

#include "common/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace notepad;

// Every entry gets the same width, so n ordinary characters measure n × width pixels.
Advance fixed_advance(uint8_t width) {
    Advance a;
    a.fill(width);
    return a;
}

// At 6 pixels, 70 characters fit the 420-pixel wrap width, which the wrapped movement case relies
// on.
const Advance kNarrow = fixed_advance(6); // a tab is 48 pixels
const Advance kWide = fixed_advance(10);  // 42 characters fill the wrap width exactly

// reset gives the text, then caret and anchor are placed directly; kNoAnchor means no selection,
// and an anchor below the caret makes a backward selection.
Document doc_with(std::string text, int caret, int anchor = kNoAnchor) {
    Document d;
    reset(d, std::move(text));
    d.caret = caret;
    d.anchor = anchor;
    return d;
}

// Returns the offset where each display line begins; with wrap false only line feeds break.
std::vector<int> starts(std::string_view text, const Advance& advance, bool wrap = true) {
    Lines lines;
    build_lines(text, advance, wrap, lines);
    return lines.start;
}

// visible is the page height in lines: Page Up and Page Down move one less than it, but at least
// one line.
Command press(Document& d, int key, bool shift = false, bool ctrl = false, bool wrap = true,
              int visible = 5) {
    return press_key(d, Key{key, shift, ctrl}, View{kNarrow, wrap, visible});
}

// With no selection a full text ignores the key and saves no undo. Selecting 10..13 frees three
// bytes and the 'a' takes one, so the size drops by two and the caret lands after the 'a' at 11.
TEST(NotepadEdits, AFullTextTakesNoTypingUnlessASelectionMakesRoom) {
    Document d = doc_with(std::string(kMaxText, 'x'), 10);
    type_char(d, 'a');
    EXPECT_EQ(d.text.size(), kMaxText);
    EXPECT_FALSE(d.modified);
    EXPECT_FALSE(d.undo_saved);

    d.anchor = 13;
    type_char(d, 'a');
    EXPECT_EQ(d.text.size(), kMaxText - 2);
    EXPECT_EQ(d.text.substr(9, 3), "xax");
    EXPECT_EQ(d.caret, 11);
    EXPECT_FALSE(d.has_selection());
    EXPECT_TRUE(d.modified);
}

// Carriage returns go before room is measured: "a\nb\ncdef" is 8 bytes against 4 free, so "a\nb\n"
// goes in and the caret moves from 2 to 6. Next, 3 selected plus 4 free bytes give 7, so seven p's
// replace the selection and the first x sits at 7. A paste that is empty once CRs are gone changes
// nothing.
TEST(NotepadEdits, PasteIsCutToTheRoomLeftAndLosesCarriageReturns) {
    Document d = doc_with(std::string(kMaxText - 4, 'x'), 2);
    paste(d, "a\r\nb\r\ncdef");
    EXPECT_EQ(d.text.size(), kMaxText);
    EXPECT_EQ(d.text.substr(0, 8), "xxa\nb\nxx");
    EXPECT_EQ(d.caret, 6);

    // A selection's bytes count as room; a clipboard larger than the text limit never overflows it.
    d = doc_with(std::string(kMaxText - 4, 'x'), 0, 3);
    paste(d, std::string(kMaxText + 100, 'p'));
    EXPECT_EQ(d.text.size(), kMaxText);
    EXPECT_EQ(d.text.find('x'), 7u);

    d = doc_with("abc", 0, 3);
    paste(d, "\r");
    EXPECT_EQ(d.text, "abc");
    EXPECT_FALSE(d.modified);
}

// Without Ctrl, '\r' becomes a line feed and a tab types itself, while 0x08 and 0x1b type nothing,
// so the 'b' survives.
TEST(NotepadEdits, TypedCharactersFollowTheKeyboardsCodes) {
    Document d;
    type_chars(d, "a\r\tb\x08\x1b", false);
    type_chars(d, "c\r", true); // Ctrl held: only Enter types
    EXPECT_EQ(d.text, "a\n\tb\n");
}

// With a selection (caret 1, anchor 3) either delete removes just the selection and leaves the
// caret at its start; Backspace at 0 and Delete at the end leave the document unmodified.
TEST(NotepadEdits, DeleteAndBackspaceTakeTheSelectionElseOneCharacter) {
    Document d = doc_with("abcdef", 2);
    delete_forward(d);
    EXPECT_EQ(d.text, "abdef");
    delete_backward(d);
    EXPECT_EQ(d.text, "adef");
    EXPECT_EQ(d.caret, 1);
    d.anchor = 3;
    delete_backward(d);
    EXPECT_EQ(d.text, "af");
    EXPECT_EQ(d.caret, 1);

    d = doc_with("ab", 0);
    delete_backward(d);
    d.caret = 2;
    delete_forward(d);
    EXPECT_FALSE(d.modified);
}

// Copy and cut turn each line feed of the selection into CR LF; cut with no selection returns ""
// and changes nothing. time_text takes hour, minute, day, month, year and pads all but the hour to
// two digits; insert_time puts it at the caret.
TEST(NotepadEdits, CutAndCopyGiveCrLfTextAndTimeIsFormatted) {
    Document d = doc_with("one\ntwo", 1, 6);
    EXPECT_EQ(copy_text(d), "ne\r\ntw");
    EXPECT_EQ(cut(d), "ne\r\ntw");
    EXPECT_EQ(d.text, "oo");
    EXPECT_EQ(cut(d), "");
    EXPECT_EQ(d.text, "oo");

    EXPECT_EQ(time_text(9, 5, 3, 9, 2001), "9:05 03.09.2001");
    insert_time(d, 18, 30, 21, 11, 2001);
    EXPECT_EQ(d.text, "o18:30 21.11.2001o");
}

// load strips '\r' and zero bytes and resets caret, selection, modified flag and undo. It returns
// true when the text had to be cut to kMaxText.
TEST(NotepadFiles, LoadRemovesCarriageReturnsAndZeroBytesThenCuts) {
    Document d = doc_with("old", 3, 0);
    d.modified = true;
    EXPECT_FALSE(load(d, std::string_view("a\r\nb\0c\r\n", 8)));
    EXPECT_EQ(d.text, "a\nbc\n");
    EXPECT_EQ(d.caret, 0);
    EXPECT_FALSE(d.has_selection());
    EXPECT_FALSE(d.modified);
    EXPECT_FALSE(d.undo_saved);

    // A full text saved with CR LF ends comes back whole.
    std::string saved;
    // kMaxText/2 copies of "a\r\n" shrink to exactly kMaxText bytes once stripped, so nothing is
    // cut; one byte more forces a cut.
    for (size_t i = 0; i < kMaxText / 2; ++i) saved += "a\r\n";
    EXPECT_EQ(saved.size(), kFileReadLimit - kMaxText / 2);
    EXPECT_FALSE(load(d, saved));
    EXPECT_EQ(d.text.size(), kMaxText);

    EXPECT_TRUE(load(d, saved + "b"));
    EXPECT_EQ(d.text.size(), kMaxText);
    // With the third argument set, load reports true even for a text that fits.
    EXPECT_TRUE(load(d, "abc", true));
    EXPECT_EQ(d.text, "abc");
}

TEST(NotepadFiles, SavedTextHasCrLfLineEnds) {
    EXPECT_EQ(with_crlf("a\nb\n\nc"), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(with_crlf(""), "");
}

// At 10 pixels 42 characters fill the wrap width, so a 50-character word breaks at 42.
TEST(NotepadLines, WrapBreaksBeforeTheCharacterThatDoesNotFitOrAfterTheLastSpace) {
    const std::string fifty(50, 'w');
    EXPECT_EQ(starts(fifty, kWide), (std::vector<int>{0, 42}));
    EXPECT_EQ(starts(fifty, kWide, false), (std::vector<int>{0}));

    // "aaaa " ten times: the ninth word (characters 40-43) passes 420 pixels; the break follows
    // the eighth space.
    std::string words;
    // Each word with its space is 5 characters, so the break after the eighth space starts the
    // second line at 40.
    for (int i = 0; i < 10; ++i) words += "aaaa ";
    EXPECT_EQ(starts(words, kWide), (std::vector<int>{0, 40}));

    // A line feed right after a full line ends it: no empty line follows.
    EXPECT_EQ(starts(std::string(42, 'w') + "\nb", kWide), (std::vector<int>{0, 43}));
    // The 43rd w wraps to a line starting at 42, and its line feed ends that line, so b starts at
    // 44. In "ab\n\nc\n" each line feed opens a line, the trailing one included, at 6.
    EXPECT_EQ(starts(std::string(43, 'w') + "\nb", kWide), (std::vector<int>{0, 42, 44}));
    EXPECT_EQ(starts("ab\n\nc\n", kWide), (std::vector<int>{0, 3, 4, 6}));

    // A tab is eight spaces wide: 8 tabs of 48 pixels fill 384, the 9th passes 420.
    EXPECT_EQ(starts(std::string(9, '\t'), kNarrow), (std::vector<int>{0, 8}));

    // A character wider than the wrap width (here a tab of 480 pixels) still takes a line of its own.
    Advance huge = kWide;
    // The tab's width is eight times the space advance, 480 here, so each tab and then the a begin
    // their own line.
    huge[' '] = 60;
    EXPECT_EQ(starts("\t\ta", huge), (std::vector<int>{0, 1, 2}));
}

// Without wrap the widest line is "abcdefg", 7 × 6 = 42 pixels.
TEST(NotepadLines, WidestLineAndTheLineCapKeepEveryCharacterReachable) {
    Lines lines;
    build_lines("ab\nabcdefg\nabc", kNarrow, false, lines);
    EXPECT_EQ(lines.widest, 42);

    // Past kMaxLines the last line runs from kMaxLines - 1 to the end of the text. Its six line
    // feeds add no width, so the widest line is "tail" at 4 × 6 = 24, and a far-right point on it
    // reaches the final byte.
    const std::string many = std::string(kMaxLines + 5, '\n') + "tail";
    build_lines(many, kNarrow, true, lines);
    ASSERT_EQ(lines.count(), kMaxLines);
    EXPECT_EQ(lines.start.back(), kMaxLines - 1);
    EXPECT_EQ(lines.end(many, kMaxLines - 1), static_cast<int>(many.size()));
    EXPECT_EQ(lines.widest, 24);
    EXPECT_EQ(position_at(many, lines, kNarrow, kMaxLines - 1, 1000), static_cast<int>(many.size()));
}

TEST(NotepadLines, HitTestingGoesToTheNearestBoundary) {
    const std::string text = "ab\tc\nxyz";
    Lines lines;
    build_lines(text, kNarrow, true, lines);
    struct Case {
        int line, x, pos;
    };
    for (const Case& c : {Case{0, -5, 0}, Case{0, 2, 0}, Case{0, 3, 1}, Case{0, 12, 2}, Case{0, 35, 2},
                          Case{0, 36, 3}, Case{0, 500, 4}, Case{1, 10, 7}, Case{7, 100, 8}})
        EXPECT_EQ(position_at(text, lines, kNarrow, c.line, c.x), c.pos) << c.line << " " << c.x;
    // Measured from the display line's start: offset 3 follows the tab at 60, offset 6 follows the
    // x at 6.
    EXPECT_EQ(caret_x(text, lines, kNarrow, 3), 60);
    EXPECT_EQ(caret_x(text, lines, kNarrow, 6), 6);
}

TEST(NotepadLines, FollowingTheCaretMovesTheViewJustEnough) {
    const std::string text = std::string(20, '\n') + std::string(100, 'x');
    Lines lines;
    build_lines(text, kNarrow, false, lines);
    Document d = doc_with(text, 12);
    Scroll s;
    follow_caret(s, d, lines, kNarrow, 5, false);
    EXPECT_EQ(s.first_line, 8);
    d.caret = 3;
    follow_caret(s, d, lines, kNarrow, 5, false);
    EXPECT_EQ(s.first_line, 3);
    d.caret = static_cast<int>(text.size());
    follow_caret(s, d, lines, kNarrow, 5, false);
    EXPECT_EQ(s.first_line, 16);
    EXPECT_EQ(s.x, 600 - kCaretView);
    d.caret = 110;
    follow_caret(s, d, lines, kNarrow, 5, false);
    EXPECT_EQ(s.x, 600 - kCaretView);
    d.caret = 21;
    follow_caret(s, d, lines, kNarrow, 5, false);
    EXPECT_EQ(s.x, 6);
    // visible_lines gives one line more when its first argument is true.
    EXPECT_EQ(visible_lines(true, 17), 14);
    EXPECT_EQ(visible_lines(false, 17), 13);
}

// Left then Right restores the caret yet still ends the typing step, so undo removes only the 'd'.
// A second Ctrl+Z brings it back, so the key toggles.
TEST(NotepadUndo, MovingTheCaretStartsANewStep) {
    Document d;
    type_chars(d, "abc", false);
    press(d, vk::Left);
    press(d, vk::Right);
    type_char(d, 'd');
    EXPECT_EQ(d.text, "abcd");
    press(d, 'Z', false, true);
    EXPECT_EQ(d.text, "abc");
    EXPECT_EQ(d.caret, 3);
    press(d, 'Z', false, true);
    EXPECT_EQ(d.text, "abcd");
    EXPECT_EQ(d.caret, 4);
}

// Typing runs, deleting runs and pastes are separate steps. Undoing a replaced selection restores
// its text, drops the selection and marks the document modified even after the flag was cleared.
TEST(NotepadUndo, StepsFollowTheKindOfEdit) {
    Document d;
    type_chars(d, "hello", false);
    undo(d);
    EXPECT_EQ(d.text, ""); // consecutive typing is one step

    d = doc_with("hello", 5);
    type_chars(d, " world", false);
    delete_backward(d);
    delete_backward(d);
    EXPECT_EQ(d.text, "hello wor");
    undo(d);
    EXPECT_EQ(d.text, "hello world"); // the deleting run alone

    d = doc_with("ab", 2);
    paste(d, "X");
    paste(d, "Y");
    undo(d);
    EXPECT_EQ(d.text, "abX"); // every paste is its own step

    d = doc_with("abc", 0, 3);
    type_char(d, 'z');
    d.modified = false;
    undo(d);
    EXPECT_EQ(d.text, "abc");
    EXPECT_FALSE(d.has_selection());
    EXPECT_TRUE(d.modified);

    // After an undo the next typing is a step of its own.
    d = doc_with("", 0);
    type_chars(d, "ab", false);
    undo(d);
    type_chars(d, "x", false);
    undo(d);
    EXPECT_EQ(d.text, "");

    d = Document{};
    undo(d);
    EXPECT_FALSE(d.modified);
}

// Down from 4 ends at the end of "ab" (9); the next Down takes that short line's x, giving 12, not
// column 4. Left or Right with a selection collapses it to its start or end without moving
// further. Prior with 3 visible goes two lines, from the end of "x" to 8; Next with 1 visible
// still goes one line, to 11.
TEST(NotepadMovement, ArrowsHomeEndAndPagesOverDisplayLines) {
    // Narrow font without wrap: lines "abcdef", "ab", "abcdefgh", "x".
    const std::string text = "abcdef\nab\nabcdefgh\nx";
    Document d = doc_with(text, 4);
    press(d, vk::Down);
    EXPECT_EQ(d.caret, 9); // end of the short line
    press(d, vk::Down);
    EXPECT_EQ(d.caret, 12); // x kept from the short line
    press(d, vk::Up, true);
    EXPECT_EQ(d.selected(), "\nab");
    press(d, vk::Left);
    EXPECT_EQ(d.caret, 9);
    EXPECT_FALSE(d.has_selection());
    press(d, vk::Home, true);
    EXPECT_EQ(d.selected(), "ab");
    press(d, vk::Right);
    EXPECT_EQ(d.caret, 9);
    press(d, vk::End, false, true);
    EXPECT_EQ(d.caret, static_cast<int>(text.size()));
    press(d, vk::Prior, false, false, true, 3); // two lines up
    EXPECT_EQ(d.caret, 8);
    press(d, vk::Next, false, false, true, 1); // at least one line
    EXPECT_EQ(d.caret, 11);
    press(d, vk::Home, true, true);
    EXPECT_EQ(d.anchor, 11);
    EXPECT_EQ(d.caret, 0);
    press(d, vk::Left);
    EXPECT_EQ(d.caret, 0);
    EXPECT_FALSE(d.has_selection());

    // With wrap, Home and End keep to the display line.
    const std::string wrapped(100, 'w'); // 70 characters of 6 pixels fit
    // Home from 80 goes to the display line start 70. End on the first line stops at 69, since 70
    // already belongs to the next display line.
    d = doc_with(wrapped, 80);
    press(d, vk::Home);
    EXPECT_EQ(d.caret, 70);
    press(d, vk::Up);
    EXPECT_EQ(d.caret, 0);
    press(d, vk::End);
    EXPECT_EQ(d.caret, 69);
}

// A plain click drops the selection and drag_to keeps the click point as anchor. A shift click
// moves only the caret, so from anchor 2 to 1 it selects "b". A click beyond the text clamps to
// its end and sets caret_moved.
TEST(NotepadMovement, ClicksAndDragsSelect) {
    Document d = doc_with("abcdef", 0);
    click(d, 2, false);
    EXPECT_FALSE(d.has_selection());
    drag_to(d, 5);
    EXPECT_EQ(d.selected(), "cde");
    click(d, 1, true);
    EXPECT_EQ(d.selected(), "b");
    click(d, 99, false);
    EXPECT_EQ(d.caret, 6);
    EXPECT_TRUE(d.caret_moved);
}

// 200 w make four display lines of 42 and one of 32, and "ab" is the sixth. status counts logical
// lines and 1-based columns.
TEST(NotepadStatus, CountsLogicalLines) {
    const std::string text = std::string(200, 'w') + "\nab";
    Lines lines;
    build_lines(text, kWide, true, lines);
    EXPECT_EQ(lines.count(), 6);
    Document d = doc_with(text, 150);
    EXPECT_EQ(status(d).line, 1);
    EXPECT_EQ(status(d).column, 151);
    d.caret = 202;
    EXPECT_EQ(status(d).line, 2);
    EXPECT_EQ(status(d).column, 2);
}

// A match is selected from anchor at its start to caret at its end. Down searches from the
// selection's end and up before its start, and neither wraps, so a failed search keeps the last
// match selected. An empty string finds nothing.
TEST(NotepadFind, DownAndUpWithoutWrappingAround) {
    Document d = doc_with("cat dog cat dog", 0);
    const Search down{"dog", true, true}, up{"cat", true, false};
    ASSERT_TRUE(find_next(d, down));
    EXPECT_EQ(d.anchor, 4);
    EXPECT_EQ(d.caret, 7);
    ASSERT_TRUE(find_next(d, down));
    EXPECT_EQ(d.selection_start(), 12);
    EXPECT_FALSE(find_next(d, down));
    EXPECT_EQ(d.selection_start(), 12);

    d = doc_with("cat dog cat dog", 15);
    ASSERT_TRUE(find_next(d, up));
    EXPECT_EQ(d.selection_start(), 8);
    ASSERT_TRUE(find_next(d, up));
    EXPECT_EQ(d.selection_start(), 0);
    EXPECT_FALSE(find_next(d, up));
    EXPECT_FALSE(find_next(d, Search{"", true, true}));

    // A selection made backwards is still searched past.
    d = doc_with("dog dog", 0, 3);
    ASSERT_TRUE(find_next(d, down));
    EXPECT_EQ(d.selection_start(), 4);

    EXPECT_EQ(not_found_message("кот"), "Не удаётся найти \"кот\"");
}

TEST(NotepadFind, CaseFoldingCoversLatinCyrillicAndYo) {
    struct Case {
        const char* text;
        const char* what;
        bool match_case, found;
    };
    // Without match_case Latin and Cyrillic fold, Ё with ё included, but ё does not match е and Ў
    // is not folded.
    for (const Case& c : {Case{"ЁЛКА", "ёлка", false, true}, Case{"Ёлка", "ёлка", true, false},
                          Case{"Мама", "МАМА", false, true}, Case{"абв", "АБВ", true, false},
                          Case{"Hello", "hELLO", false, true}, Case{"ёж", "еж", false, false},
                          Case{"Ўў", "ўЎ", false, false}}) {
        Document d = doc_with(c.text, 0);
        EXPECT_EQ(find_next(d, Search{c.what, c.match_case, true}), c.found) << c.text << " " << c.what;
    }
}

// A selection matching the search (here ignoring case) is replaced and the next match selected;
// the return says whether one was found. Each replace is one undo step.
TEST(NotepadReplace, ReplaceTakesAMatchingSelectionThenFindsTheNext) {
    Document d = doc_with("Aa aa", 0, 2);
    const Search s{"aa", false, true};
    EXPECT_TRUE(replace(d, s, "b"));
    EXPECT_EQ(d.text, "b aa");
    EXPECT_EQ(d.selected(), "aa");
    EXPECT_FALSE(replace(d, s, "b"));
    EXPECT_EQ(d.text, "b b");
    EXPECT_EQ(d.selected(), "b"); // the replacement is left selected
    undo(d);
    EXPECT_EQ(d.text, "b aa");

    // A selection that does not match is only searched past.
    d = doc_with("xy aa", 0, 2);
    EXPECT_TRUE(replace(d, s, "b"));
    EXPECT_EQ(d.text, "xy aa");
    EXPECT_EQ(d.selection_start(), 3);
}

// replace_all scans the whole text whatever the caret and searches on after each insertion, so the
// "aa" it inserts is not matched again. It clears the selection and makes one undo step; matches
// are taken left to right without overlap.
TEST(NotepadReplace, ReplaceAllContinuesAfterEachReplacementAsOneStep) {
    Document d = doc_with("a-a-A", 3, 1);
    EXPECT_EQ(replace_all(d, Search{"a", false, true}, "aa"), 3);
    EXPECT_EQ(d.text, "aa-aa-aa");
    EXPECT_FALSE(d.has_selection());
    EXPECT_TRUE(d.modified);
    undo(d);
    EXPECT_EQ(d.text, "a-a-A");

    d = doc_with("a-a-A", 0);
    EXPECT_EQ(replace_all(d, Search{"a", true, true}, ""), 2);
    EXPECT_EQ(d.text, "--A");
    EXPECT_EQ(replace_all(d, Search{"q", true, true}, "z"), 0);
    EXPECT_EQ(d.text, "--A");
    EXPECT_EQ(replace_all(d, Search{"A", true, true}, "x\r\ny"), 1);
    EXPECT_EQ(d.text, "--x\ny");

    d = doc_with("aaaaa", 0); // matches do not overlap
    EXPECT_EQ(replace_all(d, Search{"aa", true, true}, "b"), 2);
    EXPECT_EQ(d.text, "bba");
}

// Each "b"→"cc" adds a byte: from kMaxText - 2 two fit and the third b stays. A full text takes
// none and stays unmodified.
TEST(NotepadReplace, ReplaceAllStopsBeforeTheTextWouldOverflow) {
    Document d = doc_with(std::string(kMaxText - 5, 'a') + "bbb", 0);
    EXPECT_EQ(replace_all(d, Search{"b", true, true}, "cc"), 2);
    EXPECT_EQ(d.text.size(), kMaxText);
    EXPECT_EQ(d.text.substr(kMaxText - 5), "ccccb");

    d = doc_with(std::string(kMaxText - 2, 'a') + "bb", 0);
    EXPECT_EQ(replace_all(d, Search{"b", true, true}, "cc"), 0);
    EXPECT_EQ(d.text.size(), kMaxText);
    EXPECT_FALSE(d.modified);

    // In a full text a single Replace leaves a selection it cannot fit.
    d = doc_with(std::string(kMaxText - 1, 'a') + "b", static_cast<int>(kMaxText),
                 static_cast<int>(kMaxText) - 1);
    EXPECT_FALSE(replace(d, Search{"b", true, true}, "cc"));
    EXPECT_EQ(d.text.back(), 'b');
}

// A field is accepted only as digits naming a line from 1 to the logical line count, leading zeros
// allowed, so "004" goes to 9. Success moves the caret to the line start and clears the selection;
// a refusal leaves caret 2 and selection 2..6.
TEST(NotepadGoTo, LineNumbersFromOneToTheCount) {
    const std::string text = "one\ntwo\n\nfour";
    struct Case {
        const char* field;
        int caret; // -1: out of range
    };
    for (const Case& c :
         {Case{"0", -1}, Case{"", -1}, Case{"1", 0}, Case{"2", 4}, Case{"3", 8}, Case{"004", 9},
          Case{"5", -1}, Case{"9999999", -1}, Case{"12345678", -1}, Case{"2a", -1}}) {
        Document d = doc_with(text, 2, 6);
        EXPECT_EQ(go_to_line(d, c.field), c.caret >= 0) << c.field;
        EXPECT_EQ(d.caret, c.caret >= 0 ? c.caret : 2) << c.field;
        EXPECT_EQ(d.has_selection(), c.caret < 0) << c.field;
    }
    // Non-digits are dropped and only the first seven digits kept.
    std::string field = "1a2-3456789";
    keep_line_digits(field);
    EXPECT_EQ(field, "1234567");
}

// Keys that need the window return a Command; the rest act on the Document and return None, as
// Ctrl+A does by selecting all.
TEST(NotepadKeys, RowsThatNeedTheWindowBecomeCommands) {
    struct Case {
        int vk;
        bool ctrl;
        Command command;
    };
    for (const Case& c :
         {Case{'S', true, Command::Save}, Case{'C', true, Command::Copy}, Case{'X', true, Command::Cut},
          Case{'V', true, Command::Paste}, Case{'F', true, Command::Find}, Case{'H', true, Command::Replace},
          Case{'G', true, Command::GoTo}, Case{'N', true, Command::New}, Case{'O', true, Command::Open},
          Case{vk::F3, false, Command::FindNext}, Case{vk::F5, false, Command::InsertTime},
          Case{'S', false, Command::None}, Case{'A', true, Command::None}}) {
        Document d = doc_with("abc", 1);
        EXPECT_EQ(press(d, c.vk, false, c.ctrl), c.command) << c.vk;
    }
    Document d = doc_with("abc", 1);
    press(d, 'A', false, true);
    EXPECT_EQ(d.selected(), "abc");
    press(d, vk::Delete);
    EXPECT_EQ(d.text, "");
    d = doc_with("abc", 1);
    press(d, vk::Back);
    EXPECT_EQ(d.text, "bc");
}

} // namespace
