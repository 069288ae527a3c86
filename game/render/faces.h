// Faces of people: a 32 x 32 picture painted from an appearance record, and the cache that gives
// other players' appearances their own face textures.
#pragma once

#include "common/appearance.h"
#include "game/render/canvas.h"

#include <array>

inline constexpr int kFaceSize = 32;
inline constexpr int kFaceCacheSlots = 48;

// Paints the face on a new 32 x 32 canvas; the officer has fixed colours, style and a moustache.
void paint_face_picture(Canvas& c, const Appearance& appearance, bool officer);

// face + 8 x hairstyle + 64 x hair colour + 512 x sex + 1 over the values as the face is painted
// with them (each wrapped into its range, sex 2 or else 1): what tells two face pictures apart.
int appearance_key(const Appearance& appearance);

struct FaceCache {
    std::array<int, kFaceCacheSlots> keys{};
    int count = 0;
};

struct FaceSlot {
    int slot;   // 0-47
    bool paint; // the slot is new and its picture must be painted
};

// The slot of a key: its own when cached, else a new one while there is room. When all are taken
// the key modulo 48 picks a slot whose picture stays as it is (a wrong face, but no flicker).
FaceSlot face_cache_slot(FaceCache& cache, int key);
