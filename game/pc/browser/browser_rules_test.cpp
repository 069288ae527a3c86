/*
 * Exercises the browser's rule functions: address and redirect checks, back and forward history,
 * the memory and disk page caches, favourites and the journal kept in the settings file, the
 * about: command pages, picture assembly and naming, download offers and the load log. Generated
 * about: and help pages are passed through the HTML engine with fixed-advance fonts and no
 * pictures, so the tests check what the engine actually parses (links, forms, controls) as well as
 * the raw markup. Disk and settings tests each work in a fresh TestFolder. They write raw cache
 * files and back-date modification times to fix which files count as oldest.
 */
#include "game/pc/browser/browser_rules.h"

#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace web;

// Fixed-advance fonts, enough for laying out the generated pages.
class FixedFonts final : public html::Fonts {
  public:
    // Every one of the 256 byte values advances 6 pixels, so where lines break depends only on
    // character counts.
    FixedFonts() { advance_.fill(6); }
    // The font index is ignored: every font shares the one advance table.
    const std::array<uint8_t, 256>& advance(int) const override { return advance_; }
    // Every font has a line height of 13 pixels.
    int height(int) const override { return 13; }
    int descent(int) const override { return 3; }

  private:
    std::array<uint8_t, 256> advance_;
};

// Answers every source with an empty info and an empty view, so laid-out pages reserve no picture
// sizes.
class NoPictures final : public html::Pictures {
  public:
    html::PictureInfo info(std::string_view) const override { return {}; }
    html::PictureView view(std::string_view) const override { return {}; }
};

// A generated page as the browser shows it: through the HTML engine.
struct Shown {
    // The document sits behind a unique_ptr, which lets a Shown be move-assigned, as the editor
    // test does with page = Shown(...).
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
    Shown(std::string_view page, std::string_view address) {
        // Function-local statics are built once and shared by every Shown; the engine only reads
        // them through const methods.
        static const FixedFonts fonts;
        static const NoPictures pictures;
        html::load_page(*doc, page, address);
        // Lays the page out 492 pixels wide, which is 82 glyphs of 6 pixels on a line.
        html::layout(*doc, 492, fonts, pictures);
    }
    std::vector<std::string> links() const {
        std::vector<std::string> out;
        // Asks the engine for the action of each link index from 0 to link_count - 1, so the
        // result follows link index order.
        for (int k = 0; k < doc->link_count; ++k) out.push_back(html::link_action(*doc, k).address);
        return out;
    }
    bool has_link(std::string_view address) const {
        for (const std::string& a : links())
            if (a == address) return true;
        return false;
    }
    // The submission of the form that holds a control named `name` with the value `value`.
    html::Submission submit_form_with(std::string_view name, std::string_view value) const {
        // The first control whose name and value both match picks the form, which is then
        // submitted through html::submit with -1 as the button argument.
        for (int c = 0; c < doc->control_count; ++c)
            if (doc->controls[c].name == name && doc->controls[c].value == value)
                return html::submit(*doc, doc->controls[c].form, -1);
        // A non-fatal failure lets the test go on; the caller then gets a value-initialised
        // Submission.
        ADD_FAILURE() << "no control " << name << "=" << value;
        return {};
    }
};

// Lets callers leave out the journal, which defaults to empty.
std::string page_of(const AboutAnswer& answer, const Favourites& f, const Journal& journal = {}) {
    return about_html(answer, f, journal);
}

// Keeps list order, so a list can be compared with a vector literal of addresses.
std::vector<std::string> addresses(const Favourites& f) {
    std::vector<std::string> out;
    for (const Favourite& fav : f.items) out.push_back(fav.address);
    return out;
}

// [Addresses]

TEST(BrowserAddresses, RefreshAndRedirectLeadOnlyToWebPagesAndLocalOnesFromLocalPages) {
    // Each case gives the page a refresh or redirect starts from, its target, and the verdict
    // expected from may_redirect: web to web and local to anything web or local pass (the scheme
    // in any case), while local, about:, javascript:, mailto: and https: targets from the web
    // fail, and about: pages may not lead to local files.
    const struct {
        const char *from, *to;
        bool allowed;
    } cases[] = {
        {"http://www.start.net/", "http://www.kino.free/", true},
        {"file:///Мои сайты/index.htm", "HTTP://www.start.net/", true},
        {"file:///a.htm", "file:///b.htm", true},
        {"http://evil.free/", "file:///Мои сайты/index.htm", false},
        {"http://evil.free/", "about:favreset", false},
        {"file:///a.htm", "about:connect", false},
        {"http://evil.free/", "javascript:addFavorite('x','y')", false},
        {"http://evil.free/", "mailto:mama@frinet.free", false},
        {"http://evil.free/", "https://www.start.net/", false},
        {"about:home", "file:///a.htm", false},
    };
    // The streamed pair names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(may_redirect(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// The first and third forms hold a password field; the second does not, and index -1 names no form
// at all.
TEST(BrowserAddresses, APasswordFormNeverPutsItsValuesIntoTheAddress) {
    const Shown page(
        "<form action=\"login.php?x=1\"><input name=\"user\" value=\"vasya\">"
        "<input type=\"password\" name=\"pass\" value=\"secret\"><input type=\"submit\"></form>"
        "<form action=\"search.php\"><input name=\"q\" value=\"kino\"></form>"
        "<form action=\"enter.php\" method=\"post\"><input type=\"password\" name=\"p\" value=\"pw\"></form>",
        "http://mail.frinet.free/index.htm");
    ASSERT_EQ(page.doc->form_count, 3);
    EXPECT_TRUE(form_has_password(*page.doc, 0));
    EXPECT_FALSE(form_has_password(*page.doc, 1));
    EXPECT_TRUE(form_has_password(*page.doc, 2));
    EXPECT_FALSE(form_has_password(*page.doc, -1));

    // submission is expected to turn the first form into a post even though it has no method
    // attribute, because it holds a password; its values go into the body and the action's query
    // part is dropped from the address.
    const html::Submission login = submission(*page.doc, 0, -1);
    EXPECT_TRUE(login.post);
    EXPECT_EQ(login.address, "http://mail.frinet.free/login.php");
    EXPECT_EQ(login.data, "user=vasya&pass=secret");
    // A posted result is never to be cached, even with status 200 and a small size.
    EXPECT_FALSE(page_cacheable(login.address, 200, login.post, 100));

    // Without a password the form stays a get, and its values become the address's query.
    const html::Submission search = submission(*page.doc, 1, -1);
    EXPECT_FALSE(search.post);
    EXPECT_EQ(search.address, "http://mail.frinet.free/search.php?q=kino");

    // A form that already posts keeps its values in the body.
    const html::Submission posted = submission(*page.doc, 2, -1);
    EXPECT_TRUE(posted.post);
    EXPECT_EQ(posted.data, "p=pw");
}

TEST(BrowserAddresses, TheHomePageSettingHasNoLineBreaksNoOuterSpacesAndAtMost199Characters) {
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"http://pogoda.free/", "http://pogoda.free/"},
        {"  http://pogoda.free/\r\n", "http://pogoda.free/"},
        {"http://a.free/\r\n[web]\r\nhome=x", "http://a.free/[web]home=x"},
        {"   ", "about:blank"},
        {"", "about:blank"},
        {"http://" + std::string(300, 'a'), "http://" + std::string(192, 'a')},
    };
    // home_setting is applied to each typed value and compared with the kept one.
    for (const auto& c : cases) EXPECT_EQ(home_setting(c.typed), c.kept) << c.typed;
}

// [Back and forward]

TEST(BrowserBackForward, KeepsTwentyFourAndANewNavigationDropsTheForwardPart) {
    // An empty history has no entry to go back or forward to.
    BackForward h;
    EXPECT_EQ(h.back(), nullptr);
    EXPECT_EQ(h.forward(), nullptr);
    // Thirty additions, each followed by a scroll of i * 10 stored on the entry that is then
    // current.
    for (int i = 0; i < 30; ++i) {
        h.add("http://site" + std::to_string(i) + ".free/");
        h.set_scroll(i * 10);
    }
    // Only 24 entries are kept: the oldest 30 - 24 = 6 fall off the front, so site6 comes first
    // and current is the last index, 23.
    ASSERT_EQ(h.entries.size(), 24u);
    EXPECT_EQ(h.entries.front().address, "http://site6.free/");
    EXPECT_EQ(h.current, 23);

    // back returns the entry it moved to, site28, with the scroll 280 stored while that entry was
    // current.
    const BackForward::Entry* back = h.back();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->address, "http://site28.free/");
    EXPECT_EQ(back->scroll, 280);
    // A second back puts current on site27, index 21, with two entries ahead of it.
    h.back();
    EXPECT_TRUE(h.can_forward());
    // Adding while entries lie ahead drops site28 and site29; indices 0 to 21 stay and the new
    // address becomes index 22, giving 23 entries.
    h.add("http://new.free/");
    EXPECT_EQ(h.entries.size(), 23u);
    EXPECT_FALSE(h.can_forward());
    EXPECT_EQ(h.entries.back().address, "http://new.free/");
    // From the new entry one step back reaches site27, and one step forward returns to the new
    // entry, which is last.
    EXPECT_EQ(h.back()->address, "http://site27.free/");
    EXPECT_EQ(h.forward()->address, "http://new.free/");
    EXPECT_EQ(h.forward(), nullptr);

    // From index 22, exactly 22 backs reach index 0, and one more has nowhere to go.
    for (int i = 0; i < 22; ++i) h.back();
    EXPECT_EQ(h.back(), nullptr);
    EXPECT_EQ(h.current, 0);

    // Adding at index 0 drops every later entry, and an over-long address is stored cut to
    // kMaxAddress characters.
    h.add("http://" + std::string(300, 'a'));
    EXPECT_EQ(h.entries.back().address.size(), kMaxAddress);
    // set_address is expected to leave the current, last entry holding the address given, fragment
    // included.
    h.set_address("http://www.start.net/#news");
    EXPECT_EQ(h.entries.back().address, "http://www.start.net/#news");
}

// [Memory page cache]

TEST(BrowserMemoryCache, TenPagesAndOneMebibyteLeastRecentlyUsedFirst) {
    // Each put gives the address, the page bytes and the declared size, which comes back as the
    // entry's declared field.
    PageMemory m;
    // An empty page and one a byte longer than kMaxCachedPage are both refused, and put returns
    // false.
    EXPECT_FALSE(m.put("http://a.free/", "", 0));
    EXPECT_FALSE(m.put("http://a.free/", std::string(kMaxCachedPage + 1, 'x'), 0));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m.put("http://p" + std::to_string(i) + ".free/", "page", 100 + i));
    ASSERT_NE(m.find("http://p0.free/"), nullptr); // p1 is now the least recently used
    // p10 is the eleventh page: the count stays at ten, so the least recently used entry, p1,
    // goes.
    m.put("http://p10.free/", "page", 0);
    EXPECT_EQ(m.count(), 10u);
    EXPECT_EQ(m.find("http://p1.free/"), nullptr);
    ASSERT_NE(m.find("http://p0.free/"), nullptr);
    // find returns the stored entry, whose declared size is still the 100 given when p0 was put.
    EXPECT_EQ(m.find("http://p0.free/")->declared, 100);

    // Four pages of the largest size fill the mebibyte; a fifth one pushes out the oldest.
    PageMemory big;
    // Four pages of kMaxCachedPage bytes add up to exactly kBytes, as the check below expects.
    for (int i = 0; i < 4; ++i)
        big.put("http://big" + std::to_string(i) + ".net/", std::string(kMaxCachedPage, 'b'), 0);
    EXPECT_EQ(big.bytes(), PageMemory::kBytes);
    // Even one byte cannot fit beside four full pages, so big0, the oldest, is evicted and the
    // count returns to four.
    big.put("http://small.net/", "x", 0);
    EXPECT_EQ(big.count(), 4u);
    EXPECT_EQ(big.find("http://big0.net/"), nullptr);
    EXPECT_LE(big.bytes(), PageMemory::kBytes);

    // The same address replaces its page.
    big.put("http://small.net/", "yy", 7);
    // Putting an address already held replaces its bytes and keeps the count at four.
    EXPECT_EQ(big.count(), 4u);
    EXPECT_EQ(big.find("http://small.net/")->bytes, "yy");
}

// [Disk caches]

struct BrowserDiskCache : ::testing::Test {
    // A fresh folder for each test; the disk caches live in its "Temporary Internet Files"
    // subfolder.
    TestFolder dir;
    PageMemory memory;

    // cache_path("") ends in a separator, so its parent_path is the cache folder itself.
    std::filesystem::path cache_path(const std::string& name) const {
        return std::filesystem::path(dir.native) / "Temporary Internet Files" / name;
    }
    void write_raw(const std::string& name, const std::string& content) const {
        // The folder is created on demand, because raw files may be written before any cache call
        // has made it.
        std::filesystem::create_directories(cache_path("").parent_path());
        std::ofstream(cache_path(name), std::ios::binary) << content;
    }
    // Sets the file's write time seconds_ago seconds in the past; eviction tests use this to fix
    // which files are oldest.
    void age(const std::string& name, int seconds_ago) const {
        std::filesystem::last_write_time(cache_path(name), std::filesystem::file_time_type::clock::now() -
                                                               std::chrono::seconds(seconds_ago));
    }
    // Looks only at disk through find_page, ignoring any memory cache, and discards the page and
    // declared size it reads.
    bool on_disk(std::string_view address) {
        std::string page;
        int declared = 0;
        return find_page(dir.path, address, page, declared);
    }
};

TEST_F(BrowserDiskCache, NamesHeadersAndWhatGoesIn) {
    // A file name is a fixed function of the address: "cache", eight hex digits and ".htm" for
    // pages, and "img", the same digits and ".dat" for pictures.
    EXPECT_EQ(page_file_name(""), "cache811c9dc5.htm");
    EXPECT_EQ(page_file_name("a"), "cachee40c292c.htm");
    EXPECT_EQ(picture_file_name("a"), "imge40c292c.dat");

    const std::string address = "http://www.kino.free/";
    // Arguments in order: memory cache, settings folder, address, HTTP status, whether posted,
    // declared size, page body.
    cache_page(memory, dir.path, address, 200, false, 30000, "<html>Кино</html>");
    std::string file;
    ASSERT_TRUE(plat::load_file(dir / ("Temporary Internet Files\\" + page_file_name(address)), file, 1000));
    // The file holds a marker line, the address line and the declared size, each ended by "\n",
    // followed by the body bytes unchanged.
    EXPECT_EQ(file, "DGCTIF1\nhttp://www.kino.free/\n30000\n<html>Кино</html>");

    // Off-line in a new run: from the disk, declared size and all.
    PageMemory fresh;
    std::string page;
    int declared = 0;
    ASSERT_TRUE(find_cached_page(fresh, dir.path, address, page, declared));
    EXPECT_EQ(page, "<html>Кино</html>");
    EXPECT_EQ(declared, 30000);

    // Each case goes through cache_page with a fresh memory cache, and kept says whether the page
    // reaches both memory and disk: exactly kMaxCachedPage bytes passes, while one byte more, an
    // empty body, a non-200 status, a posted result and a file: address do not, and an upper-case
    // scheme still counts as web.
    const struct {
        const char* address;
        int status;
        bool post;
        size_t size;
        bool kept;
    } cases[] = {
        {"http://exact.net/", 200, false, kMaxCachedPage, true},
        {"http://over.net/", 200, false, kMaxCachedPage + 1, false},
        {"http://empty.net/", 200, false, 0, false},
        {"http://missing.net/", 404, false, 10, false},
        {"http://form.net/", 200, true, 10, false},
        {"file:///local.htm", 200, false, 10, false},
        {"HTTP://upper.net/", 200, false, 10, true},
    };
    for (const auto& c : cases) {
        PageMemory m;
        cache_page(m, dir.path, c.address, c.status, c.post, 0, std::string(c.size, 'p'));
        EXPECT_EQ(m.count() == 1, c.kept) << c.address;
        EXPECT_EQ(on_disk(c.address), c.kept) << c.address;
    }
}

// Every content is written under the address's own file name, so the header alone decides; besides
// the other address, a missing trailing slash, another marker, a non-numeric size, an empty body,
// no body line and a body over kMaxCachedPage must all be refused.
TEST_F(BrowserDiskCache, ALookupTakesOnlyAFileWhoseHeaderNamesTheAddressExactly) {
    const std::string address = "http://www.vesti.net/";
    const std::string name = page_file_name(address);
    const struct {
        std::string content;
        bool found;
    } cases[] = {
        {"DGCTIF1\nhttp://www.vesti.net/\n12\nnews", true},
        {"DGCTIF1\nhttp://www.vesti.net/x\n12\nnews", false}, // another address of the same hash
        {"DGCTIF1\nhttp://www.vesti.net\n12\nnews", false},
        {"DGCTIF2\nhttp://www.vesti.net/\n12\nnews", false},
        {"DGCTIF1\nhttp://www.vesti.net/\nmany\nnews", false},
        {"DGCTIF1\nhttp://www.vesti.net/\n12\n", false},
        {"DGCTIF1\nhttp://www.vesti.net/\n12", false},
        {"DGCTIF1\nhttp://www.vesti.net/\n12\n" + std::string(kMaxCachedPage + 1, 'x'), false},
    };
    for (const auto& c : cases) {
        // Overwrites the same file each time, so every case is checked on its own.
        write_raw(name, c.content);
        EXPECT_EQ(on_disk(address), c.found) << c.content.substr(0, 40);
    }
    // Picture files have their own marker and only an address line; everything after that line is
    // returned as the picture bytes.
    write_raw(picture_file_name(address), "DGCIMG1\nhttp://www.vesti.net/x\nGIF89a");
    std::string bytes;
    EXPECT_FALSE(find_picture(dir.path, address, bytes));
    write_raw(picture_file_name(address), "DGCIMG1\nhttp://www.vesti.net/\nGIF89a");
    ASSERT_TRUE(find_picture(dir.path, address, bytes));
    EXPECT_EQ(bytes, "GIF89a");
}

TEST_F(BrowserDiskCache, TheOldestPagesGoWhileTheNewOneWouldPassTwoMebibytes) {
    // Eight pages of 250,000 bytes (with their headers just over 2,000,000), oldest first.
    std::vector<std::string> pages;
    for (int i = 0; i < 8; ++i) {
        pages.push_back("http://page" + std::to_string(i) + ".net/");
        // store_page writes straight to disk with declared size 0 and returns whether the file was
        // written.
        ASSERT_TRUE(store_page(dir.path, pages.back(), 0, std::string(250000, 'a' + i)));
        // Page i is aged 1000 - i seconds, so page0 is the oldest and page7 the newest.
        age(page_file_name(pages.back()), 1000 - i);
    }
    write_raw("img00000000.dat", std::string(300000, 'i')); // pictures have a budget of their own
    // A file of another name is not part of the page cache and must survive eviction.
    write_raw("notes.txt", std::string(300000, 'n'));

    // 2,000,000 + 250,000 passes the budget: one page must go, the oldest.
    ASSERT_TRUE(store_page(dir.path, "http://new.net/", 0, std::string(250000, 'z')));
    // Exactly one page goes, the oldest; the pictures and the other file are untouched.
    EXPECT_FALSE(on_disk(pages[0]));
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(on_disk(pages[i])) << i;
    EXPECT_TRUE(on_disk("http://new.net/"));
    EXPECT_TRUE(std::filesystem::exists(cache_path("img00000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(cache_path("notes.txt")));

    // Writing a page again replaces its own file without pushing others out.
    ASSERT_TRUE(store_page(dir.path, pages[1], 0, std::string(250000, 'q')));
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(on_disk(pages[i])) << i;

    // usage counts only files whose names start with "cache": page1 to page7 and the new page, 8
    // in all.
    const CacheUsage usage = page_cache_usage(dir.path);
    EXPECT_EQ(usage.files, 8);
    uint64_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(cache_path("").parent_path()))
        if (e.path().filename().string().starts_with("cache")) bytes += e.file_size();
    // Kilobytes are rounded up: 1025 bytes, for example, would give (1025 + 1023) / 1024 = 2.
    EXPECT_EQ(usage.kb, static_cast<int>((bytes + 1023) / 1024));
    EXPECT_LE(bytes, kPageCacheBudget);
    // cache_usage_text takes {files, kb} and shows them against the 2048 KB budget.
    EXPECT_EQ(cache_usage_text({3, 17}), "Папка «Temporary Internet Files»: 3 файл(ов), 17 КБ из 2048 КБ.");
}

TEST_F(BrowserDiskCache, AtMostSixtyFourFilesGoBeforeAWrite) {
    // 300 small pages of 8,000 bytes: 2.4 MB, so a large page would need 71 of them gone.
    for (int i = 0; i < 300; ++i) {
        // The names copy the page cache's pattern, with index i as eight hex digits.
        char name[32];
        std::snprintf(name, sizeof name, "cache%08x.htm", i);
        write_raw(name, std::string(8000, 'o'));
        // File i is aged 5000 - i seconds, so lower indices are older.
        age(name, 5000 - i);
    }
    // The write still succeeds even though removing 64 files leaves the folder over budget: 300 -
    // 64 + 1 = 237 files stay, and the 64 oldest are indices 0 to 0x3f.
    ASSERT_TRUE(store_page(dir.path, "http://large.net/", 0, std::string(kMaxCachedPage, 'L')));
    EXPECT_EQ(page_cache_usage(dir.path).files, 300 - 64 + 1);
    EXPECT_FALSE(std::filesystem::exists(cache_path("cache0000003f.htm"))); // the 64th oldest
    EXPECT_TRUE(std::filesystem::exists(cache_path("cache00000040.htm")));
}

TEST_F(BrowserDiskCache, PicturesTheirLimitsAndClearing) {
    // picture_cacheable and store_picture must agree: a picture of exactly kMaxCachedPicture bytes
    // is kept, while one byte more, an empty picture, an address with a query and a file: address
    // are not.
    const struct {
        const char* address;
        size_t size;
        bool kept;
    } cases[] = {
        {"http://www.knopki.free/b.gif", kMaxCachedPicture, true},
        {"http://www.knopki.free/c.gif", kMaxCachedPicture + 1, false},
        {"http://www.knopki.free/d.gif", 0, false},
        {"http://www.knopki.free/counter.gif?id=7", 100, false},
        {"file:///Картинки/e.gif", 100, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture_cacheable(c.address, c.size), c.kept) << c.address;
        EXPECT_EQ(store_picture(dir.path, c.address, std::string(c.size, 'g')), c.kept) << c.address;
        std::string bytes;
        EXPECT_EQ(find_picture(dir.path, c.address, bytes), c.kept) << c.address;
        // A kept picture comes back with all its bytes.
        if (c.kept) {
            EXPECT_EQ(bytes.size(), c.size);
        }
    }
    // One page goes into memory and onto disk; clearing must empty both caches and the pictures
    // but leave a file of another name.
    cache_page(memory, dir.path, "http://www.start.net/", 200, false, 0, "<p>start");
    write_raw("keep.txt", "mine");
    clear_temporary_files(dir.path, memory);
    EXPECT_EQ(memory.count(), 0u);
    EXPECT_EQ(page_cache_usage(dir.path).files, 0);
    std::string bytes;
    EXPECT_FALSE(find_picture(dir.path, "http://www.knopki.free/b.gif", bytes));
    EXPECT_TRUE(std::filesystem::exists(cache_path("keep.txt")));
}

// [Favourites]

TEST(BrowserFavourites, LinesSplitAtBarsAndFieldsAreCleanedAndCut) {
    // Fields run address|name|description|folder, and missing ones are empty. The long case shows
    // the cuts: 119, 47, 99 and 31 characters.
    const struct {
        std::string line;
        Favourite parsed;
    } cases[] = {
        {"http://a.free/|A|Desc|Почитать", {"http://a.free/", "A", "Desc", "Почитать"}},
        {"http://a.free/|A", {"http://a.free/", "A", "", ""}},
        {"http://a.free/", {"http://a.free/", "", "", ""}},
        {"", {"", "", "", ""}},
        {"a|b|c|d|e", {"a", "b", "c", "de"}}, // what follows the fourth bar stays in the folder
        {std::string(200, 'u') + "|" + std::string(60, 'n') + "|" + std::string(120, 'd') + "|" +
             std::string(40, 'f'),
         {std::string(119, 'u'), std::string(47, 'n'), std::string(99, 'd'), std::string(31, 'f')}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_favourite(c.line), c.parsed) << c.line;

    // clean_field drops CR, LF and bars rather than replacing them.
    EXPECT_EQ(clean_field("a\r\nb|c", 10), "abc");
    EXPECT_EQ(clean_field("\n\n\nabcdef", 3), "abc"); // removed characters do not count
    // format_favourite cleans each field the same way before joining them with bars, so no field
    // can add a field of its own.
    EXPECT_EQ(format_favourite({"http://x.free/?a|b", "N\r\nf1=x", "D|", "F\n"}),
              "http://x.free/?ab|Nf1=x|D|F");
}

TEST(BrowserFavourites, NoFieldCanInjectAKeyOrARecord) {
    TestFolder dir;
    const std::string settings = dir / "settings.ini";
    Favourites f = default_favourites();
    // Each field gets CR LF followed by text shaped like an ini section or key, or a bar followed
    // by another record.
    f.folders.push_back("Свои\r\n[fav]\r\nn=0");
    f.items[0].name = "Старт\r\nn=0\r\nf1=http://evil.free/|Злой||";
    f.items[1].description = "Описание|http://evil.free/|x|y";
    f.items[2].address = "http://www.top100.net/\nver=1";
    f.items[3].folder = "Поиск и каталоги\r\n[favdir]\r\nn=0";
    ASSERT_TRUE(save_favourites(settings, f));
    Journal journal = {{"http://a.free/\r\nh1=http://evil.free/|x", "Заголовок\nh2=y|z"}};
    ASSERT_TRUE(save_journal(settings, journal));

    std::string file;
    ASSERT_TRUE(plat::load_file(settings, file, 1 << 20));
    // The injected record never appears, because bars inside fields are removed before writing.
    EXPECT_EQ(file.find("evil.free/|"), std::string::npos);
    // The counts stay at the 21 default items and the 4 + 1 folders, and the version key reads 95;
    // the injected keys took no effect.
    EXPECT_EQ(plat::ini_get_int(settings, "fav", "n", -1), 21);
    EXPECT_EQ(plat::ini_get_int(settings, "favdir", "n", -1), 5);
    EXPECT_EQ(plat::ini_get(settings, "fav", "ver"), "95");

    const Favourites back = load_favourites(settings);
    ASSERT_EQ(back.items.size(), 21u);
    // The cleaned name keeps every character except the line breaks and bars.
    EXPECT_EQ(back.items[0].name, "Стартn=0f1=http://evil.free/Злой");
    EXPECT_EQ(back.items[0].address, "http://www.start.net/");
    EXPECT_EQ(back.items[1].description, "Описаниеhttp://evil.free/xy");
    EXPECT_EQ(back.items[1].folder, "Поиск и каталоги");
    EXPECT_EQ(back.items[2].address, "http://www.top100.net/ver=1");
    EXPECT_EQ(back.items[3].folder, ""); // no folder has that name
    ASSERT_EQ(back.folders.size(), 5u);
    EXPECT_EQ(back.folders[4], "Свои[fav]n=0");
    const Journal journal_back = load_journal(settings);
    ASSERT_EQ(journal_back.size(), 1u);
    EXPECT_EQ(journal_back[0].address, "http://a.free/h1=http://evil.free/x");
    EXPECT_EQ(journal_back[0].title, "Заголовокh2=yz");
}

TEST(BrowserFavourites, TheDefaultListIsInstalledOnceAndLaterAdditionsAreMergedInPlace) {
    TestFolder dir;
    const std::string settings = dir / "settings.ini";
    const Favourites defaults = default_favourites();
    // The default list has 21 items filed under four folders.
    ASSERT_EQ(defaults.items.size(), 21u);
    EXPECT_EQ(defaults.folders, (std::vector<std::string>{"Поиск и каталоги", "Почта и общение",
                                                          "Своя страничка", "Почитать"}));
    EXPECT_EQ(defaults.items[4].address, "http://www.frinet.free/");
    EXPECT_EQ(defaults.items[4].folder, "Почта и общение");

    // Never set up: the default list, written back with the version.
    EXPECT_EQ(load_favourites(settings).items, defaults.items);
    EXPECT_EQ(plat::ini_get(settings, "fav", "ver"), "95");
    EXPECT_EQ(plat::ini_get_int(settings, "fav", "n", 0), 21);

    // A list of version 81 lacks the additions of 84 and 95: they come back where the default list
    // has them, under their folders while those exist.
    Favourites old = defaults;
    // Takes out the two later additions so the saved list looks older.
    std::erase_if(old.items, [](const Favourite& f) {
        return f.address == "http://www.top100.net/" || f.address == "http://www.dialcq.net/";
    });
    old.items.erase(old.items.begin()); // the player removed "Старт"
    old.folders.erase(old.folders.begin() + 1);
    ASSERT_TRUE(save_favourites(settings, old));
    // Marking the saved list as version 81 makes the next load merge in the later additions.
    plat::ini_set(settings, "fav", "ver", "81");
    const Favourites merged = load_favourites(settings);
    // 21 - 3 removed + 2 merged back = 20; the removed first item is not restored, since it is no
    // addition.
    ASSERT_EQ(merged.items.size(), 20u);
    EXPECT_EQ(merged.items[2].address, "http://www.top100.net/");
    EXPECT_EQ(merged.items[2].folder, "Поиск и каталоги");
    EXPECT_EQ(merged.items[6].address, "http://www.dialcq.net/");
    EXPECT_EQ(merged.items[6].folder, ""); // its folder is gone
    const std::vector<std::string> merged_addresses = addresses(merged);
    EXPECT_EQ(std::ranges::count(merged_addresses, "http://www.start.net/"), 0);
    // After merging, the version is rewritten as 95.
    EXPECT_EQ(plat::ini_get(settings, "fav", "ver"), "95");

    // Merged once: loading again changes nothing.
    EXPECT_EQ(load_favourites(settings).items, merged.items);

    // Without a version every addition is due, but none comes twice and the list stays at 40.
    Favourites mine;
    mine.items.push_back({"http://www.kino.free/", "Моё кино", "", ""});
    // With version 0 all four additions are due, and they are appended after the player's own item
    // in the order shown.
    merge_additions(mine, 0);
    EXPECT_EQ(addresses(mine), (std::vector<std::string>{"http://www.kino.free/", "http://www.top100.net/",
                                                         "http://www.dialcq.net/", "http://www.shkola.free/",
                                                         "http://www.saper.free/"}));
    EXPECT_EQ(mine.items[0].name, "Моё кино");
    Favourites full;
    for (int i = 0; i < kMaxFavourites; ++i)
        full.items.push_back({"http://f" + std::to_string(i) + ".free/", "", "", ""});
    // A list already at kMaxFavourites gets nothing more.
    merge_additions(full, 0);
    EXPECT_EQ(full.items.size(), static_cast<size_t>(kMaxFavourites));
}

TEST(BrowserFavourites, AddingUpdatesAnExistingEntryAndStopsAtForty) {
    Favourites f;
    f.folders = {"Почитать"};
    // javascript:, about: and mailto: addresses are refused and leave the list empty.
    EXPECT_EQ(add_favourite(f, "javascript:alert(1)", "x", ""), AddResult::refused);
    EXPECT_EQ(add_favourite(f, "about:favreset", "x", ""), AddResult::refused);
    EXPECT_EQ(add_favourite(f, "mailto:a@b", "x", ""), AddResult::refused);
    EXPECT_TRUE(f.items.empty());
    // The folder argument is matched without regard to case and stored in the list's own spelling.
    EXPECT_EQ(add_favourite(f, "http://www.kino.free/", "Кино", "почитать"), AddResult::added);
    EXPECT_EQ(f.items[0].folder, "Почитать");
    // Adding an address already present updates it: the name is cleaned of bars and line breaks,
    // and a folder the list lacks leaves the item unfiled.
    EXPECT_EQ(add_favourite(f, "http://www.kino.free/", "Кино|в\r\nкинотеатрах", "Нет такой"),
              AddResult::updated);
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(f.items[0].name, "Киновкинотеатрах");
    EXPECT_EQ(f.items[0].folder, "");
    // An empty name falls back to the address.
    EXPECT_EQ(add_favourite(f, "file:///Мои сайты/index.htm", "", ""), AddResult::added);
    EXPECT_EQ(f.items[1].name, "file:///Мои сайты/index.htm");
    // Fills the list to kMaxFavourites with distinct addresses.
    while (f.items.size() < static_cast<size_t>(kMaxFavourites))
        ASSERT_EQ(add_favourite(f, "http://s" + std::to_string(f.items.size()) + ".free/", "s", ""),
                  AddResult::added);
    // At the limit a new address is refused as full, while one already present can still be
    // updated.
    EXPECT_EQ(add_favourite(f, "http://one-more.free/", "s", ""), AddResult::full);
    EXPECT_EQ(add_favourite(f, "http://www.kino.free/", "Кино", ""), AddResult::updated);

    EXPECT_STREQ(add_result_text(AddResult::refused), "Эту страницу нельзя добавить в Избранное.");
    EXPECT_STREQ(add_result_text(AddResult::updated), "Эта страница уже в Избранном: название обновлено.");
    EXPECT_STREQ(add_result_text(AddResult::added), "Добавлено в Избранное.");
    EXPECT_STREQ(add_result_text(AddResult::full),
                 "Избранное заполнено: убери что-нибудь на начальной странице.");
    // The address is used when the title is empty, and a long title is cut to 47 characters, the
    // limit of the name field.
    EXPECT_EQ(favourite_default_name("", "http://a.free/"), "http://a.free/");
    EXPECT_EQ(favourite_default_name(std::string(60, 't'), "http://a.free/"), std::string(47, 't'));
}

// [Journal]

TEST(BrowserJournal, TwelveEntriesNewestFirstEachPageOnce) {
    Journal j;
    // about: and file: pages are not recorded, and record_visit returns false.
    EXPECT_FALSE(record_visit(j, "about:home", "Начальная страница"));
    EXPECT_FALSE(record_visit(j, "file:///a.htm", "A"));
    EXPECT_TRUE(j.empty());
    // Of 14 visits only the 12 newest stay: s13 comes first and s2 last, and s0 and s1 drop out.
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(record_visit(j, "http://s" + std::to_string(i) + ".free/", "S"));
    ASSERT_EQ(j.size(), 12u);
    EXPECT_EQ(j.front().address, "http://s13.free/");
    EXPECT_EQ(j.back().address, "http://s2.free/");
    // Visiting the page already at the top changes nothing and returns false.
    EXPECT_FALSE(record_visit(j, "http://s13.free/", "again"));
    // Revisiting s5 moves it to the front without a duplicate, keeps 12 entries and replaces the
    // empty title with the address.
    EXPECT_TRUE(record_visit(j, "http://s5.free/", ""));
    EXPECT_EQ(j.size(), 12u);
    EXPECT_EQ(j.front(), (JournalEntry{"http://s5.free/", "http://s5.free/"}));
    EXPECT_EQ(std::count_if(j.begin(), j.end(),
                            [](const JournalEntry& e) { return e.address == "http://s5.free/"; }),
              1);

    TestFolder dir;
    const std::string settings = dir / "settings.ini";
    ASSERT_TRUE(save_journal(settings, j));
    EXPECT_EQ(load_journal(settings), j);
    // Saving an empty journal removes the h0 to h11 keys instead of leaving old ones behind.
    ASSERT_TRUE(save_journal(settings, {}));
    EXPECT_FALSE(plat::ini_has(settings, "hist", "h0"));
    EXPECT_FALSE(plat::ini_has(settings, "hist", "h11"));
    // The entry is split at the first bar, and later bars are dropped from the title.
    EXPECT_EQ(parse_journal_entry("http://a.free/"), (JournalEntry{"http://a.free/", ""}));
    EXPECT_EQ(parse_journal_entry("http://a.free/|T|U"), (JournalEntry{"http://a.free/", "TU"}));
}

// [about: pages]

TEST(BrowserAbout, ChangingCommandsRunOnlyFromAnAboutPage) {
    const struct {
        const char* address;
        AboutPage page;
        bool changes;
    } cases[] = {
        {"about:favdir?name=Игры", AboutPage::editor, true},
        {"about:favdirren?d=0&name=Поиск", AboutPage::editor, true},
        {"about:favdirdel?d=1", AboutPage::editor, true},
        {"about:favmv?i=0&d=3", AboutPage::editor, true},
        {"about:favset?i=0&name=Мой+старт&url=http%3A//www.start.net/%3Fq%3D1", AboutPage::editor, true},
        {"about:favdel?0", AboutPage::editor, true},
        {"about:favreset", AboutPage::start, true},
        {"about:connect", AboutPage::start, false},
    };
    for (const auto& c : cases) {
        // Every changing command must be refused when it comes from a web page, a local file or an
        // empty origin. It must leave the list as it was and answer with the start page.
        for (const char* origin : {"http://www.evil.free/", "file:///Мои сайты/a.htm", ""}) {
            Favourites f = default_favourites();
            f.items.pop_back(); // so that favreset has something to change
            const Favourites before = f;
            const AboutAnswer a = about_command(c.address, origin, f);
            EXPECT_TRUE(a.refused) << c.address << " from " << origin;
            EXPECT_FALSE(a.changed || a.connect);
            EXPECT_EQ(a.page, AboutPage::start);
            EXPECT_EQ(f.items, before.items);
            EXPECT_EQ(f.folders, before.folders);
        }
        Favourites f = default_favourites();
        f.items.pop_back();
        const Favourites before = f;
        // From the editor page the same commands run, and changed must agree with whether the
        // items or folders really differ.
        const AboutAnswer a = about_command(c.address, "about:favedit", f);
        EXPECT_FALSE(a.refused) << c.address;
        EXPECT_EQ(a.page, c.page) << c.address;
        EXPECT_EQ(a.changed, c.changes) << c.address;
        EXPECT_EQ(f.items != before.items || f.folders != before.folders, c.changes) << c.address;
    }
    Favourites f = default_favourites();
    // connect is honoured from about:home; from a web page the flag stays false.
    EXPECT_TRUE(about_command("about:connect", "about:home", f).connect);
    EXPECT_FALSE(about_command("about:connect", "http://a.free/", f).connect);

    // What the page changes shows nothing but pages, from anywhere.
    const struct {
        const char* address;
        AboutPage page;
    } shows[] = {{"about:history", AboutPage::journal}, {"about:favedit", AboutPage::editor},
                 {"ABOUT:FavEdit", AboutPage::editor},  {"about:home", AboutPage::start},
                 {"about:blank", AboutPage::start},     {"about:mozilla", AboutPage::start},
                 {"about:", AboutPage::start}};
    // Display-only pages open even from a web origin; names match without regard to case, and
    // unknown about: names show the start page.
    for (const auto& s : shows) {
        const AboutAnswer a = about_command(s.address, "http://www.evil.free/", f);
        EXPECT_EQ(a.page, s.page) << s.address;
        EXPECT_FALSE(a.refused || a.changed) << s.address;
    }
}

TEST(BrowserAbout, WhatEachCommandDoes) {
    const std::string from = "about:favedit";
    Favourites f = default_favourites();

    // Plus signs decode to spaces, and outer spaces are trimmed from the new folder's name.
    about_command("about:favdir?name=+Игры+и+кино+", from, f);
    ASSERT_EQ(f.folders.size(), 5u);
    EXPECT_EQ(f.folders[4], "Игры и кино");
    EXPECT_FALSE(about_command("about:favdir?name=почитать", from, f).changed); // exists already
    // An empty name is refused.
    EXPECT_FALSE(about_command("about:favdir?name=", from, f).changed);
    // Adds folders until kMaxFolders is reached, after which one more is refused.
    for (int i = 0; f.folders.size() < static_cast<size_t>(kMaxFolders); ++i)
        about_command("about:favdir?name=P" + std::to_string(i), from, f);
    EXPECT_FALSE(about_command("about:favdir?name=Thirteenth", from, f).changed);
    f = default_favourites();

    // Renaming folder 3 also moves the items filed under it, such as item 13, to the new name.
    about_command("about:favdirren?d=3&name=Чтение", from, f);
    EXPECT_EQ(f.folders[3], "Чтение");
    EXPECT_EQ(f.items[13].folder, "Чтение");
    EXPECT_FALSE(
        about_command("about:favdirren?d=3&name=почта+и+общение", from, f).changed); // another's name
    // A folder index beyond the list changes nothing.
    EXPECT_FALSE(about_command("about:favdirren?d=9&name=X", from, f).changed);

    // Deleting folder 1 leaves three folders and unfiles its items, such as item 4.
    about_command("about:favdirdel?d=1", from, f);
    EXPECT_EQ(f.folders.size(), 3u);
    EXPECT_EQ(f.items[4].folder, "");

    // favmv files item 4 under folder 0.
    about_command("about:favmv?i=4&d=0", from, f);
    EXPECT_EQ(f.items[4].folder, "Поиск и каталоги");
    about_command("about:favmv?i=4&d=7", from, f); // no such folder: unfiled
    EXPECT_EQ(f.items[4].folder, "");
    // An item index beyond the list changes nothing.
    EXPECT_FALSE(about_command("about:favmv?i=99&d=0", from, f).changed);

    // Both values are percent-decoded; a lone %D0 becomes the single byte 0xD0.
    about_command("about:favset?i=0&name=Поиск+%26+каталог&url=http%3A//www.start.net/%3Fq%3D%D0", from, f);
    EXPECT_EQ(f.items[0].name, "Поиск & каталог");
    EXPECT_EQ(f.items[0].address, "http://www.start.net/?q=\xD0");
    // An empty name and a refused url scheme are both ignored, so the item stays as it was.
    about_command("about:favset?i=0&name=&url=javascript:alert(1)", from, f);
    EXPECT_EQ(f.items[0].name, "Поиск & каталог");
    EXPECT_EQ(f.items[0].address, "http://www.start.net/?q=\xD0");
    // Decoded CR, LF and bar are removed from the name, so "\r\nn=0|x" becomes "n=0x".
    about_command("about:favset?i=0&name=%0D%0An%3D0%7Cx", from, f);
    EXPECT_EQ(f.items[0].name, "n=0x");

    // A get address is cut at 199 characters: the cut last value is not taken.
    const std::string cut =
        "about:favset?i=1&name=Каталог&url=http%3A//www.katalog.net/" + std::string(200, 'x');
    about_command(cut.substr(0, kMaxAddress), from, f);
    // The name, which comes before the cut value, is still applied.
    EXPECT_EQ(f.items[1].name, "Каталог");
    EXPECT_EQ(f.items[1].address, "http://www.katalog.net/");

    const size_t count = f.items.size();
    // favdel removes by index; an index out of range or one that is not a number changes nothing.
    about_command("about:favdel?2", from, f);
    EXPECT_EQ(f.items.size(), count - 1);
    EXPECT_FALSE(about_command("about:favdel?40", from, f).changed);
    EXPECT_FALSE(about_command("about:favdel?x", from, f).changed);

    f.items.clear();
    // favreset is allowed from about:home and restores the whole default list.
    about_command("about:favreset", "about:home", f);
    EXPECT_EQ(f.items, default_favourites().items);
}

TEST(BrowserAbout, StartPageColumnsTabsAndTheBottomLine) {
    Favourites f = default_favourites();
    // A name with markup and quotes must be escaped, and an about: command among the items must
    // not become a link.
    f.items.push_back({"http://my.free/", "Моя <b>страница</b> & \"друзья\"", "", ""});
    f.items.push_back({"about:favreset", "Ловушка", "", ""});
    const std::string html = page_of({}, f);
    const Shown page(html, "about:home");
    EXPECT_EQ(page.doc->title, "Начальная страница");

    // Tabs first: the current one bold on white, the others on grey.
    const std::vector<std::string> links = page.links();
    ASSERT_GE(links.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(links.begin(), links.begin() + 3),
              (std::vector<std::string>{"about:home", "about:history", "about:favedit"}));
    EXPECT_NE(html.find("<td bgcolor=\"#FFFFFF\"><b><a href=\"about:home\">Избранное</a></b></td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td bgcolor=\"#D4D0C8\"><a href=\"about:history\">История</a></td>"),
              std::string::npos);
    EXPECT_NE(html.find("<font size=\"1\">Начальная страница</font>"), std::string::npos);

    for (const Favourite& fav : default_favourites().items)
        EXPECT_TRUE(page.has_link(fav.address)) << fav.address;
    EXPECT_TRUE(page.has_link("http://my.free/"));
    EXPECT_FALSE(page.has_link("about:favreset")); // a command in the list is no link
    EXPECT_NE(html.find("Моя &lt;b&gt;страница&lt;/b&gt; &amp; &quot;друзья&quot;"), std::string::npos);
    EXPECT_NE(html.find("<b>Мои ссылки</b>"), std::string::npos);
    EXPECT_NE(html.find("<font size=\"1\" color=\"#808080\">Погода в Диалграде на три дня</font>"),
              std::string::npos);
    EXPECT_NE(html.find("Фринет (52-00-52) — бесплатно, сайты .free; весь Интернет — по карточке из киоска."),
              std::string::npos);

    // Two columns, split between the folders where they come out most even.
    const size_t second = html.find("</td><td width=\"50%\">");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(html.find("<b>Своя страничка</b>"), second);
    EXPECT_GT(html.find("<b>Почитать</b>"), second);

    Favourites none;
    // An empty list shows "Пусто.", offers favreset as a link and has no "Мои ссылки" heading.
    const std::string empty = page_of({}, none);
    EXPECT_NE(empty.find("Пусто."), std::string::npos);
    EXPECT_TRUE(Shown(empty, "about:home").has_link("about:favreset"));
    EXPECT_EQ(empty.find("Мои ссылки"), std::string::npos);
}

TEST(BrowserAbout, JournalPage) {
    AboutAnswer a;
    a.page = AboutPage::journal;
    // With no entries the page shows its empty notice and marks the История tab as current.
    const std::string empty = page_of(a, {}, {});
    EXPECT_NE(empty.find("Журнал пуст: вы ещё не открывали сайты Сети."), std::string::npos);
    EXPECT_NE(empty.find("<td bgcolor=\"#FFFFFF\"><b><a href=\"about:history\">История</a></b></td>"),
              std::string::npos);
    // Titles and the grey address are escaped as entities, and the link the engine reads carries
    // the quotes as %22.
    const std::string html = page_of(
        a, {}, {{"http://pogoda.free/?city=\"x\"", "Погода <сегодня>"}, {"http://anekdot.free/", ""}});
    const Shown page(html, "about:history");
    EXPECT_TRUE(page.has_link("http://pogoda.free/?city=%22x%22"));
    EXPECT_TRUE(page.has_link("http://anekdot.free/"));
    EXPECT_NE(html.find("Погода &lt;сегодня&gt;</a> <font "
                        "color=\"#808080\">http://pogoda.free/?city=&quot;x&quot;</font>"),
              std::string::npos);
    EXPECT_EQ(html.find("Журнал пуст"), std::string::npos);
}

TEST(BrowserAbout, TheEditorsFormsWorkThroughTheEngine) {
    Favourites f = default_favourites();
    f.items[0].name = "Старт & <поиск> \"2001\"";
    // Opening the editor is a display command, so it is answered even with an empty origin.
    AboutAnswer a = about_command("about:favedit", "", f);
    Shown page(page_of(a, f), "about:favedit");
    EXPECT_EQ(page.doc->title, "Упорядочить избранное");

    // A new folder through its form.
    page.doc->controls[0].value = "Музыка";
    const html::Submission created = page.submit_form_with("name", "Музыка");
    // The form goes by get to about:favdir with the name in the query, and the test feeds it back
    // to about_command as the browser would.
    EXPECT_EQ(created.address, "about:favdir?name=Музыка");
    EXPECT_TRUE(about_command(created.address, "about:favedit", f).changed);
    EXPECT_EQ(f.folders.back(), "Музыка");

    // Renaming through a folder's form.
    page = Shown(page_of(a, f), "about:favedit");
    const html::Submission renamed = page.submit_form_with("name", "Почитать");
    EXPECT_EQ(renamed.address, "about:favdirren?d=3&name=Почитать");
    EXPECT_TRUE(page.has_link("about:favdirdel?d=3"));

    // Every favourite can be moved and deleted; its own form opens on "изменить".
    for (int i = 0; i < 21; ++i) {
        EXPECT_TRUE(page.has_link("about:favdel?" + std::to_string(i))) << i;
        EXPECT_TRUE(page.has_link("about:favedit?i=" + std::to_string(i))) << i;
    }
    // Move links exist for unfiling (d=-1) and for the new folder 4.
    EXPECT_TRUE(page.has_link("about:favmv?i=0&d=-1"));
    EXPECT_TRUE(page.has_link("about:favmv?i=0&d=4"));
    EXPECT_FALSE(page.has_link("about:favmv?i=0&d=0")); // its own folder

    // Saving a favourite's form unchanged keeps its name, escaped characters and all.
    a = about_command("about:favedit?i=0", "http://www.evil.free/", f);
    EXPECT_EQ(a.edit, 0);
    page = Shown(page_of(a, f), "about:favedit?i=0");
    // The open item's form holds a control i=0, and sending it unchanged must give back the
    // escaped name exactly.
    const html::Submission saved = page.submit_form_with("i", "0");
    EXPECT_TRUE(saved.address.starts_with("about:favset?i=0&name=")) << saved.address;
    const Favourites before = f;
    about_command(saved.address, "about:favedit?i=0", f);
    EXPECT_EQ(f.items, before.items);
}

// The search resumes one character after each hit, so overlapping matches are counted too.
size_t occurrences(std::string_view text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BrowserAbout, NothingOfTheEditorIsLostToTheEnginesLimits) {
    // Uses 4, 10, 11 and 12 folders, each time with kMaxFavourites items. Every item has a long
    // address and a full-length name and description, and the items are spread over the folders in
    // turn.
    for (const int folders : {4, 10, 11, 12}) {
        Favourites f;
        for (int d = 0; d < folders; ++d) f.folders.push_back("Папка " + std::to_string(d));
        for (int i = 0; i < kMaxFavourites; ++i)
            f.items.push_back({"http://site" + std::to_string(i) + ".free/" + std::string(90, 'p'),
                               std::string(47, 'n'), std::string(99, 'd'),
                               f.folders[static_cast<size_t>(i % folders)]});
        // Each editor page is built once with no item open (-1) and once with the last item, 39,
        // open.
        for (const int edit : {-1, 39}) {
            AboutAnswer a;
            a.page = AboutPage::editor;
            a.edit = edit;
            const std::string html = page_of(a, f);
            // The generated page must fit the engine's kMaxPageBytes.
            ASSERT_LE(html.size(), static_cast<size_t>(html::kMaxPageBytes));
            const Shown page(html, "about:favedit");
            // Engine counts must equal the raw tag counts, so no form, input or link was dropped
            // by one of the engine's limits.
            EXPECT_EQ(static_cast<size_t>(page.doc->form_count), occurrences(html, "<form "));
            EXPECT_EQ(static_cast<size_t>(page.doc->control_count), occurrences(html, "<input "));
            EXPECT_EQ(static_cast<size_t>(page.doc->link_count), occurrences(html, "<a "));
            EXPECT_TRUE(page.has_link("about:favdel?39"));
            EXPECT_TRUE(page.has_link("about:favdirdel?d=" + std::to_string(folders - 1)));
            // Move links for item 39 appear only while its form is open.
            EXPECT_EQ(page.has_link("about:favmv?i=39&d=-1"), edit == 39) << folders;
            // A favourite's form is there to be sent whenever it is open.
            if (edit == 39) {
                // The prefix "about:favset?i=39&name" is exactly 22 characters long.
                EXPECT_EQ(page.submit_form_with("i", "39").address.substr(0, 22), "about:favset?i=39&name");
            }
        }
        // The start page built from the same list is checked the same way.
        const std::string html = page_of({}, f);
        ASSERT_LE(html.size(), static_cast<size_t>(html::kMaxPageBytes));
        const Shown page(html, "about:home");
        EXPECT_EQ(static_cast<size_t>(page.doc->link_count), occurrences(html, "<a "));
        EXPECT_TRUE(page.has_link(f.items.back().address));
    }
}

// [Help page]

TEST(BrowserHelp, TheHelpPageReadsAsAPage) {
    const std::string html = help_page_html();
    // Parsed at kHelpAddress, so relative links would resolve against the help page's own address.
    const Shown page(html, kHelpAddress);
    EXPECT_EQ(page.doc->title, "Справка Шиндоус 2000: с чего начать");
    EXPECT_EQ(page.doc->background, 0xFFFFF0u);
    EXPECT_TRUE(page.has_link("http://www.frinet.free/help.htm"));
    EXPECT_NE(html.find("52-00-52"), std::string::npos);
    EXPECT_NE(html.find("Esc — встать из-за компьютера. Ночью мама не разрешает сидеть за компьютером."),
              std::string::npos);
}

// [Pictures arriving]

TEST(BrowserPictures, PiecesThatDoNotFitAreRefusedWhole) {
    // "GIF89a" is R0lGODlh; "GIF" is R0lG, "89a" is ODlh.
    const struct {
        // Refused cases cover a total of 0, 524289 (one above the largest accepted total), a
        // negative total, a non-numeric total and an empty one. They also cover a negative offset,
        // an offset at the end with no data, a piece running past the end, a non-numeric offset
        // and data longer than the total.
        const char *total, *offset, *data;
    } refused[] = {
        {"0", "0", "R0lG"},         {"524289", "0", "R0lG"}, {"-6", "0", "R0lG"}, {"six", "0", "R0lG"},
        {"6", "-1", "R0lG"},        {"6", "6", ""},          {"6", "4", "R0lG"},  {"6", "3x", "R0lG"},
        {"6", "0", "R0lGODlhR0lG"}, {"", "0", "R0lG"},
    };
    // A refused first piece leaves the assembly with no total and no bytes.
    for (const auto& r : refused) {
        PictureAssembly p;
        EXPECT_FALSE(p.add(r.total, r.offset, r.data)) << r.total << " " << r.offset << " " << r.data;
        EXPECT_EQ(p.total(), 0);
        EXPECT_TRUE(p.bytes().empty());
    }

    PictureAssembly p;
    // Bytes 3 to 5 arrive first, and the newline inside the encoded text is skipped.
    ASSERT_TRUE(p.add("6", "3", "OD\nlh"));
    EXPECT_FALSE(p.complete());
    // Once a total is set, a piece that claims another total is refused.
    EXPECT_FALSE(p.add("7", "0", "R0lG")); // another total
    EXPECT_FALSE(p.add("6", "4", "R0lG")); // past the end
    ASSERT_TRUE(p.add("6", "3", "ODlh"));  // the same piece again counts once
    // received counts distinct bytes: 3 of 6 so far.
    EXPECT_EQ(p.received(), 3);
    EXPECT_FALSE(p.complete());
    // Bytes 0 to 2 complete the picture, so pieces may arrive in any order.
    ASSERT_TRUE(p.add("6", "0", "R0lG"));
    EXPECT_TRUE(p.complete());
    EXPECT_EQ(p.bytes(), "GIF89a");

    PictureAssembly largest;
    // A piece may end exactly at the largest total: 524285 + 3 = 524288.
    EXPECT_TRUE(largest.add("524288", "524285", "R0lG"));
    EXPECT_EQ(largest.received(), 3);
}

// [Load log]

TEST(BrowserPictures, TheNameAPictureIsSavedUnder) {
    // The stem comes from the last path segment once the query or fragment is cut away, and the
    // extension is cut off at the last dot. An empty stem becomes "рисунок", characters forbidden
    // in file names and control characters become "_", and stems are cut to 60 characters.
    const std::pair<std::string, std::string> cases[] = {
        {"http://a.free/img/logo.gif", "logo"},
        {"http://a.free/cgi?x=1/y.gif", "cgi"},
        {"http://a.free/pic.jpg#top", "pic"},
        {"http://a.free/", "рисунок"},
        {"http://a.free/.gif", "рисунок"},
        {"http://a.free/a.b.c.gif", "a.b.c"},
        {"file:///Картинки/a\\b:c*d\"e<f>g|h\x01.bmp", "a_b_c_d_e_f_g_h_"},
        {"http://a.free/" + std::string(80, 'x') + ".gif", std::string(60, 'x')},
    };
    for (const auto& [address, stem] : cases) EXPECT_EQ(web::picture_save_stem(address), stem) << address;
    // The extension is chosen from the leading bytes; an unrecognised signature gives an empty
    // string.
    EXPECT_EQ(web::picture_extension("GIF89a"), ".gif");
    EXPECT_EQ(web::picture_extension("\xFF\xD8\xFF"), ".jpg");
    EXPECT_EQ(web::picture_extension("BM"), ".bmp");
    EXPECT_EQ(web::picture_extension("\x89PNG"), "");
}

TEST(BrowserDownloads, AnOfferNeedsANameAndASize) {
    // parse_offer splits at the first two bars into name, size and description, and later bars
    // stay in the description.
    web::Offer offer;
    ASSERT_TRUE(web::parse_offer("kosynka|148480|Пасьянс|с палочкой", offer));
    EXPECT_EQ(offer.name, "kosynka");
    EXPECT_EQ(offer.size, 148480);
    EXPECT_EQ(offer.description, "Пасьянс|с палочкой");
    // A name is cut to 23 characters, and a missing description is empty.
    ASSERT_TRUE(web::parse_offer(std::string(30, 'n') + "|1", offer));
    EXPECT_EQ(offer.name.size(), 23u);
    EXPECT_EQ(offer.description, "");
    // Refused: empty text, no size, an empty name, and a size that is zero, negative, not a number
    // or too large.
    for (std::string_view bad :
         {"", "kosynka", "|100|x", "kosynka|0|x", "kosynka|-5|x", "kosynka|abc|x", "kosynka|99999999999|x"})
        EXPECT_FALSE(web::parse_offer(bad, offer)) << bad;
}

TEST(BrowserLoadLog, LinesAndTheFileStartingAfresh) {
    const LoggedPicture pictures[] = {{"http://www.knopki.free/a.gif", 1200, 5},
                                      {"http://www.knopki.free/b.gif", 0, 0},
                                      {"http://x.free/c.jpg", 0, 9}};
    // The summary line gives the address, the html byte count, the picture count with how many
    // came from a cache, and the modem bytes. Each picture line then gives its source and byte
    // count: one network picture and two cached ones here, hence "cache 2".
    EXPECT_EQ(load_log_lines("http://www.knopki.free/", 5000, pictures, 6200),
              "PAGE http://www.knopki.free/  html 5000  pictures 3 (cache 2)  modem bytes 6200\r\n"
              "  network    1200  http://www.knopki.free/a.gif\r\n"
              "  disk-cache 0  http://www.knopki.free/b.gif\r\n"
              "  mem-cache  0  http://x.free/c.jpg\r\n");
    // The summary line is cut to 380 characters before its CRLF.
    const std::string long_address = "http://" + std::string(500, 'l');
    const std::string line = load_log_lines(long_address, 1, {}, 1);
    EXPECT_EQ(line.size(), 380u + 2);
    EXPECT_EQ(line, ("PAGE " + long_address).substr(0, 380) + "\r\n");

    TestFolder dir;
    // Each call appends its text to weblog.txt in the given folder.
    ASSERT_TRUE(append_load_log(dir.path, "one\r\n"));
    ASSERT_TRUE(append_load_log(dir.path, "two\r\n"));
    std::string log;
    ASSERT_TRUE(plat::load_file(dir / "weblog.txt", log, 1 << 20));
    EXPECT_EQ(log, "one\r\ntwo\r\n");
    // Fills the log to exactly kMaxLoadLog bytes.
    const std::string chunk(kMaxLoadLog - log.size(), 'c');
    ASSERT_TRUE(append_load_log(dir.path, chunk)); // exactly at the limit: kept
    ASSERT_TRUE(plat::load_file(dir / "weblog.txt", log, 1 << 20));
    EXPECT_EQ(log.size(), kMaxLoadLog);
    // When an append would pass kMaxLoadLog, the file is started again holding only the new text.
    ASSERT_TRUE(append_load_log(dir.path, "three\r\n")); // one byte past it: afresh
    ASSERT_TRUE(plat::load_file(dir / "weblog.txt", log, 1 << 20));
    EXPECT_EQ(log, "three\r\n");
}

} // namespace
