// The flat's built shape, shared by the rooms, the furniture and the floor obstacles: heights, the
// walls and their openings, the windows, and the footprints of the furniture on the floor. Metres,
// as in flat_plan.h.
#pragma once

#include "game/world/flat_plan.h"

#include <array>
#include <vector>

struct GameState;

inline constexpr float kCeiling = 2.6f;
// Inner walls: faces this far either side of their line (my room's face of x = 2 stands 3 mm behind
// the poster surfaces at x = 1.978).
inline constexpr float kPartitionHalf = 0.019f;
inline constexpr float kOuterWall = 0.3f; // outer walls: the inside face on the flat's edge
inline constexpr float kDoorTop = 2.05f;
inline constexpr float kArchTop = 2.2f;
inline constexpr float kYardDepth = 13; // the ground outside lies this far below the floor
inline constexpr float kSillY = 0.85f, kWindowTop = 2.2f;

// The living room opens onto the corridor through this gap in the wall z = 2.5.
inline constexpr float kArchX0 = 2.8f, kArchX1 = 4.2f, kArchZ = 2.5f;
// The front door in the outer wall x = 8.
inline constexpr FlatRect kFrontDoor{7.85f, 2.8f, 8, 3.7f};

// An inner wall on the line z = at (along_x) or x = at, from `from` to `to` along the other axis.
struct Partition {
    bool along_x;
    float at, from, to;
};
inline constexpr std::array<Partition, 7> kPartitions{{
    {true, 2.5f, -2, 8},      // my room and the living room | corridor
    {true, 4, -2, 8},         // corridor | mother's room, bathroom, toilet, kitchen
    {false, 2, -2.5f, 2.5f},  // my room | living room
    {false, 1.6f, 4, 8},      // mother's room | bathroom and the shaft behind it
    {false, 3.2f, 4, 6.6f},   // bathroom | toilet
    {false, 4.1f, 4, 8},      // toilet and the shaft | kitchen
    {true, 6.6f, 1.6f, 4.1f}, // bathroom and toilet | the shaft
}};
// The closed block behind the bathroom and the toilet (ventilation shaft and pantry).
inline constexpr FlatRect kShaft{1.6f, 6.6f, 4.1f, 8};

// A gap in a wall, along the wall's own axis, from the floor or a sill up to its top.
struct Opening {
    float from, to, bottom, top;
};

// One side of a room's rectangle: the wall line, the face looking into the room, and the face's
// extent along the line (trimmed by the neighbouring walls' thickness).
struct RoomSide {
    bool along_x; // the side lies on a line z = const
    float line, face, from, to;
    int facing; // +1: the face looks toward +z (along_x) or toward +x
    bool outer; // on the flat's edge
};
std::array<RoomSide, 4> room_sides(int room);
// The gap a door leaf fills, along its wall.
Opening door_opening(const FlatDoorPlan& d);
// Doors, the arch, the front door and windows that cut through a wall line between `from` and `to`,
// sorted along it.
std::vector<Opening> wall_openings(bool along_x, float line, float from, float to);

struct FlatWindow {
    int spot;    // its spot point gives the centre and the wall
    float width; // along the wall
};
inline constexpr std::array<FlatWindow, 4> kWindows{{
    {SpotWindowMine, 1.4f},
    {SpotWindowLiving, 1.8f},
    {SpotWindowKitchen, 1.4f},
    {SpotWindowMother, 1.4f},
}};
// The window's centre along its wall, the wall's z, and which way the room lies from it.
float window_centre(const FlatWindow& w);
float window_wall(const FlatWindow& w);
int window_inward(const FlatWindow& w);

// [Furniture footprints]: the rectangles that block walking; the drawing builds on the same numbers.
inline constexpr FlatRect kBedMine{-2, -1.6f, -1.1f, 0.5f};
inline constexpr FlatRect kDesk{0.1f, -2.5f, 1.1f, -1.85f};
inline constexpr FlatRect kDeskChair{0.38f, -1.62f, 0.82f, -1.18f};
inline constexpr FlatRect kShelf{1.13f, -2.5f, 2, -1.82f};
inline constexpr FlatRect kWardrobeMine{-2, 1.15f, -1.42f, 2.5f};

inline constexpr FlatRect kSofa{2, -1.15f, 2.9f, 1.15f};
inline constexpr FlatRect kArmchair{4.26f, -2.5f, 4.96f, -1.55f}; // inside the turned chair's outline
inline constexpr FlatRect kTvStand{7.45f, -0.6f, 8, 0.6f};
inline constexpr FlatRect kStenka{5.3f, 2.0f, 7.5f, 2.5f};
inline constexpr FlatRect kPhoneTable{2, -2.5f, 2.6f, -1.95f};
inline constexpr FlatRect kFloorLamp{2.12f, 1.98f, 2.48f, 2.5f};
inline constexpr FlatRect kPlant{7.4f, -2.5f, 8, -1.9f};

inline constexpr FlatRect kShoeRack{6.3f, 3.56f, 7.5f, 4};
inline constexpr FlatRect kDresser{-2, 2.75f, -1.58f, 3.75f};

inline constexpr FlatRect kBedMother{-0.95f, 6.1f, 1.05f, 7.0f};
inline constexpr FlatRect kWardrobeMother{1.0f, 4.3f, 1.6f, 5.7f};
inline constexpr FlatRect kDrawers{-2, 4.4f, -1.5f, 5.4f};
inline constexpr FlatRect kNightstand{1.1f, 6.15f, 1.6f, 6.55f};

inline constexpr FlatRect kBath{1.6f, 5.9f, 3.2f, 6.6f};
inline constexpr FlatRect kWashbasin{2.72f, 4.6f, 3.2f, 5.1f};
inline constexpr FlatRect kToiletBowl{3.45f, 5.85f, 3.85f, 6.6f};

inline constexpr FlatRect kFridge{4.1f, 4.6f, 4.75f, 5.25f};
inline constexpr FlatRect kCounters{7.37f, 4.7f, 8, 7.1f}; // stove z 5.0-5.6, sink z 5.9-6.6
inline constexpr FlatRect kKitchenTable{5.3f, 7.32f, 6.3f, 8};
inline constexpr FlatRect kCupboard{4.1f, 5.55f, 4.55f, 6.5f};
inline constexpr float kStoolHalf = 0.16f;

// Every furniture footprint (the stools come from their spot points).
inline constexpr std::array<FlatRect, 25> kFurniture{{
    kBedMine,   kDesk,           kDeskChair,    kShelf,      kWardrobeMine, kSofa,      kArmchair,
    kTvStand,   kStenka,         kPhoneTable,   kFloorLamp,  kPlant,        kShoeRack,  kDresser,
    kBedMother, kWardrobeMother, kDrawers,      kNightstand, kBath,         kWashbasin, kToiletBowl,
    kFridge,    kCounters,       kKitchenTable, kCupboard,
}};
// Ceiling lamps: baked into their room's list and lighting the moving parts.
struct CeilingLamp {
    float x, z;
    int room;
    float radius;
};
inline constexpr std::array<CeilingLamp, 8> kLamps{{
    {-0.2f, 0, RoomMine, 6},
    {5, 0, RoomLiving, 7},
    {0.9f, 3.25f, RoomCorridor, 4},
    {5.4f, 3.25f, RoomCorridor, 4},
    {-0.2f, 6, RoomMother, 5.5f},
    {2.4f, 5.2f, RoomBath, 3.5f},
    {3.65f, 5.2f, RoomToilet, 3},
    {6, 6, RoomKitchen, 5.5f},
}};
// The flat's evening light: ambient and a soft light from above, plus the lamps of one room (or of
// every room with -1).
void set_flat_lights(GameState& game, int room);

// Radiators under the windows stand this far into the room.
inline constexpr float kRadiatorDepth = 0.13f, kRadiatorHalfWidth = 0.6f;

// [Builders], each emitting into the open display list with the lighting already set.
void build_room_shell(GameState& game, int room);
void build_room_furniture(GameState& game, int room);
// The yard, the street and the sky for a season (0 winter .. 3 autumn); the lit windows and lamps
// of the night go into their own list.
void build_outside(GameState& game, unsigned list, unsigned night_list, int season);
