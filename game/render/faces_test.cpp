/*
 * Tests the face painter by pinning exact colours at chosen pixels for several appearances, then
 * checks that features left out by the rules leave plain skin. It also covers appearance_key on
 * ordinary and extreme numbers, and the cache's slot assignment before and after all 48 slots are
 * taken.
 */
#include "game/render/faces.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

uint32_t rgb(const Canvas& c, int x, int y) {
    const Rgba p = canvas_pixel(c, x, y);
    // Drops the alpha and packs the channels as 0xRRGGBB, the form the pins use.
    return static_cast<uint32_t>(p.r) << 16 | p.g << 8 | p.b;
}

// Recomputes the painter's per-channel shading with the same 0-255 clamp, so expected colours are
// derived from the base colour; for example, shade(0x2A1E16, -20) is 0x160A02.
uint32_t shade(uint32_t colour, int delta) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= static_cast<uint32_t>(std::clamp(static_cast<int>(colour >> shift & 0xFF) + delta, 0, 255))
               << shift;
    return out;
}

// One pixel and the exact colour expected there; skin pixels are avoided because the noise makes
// them inexact.
struct Pin {
    int x, y;
    uint32_t colour;
};

// Pixels pinned for one appearance, with what named in the failure message.
struct FaceCase {
    const char* what;
    Appearance appearance;
    bool officer;
    std::vector<Pin> pins;
};

// In the first case the pupils are pinned at x 10-11 and 21-22, nostrils at (120, 80, 60) =
// 0x78503C and the sideburns at rows 5-9. In the second case face 6, hairstyle 6 and colour 8 wrap
// to 2, 2 and 3, which selects the third skin, long hair and the fourth hair colour. The officer
// case gives sex 2 and other values, yet expects the officer's fixed colours, which shows the
// record is ignored.
TEST(Faces, PaintedFeaturesFollowTheAppearance) {
    const uint32_t white = 0xF4F4F0, pupil = 0x30251E;
    const std::vector<FaceCase> cases{
        {"man, style 0, first skin and hair",
         {.sex = 1},
         false,
         {{8, 13, white},
          {12, 15, white},
          {10, 13, pupil},
          {11, 15, pupil},
          {21, 14, pupil},
          {23, 13, white},
          {13, 24, 0x9A5040},
          {12, 24, shade(0xF0C8A0, -10)},
          {19, 24, shade(0xF0C8A0, -10)},
          {15, 16, shade(0xF0C8A0, -22)},
          {14, 20, 0x78503C},
          {17, 20, 0x78503C},
          {0, 0, 0x2A1E16},
          {31, 4, 0x2A1E16},
          {1, 9, shade(0x2A1E16, -10)},
          {30, 5, shade(0x2A1E16, -10)},
          {7, 10, shade(0x2A1E16, -20)},
          {24, 10, shade(0x2A1E16, -20)}}},
        {"woman, style 2, values reduced modulo the tables",
         {.sex = 2, .face = 6, .hairstyle = 6, .hair_colour = 8},
         false,
         {{7, 12, 0x201810},
          {24, 12, 0x201810},
          {6, 20, 0xE89090},
          {25, 21, 0xE89090},
          {14, 25, 0xC04050},
          {12, 24, shade(0xC08860, -10)},
          {15, 19, shade(0xC08860, -22)},
          {3, 6, 0xA03A1A},
          {2, 31, shade(0xA03A1A, -10)},
          {29, 20, shade(0xA03A1A, -10)}}},
        {"style 1: a ragged edge on row 3",
         {.sex = 1, .hairstyle = 1, .hair_colour = 4},
         false,
         {{5, 2, 0x3A3A44}, {2, 3, 0x3A3A44}, {7, 3, 0x3A3A44}, {31, 3, 0x3A3A44}}},
        {"style 3: a fringe 22 px wide on row 4, 3 px narrower each row",
         {.sex = 1, .hairstyle = 3, .hair_colour = 2},
         false,
         {{21, 4, 0xD8B060}, {18, 5, 0xD8B060}, {3, 10, 0xD8B060}}},
        {"officer: fixed colours, thick brows, moustache",
         {.sex = 2, .face = 3, .hairstyle = 2, .hair_colour = 3},
         true,
         {{0, 4, 0x4A3020},
          {2, 9, shade(0x4A3020, -10)},
          {7, 11, shade(0x4A3020, -20)},
          {10, 22, 0x5A3A24},
          {21, 23, 0x5A3A24},
          {13, 24, 0x9A5040},
          {15, 16, shade(0xE8B890, -22)},
          {12, 24, shade(0xE8B890, -10)}}},
    };
    // One canvas is reused for every case, so each paint must replace the previous face
    // completely; canvas_begin clearing it makes that hold.
    Canvas c;
    for (const FaceCase& fc : cases) {
        paint_face_picture(c, fc.appearance, fc.officer);
        ASSERT_EQ(c.width, 32);
        ASSERT_EQ(c.height, 32);
        for (const Pin& pin : fc.pins)
            EXPECT_EQ(rgb(c, pin.x, pin.y), pin.colour) << fc.what << " at " << pin.x << "," << pin.y;
    }
}

// Each probe sits where a feature would appear under other settings: (7, 12) is where lashes would
// be, (6, 20) a cheek, (7, 11) the second brow row, (10, 22) the moustache and (4, 7) just past
// the 3-pixel sideburn. None is in columns 0-1, where the skin is shaded darker.
TEST(Faces, FeaturesAbsentWhereTheRulesLeaveSkin) {
    // Skin is noise of +-4 around the colour: only check that nothing else was painted there.
    const auto is_skin = [](const Canvas& c, int x, int y, uint32_t skin) {
        const Rgba p = canvas_pixel(c, x, y);
        return std::abs(p.r - static_cast<int>(skin >> 16)) <= 4 &&
               std::abs(p.g - static_cast<int>(skin >> 8 & 0xFF)) <= 4 &&
               std::abs(p.b - static_cast<int>(skin & 0xFF)) <= 4;
    };
    Canvas c;
    paint_face_picture(c, {.sex = 1}, false);
    EXPECT_TRUE(is_skin(c, 7, 12, 0xF0C8A0));  // no lashes on a man
    EXPECT_TRUE(is_skin(c, 6, 20, 0xF0C8A0));  // no cheeks
    EXPECT_TRUE(is_skin(c, 7, 11, 0xF0C8A0));  // one-pixel brows
    EXPECT_TRUE(is_skin(c, 10, 22, 0xF0C8A0)); // no moustache
    EXPECT_TRUE(is_skin(c, 4, 7, 0xF0C8A0));   // sideburns are 3 px wide
    paint_face_picture(c, {.sex = 1, .hairstyle = 1}, false);
    // x = 4 has bit 2 clear, so the ragged row leaves it as skin.
    EXPECT_TRUE(is_skin(c, 4, 3, 0xF0C8A0));
    paint_face_picture(c, {.sex = 1, .hairstyle = 3}, false);
    // (22, 4) is one pixel past the 22-pixel fringe row, and (4, 10) one past the 4-pixel last
    // row.
    EXPECT_TRUE(is_skin(c, 22, 4, 0xF0C8A0));
    EXPECT_TRUE(is_skin(c, 4, 10, 0xF0C8A0));
}

TEST(Faces, KeyIgnoresClothesAndTrousers) {
    // 2 + 8 x 3 + 64 x 4 + 512 x 1 + 1 = 795.
    EXPECT_EQ(appearance_key({.sex = 1, .face = 2, .hairstyle = 3, .hair_colour = 4}),
              2 + 24 + 256 + 512 + 1);
    EXPECT_EQ(appearance_key({.sex = 2, .clothes = 5, .trousers = 3}), appearance_key({.sex = 2}));
}

// Another player's appearance comes from the server as any numbers; the key once overflowed on them.
TEST(Faces, KeyOfAnyNumbersIsTheKeyOfTheFaceAsPainted) {
    // Wrapped values: 293717788 as sex counts as 1 and face 6 becomes 2; face -1 becomes 3 and
    // INT_MAX mod 5 is 2; INT_MIN mod 4 is 0 and sex 0 counts as 1.
    const struct {
        Appearance given, painted;
    } cases[] = {
        {{.sex = 293717788, .face = 6}, {.sex = 1, .face = 2}},
        {{.sex = 2, .face = -1, .hair_colour = INT_MAX}, {.sex = 2, .face = 3, .hair_colour = 2}},
        {{.sex = 0, .hairstyle = INT_MIN}, {.sex = 1}},
    };
    // The sex is printed so a failure shows which case it came from.
    for (const auto& c : cases) EXPECT_EQ(appearance_key(c.given), appearance_key(c.painted)) << c.given.sex;
}

// Keys 1000-1047 fill slots 0-47 in order. Key 2000 then borrows slot 2000 mod 48 = 32 without
// paint and is not stored, so the count stays 48. The slot's owner, key 1032, still finds slot 32
// as its own.
TEST(Faces, CacheFillsFortyEightSlotsThenSharesByKey) {
    FaceCache cache;
    for (int i = 0; i < kFaceCacheSlots; ++i) {
        const FaceSlot slot = face_cache_slot(cache, 1000 + i);
        EXPECT_EQ(slot.slot, i);
        EXPECT_TRUE(slot.paint);
    }
    const FaceSlot again = face_cache_slot(cache, 1005);
    EXPECT_EQ(again.slot, 5);
    EXPECT_FALSE(again.paint);

    // The 49th appearance borrows slot key mod 48 without painting over its owner's face.
    const int key = 2000;
    const FaceSlot borrowed = face_cache_slot(cache, key);
    EXPECT_EQ(borrowed.slot, key % 48);
    EXPECT_FALSE(borrowed.paint);
    EXPECT_EQ(cache.count, kFaceCacheSlots);
    const FaceSlot owner = face_cache_slot(cache, 1000 + key % 48);
    EXPECT_EQ(owner.slot, key % 48);
    EXPECT_FALSE(owner.paint);
}

} // namespace
