// Minesweeper's rules as plain functions over plain data: the levels and the custom field, mine
// placement after the first click, opening with its flood fill, marks, chording, the mouse
// buttons' meaning on the board, the counters and the smiley, best times with their holders, and
// the settings.ini keys. Nothing here draws, reads files or plays sounds: results tell the window
// what happened, and the random source is the caller's.
//
// Index: [Levels] [Board] [Play] [Pointer] [Display] [Best times] [Settings]
#pragma once

#include "game/pc/app_settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mines {

// Any uniform generator of 32-bit values (the program's shared one in the game).
using Random = std::function<uint32_t()>;

// [Levels]
// At most 16 rows: the window of a taller field would run under the taskbar and off the 384-pixel
// screen, leaving cells nobody can click.
constexpr int kMinRows = 9, kMaxRows = 16;
constexpr int kMinColumns = 9, kMaxColumns = 30;
constexpr int kMinMines = 10;
constexpr int kLevels = 3;      // the fixed levels 0-2, which keep best times
constexpr int kCustomLevel = 3; // the field from the settings

struct Field {
    int rows = 9, columns = 9, mines = 10;
    bool operator==(const Field&) const = default;
};

// The custom field dialog's limits, also applied to the values read from settings.ini: rows 9-16,
// columns 9-30, mines from 10 to (rows - 1) * (columns - 1), so a free cell always remains.
Field clamp_field(int rows, int columns, int mines);
// The dialog's three text fields (digits; an empty field reads as 0) as a clamped field.
Field read_field(std::string_view rows, std::string_view columns, std::string_view mines);
// "Новичок", "Любитель", "Профессионал" for levels 0-2; empty for any other.
const char* level_name(int level);
// The field of level 0-2, or `custom` for level 3.
Field level_field(int level, const Field& custom);

// [Board]
enum class Mark : uint8_t { None, Flag, Question };

struct Cell {
    bool mine = false;
    bool opened = false;
    Mark mark = Mark::None;
    uint8_t count = 0; // neighbouring mines, 0-8
};

enum class State : uint8_t { NotStarted = 0, Playing = 1, Lost = 2, Won = 3 };

struct Game {
    Field field;
    std::array<Cell, kMaxRows * kMaxColumns> cells{}; // row-major, `field.columns` per row
    State state = State::NotStarted;
    uint32_t start_ms = 0, end_ms = 0;
    int exploded_row = -1, exploded_column = -1; // after a loss

    bool inside(int row, int column) const {
        return row >= 0 && row < field.rows && column >= 0 && column < field.columns;
    }
    Cell& at(int row, int column) { return cells[row * field.columns + column]; }
    const Cell& at(int row, int column) const { return cells[row * field.columns + column]; }
};

// A closed board of `field` (clamped as above) with no mines yet: state NotStarted.
void new_game(Game& game, const Field& field);

// [Play]
// What an action did, for the window's sounds and the record check.
enum class Outcome : uint8_t { Nothing, Opened, Lost, Won };

// Opens a cell (state NotStarted or Playing; nothing on a flagged or opened cell). The first
// opening places the mines anywhere but on the clicked cell, counts the neighbours, starts the
// clock at `now` and sets Playing. A mine loses; else the flood fill opens the cell and, while it
// meets cells without a number, their neighbours, through "?" marks and stopped by flags.
Outcome open_cell(Game& game, int row, int column, uint32_t now, const Random& random);
// On an opened number while Playing whose neighbours hold exactly that many flags: opens every
// neighbour neither opened nor flagged. A mine among them (a flag was wrong) loses at once, before
// any of them opens; otherwise each is flood-filled. Nothing in any other case.
Outcome chord(Game& game, int row, int column, uint32_t now);
// A closed cell's mark, during a game (NotStarted or Playing): none -> flag -> "?" -> none, or
// flag -> none when marks are not allowed. Returns whether the mark changed.
bool cycle_mark(Game& game, int row, int column, bool marks_allowed);
// Turning marks off removes every "?" from the board.
void clear_question_marks(Game& game);

// [Pointer]
// The mouse over the board in one frame of the window taking input.
struct Pointer {
    int row = -1, column = -1;                        // the cell under the pointer; outside the board: -1
    bool left_click = false;                          // the left button went down this frame
    bool left = false, right = false, middle = false; // buttons held this frame
    bool shift = false;
};

// What the board remembers between frames; reset when the window opens.
struct PointerMemory {
    bool right_was_down = false;
    bool middle_chorded = false; // a middle-button chord has happened: the 300 ms wait applies
    uint32_t last_middle_chord_ms = 0;
};

constexpr uint32_t kMiddleChordGap = 300;

struct PointerResult {
    Outcome outcome = Outcome::Nothing;
    bool mark_changed = false; // the click sound
};

// One frame of board input, to be called every frame the board takes input (so the right
// button's previous state stays true). At most one action per frame, first that applies:
// 1. A right press (newly down, or a left click with Shift) during a game: with the left button
//    held too (a real one, not a Shift click) a chord on the cell; else a closed cell's mark cycles.
// 2. A left click: a chord when the right or middle button is held and the cell is opened; else
//    the cell opens.
// 3. The middle button held on an opened cell: a chord, at most once every 300 ms.
PointerResult pointer(Game& game, PointerMemory& memory, const Pointer& input, bool marks_allowed,
                      uint32_t now, const Random& random);

// [Display]
// Mines minus flags (negative when there are more flags than mines).
int mines_left(const Game& game);
// The counter boxes: "%03d", or "-%02d" below zero down to -99 (lower values show -99); above 999, 999.
std::string counter_text(int value);
// The timer box: 0 before the first click; then the whole seconds since the start + 1, counted to
// the end time once the game is over; at most 999.
int timer_value(const Game& game, uint32_t now);
// A finished game's time as recorded: whole seconds from start to end, at most 999.
int game_seconds(const Game& game);

enum class Face : uint8_t { Smile, Surprised, Cool, Dead };
// Won: sunglasses; lost: crossed-out eyes; a button held over the board during a game (the left
// or middle one, `pressing`): an open mouth; else a smile.
Face face(const Game& game, bool pressing);

// What a cell shows.
enum class Look : uint8_t {
    Closed,
    Flag,
    Question,
    Number,   // opened, `count` 0-8 (0 draws no digit)
    Mine,     // opened mine (after a loss)
    Exploded, // the mine that lost the game, on red
    WrongFlag // after a loss: a flag where there was no mine, a crossed-out mine
};
Look look(const Game& game, int row, int column);

// [Best times]
constexpr int kNoTime = 999;
constexpr size_t kNameLimit = 31; // bytes of a holder's name, the new-record field's limit
inline constexpr char kAnonymous[] = "Аноним";

struct Champions {
    std::array<int, kLevels> time{kNoTime, kNoTime, kNoTime};
    std::array<std::string, kLevels> name{kAnonymous, kAnonymous, kAnonymous};
};

// A won game's seconds at level 0-2 below the level's best become the best (the name stays the
// previous holder's until the new-record dialog sets it). Returns whether that happened.
bool record_time(Champions& champions, int level, int seconds);
// The new-record dialog's name, cut to kNameLimit bytes; "Аноним" when empty.
void set_champion_name(Champions& champions, int level, std::string_view name);
// "Сброс результатов": every time 999, every name "Аноним".
void reset_champions(Champions& champions);
// The new-record dialog's text for level 0-2.
std::string record_prompt(int level);

// [Settings]
inline constexpr char kSection[] = "mines";

struct Settings {
    int difficulty = 0; // level 0-3
    Field custom{16, 30, 99};
    bool marks = true;
    bool sound = false;
    Champions champions;
};

// The field the next game is played on.
Field current_field(const Settings& settings);
// The "Метки (?)" menu item: toggles marks; turning them off clears the board's "?" marks.
void toggle_marks(Settings& settings, Game& game);

using app_settings::IniEntry;
using app_settings::IniLookup;
// Numbers read as the system reads them (leading digits with a sign, anything else 0), then:
// `difficulty` outside 0-3 becomes 0, the custom field is clamped, times are kept within 0-999
// (`best0`/`best1` are read only while `time0`/`time1` hold 999), names are cut to 31 bytes (an
// empty one is "Аноним"), `mark` and `sound` are on when not 0.
Settings read_settings(const IniLookup& get);

// The keys saved by each change: the level (`difficulty`), the custom field dialog (`height`,
// `width`, `mines`, `difficulty`), marks (`mark`), sounds (`sound`), a new record or a reset (the
// three times and names).
enum class Saved : uint8_t { Level, CustomField, Marks, Sound, Champions };
std::vector<IniEntry> settings_entries(const Settings& settings, Saved what);

} // namespace mines
