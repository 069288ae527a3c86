// The flat's static geometry: one display list per room (culled by its rectangle), the outside
// seen through the windows (rebuilt when the season changes), the floor obstacles, and the moving
// parts drawn every frame (door leaves, the fridge door, the television screen).
#pragma once

#include "game/world/flat_plan.h"

#include <array>

struct GameState;

struct FlatGeometry {
    bool built = false;
    unsigned room_lists = 0; // kFlatRooms consecutive display lists
    // kOutsideLists consecutive lists: the view by day, then the lights of the night.
    unsigned outside_list = 0;
    int outside_season = -1;
    std::array<FlatRect, 256> obstacles{};
    int obstacle_count = 0;
};

inline constexpr int kOutsideLists = 2;
// The tops of the fridge's four shelves, where the food stands.
inline constexpr std::array<float, 4> kFridgeShelfTops{0.35f, 0.69f, 1.03f, 1.37f};
// The fridge door turns on the +x face about this edge.
inline constexpr float kFridgeHingeZ = 5.25f;

// Appends beyond the 256th rectangle are ignored.
void add_obstacle(FlatGeometry& g, FlatRect r);
// A circle of `radius` at (x, z) overlaps an obstacle (touching is not overlapping).
bool obstacle_hit(const FlatGeometry& g, float x, float z, float radius);
// Every wall segment (door gaps left open) and piece of furniture; needs no GL.
void fill_flat_obstacles(FlatGeometry& g);
// 0 winter, 1 spring, 2 summer, 3 autumn, by the game calendar's month.
int season_of_month(int month);

// Builds the rooms and the floor obstacles once per run, and the outside whenever the game
// calendar's season differs from the one it was built for.
void flat_build(GameState& game);
void flat_release(GameState& game);
// The outside and the rooms of the mask (one bit per room) whose rectangle is in view; sets the
// flat's lighting for the hour.
void flat_draw_static(GameState& game, float hour, unsigned rooms);
// Door leaves by openness 0..1 (0 shut along the wall, 1 swung 90 degrees into the room it leads to).
void flat_draw_doors(GameState& game, const std::array<float, kFlatDoors>& openness);
void flat_draw_fridge_door(GameState& game, float openness);
// The television's screen surface (x = 7.46, y 0.6..0.98, z -0.25..0.25): dark when off, else the
// picture the television last painted.
void flat_draw_tv_screen(GameState& game, bool on);
