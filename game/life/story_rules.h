// The computer's story as fixed rules: the cabling view's sockets and plugs, the night check's
// hours, the search's noise, the cable's hiding rooms and the task line. No game state.
#pragma once

#include <array>
#include <string>
#include <string_view>

// [Cabling] The back view's sockets, laid out for a 640 x 480 panel centred on the screen.
enum CableSocket : int {
    SocketKeyboard,
    SocketMouse,
    SocketCom1,
    SocketCom2,
    SocketLpt,
    SocketMains,
    SocketModemCom,
    SocketModemPower,
    SocketLine,
    SocketPhone,
    kCableSockets
};
enum CablePlug : int { PlugCom, PlugPower, PlugWire, kCablePlugs };

struct PanelBox {
    int x, y, w, h; // relative to the panel's top-left corner
};
inline constexpr int kCablingPanelW = 640, kCablingPanelH = 480;
inline constexpr int kSnapMargin = 12;

struct SocketPlan {
    const char* label;
    PanelBox box;
    bool round;
};
inline constexpr std::array<SocketPlan, kCableSockets> kSocketPlans{{
    {"Клав.", {40, 150, 34, 34}, true},
    {"Мышь", {96, 150, 34, 34}, true},
    {"COM1", {40, 232, 70, 28}, false},
    {"COM2", {130, 232, 70, 28}, false},
    {"LPT", {40, 300, 160, 28}, false},
    {"220V", {96, 380, 50, 40}, true},
    {"COM", {380, 250, 70, 28}, false},
    {"PWR", {470, 250, 34, 34}, true},
    {"LINE", {380, 320, 50, 30}, false},
    {"PHONE", {450, 320, 54, 30}, false},
}};
// Where each plug rests beside the view until it is fitted.
inline constexpr std::array<PanelBox, kCablePlugs> kPlugRests{{
    {260, 400, 60, 28},
    {360, 400, 44, 36},
    {460, 400, 44, 28},
}};
const char* plug_name(int plug);

struct CableDrop {
    int socket = -1;            // the socket the plug was dropped on (within the margin); -1: none
    bool fits = false;          // it goes there
    const char* hint = nullptr; // the wrong socket's hint
};
// A plug let go at (x, y), panel coordinates.
CableDrop cable_drop(int plug, int x, int y);

// [Curfew] Her check catches the player only from 23:00 to 5:00.
bool night_check_hour(float hour);
inline constexpr float kNoiseWakes = 100, kNoiseMax = 120;
// Noise of `metres` walked (or run) through a room.
float step_noise(float metres, bool running, bool in_her_room);
float search_noise(bool in_her_room);

// Where she hides the cable in each room the server may name.
struct HidingRoom {
    const char* id;
    float x, z;
};
inline constexpr std::array<HidingRoom, 6> kHidingRooms{{
    {"liv", 5.6f, 0.9f},
    {"kit", 6.0f, 5.6f},
    {"bath", 2.4f, 5.0f},
    {"toilet", 3.65f, 5.2f},
    {"hall", 6.9f, 3.25f},
    {"mom", 0.2f, 5.4f},
}};
// -1 for an unknown room.
int hiding_room_index(std::string_view id);

// [Task line]
inline constexpr float kNoTarget = -99;
struct TaskFacts {
    bool errand = false, loaf = false;
    float mother_x = 0, mother_z = 0;
    bool surprise_pending = false;
    bool given = false, lesson = false;
    bool searching = false;
    bool booted = false;
    bool mother_buying = false;
    int modem = 0, line = 0;
    bool been_online = false, trial_left = false;
};
struct TaskLine {
    std::string text; // empty: no task line
    float x = kNoTarget, z = kNoTarget;
};
TaskLine task_line(const TaskFacts& f);
