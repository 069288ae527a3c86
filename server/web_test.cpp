/*
 * Tests the in-game web end to end: the address parser, the WebSites store loaded from a folder of
 * sites and two ini files, and the server's WGET, WPOST and WIMG commands answered through a
 * ServerHarness. The folder tests write into a per-process temporary directory that the fixture
 * clears before and after each test. The server tests add pictures, an alias, a moved page and
 * downloads to the test settings, dial a number to bring a player's line up, and then read the
 * WPAGE, WIMGD or WIMGERR lines that come back. The dialled number decides what is reachable:
 * 52-00-52 reaches only the .free zone, 555501 reaches beyond it, and a player who never dialled
 * reaches nothing.
 */
#include "server/content_file.h"
#include "server/test_support.h"
#include "server/web.h"

#include "common/base64.h"
#include "common/cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// True when part occurs anywhere in text; the page checks look for a phrase, not the whole page.
bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// [addresses]

TEST(WebAddress, HostAndPathAreFoundWhateverTheCaseThePortTheQueryAndTheFragment) {
    struct Case {
        std::string_view address;
        std::string_view host, path; // empty host: refused
        std::string_view query = {};
    };
    // Host and path come out lower case, while the query keeps its case. The port and the fragment
    // are dropped, and a trailing dot on the host goes. An empty path, or one ending in a slash,
    // gets index.htm. Refused: other schemes, a missing scheme or host, ".." or empty segments,
    // blanks, empty or non-numeric ports, user info, backslashes, non-ASCII hosts, and "~"
    // anywhere but at the start of one leading user folder of limited length.
    const Case cases[] = {
        {"http://www.frinet.free/", "www.frinet.free", "index.htm"},
        {"http://www.frinet.free", "www.frinet.free", "index.htm"},
        {"HTTP://WWW.Frinet.FREE/Help.HTM", "www.frinet.free", "help.htm"},
        {"http://www.frinet.free:8080/help.htm?q=1#top", "www.frinet.free", "help.htm", "q=1"},
        {"http://anekdot.free./arhiv/", "anekdot.free", "arhiv/index.htm"},
        {"http://a.free/x#frag/../..", "a.free", "x"},
        {"http://a.free?x=/../", "a.free", "index.htm", "x=/../"},
        {"http://www.start.net/search?q=Модем+ПРО&where=free#x", "www.start.net", "search",
         "q=Модем+ПРО&where=free"},
        {"ftp://a.free/", "", ""},
        {"www.frinet.free/", "", ""},
        {"http://", "", ""},
        {"http:///index.htm", "", ""},
        {"http://a.free/../etc/passwd", "", ""},
        {"http://a.free/x/../y", "", ""},
        {"http://a.free//y", "", ""},
        {"http://a.free/a b.htm", "", ""},
        {"http://a.free:/", "", ""},
        {"http://a.free:80x/", "", ""},
        {"http://user@a.free/", "", ""},
        {"http://a.free\\x", "", ""},
        {"http://сайт.free/", "", ""},
        {"http://home.frinet.free/~Vasya/", "home.frinet.free", "~vasya/index.htm"},
        {"http://home.frinet.free/~Вася/Img/A.GIF", "home.frinet.free", "~вася/img/a.gif"},
        {"http://home.frinet.free/~vasya", "home.frinet.free", "~vasya"},
        {"http://home.frinet.free/~", "", ""},
        {"http://home.frinet.free/~/", "", ""},
        {"http://home.frinet.free/a/~vasya/", "", ""},
        {"http://home.frinet.free/~va~sya/", "", ""},
        {"http://home.frinet.free/~vasya/~x.htm", "", ""},
        {"http://home.frinet.free/~vasya_12345678901/", "", ""}, // longer than a nick
        {"http://home.frinet.free/~va sya/", "", ""},
        {"http://home~.free/", "", ""},
    };
    for (const Case& c : cases) {
        WebAddress a;
        const bool parsed = parse_web_address(c.address, a);
        // The parse result must match whether a host is expected; a refused case checks nothing
        // else.
        EXPECT_EQ(parsed, !c.host.empty()) << c.address;
        if (!parsed) continue;
        EXPECT_EQ(a.host, c.host) << c.address;
        EXPECT_EQ(a.path, c.path) << c.address;
        EXPECT_EQ(a.query, c.query) << c.address;
    }
    WebAddress a;
    // Refused for a 64-letter first label, and for a path of 151 bytes.
    EXPECT_FALSE(parse_web_address("http://" + std::string(64, 'a') + ".free/", a)) << "host too long";
    EXPECT_FALSE(parse_web_address("http://a.free/" + std::string(151, 'p'), a)) << "path too long";
}

// Builds a WebAddress directly, without the parser, for lookups in WebSites.
WebAddress at(std::string_view host, std::string_view path, std::string_view query = {}) {
    return WebAddress{std::string(host), std::string(path), std::string(query)};
}

// [the sites]

class SiteFolder : public ::testing::Test {
  protected:
    // The folder name holds the process id, so test processes running side by side do not share
    // it; anything left from an earlier run is removed first.
    SiteFolder() : root_(fs::temp_directory_path() / ("dialgrad_web_" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
    }
    ~SiteFolder() override { fs::remove_all(root_); }
    // Writes the bytes in binary mode, exactly as given, creating the directories the relative
    // path needs.
    void write(const std::string& path, std::string_view bytes) {
        const fs::path file = root_ / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path root_;
};

TEST_F(SiteFolder, GoodPagesAndPicturesLoadAndRefusedOnesAreLeftOut) {
    const std::u8string_view russian = u8"<p>Привет из зоны .free</p>\n";
    // README at the top is not a host folder, and Bad.Host is refused for its capitals.
    write("README", "not a site");
    write("www.a.free/index.htm", {reinterpret_cast<const char*>(russian.data()), russian.size()});
    write("www.a.free/arhiv/2001.htm", "<p>old</p>");
    // One byte over kPageLimit, so this page is left out.
    write("www.a.free/big.htm", std::string(WebSites::kPageLimit + 1, 'x'));
    // Fits 65,535 bytes as CP1251 but not the line: each letter takes two bytes on the wire.
    const std::u8string_view ya = u8"я";
    // 40,000 letters of two UTF-8 bytes each: 80,000 bytes as written, 40,000 after conversion.
    std::string wide;
    for (int i = 0; i < 40000; ++i) wide.append(reinterpret_cast<const char*>(ya.data()), ya.size());
    write("www.a.free/wide.htm", wide);
    // Upper.htm and the blank in "a b.htm" break the path rules, cp1251.htm is not valid UTF-8 and
    // bell.htm holds a control byte, so all four are left out.
    write("www.a.free/Upper.htm", "x");
    write("www.a.free/a b.htm", "x");
    write("www.a.free/cp1251.htm", "\xCF\xF0\xE8\xE2\xE5\xF2"); // not UTF-8
    write("www.a.free/bell.htm", "ding\x07");
    write("Bad.Host/index.htm", "x");
    // Pictures: GIF and JPEG files by their first bytes, whatever their bytes are after them.
    const std::string gif = std::string("GIF89a") + std::string(100, '\xFF'), jpeg = "\xFF\xD8\xFF\xE0 jfif";
    // logo.gif, old.gif, foto.jpg and foto2.jpeg load. png.gif and page.jpg have the wrong first
    // bytes, and huge.gif is kPictureLimit + 6 bytes long.
    write("www.a.free/img/logo.gif", gif);
    write("www.a.free/img/old.gif", "GIF87a");
    write("www.a.free/foto.jpg", jpeg);
    write("www.a.free/foto2.jpeg", jpeg);
    write("www.a.free/png.gif", "\x89PNG\r\n");
    write("www.a.free/page.jpg", "<html>");
    write("www.a.free/huge.gif", "GIF89a" + std::string(WebSites::kPictureLimit, 'x'));

    WebSites sites;
    // load returns 6: two pages (index.htm, arhiv/2001.htm) plus four pictures; every other file
    // is refused.
    EXPECT_EQ(sites.load(root_.string()), 6u);
    EXPECT_EQ(sites.page_count(), 2u);
    EXPECT_EQ(sites.picture_count(), 4u);
    EXPECT_TRUE(sites.has_host("www.a.free"));
    EXPECT_FALSE(sites.has_host("bad.host"));
    const std::string* index = sites.page(at("www.a.free", "index.htm"));
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, "<p>Привет из зоны .free</p>\n"); // CP1251 now
    EXPECT_TRUE(sites.page(at("www.a.free", "arhiv/2001.htm")));
    EXPECT_FALSE(sites.page(at("www.a.free", "big.htm")));
    EXPECT_FALSE(sites.page(at("www.a.free", "wide.htm")));
    ASSERT_TRUE(sites.picture(at("www.a.free", "img/logo.gif")));
    EXPECT_EQ(*sites.picture(at("www.a.free", "img/logo.gif")), gif) << "pictures are kept byte for byte";
    EXPECT_TRUE(sites.picture(at("www.a.free", "foto2.jpeg")));
    EXPECT_FALSE(sites.picture(at("www.a.free", "png.gif")));
    EXPECT_FALSE(sites.picture(at("www.a.free", "page.jpg")));
    EXPECT_FALSE(sites.page(at("www.a.free", "page.jpg"))) << "a picture's name is never a page";
    EXPECT_FALSE(sites.picture(at("www.a.free", "huge.gif")));
    EXPECT_FALSE(sites.picture(at("www.a.free", "index.htm")));

    std::string why;
    // add stores a page directly, and an empty path becomes index.htm, replacing the loaded one. A
    // ".." in the path or as the host makes add or add_picture return false, with a reason in why.
    EXPECT_TRUE(sites.add("www.a.free", "", "root", why)) << why;
    EXPECT_EQ(*sites.page(at("www.a.free", "index.htm")), "root") << "an empty path is the index";
    EXPECT_FALSE(sites.add("www.a.free", "../x.htm", "x", why));
    EXPECT_FALSE(sites.add("..", "x.htm", "x", why));
    EXPECT_FALSE(sites.add_picture("www.a.free", "../x.gif", gif, why));

    // A missing root folder loads nothing and returns 0 rather than failing.
    EXPECT_EQ(WebSites().load((root_ / "missing").string()), 0u);
}

TEST_F(SiteFolder, RedirectsAndDownloadsComeFromTheirFiles) {
    // [hosts] maps an alias host to its real one, with ";" starting a comment; [pages] maps
    // host/path to a full address.
    write("redirects.ini", "[hosts]\n"
                           "a.free = www.a.free ; the short name\n"
                           "[pages]\n"
                           "www.a.free/old.htm = http://www.a.free/new.htm\n"
                           "www.a.free/gone.htm = http://www.b.net/\n");
    const std::u8string_view downloads =
        u8"[prog]\n"
        "size = 1000\n"
        "description = Программа\n"
        "address = http://www.a.free/prog.exe\n"
        "address = HTTP://WWW.B.NET/files/Prog.exe\n"
        "[bad]\n"
        "size = 5\n"
        "address = http://www.a.free/bad.exe\n" // no description yet: refused,
        "description = Плохая\n"                // and the file ends there
        "address = http://www.a.free/late.exe\n";
    write("downloads.ini", {reinterpret_cast<const char*>(downloads.data()), downloads.size()});
    WebSites sites;
    sites.load(root_.string());
    const auto alias = sites.redirect(at("a.free", "dir/index.htm", "x=1"));
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->status, 301);
    EXPECT_EQ(alias->address, "http://www.a.free/dir/?x=1");
    // A moved page answers 302 with its address from [pages]; new.htm, a redirect target, is not
    // itself redirected.
    const auto moved = sites.redirect(at("www.a.free", "gone.htm"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);
    EXPECT_EQ(moved->address, "http://www.b.net/");
    EXPECT_FALSE(sites.redirect(at("www.a.free", "new.htm")));

    // Both addresses of the prog section lead to the same download record.
    for (const WebAddress& a : {at("www.a.free", "prog.exe"), at("www.b.net", "files/prog.exe")}) {
        const WebDownload* d = sites.download(a);
        ASSERT_TRUE(d) << a.path;
        EXPECT_EQ(d->name, "prog");
        EXPECT_EQ(d->size, 1000);
        EXPECT_EQ(d->description, "Программа");
    }
    EXPECT_FALSE(sites.download(at("www.a.free", "bad.exe")));
    EXPECT_FALSE(sites.download(at("www.a.free", "late.exe")));

    std::string why;
    struct Bad {
        std::string_view name;
        std::string description; // owned: one case is built from a temporary
        int64_t size;
    };
    // Refused: an empty, upper-case or hyphenated name, a name of 24 letters, an empty
    // description, one holding "|" (the offer page joins its fields with "|"), a 64-byte
    // description, and a size of 0.
    for (const Bad& b :
         {Bad{"", "x", 1}, Bad{"Caps", "x", 1}, Bad{"a-b", "x", 1}, Bad{"ok", "", 1}, Bad{"ok", "a|b", 1},
          Bad{"ok", "x", 0}, Bad{"ok", std::string(64, 'x'), 1}, Bad{"abcdefghijklmnopqrstuvwx", "x", 1}})
        EXPECT_FALSE(
            sites.add_download("http://a.free/x.exe", {std::string(b.name), b.size, b.description}, why))
            << b.name << " " << b.description << " " << b.size;
    // Also refused: a download address that is not http, an alias onto itself, and a moved page
    // whose target does not parse.
    EXPECT_FALSE(sites.add_download("ftp://a.free/x.exe", {"ok", 1, "x"}, why));
    EXPECT_FALSE(sites.add_alias("a.free", "a.free", why));
    EXPECT_FALSE(sites.add_moved("a.free/x.htm", "nowhere", why));
}

// [WGET]

// A picture of 7,500 bytes: three pieces, the last one shorter.
std::string logo() {
    // The bytes after the header follow i * 7 mod 256, so the pieces differ and a piece in the
    // wrong place changes the decoded file. Three pieces with a shorter last one put
    // Web::kPieceBytes between 2,501 and 3,749.
    std::string gif = "GIF89a";
    for (int i = 0; gif.size() < 7500; ++i) gif += static_cast<char>(i * 7 % 256);
    return gif;
}

// The tests' two sites, and pictures, an alias, a moved page and a program to download.
ServerSettings web_settings() {
    // Starts from the harness's test settings, which hold the two sites' pages, and adds to their
    // web part.
    ServerSettings s = ServerHarness::test_settings();
    std::string why;
    EXPECT_TRUE(s.web.add_picture("www.frinet.free", "img/logo.gif", logo(), why)) << why;
    EXPECT_TRUE(s.web.add_picture("www.start.net", "logo.gif", logo(), why)) << why;
    // huge.gif is exactly kPictureLimit bytes, header included, and is accepted.
    EXPECT_TRUE(s.web.add_picture("www.frinet.free", "huge.gif",
                                  "GIF89a" + std::string(WebSites::kPictureLimit - 6, 'x'), why))
        << why;
    // frinet.free becomes an alias, old.htm moves to the front page, and prog.exe is offered on
    // both sites, so the zone rule can be seen on a download.
    EXPECT_TRUE(s.web.add_alias("frinet.free", "www.frinet.free", why)) << why;
    EXPECT_TRUE(s.web.add_moved("www.frinet.free/old.htm", "http://www.frinet.free/", why)) << why;
    EXPECT_TRUE(s.web.add_download("http://www.frinet.free/f/prog.exe", {"prog", 218112, "Программа"}, why));
    EXPECT_TRUE(s.web.add_download("http://www.start.net/prog.exe", {"prog", 218112, "Программа"}, why));
    return s;
}

class WebServer : public ::testing::Test {
  protected:
    WebServer() : h(web_settings()) {}
    ClientId citizen(const std::string& nick) { return h.citizen(nick); }
    // Each helper first drains the player's pending lines, so the result holds only what answers
    // this request; get and post keep only the WPAGE lines, while picture keeps them all.
    std::vector<Fields> get(ClientId id, std::string_view number, std::string_view address) {
        h.take(id);
        h.line(id, {"WGET", number, address});
        return ServerHarness::named(h.take(id), "WPAGE");
    }
    std::vector<Fields> post(ClientId id, std::string_view number, std::string_view address,
                             std::string_view data) {
        h.take(id);
        h.line(id, {"WPOST", number, address, data});
        return ServerHarness::named(h.take(id), "WPAGE");
    }
    std::vector<Fields> picture(ClientId id, std::string_view address) {
        h.take(id);
        h.line(id, {"WIMG", address});
        return h.take(id);
    }
    ServerHarness h;
};

TEST_F(WebServer, EveryRequestIsAnsweredByWhatTheLineReaches) {
    // A guest, a citizen who dials the free-zone number, one who dials the card number, and one
    // who never dials.
    const ClientId guest = h.guest("10.0.0.5");
    const ClientId free = citizen("Free"), card = citizen("Card"), none = citizen("None");
    h.line(free, {"WDIAL", "52-00-52"});
    h.line(card, {"WDIAL", "555501"});
    ASSERT_EQ(ServerHarness::named(h.take(free), "WUP").size(), 1u);
    ASSERT_EQ(ServerHarness::named(h.take(card), "WUP").size(), 1u);

    struct Case {
        ClientId who;
        std::string_view address;
        std::string_view status;
        std::string_view says; // in the page
    };
    // Status 0 with "-" means no line is up. 403 is a site outside .free reached on the free line.
    // 404 is an unknown host or page, and an address that does not parse, like mailto, counts as
    // an unknown host. The address is escaped into the 404 page, as the &lt;b> case shows.
    const Case cases[] = {
        {guest, "http://www.frinet.free/", "0", "-"},
        {none, "http://www.frinet.free/", "0", "-"},
        {free, "http://www.frinet.free/", "200", "<html>Фринет</html>\n"},
        {free, "HTTP://WWW.FRINET.FREE:80/index.htm?from=start#top", "200", "<html>Фринет</html>\n"},
        {free, "http://www.start.net/", "403", "не в зоне .free. Весь Интернет — по карточке из киоска."},
        {free, "http://nowhere.free/", "404", "Сервер не найден"},
        {free, "http://www.frinet.free/nothing.htm", "404", "Страница не найдена"},
        {free, "mailto:someone", "404", "Сервер не найден"},
        {card, "http://www.start.net/", "200", "<html>Старт</html>\n"},
        {card, "http://www.frinet.free/", "200", "<html>Фринет</html>\n"},
        {card, "http://www.nowhere.net/<b>", "404", "http://www.nowhere.net/&lt;b>"},
    };
    int number = 100;
    for (const Case& c : cases) {
        const std::string n = std::to_string(++number);
        const auto answer = get(c.who, n, c.address);
        ASSERT_EQ(answer.size(), 1u) << c.address;
        const Fields& page = answer[0];
        ASSERT_EQ(page.size(), 6u) << c.address;
        EXPECT_EQ(page[0], "WPAGE");
        EXPECT_EQ(page[1], n);
        EXPECT_EQ(page[2], c.address);
        EXPECT_EQ(page[3], c.status) << c.address;
        EXPECT_TRUE(contains(page[5], c.says)) << c.address << ": " << page[5];
        // Field 4 is the page's byte length, except with status 0, where it is 0.
        EXPECT_EQ(page[4], c.status == "0" ? "0" : std::to_string(page[5].size())) << c.address;
    }
    // A long address is cut; a request number that is not 1-10 digits gets no answer.
    const std::string long_address = "http://www.frinet.free/" + std::string(300, 'x');
    // The echoed address is cut to its first 199 bytes.
    EXPECT_EQ(get(free, "1", long_address).at(0)[2], long_address.substr(0, 199));
    // Numbers with a sign, an exponent, a space, no digits or 11 digits are ignored; ten nines,
    // the longest allowed, are answered.
    for (std::string_view bad : {"", "-1", "+5", "12345678901", "1e3", "7 "})
        EXPECT_TRUE(get(free, bad, "http://www.frinet.free/").empty()) << bad;
    EXPECT_EQ(get(free, "9999999999", "http://www.frinet.free/").size(), 1u);
}

TEST_F(WebServer, ARequestSentAgainIsAnsweredOnce) {
    const ClientId id = citizen("Again");
    h.line(id, {"WDIAL", "52-00-52"});
    h.take(id);
    // Request numbers are remembered per player and compared as numbers, so "05" repeats 5.
    EXPECT_EQ(get(id, "5", "http://www.frinet.free/").size(), 1u);
    EXPECT_TRUE(get(id, "5", "http://www.frinet.free/").empty());
    EXPECT_TRUE(get(id, "05", "http://www.frinet.free/").empty()) << "the same number";
    // Later requests push the old number out of memory, never the recent ones.
    for (int n = 6; n < 14; ++n) EXPECT_EQ(get(id, std::to_string(n), "http://www.frinet.free/").size(), 1u);
    EXPECT_TRUE(get(id, "13", "http://www.frinet.free/").empty());
    EXPECT_TRUE(get(id, "6", "http://www.frinet.free/").empty());
    EXPECT_EQ(get(id, "5", "http://www.frinet.free/").size(), 1u);
}

TEST_F(WebServer, APostIsAnsweredLikeAGetAndSharesTheRequestNumbers) {
    const ClientId free = citizen("Poster"), none = citizen("Offline");
    h.line(free, {"WDIAL", "52-00-52"});
    ASSERT_EQ(ServerHarness::named(h.take(free), "WUP").size(), 1u);

    const auto page = post(free, "1", "http://www.frinet.free/", "q=1&t=x");
    ASSERT_EQ(page.size(), 1u);
    // 20 = 6 for "<html>" + 6 letters + 7 for "</html>" + 1 for the newline, so each Cyrillic
    // letter counts one byte.
    EXPECT_EQ(page[0],
              (Fields{"WPAGE", "1", "http://www.frinet.free/", "200", "20", "<html>Фринет</html>\n"}));
    EXPECT_EQ(post(free, "2", "http://www.start.net/", "").at(0)[3], "403");
    EXPECT_EQ(post(none, "3", "http://www.frinet.free/", "").at(0)[3], "0");
    // Post and get numbers share one memory, so GET 1 after POST 1 gets no answer, and a
    // non-numeric number such as "x" is ignored.
    EXPECT_TRUE(get(free, "1", "http://www.frinet.free/").empty()) << "number 1 was a post, answered already";
    EXPECT_TRUE(post(free, "2", "http://www.frinet.free/", "").empty());
    EXPECT_TRUE(post(free, "x", "http://www.frinet.free/", "").empty());
}

TEST_F(WebServer, RedirectsDownloadsAndPictureAddressesHaveTheirOwnAnswers) {
    const ClientId free = citizen("Free"), card = citizen("Card");
    h.line(free, {"WDIAL", "52-00-52"});
    h.line(card, {"WDIAL", "555501"});
    h.take(free);
    h.take(card);
    struct Case {
        ClientId who;
        std::string_view address;
        std::string_view status;
        std::string_view answered_as; // the address field
        std::string_view says;        // in the html field
    };
    // An alias host answers 301, keeping the path and query and dropping the port and fragment,
    // and field 2 holds the target address. A moved page answers 302, a download offer 290 with
    // name|size|description, and a picture address a page showing it in an img tag. Zone rules
    // apply to downloads as to pages.
    const Case cases[] = {
        {free, "http://frinet.free/", "301", "http://www.frinet.free/", "http://www.frinet.free/"},
        {free, "http://FRINET.free/Help.htm?a=B#top", "301", "http://www.frinet.free/help.htm?a=B",
         "Документ перемещён"},
        {free, "http://www.frinet.free/old.htm", "302", "http://www.frinet.free/", "http://www.frinet.free/"},
        {free, "http://www.frinet.free/f/prog.exe", "290", "http://www.frinet.free/f/prog.exe",
         "prog|218112|Программа"},
        {free, "http://www.start.net/prog.exe", "403", "http://www.start.net/prog.exe", "не в зоне .free"},
        {card, "http://www.start.net/prog.exe", "290", "http://www.start.net/prog.exe",
         "prog|218112|Программа"},
        {free, "http://www.frinet.free/img/logo.gif", "200", "http://www.frinet.free/img/logo.gif",
         "<img src=\"http://www.frinet.free/img/logo.gif\">"},
        {free, "http://www.frinet.free/img/none.gif", "404", "http://www.frinet.free/img/none.gif",
         "Страница не найдена"},
    };
    int number = 0;
    for (const Case& c : cases) {
        const auto answer = get(c.who, std::to_string(++number), c.address);
        ASSERT_EQ(answer.size(), 1u) << c.address;
        const Fields& page = answer[0];
        ASSERT_EQ(page.size(), 6u) << c.address;
        EXPECT_EQ(page[2], c.answered_as) << c.address;
        EXPECT_EQ(page[3], c.status) << c.address;
        EXPECT_EQ(page[4], std::to_string(page[5].size())) << c.address;
        EXPECT_TRUE(contains(page[5], c.says)) << c.address << ": " << page[5];
    }
    EXPECT_EQ(get(free, "99", "http://www.frinet.free/f/prog.exe").at(0)[5], "prog|218112|Программа")
        << "the download offer is that and nothing more";
}

TEST_F(WebServer, APictureComesInPiecesThatMakeTheFileAgain) {
    const ClientId free = citizen("Viewer"), none = citizen("Dark");
    const ClientId guest = h.guest("10.0.0.9");
    h.line(free, {"WDIAL", "52-00-52"});
    h.take(free);

    // The second address reaches the same file through the alias host, upper case and a query.
    for (std::string_view address :
         {"http://www.frinet.free/img/logo.gif", "HTTP://frinet.free/img/LOGO.gif?r=1"}) {
        const auto lines = picture(free, address);
        ASSERT_EQ(lines.size(), 3u) << address;
        std::string file;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 5u);
            EXPECT_EQ(lines[i][0], "WIMGD");
            EXPECT_EQ(lines[i][1], address) << "answered under the address asked for";
            EXPECT_EQ(lines[i][2], "7500");
            // Each piece carries the total size and its offset, i * kPieceBytes, so 7,500 bytes
            // arrive at offsets 0, kPieceBytes and twice kPieceBytes.
            EXPECT_EQ(lines[i][3], std::to_string(i * Web::kPieceBytes));
            // Base64 makes 4 characters of every 3 bytes, which bounds a piece's encoded length.
            EXPECT_LE(lines[i][4].size(), Web::kPieceBytes / 3 * 4);
            file += base64::decode(lines[i][4]);
        }
        EXPECT_EQ(file, logo()) << address;
    }
    struct Case {
        ClientId who;
        std::string_view address;
    };
    // Every failure gets the single line WIMGERR with the address asked for: another zone, a
    // missing file, a page, a download, a non-http scheme, a player with no line, and a guest.
    for (const Case& c :
         {Case{free, "http://www.start.net/logo.gif"}, Case{free, "http://www.frinet.free/no.gif"},
          Case{free, "http://www.frinet.free/"}, Case{free, "http://www.frinet.free/f/prog.exe"},
          Case{free, "ftp://www.frinet.free/img/logo.gif"}, Case{none, "http://www.frinet.free/img/logo.gif"},
          Case{guest, "http://www.frinet.free/img/logo.gif"}})
        EXPECT_EQ(picture(c.who, c.address), (std::vector<Fields>{{"WIMGERR", std::string(c.address)}}))
            << c.address;
}

TEST_F(WebServer, PicturesBeyondAPlayersShareFailUntilItComesBack) {
    const ClientId free = citizen("Greedy");
    h.line(free, {"WDIAL", "52-00-52"});
    h.take(free);
    const std::string huge = "http://www.frinet.free/huge.gif";
    // Rounds up: a picture of kPictureLimit bytes needs kPictureLimit / kPieceBytes pieces, plus
    // one for any remainder.
    const size_t pieces = (WebSites::kPictureLimit + Web::kPieceBytes - 1) / Web::kPieceBytes;
    EXPECT_EQ(picture(free, huge).size(), pieces) << "a whole picture, even beyond the share";
    // Once the share is spent, every picture fails, even the small logo, until h.advance(10) lets
    // the share come back.
    EXPECT_EQ(picture(free, huge), (std::vector<Fields>{{"WIMGERR", huge}}));
    EXPECT_EQ(picture(free, "http://www.frinet.free/img/logo.gif").at(0)[0], "WIMGERR");
    h.advance(10);
    EXPECT_EQ(picture(free, huge).size(), pieces);
}

} // namespace
