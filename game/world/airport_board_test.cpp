/*
 * Tests the arrivals board model. It checks the rows board_reset lays out, how compose_board_row
 * packs a flight into fixed-width fields, and how board_change_row steps a status and delays a
 * time. It also checks which cells a change sets flipping and with what stagger, how board_flip
 * settles shown text onto target text, and how hall_update_board's countdown fires one change at a
 * time. A board keeps parallel shown and target rows plus a timer per cell, and the helpers
 * compare the two rows as strings of kBoardColumns bytes. Tests that depend on chance seed the
 * random source first, so their draws repeat from run to run.
 */
#include "game/world/airport_board.h"

#include "game/game_state.h"
#include "game/render/random.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Each row array holds kBoardColumns bytes plus one more; only the first kBoardColumns take part
// in a comparison.
std::string row_text(const std::array<char, kBoardColumns + 1>& row) {
    return std::string(row.data(), kBoardColumns);
}

// True when every shown row equals its target row byte for byte.
bool settled(const ArrivalsBoard& board) {
    for (int r = 0; r < kBoardRows; ++r)
        if (row_text(board.shown[static_cast<size_t>(r)]) != row_text(board.target[static_cast<size_t>(r)]))
            return false;
    return true;
}

TEST(ArrivalsBoard, RowsAreLaidOutInTheirColumns) {
    ArrivalsBoard board;
    board_reset(board);
    // The truncation case below shows the field widths: the code keeps 7 characters and the city
    // 12, then come a 5-character time and a 9-character status, each field followed by one space,
    // 36 columns in all.
    EXPECT_EQ(row_text(board.shown[2]), "NR-1998 С.-ПЕТЕРБУРГ 14:55 ЗАДЕРЖАН ");
    EXPECT_EQ(row_text(board.shown[3]), "DU-5600 НОВОСИБИРСК  15:10 ОЖИДАЕТСЯ");
    EXPECT_EQ(row_text(board.target[5]), "ICQ-123 МИНСК        15:55 ОЖИДАЕТСЯ");
    // The reset arms the countdown at 3, so the first automatic change comes three seconds in, as
    // the countdown test relies on.
    EXPECT_EQ(board.countdown, 3);
    // Longer fields are cut to their width.
    EXPECT_EQ(compose_board_row({"ABCDEFGHIJ", "ПЕТРОПАВЛОВСК", 0, 4}),
              "ABCDEFG ПЕТРОПАВЛОВС 00:00 ПО ПЛАНУ ");
}

TEST(ArrivalsBoard, ADelayMovesTheTimeLaterAndHoursWrap) {
    ArrivalsBoard board;
    board_reset(board);
    // 23:50 plus 30 minutes gives 24*60+20 = 1460 minutes. The stored time is not wrapped; only
    // the displayed hour is, so the row reads 00:20.
    board.flights[4] = {"FD-5020", "КИЕВ", 23 * 60 + 50, 1};
    // The arguments after the row are a status step and minutes of delay. Stepping status 1 by one
    // lands on kStatusDelayed, so the 30 minutes are added.
    ASSERT_TRUE(board_change_row(board, 4, 1, 30));
    EXPECT_EQ(board.flights[4].status, kStatusDelayed);
    EXPECT_EQ(board.flights[4].minutes, 24 * 60 + 20);
    EXPECT_EQ(row_text(board.target[4]), "FD-5020 КИЕВ         00:20 ЗАДЕРЖАН ");
    // Another delay adds again; a status that is not the delay leaves the time alone.
    board_change_row(board, 4, 1, 0);
    // Three more single steps walk the status round to 0, as the note on the next call says; none
    // of them is the delay.
    board_change_row(board, 4, 1, 0);
    board_change_row(board, 4, 1, 0);
    board_change_row(board, 4, 2, 15); // 0 + 2: delayed again
    EXPECT_EQ(board.flights[4].status, kStatusDelayed);
    // 1460 + 15 = 1475 = 24*60+35.
    EXPECT_EQ(board.flights[4].minutes, 24 * 60 + 35);
    // Two more steps reach status 4, which is not the delay, so the 25 minutes are ignored.
    board_change_row(board, 4, 2, 25);
    EXPECT_EQ(board.flights[4].status, 4);
    EXPECT_EQ(board.flights[4].minutes, 24 * 60 + 35);
}

TEST(ArrivalsBoard, OnlyChangedCharactersFlip) {
    ArrivalsBoard board;
    board_reset(board);
    // Shown "ПРИБЫЛ   ", now "ПО ПЛАНУ ": the first and the last column stay.
    board.flights[0].status = 3;
    // Row 0 gets status 3 without being redrawn, so the step to 4 is compared against the text
    // already shown.
    ASSERT_TRUE(board_change_row(board, 0, 1, 20));
    for (int c = 0; c < kBoardColumns; ++c) {
        const float timer = board.flip[0][static_cast<size_t>(c)];
        // Only columns 28..34 differ. Each gets a timer of 0.25 + 0.025 per column, so column 28
        // starts at 0.95 and column 34 at 1.1. Unchanged cells keep 0.
        if (c >= 28 && c <= 34)
            EXPECT_FLOAT_EQ(timer, 0.25f + 0.025f * static_cast<float>(c)) << c;
        else
            EXPECT_EQ(timer, 0) << c;
    }
    // A change touches only the timers of its own row.
    for (int r = 1; r < kBoardRows; ++r) EXPECT_EQ(board.flip[static_cast<size_t>(r)][30], 0);
}

TEST(ArrivalsBoard, FlippingShowsCapitalsUntilTheTargetWins) {
    // A fixed seed makes any random draws inside board_flip repeat.
    seed_random(11);
    ArrivalsBoard board;
    board_reset(board);
    board_change_row(board, 2, 1, 20);
    // After 0.1 s, every cell still flipping shows a byte of 0xC0 or above, whatever its target
    // byte.
    board_flip(board, 0.1f);
    for (int c = 27; c < kBoardColumns; ++c) {
        const auto ch = static_cast<unsigned char>(board.shown[2][static_cast<size_t>(c)]);
        if (board.flip[2][static_cast<size_t>(c)] > 0) {
            EXPECT_GE(ch, 0xC0) << c;
        }
    }
    // A second change of the same row before the letters settle restarts them.
    board_change_row(board, 2, 2, 20);
    // The timer goes back to its full 0.25 + 0.025 × 35 = 1.125, not to what was left after the
    // 0.1 s flip.
    EXPECT_FLOAT_EQ(board.flip[2][35], 0.25f + 0.025f * 35);
    // 40 frames of 0.03 s make 1.2 s, just over the longest timer of 1.125, and the loop stops
    // early once the board is settled.
    for (int frame = 0; frame < 40 && !settled(board); ++frame) board_flip(board, 0.03f);
    EXPECT_TRUE(settled(board));
    // Once settled, the shown text is exactly what compose_board_row makes of the row's final
    // flight.
    EXPECT_EQ(row_text(board.shown[2]), compose_board_row(board.flights[2]));
}

TEST(ArrivalsBoard, TheCountdownPicksAChangeEveryFiveToElevenSeconds) {
    // The seed fixes which row and which step the countdown picks.
    seed_random(3);
    auto game = std::make_unique<GameState>();
    ArrivalsBoard& board = game->airport.board;
    board_reset(board);
    // A copy made before any update, so the one changed row can be found.
    const ArrivalsBoard before = board;
    // 2.9 s leaves 0.1 of the 3-second countdown, so nothing has changed yet.
    hall_update_board(*game, 2.9f);
    EXPECT_EQ(board.flights[0].status, before.flights[0].status);
    // The countdown runs out within these four 0.05 s steps and is rearmed between 5 and 11. The
    // remaining steps take off at most 0.2 more, hence the 5 - 0.2 bound.
    for (int i = 0; i < 4; ++i) hall_update_board(*game, 0.05f);
    EXPECT_GE(board.countdown, 5 - 0.2f);
    EXPECT_LE(board.countdown, 11);
    int changed = 0;
    for (int r = 0; r < kBoardRows; ++r) {
        const auto row = static_cast<size_t>(r);
        if (board.flights[row].status == before.flights[row].status) continue;
        ++changed;
        // The step is taken modulo kStatusCount, so a wrap still counts as 1 or 2. From
        // kStatusCount-1, one step gives 0, and (0 - (kStatusCount-1) + kStatusCount) %
        // kStatusCount = 1.
        const int step =
            (board.flights[row].status - before.flights[row].status + kStatusCount) % kStatusCount;
        EXPECT_TRUE(step == 1 || step == 2) << step;
    }
    // Exactly one row changes each time the countdown runs out.
    EXPECT_EQ(changed, 1);
}

} // namespace
