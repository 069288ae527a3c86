// The flat's fixed plan: rooms, doors, floor kinds and the numbered spots. Metres, y up, floor at
// y = 0; at yaw 0 the player looks toward -z. Shared by the geometry, the walking rules and picking.
#pragma once

#include <array>
#include <cstddef>

struct FlatRect {
    float x0, z0, x1, z1;
    bool contains(float x, float z) const { return x >= x0 && x < x1 && z >= z0 && z < z1; }
};

enum FlatRoom : int {
    RoomMine,
    RoomLiving,
    RoomCorridor,
    RoomMother,
    RoomBath,
    RoomToilet,
    RoomKitchen,
    kFlatRooms
};

inline constexpr std::array<FlatRect, kFlatRooms> kRoomRects{{
    {-2, -2.5f, 2, 2.5f},
    {2, -2.5f, 8, 2.5f},
    {-2, 2.5f, 8, 4},
    {-2, 4, 1.6f, 8},
    {1.6f, 4, 3.2f, 6.6f},
    {3.2f, 4, 4.1f, 6.6f},
    {4.1f, 4, 8, 8},
}};

inline constexpr std::array<const char*, kFlatRooms> kRoomNames{
    "Моя комната", "Зал", "Коридор", "Мамина комната", "Ванная", "Туалет", "Кухня"};

// A point in none of the rooms counts as the corridor.
inline int room_at(float x, float z) {
    for (int i = 0; i < kFlatRooms; ++i)
        if (i != RoomCorridor && kRoomRects[static_cast<std::size_t>(i)].contains(x, z)) return i;
    return RoomCorridor;
}

// A hinged door in the wall z = wall_z; it covers x from the hinge over `width` in the direction
// `sign`, and swings into the room it leads to.
struct FlatDoorPlan {
    int room; // the room it leads to
    float hinge_x, wall_z, width;
    int sign;
    float centre_x() const { return hinge_x + static_cast<float>(sign) * width / 2; }
};

enum FlatDoor : int { DoorMine, DoorMother, DoorBath, DoorToilet, DoorKitchen, kFlatDoors };

inline constexpr std::array<FlatDoorPlan, kFlatDoors> kDoorPlans{{
    {RoomMine, 1.65f, 2.5f, 0.9f, -1},
    {RoomMother, -0.4f, 4, 0.9f, +1},
    {RoomBath, 1.9f, 4, 0.7f, +1},
    {RoomToilet, 4.0f, 4, 0.7f, -1},
    {RoomKitchen, 5.9f, 4, 0.9f, -1},
}};

// Floor kinds for footsteps: 0 rooms, 1 corridor and kitchen, 2 bathroom and toilet, 3 rugs.
inline constexpr FlatRect kRugMine{-1, -0.4f, 0.6f, 1.4f};
inline constexpr FlatRect kRugLiving{3.2f, -1.6f, 6.8f, 1.6f};

enum FlatSpot : int {
    SpotComputer,
    SpotBed,
    SpotChair,
    SpotSofaLeft,
    SpotSofaRight,
    SpotArmchair,
    SpotStoolLeft,
    SpotStoolRight,
    SpotStoolEnd,
    SpotTelevision,
    SpotFridge,
    SpotStove,
    SpotWashbasin,
    SpotBath,
    SpotToilet,
    SpotSink,
    SpotTelephone,
    SpotMother,
    SpotFrontDoor,
    SpotSocket,
    SpotPiggyBank,
    SpotWindowMine,
    SpotWindowLiving,
    SpotWindowKitchen,
    SpotWindowMother,
    SpotFirstHidingPlace,
    kFlatSpots = 36
};

struct SpotPoint {
    float x, y, z;
};

// Fixed points of spots 0-24 (the mother's spot moves with her; its entry is unused).
inline constexpr std::array<SpotPoint, 25> kSpotPoints{{
    {0.6f, 0.95f, -2.2f},  {-1.55f, 0.55f, -0.6f}, {0.6f, 0.45f, -1.4f},
    {2.55f, 0.45f, -0.6f}, {2.55f, 0.45f, 0.6f},   {4.68f, 0.45f, -1.95f},
    {4.85f, 0.45f, 7.05f}, {6.75f, 0.45f, 7.05f},  {5.8f, 0.45f, 6.15f},
    {7.45f, 0.8f, 0},      {4.75f, 1.0f, 4.92f},   {7.4f, 0.9f, 5.3f},
    {2.95f, 0.85f, 4.85f}, {2.4f, 0.5f, 6.2f},     {3.65f, 0.4f, 6.2f},
    {7.6f, 0.9f, 6.25f},   {2.33f, 0.7f, -2.2f},   {0, 0, 0},
    {7.95f, 1.1f, 3.25f},  {3.0f, 0.32f, -2.45f},  {1.36f, 0.84f, -2.06f},
    {-0.9f, 1.4f, -2.5f},  {5.3f, 1.4f, -2.5f},    {6.15f, 1.4f, 8},
    {-0.5f, 1.4f, 8},
}};

// The seats (spots 2-8): the yaw the view takes on sitting down and the seat's name for the prompt.
struct SeatPlan {
    float yaw;
    float eye;
    const char* name;
};
inline constexpr std::array<SeatPlan, 7> kSeats{{
    {0, 1.2f, "стул"},
    {1.5707963f, 1.12f, "диван"},
    {1.5707963f, 1.12f, "диван"},
    {2.1f, 1.12f, "кресло"},
    {1.5707963f, 1.2f, "табуретку"},
    {-1.5707963f, 1.2f, "табуретку"},
    {3.1415927f, 1.2f, "табуретку"},
}};

// Where the computer's power cable may be hidden (spots 25-35).
struct HidingPlace {
    const char* id;
    SpotPoint at;
    const char* phrase; // completes "[E] Поискать провод %s"
};
inline constexpr std::array<HidingPlace, 11> kHidingPlaces{{
    {"rug", {5, 0.05f, 1.2f}, "под ковром"},
    {"sofa", {2.5f, 0.5f, 0}, "под подушками дивана"},
    {"stenka", {6.4f, 1.1f, 2.0f}, "в стенке"},
    {"tv", {7.45f, 0.6f, -0.5f}, "за телевизором"},
    {"bathcab", {3.05f, 1.5f, 4.85f}, "в шкафчике в ванной"},
    {"tank", {3.65f, 0.7f, 6.45f}, "за бачком"},
    {"breadbox", {7.62f, 1.0f, 6.78f}, "в хлебнице"},
    {"oven", {7.37f, 0.4f, 5.3f}, "в духовке"},
    {"fridge", {4.75f, 1.0f, 4.92f}, "в холодильнике"},
    {"boots", {6.8f, 0.4f, 3.7f}, "в сапоге в прихожей"},
    {"momward", {0.95f, 1.2f, 5.0f}, "в мамином шкафу"},
}};

// The flat's walkable bounds and the television screen's billboard surface.
inline constexpr FlatRect kFlatWalkable{-1.95f, -2.45f, 7.95f, 7.95f};
