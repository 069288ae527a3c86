// Minesweeper's window: the counters, the smiley, the board with the mouse's meaning on it, the game
// menu and the row in the table of programs.
//
// Index: [Window] [Counters and smiley] [Board] [Menus] [Row] [Public]
#include "game/pc/mines/mines_local.h"

#include "common/keys.h"
#include "game/pc/app_settings.h"
#include "game/pc/apps.h"
#include "game/render/random.h"

#include <algorithm>

using namespace mines;

namespace {

// Side in pixels of one board cell; the board's position and the window's size are both multiples
// of it.
constexpr int kCell = 16;
// Colours written as 0xRRGGBB.
constexpr uint32_t kDigitRed = 0xFF1E20, kFaceYellow = 0xFFE000, kMineRed = 0xFF0000, kFlagRed = 0xE00000;
constexpr char kAbout[] =
    "Сапёр для Шиндоус 2000. Левая кнопка — открыть клетку, правая — флажок или «?», обе "
    "кнопки на цифре — открыть соседей, F2 — новая игра.";

// Handed to the rules with every pointer step the board passes on, as the source of random
// numbers.
const Random kRandom = [] { return next_random(); };

MinesState& state(GameState& game) {
    return mines_state(game);
}
const MinesState& state(const GameState& game) {
    return game.pc.mines;
}

// Centres on cx by moving left by half the measured width, and centres vertically in the band from
// y to y + h. For example, text 10 px wide with cx 100 starts at x 95.
void centred_text(PcPainter& p, PcFont font, int cx, int y, int h, std::string_view text, uint32_t colour) {
    p.text(font, cx - pc_text_width(p, font, text) / 2, p.center_y(font, y, h), text, colour);
}

// [Counters and smiley]

void counter(PcUi& ui, int x, int y, int value) {
    // The digits are centred at x + 19, the middle of the 39 px black box.
    ui.painter->fill(x, y, 39, 24, pc_colour::black);
    centred_text(*ui.painter, PcFont::Bold, x + 19, y, 24, counter_text(value), kDigitRed);
}

// Paints a 14×14 yellow square, then the features in black at fixed offsets inside it. Each Face
// value gets its own eyes and mouth.
void draw_face(PcPainter& p, int x, int y, Face face) {
    p.fill(x, y, 14, 14, kFaceYellow);
    const uint32_t ink = pc_colour::black;
    switch (face) {
        case Face::Cool: // sunglasses and a smile
            p.fill(x + 2, y + 4, 10, 2, ink);
            p.fill(x + 4, y + 10, 6, 1, ink);
            p.fill(x + 3, y + 9, 1, 1, ink);
            p.fill(x + 10, y + 9, 1, 1, ink);
            break;
        case Face::Dead: // crossed-out eyes and a frown
            // Each eye is an X made of two diagonals across a 3×3 box, at offsets 3 and 8 from the
            // left.
            for (int eye : {3, 8}) {
                p.line(static_cast<float>(x + eye), static_cast<float>(y + 3),
                       static_cast<float>(x + eye + 3), static_cast<float>(y + 6), 1, ink);
                p.line(static_cast<float>(x + eye + 3), static_cast<float>(y + 3),
                       static_cast<float>(x + eye), static_cast<float>(y + 6), 1, ink);
            }
            p.fill(x + 4, y + 10, 6, 1, ink);
            p.fill(x + 3, y + 11, 1, 1, ink);
            p.fill(x + 10, y + 11, 1, 1, ink);
            break;
        case Face::Surprised: // an open mouth
            p.fill(x + 4, y + 4, 2, 2, ink);
            p.fill(x + 8, y + 4, 2, 2, ink);
            p.fill(x + 5, y + 8, 4, 4, ink);
            // The yellow centre hollows the 4×4 black mouth into a ring.
            p.fill(x + 6, y + 9, 2, 2, kFaceYellow);
            break;
        case Face::Smile:
            p.fill(x + 4, y + 4, 2, 2, ink);
            p.fill(x + 8, y + 4, 2, 2, ink);
            p.fill(x + 4, y + 10, 6, 1, ink);
            p.fill(x + 3, y + 9, 1, 1, ink);
            p.fill(x + 10, y + 9, 1, 1, ink);
            break;
    }
}

// The smiley: sunken while the left button, gone down on it, is held over it. True when pressed
// this frame (a new game).
bool smiley(GameState& game, const MinesRect& r, bool input, bool pressing) {
    PcUi& ui = game.pc.ui;
    MinesState& m = state(game);
    // The 24×24 button is centred across the window, 50 px below its top. For a window 170 px
    // wide, x is r.x + 73.
    const int x = r.x + (r.w - 24) / 2, y = r.y + 50;
    const bool over = ui.in.in(x, y, 24, 24);
    // A press only counts when the board takes input and the click lands on the button. The click
    // is then cleared so later handlers in the frame ignore it.
    const bool pressed = input && over && ui.in.left_click;
    if (pressed) {
        ui.in.left_click = false;
        m.smiley_held = true;
    } else if (!ui.in.left_held) {
        m.smiley_held = false;
    }
    // A sunken button shifts the face one pixel right and down.
    const int down = m.smiley_held && over ? 1 : 0;
    pc_bevel(ui, x, y, 24, 24, down ? Bevel::Sunken : Bevel::Raised);
    // The face depends on the game's state and on whether the board reports a held button over a
    // cell.
    draw_face(*ui.painter, x + 5 + down, y + 5 + down, face(m.game, pressing));
    return pressed;
}

// [Board]

constexpr uint32_t kNumberColours[9] = {0,        0x0000FF, 0x008000, 0xFF0000, 0x000080,
                                        0x800000, 0x008080, 0x000000, 0x808080};

// A black 8×8 body with a cross of 12 px spikes through it, plus a 2×2 white highlight.
void draw_mine(PcPainter& p, int x, int y) {
    p.fill(x + 4, y + 4, 8, 8, pc_colour::black);
    p.fill(x + 7, y + 2, 2, 12, pc_colour::black);
    p.fill(x + 2, y + 7, 12, 2, pc_colour::black);
    p.fill(x + 5, y + 5, 2, 2, pc_colour::white);
}

// A flat cell with a one-pixel shadow on its top and left edges.
void draw_opened(PcPainter& p, int x, int y, uint32_t ground) {
    p.fill(x, y, kCell, kCell, ground);
    p.fill(x, y, kCell, 1, pc_colour::shadow);
    p.fill(x, y, 1, kCell, pc_colour::shadow);
}

// look() decides how the cell shows. Closed, flagged and question-marked cells are raised bevels;
// every other look is drawn flat.
void draw_cell(PcUi& ui, const Game& game, int row, int column, int x, int y) {
    PcPainter& p = *ui.painter;
    switch (look(game, row, column)) {
        case Look::Closed:
            pc_bevel(ui, x, y, kCell, kCell, Bevel::Raised);
            break;
        case Look::Flag:
            pc_bevel(ui, x, y, kCell, kCell, Bevel::Raised);
            p.fill(x + 7, y + 3, 1, 10, pc_colour::black);
            p.fill(x + 3, y + 3, 5, 5, kFlagRed);
            p.fill(x + 4, y + 12, 8, 1, pc_colour::black);
            break;
        case Look::Question:
            pc_bevel(ui, x, y, kCell, kCell, Bevel::Raised);
            centred_text(p, PcFont::Bold, x + 8, y, kCell, "?", pc_colour::black);
            break;
        case Look::Number: {
            draw_opened(p, x, y, pc_colour::face);
            // count is the number of neighbouring mines, read straight from the cell.
            const int count = game.at(row, column).count;
            // Zero leaves the cell blank. Counts 1 to 8 become the digit '0' + count, coloured
            // from kNumberColours, so the count must stay within 0..8.
            if (count > 0)
                centred_text(p, PcFont::Bold, x + 8, y, kCell, std::string(1, static_cast<char>('0' + count)),
                             kNumberColours[count]);
            break;
        }
        case Look::Mine:
            draw_opened(p, x, y, pc_colour::face);
            draw_mine(p, x, y);
            break;
        case Look::Exploded:
            draw_opened(p, x, y, kMineRed);
            draw_mine(p, x, y);
            break;
        case Look::WrongFlag:
            draw_opened(p, x, y, pc_colour::face);
            draw_mine(p, x, y);
            // A mine crossed by two red diagonals, each 2 px wide.
            p.line(static_cast<float>(x + 2), static_cast<float>(y + 2), static_cast<float>(x + 14),
                   static_cast<float>(y + 14), 2, kMineRed);
            p.line(static_cast<float>(x + 14), static_cast<float>(y + 2), static_cast<float>(x + 2),
                   static_cast<float>(y + 14), 2, kMineRed);
            break;
    }
}

// The cell under the pointer, as the rules take it.
Pointer board_pointer(const PcInput& in, const Field& field, int left, int top) {
    // Outside the board, row and column keep Pointer's defaults; board() treats row >= 0 as
    // meaning the pointer is on a cell.
    Pointer p;
    // The right and bottom edges are exclusive. With left 113 and 9 columns, x runs 113..256, and
    // x = 130 gives column (130 − 113) / 16 = 1.
    if (in.x >= left && in.y >= top && in.x < left + field.columns * kCell &&
        in.y < top + field.rows * kCell) {
        p.row = (in.y - top) / kCell;
        p.column = (in.x - left) / kCell;
    }
    p.left_click = in.left_click;
    p.left = in.left_held;
    // The right button also counts as down on the frame of a right click alone, so a click shorter
    // than a frame still reaches the rules.
    p.right = in.right_held || in.right_click;
    p.middle = in.middle_held;
    p.shift = in.shift;
    return p;
}

void after_play(GameState& game, const PointerResult& result) {
    MinesState& m = state(game);
    // A mark change and the outcome can each play a sound in the same frame.
    if (result.mark_changed) mines_sound(game, pc_sound::click, 0.2f);
    switch (result.outcome) {
        case Outcome::Opened:
            mines_sound(game, pc_sound::click, 0.25f);
            break;
        case Outcome::Lost:
            mines_sound(game, 9, 0.6f);
            break;
        case Outcome::Won: {
            mines_sound(game, 36, 0.4f);
            const int level = m.settings.difficulty;
            // Only the levels below kLevels keep records. When record_time reports a new best, the
            // champions are saved at once.
            if (level < kLevels && record_time(m.settings.champions, level, game_seconds(m.game))) {
                mines_save(game, Saved::Champions);
                // record_level must be set before the dialog opens, because mines_open_dialog
                // prefills the name field from that level.
                m.record_level = level;
                mines_open_dialog(game, MinesDialog::Record);
            }
            break;
        }
        case Outcome::Nothing:
            break;
    }
}

// Draws the board and, when it takes input, acts on the mouse. True while a button that opens cells
// is held over it during a game (the smiley's open mouth).
bool board(GameState& game, const MinesRect& r, bool input) {
    PcUi& ui = game.pc.ui;
    MinesState& m = state(game);
    const Field& field = m.game.field;
    // The board starts 3 px inside the sunken well drawn by row_frame at r.x + 10, r.y + 82.
    const int left = r.x + 13, top = r.y + 85;
    const Pointer pointer = board_pointer(ui.in, field, left, top);
    if (input) {
        // mines::pointer compares the stored pointer memory with this frame's pointer, using the
        // marks setting, the time in milliseconds and kRandom. Its result drives the sounds and
        // the record.
        after_play(game,
                   mines::pointer(m.game, m.pointer, pointer, m.settings.marks, mines_now(game), kRandom));
        // Clicks on a cell are consumed so the smiley and later handlers don't act on them.
        if (pointer.row >= 0) ui.in.left_click = ui.in.right_click = false;
    } else {
        // Without input the rules are not called, but right_was_down still tracks the right
        // button.
        m.pointer.right_was_down = pointer.right;
    }
    for (int row = 0; row < field.rows; ++row)
        for (int column = 0; column < field.columns; ++column)
            draw_cell(ui, m.game, row, column, left + column * kCell, top + row * kCell);
    // Uses smiley_held as the smiley left it in the previous frame, because the board runs before
    // the smiley.
    return input && pointer.row >= 0 && (pointer.left || pointer.middle) && !m.smiley_held;
}

// [Menus]

constexpr std::string_view kMenuTitles[] = {"Игра", "Справка"};
// Pixel widths of the two drop-down menus, in the order of kMenuTitles.
constexpr int kMenuWidths[] = {170, 150};
// Empty entries still take positions, so the item constants below count them.
constexpr std::string_view kGameItems[] = {"Новая игра\tF2", "", "Новичок",   "Любитель", "Профессионал",
                                           "Особые...",      "", "Метки (?)", "Звук",     "",
                                           "Чемпионы...",    "", "Выход"};
constexpr int kFirstLevelItem = 2, kMarksItem = 7, kSoundItem = 8, kChampionsItem = 10, kExitItem = 12;
constexpr std::string_view kHelpItems[] = {"О программе"};

// With running false, the next mines_open starts a fresh game.
void close_game(GameState& game) {
    MinesState& m = state(game);
    m.running = false;
    m.menu_open = 0;
    m.dialog = MinesDialog::None;
}

void game_menu_choice(GameState& game, int item) {
    MinesState& m = state(game);
    switch (item) {
        case 0:
            mines_new_game(game);
            break;
        case kFirstLevelItem:
        case kFirstLevelItem + 1:
        case kFirstLevelItem + 2:
            // Items 2, 3 and 4 become difficulties 0, 1 and 2. The level is saved, then a game
            // starts on its field.
            m.settings.difficulty = item - kFirstLevelItem;
            mines_save(game, Saved::Level);
            mines_new_game(game);
            break;
        // Only opens the dialog; the difficulty changes when its OK applies the field.
        case kFirstLevelItem + 3:
            mines_open_dialog(game, MinesDialog::Custom);
            break;
        case kMarksItem:
            toggle_marks(m.settings, m.game);
            mines_save(game, Saved::Marks);
            break;
        case kSoundItem:
            m.settings.sound = !m.settings.sound;
            mines_save(game, Saved::Sound);
            break;
        case kChampionsItem:
            mines_open_dialog(game, MinesDialog::Champions);
            break;
        case kExitItem:
            close_game(game);
            break;
        default:
            break;
    }
}

void menu_drop(GameState& game, int x, int y, bool active) {
    PcUi& ui = game.pc.ui;
    MinesState& m = state(game);
    // menu_open is 1-based: 0 means none, 1 the game menu and 2 help.
    const int menu = m.menu_open - 1;
    bool open = true;
    int chosen = -1;
    if (menu == 0) {
        std::array<bool, std::size(kGameItems)> checks{};
        // The clamp keeps a stray saved difficulty from indexing outside the level items when
        // placing the check mark.
        checks[static_cast<size_t>(kFirstLevelItem + std::clamp(m.settings.difficulty, 0, kCustomLevel))] =
            true;
        checks[kMarksItem] = m.settings.marks;
        checks[kSoundItem] = m.settings.sound;
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[0], kGameItems, static_cast<int>(std::size(kGameItems)),
                              checks.data(), open, active);
    } else {
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[1], kHelpItems, 1, nullptr, open, active);
    }
    // The menu closes on a choice or when pc_drop_menu clears open.
    if (!open || chosen >= 0) m.menu_open = 0;
    if (chosen < 0) return;
    // Help has a single item, so any choice there shows the About text.
    if (menu == 0)
        game_menu_choice(game, chosen);
    else
        pc_show_message(ui, "Сапёр", kAbout);
}

// [Row]

bool row_is_open(const GameState& game) {
    return mines_is_visible(game);
}

bool row_contains(const GameState& game, int x, int y) {
    return mines_window_at(game, x, y);
}

// Per frame: frame and title boxes, menu bar, board and counters, smiley, then any dialog and drop
// menu on top. Clicks inside the window are swallowed at the end.
void row_frame(GameState& game, bool active) {
    if (!mines_is_visible(game)) return;
    PcUi& ui = game.pc.ui;
    MinesState& m = state(game);
    const MinesRect r = mines_window_rect(m.game.field);
    pc_window_frame(ui, r.x, r.y, r.w, r.h, "Сапёр", active);
    // Minimising returns before anything else is drawn, and closes the menu.
    if (pc_minimise_box(ui, r.x + r.w - 39, r.y + 5, active)) {
        m.minimised = true;
        m.menu_open = 0;
        return;
    }
    if (active && pc_close_box_clicked(ui, r.x, r.y, r.w)) {
        // This click plays even with the game's sound setting off, since it bypasses mines_sound.
        pc_play(ui, pc_sound::click, 0.4f);
        close_game(game);
        return;
    }
    const bool dialog_up = m.dialog != MinesDialog::None;
    int title_x = r.x + 4;
    pc_menu_bar(ui, r.x + 4, r.y + 23, kMenuTitles, 2, m.menu_open, active && !dialog_up, &title_x);
    // The input is copied after the menu bar has run. That lets clicks that the board or smiley
    // consume, or that are hidden from them, be restored for the dialog and drop menu drawn above.
    const PcInput input = ui.in;
    const bool menu_up = m.menu_open != 0;
    const bool board_input = active && !menu_up && !dialog_up;
    // While inactive, or under a menu or dialog, the board and smiley still draw but see no
    // clicks.
    if (!board_input) ui.in.left_click = ui.in.right_click = false;

    const int inner_w = m.game.field.columns * kCell;
    // An outer raised panel, a 32 px sunken counter strip, and a sunken well three pixels larger
    // than the board on each side.
    pc_bevel(ui, r.x + 4, r.y + 42, inner_w + 18, r.h - 46, Bevel::Raised);
    pc_bevel(ui, r.x + 10, r.y + 46, inner_w + 6, 32, Bevel::Sunken);
    pc_bevel(ui, r.x + 10, r.y + 82, inner_w + 6, m.game.field.rows * kCell + 6, Bevel::Sunken);
    ui.painter->fill(r.x + 12, r.y + 84, inner_w + 2, 1, pc_colour::shadow);
    ui.painter->fill(r.x + 12, r.y + 84, 1, m.game.field.rows * kCell + 2, pc_colour::shadow);
    counter(ui, r.x + 15, r.y + 50, mines_left(m.game));
    // 54 = 39 for the counter plus a 15 px margin, mirroring the left counter at r.x + 15.
    counter(ui, r.x + r.w - 54, r.y + 50, timer_value(m.game, mines_now(game)));
    // The board runs first so the smiley knows whether to show the open mouth.
    const bool pressing = board(game, r, board_input);
    if (smiley(game, r, board_input, pressing)) {
        mines_sound(game, pc_sound::click, 0.4f);
        mines_new_game(game);
    }

    ui.in.left_click = input.left_click;
    ui.in.right_click = input.right_click;
    if (dialog_up) {
        // With a menu also up, the dialog gets no clicks and is drawn inactive.
        if (menu_up) ui.in.left_click = ui.in.right_click = false;
        mines_dialog_frame(game, active && !menu_up);
    }
    if (menu_up) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
        // The drop menu opens under its title, 19 px below the menu bar's top.
        menu_drop(game, title_x, r.y + 23 + 19, active);
    }
    // Whatever clicks remain inside the window go no further.
    if (r.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

void row_keys(GameState& game) {
    MinesState& m = state(game);
    // While a menu is open, no keys reach the game or its dialogs.
    if (!mines_is_visible(game) || m.menu_open != 0) return;
    if (m.dialog != MinesDialog::None) {
        mines_dialog_keys(game);
        return;
    }
    if (game.pc.ui.in.key(vk::F2)) {
        mines_sound(game, pc_sound::click, 0.4f);
        mines_new_game(game);
    }
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const MinesState& m = state(game);
    if (!m.running) return;
    // The button shows as in front only when the window is visible and this kind sits in the
    // stack's last slot.
    const bool front = mines_is_visible(game) && game.pc.ui.stack[kPcKinds - 1] == KindMinesweeper;
    out.push_back({KindMinesweeper, 0, 5, "Сапёр", front});
}

void row_task_click(GameState& game, const TaskButton& button) {
    // The window's minimised state follows the task button's pressed state, and the menu closes.
    mines_set_minimised(game, button.pressed);
}

const PcApp kRow{row_is_open, row_contains, nullptr,          row_frame,     row_keys,
                 nullptr,     nullptr,      row_task_buttons, row_task_click};

} // namespace

// [Window]

MinesRect mines_window_rect(const Field& field) {
    // The window is 26 px wider than the board, and six cells taller for title, menu and counters.
    // For 9×9 that is 170×240 px; y is then clamp(258 − 144, 0, 10) = 10, falling to 2 for 16 rows
    // and to 0 past that.
    const int w = field.columns * kCell + 26, h = (field.rows + 6) * kCell;
    return {std::max(2, (kPcScreenW - w) / 2), std::clamp(258 - field.rows * kCell, 0, 10), w, h};
}

uint32_t mines_now(const GameState& game) {
    // Milliseconds of world time, truncated; for example, 12.3456 s gives 12345.
    return static_cast<uint32_t>(game.world.running_time * 1000.0);
}

void mines_new_game(GameState& game) {
    MinesState& m = state(game);
    // Starts on the field current_field picks from the settings, so settings must be updated
    // before calling.
    new_game(m.game, current_field(m.settings));
}

void mines_save(GameState& game, Saved what) {
    // Writes only the entries selected by what into kSection of the settings file.
    app_settings::ini_write(game.app.settings_path, kSection, settings_entries(state(game).settings, what));
}

void mines_sound(GameState& game, int sound, float volume) {
    if (state(game).settings.sound) pc_play(game.pc.ui, sound, volume);
}

// [Public]

const PcApp& mines_app() {
    return kRow;
}

void mines_open(GameState& game) {
    MinesState& m = state(game);
    // Settings are read once per run; later openings keep the values held in memory.
    if (!m.settings_read) {
        m.settings = read_settings(app_settings::ini_section(game.app.settings_path, kSection));
        m.settings_read = true;
    }
    // Reopening a running or minimised game keeps it. Only a fresh start resets the game and the
    // dialog.
    if (!m.running) {
        mines_new_game(game);
        m.running = true;
        m.dialog = MinesDialog::None;
    }
    m.minimised = false;
}

bool mines_is_visible(const GameState& game) {
    return state(game).running && !state(game).minimised;
}

bool mines_window_at(const GameState& game, int x, int y) {
    return mines_is_visible(game) && mines_window_rect(state(game).game.field).contains(x, y);
}

void mines_set_minimised(GameState& game, bool minimised) {
    state(game).minimised = minimised;
    state(game).menu_open = 0;
}
