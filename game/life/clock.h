// The game clock: the server's game time once a CLOCK has arrived, else 18:30 of day 80 running at
// ten game seconds per real second.
#pragma once

#include <string>
#include <vector>

struct GameState;

struct ClockState {
    bool synced = false;
    double sync_running_time = 0; // the running time when the CLOCK arrived
    double sync_game_seconds = 0;
    double rate = 10;
    float hour_override = -1; // tours and tests pin the hour; negative: off
};

double clock_seconds(const GameState& game);
float clock_hour(const GameState& game);
int clock_day(const GameState& game);
// "%02d:%02d": the hour and its minute.
std::string clock_time_text(float hour);

// The game's calendar: day 0 is 1 September 2001 and the year stays 2001 (after 31 December the
// days run on from 1 January of the same year).
struct CalendarDate {
    int day_of_year; // 0 = 1 January
    int weekday;     // 0 = Monday
    int month;       // 1..12
    int day;         // 1..31
    int year;
};
CalendarDate calendar(int day);
// "CLOCK" seconds rate; fewer than three fields, or fields that are not numbers in the server's
// ranges, are ignored.
void on_clock_message(GameState& game, const std::vector<std::string>& fields);
