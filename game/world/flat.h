// The player's flat: walking the seven rooms, the doors, the spot under the gaze and its action,
// the view modes (sitting, fridge, television, computer, asleep, timed actions) and the drawing.
#pragma once

#include "game/world/flat_geometry.h"
#include "game/world/walk.h"

#include <array>
#include <string>
#include <string_view>

struct GameState;

enum FlatView : int {
    ViewWalking,
    ViewSitting,
    ViewDialogue,
    ViewFridge,
    ViewTelevision,
    ViewComputer,
    ViewAsleep,
    ViewTimed,
    ViewCabling,
};

enum TimedKind : int { TimedNone, TimedWash, TimedBath, TimedToilet, TimedSink, TimedSearch, TimedLine };

struct FlatDoorState {
    float openness = 0;
    float hold = 0; // seconds the door stays wanted after the last reason
    bool locked = false;
};

struct FlatCamera {
    float x = 0, y = 1.6f, z = 0, yaw = 0, pitch = 0;
};

struct TimedAction {
    int kind = TimedNone;
    std::string text;
    float duration = 0, elapsed = 0;
};

struct FlatTelevision {
    bool on = false;
    int channel = 1;            // 1..5
    float banner = 0;           // seconds the channel number stays shown
    float lesson_clock = -2.5f; // the programme watched from its start (view 4)
    float murmur = 0;           // seconds until the next murmured syllable
    double painted_at = -1e9;   // running time of the last picture
    std::string_view shown;     // the billboard picture on screen, "" for none
    float subtitle_start = -1;  // the subtitle line being revealed, by its start
    int subtitle_revealed = 0;  // its characters shown (and voiced) so far
};

struct FlatState {
    FlatGeometry geometry;
    int view = ViewWalking;
    float view_time = 0; // seconds in the current view
    PlayerPose player;
    WalkState walk;
    float eye = 1.6f;
    FlatCamera camera;
    int gaze_spot = -1;
    int used_spot = -1; // its prompt waits while its message is on screen
    int seat = -1;      // spot number of the seat in use
    TimedAction timed;
    FlatTelevision tv;
    float fridge_door = 0;
    int fridge_food = -1; // the food under the pointer in the fridge view
    float noise = 0;
    float walked = 0;     // metres, for the head bob
    bool guest = false;   // another player's flat: the reduced set of spots
    PlaceMessage message; // the guest's notes
    std::array<FlatDoorState, kFlatDoors> doors{};
    bool mother_face_painted = false;
    bool dialogue_in_bed = false; // the dialogue was opened to a sleeper
    bool home_applied = false;    // the first HOME of this entry has been applied
    float home_wait = 0;          // seconds since entering without a HOME
    float pos_report = 0;         // seconds since the last "pos" report
};

// A fresh arrival: defaults for the view, the player, the doors, the television and the computer.
void flat_enter(GameState& game);
// The same plan as a guest in another player's flat.
void flat_enter_guest(GameState& game);
// One frame of the current view; returns true when Esc asks for the pause menu.
bool flat_update(GameState& game, float dt);
void draw_flat(GameState& game);
void draw_flat_top_bar(GameState& game);
void draw_flat_overlay(GameState& game);

// Collision: obstacles, doors less than 55 % open and the flat's bounds.
bool flat_blocked(const FlatState& flat, float x, float z, float radius);
// The gain of a sound of `volume` made at (x, z), heard through the doors between its room and the
// player's.
float flat_sound_gain(const FlatState& flat, float x, float z, float volume);
int floor_kind(float x, float z);
// The rooms that can be seen from (x, z), one bit per room: a shut door hides its room, and a room
// behind its own shut door sees only itself.
unsigned flat_visible_rooms(const FlatState& flat, float x, float z);

// The lesson clock while the lesson is watched, else -1.
float flat_lesson_clock(const FlatState& flat);

// The computer stands on the desk once it has been given; the television lesson opens it.
bool computer_given(const GameState& game);
bool lesson_done(const GameState& game);

void flat_prepare_pictures(GameState& game);
bool player_at_computer(const GameState& game);
float seconds_at_computer(const GameState& game);
bool flat_activity_uses_mouse(const GameState& game);
bool at_kiosk_window(const GameState& game);
