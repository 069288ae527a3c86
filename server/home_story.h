// The computer story, the mother and the curfew on the server: their home actions (rows of
// apply_hact's table), what the game clock brings about by itself, and their keys of the HOME line.
#pragma once

#include "home.h"

#include <string>
#include <string_view>
#include <vector>

// A new account's mother and curfew at `game_seconds`.
void start_story(HomeState& home, const HomeEconomy& economy, double game_seconds);

struct StoryTick {
    std::vector<std::vector<std::string>> events; // HEV lines without the name
    bool changed = false;                         // also quiet changes: a new day, a new morning
};
// What time brings about: the day's pocket-money requests afresh, the morning that ends the
// night's watch and gives the cable back, the modem the mother went to buy, the errand that failed
// at closing time.
StoryTick story_clock(HomeState& home, const HomeEconomy& economy, double game_seconds);

// The HOME keys of the story, the mother and the curfew, added to `fields`.
void append_story_fields(const HomeState& home, double game_seconds, std::vector<std::string>& fields);

// The mother's answer to a request for pocket money, as the HEV "money" fields (amount, verdict);
// granted money is in the pocket. `bad_marks`: marks waiting to be put right, which hold it back.
std::vector<std::string> ask_money(HomeState& home, const HomeEconomy& economy, double game_seconds,
                                   int bad_marks);
// The loaf handed over for an errand that is on: paid and ended when the loaf is there, else the
// event that it is not.
HactResult hand_over_loaf(HomeState& home, const HomeEconomy& economy, bool loaf);

// The room ("liv", "kit", ...) a hiding place is in; empty for an unknown place.
std::string_view hiding_room(std::string_view place);
// The clue the player hears when the cable is hidden in that room.
std::string_view room_clue(std::string_view room);
