/*
 * Tests the text helpers the web server uses (form decoding, template filling, HTML escaping) and
 * the WebIndex search. A fixture adds five pages, one of them marked noindex. Each index test
 * checks which addresses a query returns and in what order, or what a hit's title and snippet
 * hold. The snippet test also adds, replaces and withdraws a page, which touches only its own copy
 * because gtest builds a fresh fixture for each test.
 */
#include "server/web_search.h"
#include "server/web_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps only the addresses, in the order find returned them, so the expectations check the ranking
// as well as which pages were found.
std::vector<std::string> addresses(const std::vector<WebIndex::Hit>& hits) {
    std::vector<std::string> out;
    for (const WebIndex::Hit& h : hits) out.push_back(h.address);
    return out;
}

TEST(FormField, DecodesTheBrowsersFormEncoding) {
    struct Case {
        std::string_view data, name;
        const char* value; // null: missing
    };
    // The cases cover percent escapes, plus as a blank, raw non-ASCII bytes, the first of a
    // repeated name, malformed escapes left as they stand, a name with no equals sign, a name that
    // is only the end of a longer one, and an encoded name.
    const Case cases[] = {
        {"q=%E0%ED%E5%EA%E4%EE%F2", "q", "анекдот"},
        {"q=анекдоты про модем", "q", "анекдоты про модем"}, // the browser sends Cyrillic bytes as they are
        {"q=a+b%2Bc%26d%3D", "q", "a b+c&d="},
        {"t=abc&text=line%0D%0Anext", "text", "line\r\nnext"},
        {"text=1&t=2", "t", "2"},
        {"t=first&t=second", "t", "first"},
        {"q=50%", "q", "50%"},     // a lone percent sign stays
        {"q=%zz%4", "q", "%zz%4"}, // and so does one without two hex digits
        {"q=", "q", ""},
        {"q", "q", ""},
        {"qq=1&xq=2", "q", nullptr},
        {"", "q", nullptr},
        {"a%3Db=1", "a=b", "1"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> v = form_field(c.data, c.name);
        // A null expected value means the field must be absent, which differs from present but
        // empty as in "q=" and "q".
        if (!c.value) {
            EXPECT_FALSE(v) << c.data;
        } else {
            ASSERT_TRUE(v) << c.data;
            EXPECT_EQ(*v, c.value) << c.data;
        }
    }
}

// The value for b holds a's marker and comes out verbatim, so filling makes one pass over the
// template; an unknown marker is dropped while a plain comment stays.
TEST(FillTemplate, ReplacesItsMarkersAndNothingElse) {
    EXPECT_EQ(fill_template("<p><!--#a--> and <!--#b--><!--#a--></p><!-- comment --><!--#unknown-->",
                            {{"a", "1"}, {"b", "<!--#a-->"}}),
              "<p>1 and <!--#a-->1</p><!-- comment -->")
        << "a value is not filled in again";
    EXPECT_EQ(fill_template("x<!--#open", {{"open", "y"}}), "x<!--#open") << "an unclosed marker is text";
    // Escaping turns <, " and & into entities but leaves > as it is, and an existing entity is
    // escaped again.
    EXPECT_EQ(escape_html("<b a=\"1\">&amp;</b>"), "&lt;b a=&quot;1&quot;>&amp;amp;&lt;/b>");
}

class Index : public ::testing::Test {
  protected:
    // In the first page, words in the script, the comment and the head tags must not be found. The
    // second and third pages hold ё, and the fourth has no body tag. The fifth says noindex, so it
    // is never stored.
    Index() {
        index.add("anekdot.free", "index.htm",
                  "<html><head><title>Анекдоты дня</title><script>var модем = 1;</script></head>"
                  "<body><p>Свежие анекдоты про модем и про школу.<!-- тайное слово --></p></body></html>");
        index.add("www.igry.net", "kody.htm",
                  "<title>Коды</title><body>Сапёр: первый ход безопасен. Анекдот про сапёра: он ошибается "
                  "один раз.</body>");
        index.add("www.frinet.free", "index.htm",
                  "<title>Фринет</title><body>Модем&nbsp;свистит, линия занята. Звоните: 52-00-52. "
                  "Ёжик на&nbsp;связи.</body>");
        index.add("www.soft.net", "index.htm", "<title>Софт</title>Программы, провода и модемы");
        index.add("www.start.net", "search",
                  "<meta name=\"robots\" content=\"noindex\"><title>Поиск</title>анекдоты модем");
    }
    WebIndex index;
};

TEST_F(Index, FindsPagesHoldingEveryWordByTheWordsBeginnings) {
    EXPECT_EQ(index.size(), 4u) << "the noindex page is left out";
    // The title counts most: the page about jokes comes before the one that mentions one.
    EXPECT_EQ(addresses(index.find("анекдот", "", 10)),
              (std::vector<std::string>{"http://anekdot.free/", "http://www.igry.net/kody.htm"}));
    // Upper case in the query is folded like the page text; only the first page holds words
    // beginning with both query words.
    EXPECT_EQ(addresses(index.find("АНЕКДОТ модем", "", 10)),
              (std::vector<std::string>{"http://anekdot.free/"}));
    EXPECT_EQ(addresses(index.find("модем", ".free", 10)),
              (std::vector<std::string>{"http://anekdot.free/", "http://www.frinet.free/"}));
    EXPECT_EQ(addresses(index.find("сапер", ".free", 10)), std::vector<std::string>{}) << "not in the zone";
    EXPECT_EQ(addresses(index.find("сапер", "", 10)),
              (std::vector<std::string>{"http://www.igry.net/kody.htm"}))
        << "ё and е are one letter";
    // "52" is a short word, so it must stand as a whole word; the hyphens of 52-00-52 split it
    // into words, and "ежик" finds "Ёжик" after folding.
    EXPECT_EQ(addresses(index.find("ежик 52", "", 10)),
              (std::vector<std::string>{"http://www.frinet.free/"}));
    EXPECT_TRUE(index.find("var", "", 10).empty()) << "scripts are not text";
    EXPECT_TRUE(index.find("тайное", "", 10).empty()) << "comments are not text";
    EXPECT_TRUE(index.find("head", "", 10).empty()) << "tags are not text";
    EXPECT_TRUE(index.find("модем пароль", "", 10).empty()) << "every word must be there";
    EXPECT_EQ(addresses(index.find("про", "", 10)),
              (std::vector<std::string>{"http://anekdot.free/", "http://www.igry.net/kody.htm"}))
        << "a short word finds only itself, not the catalogue's \"программы\" and \"провода\"";
    // A longer query word still has to be the beginning of a page word: "модемы" does not match
    // the shorter "модем" on the other pages.
    EXPECT_EQ(addresses(index.find("модемы", "", 10)), (std::vector<std::string>{"http://www.soft.net/"}));
    EXPECT_TRUE(index.find("м - !", "", 10).empty()) << "no word long enough";
    // A limit of 1 keeps one of the two matching pages.
    EXPECT_EQ(index.find("анекдот", "", 1).size(), 1u);
}

TEST_F(Index, AHitShowsItsTitleAndTheTextAroundTheFirstWordFound) {
    // The snippet shows the text with &nbsp; turned into spaces and blanks collapsed; a text this
    // short comes whole.
    const auto hits = index.find("занята", "", 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].title, "Фринет");
    EXPECT_EQ(hits[0].snippet, "Модем свистит, линия занята. Звоните: 52-00-52. Ёжик на связи.");

    // About 120 words with the sought word in the middle, so the snippet has to be cut on both
    // sides.
    std::string long_page = "<title>Длинная</title>";
    for (int i = 0; i < 60; ++i) long_page += "слово" + std::to_string(i) + " ";
    long_page += "искомое ";
    for (int i = 0; i < 60; ++i) long_page += "хвост" + std::to_string(i) + " ";
    index.add("a.free", "long.htm", long_page);
    const auto far = index.find("искомое", "", 10);
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].address, "http://a.free/long.htm");
    // A cut side is marked by the byte \x85 and a space at the front, and the same pair at the
    // end.
    EXPECT_EQ(far[0].snippet.substr(0, 2), "\x85 ") << far[0].snippet;
    EXPECT_NE(far[0].snippet.find("искомое"), std::string::npos);
    EXPECT_LE(far[0].snippet.size(), 230u);
    EXPECT_EQ(far[0].snippet.substr(far[0].snippet.size() - 2), " \x85");
    // "слово1" begins many earlier words (слово1, слово10 to слово19), so showing the first match
    // of any query word would miss "искомое".
    const auto longest = index.find("слово1 искомое", "", 10);
    ASSERT_EQ(longest.size(), 1u);
    EXPECT_NE(longest[0].snippet.find("искомое"), std::string::npos) << "the longest word is shown";

    index.add("a.free", "long.htm", "<title>Теперь о другом</title>");
    EXPECT_TRUE(index.find("искомое", "", 10).empty()) << "a page added again replaces the old one";
    // The robots meta is matched whatever its case and quoting, and noindex may share its content
    // with other directives.
    index.add("a.free", "long.htm", "<META NAME=robots CONTENT=\"NOINDEX,nofollow\">искомое");
    EXPECT_TRUE(index.find("другом", "", 10).empty()) << "and one that says noindex leaves";
}

} // namespace
