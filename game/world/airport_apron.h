// The apron beyond the glass wall: the airliner at its jet bridge, the terminal wing, hangars,
// tower, lamp masts and the skyline, the edge lights, and the bus and the baggage tug with its carts
// driving round their loops.
#pragma once

#include <array>
#include <string>

struct GameState;

// A rounded rectangle driven at a steady speed; the reversed loop runs the other way round.
struct VehicleLoop {
    float x0, z0, x1, z1, radius;
    bool reversed;
    float speed;
    const char* name;
    float half_length, half_width; // footprint for the self-check
    float height;                  // outside obstacles lower than this are in its way
};
extern const VehicleLoop kBusLoop, kTugLoop;
inline constexpr int kTugCarts = 3;
// How far behind the tug its k-th cart (0-2) follows.
float cart_gap(int k);

struct LoopPoint {
    float x, z;
    float heading; // radians, turning +z toward +x: the direction of travel
};
float loop_perimeter(const VehicleLoop& loop);
// The point `travelled` metres along the loop from its start (backward for a reversed loop).
LoopPoint loop_point(const VehicleLoop& loop, float travelled);

// Outside obstacles for the vehicles' self-check: floor rectangles with the height where they begin
// (0 for buildings; a jet bridge leaves room below it).
struct OutsideObstacle {
    float x0, z0, x1, z1, bottom;
};
inline constexpr int kOutsideObstacleCount = 12;
extern const std::array<OutsideObstacle, kOutsideObstacleCount> kOutsideObstacles;

// Separating axes: does the vehicle's footprint at the point overlap the rectangle?
bool footprint_overlaps(const LoopPoint& at, float half_length, float half_width, const OutsideObstacle& box);

// Compiles the outside scenery, the skyline and the apron lights into the given lists, and the three
// vehicles (bus, tug, cart) into theirs.
void build_apron(GameState& game, unsigned scenery, unsigned skyline, unsigned lights);
void build_vehicles(GameState& game, unsigned bus, unsigned tug, unsigned cart);
void draw_vehicles(GameState& game, double time, unsigned bus, unsigned tug, unsigned cart);
// Snow or rain in front of the glass wall: up to 700 flakes or streaks, as many as the weather's
// precipitation calls for.
void draw_precipitation(GameState& game, double time);
