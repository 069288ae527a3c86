// The engine's drawing, hit testing, selection, forms, addresses and the page area's input, with
// the toolkit's recording painter (6 px a character, 13-px lines with a descent of 3).
#include "common/keys.h"
#include "game/pc/html/html.h"
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::string_view kAddress = "http://h/dir/page.htm";

// Every picture is known: its image is ready for addresses ending in "ok.gif", with `fraction` of
// its bytes delivered.
class TestPictures final : public html::Pictures {
  public:
    // 4 by 4 RGBA is 64 bytes, all 255; a fresh id lets draws be matched to this image.
    TestPictures() {
        image.width = image.height = 4;
        image.rgba.assign(64, 255);
        image.id = pc_new_image_id();
    }
    html::PictureInfo info(std::string_view) const override { return {}; }
    html::PictureView view(std::string_view address) const override {
        // Any address whose last six characters are "ok.gif" is ready; any other gives an empty
        // view, a missing picture.
        if (address.size() >= 6 && address.substr(address.size() - 6) == "ok.gif") return {&image, fraction};
        return {};
    }
    PcImage image;
    float fraction = 1;
};

// The area sits at 0,0, as wide as the layout and 200 px tall; content starts at (6, 4).
struct Page : UiFixture {
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
    html::PainterFonts fonts{painter};
    TestPictures pictures;
    html::PageView view;
    html::Frame area;
    html::Visited visited;

    explicit Page(std::string_view source, int width = 300) {
        html::load_page(*doc, source, kAddress);
        html::layout(*doc, width, fonts, pictures, &visited);
        area.width = width;
        area.height = 200;
        area.visited = &visited;
    }
    // Index of the first text item whose decoded text equals s exactly, or -1; item assumes a
    // match exists.
    int run(std::string_view s) const {
        for (int i = 0; i < doc->item_count; ++i)
            if (doc->items[i].type == html::ItemType::text && doc->pool.view(doc->items[i].text) == s)
                return i;
        return -1;
    }
    const html::Item& item(std::string_view s) const { return doc->items[run(s)]; }
    // Takes page coordinates; "-" stands for no link, and delivered limits hits to the loaded
    // part.
    std::string link_at(int x, int y, int delivered = INT_MAX) const {
        const html::Hit h = html::hit(*doc, view, x, y, delivered);
        return h.link < 0 ? "-" : doc->links[h.link].address;
    }
    void draw(double time = 10) {
        // The pointer is put off the page so hover does not change what is drawn.
        frame(-100, -100, time);
        area.time = time;
        html::draw(ui, *doc, view, area, pictures);
    }
    // One frame of input at (x, y); `held` keeps the left button down.
    html::PageEvent input(int x, int y, double time, bool click, bool held, int key = 0) {
        frame(x, y, time);
        ui.in.left_click = click;
        ui.in.left_held = held;
        // Marks the key pressed for this frame only.
        if (key) ui.in.pressed[static_cast<uint8_t>(key)] = true;
        return html::page_input(ui, *doc, view, area, fonts);
    }
};

TEST(HtmlAddress, ResolvesAgainstThePage) {
    // The mixed-case host is lowered in every http result; "" keeps the base's query and fragment,
    // and "#top" replaces only the fragment.
    const std::string_view base = "http://Www.Site.RU/dir/sub/page.htm?x=1#frag";
    const struct {
        std::string_view href, want;
    } cases[] = {
        {"", "http://www.site.ru/dir/sub/page.htm?x=1#frag"},
        {"#top", "http://www.site.ru/dir/sub/page.htm?x=1#top"},
        {"other.htm", "http://www.site.ru/dir/sub/other.htm"},
        {"./a/../b.htm", "http://www.site.ru/dir/sub/b.htm"},
        {"../../../../x.htm", "http://www.site.ru/x.htm"},
        {"..", "http://www.site.ru/dir/"},
        {"/root.htm?q=a/../b", "http://www.site.ru/root.htm?q=a/../b"},
        {"//Other.com/p/./q", "http://other.com/p/q"},
        {"HTTP://UP.COM/A/../B", "HTTP://up.com/B"},
        {"page.htm?t=10:30", "http://www.site.ru/dir/sub/page.htm?t=10:30"},
        {"mailto:a@b.ru", "mailto:a@b.ru"},
        {"javascript:void(0)", "javascript:void(0)"},
        {"about:blank", "about:blank"},
        {"file:///C:/docs/../pic.gif", "file:///C:/pic.gif"},
        {"  spaced.htm ", "http://www.site.ru/dir/sub/spaced.htm"},
    };
    for (const auto& c : cases) EXPECT_EQ(html::resolve(base, c.href).view(), c.want) << c.href;
    EXPECT_EQ(html::resolve("about:home", "x.htm").view(), "x.htm");
    EXPECT_EQ(html::resolve("file:///help.htm", "pic.gif").view(), "file:///pic.gif");

    // A path past 190 characters keeps its dots; every address stops at 199 characters.
    std::string deep;
    // 100 times "a/../" is 500 characters, past 190, so the dots stay and the result is cut to
    // 199, kMaxAddress.
    for (int i = 0; i < 100; ++i) deep += "a/../";
    EXPECT_EQ(html::resolve("http://h/", deep).view().size(), 199u);
    EXPECT_NE(html::resolve("http://h/", deep).view().find(".."), std::string_view::npos);
}

TEST(HtmlLoad, DocumentInformation) {
    Page p("<head><title>Home &amp; away</title><meta name=dgc-status content='Hello there' scroll=1>"
           "<meta name=dgc-cursor content=cur.gif><meta name=dgc-scrollbar content='face=#808080; arrow=red'>"
           "<meta http-equiv=Refresh content=\"2; URL='../next.htm' \"><style>p {x:url(no.gif)} "
           "BODY { background: url('bg.gif') }</style></head><body link=green vlink=blue>"
           "<a href=seen.htm>seen</a> <a href=new.htm>new</a>");
    EXPECT_EQ(p.doc->title, "Home & away");
    EXPECT_EQ(p.doc->status, "Hello there");
    EXPECT_TRUE(p.doc->status_scroll);
    EXPECT_EQ(p.doc->cursor, "http://h/dir/cur.gif");
    const html::ScrollBarColours& bar = p.doc->scroll_bar;
    EXPECT_TRUE(bar.set);
    EXPECT_EQ(bar.face, 0x808080u);
    EXPECT_EQ(bar.arrow, 0xFF0000u);
    // Shadow, dark shadow and track are not in the meta, yet are set.
    EXPECT_EQ(bar.shadow, 0x404040u);
    EXPECT_EQ(bar.dark_shadow, 0x404040u);
    EXPECT_EQ(bar.track, 0xC0C0C0u);
    // The meta asks for 2 seconds; the document is expected to report 5.
    EXPECT_EQ(p.doc->refresh_delay, 5);
    // The quotes and trailing space around the URL are dropped and it resolves one folder up.
    EXPECT_EQ(p.doc->refresh_address, "http://h/next.htm");
    // Only the BODY rule's url is taken, not the p rule's no.gif.
    EXPECT_EQ(p.doc->background_picture, "http://h/dir/bg.gif");

    // After seen.htm is visited, a new layout gives it the vlink colour (blue) and the other link
    // the link colour (green).
    p.visited.add("http://h/dir/seen.htm");
    html::layout(*p.doc, 300, p.fonts, p.pictures, &p.visited);
    EXPECT_EQ(p.item("seen").colour, 0x0000FFu);
    EXPECT_EQ(p.item("new").colour, 0x008000u);
}

TEST(HtmlLoad, ControlsInsideTablesKeepTheirFormAndItem) {
    Page p("<form action=go.cgi><table bgcolor=silver border=1><tr><td><input name=a value=1></td>"
           "<td><table bgcolor=red><tr><td><input type=checkbox name=b checked></td></tr></table></td></tr>"
           "</table></form>");
    ASSERT_EQ(p.doc->control_count, 2);
    for (int k = 0; k < 2; ++k) {
        const html::Control& c = p.doc->controls[k];
        EXPECT_EQ(c.form, 0) << k;
        ASSERT_GE(c.item, 0) << k;
        EXPECT_EQ(p.doc->items[c.item].type, html::ItemType::control) << k;
        EXPECT_EQ(p.doc->items[c.item].object, k) << k;
    }
    // A checkbox with no value sends "on".
    EXPECT_EQ(html::form_data(*p.doc, 0, -1), "a=1&b=on");
}

TEST(HtmlHit, LinksAndImageMapAreas) {
    // usemap "#m" finds the map named "M". The poly area has five numbers, no full third point,
    // and yields no area; "polygon" takes blank-separated pairs.
    Page p("<map name=M><area shape=rect coords='0,0,10,10' href=r>"
           "<area shape=circle coords='30,30,5' href=c><area shape=poly coords='40,0,50,0,45' href=two>"
           "<area shape=polygon coords='40,40 60,40 50,59' href=tri></map>"
           "<a href=own><img src=ok.gif width=80 height=60 usemap=#m></a> <a href=text>words</a>");
    const int x = 6, y = 4; // the picture's corner
    // Rect 0..10: (0,0) and (9,9) in, (10,5) out, so the right edge is excluded. Circle at (30,30)
    // radius 5: (33,34) is 5 away and in, (30,36) is 6 away and falls to the picture's link.
    // Triangle (40,40), (60,40), (50,59): (50,45) and (59,41) in, (41,58) out. (80,5) is past the
    // 80-px picture.
    const struct {
        int dx, dy;
        std::string_view link;
    } points[] = {
        {5, 5, "r"},     {0, 0, "r"},     {10, 5, "own"}, {9, 9, "r"},    {30, 34, "c"},
        {33, 34, "c"},   {30, 36, "own"}, {45, 0, "own"}, {47, 0, "own"}, {50, 45, "tri"},
        {41, 58, "own"}, {59, 41, "tri"}, {80, 5, "-"},   {-1, 5, "-"},
    };
    for (const auto& pt : points)
        EXPECT_EQ(p.link_at(x + pt.dx, y + pt.dy), pt.link) << pt.dx << "," << pt.dy;
    const html::Hit h = html::hit(*p.doc, p.view, x + 5, y + 5, INT_MAX);
    // The area index is the first area's; picture is the image item itself.
    EXPECT_EQ(h.area, 0);
    EXPECT_EQ(h.picture, h.item);
    const html::Item& words = p.item("words");
    EXPECT_EQ(p.link_at(words.x + 1, words.y + 1), "text");
}

TEST(HtmlHit, FormControlsReportThemselves) {
    Page p("<form><input name=a><input type=checkbox name=b></form>");
    const html::Item& box = p.doc->items[p.doc->controls[1].item];
    // A hit on the checkbox reports control 1 and no link.
    const html::Hit h = html::hit(*p.doc, p.view, box.x + 2, box.y + 2, INT_MAX);
    EXPECT_EQ(h.control, 1);
    EXPECT_EQ(h.link, -1);
}

TEST(HtmlDelivery, OnlyDeliveredItemsAreDrawnAndHit) {
    const std::string source = "<p>before</p><img src=ok.gif width=50 height=50><a href=x>after</a>";
    Page p(source);
    // Delivered ends one byte before "<img", so the picture and all after it are not yet loaded.
    const int picture_at = static_cast<int>(source.find("<img"));
    const html::Item& after = p.item("after");
    p.area.delivered = picture_at - 1;
    p.draw();
    EXPECT_TRUE(p.painter.drew("before"));
    EXPECT_FALSE(p.painter.drew("after"));
    EXPECT_TRUE(p.painter.images.empty());
    EXPECT_EQ(p.link_at(after.x + 1, after.y + 1, p.area.delivered), "-");

    p.area.delivered = INT_MAX;
    p.draw();
    EXPECT_TRUE(p.painter.drew("after"));
    ASSERT_EQ(p.painter.images.size(), 1u);
    EXPECT_EQ(p.link_at(after.x + 1, after.y + 1, p.area.delivered), "x");

    // Pictures cost the modem by their estimated size, an address met again nothing more.
    Page costs("<img src=a.gif width=30 height=30><img src=a.gif width=30 height=30><img src=b.gif width=60 "
               "height=60>");
    // The second a.gif adds nothing; b.gif adds 60*60/3 = 1200 to the 600 expected for a.gif.
    EXPECT_EQ(costs.doc->picture_bytes, 600 + 60 * 60 / 3);

    // A picture that is not there: a white box with its edge, and no image.
    Page broken("<img src=missing.gif width=40 height=40 alt=Logo>");
    broken.draw();
    EXPECT_TRUE(broken.painter.images.empty());
    // A white 40 by 40 box where the picture goes, at (6, 4).
    const DrawnRect white{6, 4, 40, 40, pc_colour::white};
    EXPECT_NE(std::find(broken.painter.rects.begin(), broken.painter.rects.end(), white),
              broken.painter.rects.end());
    EXPECT_TRUE(broken.painter.drew("Logo"));
}

TEST(HtmlDraw, SelectionUnderlinesAndScroll) {
    Page p("<a href=x>one</a><a href=x><b>two</b></a> plain");
    // Characters 1 up to 3 of "plain", which is "la".
    p.view.selection = {{p.run("plain"), 1, 0}, {p.run("plain"), 3, 0}};
    p.area.y = 100;
    p.view.scroll = 4;
    p.draw();
    const html::Item& plain = p.item("plain");
    // Screen y is area.y 100 plus the item's y less scroll 4.
    const int y = 100 + plain.y - 4;
    EXPECT_TRUE(p.painter.drew("la"));
    // The band starts one 6-px character in and is two characters (12 px) wide and one 13-px line
    // high.
    const DrawnRect band{plain.x + 6, y, 12, 13, pc_colour::select};
    EXPECT_NE(std::find(p.painter.rects.begin(), p.painter.rects.end(), band), p.painter.rects.end());
    // "one" is underlined up to where "two" starts: one line under both runs of the link.
    const html::Item &one = p.item("one"), &two = p.item("two");
    // A 1-px underline on the line's bottom row, y + 12, spanning from "one" to where "two"
    // begins.
    const DrawnRect joined{one.x, y + 12, two.x - one.x, 1, p.doc->link_colour};
    EXPECT_NE(std::find(p.painter.rects.begin(), p.painter.rects.end(), joined), p.painter.rects.end());
}

// The recording painter with the clips it was given.
class ClipRecorder final : public PcPainter {
  public:
    explicit ClipRecorder(RecordingPainter& to) : to_(to) {}
    void fill(int x, int y, int w, int h, uint32_t c) override { to_.fill(x, y, w, h, c); }
    void gradient(int x, int y, int w, int h, uint32_t a, uint32_t b) override {
        to_.gradient(x, y, w, h, a, b);
    }
    void triangle(float a, float b, float c, float d, float e, float f, uint32_t k) override {
        to_.triangle(a, b, c, d, e, f, k);
    }
    void disc(float x, float y, float r, uint32_t c) override { to_.disc(x, y, r, c); }
    void line(float a, float b, float c, float d, float w, uint32_t k) override {
        to_.line(a, b, c, d, w, k);
    }
    void text(PcFont f, int x, int y, std::string_view s, uint32_t c) override { to_.text(f, x, y, s, c); }
    void text_up(PcFont f, int x, int y, std::string_view s, uint32_t c) override {
        to_.text_up(f, x, y, s, c);
    }
    const std::array<uint8_t, 256>& advance(PcFont f) const override { return to_.advance(f); }
    int line_height(PcFont f) const override { return to_.line_height(f); }
    int descent(PcFont f) const override { return to_.descent(f); }
    int center_y(PcFont f, int y, int h) const override { return to_.center_y(f, y, h); }
    void icon(int i, int x, int y, bool l, bool s) override { to_.icon(i, x, y, l, s); }
    void checker(int x, int y, int w, int h) override { to_.checker(x, y, w, h); }
    void image(const PcImage& image, int x, int y, int w, int h) override {
        to_.image(image, x, y, w, h);
        clip_at_image.push_back(clip_);
    }
    // Colour is stored as 0; unclip resets the stored clip to all zeros.
    void clip(int x, int y, int w, int h) override { clip_ = {x, y, w, h, 0}; }
    void unclip() override { clip_ = {}; }
    std::vector<DrawnRect> clip_at_image; // the clip each picture was drawn in

  private:
    RecordingPainter& to_;
    DrawnRect clip_{};
};

TEST(HtmlDraw, PicturesFillInFromTheTop) {
    Page p("<img src=ok.gif width=40 height=30>");
    ClipRecorder clips(p.painter);
    p.ui.painter = &clips;
    const struct {
        float fraction;
        int shown;
    } cases[] = {{0.5f, 15}, {0.01f, 1}, {0.96f, 29}, {0.97f, 30}, {1.0f, 30}};
    for (const auto& c : cases) {
        p.pictures.fraction = c.fraction;
        clips.clip_at_image.clear();
        p.draw();
        ASSERT_EQ(clips.clip_at_image.size(), 1u) << c.fraction;
        EXPECT_EQ(clips.clip_at_image[0], (DrawnRect{6, 4, 40, c.shown, 0})) << c.fraction;
        // The image is always drawn at its full 40 by 30; only the clip changes.
        EXPECT_EQ(p.painter.images[0], (RecordingPainter::DrawnImage{p.pictures.image.id, 6, 4, 40, 30}));
    }
    // A fraction of 0 draws no image at all.
    p.pictures.fraction = 0;
    p.draw();
    EXPECT_TRUE(p.painter.images.empty());
}

TEST(HtmlDraw, MarqueeMovesLeftAndShowsWholeCharacters) {
    // With 100 and 200 the offset starts at 200, moves 60 px a second (140 at 1 s, 200-294 = -94
    // at 4.9 s) and starts again after 300 px, at 5 s.
    EXPECT_EQ(html::marquee_offset(100, 200, 0), 200);
    EXPECT_EQ(html::marquee_offset(100, 200, 1.0), 140);
    EXPECT_EQ(html::marquee_offset(100, 200, 4.9), -94);
    EXPECT_EQ(html::marquee_offset(100, 200, 5.0), 200);

    Page p("<marquee>abcdefghij</marquee>", 206); // a 200-px box at x 6
    // 209.5 px moved gives about -9: "a" spans -9..-3 and "b" -3..3, so drawing starts with "c" at
    // 3 inside the box.
    p.draw(209.5 / 60); // the text starts 9 px left of the box: "a" and half of "b" are out
    ASSERT_EQ(p.painter.texts.size(), 1u);
    EXPECT_EQ(p.painter.texts[0].text, "cdefghij");
    EXPECT_EQ(p.painter.texts[0].x, 6 + 3);
}

TEST(HtmlScrollBox, ContentIsClippedAndScrolls) {
    Page p(
        "<div style='overflow: auto; height:30px; width:100px'>l1<br>l2<br>l3<br>l4<br><a href=x>l5</a></div>"
        "<a href=y>after</a>");
    ASSERT_EQ(p.doc->scroll_box_count, 1);
    const html::ScrollBox& box = p.doc->scroll_boxes[0];
    EXPECT_TRUE(box.bar);
    // Five 13-px lines exceed the 30-px box, so it has a bar.
    EXPECT_EQ(box.content_height, 5 * 13);
    EXPECT_EQ(p.item("l5").scroll_box, 0);
    // Text after the box starts at the box top 4 plus its 30 px, not below its content.
    EXPECT_EQ(p.item("after").y, 4 + 30);
    const html::Item& l5 = p.item("l5");
    EXPECT_EQ(p.link_at(l5.x + 1, l5.y + 1), "-"); // below what the box shows
    p.view.box_scroll[0] = 40;
    EXPECT_EQ(p.link_at(l5.x + 1, l5.y - 40 + 1), "x");
    // 8 px in from the box's right edge is inside the bar's strip.
    EXPECT_EQ(p.link_at(box.x + box.width - 8, l5.y - 40 + 1), "-"); // the bar's strip

    p.view.box_scroll[0] = 0;
    p.draw();
    // Lines sit at 0, 13, 26 and 39 in the box: l3 shows partly, l4 starts below 30 and is not
    // drawn.
    for (std::string_view shown : {"l1", "l2", "l3"}) EXPECT_TRUE(p.painter.drew(shown)) << shown;
    for (std::string_view hidden : {"l4", "l5"}) EXPECT_FALSE(p.painter.drew(hidden)) << hidden;
    EXPECT_TRUE(p.painter.drew("after"));
    EXPECT_GT(p.painter.triangles, 0); // the bar's arrows
}

TEST(HtmlSelection, WordsLinesAndAll) {
    Page p("see www.site.ru. now<br>next line", 300);
    const int run = p.run("see www.site.ru. now");
    ASSERT_GE(run, 0);
    const html::Item& it = p.doc->items[run];
    // 6*6 + 2 px in lands in character 6, the third 'w'.
    const html::TextPosition at =
        html::word_at(*p.doc, p.view, p.fonts, it.x + 6 * 6 + 2, it.y + 5, INT_MAX, false);
    EXPECT_EQ(at.character, 6);
    EXPECT_EQ(html::copy_text(*p.doc, html::select_clicks(*p.doc, at, 2)), "www.site.ru");
    EXPECT_EQ(html::copy_text(*p.doc, html::select_clicks(*p.doc, at, 3)), "see www.site.ru. now");
    EXPECT_TRUE(html::select_clicks(*p.doc, at, 1).empty());
    const html::TextPosition space{run, 3, 3};
    // Two clicks on the space at index 3 select just that space.
    EXPECT_EQ(html::copy_text(*p.doc, html::select_clicks(*p.doc, space, 2)), " ");
    EXPECT_EQ(html::copy_text(*p.doc, html::select_all(*p.doc, INT_MAX)),
              "see www.site.ru. now\r\nnext line");
    // Without nearest, a point below all text finds nothing; with it, a point right of the first
    // line gives that run.
    EXPECT_EQ(html::word_at(*p.doc, p.view, p.fonts, 250, 100, INT_MAX, false).item, -1);
    EXPECT_EQ(html::word_at(*p.doc, p.view, p.fonts, 250, 5, INT_MAX, true).item, run);
}

TEST(HtmlSelection, CopySpacingByHowLinesEnded) {
    // 60 px lines: "aaaa bbbb" wraps before "cccc", the z's are broken inside the word.
    Page p("aaaa bbbb cccc<br>dd&nbsp;ee " + std::string(15, 'z') + "<br><b>x</b> <i>y</i><b>z</b>", 66);
    // A wrap inside a paragraph copies as a space, a <br> as CRLF, &nbsp; as a space, and the
    // broken z's with no break; "x yz" keeps the source's spaces between runs.
    EXPECT_EQ(html::copy_text(*p.doc, html::select_all(*p.doc, INT_MAX)),
              "aaaa bbbb cccc\r\ndd ee zzzzzzzzzzzzzzz\r\nx yz");
    // Selections run in either direction.
    const int first = p.run("aaaa bbbb"), last = p.run("cccc");
    // The end is before the start; text runs from character 5 of the first run to character 2 of
    // the last, with a space for the wrap.
    EXPECT_EQ(html::copy_text(*p.doc, {{last, 2, 0}, {first, 5, 0}}), "bbbb cc");
}

TEST(HtmlForms, DataIsEscapedAndCut) {
    Page p("<form action='/cgi/find?old=1'><input name=q value='a b#%&+=?'><input type=hidden name=h "
           "value='Привет'><input type=checkbox name=c><input type=checkbox name=d value=yes checked>"
           "<select name=s><option value=v1>One<option selected>Two words</select><input type=submit name=go "
           "value=Go><input type=submit name=other value=No><textarea name=t>l1\nl2</textarea>"
           "<input value=unnamed></form>"
           "<form method=post action=post.cgi><input name=z value=1></form>");
    // Controls are q 0, h 1, c 2, d 3, s 4, go 5, other 6, t 7, unnamed 8. Space becomes '+', # %
    // & + = ? are escaped, the Cyrillic value is not; unchecked c, the unpressed button and the
    // unnamed input are left out; an option with no value sends its text.
    const std::string data = "q=a+b%23%25%26%2B%3D%3F&h=Привет&d=yes&s=Two+words&go=Go&t=l1%0Al2";
    EXPECT_EQ(html::form_data(*p.doc, 0, 5), data);
    const html::Submission get = html::submit(*p.doc, 0, 5);
    EXPECT_FALSE(get.post);
    // A get replaces the action's own "?old=1" with the data.
    EXPECT_EQ(get.address, "http://h/cgi/find?" + data);
    const html::Submission post = html::submit(*p.doc, 1, -1);
    EXPECT_TRUE(post.post);
    EXPECT_EQ(post.address, "http://h/dir/post.cgi");
    EXPECT_EQ(post.data, "z=1");

    // Long values: the data stops at 5,990 bytes, never inside an escape; a get address at 199.
    std::string areas = "<form>";
    // Each 2047 '%' escape to 6141 bytes; the data stops at 5990, and because a 3-byte escape is
    // never split it ends between 5988 and 5990.
    for (int i = 0; i < 4; ++i)
        areas += "<textarea name=t" + std::to_string(i) + ">" + std::string(2047, '%') + "</textarea>";
    Page big(areas + "</form>");
    const std::string cut = html::form_data(*big.doc, 0, -1);
    EXPECT_LE(cut.size(), 5990u);
    EXPECT_GE(cut.size(), 5988u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "%25");
    EXPECT_EQ(html::submit(*big.doc, 0, -1).address.size(), 199u);
}

TEST(HtmlLinks, JavascriptAddsFavouritesOrNothing) {
    Page p("<a href=\"javascript:window.external.AddFavorite('http://x.ru/a%20b', 'My%20site')\">f</a>"
           "<a href='javascript:void(0)'>n</a><a href=next.htm target=_blank status='Go on'>o</a>");
    const html::LinkAction fav = html::link_action(*p.doc, 0);
    EXPECT_EQ(fav.kind, html::LinkAction::Kind::favourite);
    // %20 in the address and title decodes to a space.
    EXPECT_EQ(fav.address, "http://x.ru/a b");
    EXPECT_EQ(fav.title, "My site");
    EXPECT_EQ(html::link_action(*p.doc, 1).kind, html::LinkAction::Kind::none);
    const html::LinkAction open = html::link_action(*p.doc, 2);
    EXPECT_EQ(open.address, "http://h/dir/next.htm");
    EXPECT_TRUE(open.new_window);
    html::Address scratch;
    EXPECT_EQ(html::link_status(*p.doc, 2, scratch), "Go on");
    // With no status attribute the href is shown as written.
    EXPECT_EQ(html::link_status(*p.doc, 1, scratch), "javascript:void(0)");
}

TEST(HtmlInput, ClicksFollowLinksAndSelectWords) {
    Page p("<a href=next.htm>link</a> words here");
    const html::Item &link = p.item("link"), &words = p.item("words here");
    // A press gives no event; the link is followed on release.
    EXPECT_EQ(p.input(link.x + 2, link.y + 2, 1.0, true, true).kind, html::PageEvent::Kind::none);
    EXPECT_EQ(p.view.hover_link, 0);
    const html::PageEvent e = p.input(link.x + 2, link.y + 2, 1.1, false, false);
    EXPECT_EQ(e.kind, html::PageEvent::Kind::open);
    EXPECT_EQ(e.address, "http://h/dir/next.htm");
    EXPECT_TRUE(p.visited.contains("http://h/dir/next.htm"));

    // Two presses within 499 ms and 3 px: the word; a third later than that starts again.
    const int x = words.x + 2, y = words.y + 2;
    p.input(x, y, 2.0, true, true);
    p.input(x, y, 2.05, false, false);
    // The third press is 450 ms after the first and 3 px away on each axis, within both limits, so
    // it counts as a second click.
    p.input(x + 3, y + 3, 2.45, true, true);
    EXPECT_EQ(p.view.clicks, 2);
    EXPECT_EQ(html::copy_text(*p.doc, p.view.selection), "words");
    p.input(x, y, 2.5, false, false);
    // 750 ms after the press at 2.45, so clicks go back to 1 and the selection is empty.
    p.input(x, y, 3.2, true, true);
    EXPECT_EQ(p.view.clicks, 1);
    EXPECT_TRUE(p.view.selection.empty());

    // A drag selects from the press; Ctrl+C copies it.
    p.input(words.x + 6 * 9 + 1, y, 3.3, false, true);
    EXPECT_TRUE(p.view.dragging);
    EXPECT_EQ(html::copy_text(*p.doc, p.view.selection), "words her");
    p.input(0, 0, 3.4, false, false);
    p.frame(-100, -100, 3.6);
    p.ui.in.ctrl = true;
    p.ui.in.pressed['C'] = true;
    html::page_input(p.ui, *p.doc, p.view, p.area, p.fonts);
    EXPECT_EQ(p.host.clipboard, "words her");
}

TEST(HtmlInput, DragAutoscrollsAndKeysScroll) {
    std::string page;
    for (int i = 0; i < 60; ++i) page += "line " + std::to_string(i) + "<br>";
    Page p(page);
    const html::Item& first = p.item("line 0");
    p.input(first.x + 1, first.y + 1, 1.0, true, true);
    // 250 is below the 200-px area: each held frame scrolls 12, two frames give 24.
    p.input(first.x + 20, 250, 1.05, false, true); // below the area
    p.input(first.x + 20, 250, 1.1, false, true);
    EXPECT_EQ(p.view.scroll, 24);
    EXPECT_FALSE(p.view.selection.empty());
    p.input(first.x + 20, 250, 1.15, false, false);
    p.view.scroll = 0;
    // Down moves kLineStep, 16.
    p.input(-100, -100, 2, false, false, vk::Down);
    EXPECT_EQ(p.view.scroll, 16);
    // Next moves a page: 200 less 16.
    p.input(-100, -100, 2.1, false, false, vk::Next);
    EXPECT_EQ(p.view.scroll, 16 + 200 - 16);
    p.area.height = 40;
    // Under 41 px tall the page step is 200.
    p.input(-100, -100, 2.2, false, false, vk::Next);
    EXPECT_EQ(p.view.scroll, 16 + 184 + 200);
}

TEST(HtmlInput, TabFocusTypingAndEnterSubmit) {
    Page p("<form action=find.cgi><input type=hidden name=h value=1><input type=submit value=Go>"
           "<input name=q><input type=checkbox name=c></form>");
    // Controls are hidden 0, submit 1, q 2, checkbox 3.
    p.input(-100, -100, 1, false, false, vk::Tab);
    EXPECT_EQ(p.view.focus, 2); // neither hidden nor the button
    p.frame(-100, -100, 1.1);
    p.type("ab c");
    html::page_input(p.ui, *p.doc, p.view, p.area, p.fonts);
    EXPECT_EQ(p.doc->controls[2].value, "ab c");
    p.frame(-100, -100, 1.2);
    // Tab typed in a text field moves on to the checkbox.
    p.type("\t");
    html::page_input(p.ui, *p.doc, p.view, p.area, p.fonts);
    EXPECT_EQ(p.view.focus, 3);
    p.input(-100, -100, 1.3, false, false, vk::Space);
    EXPECT_TRUE(p.doc->controls[3].checked);
    p.ui.in.shift = true;
    p.frame(-100, -100, 1.4);
    p.ui.in.shift = true;
    p.ui.in.pressed[vk::Tab] = true;
    html::page_input(p.ui, *p.doc, p.view, p.area, p.fonts);
    // Shift+Tab from the checkbox goes back to the text field.
    EXPECT_EQ(p.view.focus, 2);
    p.frame(-100, -100, 1.5);
    p.type("\r");
    const html::PageEvent e = html::page_input(p.ui, *p.doc, p.view, p.area, p.fonts);
    EXPECT_EQ(e.kind, html::PageEvent::Kind::submit);
    // Enter in a one-line field submits with no button: h, q with '+' for the space, and c=on,
    // with no submit value.
    EXPECT_EQ(e.address, "http://h/dir/find.cgi?h=1&q=ab+c&c=on");

    // The values stay when the page is laid out again at another width.
    html::layout(*p.doc, 400, p.fonts, p.pictures);
    EXPECT_EQ(p.doc->controls[2].value, "ab c");
    EXPECT_TRUE(p.doc->controls[3].checked);
}

} // namespace
