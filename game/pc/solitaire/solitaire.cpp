// Solitaire's window: title boxes, the menu bar, the table with the mouse on the cards, the status
// bar, F2 and Enter, the sounds of what the rules did, the settings file, and the row in the table
// of programs.
//
// Index: [Game] [Menus] [Table] [Row] [Public]
#include "game/pc/solitaire/solitaire_local.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/apps.h"
#include "game/render/random.h"

using namespace solitaire;

namespace {

constexpr int kWinSound = 36;

SolitaireState& state(GameState& game) {
    return game.pc.solitaire;
}
const SolitaireState& state(const GameState& game) {
    return game.pc.solitaire;
}

// The game's clock: the room's monitor draws the window without input, so not the input's time.
uint32_t now_ms(const GameState& game) {
    return static_cast<uint32_t>(game.world.running_time * 1000.0);
}

// The bouncing cards move once a frame: a window drawn again in the same frame (the room's monitor,
// the cost measurements) leaves them where they are.
void animate(GameState& game) {
    SolitaireState& s = state(game);
    if (s.trail.frame_time == game.world.running_time) return;
    s.trail.frame_time = game.world.running_time;
    solitaire_trail_step(s.trail, s.game, s.settings, next_random);
}

// [Game]

void read_settings(GameState& game) {
    SolitaireState& s = state(game);
    if (s.settings_read) return;
    s.settings_read = true;
    s.settings = solitaire::read_settings(app_settings::ini_section(game.app.settings_path, kSection));
}

// The sounds of what an action did, and the carried-over Vegas score when it changed.
void after(GameState& game, const Result& result) {
    PcUi& ui = game.pc.ui;
    switch (result.did) {
        case Did::Drew:
        case Did::Redealt:
        case Did::Turned:
        case Did::Undone:
            pc_play(ui, pc_sound::click, 0.2f);
            break;
        case Did::Moved:
            pc_play(ui, pc_sound::click, 0.25f);
            break;
        case Did::Nothing:
        case Did::PickedUp:
        case Did::Dealt:
            break;
    }
    if (result.won) pc_play(ui, kWinSound, 0.4f);
    if (result.save_vegas)
        app_settings::ini_write(game.app.settings_path, kSection, {vegas_entry(state(game).settings)});
}

void close_game(GameState& game) {
    SolitaireState& s = state(game);
    s.running = s.minimised = false;
    s.menu_open = 0;
    s.dialog = SolitaireDialog::None;
    s.drag = Drag{};
}

// [Menus]

constexpr std::string_view kMenuTitles[] = {"Игра", "Справка"};
constexpr int kMenuWidths[] = {160, 150};

void menu_choice(GameState& game, int menu, int item) {
    SolitaireState& s = state(game);
    switch (menu * 10 + item) {
        case 0:
            solitaire_deal(game);
            break;
        case 2:
            after(game, undo(s.game, s.settings));
            break;
        case 3:
            solitaire_open_dialog(s, SolitaireDialog::Back);
            break;
        case 4:
            solitaire_open_dialog(s, SolitaireDialog::Options);
            break;
        case 6:
            close_game(game);
            break;
        case 10:
            solitaire_open_dialog(s, SolitaireDialog::About);
            break;
        default:
            break;
    }
}

void menu_drop(GameState& game, int x, int y, bool active) {
    PcUi& ui = game.pc.ui;
    SolitaireState& s = state(game);
    const int menu = s.menu_open - 1;
    bool open = true;
    int chosen = -1;
    if (menu == 0) {
        static constexpr std::string_view items[] = {"Сдать\tF2",    "", "Отменить", "Рубашка...",
                                                     "Параметры...", "", "Выход"};
        const bool disabled[] = {false, false, !s.game.undo_available || s.game.won, false, false,
                                 false, false};
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[0], items, 7, nullptr, open, active, disabled);
    } else {
        static constexpr std::string_view items[] = {"О программе"};
        chosen = pc_drop_menu(ui, x, y, kMenuWidths[1], items, 1, nullptr, open, active);
    }
    if (!open) s.menu_open = 0;
    if (chosen >= 0) menu_choice(game, menu, chosen);
}

// [Table]

// The left button on the table: a press picks up, turns, draws or sends home; while it stays held
// the picked cards follow the pointer; its release drops them. After a win a click deals.
void table_mouse(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    SolitaireState& s = state(game);
    if (!active) {
        s.drag.active = false;
        return;
    }
    const int x = ui.in.x - kSolitaireX, y = ui.in.y;
    if (ui.in.left_click &&
        ui.in.in(kSolitaireX + kTableX, kTableY, kTableW, solitaire_table_height(s.settings))) {
        ui.in.left_click = false;
        if (s.game.won)
            solitaire_deal(game);
        else
            after(game, press(s.game, s.settings, s.drag, x, y, now_ms(game)));
        return;
    }
    if (!s.drag.active) return;
    if (ui.in.left_held)
        drag_to(s.drag, x, y);
    else
        after(game, release(s.game, s.settings, s.drag, x, y, now_ms(game)));
}

void status_bar(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const SolitaireState& s = state(game);
    constexpr int y = 330;
    pc_bevel(ui, kSolitaireX + 4, y, 322, 18, Bevel::SunkenWhite);
    const int ty = p.center_y(PcFont::Normal, y, 18);
    p.text(PcFont::Normal, kSolitaireX + 160, ty, score_text(s.game, s.settings), pc_colour::black);
    if (s.settings.timer) p.text(PcFont::Normal, kSolitaireX + 250, ty, time_text(s.game), pc_colour::black);
}

// [Row]

bool row_is_open(const GameState& game) {
    return solitaire_is_visible(game);
}

bool row_contains(const GameState& game, int x, int y) {
    return solitaire_window_at(game, x, y);
}

void row_frame(GameState& game, bool active) {
    SolitaireState& s = state(game);
    if (!row_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    tick(s.game, s.settings, now_ms(game));
    animate(game);

    pc_window_frame(ui, kSolitaireX, kSolitaireY, kSolitaireW, kSolitaireH, "Косынка", active);
    if (pc_minimise_box(ui, kSolitaireX + 291, 7, active)) {
        solitaire_set_minimised(game, true);
        return;
    }
    if (active && pc_close_box_clicked(ui, kSolitaireX, kSolitaireY, kSolitaireW)) {
        pc_play(ui, pc_sound::click, 0.4f);
        close_game(game);
        return;
    }
    const bool dialog_up = s.dialog != SolitaireDialog::None;
    int title_x = kSolitaireX + 4;
    pc_menu_bar(ui, kSolitaireX + 4, 25, kMenuTitles, 2, s.menu_open, active && !dialog_up, &title_x);
    const bool menu_up = s.menu_open != 0;
    if (active && ui.target == TargetSolitaire && !menu_up) {
        if (dialog_up && ui.in.key(vk::Return))
            solitaire_dialog_confirm(game);
        else if (!dialog_up && ui.in.key(vk::F2))
            solitaire_deal(game);
    }
    // An open menu or dialog takes every click in the window: the table sees none.
    table_mouse(game, active && !menu_up && s.dialog == SolitaireDialog::None);
    solitaire_draw_table(ui, s);
    if (s.settings.status_bar) status_bar(game);
    solitaire_dialog_frame(game, active && !menu_up);
    if (s.menu_open != 0) menu_drop(game, title_x, 25 + 19, active);
    if (ui.in.in(kSolitaireX, kSolitaireY, kSolitaireW, kSolitaireH))
        ui.in.left_click = ui.in.right_click = false;
}

int row_target(const GameState&, int, int) {
    return TargetSolitaire;
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const SolitaireState& s = state(game);
    if (!s.running) return;
    const bool front = !s.minimised && game.pc.ui.stack[kPcKinds - 1] == KindSolitaire;
    out.push_back({KindSolitaire, 0, 9, "Косынка", front});
}

void row_task_click(GameState& game, const TaskButton& button) {
    solitaire_set_minimised(game, button.pressed);
}

// The keys are read while drawing; Esc and text fields are not Solitaire's.
const PcApp kRow{row_is_open, row_contains, row_target,       row_frame,     nullptr,
                 nullptr,     nullptr,      row_task_buttons, row_task_click};

} // namespace

// [Public]

void solitaire_deal(GameState& game) {
    SolitaireState& s = state(game);
    s.drag.active = false;
    after(game, deal(s.game, s.settings, next_random));
}

void solitaire_write_settings(GameState& game) {
    app_settings::ini_write(game.app.settings_path, kSection, settings_entries(state(game).settings));
}

const PcApp& solitaire_app() {
    return kRow;
}

void solitaire_open(GameState& game) {
    SolitaireState& s = state(game);
    read_settings(game);
    if (!s.running) {
        s.running = true;
        solitaire_deal(game);
    }
    s.minimised = false;
}

bool solitaire_is_visible(const GameState& game) {
    return state(game).running && !state(game).minimised;
}

bool solitaire_window_at(const GameState& game, int x, int y) {
    return solitaire_is_visible(game) && x >= kSolitaireX && x < kSolitaireX + kSolitaireW &&
           y >= kSolitaireY && y < kSolitaireY + kSolitaireH;
}

void solitaire_set_minimised(GameState& game, bool minimised) {
    SolitaireState& s = state(game);
    s.minimised = minimised;
    if (minimised) {
        s.menu_open = 0;
        s.drag.active = false;
    }
}
