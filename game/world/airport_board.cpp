/*
 * Runs the arrivals board. Each frame hall_update_board counts down; on expiry it picks a random
 * row, advances its status, recomposes its text into target and starts a flip timer on every
 * character that differs from shown. board_flip then shows random capitals in those cells until
 * each timer runs out and the target character is copied in. draw_board renders the title, the
 * game clock, an optional player count, the column header and the shown characters, one cell at a
 * time. board_reset must run first so that shown and target hold text.
 */
#include "game/world/airport_board.h"

#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/render/random.h"
#include "game/world/lettering.h"

#include <cmath>
#include <cstdio>

namespace {

// Fields sit at columns 0-6, 8-19, 21-25 and 27-35, with one-space gaps, so the status field ends
// at the last of the 36 columns.
constexpr int kFlightColumn = 0, kFlightWidth = 7, kCityColumn = 8, kCityWidth = 12;
constexpr int kTimeColumn = 21, kStatusColumn = 27, kStatusWidth = 9;
constexpr int kClatterSound = 5;
constexpr float kClatterVolume = 0.35f;
constexpr unsigned char kFirstCapital = 0xC0; // "А" in CP1251; 32 capitals to "Я"

const char* const kStatusText[kStatusCount] = {"ПРИБЫЛ", "ПОСАДКА", "ЗАДЕРЖАН", "ОЖИДАЕТСЯ", "ПО ПЛАНУ"};

// Copies at most width characters, so a longer text is cut off and a shorter one leaves the row's
// spaces in place.
void put_field(std::string& row, int column, int width, const std::string& text) {
    for (int i = 0; i < width && i < static_cast<int>(text.size()); ++i)
        row[static_cast<size_t>(column + i)] = text[static_cast<size_t>(i)];
}

// Reads kBoardColumns characters from text, so text must be at least that long; compose_board_row
// always returns exactly 36.
void store_row(std::array<char, kBoardColumns + 1>& buffer, const std::string& text) {
    for (int c = 0; c < kBoardColumns; ++c) buffer[static_cast<size_t>(c)] = text[static_cast<size_t>(c)];
    buffer[kBoardColumns] = 0;
}

} // namespace

const char* board_status_text(int status) {
    // The double modulo also maps negative statuses into range: -1 gives (-1 + 5) % 5 = 4.
    return kStatusText[((status % kStatusCount) + kStatusCount) % kStatusCount];
}

std::string compose_board_row(const BoardFlight& f) {
    std::string row(kBoardColumns, ' ');
    put_field(row, kFlightColumn, kFlightWidth, f.flight);
    put_field(row, kCityColumn, kCityWidth, f.city);
    char time[16];
    // Hours wrap past midnight: 1450 minutes gives 24 % 24 = 0 and 10, shown as "00:10".
    std::snprintf(time, sizeof time, "%02d:%02d", (f.minutes / 60) % 24, f.minutes % 60);
    put_field(row, kTimeColumn, 5, time);
    put_field(row, kStatusColumn, kStatusWidth, board_status_text(f.status));
    return row;
}

void board_reset(ArrivalsBoard& board) {
    board.flights = {{
        {"DG-2001", "МОСКВА", 845, 0},
        {"AM-0056", "ЕРЕВАН", 870, 1},
        {"NR-1998", "С.-ПЕТЕРБУРГ", 895, 2},
        {"DU-5600", "НОВОСИБИРСК", 910, 3},
        {"FD-5020", "КИЕВ", 930, 4},
        {"ICQ-123", "МИНСК", 955, 3},
    }};
    // The first random change comes 3 seconds after a reset.
    board.countdown = 3;
    for (int r = 0; r < kBoardRows; ++r) {
        const std::string text = compose_board_row(board.flights[static_cast<size_t>(r)]);
        store_row(board.shown[static_cast<size_t>(r)], text);
        store_row(board.target[static_cast<size_t>(r)], text);
        board.flip[static_cast<size_t>(r)].fill(0);
    }
}

bool board_change_row(ArrivalsBoard& board, int row, int step, int delay_minutes) {
    const auto r = static_cast<size_t>(row);
    BoardFlight& flight = board.flights[r];
    // Each time the status lands on delayed, the arrival time moves later again, so delays
    // accumulate.
    flight.status = (flight.status + step) % kStatusCount;
    if (flight.status == kStatusDelayed) flight.minutes += delay_minutes;
    store_row(board.target[r], compose_board_row(flight));
    bool changed = false;
    for (int c = 0; c < kBoardColumns; ++c) {
        const auto i = static_cast<size_t>(c);
        // Unchanged characters keep any timer they already had.
        if (board.target[r][i] == board.shown[r][i]) continue;
        // The timers are staggered, so the row settles from left to right: column 0 runs 0.25 s
        // and column 35 runs 1.125 s.
        board.flip[r][i] = 0.25f + 0.025f * static_cast<float>(c);
        changed = true;
    }
    return changed;
}

void board_flip(ArrivalsBoard& board, float dt) {
    for (size_t r = 0; r < kBoardRows; ++r)
        for (size_t c = 0; c < kBoardColumns; ++c) {
            float& timer = board.flip[r][c];
            if (timer <= 0) continue;
            timer -= dt;
            if (timer > 0) {
                // While its timer runs, a cell shows one of the 32 capitals, picked again every
                // frame.
                board.shown[r][c] = static_cast<char>(kFirstCapital + next_random() % 32);
            } else {
                // Clearing the timer to 0 makes later frames skip the cell.
                timer = 0;
                board.shown[r][c] = board.target[r][c];
            }
        }
}

void hall_update_board(GameState& game, float dt) {
    ArrivalsBoard& board = game.airport.board;
    board.countdown -= dt;
    if (board.countdown <= 0) {
        // The next change waits 5 seconds plus up to 6 more, scaled by random_unit.
        board.countdown = 5 + 6 * random_unit();
        const int row = static_cast<int>(next_random() % kBoardRows);
        // The step is 1 or 2, and a delay adds 15, 20, 25 or 30 minutes.
        const int step = 1 + static_cast<int>(next_random() % 2);
        const int delay = 15 + 5 * static_cast<int>(next_random() % 4);
        // The clatter plays only when at least one character actually changes.
        if (board_change_row(board, row, step, delay)) play_sound(kClatterSound, kClatterVolume);
    }
    board_flip(board, dt);
}

// [Drawing]

namespace {

constexpr float kBoardX = 9.682f; // just in front of the flap cells
constexpr float kBoardStartZ = -3.99f, kCell = 0.18f;
constexpr float kInk = 0.12f, kTitleInk = 0.15f;

void draw_cells(GameState& game, std::string_view text, int first_column, float bottom, float ink,
                uint32_t colour) {
    char one[2] = {0, 0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        one[0] = text[i];
        // Each column is a kCell-wide cell, and the lettering sits at its centre: column 0 is at
        // -3.99 + 0.09 = -3.9.
        const float z =
            kBoardStartZ + kCell * (static_cast<float>(first_column + static_cast<int>(i)) + 0.5f);
        draw_lettering(game.fonts.mono, one, kBoardX, bottom, z, 0, 1, ink, colour, Align::Centre);
    }
}

uint32_t status_colour(int status) {
    if (status == kStatusDelayed) return 0xFF6040;
    if (status == kStatusArrived) return 0x70FF70;
    return 0xFFE070;
}

} // namespace

void draw_board(GameState& game) {
    const ArrivalsBoard& board = game.airport.board;
    draw_cells(game, "ПРИЛЁТ  /  ARRIVALS", 0, 3.97f, kTitleInk, 0xFFD040);
    const float hour = clock_hour(game);
    const int h = static_cast<int>(std::floor(hour));
    // The fractional hour becomes minutes: 13.75 gives 13 and 45, "13:45".
    const int m = static_cast<int>(std::floor((hour - static_cast<float>(h)) * 60));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", h % 24, m % 60);
    draw_cells(game, clock, kBoardColumns - 5, 3.95f, kTitleInk, 0x70FF70);
    if (game.airport.players_online > 0) {
        char online[48];
        std::snprintf(online, sizeof online, "В ИГРЕ СЕЙЧАС: %d", game.airport.players_online);
        draw_cells(game, online, 0, 2.05f, kInk, 0x70FF70);
    }
    draw_cells(game, "РЕЙС    ОТКУДА       ВРЕМЯ СТАТУС", 0, 3.72f, 0.1f, 0x9AA4B0);
    for (int r = 0; r < kBoardRows; ++r) {
        const auto row = static_cast<size_t>(r);
        // Row 0 is drawn highest, with its bottom at 2.38 + 1.1 + 0.05 = 3.53; row 5 sits at 2.43.
        const float bottom = 2.38f + 0.22f * static_cast<float>(5 - r) + 0.05f;
        const uint32_t status = status_colour(board.flights[row].status);
        for (int c = 0; c < kBoardColumns; ++c) {
            const auto col = static_cast<size_t>(c);
            const char ch = board.shown[row][col];
            if (ch == ' ' || ch == 0) continue;
            // A cell that is still flipping is drawn grey, and a settled cell in the status field
            // takes its status colour.
            const uint32_t colour = board.flip[row][col] > 0 ? 0xB0B0A0
                                    : c >= kStatusColumn     ? status
                                                             : 0xF0F0E0;
            draw_cells(game, std::string_view(&board.shown[row][col], 1), c, bottom, kInk, colour);
        }
    }
}
