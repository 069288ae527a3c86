// Solitaire's window as the player uses it, frame by frame through the desktop with a recording
// painter: dragging cards, the options and card back dialogs with settings.ini, and the won game's
// trail picture.
#include "game/pc/solitaire/solitaire.h"

#include "game/pc/pc_test_support.h"
#include "game/pc/solitaire/solitaire_local.h"
#include "game/render/random.h"

#include <algorithm>

namespace {

using namespace solitaire;

constexpr Card up(int card) {
    return static_cast<Card>(card | kFaceUp);
}
constexpr int kEightOfSpades = 7, kEightOfHearts = 13 + 7, kSevenOfDiamonds = 26 + 6;

struct SolitaireFixture : PcDeskFixture {
    SolitaireFixture() {
        solitaire_open(*game);
        pc_bring_to_front(game->pc.ui, KindSolitaire);
        game->pc.ui.target = TargetSolitaire;
    }
    SolitaireState& s() { return game->pc.solitaire; }
    Pile& pile(int p) { return s().game.piles[static_cast<size_t>(p)]; }
    void set(int p, std::initializer_list<Card> cards) {
        pile(p) = Pile{};
        for (Card c : cards) pile(p).cards[static_cast<size_t>(pile(p).count++)] = c;
    }
    void click(int x, int y) { frame({.x = x, .y = y, .left = true, .typed = {}}); }
    void key(int vk) { frame({.key = vk, .typed = {}}); }
    // A menu item of "Игра" through the menu bar.
    void game_menu(int row) {
        static constexpr std::string_view items[] = {"Сдать\tF2",    "", "Отменить", "Рубашка...",
                                                     "Параметры...", "", "Выход"};
        click(kSolitaireX + 10, 30);
        click(kSolitaireX + 20, pc_menu_row_y(items, row, 25 + 19) + 5);
    }
    int ini(const char* key) { return plat::ini_get_int(game->app.settings_path, kSection, key, -99); }
};

TEST_F(SolitaireFixture, DraggedCardLandsOnlyOnALegalColumn) {
    struct Case {
        int target_card;
        bool lands;
    };
    for (const Case c : {Case{kEightOfSpades, true}, Case{kEightOfHearts, false}}) {
        SCOPED_TRACE(c.target_card);
        for (int p = 0; p < kPiles; ++p) set(p, {});
        set(kFirstColumn, {up(c.target_card)});
        set(kFirstColumn + 1, {3, up(kSevenOfDiamonds)}); // a face-down card under it
        host.sounds.clear();
        // Press on the seven, carry it over the first column frame by frame, release there.
        const int x0 = kSolitaireX + 54 + 5, y0 = 106 + 5 + 5;
        click(x0, y0);
        ASSERT_TRUE(s().drag.active);
        frame({.x = x0 - 20, .y = y0 + 10, .held = true, .typed = {}});
        frame({.x = x0 - 44, .y = y0 + 13, .held = true, .typed = {}});
        // The card follows the pointer, where its grab point stays under it.
        const DrawnRect outline{kSolitaireX + 10, 106 + 13 + 5, kCardWidth, kCardHeight, 0x000000};
        EXPECT_NE(std::find(painter.rects.begin(), painter.rects.end(), outline), painter.rects.end());
        frame({.x = x0 - 44, .y = y0 + 13, .typed = {}});
        EXPECT_FALSE(s().drag.active);
        if (c.lands) {
            EXPECT_EQ(pile(kFirstColumn).count, 2);
            EXPECT_EQ(pile(kFirstColumn).top(), up(kSevenOfDiamonds));
            EXPECT_EQ(pile(kFirstColumn + 1).count, 1);
            EXPECT_EQ(host.sounds, (std::vector<std::pair<int, float>>{{pc_sound::click, 0.25f}}));
        } else {
            EXPECT_EQ(pile(kFirstColumn).count, 1);
            EXPECT_EQ(pile(kFirstColumn + 1).top(), up(kSevenOfDiamonds));
            EXPECT_TRUE(host.sounds.empty());
        }
    }
}

TEST_F(SolitaireFixture, BackAloneKeepsTheGameDrawModeDealsAnewBothWriteSettings) {
    click(kSolitaireX + 10 + 5, 48 + 5); // the stock: three cards to the waste
    ASSERT_EQ(pile(kWaste).count, 3);
    const Piles before = s().game.piles;

    game_menu(3); // "Рубашка..."
    ASSERT_EQ(s().dialog, SolitaireDialog::Back);
    click(kSolitaireX + 69 + 2 * 50 + 10, 104 + 10);
    click(kSolitaireX + 55 + 34 + 10, 72 + 108 + 10); // "OK"
    EXPECT_EQ(s().dialog, SolitaireDialog::None);
    EXPECT_EQ(s().settings.back, 2);
    EXPECT_EQ(s().game.piles, before);
    EXPECT_EQ(ini("back"), 2);
    EXPECT_EQ(ini("draw3"), 1);

    game_menu(4); // "Параметры..."
    ASSERT_EQ(s().dialog, SolitaireDialog::Options);
    click(kSolitaireX + 15 + 20 + 4, 62 + 46 + 4); // "по одной карте"
    EXPECT_TRUE(s().settings.draw3) << "nothing changes before OK";
    key(vk::Return);
    EXPECT_EQ(s().dialog, SolitaireDialog::None);
    EXPECT_FALSE(s().settings.draw3);
    EXPECT_EQ(pile(kWaste).count, 0);
    EXPECT_EQ(pile(kStock).count, 24);
    EXPECT_NE(s().game.piles, before);
    EXPECT_EQ(ini("draw3"), 0);
    EXPECT_EQ(ini("back"), 2);
    EXPECT_EQ(ini("status"), 1);
}

// All four foundations full: the game as it stands at the win.
void win(Game& g) {
    for (int f = 0; f < kFoundations; ++f) {
        Pile& pile = g.piles[static_cast<size_t>(kFirstFoundation + f)];
        pile = Pile{};
        for (int r = 0; r < 13; ++r) pile.cards[static_cast<size_t>(pile.count++)] = up(f * 13 + r);
    }
    g.won = true;
}

// The picture's pixel under a trail place's card pixel (cx, cy), or nullptr outside the picture.
const uint8_t* picture_pixel(const SolitaireTrail& t, const TrailPlace& place, int cx, int cy) {
    const Point at = solitaire_trail_point(place);
    const int x = at.x - kTableX + cx, y = at.y - kTableY + cy;
    if (x < 0 || y < 0 || x >= kSolitaireTrailW || y >= kSolitaireTrailH) return nullptr;
    return t.picture.rgba.data() + (static_cast<size_t>(y) * kSolitaireTrailW + x) * 4;
}

bool covers(const TrailPlace& place, int x, int y) {
    const Point at = solitaire_trail_point(place);
    return x >= at.x && y >= at.y && x < at.x + kCardWidth && y < at.y + kCardHeight;
}

TEST_F(SolitaireFixture, TrailPictureHoldsTheNewestCardAndLosesTheDroppedOnes) {
    seed_random(7);
    win(s().game);
    const std::vector<uint8_t> faces = solitaire_card_faces();
    const Bounce& b = s().game.bounce;
    for (int n = 0; n < 12; ++n) {
        frame({.typed = {}});
        ASSERT_EQ(b.trail_count, n + 1);
        // One picture draws the whole trail.
        EXPECT_EQ(painter.images.size(), 1u);
        const TrailPlace& last = b.trail_at(b.trail_count - 1);
        const uint8_t* face =
            faces.data() + static_cast<size_t>(card_id(last.card)) * kCardWidth * kCardHeight * 4;
        int compared = 0;
        for (int cy = 0; cy < kCardHeight; ++cy)
            for (int cx = 0; cx < kCardWidth; ++cx)
                if (const uint8_t* px = picture_pixel(s().trail, last, cx, cy)) {
                    ASSERT_TRUE(std::equal(px, px + 4, face + (cy * kCardWidth + cx) * 4)) << cx << "," << cy;
                    ++compared;
                }
        EXPECT_GT(compared, kCardWidth * kCardHeight / 2);
    }

    // Past the ring's length: the dropped places' pixels go where no kept place covers them.
    std::vector<TrailPlace> all;
    for (int i = 0; i < b.trail_count; ++i) all.push_back(b.trail_at(i));
    while (all.size() < kTrailLimit + 200) {
        const uint32_t revision = s().trail.picture.revision;
        solitaire_trail_step(s().trail, s().game, s().settings, next_random);
        ASSERT_GT(s().trail.picture.revision, revision);
        if (b.trail_count > 0) all.push_back(b.trail_at(b.trail_count - 1));
    }
    ASSERT_EQ(b.trail_count, kTrailLimit);
    int bare = 0;
    for (size_t d = 0; d + kTrailLimit < all.size(); ++d)
        for (int cy = 0; cy < kCardHeight; cy += 7)
            for (int cx = 0; cx < kCardWidth; cx += 5) {
                const Point at = solitaire_trail_point(all[d]);
                const int x = at.x + cx, y = at.y + cy;
                bool kept = false;
                for (int i = 0; i < b.trail_count && !kept; ++i) kept = covers(b.trail_at(i), x, y);
                const uint8_t* px = picture_pixel(s().trail, all[d], cx, cy);
                if (kept || !px) continue;
                EXPECT_EQ(px[3], 0) << "dropped place " << d << " at " << x << "," << y;
                ++bare;
            }
    EXPECT_GT(bare, 0);

    // And the whole picture is what stamping the kept places afresh makes.
    SolitaireTrail fresh;
    solitaire_trail_stamp(fresh, b, 0, 0, kSolitaireTrailW, kSolitaireTrailH);
    EXPECT_TRUE(fresh.picture.rgba == s().trail.picture.rgba);
}

} // namespace
