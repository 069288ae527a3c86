// Drawing helpers shared by the builders of the flat's shell and its furniture.
#pragma once

#include "game/world/flat_layout.h"

#include <cstdint>

struct Surface {
    int texture = 8;
    uint32_t colour = 0xFFFFFF;
    float repeats = 0; // per metre; 0: stretched once
};

// A box against the wall line z = line (along_x) or x = line: `a`..`b` along the line, n0..n1
// across it, measured from the line.
void line_box(GameState& game, int texture, bool along_x, float line, float a, float b, float y0, float y1,
              float n0, float n1, uint32_t colour, float repeats = 0);
// The same measured from a room side's face into the room (d0 < d1).
void side_box(GameState& game, int texture, const RoomSide& side, float a, float b, float y0, float y1,
              float d0, float d1, uint32_t colour, float repeats = 0);
