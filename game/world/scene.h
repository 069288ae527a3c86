// Scenes, places in town, locations and the per-frame game update.
#pragma once

#include "game/world/walk.h"

#include <string>

struct GameState;

enum SceneId : int {
    SceneTitle,
    SceneAirport,
    ScenePassportWindow,
    SceneArrivalForm,
    ScenePassportLogin,
    ScenePassportStamp,
    SceneConnecting,
    SceneHome,
    SceneTown,
};

enum TownPlace : int { PlaceStairwell, PlaceYard, PlaceStreet, PlaceSchool, PlaceSchoolYard, PlaceGuestFlat };

enum LocationSet : int {
    LocationNone,
    LocationAirport,
    LocationFlat,
    LocationStairwell,
    LocationYard,
    LocationStreet,
    LocationSchool,
    LocationSchoolYard,
};

struct WorldState {
    SceneId scene = SceneTitle;
    int world_area = 0;    // 0 airport, 1 a flat, 2 town
    int left_airport = 0;  // 0 until the player first leaves the airport
    int presence_room = 0; // the room the server was last told (1 airport ... 9 a visited flat)
    TownPlace place = PlaceStairwell;
    int location = LocationNone; // the location whose geometry is built now
    double running_time = 0;     // seconds since start (double: it grows for hours)
    float scene_time = 0;
    float camera_shake = 0; // this frame's offset of the camera's x and height (passport stamp)
    float zoom = 1, zoom_target = 1;
    bool f3_latch = false;
    LookState look;
    std::string prompt; // this frame's interaction prompt, drawn with the overlays
};

// The location the current scene needs.
int location_needed(const GameState& game);

// To come with the scene framework: the update of the current scene, building a location behind the
// loading screen, the outdoor look refresh, the camera of the airport scenes and the town places'
// wish for the cursor.
void game_update(GameState& game, float dt);
void build_location(GameState& game, int location, bool loading_screen);
void refresh_outdoor_look(GameState& game);
void enter_title(GameState& game);
void enter_airport(GameState& game);
void start_connecting(GameState& game);
void enter_home(GameState& game);
// Puts the player of the current walkable place at a pose (tours).
void place_player(GameState& game, float x, float z, float yaw, float pitch);
bool place_wants_cursor(const GameState& game);
void draw_town_place(GameState& game);
void draw_town_overlay(GameState& game);
