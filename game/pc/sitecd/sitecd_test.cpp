// The disc written to the computer's downloads: every file, pictures that decode at their sizes with
// their labels drawn by the system's fonts, nothing written over, and the owned goods that bring it.
#include "game/pc/sitecd/sitecd.h"

#include "game/net/line_test_util.h"
#include "game/net/link.h"
#include "game/pc/pc_test_support.h"
#include "game/pc/sitecd/sitecd_rules.h"

#include <algorithm>
#include <set>

namespace {

constexpr char kFolder[] = "Загрузки\\Всё для сайтостроителя";

struct DiscDesk : PcDeskFixture {
    const std::string& root() { return game->pc.disk.root(); }
    std::set<std::string> listed() {
        std::vector<plat::RootEntry> entries;
        plat::root_list(root(), kFolder, entries, 100);
        std::set<std::string> names;
        for (const plat::RootEntry& e : entries) names.insert(e.name);
        return names;
    }
    plat::Picture picture(const std::string& name) {
        plat::Picture out;
        EXPECT_TRUE(plat::decode_picture(file(std::string(kFolder) + "\\" + name), out)) << name;
        return out;
    }
    void home(const std::string& items) { link_dispatch(*game, make_line({"HOME", "items=" + items})); }
};

// The middle of the ink a test picks out, or (-1, -1) when there is none.
template <typename Ink>
std::pair<int, int> ink_centre(const plat::Picture& p, int margin, Ink ink) {
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = margin; y < p.height - margin; ++y)
        for (int x = margin; x < p.width - margin; ++x) {
            const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + x) * 4];
            if (!ink(c[0], c[1], c[2])) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? std::pair{-1, -1} : std::pair{(left + right) / 2, (top + bottom) / 2};
}

TEST_F(DiscDesk, WritesEveryFileOnceAndNeverOverAnother) {
    ASSERT_TRUE(sitecd_install(*game));
    struct Nothing final : sitecd::Lettering {
        void draw(sitecd::Canvas&, const sitecd::LabelFont&, std::string_view, int, int, uint32_t) override {}
    } nothing;
    std::set<std::string> names;
    for (const sitecd::Picture& p : sitecd::pictures(nothing)) {
        names.insert(p.name);
        const plat::Picture decoded = picture(p.name);
        EXPECT_EQ(decoded.width, p.canvas.width) << p.name;
        EXPECT_EQ(decoded.height, p.canvas.height) << p.name;
        EXPECT_TRUE(file(std::string(kFolder) + "\\" + p.name).starts_with("GIF89a")) << p.name;
    }
    for (const sitecd::TextFile& t : sitecd::text_files()) {
        names.insert(t.name);
        EXPECT_EQ(file(std::string(kFolder) + "\\" + t.name), t.bytes) << t.name;
    }
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(listed(), names);

    // The folder exists now: a second time nothing is written, and the player's changes stay.
    ASSERT_TRUE(plat::root_save(root(), std::string(kFolder) + "\\new.gif", "edited"));
    ASSERT_TRUE(plat::root_delete_file(root(), std::string(kFolder) + "\\fon_tetrad.gif"));
    EXPECT_FALSE(sitecd_install(*game));
    EXPECT_EQ(file(std::string(kFolder) + "\\new.gif"), "edited");
    EXPECT_EQ(file(std::string(kFolder) + "\\fon_tetrad.gif"), "<missing>");
}

// The labels come from the system's fonts, centred on their points.
TEST_F(DiscDesk, LabelsAreDrawnCentred) {
    ASSERT_TRUE(sitecd_install(*game));
    const auto white = [](int r, int g, int b) { return r + g + b > 600; };
    const auto [bx, by] = ink_centre(picture("knopka_photo_sinyaya.gif"), 3, white);
    EXPECT_NEAR(bx, 44, 2);
    EXPECT_NEAR(by, 15, 3);
    const auto yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 100; };
    const auto [nx, ny] = ink_centre(picture("new.gif"), 1, yellow);
    EXPECT_NEAR(nx, 16, 2);
    EXPECT_NEAR(ny, 7, 3);
}

TEST_F(DiscDesk, TheFirstOwnedDiscOfTheRunIsInstalled) {
    home("modem2,cdsite2");
    EXPECT_TRUE(listed().empty());
    home("modem2,cdsite");
    EXPECT_EQ(listed().size(), 27u);
    // Once a run: taken away and owned again, it is not written a second time.
    ASSERT_TRUE(plat::root_delete_tree(root(), kFolder, 1));
    home("modem2,cdsite,watch");
    EXPECT_TRUE(listed().empty());
}

} // namespace
