/*
 * Paints a 32 x 32 face onto a canvas from an appearance record, and assigns appearances to
 * texture cache slots. face_look first wraps the record's raw numbers into the colour and style
 * tables, or substitutes fixed officer values. paint_face_picture then clears the canvas and
 * paints skin, hair and features in that order, each layer overwriting the one before.
 * appearance_key combines the same wrapped values, so records that paint the same face share a
 * key. face_cache_slot hands out slots in first-seen order and never evicts an entry.
 */
#include "game/render/faces.h"

#include <algorithm>

namespace {

constexpr std::array<uint32_t, 4> kSkins{0xF0C8A0, 0xE0B080, 0xC08860, 0x8A5A3A};
constexpr std::array<uint32_t, 5> kHairs{0x2A1E16, 0x6A4022, 0xD8B060, 0xA03A1A, 0x3A3A44};

// Reduces a value into 0..n-1, also for a negative one.
size_t pick(int value, int n) {
    // C++ % keeps the dividend's sign, so -1 % 4 is -1; adding n and reducing again gives 3. value
    // % n lies in (-n, n), so adding n cannot overflow, even for INT_MIN.
    return static_cast<size_t>((value % n + n) % n);
}

// An appearance resolved into what the painter needs: colours from the tables, a style 0-3 and the
// two flags.
struct FaceLook {
    uint32_t skin, hair;
    int style;
    bool female, officer;
};

FaceLook face_look(const Appearance& a, bool officer) {
    // The officer ignores the record entirely: fixed skin and hair, short style 0, never female.
    if (officer) return {0xE8B890, 0x4A3020, 0, false, true};
    // Only sex 2 counts as female; every other value paints a man.
    return {kSkins[pick(a.face, 4)], kHairs[pick(a.hair_colour, 5)], static_cast<int>(pick(a.hairstyle, 4)),
            a.sex == 2, false};
}

// Noise of amplitude 1 and step 4 puts each pixel at -4, 0 or +4 per channel. Columns 0 and 31 are
// then darkened by 30 and columns 1 and 30 by 15, and the bottom two rows are shaded only between
// x 2 and 29, so the darker side columns run down to the corners.
void paint_skin(Canvas& c, uint32_t skin) {
    fill_noise(c, skin, 1, 4);
    fill_shade(c, 0, 0, 1, kFaceSize, skin, -30);
    fill_shade(c, 31, 0, 1, kFaceSize, skin, -30);
    fill_shade(c, 1, 0, 1, kFaceSize, skin, -15);
    fill_shade(c, 30, 0, 1, kFaceSize, skin, -15);
    fill_shade(c, 2, 31, 28, 1, skin, -25);
    fill_shade(c, 2, 30, 28, 1, skin, -10);
}

// Runs after paint_skin, so the hair covers the skin in every area it fills.
void paint_hair(Canvas& c, uint32_t hair, int style) {
    switch (style) {
        case 0: // short: a cap with sideburns
            fill_shade(c, 0, 0, kFaceSize, 5, hair, 0);
            fill_shade(c, 0, 5, 3, 5, hair, -10);
            fill_shade(c, 29, 5, 3, 5, hair, -10);
            break;
        case 1: // cropped, with a ragged edge
            fill_shade(c, 0, 0, kFaceSize, 3, hair, 0);
            for (int x = 0; x < kFaceSize; ++x)
                if (x & 2) put_shade(c, x, 3, hair, 0);
            break;
        case 2: // long
            fill_shade(c, 0, 0, kFaceSize, 7, hair, 0);
            // Rows 7-31 on each side, four pixels wide, slightly darker than the top.
            fill_shade(c, 0, 7, 4, kFaceSize - 7, hair, -10);
            fill_shade(c, 28, 7, 4, kFaceSize - 7, hair, -10);
            break;
        default: // a fringe slanting from the left
            fill_shade(c, 0, 0, kFaceSize, 4, hair, 0);
            // Row 4 is 22 pixels wide and each row below loses 3, down to 22 - 18 = 4 pixels on
            // row 10.
            for (int row = 4; row <= 10; ++row) fill_shade(c, 0, row, 22 - 3 * (row - 4), 1, hair, 0);
            break;
    }
}

// Eyes are a 5 x 3 white patch at x and x + 4 with a 2 x 3 pupil at x + 2, so the pupils sit at
// 10-11 and 21-22 on rows 13-15. The officer's brows take rows 10 and 11 instead of row 10 only.
void paint_features(Canvas& c, const FaceLook& look) {
    const int brow = look.officer ? 2 : 1;
    fill_shade(c, 7, 10, 6, brow, look.hair, -20);
    fill_shade(c, 19, 10, 6, brow, look.hair, -20);
    for (const int x : {8, 19}) {
        fill_shade(c, x, 13, 5, 3, 0xF4F4F0, 0);
        fill_shade(c, x + 2, 13, 2, 3, 0x30251E, 0);
        if (look.female) fill_shade(c, x - 1, 12, 7, 1, 0x201810, 0);
    }
    fill_shade(c, 15, 16, 2, 4, look.skin, -22);
    put_rgb(c, 14, 20, 120, 80, 60);
    put_rgb(c, 17, 20, 120, 80, 60);
    if (look.female) {
        fill_shade(c, 6, 20, 3, 2, 0xE89090, 0);
        fill_shade(c, 23, 20, 3, 2, 0xE89090, 0);
    }
    fill_shade(c, 12, 24, 8, 2, look.female ? 0xC04050 : 0x9A5040, 0);
    // Both top corners of the mouth are repainted as darkened skin after the mouth, which rounds
    // its ends.
    put_shade(c, 12, 24, look.skin, -10);
    put_shade(c, 19, 24, look.skin, -10);
    if (look.officer) fill_shade(c, 10, 22, 12, 2, 0x5A3A24, 0);
}

} // namespace

// The canvas is cleared after the look is resolved; the skin noise then covers every pixel before
// hair and features are laid over it.
void paint_face_picture(Canvas& c, const Appearance& appearance, bool officer) {
    const FaceLook look = face_look(appearance, officer);
    canvas_begin(c, kFaceSize, kFaceSize);
    paint_skin(c, look.skin);
    paint_hair(c, look.hair, look.style);
    paint_features(c, look);
}

int appearance_key(const Appearance& a) {
    // Face 0-3 stays below 8, hairstyle x 8 stays below 64 and colour x 64 stays below 512, so
    // distinct wrapped values never collide. Example: face 2, hairstyle 3, colour 4 and sex 1 give
    // 2 + 24 + 256 + 512 + 1 = 795.
    const size_t features = pick(a.face, 4) + 8 * pick(a.hairstyle, 4) + 64 * pick(a.hair_colour, 5);
    return static_cast<int>(features) + 512 * (a.sex == 2 ? 2 : 1) + 1;
}

// Searches only the used prefix of keys. A new key takes the next free slot with paint set. Once
// all 48 slots are taken, an unknown key is not recorded, so it falls through to key mod 48 on
// every call; 2000 always lands on slot 32.
FaceSlot face_cache_slot(FaceCache& cache, int key) {
    const auto used = cache.keys.begin() + cache.count;
    const auto found = std::find(cache.keys.begin(), used, key);
    if (found != used) return {static_cast<int>(found - cache.keys.begin()), false};
    if (cache.count < kFaceCacheSlots) {
        cache.keys[static_cast<size_t>(cache.count)] = key;
        return {cache.count++, true};
    }
    return {static_cast<int>(pick(key, kFaceCacheSlots)), false};
}
