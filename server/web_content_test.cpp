// The shipped sites of the game's web: that they load whole, that their links lead somewhere, and the
// pages the server makes from them (the search and the guest book) as a player gets them.
#include "server/test_support.h"
#include "server/web.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test reads this one tree; addresses are rebuilt from each file's path relative to it,
// whose first part is the host folder.
const std::string kFolder = std::string(DIALGRAD_SERVER_CONTENT) + "/web";

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Loaded once, on the first call, and shared by the tests that only read it; the first test loads
// its own copy because it needs the count that load returns.
const WebSites& shipped() {
    static const WebSites sites = [] {
        WebSites s;
        s.load(kFolder);
        return s;
    }();
    return sites;
}

// The addresses of the browser's default favourites.
const char* const kFavourites[] = {
    "http://www.start.net/",       "http://www.katalog.net/",
    "http://www.top100.net/",      "http://www.frinet.free/sites.htm",
    "http://www.frinet.free/",     "http://mail.frinet.free/",
    "http://www.dialcq.net/",      "http://chat.frinet.free/",
    "http://gb.frinet.free/",      "http://home.frinet.free/",
    "http://www.html-uroki.free/", "http://www.knopki.free/",
    "http://www.soft.net/",        "http://anekdot.free/",
    "http://pogoda.free/",         "http://www.vesti.net/",
    "http://www.megabyte.net/",    "http://www.igry.net/",
    "http://www.kino.free/",       "http://www.shkola.free/",
    "http://www.saper.free/",
};

// Counts the shipped files itself and compares that count with what load accepted, so a file that
// load refuses fails here even though load only logs it.
TEST(WebContent, EveryShippedFileLoadsAndEveryFavouriteIsThere) {
    WebSites sites;
    const size_t loaded = sites.load(kFolder);
    std::vector<fs::path> pages;
    size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(kFolder)) {
        // Files directly in the folder are its redirects.ini and downloads.ini, not pages or
        // pictures of a host, so they are left out of the count.
        if (!f.is_regular_file() || f.path().parent_path() == fs::path(kFolder)) continue;
        ++files;
        const std::string ext = f.path().extension().string();
        if (ext != ".gif" && ext != ".jpg") pages.push_back(f.path());
    }
    EXPECT_EQ(loaded, files) << "a shipped page or picture was refused";
    EXPECT_EQ(sites.page_count(), pages.size());
    EXPECT_EQ(sites.picture_count(), files - pages.size());
    for (const fs::path& file : pages) {
        WebAddress a;
        const fs::path relative = file.lexically_relative(kFolder);
        ASSERT_TRUE(parse_web_address("http://" + relative.generic_string(), a));
        const std::string* page = sites.page(a);
        ASSERT_TRUE(page) << relative;
        // These are limits on the shipped content, far tighter than kPageLimit: no page is a stub,
        // and none is near the largest a WPAGE line carries.
        EXPECT_GE(page->size(), 2048u) << relative;
        EXPECT_LE(page->size(), 20480u) << relative;
        EXPECT_TRUE(contains(*page, "<title>")) << relative;
    }
    for (const char* address : kFavourites) {
        WebAddress a;
        ASSERT_TRUE(parse_web_address(address, a)) << address;
        EXPECT_TRUE(sites.page(a)) << address;
    }
    // The three installable programs, each on a .net catalogue page; the FTP client in the free zone too.
    std::set<std::string> offered;
    // Six addresses offer only three programs, so the set at the end checks that each program is
    // reachable and that no address offers a fourth.
    for (const char* address :
         {"http://www.soft.net/get/dialcq.exe", "http://www.soft.net/get/kosynka.exe",
          "http://www.soft.net/get/ftpkur.exe", "http://www.dialcq.net/dialcq.exe",
          "http://www.igry.net/kosynka.exe", "http://www.frinet.free/files/ftpkur.exe"}) {
        WebAddress a;
        ASSERT_TRUE(parse_web_address(address, a));
        const WebDownload* d = sites.download(a);
        ASSERT_TRUE(d) << address;
        // The program's key must match the file name in its address, e.g. "dialcq" in
        // ".../get/dialcq.exe".
        EXPECT_TRUE(contains(address, "/" + d->name + ".exe")) << address;
        EXPECT_GT(d->size, 100000) << address;
        offered.insert(d->name);
    }
    EXPECT_EQ(offered, (std::set<std::string>{"dialcq", "ftpkur", "kosynka"}));
    const auto alias = sites.redirect({"frinet.free", "index.htm", ""});
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->address, "http://www.frinet.free/");
}

// Where `href`, `src`, `background` and `action` of real tags point, resolved against the page.
std::vector<std::pair<std::string, std::string>> references(const std::string& page,
                                                            const std::string& base) {
    // Each pair holds the lower-cased tag name and the absolute address; the tag name later
    // decides whether a picture or a page is expected.
    std::vector<std::pair<std::string, std::string>> out; // tag name, address
    static const std::regex tag(R"(<([a-zA-Z]+)([^>]*)>)");
    // Only double-quoted values are matched; the attribute name's case does not count.
    static const std::regex attribute(R"re(\b(href|src|background|action)="([^"]*)")re", std::regex::icase);
    std::string html = page;
    // HTML comments are cut out first, so links that are commented out are not checked; a comment
    // that is never closed removes the rest of the page.
    for (size_t c; (c = html.find("<!--")) != std::string::npos;) {
        const size_t end = html.find("-->", c);
        html.erase(c, end == std::string::npos ? std::string::npos : end + 3 - c);
    }
    for (std::sregex_iterator t(html.begin(), html.end(), tag), end; t != end; ++t) {
        const std::string attributes = (*t)[2];
        for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a) {
            std::string value = (*a)[2];
            if (value.rfind("mailto:", 0) == 0) continue;
            if (value.rfind("http://", 0) != 0)
                value = (value[0] == '#' ? base : base.substr(0, base.rfind('/') + 1)) + value;
            out.emplace_back(text::lower_1251((*t)[1].str()), value);
        }
    }
    return out;
}

// Walks every shipped page and requires each reference on it to resolve to a picture, a page, a
// download or a redirect that leads to a page.
TEST(WebContent, EveryLinkAndPictureOfTheShippedPagesLeadsSomewhere) {
    const WebSites& sites = shipped();
    size_t checked = 0;
    for (const auto& f : fs::recursive_directory_iterator(kFolder)) {
        const std::string ext = f.path().extension().string();
        if (!f.is_regular_file() || f.path().parent_path() == fs::path(kFolder) || ext == ".gif" ||
            ext == ".jpg")
            continue;
        const std::string from = "http://" + f.path().lexically_relative(kFolder).generic_string();
        WebAddress at;
        ASSERT_TRUE(parse_web_address(from, at));
        for (const auto& [tag, address] : references(*sites.page(at), from)) {
            WebAddress a;
            ASSERT_TRUE(parse_web_address(address, a)) << from << ": " << address;
            ++checked;
            // These tags carry pictures: img through src, and td, body and table through
            // background.
            if (tag == "img" || tag == "td" || tag == "body" || tag == "table") {
                EXPECT_TRUE(sites.picture(a)) << from << ": " << address;
                continue;
            }
            // Only one redirect step is followed: an alias or moved page counts when its target
            // exists, and a chain of redirects would fail here.
            const auto redirect = sites.redirect(a);
            if (redirect) {
                EXPECT_TRUE(parse_web_address(redirect->address, a)) << redirect->address;
            }
            const std::string* page = sites.page(a);
            EXPECT_TRUE(page || sites.download(a)) << from << ": " << address;
            // parse_web_address dropped the fragment, so `a` names the page; the fragment itself
            // must then match a name="..." anchor on that page.
            const size_t hash = address.find('#');
            if (page && hash != std::string::npos) {
                EXPECT_TRUE(contains(*page, "name=\"" + address.substr(hash + 1) + "\""))
                    << from << ": " << address;
            }
        }
    }
    // Guards against references finding nothing at all, which would let the checks above pass
    // without testing anything.
    EXPECT_GT(checked, 300u);
}

// [the pages the server makes]

class ContentServer : public ::testing::Test {
  protected:
    // The harness settings with the real shipped sites in place of the test ones.
    static ServerSettings settings() {
        ServerSettings s = ServerHarness::test_settings();
        s.web = WebSites();
        s.web.load(kFolder);
        return s;
    }
    ContentServer() : h(settings()) {}
    // A citizen on the free provider's line, or on a card's.
    ClientId online(const std::string& nick, bool card, int64_t* account = nullptr) {
        const ClientId id = h.citizen(nick, account);
        // A card user and a free-line user get different answers from some pages, e.g. the
        // search's 403; one WUP confirms the line came up.
        h.line(id, {"WDIAL", card ? "555501" : "52-00-52"});
        EXPECT_EQ(ServerHarness::named(h.take(id), "WUP").size(), 1u);
        return id;
    }
    Fields request(ClientId id, std::initializer_list<std::string_view> line) {
        // Output left over from earlier lines is drained first, so only this request's WPAGE is
        // counted.
        h.take(id);
        h.line(id, line);
        const auto pages = ServerHarness::named(h.take(id), "WPAGE");
        EXPECT_EQ(pages.size(), 1u);
        // Six empty fields on failure let callers index page[3], the status, and page[5], the
        // HTML, without going out of range.
        return pages.empty() ? Fields(6) : pages[0];
    }
    Fields get(ClientId id, std::string_view address) {
        // Each request gets a new number, since a repeated number gets no answer at all.
        return request(id, {"WGET", std::to_string(++number_), address});
    }
    Fields post(ClientId id, std::string_view address, std::string_view data) {
        return request(id, {"WPOST", std::to_string(++number_), address, data});
    }
    // The form token in a page the server made.
    static std::string token(const std::string& page) {
        // Takes the value of the hidden field named t; an empty string when the page has none.
        const std::string field = "name=\"t\" value=\"";
        const size_t at = page.find(field);
        if (at == std::string::npos) return {};
        return page.substr(at + field.size(), page.find('"', at + field.size()) - at - field.size());
    }
    static std::vector<GuestEntry> stored(Storage& storage) {
        std::vector<GuestEntry> entries;
        EXPECT_EQ(storage.load_guest_entries(100, entries), StoreResult::Ok);
        return entries;
    }
    ServerHarness h;
    int number_ = 0;
};

TEST_F(ContentServer, TheSearchFindsPagesByTheirWords) {
    const ClientId card = online("Seeker", true);
    Fields page = get(card, "http://www.start.net/search?q=анекдоты&where=all");
    ASSERT_EQ(page[3], "200");
    EXPECT_TRUE(contains(page[5], "<a href=\"http://anekdot.free/\"><b>Анекдоты в зоне .free")) << page[5];
    EXPECT_TRUE(contains(page[5], "найдено страниц:"));
    EXPECT_TRUE(contains(page[5], "value=\"анекдоты\"")) << "the query stays in the field";
    // No marker beginning "<!--#" may be left in the page the server made.
    EXPECT_FALSE(contains(page[5], "<!--#"));

    page =
        get(card, "http://www.start.net/search?q=%F3%F0%EE%EA%E8+html&where=free"); // "уроки html", escaped
    EXPECT_TRUE(contains(page[5], "href=\"http://www.html-uroki.free/\"")) << page[5];
    EXPECT_FALSE(std::regex_search(page[5], std::regex(R"(<a href="http://[^"]*\.net/[^"]*"><b>)")))
        << "only the free zone was asked for";

    // Markup in the query finds nothing and is shown escaped, so it cannot add a tag to the page.
    page = get(card, "http://www.start.net/search?q=<b>zzqx</b>");
    EXPECT_TRUE(contains(page[5], "ничего не найдено"));
    EXPECT_TRUE(contains(page[5], "&lt;b>zzqx&lt;/b>"));
    EXPECT_FALSE(contains(page[5], "<b>zzqx"));

    page = get(card, "http://www.start.net/search");
    EXPECT_EQ(page[3], "200");
    EXPECT_FALSE(contains(page[5], "найдено")) << "no query, no results";
    // The same search from the free provider's line is refused with 403.
    EXPECT_EQ(get(online("FreeSeeker", false), "http://www.start.net/search?q=x")[3], "403");
}

TEST_F(ContentServer, TheGuestBookTakesTheAuthorFromTheAccountAndEscapesTheText) {
    int64_t account = 0;
    const ClientId writer = online("Pisatel", false, &account);
    const std::string book = "http://gb.frinet.free/";

    Fields page = get(writer, book);
    ASSERT_EQ(page[3], "200");
    // The token is 32 characters long and stays the same for every page given in one session.
    const std::string t = token(page[5]);
    EXPECT_EQ(t.size(), 32u);
    EXPECT_TRUE(contains(page[5], "<b>Pisatel</b>"));
    EXPECT_TRUE(contains(page[5], "Записей пока нет"));
    EXPECT_EQ(token(get(writer, book)[5]), t) << "one token for the session";

    page =
        post(writer, book,
             "t=" + t + "&nick=Admin&text=%3Cb%3E%CF%F0%E8%E2%E5%F2%3C%2Fb%3E+%26+<i>пока</i>%0D%0Aвторая");
    ASSERT_EQ(page[3], "200");
    EXPECT_TRUE(contains(page[5], "Спасибо! Ваша запись добавлена."));
    EXPECT_TRUE(contains(page[5], "&lt;b>Привет&lt;/b> &amp; &lt;i>пока&lt;/i><br>\nвторая")) << page[5];
    EXPECT_FALSE(contains(page[5], "<b>Привет")) << "no tag from the form reaches the page";
    EXPECT_FALSE(contains(page[5], "Admin"));
    auto entries = stored(*h.storage);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].account, account);
    EXPECT_EQ(entries[0].nick, "Pisatel");
    EXPECT_EQ(entries[0].text, "<b>Привет</b> & <i>пока</i>\nвторая");

    // The clock moves one step before the second entry; the third comes at once and is refused as
    // too soon, but it is echoed back into the textarea.
    h.advance(1);
    post(writer, book, "t=" + t + "&text=Вторая запись");
    page = post(writer, book, "t=" + t + "&text=Третья, слишком скоро");
    EXPECT_TRUE(contains(page[5], "Не так часто!"));
    EXPECT_TRUE(contains(page[5], ">Третья, слишком скоро</textarea>")) << "what was typed is not lost";
    EXPECT_EQ(stored(*h.storage).size(), 2u);
    // An entry of only spaces and a line break is refused as empty and does not count toward the
    // rate limit.
    page = post(writer, book, "t=" + t + "&text=+%0D%0A+");
    EXPECT_TRUE(contains(page[5], "Запись пустая")) << "an empty entry costs nothing";
    // Three steps of 41 make 123, just past two minutes when read as seconds as the comment says;
    // each PING keeps the dial-up line from dropping while the clock runs.
    for (int i = 0; i < 3; ++i) { // two minutes, the line kept alive
        h.advance(41);
        h.line(writer, {"PING"});
    }
    page = post(writer, book, "t=" + t + "&text=Третья, в своё время");
    EXPECT_TRUE(contains(page[5], "Спасибо!"));
    const size_t third = page[5].find("Третья, в своё время"), second = page[5].find("Вторая запись");
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(third, second) << "newest first";
    EXPECT_EQ(stored(*h.storage).size(), 3u);
}

TEST_F(ContentServer, AGuestBookPostWithoutThisSessionsTokenIsRefused) {
    const ClientId writer = online("Honest", false), other = online("Other", true);
    const std::string book = "http://gb.frinet.free/";
    const std::string mine = token(get(writer, book)[5]), theirs = token(get(other, book)[5]);
    ASSERT_FALSE(mine.empty());
    ASSERT_NE(mine, theirs);
    const ClientId fresh = online("Fresh", true); // has never been given the page
    struct Case {
        ClientId who;
        std::string data;
    };
    // In order: no token, an empty token, another session's token, a truncated token, a token
    // stolen by another player, a player never given the page, and the field name in upper case,
    // since the key's case counts.
    for (const Case& c :
         {Case{writer, "text=Без токена"}, Case{writer, "t=&text=Пустой"},
          Case{writer, "t=" + theirs + "&text=Чужой"}, Case{writer, "t=" + mine.substr(1) + "&text=Кривой"},
          Case{other, "t=" + mine + "&text=Украденный"}, Case{fresh, "t=&text=Новичок"},
          Case{writer, "T=" + mine + "&text=Регистр"}}) {
        const Fields page = post(c.who, book, c.data);
        EXPECT_EQ(page[3], "403") << c.data;
        EXPECT_TRUE(contains(page[5], "Запись не принята")) << c.data;
    }
    EXPECT_TRUE(stored(*h.storage).empty());
    // A token in a GET query stores nothing; only WPOST writes to the book.
    EXPECT_EQ(get(writer, book + "?t=" + mine + "&text=GET")[3], "200");
    EXPECT_TRUE(stored(*h.storage).empty()) << "only a post writes";
    // The order of the form fields does not matter.
    EXPECT_TRUE(contains(post(writer, book, "text=Есть&t=" + mine)[5], "Спасибо!"));
}

} // namespace
