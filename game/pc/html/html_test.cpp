/*
 * Unit tests for the HTML engine's tokenizer, entity decoding, attribute and colour parsing, page
 * cutting, style stack, and its layout of text, tables and forms. Layout tests build a Page, which
 * loads and lays out a source with fixed-advance fonts and no pictures, so expected positions can
 * be worked out by hand at 6 px a character (7 in fonts 1 and 9). The limit and hostile-input
 * tests do not check exact output; they only check that each fixed table stays within its bound.
 */
#include "game/pc/html/html_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fixed-advance fonts: 6 px a character (7 in bold fonts), 13-px lines with a descent of 3.
class FixedFonts final : public html::Fonts {
  public:
    // Every byte gets the same advance, so a run's width is its length times 6, or times 7 in a
    // bold font.
    FixedFonts() {
        normal_.fill(6);
        bold_.fill(7);
    }
    // Fonts 1 and 9 count as bold here; FontsFromTags expects font 1 for b and font 9 for b inside
    // i.
    const std::array<uint8_t, 256>& advance(int font) const override {
        return font == 1 || font == 9 ? bold_ : normal_;
    }
    int height(int) const override { return 13; }
    int descent(int) const override { return 3; }

  private:
    std::array<uint8_t, 256> normal_, bold_;
};

// Reports each picture as not known yet and with nothing to draw, so no picture size can come from
// the cache.
class NoPictures final : public html::Pictures {
  public:
    html::PictureInfo info(std::string_view) const override { return {}; }
    html::PictureView view(std::string_view) const override { return {}; }
};

// The Document holds all its fixed tables inline, so it lives on the heap; the page is loaded and
// then laid out once, 500 px wide unless given.
struct Page {
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
    FixedFonts fonts;
    NoPictures pictures;
    explicit Page(std::string_view source, int width = 500) {
        html::load_page(*doc, source);
        html::layout(*doc, width, fonts, pictures);
    }
    std::string text(int item) const { return std::string(doc->pool.view(doc->items[item].text)); }
    // The first text run holding `s`.
    const html::Item* run(std::string_view s) const {
        // Searches in display-list order, so a substring that also occurs in an earlier run finds
        // that run; the tests pick strings found in one run only.
        for (int i = 0; i < doc->item_count; ++i)
            if (doc->items[i].type == html::ItemType::text && text(i).find(s) != std::string::npos)
                return &doc->items[i];
        return nullptr;
    }
};

// Five tokens: <B>, "bold", </b>, <BlockQuote x=1> and "q". Neither comment yields a token, and
// the unclosed one takes the rest of the page with it. A tag's token text is its attribute text.
TEST(HtmlTokens, TagsTextCommentsAndLimits) {
    auto t = std::make_unique<html::Tokens>();
    const std::string page = "<B>bold</b><!-- hidden <p> --><BlockQuote x=1>q<!-- never closed <p>";
    html::tokenize(page, *t);
    ASSERT_EQ(t->count, 5);
    EXPECT_EQ(t->list[0].tag, html::Tag::b);
    EXPECT_TRUE(t->list[2].closing);
    EXPECT_EQ(t->list[3].tag, html::Tag::blockquote);
    EXPECT_EQ(html::token_text(page, t->list[3]), " x=1");
    EXPECT_EQ(html::token_text(page, t->list[4]), "q");

    std::string many;
    // 3001 tags are more than the token table holds, so the count stops at exactly kMaxTokens.
    for (int i = 0; i < 3001; ++i) many += "<b>";
    html::tokenize(many, *t);
    EXPECT_EQ(t->count, html::kMaxTokens);
    html::tokenize("<verylongtagnamethatgoeson>", *t);
    EXPECT_EQ(t->list[0].tag, html::Tag::unknown);
    // The tag and its quoted value never close, and this still yields a single token.
    html::tokenize("<a href='x", *t); // unterminated tag and attribute
    EXPECT_EQ(t->count, 1);
}

TEST(HtmlTokens, Entities) {
    const struct {
        std::string_view in, out;
        bool collapse;
    } cases[] = {
        {"a&nbsp;b",
         "a\xA0"
         "b",
         true},
        {"&lt;&gt;&amp;&quot;", "<>&\"", true},
        {"&laquo;&raquo;&mdash;&ndash;&hellip;&middot;&copy;&deg;", "\xAB\xBB\x97\x96\x85\xB7\xA9\xB0", true},
        {"&#187;&#176;&#8470;", "\xBB\xB0\xB9", true},
        {"&#99999999;&#;&#12&bogus; &", "&#99999999;&#;&#12&bogus; &", true},
        {"&#1;", "\x01", true},
        {"a \t\r\n b", "a b", true},
        {"a \t b", "a \t b", false},
        {"&nbsp", "&nbsp", true},
    };
    // Malformed or out-of-range entities and an &nbsp without its semicolon are copied as written.
    // A small numeric entity decodes to its byte. With collapsing on, a run of spaces, tabs and
    // line breaks becomes one space.
    for (const auto& c : cases) {
        char out[64];
        EXPECT_EQ(std::string_view(out, html::decode(c.in, c.collapse, out, sizeof out)), c.out) << c.in;
    }
    char small[3];
    // A 3-byte buffer gets only 3 bytes: decode returns how many it wrote, never more than the
    // buffer holds.
    EXPECT_EQ(html::decode("abcdef", true, small, sizeof small), 3u);
}

TEST(HtmlTokens, AttributesAndColours) {
    const std::string_view a = " HREF=\"x y\" alt='q' checked width=50% bad=";
    // Names match in any case; a bare attribute and one with `=` but no value both give an empty
    // string, a missing one gives nothing.
    EXPECT_EQ(html::attribute(a, "href").value_or("-"), "x y");
    EXPECT_EQ(html::attribute(a, "ALT").value_or("-"), "q");
    EXPECT_EQ(html::attribute(a, "checked").value_or("-"), "");
    EXPECT_EQ(html::attribute(a, "width").value_or("-"), "50%");
    EXPECT_EQ(html::attribute(a, "bad").value_or("-"), "");
    EXPECT_FALSE(html::attribute(a, "missing"));
    EXPECT_FALSE(html::attribute("= > ==", "x"));
    // A leading + is accepted, and an out-of-range number is clamped to 1000000.
    EXPECT_EQ(html::attribute_int(" size=+2", "size", 0), 2);
    EXPECT_EQ(html::attribute_int(" w=99999999999", "w", 0), 1000000);
    // Colour names and # are accepted; "#f0a" doubles each digit into FF00AA; non-hex digits count
    // as 0, so "12zz56" gives 0x120056; any other length returns the fallback, here 1.
    EXPECT_EQ(html::parse_colour("Navy", 1), 0x000080u);
    EXPECT_EQ(html::parse_colour("#f0a", 1), 0xFF00AAu);
    EXPECT_EQ(html::parse_colour("12zz56", 1), 0x120056u);
    EXPECT_EQ(html::parse_colour("#12345", 1), 1u);
}

TEST(HtmlTokens, CutPageNeverEndsInsideATagOrEntity) {
    std::string big(65530, 'x');
    // The cut lands at 65535 bytes unless a tag, entity or comment crosses that point. Then the
    // page ends before it: "ab&nbsp;" keeps "ab" and ends at 65532.
    EXPECT_EQ(html::cut_page(big + "<b attr='long'>").size(), 65530u);
    EXPECT_EQ(html::cut_page(big + "ab&nbsp;").size(), 65532u);
    EXPECT_EQ(html::cut_page(big + "<!-- comment -->").size(), 65530u);
    EXPECT_EQ(html::cut_page(big + "abcdefghij").size(), 65535u);
}

TEST(HtmlStyle, UnmatchedClosingTagsNeverPopTheBase) {
    html::StyleStack s;
    s.current.font = 5;
    // Saves font 5 and sets base to depth 1, as a table cell does on entry. The cell's pop of b
    // cannot reach the entry below base, and i has no open match, so neither changes font 1.
    s.push(html::Tag::b);
    s.current.font = 1;
    s.base = s.depth;
    s.pop(html::Tag::b); // the cell's outer b: not this cell's to close
    s.pop(html::Tag::i);
    EXPECT_EQ(s.current.font, 1);
    EXPECT_EQ(s.depth, 1);
    s.base = 0;
    // The depth stops at kStyleDepth however many more i tags are pushed. The pops that follow,
    // then the b, unwind to depth 0 and restore the font 5 saved first.
    for (int i = 0; i < 30; ++i) s.push(html::Tag::i);
    EXPECT_EQ(s.depth, html::kStyleDepth);
    for (int i = 0; i < 30; ++i) s.pop(html::Tag::i);
    s.pop(html::Tag::b);
    EXPECT_EQ(s.depth, 0);
    EXPECT_EQ(s.current.font, 5);
}

TEST(HtmlLayout, FontsFromTags) {
    Page p("<B>x</b> <i><b>y</b></i> <font size=+2>z</font> <font size=7>w</font> <small>v</small>"
           "<h1>h</h1></b></b></font>after");
    // These are the engine's own font numbers: h1 and font size=7 share font 2. The stray closing
    // tags before "after" leave it in font 0.
    const std::pair<std::string_view, int> want[] = {{"x", 1}, {"y", 9}, {"z", 4},    {"w", 2},
                                                     {"v", 7}, {"h", 2}, {"after", 0}};
    for (const auto& [s, font] : want) {
        ASSERT_NE(p.run(s), nullptr) << s;
        EXPECT_EQ(p.run(s)->font, font) << s;
    }
}

TEST(HtmlLayout, WrapsWordsAndBreaksLongOnes) {
    Page p("aaaa bbbb&nbsp;cccc " + std::string(30, 'z'), 6 + 60); // 60 px = 10 characters
    EXPECT_EQ(p.run("aaaa")->line, 0);
    EXPECT_EQ(p.run("bbbb")->line, 1); // non-breaking space keeps bbbb and cccc together
    EXPECT_EQ(p.text(static_cast<int>(p.run("bbbb") - p.doc->items.data())), "bbbb\xA0"
                                                                             "cccc");
    int pieces = 0;
    for (int i = 0; i < p.doc->item_count; ++i)
        if (p.text(i).find('z') != std::string::npos) {
            ++pieces;
            EXPECT_LE(p.doc->items[i].width, 60);
        }
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(p.doc->line_ends[0], html::LineEnd::wrapped);
    EXPECT_EQ(p.doc->line_ends[2], html::LineEnd::in_word);
}

TEST(HtmlLayout, CentreAndPictures) {
    Page p("<center>ab</center><img width=100 height=50 alt=x><img width=99999 height=99999>", 206);
    // "ab" is 12 px, centred in 200 px: 6 + 94 = 100.
    EXPECT_EQ(p.run("ab")->x, 6 + (200 - 12) / 2);
    int pictures = 0;
    for (int i = 0; i < p.doc->item_count; ++i)
        if (p.doc->items[i].type == html::ItemType::picture) {
            ++pictures;
            EXPECT_LE(p.doc->items[i].width, 4096);
        }
    EXPECT_EQ(pictures, 2);
}

TEST(HtmlTable, PercentWidthAndColumnShares) {
    // Half of the 600-px area is 300 px, and the run sits inside 2 px of cell spacing and 1 px of
    // padding.
    Page half("<table width=50%><tr><td>a</td></tr></table>", 606);
    ASSERT_GT(half.doc->item_count, 0);
    // The table takes 300 of 600 px: cell spacing 2 each side, padding 1.
    EXPECT_EQ(half.run("a")->x, 6 + 2 + 1);

    // Two auto columns sharing a too-narrow width in proportion to (preferred - minimum).
    Page p("<table cellspacing=0 cellpadding=0><tr><td>aa bb cc dd</td><td>x</td></tr></table>", 6 + 40);
    // The first cell's minimum is its longest word, "aa" (12 px), and its preferred width is 66
    // px; "x" needs 6 px. Only 40 px are available, so the columns shrink in proportion to
    // preferred minus minimum.
    const html::Item* x = p.run("x");
    ASSERT_NE(x, nullptr);
    EXPECT_GE(x->x, 6 + 12); // the first column keeps at least its minimum ("aa")
    EXPECT_LE(x->x + 6, 6 + 40);
}

TEST(HtmlTable, PercentTablesInsideCellsWrapToTheirColumn) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    Page p("<table width=100%><tr><td width=50>x</td><td><table width=100%><tr><td>" + words +
               "</td></tr></table></td></tr></table>",
           306);
    // A 100% table inside a cell takes that cell's width, not the page's, so no item passes the
    // 306-px edge.
    EXPECT_EQ(p.doc->width, 306);
    for (int i = 0; i < p.doc->item_count; ++i)
        EXPECT_LE(p.doc->items[i].x + p.doc->items[i].width, 306) << i;
}

TEST(HtmlTable, SpansAreCutAtTheEdges) {
    // Zero, negative and non-numeric spans must still lay out cell "a". A huge span is cut to the
    // grid's 32 columns, and to a height under 200 px.
    for (const char* span : {"0", "1", "1000000", "-5", "x"}) {
        const std::string page = std::string("<table border=1><tr><td colspan=") + span + " rowspan=" + span +
                                 ">a</td><td>b</td></tr><tr><td>c</td></tr></table>";
        Page p(page);
        ASSERT_NE(p.run("a"), nullptr) << span;
        // A span over all 32 columns leaves the next row no place: its cell is left out.
        EXPECT_EQ(p.run("c") != nullptr, std::string_view(span) != "1000000") << span;
        EXPECT_LT(p.doc->height, 200) << span;
    }
}

TEST(HtmlTable, DeepNestingIsCappedAndBounded) {
    std::string page;
    // 500 unclosed nested tables; those past kMaxTableDepth are laid out as unknown tags, yet the
    // innermost text still appears.
    for (int i = 0; i < 500; ++i) page += "<table><tr><td>";
    page += "deep";
    Page p(page);
    ASSERT_NE(p.run("deep"), nullptr);
    EXPECT_LE(p.doc->tokens.count, html::kMaxTokens);
}

TEST(HtmlLayout, TablesOfEveryLimit) {
    std::string page = "<map name=m>";
    // 1000 areas in one map and 1000 inputs and named links in one form. The areas, controls,
    // links and anchors each stop at their table's size, and there is still one map and one form.
    for (int i = 0; i < 1000; ++i) page += "<area href=a" + std::to_string(i) + " coords=1,2,3,4>";
    page += "</map><form>";
    for (int i = 0; i < 1000; ++i) page += "<input name=n" + std::to_string(i) + "><a href=x name=y>l</a>";
    Page p(page);
    EXPECT_EQ(p.doc->map_count, 1);
    EXPECT_EQ(p.doc->area_count, html::kMaxAreas);
    EXPECT_EQ(p.doc->control_count, html::kMaxControls);
    EXPECT_EQ(p.doc->link_count, html::kMaxLinks);
    EXPECT_EQ(p.doc->anchor_count, html::kMaxAnchors);
    EXPECT_EQ(p.doc->form_count, 1);
    EXPECT_LE(p.doc->item_count, html::kMaxItems);
}

TEST(HtmlLayout, HostileInputs) {
    // Each case only has to stay inside the item table and the page size. The 70000 trailing q's
    // force the page to be cut to kMaxPageBytes.
    const std::string long_value(60000, 'v');
    const std::string cases[] = {
        std::string(10000, '<'),
        [] {
            std::string s;
            for (int i = 0; i < 10000; ++i) s += "<b><i><ul>";
            return s;
        }(),
        "<!-- never closed",
        "<a href=\"" + long_value,
        "<img alt=\"" + long_value + "\" width=99999 height=99999>",
        "&#99999999;",
        "<pre>\t\t\t" + long_value + "</pre>",
        "<select>" + std::string(3000, 'x'),
        [] {
            std::string s;
            for (int i = 0; i < 3000; ++i) s += "w ";
            return s;
        }(),
        "<table><tr><td rowspan=1000000 colspan=1000000>x<td>y</table>" + std::string(70000, 'q'),
        "<textarea>" + long_value,
        "<marquee><font color=red>m",
        "</table></td></tr></b></b></i></ul>",
    };
    for (const auto& c : cases) {
        Page p(c);
        EXPECT_LE(p.doc->item_count, html::kMaxItems);
        EXPECT_LE(static_cast<int>(p.doc->text.size()), html::kMaxPageBytes);
    }
}

TEST(HtmlForms, ControlsAndValues) {
    Page p("<form action=/go method=Post><input name=q value='a b'><input type=submit>"
           "<input type=CheckBox name=c checked><input type=hidden name=h value=1>"
           "<textarea name=t>line&amp;1\n  two</textarea>"
           "<select name=s><option value=1>One  <option selected>Two</select></form>");
    ASSERT_EQ(p.doc->form_count, 1);
    EXPECT_TRUE(p.doc->forms[0].post);
    EXPECT_EQ(p.doc->forms[0].action, "/go");
    ASSERT_EQ(p.doc->control_count, 6);
    const auto& c = p.doc->controls;
    EXPECT_EQ(c[0].value, "a b");
    EXPECT_EQ(c[1].kind, html::ControlKind::submit);
    // A submit without a value gets the engine's default label. A checkbox without one gets "on".
    // A hidden control gets no item. The text area keeps its line break and spaces but decodes
    // entities. An option's label loses its trailing spaces, and an option without a value takes
    // its label.
    EXPECT_EQ(c[1].value, "Отправить");
    EXPECT_EQ(c[2].kind, html::ControlKind::checkbox);
    EXPECT_TRUE(c[2].checked);
    EXPECT_EQ(c[2].value, "on");
    EXPECT_EQ(c[3].item, -1); // hidden: no room
    EXPECT_EQ(c[4].value, "line&1\n  two");
    ASSERT_EQ(c[5].option_count, 2);
    EXPECT_EQ(c[5].selected, 1);
    EXPECT_EQ(p.doc->options[c[5].first_option].label, "One");
    EXPECT_EQ(p.doc->options[c[5].first_option + 1].value, "Two");
}

} // namespace
