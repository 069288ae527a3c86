// The arrivals board: six flights whose statuses change at random, shown in split-flap letters
// that clatter through random capitals before settling on the new text.
#pragma once

#include <array>
#include <string>

struct GameState;

inline constexpr int kBoardRows = 6, kBoardColumns = 36;
inline constexpr int kStatusArrived = 0, kStatusDelayed = 2, kStatusCount = 5;

struct BoardFlight {
    std::string flight; // 7 characters at most
    std::string city;   // 12 at most
    int minutes;        // arrival, minutes after midnight (may pass 24 hours)
    int status;         // 0-4
};

struct ArrivalsBoard {
    std::array<BoardFlight, kBoardRows> flights;
    float countdown = 3; // seconds to the next status change
    std::array<std::array<char, kBoardColumns + 1>, kBoardRows> shown{}, target{};
    std::array<std::array<float, kBoardColumns>, kBoardRows> flip{}; // seconds left per character
};

const char* board_status_text(int status);
// The row's 36 characters: flight, city, time "%02d:%02d" and status in their columns.
std::string compose_board_row(const BoardFlight& flight);
// The initial flights; shown and target both hold their text.
void board_reset(ArrivalsBoard& board);
// Applies a status change to the row: advance by `step` (1 or 2), a delay adds `delay_minutes`,
// the row is re-composed and every changed character starts flipping. True when any changed.
bool board_change_row(ArrivalsBoard& board, int row, int step, int delay_minutes);
// One frame: the countdown, a random change when it runs out (with the clatter), the flipping.
void hall_update_board(GameState& game, float dt);
// The flipping only: a running character shows random capitals and settles on the target.
void board_flip(ArrivalsBoard& board, float dt);

// The lettering on the board wall, the game clock and the number of players on line.
void draw_board(GameState& game);
