#include "game/world/scene.h"

#include "game/game_state.h"

int location_needed(const GameState& game) {
    switch (game.world.scene) {
        case SceneConnecting:
        case SceneHome:
            return LocationFlat;
        case SceneTown:
            switch (game.world.place) {
                case PlaceStairwell:
                    return LocationStairwell;
                case PlaceYard:
                    return LocationYard;
                case PlaceStreet:
                    return LocationStreet;
                case PlaceSchool:
                    return LocationSchool;
                case PlaceSchoolYard:
                    return LocationSchoolYard;
                case PlaceGuestFlat:
                    return LocationFlat;
            }
            return LocationStairwell;
        default:
            return LocationAirport;
    }
}

void game_update(GameState& game, float dt) {
    game.world.running_time += dt;
    game.world.scene_time += dt;
}

void build_location(GameState& game, int location, bool) {
    game.world.location = location;
}
void refresh_outdoor_look(GameState&) {}
void enter_title(GameState& game) {
    game.world.scene = SceneTitle;
    game.world.scene_time = 0;
    game.world.left_airport = 0;
}
void enter_airport(GameState& game) {
    game.world.scene = SceneAirport;
    game.world.scene_time = 0;
}
void place_player(GameState&, float, float, float, float) {}
void start_connecting(GameState& game) {
    game.world.scene = SceneConnecting;
    game.world.scene_time = 0;
}
bool place_wants_cursor(const GameState&) {
    return false;
}
void draw_town_place(GameState&) {}
void draw_town_overlay(GameState&) {}
