// The mother at home: her day through the flat, her walk, her dialogues with the player, pocket
// money, the bread errand, the diary, the school mornings, the telephone calls and her events.
#pragma once

#include "common/dgc.h"
#include "game/life/dialogue.h"
#include "game/life/mother_rules.h"

#include <string>
#include <string_view>
#include <vector>

struct GameState;

// What an answer to her current dialogue means.
enum MotherDialogueId : int {
    TalkNone,
    TalkMenu,
    TalkCoverReceiver,
    TalkPlain,     // one closing answer, nothing follows
    TalkMoneyWait, // "Ну-ка, ну-ка..." while the server answers
    TalkErrandOffer,
    TalkLoafThanks,
    TalkDiaryOffer,
    TalkWakeUp,
    TalkWakeAgain,
    TalkScolding,
    TalkAuntCall,
    TalkFatherCall,
    TalkFatherGoodbye,
    TalkSurprise, // the surprise chain: line number in `chain`
    TalkBedtime,
    TalkCaught,
    TalkCaughtCable,
    TalkWandering,
    TalkModemBack,
    TalkModemDeal,
    TalkStoryPlain, // the story's one-answer lines
};

struct MotherState {
    float x = 6, z = 6, yaw = 0;
    int pose = MotherStanding;
    bool walking = false;
    float anim = 0;    // seconds, for the walk and the poses
    float stepped = 0; // metres since the last footstep
    MotherPath path;
    int next = 0; // the path point walked to
    int scene = SceneSchedule;
    bool out = true; // not in the flat
    int activity = -1, place = -1;
    float hurry_after = 0; // scenes that walk fast

    HomeDialogue dialogue;
    HomeDialogue coming; // opened when she reaches the player (scene 8 and the scenes that come)
    int chain = 0;       // the surprise's line
    FlatPoint goal{};    // where the walk to the player was planned to

    bool tv_on_by_her = false;
    bool phone_ringing = false; // the telephone rings for her
    int phone_cut_slot = -1;    // game day x 100 + slot start of a telephone slot the player cut short
    int phone_asked_slot = -1;  // ... in which the player has already asked once
    float money_wait = -1;      // seconds waiting for the pocket-money verdict; negative: none
    float since_approach = 1e9f;
    int errand_offer_day = -1, diary_day = -1, father_day = -1;
    float father_ring = -1; // seconds the father's call has been ringing; negative: not ringing
    int woken_day = -1;
    int morning = 0;         // 0 nothing yet, 1 snoozed once, 2 done for the morning
    float snooze_until = -1; // hour of the second wake-up
    int scold = 0;           // lessons missed, for the scolding
    double last_talk = -1e9; // game seconds of the last talk (local Общение without the link)
    float sweep_wait = 0, murmur_wait = 0;
};

// [Frame]
void mother_enter(GameState& game);
// The first HOME of an entry: she is at home and her story flags are known.
void mother_home_arrived(GameState& game);
void mother_update(GameState& game, float dt);
// Runs the open dialogue's input; true while it holds the screen.
bool mother_dialogue_frame(GameState& game, float dt);

// [Dialogues]
void mother_say(GameState& game, int id, std::string_view speaker, std::string_view text,
                std::vector<std::string> answers);
// She walks up to the player, then says it.
void mother_come(GameState& game, int id, std::string_view text, std::vector<std::string> answers,
                 int scene = SceneComing);
void mother_answer(GameState& game, int index);
// E on her.
void mother_talk(GameState& game);
// E on the telephone: an answered call, or false when nothing rings.
bool mother_telephone(GameState& game);

// [Queries]
bool mother_free(const GameState& game); // home, awake, not busy, not in a scene
bool mother_asleep(const MotherState& m);
bool mother_cooking(const MotherState& m);
bool mother_on_phone(const MotherState& m);
std::string mother_status(const GameState& game); // "Мама: %s" for the needs panel
// The schedule slot she should be in now.
ScheduleSlot mother_slot(const GameState& game);
void mother_walk_to(MotherState& m, float x, float z);

// [Events] HEV money, errand, diary, school, restock, cooked, dad; false for others.
bool mother_event(GameState& game, const dgc::Line& line);
// ERR for HACT: a pending pocket-money request is answered as "busy".
void mother_refused(GameState& game);

// [Drawing]
void draw_mother(GameState& game);
void draw_mother_face(GameState& game);
