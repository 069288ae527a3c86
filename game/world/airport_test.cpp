/*
 * Tests of the airport hall. Lighting is checked through the night factor by hour and the fog and
 * tint by hour and weather. Path checking runs the player's loops and the passenger routes against
 * the obstacle boxes. The Hall fixture gives each test a fresh GameState with the obstacles filled
 * in and the airport scene set, then drives the booth, walking, the F8 unstick key, position
 * corrections and the dialogue camera by setting input fields and calling airport_update,
 * hall_walk or airport_tick with a fixed dt.
 */
#include "game/world/airport.h"

#include "common/keys.h"
#include "game/game_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

TEST(HallLighting, NightFactorByTheHour) {
    struct Case {
        float hour, night;
    };
    // The expected values trace a ramp: night stays 1 up to 7, falls linearly to 0 at 8.5 (7.75 is
    // halfway, 0.5), holds 0 through the day, and rises from 16 back to 1 at 17.5.
    const Case cases[] = {{0, 1},  {6.9f, 1}, {7, 1},         {7.75f, 0.5f}, {8.5f, 0},
                          {12, 0}, {16, 0},   {16.75f, 0.5f}, {17.5f, 1},    {23.9f, 1}};
    for (const Case& c : cases) EXPECT_NEAR(hall_night_factor(c.hour), c.night, 1e-5) << c.hour;
}

TEST(HallLighting, FogByHourAndWeather) {
    Weather clear;
    // By the overcast case below, the first two values are haze and cloudiness in thousandths;
    // here both are zero.
    clear.values = {0, 0, 0, 0, 100, 0};
    const HallLighting noon = hall_lighting(12, clear);
    EXPECT_EQ(noon.fog_colour, 0x7E8A9Au);
    EXPECT_FLOAT_EQ(noon.fog_distance, 78);
    EXPECT_FLOAT_EQ(noon.tint_r, 1);
    const HallLighting night = hall_lighting(23, clear);
    EXPECT_EQ(night.fog_colour, 0x161C2Au);
    EXPECT_FLOAT_EQ(night.tint_r, 0.40f);
    EXPECT_FLOAT_EQ(night.tint_g, 0.44f);
    EXPECT_FLOAT_EQ(night.tint_b, 0.58f);
    Weather overcast;
    overcast.values = {500, 1000, 0, 0, 100, 0}; // haze 0.5, cloudiness 1
    const HallLighting grey = hall_lighting(12, overcast);
    EXPECT_EQ(grey.fog_colour, 0x9CA6B3u); // 60 % of the way to the overcast colour
    // The clear 78 m fog distance shrinks by two amounts under haze and cloud.
    EXPECT_FLOAT_EQ(grey.fog_distance, 78 - 34 - 9);
    EXPECT_EQ(hall_lighting(23, overcast).fog_colour, 0x262A36u);
}

// Counts the lines of `text` that begin with `prefix`; rfind with position 0 can only match at the
// start of the line.
int count_lines(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(HallPaths, TheLayoutIsClear) {
    HallObstacles obstacles;
    fill_hall_obstacles(obstacles);
    // Starts at -1 so the test shows that check_hall_paths writes the count rather than leaving
    // it.
    int overlaps = -1;
    const std::string report = check_hall_paths(obstacles, overlaps);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(report, "PATHS checked 2 loops x 2000 samples + passenger routes vs " +
                          std::to_string(obstacles.count) + " boxes, 0 overlaps\n");
}

TEST(HallPaths, AnObstacleOnARouteIsReportedOncePerLeg) {
    HallObstacles obstacles;
    fill_hall_obstacles(obstacles);
    // The count before adding is the index the new box gets, which the report prints as "box N".
    const int box = obstacles.count;
    add_obstacle(obstacles, -0.25f, 8.25f, 0.25f, 8.5f); // on waypoint 3, the middle of the hall
    int overlaps = 0;
    const std::string report = check_hall_paths(obstacles, overlaps);
    // Passengers 0, 3 and 4 pass waypoint 3, each on two legs into it and two out of it.
    EXPECT_EQ(count_lines(report, "OVERLAP passenger "), overlaps);
    // Three passengers times two legs into waypoint 3 and two out of it gives 12 lines.
    EXPECT_EQ(overlaps, 12);
    // The report gives the box in centimetres: -0.25, 8.25, 0.25, 8.5 m become -25 825 25 850.
    const std::string rect = " box " + std::to_string(box) + " (-25 825 25 850) at ";
    EXPECT_NE(report.find("OVERLAP passenger 4 leg 3-13" + rect), std::string::npos) << report;
    // Walking up from the window, the 40th sample of 41 is the first inside the grown box.
    EXPECT_NE(report.find("OVERLAP passenger 0 leg 4-3" + rect + "0 810 cm\n"), std::string::npos) << report;
    EXPECT_EQ(count_lines(report, "OVERLAP bus"), 0);
    EXPECT_NE(report.find(std::to_string(obstacles.count) + " boxes, 12 overlaps\n"), std::string::npos);
}

struct Hall : ::testing::Test {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    AirportState& airport() { return game->airport; }
    void SetUp() override {
        fill_hall_obstacles(airport().obstacles);
        game->world.scene = SceneAirport;
        game->app.mouse_look = false;
    }
    void press(int key) {
        // Clearing the event count first leaves exactly one key event per press.
        game->input.key_event_count = 0;
        push_key_event(game->input, key);
    }
};

TEST_F(Hall, TheBoothIsUsedFromItsFrontWhileFacingIt) {
    struct Case {
        float x, z, yaw;
        bool at;
    };
    // The booth needs the player at its front and facing it: yaw 6.2832 counts as facing like 0,
    // while 1.1 turned away does not.
    const Case cases[] = {{0, -3.4f, 0, true},  {1.1f, -2.5f, 1.0f, true}, {0, -2.3f, 0, false},
                          {1.3f, -3, 0, false}, {0, -3, 1.1f, false},      {0, -3, 6.2832f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(at_booth({c.x, c.z, c.yaw, 0}), c.at) << c.x << " " << c.z << " " << c.yaw;

    // Pressing E far from the booth leaves the scene unchanged.
    airport().player = {0, 8, 0, 0};
    press('E');
    airport_update(*game, 0.02f);
    EXPECT_EQ(game->world.scene, SceneAirport);
    // A left click at the booth front enters the window scene, resets scene_time and consumes the
    // click.
    airport().player = {0, -3.4f, 0, 0};
    game->world.scene_time = 9;
    game->input.left_clicked = true;
    game->input.key_event_count = 0;
    airport_update(*game, 0.02f);
    EXPECT_EQ(game->world.scene, ScenePassportWindow);
    EXPECT_EQ(game->world.scene_time, 0);
    EXPECT_FALSE(game->input.left_clicked); // the click is used up
    // Esc steps back from the window; the player stands where he was.
    press(vk::Escape);
    airport_update(*game, 0.02f);
    EXPECT_EQ(game->world.scene, SceneAirport);
    EXPECT_FLOAT_EQ(airport().player.z, -3.4f);
}

TEST_F(Hall, WalkingSlidesAlongObstaclesAndLimitsThePitch) {
    // Just past the column at (5, -1), walking forward and to the right at once.
    airport().player = {5, -0.3f, 0, 1.19f};
    game->input.key_down['W'] = 1;
    game->input.key_down['D'] = 1;
    game->input.key_down[vk::Prior] = 1;
    bool slid = false;
    for (int i = 0; i < 60; ++i) {
        const PlayerPose before = airport().player;
        hall_walk(*game, 0.02f);
        // A slide is a frame where z held but x still grew: the blocked forward part was dropped
        // and the sideways part kept.
        slid = slid || (airport().player.z == before.z && airport().player.x > before.x);
        EXPECT_FALSE(hall_blocked(airport().obstacles, airport().player.x, airport().player.z)) << i;
    }
    EXPECT_TRUE(slid);
    EXPECT_LT(airport().player.z, -1.63f); // past the column
    EXPECT_FLOAT_EQ(airport().player.pitch, 1.2f);
    EXPECT_TRUE(airport().player_moved);
}

TEST_F(Hall, F8MovesAStuckPlayerAndTellsOneWhoIsNot) {
    airport().player = {5, 5, 0, 0}; // inside a column
    press(vk::F8);
    airport_update(*game, 0.02f);
    EXPECT_FALSE(hall_blocked(airport().obstacles, airport().player.x, airport().player.z));
    EXPECT_EQ(airport().message.text, "Застряли? Перенесли вас на ближайшее свободное место.");
    const PlayerPose freed = airport().player;
    press(vk::F8);
    airport_update(*game, 0.02f);
    EXPECT_EQ(airport().player.x, freed.x);
    EXPECT_EQ(airport().message.text,
              "Вы не застряли: здесь можно ходить. F8 переносит, только если вы застряли.");
}

TEST_F(Hall, APositionCorrectionArrivesOverItsBlendTime) {
    airport().player = {0, 10, 0, 0};
    // The correction to (1, 12) is spread over 0.3 s, so after one 0.1 s walk x is a third of the
    // way and after three it has arrived.
    hall_correct_position(*game, 1, 12, 0.3f);
    hall_walk(*game, 0.1f);
    EXPECT_NEAR(airport().player.x, 1.0f / 3, 1e-5);
    hall_walk(*game, 0.1f);
    hall_walk(*game, 0.1f);
    EXPECT_NEAR(airport().player.x, 1, 1e-4);
    EXPECT_NEAR(airport().player.z, 12, 1e-4);
}

TEST_F(Hall, TheDialogueCameraEasesTowardTheWindow) {
    airport().player = {0.5f, -3, 0.3f, 0.2f};
    airport_tick(*game, 0.02f);
    EXPECT_FLOAT_EQ(airport().dialogue_view.x, 0.5f); // follows the player until the dialogue
    game->world.scene = ScenePassportWindow;
    airport_tick(*game, 0.1f);
    // Each 0.1 s tick closes 30 % of the gap: x goes 0.5 → 0.35 and eye height moves 30 % from
    // 1.62 toward 1.55.
    EXPECT_NEAR(airport().dialogue_view.x, 0.5f * 0.7f, 1e-5);
    EXPECT_NEAR(airport().dialogue_view.eye_y, 1.62f + (1.55f - 1.62f) * 0.3f, 1e-5);
    for (int i = 0; i < 100; ++i) airport_tick(*game, 0.1f);
    const HallView v = airport_view(*game);
    // After 100 more ticks the view settles on the window pose.
    EXPECT_NEAR(v.z, -3.6f, 1e-4);
    EXPECT_NEAR(v.yaw, 0, 1e-4);
    EXPECT_NEAR(v.pitch, -0.04f, 1e-4);
}

} // namespace
