/*
 * Implements the rules declared in mines_rules.h as functions over a Game, Settings and Champions
 * that the caller owns. A Game starts from new_game with no mines. The first open_cell in state
 * NotStarted places them around the clicked cell. After that, open_cell and chord open cells
 * through flood_fill and finish in lose or settle, which set the final state and end_ms. pointer
 * turns one frame of mouse input into at most one call of chord, cycle_mark or open_cell, keeping
 * button history in PointerMemory; the display functions derive counters, timer, face and each
 * cell's Look from the same Game, and read_settings and settings_entries map Settings to and from
 * ini keys.
 */
#include "game/pc/mines/mines_rules.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace mines {

using app_settings::ini_int;

namespace {

// The largest board's cell count, 16 * 30 = 480, which is the size of Game::cells and of the
// shuffle array in place_mines.
constexpr int kCells = kMaxRows * kMaxColumns;
// Every cell opens once and only an opened cell without a number pushes its up to eight
// neighbours, so the fill never holds more than 1 + 8 * kCells entries.
constexpr int kFillStack = 6480;
// Breaks the build if the row or column limits ever grow past what the fixed fill stack can hold.
static_assert(1 + 8 * kCells <= kFillStack);

// A fixed level: its index in kLevelTable is the level number 0-2 that level_name, level_field and
// Champions use.
struct Level {
    const char* name;
    Field field;
};
constexpr std::array<Level, kLevels> kLevelTable{{
    {"Новичок", {9, 9, 10}},
    {"Любитель", {16, 16, 40}},
    {"Профессионал", {16, 30, 99}},
}};

// Calls `visit(row, column)` for each of the up to eight neighbours inside the board.
template <typename Visit>
void for_neighbours(const Game& game, int row, int column, Visit visit) {
    // Walks the 3x3 block in row-major order, skipping the centre and off-board cells, so a corner
    // gets 3 visits, an edge cell 5 and an inner cell 8. chord relies on this order to choose
    // which mine explodes.
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = column - 1; c <= column + 1; ++c)
            if ((r != row || c != column) && game.inside(r, c)) visit(r, c);
}

// A partial Fisher-Yates shuffle of every cell but the clicked one: bounded whatever the count.
void place_mines(Game& game, int row, int column, const Random& random) {
    const int total = game.field.rows * game.field.columns;
    // The clicked cell's row-major index, for example 1 * 9 + 2 = 11 for (1, 2) on a 9x9 board.
    const int safe = row * game.field.columns + column;
    std::array<int16_t, kCells> spots;
    // spots ends up holding every other index in ascending order, and free ends as total - 1.
    int free = 0;
    for (int i = 0; i < total; ++i)
        if (i != safe) spots[free++] = static_cast<int16_t>(i);
    // clamp_field already leaves at least one free cell, so this normally equals field.mines; the
    // min only guards a larger count.
    const int mines = std::min(game.field.mines, free);
    for (int i = 0; i < mines; ++i) {
        // Picks uniformly from the not-yet-chosen tail [i, free) and swaps the pick to position i,
        // so no cell is chosen twice. With a source that always returns 0, pick is i each time,
        // and the mines fill the first cells in order, skipping the clicked one.
        const int pick = i + static_cast<int>(random() % static_cast<uint32_t>(free - i));
        std::swap(spots[i], spots[pick]);
        game.cells[spots[i]].mine = true;
    }
    // Counts are computed only after every mine is placed, and mine cells get a count too.
    for (int r = 0; r < game.field.rows; ++r)
        for (int c = 0; c < game.field.columns; ++c) {
            int count = 0;
            for_neighbours(game, r, c, [&](int nr, int nc) { count += game.at(nr, nc).mine; });
            game.at(r, c).count = static_cast<uint8_t>(count);
        }
}

// A cell that opening or filling may still act on; a "?" mark does not block it, only a flag does.
bool closed_and_unflagged(const Cell& cell) {
    return !cell.opened && cell.mark != Mark::Flag;
}

// An iterative fill on a fixed-size stack, so a full 480-cell empty board needs no recursion or
// allocation.
void flood_fill(Game& game, int row, int column) {
    std::array<int16_t, kFillStack> stack;
    int top = 0;
    stack[top++] = static_cast<int16_t>(row * game.field.columns + column);
    while (top > 0) {
        // A cell can be pushed by several zero neighbours before it is popped. The check at pop
        // time skips such repeats and any flagged cell.
        const int at = stack[--top];
        Cell& cell = game.cells[at];
        if (!closed_and_unflagged(cell)) continue;
        // A "?" cell opens with its mark left in place; look tests opened first, so it shows its
        // number.
        cell.opened = true;
        // Numbers open but do not spread. A zero cell has no mine neighbours, so spreading only
        // from zeros never pushes a mine.
        if (cell.count != 0 || cell.mine) continue;
        for_neighbours(game, at / game.field.columns, at % game.field.columns, [&](int r, int c) {
            // Filtering before pushing keeps the stack within the bound stated above kFillStack.
            if (!closed_and_unflagged(game.at(r, c))) return;
            assert(top < kFillStack);
            stack[top++] = static_cast<int16_t>(r * game.field.columns + c);
        });
    }
}

Outcome lose(Game& game, int row, int column, uint32_t now) {
    game.state = State::Lost;
    game.end_ms = now;
    game.exploded_row = row;
    game.exploded_column = column;
    // Reveals only unflagged mines. Flagged mines stay closed and still show a flag, and look
    // turns flags on free cells into WrongFlag.
    for (Cell& cell : game.cells)
        if (cell.mine && cell.mark != Mark::Flag) cell.opened = true;
    return Outcome::Lost;
}

// After an opening: a win when no closed cell without a mine is left.
Outcome settle(Game& game, uint32_t now) {
    const int total = game.field.rows * game.field.columns;
    // Only the field's cells are scanned; the rest of the fixed array stays default and must not
    // count as unopened.
    for (int i = 0; i < total; ++i)
        if (!game.cells[i].mine && !game.cells[i].opened) return Outcome::Opened;
    game.state = State::Won;
    game.end_ms = now;
    // Flags every mine, so a won board shows no closed unmarked mine.
    for (Cell& cell : game.cells)
        if (cell.mine) cell.mark = Mark::Flag;
    return Outcome::Won;
}

bool in_game(const Game& game) {
    return game.state == State::NotStarted || game.state == State::Playing;
}

// An empty name becomes kAnonymous. Otherwise substr keeps at most kNameLimit bytes, and a shorter
// name passes through whole.
std::string cut_name(std::string_view name) {
    return name.empty() ? std::string(kAnonymous) : std::string(name.substr(0, kNameLimit));
}

} // namespace

// [Levels]

Field clamp_field(int rows, int columns, int mines) {
    Field f;
    f.rows = std::clamp(rows, kMinRows, kMaxRows);
    f.columns = std::clamp(columns, kMinColumns, kMaxColumns);
    // The upper bound (rows - 1) * (columns - 1) is at least 8 * 8 = 64 on the smallest field,
    // above kMinMines, so std::clamp always gets low <= high; 16x30 allows 435.
    f.mines = std::clamp(mines, kMinMines, (f.rows - 1) * (f.columns - 1));
    return f;
}

Field read_field(std::string_view rows, std::string_view columns, std::string_view mines) {
    // Reads leading digits only and stops at the first other character, so "12a" is 12 and "" is
    // 0. The 99999 cap on each step keeps n from overflowing before clamp_field.
    const auto number = [](std::string_view digits) {
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') break;
            n = std::min(n * 10 + (c - '0'), 99999);
        }
        return n;
    };
    return clamp_field(number(rows), number(columns), number(mines));
}

const char* level_name(int level) {
    return level >= 0 && level < kLevels ? kLevelTable[level].name : "";
}

Field level_field(int level, const Field& custom) {
    // Any level outside 0-2, negative ones included, yields the custom field.
    return level >= 0 && level < kLevels ? kLevelTable[level].field : custom;
}

// [Board]

void new_game(Game& game, const Field& field) {
    // Resets every cell, the state, both times and the exploded position, and then clamps the
    // requested field.
    game = Game{};
    game.field = clamp_field(field.rows, field.columns, field.mines);
}

// [Play]

Outcome open_cell(Game& game, int row, int column, uint32_t now, const Random& random) {
    if (!in_game(game) || !game.inside(row, column)) return Outcome::Nothing;
    Cell& cell = game.at(row, column);
    // Tested before placement, so opening a flagged cell as the first move leaves the game
    // NotStarted with no mines.
    if (!closed_and_unflagged(cell)) return Outcome::Nothing;
    if (game.state == State::NotStarted) {
        // The clicked cell is excluded from placement, so the mine test below cannot fire on a
        // first click.
        place_mines(game, row, column, random);
        game.state = State::Playing;
        game.start_ms = now;
    }
    if (cell.mine) return lose(game, row, column, now);
    flood_fill(game, row, column);
    return settle(game, now);
}

Outcome chord(Game& game, int row, int column, uint32_t now) {
    // Only while Playing: before the first opening there are no mines or counts to chord on.
    if (game.state != State::Playing || !game.inside(row, column)) return Outcome::Nothing;
    const Cell& cell = game.at(row, column);
    if (!cell.opened || cell.count == 0 || cell.mine) return Outcome::Nothing;
    int flags = 0;
    for_neighbours(game, row, column, [&](int r, int c) { flags += game.at(r, c).mark == Mark::Flag; });
    // Flags are counted whether or not they are right, so only their number must match: a 2 with
    // one flag does nothing.
    if (flags != cell.count) return Outcome::Nothing;

    int mine_row = -1, mine_column = -1;
    for_neighbours(game, row, column, [&](int r, int c) {
        // Keeps the first unflagged mine in the neighbour walk's row-major order; the -1 sentinel
        // means none was found.
        if (mine_row < 0 && closed_and_unflagged(game.at(r, c)) && game.at(r, c).mine) {
            mine_row = r;
            mine_column = c;
        }
    });
    if (mine_row >= 0) return lose(game, mine_row, mine_column, now);

    bool opened = false;
    // Each still-closed neighbour is filled; one already opened by an earlier fill in this loop
    // fails the check and is skipped. When nothing opens, settle is not run and the result is
    // Nothing.
    for_neighbours(game, row, column, [&](int r, int c) {
        if (!closed_and_unflagged(game.at(r, c))) return;
        flood_fill(game, r, c);
        opened = true;
    });
    return opened ? settle(game, now) : Outcome::Nothing;
}

bool cycle_mark(Game& game, int row, int column, bool marks_allowed) {
    if (!in_game(game) || !game.inside(row, column)) return false;
    Cell& cell = game.at(row, column);
    // Marks only go on closed cells, and the in_game check above rejects finished games.
    if (cell.opened) return false;
    switch (cell.mark) {
        case Mark::None:
            cell.mark = Mark::Flag;
            break;
        case Mark::Flag:
            cell.mark = marks_allowed ? Mark::Question : Mark::None;
            break;
        case Mark::Question:
            cell.mark = Mark::None;
            break;
    }
    return true;
}

void clear_question_marks(Game& game) {
    for (Cell& cell : game.cells)
        if (cell.mark == Mark::Question) cell.mark = Mark::None;
}

// [Pointer]

PointerResult pointer(Game& game, PointerMemory& memory, const Pointer& input, bool marks_allowed,
                      uint32_t now, const Random& random) {
    // A press is an edge: the right button is down now and was not down last frame.
    const bool right_press = input.right && !memory.right_was_down;
    // Updated before any early return, so frames with the pointer off the board still keep the
    // history right.
    memory.right_was_down = input.right;
    PointerResult result;
    if (!game.inside(input.row, input.column)) return result;
    const bool opened = game.at(input.row, input.column).opened;

    const bool shift_click = input.left_click && input.shift;
    if (right_press || shift_click) {
        if (!in_game(game)) return result;
        // A Shift click holds left as part of the click itself, so it is excluded from chording
        // and always cycles the mark.
        if (input.left && !shift_click)
            result.outcome = chord(game, input.row, input.column, now);
        else
            result.mark_changed = cycle_mark(game, input.row, input.column, marks_allowed);
        return result;
    }
    if (input.left_click) {
        // open_cell does nothing on an opened cell, so a plain left click on a number returns
        // Nothing.
        result.outcome = (input.right || input.middle) && opened
                             ? chord(game, input.row, input.column, now)
                             : open_cell(game, input.row, input.column, now, random);
        return result;
    }
    if (input.middle && opened &&
        (!memory.middle_chorded || now - memory.last_middle_chord_ms >= kMiddleChordGap)) {
        memory.middle_chorded = true;
        memory.last_middle_chord_ms = now;
        result.outcome = chord(game, input.row, input.column, now);
    }
    return result;
}

// [Display]

int mines_left(const Game& game) {
    int flags = 0;
    // Counting over the whole array is harmless, because cells outside the field are never marked.
    for (const Cell& cell : game.cells) flags += cell.mark == Mark::Flag;
    return game.field.mines - flags;
}

std::string counter_text(int value) {
    char text[8];
    if (value < 0)
        std::snprintf(text, sizeof text, "-%02d", std::min(-value, 99));
    else
        std::snprintf(text, sizeof text, "%03d", std::min(value, 999));
    return text;
}

int timer_value(const Game& game, uint32_t now) {
    if (game.state == State::NotStarted) return 0;
    const uint32_t to = game.state == State::Playing ? now : game.end_ms;
    // The +1 makes the first second read 1. Unsigned subtraction survives the clock wrapping. For
    // example, start 1000 and end 13300 give 12300 / 1000 + 1 = 13, capped at 999.
    return static_cast<int>(std::min<uint32_t>((to - game.start_ms) / 1000 + 1, kNoTime));
}

int game_seconds(const Game& game) {
    // No +1 here: 12300 ms records 12. With start 4294966000 and end 3000 the difference wraps to
    // 4296 ms, or 4 seconds.
    return static_cast<int>(std::min<uint32_t>((game.end_ms - game.start_ms) / 1000, kNoTime));
}

Face face(const Game& game, bool pressing) {
    switch (game.state) {
        case State::Won:
            return Face::Cool;
        case State::Lost:
            return Face::Dead;
        default:
            return pressing ? Face::Surprised : Face::Smile;
    }
}

Look look(const Game& game, int row, int column) {
    const Cell& cell = game.at(row, column);
    if (cell.opened) {
        if (!cell.mine) return Look::Number;
        // The exploded mine is the one whose position lose stored; every other opened mine draws
        // plainly.
        return row == game.exploded_row && column == game.exploded_column ? Look::Exploded : Look::Mine;
    }
    switch (cell.mark) {
        case Mark::Flag:
            return game.state == State::Lost && !cell.mine ? Look::WrongFlag : Look::Flag;
        case Mark::Question:
            return Look::Question;
        default:
            return Look::Closed;
    }
}

// [Best times]

bool record_time(Champions& champions, int level, int seconds) {
    // Only a strictly lower time replaces the best, so an equal time returns false. Levels outside
    // 0-2 never record, and the holder's name is left unchanged here.
    if (level < 0 || level >= kLevels || seconds >= champions.time[level]) return false;
    champions.time[level] = seconds;
    return true;
}

void set_champion_name(Champions& champions, int level, std::string_view name) {
    if (level >= 0 && level < kLevels) champions.name[level] = cut_name(name);
}

void reset_champions(Champions& champions) {
    champions = Champions{};
}

std::string record_prompt(int level) {
    return std::string("У вас самое быстрое время для уровня «") + level_name(level) + "». Введите ваше имя:";
}

// [Settings]

Field current_field(const Settings& settings) {
    return level_field(settings.difficulty, settings.custom);
}

void toggle_marks(Settings& settings, Game& game) {
    settings.marks = !settings.marks;
    // Turning marks on leaves the board alone; turning them off clears only "?" marks and keeps
    // flags.
    if (!settings.marks) clear_question_marks(game);
}

Settings read_settings(const IniLookup& get) {
    Settings s;
    s.difficulty = ini_int(get, "difficulty", 0);
    // Values outside 0 to kCustomLevel fall back to the first level.
    if (s.difficulty < 0 || s.difficulty > kCustomLevel) s.difficulty = 0;
    s.custom = clamp_field(ini_int(get, "height", 16), ini_int(get, "width", 30), ini_int(get, "mines", 99));
    s.marks = ini_int(get, "mark", 1) != 0;
    s.sound = ini_int(get, "sound", 0) != 0;
    static constexpr const char* kTimeKeys[kLevels] = {"time0", "time1", "time2"};
    static constexpr const char* kOldKeys[kLevels] = {"best0", "best1", nullptr};
    static constexpr const char* kNameKeys[kLevels] = {"name0", "name1", "name2"};
    for (int level = 0; level < kLevels; ++level) {
        // A missing time key reads as kNoTime, so the older key is tried both when the key is
        // absent and when it holds 999. Level 2 has no older key.
        int time = ini_int(get, kTimeKeys[level], kNoTime);
        if (time == kNoTime && kOldKeys[level]) time = ini_int(get, kOldKeys[level], kNoTime);
        // Out-of-range stored times are pulled into 0-999: -3 becomes 0 and 5000 becomes 999.
        s.champions.time[level] = std::clamp(time, 0, kNoTime);
        // Names are read only when the key exists; otherwise the Champions default kAnonymous
        // stays.
        if (const std::optional<std::string> name = get(kNameKeys[level]))
            s.champions.name[level] = cut_name(*name);
    }
    return s;
}

std::vector<IniEntry> settings_entries(const Settings& settings, Saved what) {
    const std::string level = std::to_string(settings.difficulty);
    switch (what) {
        case Saved::Level:
            return {{"difficulty", level}};
        case Saved::CustomField:
            // The custom field dialog saves difficulty as well, since choosing a custom field also
            // changes the level.
            return {{"height", std::to_string(settings.custom.rows)},
                    {"width", std::to_string(settings.custom.columns)},
                    {"mines", std::to_string(settings.custom.mines)},
                    {"difficulty", level}};
        case Saved::Marks:
            return {{"mark", settings.marks ? "1" : "0"}};
        case Saved::Sound:
            return {{"sound", settings.sound ? "1" : "0"}};
        case Saved::Champions: {
            const Champions& c = settings.champions;
            return {{"time0", std::to_string(c.time[0])}, {"name0", c.name[0]},
                    {"time1", std::to_string(c.time[1])}, {"name1", c.name[1]},
                    {"time2", std::to_string(c.time[2])}, {"name2", c.name[2]}};
        }
    }
    // Reached only for a value outside the enum; an empty list writes no keys.
    return {};
}

} // namespace mines
