/*
 * Tests the rules in mines_rules.h with gtest, mostly by drawing a game in progress as rows of
 * text with board(), acting on it, and comparing what look() shows through shown(). board() sets
 * state Playing, so open_cell on a drawn board skips mine placement and works only with the drawn
 * mines. Placement tests instead start from new_game and pass either seeded() or kNoRandom as the
 * random source. Other cases cover the pointer's button forms and memory, the counters, timer and
 * face, best times, and settings read and written through an in-memory map given as an IniLookup.
 */
#include "game/pc/mines/mines_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace mines;

// A board drawn as text, as a game in progress: '.' closed, '*' mine, '?' and 'F' a "?" or a flag
// on a free cell, 'q' and 'M' the same on a mine, 'o' an opened free cell.
Game board(const std::vector<std::string>& rows) {
    Game g;
    // The mine total starts at 0 and is summed from the drawn cells below, so field.mines always
    // matches the picture.
    g.field = {static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), 0};
    // Playing, with start_ms 1000, skips placement in open_cell, lets chord act, and gives the
    // timer tests a known start.
    g.state = State::Playing;
    g.start_ms = 1000;
    for (int r = 0; r < g.field.rows; ++r)
        for (int c = 0; c < g.field.columns; ++c) {
            Cell& cell = g.at(r, c);
            const char ch = rows[r][c];
            cell.mine = ch == '*' || ch == 'q' || ch == 'M';
            cell.opened = ch == 'o';
            cell.mark = ch == 'F' || ch == 'M'   ? Mark::Flag
                        : ch == '?' || ch == 'q' ? Mark::Question
                                                 : Mark::None;
            g.field.mines += cell.mine;
        }
    // Neighbour counts are computed here independently of place_mines, so the expected digits
    // depend only on the drawing.
    for (int r = 0; r < g.field.rows; ++r)
        for (int c = 0; c < g.field.columns; ++c)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc) && g.inside(r + dr, c + dc)) g.at(r, c).count += g.at(r + dr, c + dc).mine;
    return g;
}

// What the board shows: '#' closed, 'F' flag, '?', a digit for an opened cell, '*' a mine, 'X' the
// exploded one, 'W' a wrong flag.
std::vector<std::string> shown(const Game& g) {
    std::vector<std::string> rows;
    for (int r = 0; r < g.field.rows; ++r) {
        std::string row;
        for (int c = 0; c < g.field.columns; ++c) {
            switch (look(g, r, c)) {
                case Look::Closed:
                    row += '#';
                    break;
                case Look::Flag:
                    row += 'F';
                    break;
                case Look::Question:
                    row += '?';
                    break;
                case Look::Number:
                    // An opened cell shows its count digit even if it still carries a "?" mark.
                    row += static_cast<char>('0' + g.at(r, c).count);
                    break;
                case Look::Mine:
                    row += '*';
                    break;
                case Look::Exploded:
                    row += 'X';
                    break;
                case Look::WrongFlag:
                    row += 'W';
                    break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// xorshift-32, seeded.
Random seeded(uint32_t seed) {
    // The state is captured by value and advanced on each call. A seed of 0 would stay 0 forever,
    // so the tests use seeds from 1.
    return [state = seed]() mutable {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
}

// With a constant 0, place_mines picks position i each time, which makes placement predictable.
const Random kNoRandom = [] { return 0u; };

int count_mines(const Game& g) {
    int n = 0;
    // Counts only the field's cells, because the array is sized for the largest board.
    for (int i = 0; i < g.field.rows * g.field.columns; ++i) n += g.cells[i].mine;
    return n;
}

enum class Action { Open, Chord };

struct BoardCase {
    const char* what;
    std::vector<std::string> before;
    Action action;
    int row, column;
    Outcome outcome;
    std::vector<std::string> after;
};

TEST(MinesBoard, OpeningAndChordingOnDrawnBoards) {
    // Each case gives a board, one action on one cell, and the expected outcome and shown board.
    // In the first case, column 3 reads 1 everywhere because each of its cells touches one of the
    // two mines in column 4, and the "?" at (1, 1) opens as 0.
    const BoardCase cases[] = {
        {"the fill opens through a \"?\" up to the numbers; a flag stays closed",
         {"....*", ".?...", ".F...", "....*"},
         Action::Open,
         0,
         0,
         Outcome::Opened,
         {"0001#", "0001#", "0F01#", "0001#"}},
        {"a wall of flags stops the fill",
         {"..F..", "..F..", "..F.."},
         Action::Open,
         0,
         0,
         Outcome::Opened,
         {"00F##", "00F##", "00F##"}},
        {"a number opens alone",
         {"....*", ".....", "....."},
         Action::Open,
         0,
         3,
         Outcome::Opened,
         {"###1#", "#####", "#####"}},
        {"nothing opens under a flag",
         {"F...*", ".....", "....."},
         Action::Open,
         0,
         0,
         Outcome::Nothing,
         {"F####", "#####", "#####"}},
        {"the last free cell wins and flags every mine",
         {"*oo", "ooo", "o.q"},
         Action::Open,
         2,
         1,
         Outcome::Won,
         {"F10", "121", "01F"}},
        {"a mine loses: the other mines open, a flag on a mine stays, a wrong one is crossed",
         {"*.M", "...", "F.q"},
         Action::Open,
         0,
         0,
         Outcome::Lost,
         {"X#F", "###", "W#*"}},
        {"a 2 with one flag does not chord",
         {"M.*", ".o.", "..."},
         Action::Chord,
         1,
         1,
         Outcome::Nothing,
         {"F##", "#2#", "###"}},
        {"a 2 with two right flags opens the rest, a \"?\" too, and fills from the zeros",
         {"M?M..", ".o...", "....*"},
         Action::Chord,
         1,
         1,
         Outcome::Opened,
         {"F2F##", "1212#", "0001#"}},
        {"a chord that opens the last free cells wins",
         {"M.M", ".o.", "..."},
         Action::Chord,
         1,
         1,
         Outcome::Won,
         {"F2F", "121", "000"}},
        {"a wrong flag makes the chord explode the mine, and nothing else opens",
         {"F.M", ".o.", "..*"},
         Action::Chord,
         1,
         1,
         Outcome::Lost,
         {"W#F", "#2#", "##X"}},
        {"no chord on a closed cell",
         {"M.M", "...", "..."},
         Action::Chord,
         1,
         1,
         Outcome::Nothing,
         {"F#F", "###", "###"}},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = board(c.before);
        // The time 5000 is checked below as end_ms whenever the action ends the game.
        const Outcome outcome = c.action == Action::Open ? open_cell(g, c.row, c.column, 5000, kNoRandom)
                                                         : chord(g, c.row, c.column, 5000);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(shown(g), c.after);
        if (outcome == Outcome::Lost || outcome == Outcome::Won) {
            EXPECT_EQ(g.state, outcome == Outcome::Lost ? State::Lost : State::Won);
            EXPECT_EQ(g.end_ms, 5000u);
        }
    }
}

TEST(MinesBoard, AFinishedGameTakesNoMoreActions) {
    Game g = board({"*..", "...", "..."});
    // After the loss, opening and marking are both refused, and end_ms keeps the time of the loss.
    ASSERT_EQ(open_cell(g, 0, 0, 2000, kNoRandom), Outcome::Lost);
    EXPECT_EQ(open_cell(g, 2, 2, 3000, kNoRandom), Outcome::Nothing);
    EXPECT_FALSE(cycle_mark(g, 2, 2, true));
    EXPECT_EQ(g.at(2, 2).mark, Mark::None);
    EXPECT_FALSE(g.at(2, 2).opened);
    EXPECT_EQ(g.end_ms, 2000u);
}

TEST(MinesBoard, AFullSizeEmptyBoardFillsInOneClick) {
    Game g;
    new_game(g, {kMaxRows, kMaxColumns, kMinMines});
    // Forcing Playing skips placement, so the board has no mines. One fill must open all 480 cells
    // within the fixed stack, and settle then reports a win.
    g.state = State::Playing; // no mines at all: every cell is a zero
    EXPECT_EQ(open_cell(g, 12, 15, 100, kNoRandom), Outcome::Won);
    for (int i = 0; i < kMaxRows * kMaxColumns; ++i) EXPECT_TRUE(g.cells[i].opened);
}

TEST(MinesFirstClick, NeverHitsAMineAndPlacesTheLevelsCount) {
    // Level 3 uses the custom field 16x30 with 435 mines, the densest the clamp allows, which
    // leaves exactly one free cell besides the click. The clicked cell varies with the seed.
    for (int level = 0; level <= kCustomLevel; ++level)
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Game g;
            new_game(g, level_field(level, Field{16, 30, 435}));
            const int row = static_cast<int>(seed * 7 % g.field.rows);
            const int column = static_cast<int>(seed * 11 % g.field.columns);
            const Outcome outcome = open_cell(g, row, column, 777, seeded(seed));
            ASSERT_NE(outcome, Outcome::Lost) << "level " << level << " seed " << seed;
            EXPECT_FALSE(g.at(row, column).mine);
            // Every requested mine is placed, because clamp_field leaves at least one cell besides
            // the clicked one free.
            EXPECT_EQ(count_mines(g), g.field.mines);
            EXPECT_EQ(g.start_ms, 777u);
        }

    // A source that always answers 0 would put the first mine on cell 0: the clicked cell is
    // left out of the draw, so the mines go to the next cells instead.
    Game g;
    new_game(g, level_field(0, {}));
    EXPECT_EQ(open_cell(g, 0, 0, 0, kNoRandom), Outcome::Opened);
    EXPECT_FALSE(g.at(0, 0).mine);
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(g.cells[i].mine) << i;
    EXPECT_EQ(g.at(0, 0).count, 3); // (0, 1), (1, 0) and (1, 1) are cells 1, 9 and 10
}

TEST(MinesFirstClick, AFlaggedCellDoesNotStartTheGame) {
    Game g;
    new_game(g, level_field(1, {}));
    // A mark can be placed before the first opening, because cycle_mark accepts NotStarted.
    ASSERT_TRUE(cycle_mark(g, 3, 3, true));
    EXPECT_EQ(open_cell(g, 3, 3, 10, seeded(9)), Outcome::Nothing);
    EXPECT_EQ(g.state, State::NotStarted);
    EXPECT_EQ(count_mines(g), 0);
}

TEST(MinesField, CustomFieldIsClampedFromTheDialogAndFromSettings) {
    struct Case {
        int rows, columns, mines;
        Field expected;
    };
    const Case cases[] = {
        {30, 40, 900, {16, 30, 435}}, {0, 0, 0, {9, 9, 10}},        {9, 9, 65, {9, 9, 64}},
        {12, 20, 50, {12, 20, 50}},   {-5, 31, 9999, {9, 30, 232}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clamp_field(c.rows, c.columns, c.mines), c.expected) << c.rows << "x" << c.columns;
    }
    EXPECT_EQ(read_field("30", "40", "900"), (Field{16, 30, 435}));
    // The empty rows text reads as 0 and is raised to 9, and 0 mines is raised to kMinMines.
    EXPECT_EQ(read_field("", "12", "0"), (Field{9, 12, 10}));

    // The fullest field from settings.ini still leaves a free cell and places in bounded time.
    const std::map<std::string, std::string> ini{
        {"difficulty", "3"}, {"height", "99"}, {"width", "99"}, {"mines", "100000"}};
    const Settings s = read_settings([&](const char* key) -> std::optional<std::string> {
        const auto it = ini.find(key);
        return it == ini.end() ? std::nullopt : std::optional(it->second);
    });
    Game g;
    new_game(g, current_field(s));
    EXPECT_EQ(g.field, (Field{16, 30, 435}));
    // (15, 29) is the last cell of the largest board.
    EXPECT_NE(open_cell(g, 15, 29, 0, seeded(3)), Outcome::Lost);
    EXPECT_EQ(count_mines(g), 435);
}

TEST(MinesMarks, CycleWithAndWithoutQuestionMarks) {
    Game g = board({"o..", "...", "..*"});
    // Without marks, the three steps go flag, none, flag. The mark is reset to none between the
    // two runs.
    for (const bool marks : {true, false}) {
        std::vector<Mark> seen;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(cycle_mark(g, 1, 1, marks));
            seen.push_back(g.at(1, 1).mark);
        }
        const std::vector<Mark> expected = marks ? std::vector{Mark::Flag, Mark::Question, Mark::None}
                                                 : std::vector{Mark::Flag, Mark::None, Mark::Flag};
        EXPECT_EQ(seen, expected);
        g.at(1, 1).mark = Mark::None;
    }
    EXPECT_FALSE(cycle_mark(g, 0, 0, true)); // opened

    Settings s;
    g.at(0, 1).mark = Mark::Question;
    g.at(0, 2).mark = Mark::Flag;
    // A default Settings has marks on, so this toggle turns them off.
    toggle_marks(s, g);
    EXPECT_FALSE(s.marks);
    EXPECT_EQ(g.at(0, 1).mark, Mark::None);
    EXPECT_EQ(g.at(0, 2).mark, Mark::Flag);
}

TEST(MinesPointer, EveryButtonForm) {
    // A 2 at (1, 1) with both of its mines flagged; (2, 2) is a zero region's corner.
    const std::vector<std::string> satisfied{"M.M.", ".o..", "....", "...."};
    struct Case {
        const char* what;
        Pointer input;
        bool right_was_down;
        Outcome outcome;
        Mark mark_at_2_3;
        bool opened_0_1;
    };
    const auto at = [](int row, int column) {
        Pointer p;
        p.row = row;
        p.column = column;
        return p;
    };
    // Cells (2, 3) and (0, 1) act as witnesses: the first gets a mark only when marks cycle, and
    // the second opens only when the chord at (1, 1) runs.
    Pointer right_new = at(2, 3), right_held = at(2, 3), shift_click = at(2, 3), both_on_number = at(1, 1),
            left_with_right = at(1, 1), left_with_middle = at(1, 1), left_only = at(1, 1);
    right_new.right = right_held.right = true;
    shift_click.left_click = shift_click.left = shift_click.shift = true;
    both_on_number.right = both_on_number.left = true;
    left_with_right.left_click = left_with_right.left = left_with_right.right = true;
    left_with_middle.left_click = left_with_middle.left = left_with_middle.middle = true;
    left_only.left_click = left_only.left = true;
    const Case cases[] = {
        {"a new right press flags", right_new, false, Outcome::Nothing, Mark::Flag, false},
        {"a right button still held does nothing", right_held, true, Outcome::Nothing, Mark::None, false},
        {"Shift with a left click flags", shift_click, false, Outcome::Nothing, Mark::Flag, false},
        {"a right press with the left held chords", both_on_number, false, Outcome::Opened, Mark::None, true},
        {"a left click with the right held chords", left_with_right, true, Outcome::Opened, Mark::None, true},
        {"a left click with the middle held chords", left_with_middle, false, Outcome::Opened, Mark::None,
         true},
        {"a plain left click on a number does nothing", left_only, false, Outcome::Nothing, Mark::None,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = board(satisfied);
        PointerMemory memory;
        memory.right_was_down = c.right_was_down;
        const PointerResult r = pointer(g, memory, c.input, true, 100, kNoRandom);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.mark_changed, c.mark_at_2_3 != Mark::None);
        EXPECT_EQ(g.at(2, 3).mark, c.mark_at_2_3);
        EXPECT_EQ(g.at(0, 1).opened, c.opened_0_1);
        // The memory always ends holding this frame's right button, whatever path was taken.
        EXPECT_EQ(memory.right_was_down, c.input.right);
    }
}

TEST(MinesPointer, MiddleButtonChordsAtMostEvery300Ms) {
    Game g = board({"M.*.", ".o..", "....", "...."});
    PointerMemory memory;
    Pointer p;
    p.row = p.column = 1;
    p.middle = true;
    // This chord finds only one flag and opens nothing, yet it records 1000 as the last chord
    // time.
    EXPECT_EQ(pointer(g, memory, p, true, 1000, kNoRandom).outcome, Outcome::Nothing); // one flag of two
    g.at(0, 2).mark = Mark::Flag;
    // Only 299 ms have passed since the last chord, so it is skipped even though the flags now
    // match.
    EXPECT_EQ(pointer(g, memory, p, true, 1299, kNoRandom).outcome, Outcome::Nothing);
    EXPECT_FALSE(g.at(0, 1).opened);
    EXPECT_EQ(pointer(g, memory, p, true, 1300, kNoRandom).outcome, Outcome::Opened);
    EXPECT_TRUE(g.at(0, 1).opened);
}

TEST(MinesDisplay, CountersTimerAndFace) {
    const std::pair<int, const char*> counters[] = {{99, "099"},  {0, "000"},    {-5, "-05"},
                                                    {-99, "-99"}, {-150, "-99"}, {667, "667"}};
    for (const auto& [value, text] : counters) EXPECT_EQ(counter_text(value), text) << value;

    Game g = board({"M..", "...", "..."});
    g.at(1, 1).mark = g.at(2, 2).mark = Mark::Flag;
    // Three flags, one of them on the single mine, against one mine give 1 - 3 = -2.
    EXPECT_EQ(mines_left(g), -2);

    Game fresh;
    new_game(fresh, level_field(0, {}));
    EXPECT_EQ(timer_value(fresh, 50000), 0);
    // Before the first click the face still reacts to a held button.
    EXPECT_EQ(face(fresh, true), Face::Surprised);

    g = board({"*..", "...", "..."}); // started at 1000
    EXPECT_EQ(timer_value(g, 1000), 1);
    // 2000 s + 1 is capped at 999.
    EXPECT_EQ(timer_value(g, 1000 + 2'000'000), 999);
    EXPECT_EQ(face(g, false), Face::Smile);
    // (2, 2) is a zero, so the fill opens every free cell and wins at 13300.
    ASSERT_EQ(open_cell(g, 2, 2, 1000 + 12'300, kNoRandom), Outcome::Won);
    // The elapsed 12300 ms gives 12 + 1 = 13, and the later now is ignored after the game ends.
    EXPECT_EQ(counter_text(timer_value(g, 99'000)), "013"); // frozen at the end
    EXPECT_EQ(game_seconds(g), 12);
    EXPECT_EQ(face(g, true), Face::Cool);

    g = board({"*..", "...", "..."});
    // With this start, the end time 3000 lies past the 32-bit wrap; the elapsed time is 4296 ms.
    g.start_ms = 4'294'966'000u; // the clock wraps during the game
    ASSERT_EQ(open_cell(g, 0, 0, 3000, kNoRandom), Outcome::Lost);
    EXPECT_EQ(game_seconds(g), 4);
    EXPECT_EQ(face(g, false), Face::Dead);
}

TEST(MinesChampions, RecordsAndNames) {
    Champions c;
    EXPECT_TRUE(record_time(c, 1, 120));
    // An equal time is not a record.
    EXPECT_FALSE(record_time(c, 1, 120)); // only a faster time
    EXPECT_TRUE(record_time(c, 1, 0));
    // The custom level keeps no best time.
    EXPECT_FALSE(record_time(c, kCustomLevel, 1));
    EXPECT_EQ(c.time, (std::array<int, 3>{999, 0, 999}));
    EXPECT_EQ(c.name[1], kAnonymous); // until the dialog names the holder

    // 44 bytes are cut to the first kNameLimit, all 'x'.
    set_champion_name(c, 1, std::string(40, 'x') + "tail");
    EXPECT_EQ(c.name[1], std::string(kNameLimit, 'x'));
    set_champion_name(c, 1, "");
    EXPECT_EQ(c.name[1], kAnonymous);
    set_champion_name(c, 0, "Вася");
    EXPECT_EQ(c.name[0], "Вася");

    EXPECT_EQ(record_prompt(2), "У вас самое быстрое время для уровня «Профессионал». Введите ваше имя:");
    reset_champions(c);
    EXPECT_EQ(c.time, (std::array<int, 3>{999, 999, 999}));
    EXPECT_EQ(c.name[0], kAnonymous);
}

IniLookup lookup(const std::map<std::string, std::string>& ini) {
    // The map is captured by copy, so the returned lookup stays valid after its argument is gone.
    return [ini](const char* key) -> std::optional<std::string> {
        const auto it = ini.find(key);
        return it == ini.end() ? std::nullopt : std::optional(it->second);
    };
}

TEST(MinesSettings, ReadFromIniValues) {
    // An empty ini yields every default: the first level, 16x30 with 99 mines, marks on, sound
    // off, and every time 999 held by kAnonymous.
    const Settings defaults = read_settings(lookup({}));
    EXPECT_EQ(defaults.difficulty, 0);
    EXPECT_EQ(defaults.custom, (Field{16, 30, 99}));
    EXPECT_TRUE(defaults.marks);
    EXPECT_FALSE(defaults.sound);
    EXPECT_EQ(defaults.champions.time, (std::array<int, 3>{999, 999, 999}));
    EXPECT_EQ(defaults.champions.name[2], kAnonymous);

    const Settings s = read_settings(lookup({{"difficulty", "7"},
                                             {"height", "30"},
                                             {"width", "40"},
                                             {"mines", "900"},
                                             {"mark", "0"},
                                             {"sound", "2"},
                                             {"time0", "999"},
                                             {"best0", "42"},
                                             {"best1", "77"},
                                             {"time2", "5000"},
                                             {"name0", std::string(50, 'n')},
                                             {"name1", ""},
                                             {"name2", "Петя"}}));
    // 7 is out of range and becomes the first level.
    EXPECT_EQ(s.difficulty, 0);
    EXPECT_EQ(s.custom, (Field{16, 30, 435}));
    EXPECT_FALSE(s.marks);
    // Any value other than 0 turns sound on.
    EXPECT_TRUE(s.sound);
    // time0 reads 999, so best0's 42 is used. time1 is absent, so best1's 77 is used. time2's 5000
    // is clamped to 999, and level 2 has no older key.
    EXPECT_EQ(s.champions.time, (std::array<int, 3>{42, 77, 999}));
    EXPECT_EQ(s.champions.name[0], std::string(kNameLimit, 'n'));
    // An empty stored name reads as kAnonymous.
    EXPECT_EQ(s.champions.name[1], kAnonymous);
    EXPECT_EQ(s.champions.name[2], "Петя");

    // The older keys are ignored once a time is set; odd numbers read as the system reads them.
    const Settings t = read_settings(
        lookup({{"time0", "50"}, {"best0", "42"}, {"time1", "-3"}, {"difficulty", "3abc"}, {"mines", "x"}}));
    EXPECT_EQ(t.champions.time[0], 50);
    EXPECT_EQ(t.champions.time[1], 0);
    // "3abc" reads as its leading digits, and "x" as 0, which the clamp raises to kMinMines.
    EXPECT_EQ(t.difficulty, 3);
    EXPECT_EQ(t.custom.mines, kMinMines);
}

TEST(MinesSettings, EntriesReadBackTheSameSettings) {
    Settings s;
    s.difficulty = 2;
    s.custom = {14, 25, 100};
    s.marks = false;
    s.sound = true;
    s.champions.time = {7, 80, 300};
    s.champions.name = {"А", "Б", "В"};
    std::map<std::string, std::string> ini;
    // Every part is written into one map. Level and CustomField both write difficulty, with the
    // same value.
    for (const Saved part : {Saved::Level, Saved::CustomField, Saved::Marks, Saved::Sound, Saved::Champions})
        for (const IniEntry& e : settings_entries(s, part)) ini[std::string(e.key)] = e.value;
    const Settings back = read_settings(lookup(ini));
    EXPECT_EQ(back.difficulty, 2);
    EXPECT_EQ(back.custom, s.custom);
    EXPECT_EQ(back.marks, s.marks);
    EXPECT_EQ(back.sound, s.sound);
    EXPECT_EQ(back.champions.time, s.champions.time);
    EXPECT_EQ(back.champions.name, s.champions.name);

    // The level change writes only the one key.
    EXPECT_EQ(settings_entries(s, Saved::Level), (std::vector<IniEntry>{{"difficulty", "2"}}));
}

} // namespace
