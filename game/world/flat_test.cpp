/*
 * Tests the flat by driving its real update. The cases cover doors that open for a nearby player
 * and close after a hold, sound gain through shut doors, which rooms are visible, floor kinds, the
 * spot picked by gaze and its prompt, the television's Q key, sitting and standing, fridge food,
 * the guest's reduced spots and the television's sounds. Each test starts from a fresh GameState
 * that flat_enter has put in the flat. Keys reach the update through push_key_event followed by
 * one frame.
 */
#include "game/world/flat.h"

#include "game/app/input.h"
#include "game/audio/blips.h"
#include "game/game_state.h"
#include "game/world/flat_spots.h"
#include "platform/null/null_control.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture shared by every flat test; the state lives on the heap and is rebuilt for each test.
class Flat : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<GameState>();
        flat_enter(*game);
    }
    // One step of the flat: the update runs first, and only then is the input frame ended, so
    // events pushed before the call are seen by this update.
    void frame(float dt) {
        flat_update(*game, dt);
        input_end_frame(game->input);
    }
    // A key is pushed and then a 16 ms frame runs, so the flat handles it in that frame.
    void press(int key) {
        push_key_event(game->input, key);
        frame(0.016f);
    }
    // Stands the player at (x, z) looking along yaw and pitch, camera on the eye.
    void look(float x, float z, float yaw, float pitch) {
        FlatState& f = game->flat;
        f.player = {x, z, yaw, pitch};
        // The camera sits 1.6 m up at the player's position, so gaze tests aim from eye height.
        f.camera = {x, 1.6f, z, yaw, pitch};
    }
    std::unique_ptr<GameState> game;
};

// After 40 frames of 25 ms (1 s), the door is expected fully open. Once the player leaves, 1.5 s
// is still inside the 1.6 s hold. The test expects the frame that crosses the hold not to close
// the door, and the next 0.2 s frame to close it by 1.4 × 0.2 = 0.28, to 0.72.
TEST_F(Flat, DoorOpensNearTheMotherOrPlayerHoldsThenCloses) {
    FlatState& f = game->flat;
    const float cx = kDoorPlans[DoorKitchen].centre_x();
    f.player = {cx, 3.5f, 0, 0}; // within 1.25 m of the kitchen door
    for (int i = 0; i < 40; ++i) frame(0.025f);
    EXPECT_FLOAT_EQ(f.doors[DoorKitchen].openness, 1);
    EXPECT_FALSE(flat_blocked(f, cx, 4.0f, 0.25f));
    f.player = {0.2f, 1.3f, 0, 0}; // walk away: the door is held 1.6 s, then closes at 1.4 per second
    frame(1.5f);
    EXPECT_FLOAT_EQ(f.doors[DoorKitchen].openness, 1);
    frame(0.2f);
    frame(0.2f);
    EXPECT_NEAR(f.doors[DoorKitchen].openness, 1 - 1.4f * 0.2f, 0.01f);
    // The door blocks the 0.25 m circle in its opening only below some openness between 0.54 and
    // 0.56.
    f.doors[DoorKitchen].openness = 0.56f;
    EXPECT_FALSE(flat_blocked(f, cx, 4.0f, 0.25f));
    f.doors[DoorKitchen].openness = 0.54f;
    EXPECT_TRUE(flat_blocked(f, cx, 4.0f, 0.25f));
}

// A locked door stays at 0 even with the player on its centre line.
TEST_F(Flat, LockedDoorStaysShutForThePlayer) {
    FlatState& f = game->flat;
    f.doors[DoorMine].locked = true;
    f.player = {kDoorPlans[DoorMine].centre_x(), 3.0f, 0, 0};
    frame(0.5f);
    EXPECT_FLOAT_EQ(f.doors[DoorMine].openness, 0);
}

// The player is at the origin. Gain falls linearly to zero over 11 m, so a source at (6, 6) is
// 8.49 m away and keeps about 0.23. Both shut doors multiply that by 0.75 × 0.5 × 0.62. With both
// open, only the 0.75 remains.
TEST_F(Flat, SoundThroughShutDoors) {
    FlatState& f = game->flat;
    f.player = {0, 0, 0, 0}; // my room
    const float near_kitchen = 1 - std::hypot(6.0f, 6.0f) / 11;
    EXPECT_NEAR(flat_sound_gain(f, 6, 6, 1), near_kitchen * 0.75f * 0.5f * 0.62f, 1e-5f);
    f.doors[DoorKitchen].openness = 1;
    f.doors[DoorMine].openness = 1;
    EXPECT_NEAR(flat_sound_gain(f, 6, 6, 1), near_kitchen * 0.75f, 1e-5f);
    // A source 1 m away in the same room keeps its volume times 1 − 1/11. At 11.5 m the gain is 0.
    EXPECT_NEAR(flat_sound_gain(f, 1, 0, 0.5f), 0.5f * (1 - 1.0f / 11), 1e-5f); // same room
    EXPECT_FLOAT_EQ(flat_sound_gain(f, 11.5f, 0, 1), 0);                        // out of hearing
}

// The visible set is a bitmask with one bit per room index. The corridor and the living room are
// always seen together.
TEST_F(Flat, ShutDoorsHideTheirRooms) {
    FlatState& f = game->flat;
    const auto bit = [](int room) { return 1u << room; };
    const unsigned hub = bit(RoomCorridor) | bit(RoomLiving);
    EXPECT_EQ(flat_visible_rooms(f, 6, 6), bit(RoomKitchen)) << "all doors shut";
    EXPECT_EQ(flat_visible_rooms(f, 5, 3), hub);
    // Openness 0.3 already counts as open for sight, though it still blocks walking.
    f.doors[DoorKitchen].openness = 0.3f;
    f.doors[DoorBath].openness = 1;
    EXPECT_EQ(flat_visible_rooms(f, 6, 6), hub | bit(RoomKitchen) | bit(RoomBath));
    EXPECT_EQ(flat_visible_rooms(f, 5, 0), hub | bit(RoomKitchen) | bit(RoomBath));
    EXPECT_EQ(flat_visible_rooms(f, 0, 0), bit(RoomMine));
}

// Each case is a position with its expected room and floor kind; the position is printed on
// failure.
TEST_F(Flat, FloorKindsAndRooms) {
    struct Case {
        float x, z;
        int room, floor;
    };
    const Case cases[] = {{1.5f, -2, RoomMine, 0},  {0, 0, RoomMine, 3},     {5, 0, RoomLiving, 3},
                          {7.5f, 2, RoomLiving, 0}, {5, 3, RoomCorridor, 1}, {2, 5, RoomBath, 2},
                          {3.6f, 5, RoomToilet, 2}, {6, 6, RoomKitchen, 1},  {0, 6, RoomMother, 0},
                          {9, 9, RoomCorridor, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(room_at(c.x, c.z), c.room) << c.x << "," << c.z;
        EXPECT_EQ(floor_kind(c.x, c.z), c.floor) << c.x << "," << c.z;
    }
}

// A yaw of 1.5708 is a quarter turn. Cases with a null prompt check only the picked spot, and −1
// means nothing is under the gaze.
TEST_F(Flat, GazePicksTheSpotAndItsPrompt) {
    struct Case {
        float x, z, yaw, pitch;
        int spot;
        const char* prompt;
    };
    const Case cases[] = {
        {-0.5f, -0.6f, -1.5708f, -0.6f, SpotBed, "[E] Лечь спать"},
        {6.0f, 0, 1.5708f, -0.35f, SpotTelevision, "[E] Включить телевизор"},
        {5.8f, 4.92f, -1.5708f, -0.25f, SpotFridge, "[E] Открыть холодильник"},
        {6.5f, 3.25f, 1.5708f, -0.1f, SpotFrontDoor, "[E] Выйти в подъезд"},
        {-0.9f, -1.2f, 0, 0, SpotWindowMine, "[E] Посмотреть в окно"},
        {3.6f, 0.6f, -1.5708f, -0.5f, SpotSofaRight, "[E] Сесть на диван"},
        {1.36f, -1.0f, 0, -0.6f, SpotPiggyBank, nullptr},
        {0.2f, 1.3f, 3.1416f, -0.1f, -1, nullptr}, // the wall of my room: nothing
    };
    for (const Case& c : cases) {
        look(c.x, c.z, c.yaw, c.pitch);
        EXPECT_EQ(flat_pick_spot(*game), c.spot) << c.x << "," << c.z;
        if (c.prompt) {
            EXPECT_EQ(spot_prompt(*game, c.spot), c.prompt);
        }
    }
}

// From the corridor the player looks into the kitchen, and the stove is not picked. The front door
// is picked from further along the corridor.
TEST_F(Flat, OnlyTheWindowsDoorAndMotherAreSeenFromAnotherRoom) {
    // From the corridor, the kitchen's stove is not offered even in plain view; the front door is.
    look(6.5f, 3.25f, 3.1416f, -0.3f);
    EXPECT_NE(flat_pick_spot(*game), SpotStove);
    look(7.2f, 3.25f, 1.5708f, -0.1f);
    EXPECT_EQ(flat_pick_spot(*game), SpotFrontDoor);
}

// In the living room, Q takes the channel from 5 to 1 and shows the banner for 2.5 s. Back in the
// player's room, Q leaves the channel alone.
TEST_F(Flat, TelevisionChannelOnlyInTheLivingRoom) {
    FlatState& f = game->flat;
    f.tv.on = true;
    f.tv.channel = 5;
    f.player = {5, 0, 1.5708f, 0};
    press('Q');
    EXPECT_EQ(f.tv.channel, 1);
    EXPECT_FLOAT_EQ(f.tv.banner, 2.5f);
    f.player = {0, 0, 0, 0};
    press('Q');
    EXPECT_EQ(f.tv.channel, 1);
}

// Sitting on the left sofa sets the eye to 1.12 m. W then stands the player 0.65 m in front of the
// seat along +x, at 3.2. On the chair, E stands the player 0.65 m behind the seat along z.
TEST_F(Flat, SittingStandsUpInFrontOfTheSeatOrBehindIt) {
    FlatState& f = game->flat;
    fill_flat_obstacles(f.geometry);
    flat_sit(*game, SpotSofaLeft); // faces +x: stands up toward the room
    EXPECT_EQ(f.view, ViewSitting);
    EXPECT_FLOAT_EQ(f.eye, 1.12f);
    press('W');
    EXPECT_EQ(f.view, ViewWalking);
    EXPECT_NEAR(f.player.x, 2.55f + 0.65f, 1e-4f);
    EXPECT_NEAR(f.player.z, -0.6f, 1e-4f);
    flat_sit(*game, SpotChair); // faces the desk, so the player gets up behind the chair
    press('E');
    EXPECT_NEAR(f.player.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.player.z, -1.4f + 0.65f, 1e-4f);
}

TEST_F(Flat, FridgeFoodNeedsTheDoorOpen) {
    FlatState& f = game->flat;
    game->life.fridge[0] = 2;
    game->life.needs[0] = 100;
    f.view = ViewFridge;
    f.fridge_food = 0;
    game->input.left_clicked = true;
    frame(0.1f); // the door is at 25 %
    EXPECT_EQ(game->life.fridge[0], 2);
    for (int i = 0; i < 5; ++i) frame(0.1f);
    game->input.left_clicked = true;
    frame(0.016f);
    EXPECT_EQ(game->life.fridge[0], 1);
}

// As a guest, the fridge stays active while the bath and the piggy bank do not. The bed gets a
// guest prompt, and using the television only shows a message.
TEST_F(Flat, GuestSpotsAreTheReducedSet) {
    flat_enter_guest(*game);
    EXPECT_TRUE(spot_active(*game, SpotFridge));
    EXPECT_FALSE(spot_active(*game, SpotBath));
    EXPECT_FALSE(spot_active(*game, SpotPiggyBank));
    EXPECT_EQ(spot_prompt(*game, SpotBed), "Чужая кровать");
    flat_act(*game, SpotTelevision);
    EXPECT_EQ(game->flat.message.text, "Пульт у хозяина. Попросите — может, включит.");
}

// The flat with the sound bank open on no device: voices are assigned but nothing is mixed.
class FlatTelevisionSound : public Flat {
  protected:
    void SetUp() override {
        Flat::SetUp();
        plat::null_control::audio_set_device(false);
        sound_open(*game);
    }
    void TearDown() override { sound_close(*game); }
    // Counts voices whose id is a vowel blip or above and whose volume is exactly 0.45, the level
    // the test treats as a text blip.
    int blips() const {
        int n = 0;
        for (const SoundVoice& v : game->audio.mixer.voices)
            n += v.id >= kFirstVowelBlip && v.volume == 0.45f;
        return n;
    }
    // Returns the volume of the looping voice with this id, or 0 when no such loop is playing.
    float loop_volume(int id) const {
        for (const SoundVoice& v : game->audio.mixer.voices)
            if (v.id == id && v.loop) return v.volume;
        return 0;
    }
};

// The first 3 s pass before any text, then characters come at 24 per second, so 5.5 character
// times reveal 5 characters and 5 blips. The next 13 characters hold one blank, which adds 12
// blips for 17. A further 0.01 s adds none.
TEST_F(FlatTelevisionSound, TheLessonVoicesEachRevealedCharacterButBlanksOnce) {
    flat_start_lesson(*game);
    frame(2.5f + 0.5f + 5.5f / 24); // "«КОМП" of the first line
    EXPECT_EQ(blips(), 5);
    EXPECT_FLOAT_EQ(loop_volume(14), 0.35f); // the title's jingle
    frame(13.0f / 24); // on to "«КОМПЬЮТЕРНЫЙ ЧАС»": one blank among 13 more characters
    EXPECT_EQ(blips(), 17);
    frame(0.01f);
    EXPECT_EQ(blips(), 17);
}

// On channel 5 loop 21 plays at 0.6 times the flat's gain from the set at (7.5, 0), and loop 14 is
// silent. Turning the set off silences loop 21.
TEST_F(FlatTelevisionSound, StaticOnChannelFiveUntilTheSetIsOff) {
    FlatState& f = game->flat;
    f.player = {6, 0, 1.5708f, 0};
    f.tv.on = true;
    f.tv.channel = 5;
    frame(0.016f);
    EXPECT_NEAR(loop_volume(21), 0.6f * flat_sound_gain(f, 7.5f, 0, 1), 1e-4f);
    EXPECT_FLOAT_EQ(loop_volume(14), 0);
    f.tv.on = false;
    frame(0.016f);
    EXPECT_FLOAT_EQ(loop_volume(21), 0);
}

} // namespace
