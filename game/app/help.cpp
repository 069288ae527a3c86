/*
 * Runs the controls-help window and the queue of one-time tips, and draws the tooltip that other
 * panels reuse. Each frame, offer_tip may add a tip, tips_update handles F1/Esc/Enter and ages the
 * front tip, and draw_help_and_tips draws the help if it is open, otherwise the front tip.
 * HelpState keeps which keys were offered this run, while settings.ini keeps which tips and
 * whether the help have ever been shown, so they are not shown again in later runs. The layout
 * helpers at the end hold the size and position arithmetic, and the tests call them directly.
 */
#include "game/app/help.h"

#include "common/keys.h"
#include "game/app/menus.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/pc/pc.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"

#include <algorithm>

namespace {

constexpr int kClickSound = 4;
constexpr uint32_t kTipYellow = 0xFFFFE1;

constexpr int kKeyX = 22, kColumnGap = 16, kRightMargin = 18, kMinWidth = 470;

constexpr ControlRow kControls[] = {
    {"#Ходьба и взгляд", ""},
    {"W A S D, стрелки", "идти"},
    {"Shift", "бежать"},
    {"Пробел", "прыгнуть (во дворе — на гаражи)"},
    {"Мышь", "смотреть (выключается в «Настройках»)"},
    {"Колёсико, правая кнопка", "приблизить вид: ТВ, плакаты, доска"},
    {"Z (держать), + и -", "приблизить без мыши"},
    {"#Действия", ""},
    {"E, Enter", "действие с тем, на что смотришь (подсказка внизу)"},
    {"I", "рюкзак: покупки, газеты, вещи"},
    {"1 - 5", "быстро использовать вещь из рюкзака"},
    {"N", "все потребности (в квартире)"},
    {"#Общение", ""},
    {"Enter", "написать в чат (видят все игроки)"},
    {"Tab (держать)", "кто сейчас в игре"},
    {"#Разное", ""},
    {"F1", "это окно"},
    {"F3", "показать FPS"},
    {"F8", "застрял? перенести на свободное место"},
    {"Esc", "закрыть окно / встать из-за компьютера / пауза"},
};

// substr clamps to the text's length, so shorter input is copied whole; the size counts bytes, not
// letters.
std::string cut(std::string_view text, size_t size) {
    return std::string(text.substr(0, size));
}

// Moves the front tip to the end of the used part and shrinks the count, so tip 1 becomes tip 0.
// Called only while at least one tip is queued. The timer is reset so the next tip gets its full
// lifetime.
void drop_first_tip(HelpState& help) {
    std::rotate(help.queue.begin(), help.queue.begin() + 1, help.queue.begin() + help.queued);
    --help.queued;
    help.tip_timer = 0;
}

// Records the key as a side effect, so only the first call for a key returns false. Once all 32
// slots are filled, new keys are no longer remembered, and each later call for them returns false
// again.
bool offered_before(HelpState& help, std::string_view key) {
    for (int i = 0; i < help.offered_count; ++i)
        if (help.offered[static_cast<size_t>(i)] == key) return true;
    if (help.offered_count < static_cast<int>(help.offered.size()))
        help.offered[static_cast<size_t>(help.offered_count++)] = std::string(key);
    return false;
}

// Clears the click so that no later code in this frame reacts to the same press.
void take_click(GameState& game) {
    game.input.left_clicked = false;
}

void draw_tip(GameState& game) {
    HelpState& help = game.help;
    const TipRecord& tip = help.queue[0];
    const Font& small = game.fonts.small;
    // The height grows by 15 px per wrapped line: for 2 lines, h = 15*2 + 38 = 68.
    const int lines = wrapped_line_count(small, 280, tip.text);
    const int h = 15 * lines + 38;
    const int x = tip_box_x(game.app.width);
    const int y = place_panel(game.render, x, game.app.height - h - 16, 300, h, -1);
    fill_rect(x + 3, y + 3, 300, h, 0x60000000);
    fill_rect(x, y, 300, h, kTipYellow);
    frame_rect(x, y, 300, h, 0x000000);
    // Draws eight rows, from 8 px wide down to 1 px, right-aligned at x+278, from the box's bottom
    // row to 6 px below it. This makes a small wedge-shaped tail under the box.
    for (int n = 8; n >= 1; --n) fill_rect(x - n + 278, y + 15 * lines - n + 45, n, 1, kTipYellow);
    draw_text(game.fonts.bold, x + 10, y + 8, tip.title, 0x000000);
    const InputState& in = game.input;
    // The close box's hit area is 14 px square (x+280..x+293, inclusive on both ends) and matches
    // the frame drawn next.
    const bool over =
        in.mouse_x >= x + 280 && in.mouse_x <= x + 293 && in.mouse_y >= y + 6 && in.mouse_y <= y + 19;
    frame_rect(x + 280, y + 6, 14, 14, over ? 0x000000 : 0x808080);
    draw_text(small, x + 284, y + 6, "x", 0x000000);
    // Returns before the body text is drawn, because drop_first_tip has already replaced queue[0]
    // and the reference to the tip may now point at another one.
    if (over && in.left_clicked) {
        take_click(game);
        drop_first_tip(help);
        return;
    }
    draw_text_wrapped(small, x + 10, y + 27, 280, 15, tip.text, -1, 0x000000);
}

void draw_help_screen(GameState& game) {
    const Font& small = game.fonts.small;
    const Font& bold = game.fonts.bold;
    dim_screen(game, 0x70000000);
    const HelpLayout layout = controls_help_layout(bold, small, game.app.width);
    const int w = layout.width, h = layout.height;
    const int x = (game.app.width - w) / 2, y = help_box_y(game.app.height, h);
    // The close hit test below covers the title bar's top-right corner, where the closing cross is
    // assumed to be drawn.
    pc_window_frame(pc_window_ui(game), x, y, w, h, "Управление", true);
    const InputState& in = game.input;
    if (in.left_clicked && in.mouse_x >= x + w - 21 && in.mouse_x < x + w - 5 && in.mouse_y > y + 4 &&
        in.mouse_y <= y + 18) {
        take_click(game);
        close_controls_help(game);
        return;
    }
    int r = y + 30;
    bool first = true;
    for (const ControlRow& row : kControls) {
        // A heading skips its leading '#' and gets a two-tone rule beneath it. Every heading
        // except the first gets 4 px of extra space above it. A heading row is 20 px high and a
        // key row 17 px.
        if (is_heading(row)) {
            if (!first) r += 4;
            draw_text(bold, x + 14, r + 2, row.key + 1, 0x000080);
            fill_rect(x + 14, r + 18, w - 28, 1, 0x808080);
            fill_rect(x + 14, r + 19, w - 28, 1, 0xFFFFFF);
            r += 20;
        } else {
            draw_text(bold, x + layout.key_x, r, row.key, 0x000000);
            draw_text(small, x + layout.description_x, r, row.description, 0x000000);
            r += 17;
        }
        first = false;
    }
    draw_text(small, x + 14, y + h - 36, "Интернет и компьютер: Пуск -> «Справка: с чего начать».", 0x404040);
    if (screen_button(game, x + w - 104, y + h - 34, 90, 24, "Понятно", true)) close_controls_help(game);
    // Clicks are always taken, even ones outside the window, so nothing under the dimmed screen
    // reacts while the help is open.
    take_click(game); // the help screen swallows clicks
}

} // namespace

bool help_open(const GameState& game) {
    return game.help.open;
}

void open_controls_help(GameState& game) {
    HelpState& help = game.help;
    help.open = true;
    play_sound(kClickSound, 0.4f);
    // Writes to settings.ini only the first time the help opens, and only when a settings path
    // exists. Setting first_run_shown to 1 makes later offer_first_run_help calls do nothing.
    if (help.first_run_shown != 1 && !game.app.settings_path.empty())
        plat::ini_set(game.app.settings_path, "help", "controls", "1");
    help.first_run_shown = 1;
}

void close_controls_help(GameState& game) {
    game.help.open = false;
}

void offer_first_run_help(GameState& game) {
    HelpState& help = game.help;
    // -1 means settings.ini has not been read yet, so it is read once per run. Without a settings
    // path the value is 0, and the help opens once each run.
    if (help.first_run_shown < 0)
        help.first_run_shown = game.app.settings_path.empty()
                                   ? 0
                                   : plat::ini_get_int(game.app.settings_path, "help", "controls", 0) != 0;
    if (help.first_run_shown == 0) open_controls_help(game);
}

// Order matters. The run-local check stops repeated calls every frame. The settings check skips
// tips shown in earlier runs. A full queue returns before the settings write, so the tip is
// offered again in a later run. The write marks the tip as shown when it is queued, not when it is
// seen.
void offer_tip(GameState& game, std::string_view key, std::string_view title, std::string_view text) {
    HelpState& help = game.help;
    if (offered_before(help, key)) return;
    const std::string& settings = game.app.settings_path;
    const std::string name = cut(key, 15);
    if (!settings.empty() && plat::ini_get_int(settings, "tips", name.c_str(), 0) != 0) return;
    if (help.queued >= static_cast<int>(help.queue.size())) return;
    if (!settings.empty()) plat::ini_set(settings, "tips", name.c_str(), "1");
    // A tip entering an empty queue starts its lifetime at zero, not at whatever the timer held.
    if (help.queued == 0) help.tip_timer = 0;
    help.queue[static_cast<size_t>(help.queued++)] = {name, cut(title, 47), cut(text, 219)};
}

void tips_update(GameState& game, float dt) {
    HelpState& help = game.help;
    const InputState& in = game.input;
    if (key_pressed(in, vk::F1)) {
        if (help.open)
            close_controls_help(game);
        else
            open_controls_help(game);
    }
    // Esc and Enter only close the help. If F1 and Esc arrive in the same frame while the help is
    // closed, F1 opens it and Esc closes it again at once.
    if (help.open && (key_pressed(in, vk::Escape) || key_pressed(in, vk::Return))) close_controls_help(game);
    // The front tip's clock stops while the help is open.
    if (help.queued == 0 || help.open) return;
    help.tip_timer += dt;
    if (help.tip_timer > tip_lifetime(help.queue[0].text)) drop_first_tip(help);
}

void draw_help_and_tips(GameState& game) {
    if (game.help.open) {
        draw_help_screen(game);
        return;
    }
    if (game.help.queued > 0) draw_tip(game);
}

void show_tooltip(GameState& game, int x, int y, int w, int h, std::string_view text) {
    const InputState& in = game.input;
    if (!mouse_in_rect(in, x, y, w, h)) return;
    const Font& small = game.fonts.small;
    // The box is 10 px wider than the text (5 px padding on each side) and 20 px high.
    const int tw = text_width(small, text) + 10;
    const TooltipPlace p = tooltip_place(in.mouse_x, in.mouse_y, tw, game.app.width, game.app.height);
    fill_rect(p.left, p.top, tw, 20, kTipYellow);
    frame_rect(p.left, p.top, tw, 20, 0x000000);
    draw_text_vcentered(small, p.left + 5, p.top, 20, text, 0x000000);
}

bool is_heading(const ControlRow& row) {
    return row.key[0] == '#';
}

std::span<const ControlRow> control_rows() {
    return kControls;
}

HelpLayout controls_help_layout(const Font& key_font, const Font& description_font, int client_width) {
    int widest_key = 0, widest_description = 0, headings = 0;
    for (const ControlRow& row : kControls) {
        if (is_heading(row)) {
            ++headings;
            continue;
        }
        widest_key = std::max(widest_key, text_width(key_font, row.key));
        widest_description = std::max(widest_description, text_width(description_font, row.description));
    }
    HelpLayout layout;
    layout.key_x = kKeyX;
    layout.description_x = kKeyX + widest_key + kColumnGap;
    // The upper limit is applied last, so a narrow window wins over the 470 px minimum: a 400 px
    // client gives 392.
    layout.width = std::min(std::max(kMinWidth, layout.description_x + widest_description + kRightMargin),
                            client_width - 8);
    // With four headings this is 7*4 + 420 = 448.
    layout.height = 7 * headings + 420;
    return layout;
}

// The length is counted in bytes: 100 bytes give 100/25 + 10 = 14 s, and empty text gives 10 s.
float tip_lifetime(std::string_view text) {
    return static_cast<float>(text.size()) / 25 + 10;
}

int tip_box_x(int client_width) {
    // The tip box is 300 px wide. At 800 px it sits at 440, which leaves 60 px on the right. Below
    // 368 px it is pinned 8 px from the left.
    return client_width < 368 ? 8 : client_width - 360;
}

int help_box_y(int client_height, int box_height) {
    // When the box leaves 7 px or less of spare height, it is pinned 4 px from the top. Otherwise
    // it is centred: 600 and 448 give 76.
    return client_height - box_height <= 7 ? 4 : (client_height - box_height) / 2;
}

TooltipPlace tooltip_place(int mouse_x, int mouse_y, int tip_width, int client_width, int client_height) {
    int left = mouse_x + 14;
    // The tooltip flips to the left when its right edge would reach within 3 px of the client's
    // right edge. At x=750 with width 100, 864 >= 797, so left = 800-100-4 = 696. It is never
    // placed closer than 4 px to the left edge.
    if (left + tip_width >= client_width - 3) left = client_width - tip_width - 4;
    left = std::max(left, 4);
    // The tooltip goes 18 px below the pointer unless that would come within 37 px of the bottom
    // edge; then it goes 24 px above. At y=570 in 600, 607 is not below 600, so top = 546.
    const int top = mouse_y + 37 < client_height ? mouse_y + 18 : mouse_y - 24;
    return {left, top};
}
