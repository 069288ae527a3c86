/*
 * Drives the scene code through game_update with pushed key events. It covers the arrival path
 * from the hall through the pause menu and the connecting screen to the flat, and the help
 * swallowing the key that closes it. It also covers the scene-to-location table and the F3 latch.
 * Frames are separated with input_end_frame, as between real frames.
 */
#include "game/world/scene.h"

#include "game/app/help.h"
#include "game/app/input.h"
#include "common/keys.h"
#include "game/game_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Scenes, ArrivalThroughTheConnectingScreen) {
    auto game = std::make_unique<GameState>();
    game->help.first_run_shown = 1; // a returning player: the controls help does not open by itself
    WorldState& world = game->world;
    EXPECT_EQ(location_needed(*game), LocationAirport);
    enter_airport(*game);
    EXPECT_EQ(world.scene, SceneAirport);
    EXPECT_EQ(world.presence_room, 1);
    EXPECT_EQ(world.left_airport, 0);
    EXPECT_FLOAT_EQ(game->airport.player.z, 18.4f);

    // Esc in the hall opens the pause menu, and the menu then takes the frame until Esc closes it.
    push_key_event(game->input, vk::Escape);
    // This first Esc reaches update_airport_scene, which opens the pause menu.
    game_update(*game, 0.016f);
    EXPECT_TRUE(game->menus.pause_open);
    input_end_frame(game->input);
    push_key_event(game->input, vk::Escape);
    // Now menus_take_frame sees the Esc and closes the menu; the scene update does not run.
    game_update(*game, 0.016f);
    EXPECT_FALSE(game->menus.pause_open);
    input_end_frame(game->input);

    start_connecting(*game);
    // location_needed moves to the flat as soon as the connecting screen starts.
    EXPECT_EQ(location_needed(*game), LocationFlat);
    // Seventy steps of 0.1 s need not add up to exactly 7 in float. So after about 6.9 s the test
    // allows two more frames for the seven-second switch.
    for (int i = 0; i < 69; ++i) game_update(*game, 0.1f);
    EXPECT_EQ(world.scene, SceneConnecting);
    game_update(*game, 0.1f);
    game_update(*game, 0.1f);
    EXPECT_EQ(world.scene, SceneHome);
    EXPECT_EQ(world.left_airport, 1);
    EXPECT_EQ(world.presence_room, 2);
    EXPECT_EQ(world.world_area, 1);

    // Back at the title the player has not left the airport again.
    enter_title(*game);
    EXPECT_EQ(world.scene, SceneTitle);
    EXPECT_EQ(world.left_airport, 0);
}

TEST(Scenes, TheKeyThatClosesTheHelpGoesNoFurther) {
    // Each key gets a fresh GameState, so the first-run help can open again.
    for (const int key : {vk::Escape, vk::Return}) {
        auto game = std::make_unique<GameState>();
        game->help.first_run_shown = 0; // a first run: the help opens by itself in the hall
        enter_airport(*game);
        // No key yet: the hall is a walking scene with no chat and no demo, so this update opens
        // the first-run help.
        game_update(*game, 0.016f);
        ASSERT_TRUE(help_open(*game));
        push_key_event(game->input, key);
        // help_takes_frame counts the help as open from the start of the frame and drops the key
        // events. So Esc does not reach the pause menu, and Enter does not open the chat.
        game_update(*game, 0.016f);
        input_end_frame(game->input);
        EXPECT_FALSE(help_open(*game)) << key;
        EXPECT_FALSE(game->menus.pause_open) << key; // Esc
        EXPECT_FALSE(chat_input_open(*game)) << key; // Enter
        game_update(*game, 0.016f);
        EXPECT_FALSE(help_open(*game)) << "the first-run help opens once";
    }
}

TEST(Scenes, LocationsTheScenesNeed) {
    auto game = std::make_unique<GameState>();
    struct Case {
        SceneId scene;
        TownPlace place;
        int location;
    };
    // SceneTitle and ScenePassportStamp take the default branch; PlaceGuestFlat shares the flat
    // location.
    const Case cases[] = {
        {SceneTitle, PlaceStairwell, LocationAirport},
        {ScenePassportStamp, PlaceStairwell, LocationAirport},
        {SceneConnecting, PlaceStairwell, LocationFlat},
        {SceneTown, PlaceYard, LocationYard},
        {SceneTown, PlaceStreet, LocationStreet},
        {SceneTown, PlaceSchoolYard, LocationSchoolYard},
        {SceneTown, PlaceGuestFlat, LocationFlat},
        {SceneTown, PlaceStairwell, LocationStairwell},
    };
    for (const auto& c : cases) {
        game->world.scene = c.scene;
        game->world.place = c.place;
        EXPECT_EQ(location_needed(*game), c.location) << c.scene << " " << c.place;
    }
}

TEST(Scenes, F3TogglesTheFpsCounterOncePerPress) {
    auto game = std::make_unique<GameState>();
    // Each toggle calls save_settings; this path points into a folder that does not exist.
    game->app.settings_path = "\\nonexistent\\settings.ini";
    push_key_event(game->input, vk::F3);
    // key_down is set as well as the event, so on the next frame the key counts as held, as long
    // as the window is in front.
    game->input.key_down[vk::F3] = 1;
    game_update(*game, 0.016f);
    EXPECT_TRUE(game->app.show_fps);
    input_end_frame(game->input);
    // No new event this frame. Either the latch from the first frame or a window not in front
    // keeps show_fps unchanged.
    game_update(*game, 0.016f); // still held: no second toggle
    EXPECT_TRUE(game->app.show_fps);
}

} // namespace
