// The flat's spots: which one is under the gaze, its prompt and what E does there; the television;
// and the view changes the spots ask of the flat's frame.
#pragma once

#include <string>

struct GameState;
struct FlatState;

// The spot under the gaze (-1 for none), chosen by the ray test, else by the aim test.
int flat_pick_spot(const GameState& game);
void flat_pick(GameState& game);
bool spot_active(const GameState& game, int spot);
std::string spot_prompt(const GameState& game, int spot);
void flat_act(GameState& game, int spot);
// Q: the television's channel, or the piggy bank emptied into the pocket.
void flat_q_key(GameState& game);
void flat_update_television(GameState& game, float dt);
void finish_timed_action(GameState& game);

// Provided by the flat's frame.
void flat_set_view(FlatState& flat, int view);
void flat_sit(GameState& game, int spot);
void flat_start_timed(FlatState& flat, int kind, const char* text, float duration);
void flat_go_to_sleep(GameState& game);
void flat_lie_down(GameState& game);
// Opens the dialogue view: a player at the computer or on a seat stands up first.
void flat_begin_dialogue(GameState& game);
void flat_sit_at_computer(GameState& game);
void flat_start_lesson(GameState& game);
