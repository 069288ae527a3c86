// The player's life at home: needs, money, fridge, sleep, the home message line, and the server's
// home state (HOME) and events (HEV).
#pragma once

#include "common/dgc.h"
#include "common/needs.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

struct GameState;

inline constexpr int kHomeMessageSlots = 4;
inline constexpr int kNoHomePosition = -99999; // pos at or below this: none

struct HomeMessageSlot {
    std::string text; // at most 159 characters
    float timer = 0;  // seconds; above 0: occupied
};

struct HomeLife {
    NeedValues<float> needs = kFirstDayNeeds<float>;
    int tiredness = 100;                           // percent applied to vigour's fall
    std::array<float, kNeedCount> reminder_wait{}; // real seconds until a need may remind again
    Activity reported_activity = Activity::Idle;
    float since_activity_report = 0;
    int pocket = 0, piggy = 0;
    bool piggy_pending = false;
    Fridge fridge{};
    bool asleep = false;
    bool show_all_needs = false;
    std::array<HomeMessageSlot, kHomeMessageSlots> messages{};
    double last_friend_call = -1e9; // running time when the last chat with a friend ended

    // Set by every HOME; the flat applies position and television once and clears it.
    bool fresh_home = false;
    int home_count = 0; // HOME lines applied in this run

    // Values of HOME that the mother, the town, the backpack, the diary and the computer's story read.
    int asks = 0, scold = 0, fight = 0, gopd = 0, mood = 50, errand = 0;
    int club = 0, clubpm = -1; // game seconds; per-minute seconds (negative: none)
    std::string items, bag;    // backpack lists as the server sends them
    std::string grades;        // at most 1200 characters
    int diary = 0, onboard = 0, lesson = 0;
    int cable = 0, catch_time = 0, gs = 0, ignored = 0, warned = 0;
    std::string clue;     // at most 160 characters
    std::string clueroom; // at most 12 characters
    int tvon = 0, tvch = 1;
    int modem = 0, line = 0, mshop = 0;
    int card = 0;
    std::string cards; // cards 1-3 and their night tariffs as the server lists them
    std::string date;  // at most 64 characters
    int pos_x = kNoHomePosition, pos_z = kNoHomePosition, pos_yaw = 0; // hundredths
};

// [Home message line]
void home_message(HomeLife& life, std::string_view text);
void home_message_update(HomeLife& life, float dt);
// `top_y`: the bottom the overlay leaves for its top panels; `chat_bottom`: the bottom of the chat
// lines in the walking view (the line keeps 6 px below it), else anything at or above top_y - 6.
void draw_home_message(GameState& game, int top_y, int chat_bottom);

// [Needs]
// The needs over dt real seconds of the activity; true when Туалет has just run out.
bool advance_needs(HomeLife& life, Activity kind, float dt);
// One frame: the needs, the local accident while the link is not up, the reminders (when allowed:
// not in a dialogue, the television lesson or asleep) and the activity report.
void needs_update(GameState& game, Activity kind, bool reminders_allowed, float dt);
bool player_is_girl(const GameState& game);

// [Server requests]: HACT with the action and up to three arguments ({action, args...}), only while
// connected.
void hact(GameState& game, std::initializer_list<std::string_view> action_and_args);

// [Actions at home]
void home_wash(GameState& game);
void home_bath(GameState& game);
void home_toilet(GameState& game);
// A telephone chat with a friend has ended.
void home_call_friend(GameState& game, int friend_number);
// Eats one of the fridge's foods (index into kFoods); false when refused.
bool eat_food(GameState& game, int food);

// [Sleep]: the flat moves the view and the player.
bool try_sleep(GameState& game);
void wake_up(GameState& game);
bool should_wake_automatically(const GameState& game);

// [Piggy bank]
void piggy_in(GameState& game);
void piggy_out(GameState& game);
std::string piggy_prompt(const HomeLife& life);

// [Server messages]
void home_apply(HomeLife& life, const dgc::Line& line);
void hev_handle(GameState& game, const dgc::Line& line);
// [Internal: shared by the home's sources]
// printf into a home message (the result is cut at 255 characters).
std::string home_text(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
const char* accident_text(bool girl);

// [Drawing] (home_draw.cpp)
// Bottom left; `mother_line` ("Мама: ...") is the panel's last row when given.
void draw_needs_panel(GameState& game, bool asleep, const char* mother_line);
void toggle_needs_panel(HomeLife& life);
void draw_home_top_bar(GameState& game, const char* room_name);
