#include "server/content_file.h"
#include "server/test_support.h"
#include "server/web.h"

#include "common/cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// [addresses]

TEST(WebAddress, HostAndPathAreFoundWhateverTheCaseThePortTheQueryAndTheFragment) {
    struct Case {
        std::string_view address;
        std::string_view host, path; // empty host: refused
    };
    const Case cases[] = {
        {"http://www.frinet.free/", "www.frinet.free", "index.htm"},
        {"http://www.frinet.free", "www.frinet.free", "index.htm"},
        {"HTTP://WWW.Frinet.FREE/Help.HTM", "www.frinet.free", "help.htm"},
        {"http://www.frinet.free:8080/help.htm?q=1#top", "www.frinet.free", "help.htm"},
        {"http://anekdot.free./arhiv/", "anekdot.free", "arhiv/index.htm"},
        {"http://a.free/x#frag/../..", "a.free", "x"},
        {"http://a.free?x=/../", "a.free", "index.htm"},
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
    };
    for (const Case& c : cases) {
        WebAddress a;
        const bool parsed = parse_web_address(c.address, a);
        EXPECT_EQ(parsed, !c.host.empty()) << c.address;
        if (!parsed) continue;
        EXPECT_EQ(a.host, c.host) << c.address;
        EXPECT_EQ(a.path, c.path) << c.address;
    }
    WebAddress a;
    EXPECT_FALSE(parse_web_address("http://" + std::string(64, 'a') + ".free/", a)) << "host too long";
    EXPECT_FALSE(parse_web_address("http://a.free/" + std::string(151, 'p'), a)) << "path too long";
}

// [the sites]

class SiteFolder : public ::testing::Test {
  protected:
    SiteFolder() : root_(fs::temp_directory_path() / ("dialgrad_web_" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
    }
    ~SiteFolder() override { fs::remove_all(root_); }
    void write(const std::string& path, std::string_view bytes) {
        const fs::path file = root_ / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path root_;
};

TEST_F(SiteFolder, GoodPagesLoadConvertedAndRefusedOnesAreLeftOut) {
    const std::u8string_view russian = u8"<p>Привет из зоны .free</p>\n";
    write("README", "not a site");
    write("www.a.free/index.htm", {reinterpret_cast<const char*>(russian.data()), russian.size()});
    write("www.a.free/arhiv/2001.htm", "<p>old</p>");
    write("www.a.free/big.htm", std::string(WebSites::kPageLimit + 1, 'x'));
    // Fits 65,535 bytes as CP1251 but not the line: each letter takes two bytes on the wire.
    const std::u8string_view ya = u8"я";
    std::string wide;
    for (int i = 0; i < 40000; ++i) wide.append(reinterpret_cast<const char*>(ya.data()), ya.size());
    write("www.a.free/wide.htm", wide);
    write("www.a.free/Upper.htm", "x");
    write("www.a.free/a b.htm", "x");
    write("www.a.free/cp1251.htm", "\xCF\xF0\xE8\xE2\xE5\xF2"); // not UTF-8
    write("www.a.free/bell.htm", "ding\x07");
    write("Bad.Host/index.htm", "x");

    WebSites sites;
    EXPECT_EQ(sites.load(root_.string()), 2u);
    EXPECT_EQ(sites.page_count(), 2u);
    EXPECT_TRUE(sites.has_host("www.a.free"));
    EXPECT_FALSE(sites.has_host("bad.host"));
    const std::string* index = sites.page({"www.a.free", "index.htm"});
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, "<p>Привет из зоны .free</p>\n"); // CP1251 now
    EXPECT_TRUE(sites.page({"www.a.free", "arhiv/2001.htm"}));
    EXPECT_FALSE(sites.page({"www.a.free", "big.htm"}));
    EXPECT_FALSE(sites.page({"www.a.free", "wide.htm"}));

    std::string why;
    EXPECT_TRUE(sites.add("www.a.free", "", "root", why)) << why;
    EXPECT_EQ(*sites.page({"www.a.free", "index.htm"}), "root") << "an empty path is the index";
    EXPECT_FALSE(sites.add("www.a.free", "../x.htm", "x", why));
    EXPECT_FALSE(sites.add("..", "x.htm", "x", why));

    EXPECT_EQ(WebSites().load((root_ / "missing").string()), 0u);
}

TEST(WebContent, EveryShippedPageLoadsAndTravelsInOneLineIntact) {
    const std::string folder = std::string(DIALGRAD_SERVER_CONTENT) + "/web";
    WebSites sites;
    const size_t loaded = sites.load(folder);
    size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(folder))
        if (f.is_regular_file() && f.path().parent_path() != fs::path(folder)) ++files;
    EXPECT_EQ(loaded, files) << "a shipped page was refused";
    for (const WebAddress& a :
         {WebAddress{"www.frinet.free", "index.htm"}, WebAddress{"www.frinet.free", "help.htm"},
          WebAddress{"www.start.net", "index.htm"}}) {
        const std::string* page = sites.page(a);
        ASSERT_TRUE(page) << a.host << "/" << a.path;
        EXPECT_TRUE(contains(*page, "\n")) << "the codec must carry line ends";
        const std::string wire = dgc::encode_line(
            {"WPAGE", "7", "http://" + a.host + "/" + a.path, "200", std::to_string(page->size()), *page},
            dgc::kServerLimits);
        dgc::Decoder decoder;
        const dgc::Line& line = decoder.decode(std::string_view(wire).substr(0, wire.size() - 1));
        ASSERT_EQ(line.size(), 6u);
        EXPECT_EQ(line[5], *page) << a.host << "/" << a.path;
    }
    EXPECT_TRUE(contains(*sites.page({"www.frinet.free", "index.htm"}), "52-00-52"));
}

// [WGET]

class WebServer : public ::testing::Test {
  protected:
    // A citizen at home whose card 2 holds an hour.
    ClientId citizen(const std::string& nick) {
        const ClientId first = h.guest();
        h.line(first, {"REG", nick, "secret1", "1", "1990", "Омск", "1.0.0.0.0.0"});
        const Fields ok = ServerHarness::named(h.take(first), "OK").back();
        h.server->on_disconnect(first, h.now);
        HomeState home;
        const int64_t account = std::stoll(ok.at(2));
        EXPECT_EQ(h.storage->load_home(account, home), StoreResult::Ok);
        home.cards.seconds[1] = 3600;
        EXPECT_EQ(h.storage->save_home(account, home), StoreResult::Ok);
        const ClientId id = h.connect();
        h.line(id, {"HELLO", "DGC/1", "118", "win32"});
        h.line(id, {"TOKEN", ok.at(10)});
        h.line(id, {"JOIN", "home"});
        h.take(id);
        return id;
    }
    std::vector<Fields> get(ClientId id, std::string_view number, std::string_view address) {
        h.take(id);
        h.line(id, {"WGET", number, address});
        return ServerHarness::named(h.take(id), "WPAGE");
    }
    ServerHarness h;
};

TEST_F(WebServer, EveryRequestIsAnsweredByWhatTheLineReaches) {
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
        EXPECT_EQ(page[4], c.status == "0" ? "0" : std::to_string(page[5].size())) << c.address;
    }
    // A long address is cut; a request number that is not 1-10 digits gets no answer.
    const std::string long_address = "http://www.frinet.free/" + std::string(300, 'x');
    EXPECT_EQ(get(free, "1", long_address).at(0)[2], long_address.substr(0, 199));
    for (std::string_view bad : {"", "-1", "+5", "12345678901", "1e3", "7 "})
        EXPECT_TRUE(get(free, bad, "http://www.frinet.free/").empty()) << bad;
    EXPECT_EQ(get(free, "9999999999", "http://www.frinet.free/").size(), 1u);
}

TEST_F(WebServer, ARequestSentAgainIsAnsweredOnce) {
    const ClientId id = citizen("Again");
    h.line(id, {"WDIAL", "52-00-52"});
    h.take(id);
    EXPECT_EQ(get(id, "5", "http://www.frinet.free/").size(), 1u);
    EXPECT_TRUE(get(id, "5", "http://www.frinet.free/").empty());
    EXPECT_TRUE(get(id, "05", "http://www.frinet.free/").empty()) << "the same number";
    // Later requests push the old number out of memory, never the recent ones.
    for (int n = 6; n < 14; ++n) EXPECT_EQ(get(id, std::to_string(n), "http://www.frinet.free/").size(), 1u);
    EXPECT_TRUE(get(id, "13", "http://www.frinet.free/").empty());
    EXPECT_TRUE(get(id, "6", "http://www.frinet.free/").empty());
    EXPECT_EQ(get(id, "5", "http://www.frinet.free/").size(), 1u);
}

} // namespace
