// [Internal: shared by passport control's sources]
#pragma once

struct GameState;

// The conversation option under a screen point (0-based), or -1.
int talk_option_at(const GameState& game, int x, int y);
// The forms' buttons: submit the open form, or go back to the window.
void passport_submit(GameState& game);
void passport_back(GameState& game);
// Day, month and year of a day of the game calendar (day 0 is 1 September 2001).
void calendar_date(int day, int& d, int& m, int& y);
