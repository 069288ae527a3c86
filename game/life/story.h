// The computer's story at home: the surprise gift, the lesson's end, the modem bought and cabled,
// the telephone line, the curfew with the night check, the hidden cable and its search, and the
// task line that says what to do next.
#pragma once

#include "common/dgc.h"
#include "game/life/story_rules.h"

#include <array>
#include <string>

struct GameState;

enum SurpriseStep : int { SurpriseNone, SurpriseWaiting, SurpriseComing, SurprisePlaced, SurpriseTalking };
enum SearchPhase : int { SearchNone, SearchWaitSleep = 2, SearchOpen = 3, SearchWoke = 4 };

struct PlugState {
    int x = 0, y = 0; // panel coordinates of its centre
    bool fitted = false;
};

struct StoryState {
    int surprise = SurpriseNone;
    float surprise_clock = 0; // seconds in the current step
    float door_note = 0;      // seconds until the "wait in the room" note again
    bool computer_shown = false;

    double modem_due = -1; // game seconds when a local purchase ends; negative: none

    // Cabling view.
    std::array<PlugState, kCablePlugs> plugs{};
    int dragging = -1;
    bool wire_only = false; // the telephone wire's step
    std::string hint;
    float hint_time = 0;

    // Curfew.
    bool warned = false, ignored = false;
    double check_at = -1; // game seconds of her check; negative: none
    int catch_seen = 0;   // the server's check ("catch") it was taken from
    bool confiscated = false;
    std::string room, clue; // where she hid the cable, what the player hears
    int search = SearchNone;
    float noise = 0;
    float listen = -1;     // seconds until the clue is heard; negative: none
    float held_note = 0;   // seconds until the held-door note again
    float asleep_for = 0;  // seconds she has slept during the search's wait
    int warned_day = -1;   // the game day the bedtime scene ran
    float last_walked = 0; // the player's walked metres at the last noise update
    int searched = -1;     // the hiding place being searched

    bool staged = false; // a tour took the story as played: the mother comes to nobody with it
    bool been_online = false, booted = false; // as settings.ini kept them at the flat's entry
    TaskLine task;
};

// [Frame]
void story_enter(GameState& game);
void story_home_arrived(GameState& game);
void story_update(GameState& game, float dt);
// The lesson's programme has ended.
void story_lesson_done(GameState& game);
// The surprise holds the player in his room (door 0 locked) and hides the computer.
bool surprise_running(const GameState& game);

// [Spots]
void cabling_open(GameState& game, bool wire_only);
void cabling_frame(GameState& game); // the view's input
void cabling_drop(GameState& game, int plug, int x, int y);
void socket_act(GameState& game);
void line_pulled(GameState& game); // the timed pull has ended
void search_place(GameState& game, int place);
void search_done(GameState& game); // the timed search has ended
bool search_open(const GameState& game);

// [Dialogues] The story's answers, and the end of a walk of hers that the story asked for.
void story_answer(GameState& game, int id, int index);
void story_mother_arrived(GameState& game);
// 22:00: she comes to send the player to bed, unless he has been warned, ignored her or sleeps.
void story_bedtime_due(GameState& game);
// Noon: the night's warning is forgotten.
void story_morning_reset(GameState& game);
// Tours that photograph the flat or the computer take the story as played up to the computer given
// (and the lesson watched): the surprise is skipped and the server told.
void story_stage(GameState& game, bool lesson);
// ... and the modem bought, cabled and on the line (the server's gift must have come).
void story_stage_modem(GameState& game);
// The computer stands on the desk (from the surprise's moment on).
bool computer_on_desk(const GameState& game);

// [Events] hidden, found, cable_back, let_go, modem_gift; false for others.
bool story_event(GameState& game, const dgc::Line& line);

// The line's state changed while on-line: drops the connection with the reason when it is given.
void story_line_changed(GameState& game, const char* reason);

// [Drawing]
void draw_cabling(GameState& game);
void draw_task_line(GameState& game);
// The search's noise against the level that wakes her.
void draw_noise_meter(GameState& game);
