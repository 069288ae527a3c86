/*
 * Draws and runs the game's own menus in immediate mode: each draw call also tests the mouse and
 * acts on a click in the same frame. The settings screen edits a PendingSettings copy filled by
 * open_settings_screen. apply_settings copies it into AppState and saves it; if the size or full
 * screen changed, it applies the mode and switches to the confirmation state. The confirmation
 * keeps the new mode, or restores the revert values captured by apply_settings, and reverts by
 * itself after kConfirmMs. A button that acts consumes the click, so widgets drawn later in the
 * frame do not fire too.
 */
#include "game/app/menus.h"

#include "common/keys.h"
#include "game/app/diagnostics.h"
#include "game/app/help.h"
#include "game/app/settings.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/net/passport.h"
#include "game/pc/pc.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/world/scene.h"

#include <GL/gl.h>
#include <cstdio>

namespace {

constexpr int kClickSound = 4;
// Time the display-mode confirmation waits before reverting.
constexpr uint32_t kConfirmMs = 15000;

void click_sound(float volume) {
    play_sound(kClickSound, volume);
}
void consume_click(GameState& game) {
    // Widgets drawn later in this frame then see no click.
    game.input.left_clicked = false;
}

void read_frame_buffer_bits(MenuState& menus) {
    // A negative colour_bits means not read yet, so the query runs once.
    if (menus.colour_bits >= 0) return;
    GLint r = 0, g = 0, b = 0, depth = 0;
    glGetIntegerv(GL_RED_BITS, &r);
    glGetIntegerv(GL_GREEN_BITS, &g);
    glGetIntegerv(GL_BLUE_BITS, &b);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    // Fewer than 24 colour bits in total shows as 16, otherwise 32; for example, 5+6+5 gives 16,
    // while 8+8+8 gives 32.
    menus.colour_bits = r + g + b < 24 ? 16 : 32;
    menus.depth_bits = depth;
}

std::string row_value(const GameState& game, int row) {
    const PendingSettings& p = game.menus.pending;
    const DisplayModeList& modes = game.app.modes;
    switch (row) {
        case 0: {
            // With no display modes, the size row shows "?".
            if (modes.count == 0) return "?";
            char text[32];
            std::snprintf(text, sizeof text, "%d x %d", modes.width[static_cast<size_t>(p.mode_index)],
                          modes.height[static_cast<size_t>(p.mode_index)]);
            return text;
        }
        case 1:
            return p.full_screen ? "Полный экран" : "В окне";
        case 2:
            return p.sound ? "Включён" : "Выключен";
        case 3:
            return p.mouse_look ? "Всегда" : "Правой кнопкой";
        case 4:
            return p.show_fps ? "Да" : "Нет";
        case 5:
            return p.fast ? "Быстрая" : "Полная";
        case 6:
            return p.vsync ? "Вкл" : "Выкл";
        default:
            // Every row past 6 shows the safe level: 0 and 1 have their own names, and any other
            // value gets the third.
            return p.safe_level == 0 ? "Обычный" : p.safe_level == 1 ? "Безопасный" : "Программный";
    }
}

} // namespace

void step_settings_row(GameState& game, int row, int direction) {
    PendingSettings& p = game.menus.pending;
    const int modes = game.app.modes.count;
    switch (row) {
        case 0:
            // Adding modes before the modulo keeps the index non-negative: index 0 stepping -1
            // among 5 modes gives (0 - 1 + 5) % 5 = 4.
            if (modes > 0) p.mode_index = (p.mode_index + direction + modes) % modes;
            break;
        case 1:
            // Toggle rows ignore the direction.
            p.full_screen = !p.full_screen;
            break;
        case 2:
            p.sound = !p.sound;
            break;
        case 3:
            p.mouse_look = !p.mouse_look;
            break;
        case 4:
            p.show_fps = !p.show_fps;
            break;
        case 5:
            p.fast = !p.fast;
            break;
        case 6:
            p.vsync = !p.vsync;
            break;
        default:
            // The safe level cycles through 0 to 2 the same way, so 0 stepping -1 gives 2.
            p.safe_level = (p.safe_level + direction + 3) % 3;
            break;
    }
}

namespace {

void record_safe_level(GameState& game, int level) {
    const std::string& path = game.app.settings_path;
    plat::ini_set(path, "video", "safe", std::to_string(level));
    // A non-zero level is also marked as the user's choice; level 0 removes that mark.
    if (level != 0)
        plat::ini_set(path, "video", "safe_user", "1");
    else
        plat::ini_delete_key(path, "video", "safe_user");
    plat::ini_set(path, "video", "safe_build", std::to_string(kGameBuild));
    plat::ini_delete_key(path, "video", "safe_back");
}

} // namespace

void apply_settings(GameState& game) {
    AppState& app = game.app;
    MenuState& menus = game.menus;
    const PendingSettings& p = menus.pending;
    // With no mode list, the requested size stays as it is.
    const int w =
        app.modes.count > 0 ? app.modes.width[static_cast<size_t>(p.mode_index)] : app.requested_width;
    const int h =
        app.modes.count > 0 ? app.modes.height[static_cast<size_t>(p.mode_index)] : app.requested_height;
    // Only a new size or a full-screen change needs applying and confirming; the other settings
    // take effect at once.
    const bool display_changes =
        w != app.requested_width || h != app.requested_height || p.full_screen != app.full_screen;
    // The values in effect before this apply are kept so the confirmation can restore them.
    menus.revert_width = app.requested_width;
    menus.revert_height = app.requested_height;
    menus.revert_full_screen = app.full_screen;
    app.requested_width = w;
    app.requested_height = h;
    app.full_screen = p.full_screen;
    app.sound_on = p.sound;
    app.mouse_look = p.mouse_look;
    app.show_fps = p.show_fps;
    app.fast_graphics = p.fast ? 1 : 0;
    app.vsync = p.vsync;
    // The swap interval is set only where the platform supports swap control.
    if (plat::gl_has_swap_control()) plat::gl_set_swap_interval(app.vsync ? 1 : 0);
    // The safe level is written only when it differs from the one this run started with.
    if (p.safe_level != menus.started_safe_level) record_safe_level(game, p.safe_level);
    save_settings(app);
    menus.settings = SettingsClosed;
    consume_click(game);
    if (!display_changes) return;
    apply_display_mode(app);
    // partial is set when the window did not end up at the requested size.
    menus.partial = app.width != w || app.height != h;
    // Starts the countdown that draw_mode_confirmation measures.
    menus.changed_at = plat::ticks_ms();
    menus.settings = SettingsConfirmMode;
}

namespace {

void centred_shadow(GameState& game, const Font& font, int y, const std::string& text, uint32_t colour) {
    draw_text_shadow(font, (game.app.width - text_width(font, text)) / 2, y, text, colour);
}

// A negative player count gives the connected line without a count.
std::string link_line(const GameState& game) {
    switch (link_state(game)) {
        case LinkConnected: {
            const int online = players_online(game);
            if (online < 0) return "Сервер на связи";
            char text[64];
            std::snprintf(text, sizeof text, "Сервер на связи  ·  в игре: %d", online);
            return text;
        }
        case LinkConnecting:
            return "Подключение к серверу...";
        default:
            return "Сервер недоступен — можно погулять офлайн, мы переподключимся сами";
    }
}

} // namespace

// Draws a bevelled button, sunken while the left button is held over it, with a black frame on
// hover. A disabled button draws its label white, offset by one, under grey, and never reports
// hover or a click. Returns true when this frame's click lands on it; the caller consumes the
// click.
bool screen_button(GameState& game, int x, int y, int w, int h, const std::string& label, bool enabled) {
    const bool hover = enabled && mouse_in_rect(game.input, x, y, w, h);
    const bool pressed = hover && game.input.left_held;
    pc_bevel(pc_window_ui(game), x, y, w, h, pressed ? Bevel::Sunken : Bevel::Raised);
    if (hover) frame_rect(x - 1, y - 1, w + 2, h + 2, 0x000000);
    const Font& font = game.fonts.small;
    const int tx = x + (w - text_width(font, label)) / 2, ty = text_center_y(font, y, h);
    if (!enabled) {
        draw_text(font, tx + 1, ty + 1, label, 0xFFFFFF);
        draw_text(font, tx, ty, label, 0x808080);
    } else {
        const int shift = pressed ? 1 : 0;
        draw_text(font, tx + shift, ty + shift, label, 0x000000);
    }
    return hover && game.input.left_clicked;
}

bool window_close_clicked(GameState& game, int x, int y, int w) {
    // The close box is 16 by 14, placed 21 px in from the right edge and 5 px down; a hit consumes
    // the click.
    if (!game.input.left_clicked || !mouse_in_rect(game.input, x + w - 21, y + 5, 16, 14)) return false;
    consume_click(game);
    return true;
}

void open_pause_menu(GameState& game) {
    game.menus.pause_open = true;
}
bool pause_menu_open(const GameState& game) {
    return game.menus.pause_open;
}
bool settings_screen_open(const GameState& game) {
    return game.menus.settings != SettingsClosed;
}

bool slow_renderer_warning(bool driverless, int measured_fps) {
    return driverless && measured_fps > 0 && measured_fps < kSlowFps;
}

// An exact match returns at once. Otherwise the last qualifying entry in list order wins: with
// 640x480, 800x600 and 1024x768, a request of 900x700 (area 630000) gives 800x600 (480000), index
// 1, as 1024x768 is 786432.
int pending_mode_index(const DisplayModeList& modes, int width, int height) {
    for (int i = 0; i < modes.count; ++i)
        if (modes.width[static_cast<size_t>(i)] == width && modes.height[static_cast<size_t>(i)] == height)
            return i;
    int found = 0;
    const long area = static_cast<long>(width) * height;
    for (int i = 0; i < modes.count; ++i)
        if (static_cast<long>(modes.width[static_cast<size_t>(i)]) * modes.height[static_cast<size_t>(i)] <=
            area)
            found = i;
    return found;
}

void open_settings_screen(GameState& game) {
    const AppState& app = game.app;
    MenuState& menus = game.menus;
    PendingSettings& p = menus.pending;
    // The safe level comes from the level this run started with, not from the settings file.
    p.mode_index = pending_mode_index(app.modes, app.requested_width, app.requested_height);
    p.full_screen = app.full_screen;
    p.sound = app.sound_on;
    p.mouse_look = app.mouse_look;
    p.show_fps = app.show_fps;
    p.fast = app.fast_graphics > 0;
    p.vsync = app.vsync;
    p.safe_level = menus.started_safe_level;
    menus.settings = SettingsOpen;
}

void end_mode_confirmation(GameState& game, bool keep) {
    MenuState& menus = game.menus;
    AppState& app = game.app;
    menus.settings = SettingsClosed;
    consume_click(game);
    // Declining restores the size and mode captured by apply_settings and applies them again.
    if (!keep) {
        app.requested_width = menus.revert_width;
        app.requested_height = menus.revert_height;
        app.full_screen = menus.revert_full_screen;
        apply_display_mode(app);
    }
    // Saved either way, so a revert also replaces the size that apply_settings saved.
    save_settings(app);
}

void settings_escape(GameState& game) {
    // Esc during the confirmation counts as declining; on the settings screen it simply closes.
    if (game.menus.settings == SettingsConfirmMode)
        end_mode_confirmation(game, false);
    else
        game.menus.settings = SettingsClosed;
}

std::string shorten_renderer(const std::string& name, const Font& font, int max_width) {
    // Each pass drops two characters and turns the last two into dots. It stops once the text fits
    // or is 16 characters or fewer; for example, 20 characters become 18 ending in "..", then 16.
    std::string s = name.empty() ? "?" : name.substr(0, 64);
    while (text_width(font, s) > max_width && s.size() > 16) {
        s.resize(s.size() - 2);
        s[s.size() - 1] = s[s.size() - 2] = '.';
    }
    return s;
}

void draw_title_screen(GameState& game) {
    const int W = game.app.width, H = game.app.height, m = H / 2;
    const FontState& f = game.fonts;
    gradient_rect(0, 0, W, m, 0xA0000818, 0x30000818);
    gradient_rect(0, m, W, H - m, 0x30000818, 0xC0000818);
    // The logo box sits 150 px above the middle, or at y 16 when the middle is 165 or less.
    const int y0 = m > 165 ? m - 150 : 16;
    const std::string tagline = "симулятор двухтысячных и старого Интернета";
    const int tag_w = text_width(f.bold, tagline);
    // The box is 60 px wider than the tagline, but at least 360 px.
    const int box = tag_w >= 300 ? tag_w + 60 : 360;
    fill_rect((W - box) / 2, y0 - 10, box, 92, 0xC0000818);
    frame_rect((W - box) / 2, y0 - 10, box, 92, 0x604060A0);
    const std::string logo = kGameTitle;
    const int lx = (W - text_width(f.large, logo)) / 2;
    // Four passes give a dark drop shadow, a blue edge, a light edge and the main colour on top.
    draw_text(f.large, lx + 3, y0 + 3, logo, 0x000000);
    draw_text(f.large, lx - 1, y0, logo, 0x103070);
    draw_text(f.large, lx, y0 - 1, logo, 0xFFD040);
    draw_text(f.large, lx, y0, logo, 0xFFB020);
    centred_shadow(game, f.bold, y0 + 40, tagline, 0xE0E8FF);
    centred_shadow(game, f.small, y0 + 58, "3D-интернет, о котором мечтали в 2001-м", 0xA0B0D0);
    // Buttons and status lines are neither drawn nor clickable while settings or help is open.
    if (settings_screen_open(game) || help_open(game)) return;

    const int bx = (W - 240) / 2;
    // The else-if chain lets only one button act per frame; the buttons after it are not drawn in
    // that frame.
    if (screen_button(game, bx, m - 30, 240, 30, "Войти в аэропорт", true)) {
        consume_click(game);
        click_sound(0.6f);
        enter_airport(game);
    } else if (screen_button(game, bx, m + 8, 240, 30, "Настройки", true)) {
        consume_click(game);
        click_sound(0.6f);
        open_settings_screen(game);
    } else if (screen_button(game, bx, m + 46, 240, 30, "Управление", true)) {
        consume_click(game);
        click_sound(0.6f);
        open_controls_help(game);
    } else if (screen_button(game, bx, m + 84, 240, 30, "Выход", true)) {
        consume_click(game);
        game.app.running = false;
    }
    centred_shadow(game, f.small, m + 128, passport_line(game), 0xC0C8E0);
    centred_shadow(game, f.small, m + 146, link_line(game),
                   link_state(game) == LinkConnected ? 0x80E080 : 0xE0B060);
    if (slow_renderer_warning(game.app.driverless, game.app.fps)) {
        centred_shadow(game, f.bold, m + 170,
                       "Внимание: у видеокарты нет драйвера OpenGL — игра будет медленной.", 0xFF9070);
        centred_shadow(game, f.small, m + 188,
                       "Поставьте драйвер с сайта производителя видеокарты или ноутбука.", 0xE0C0B0);
    }
    draw_text_shadow(f.small, 8, H - 20, "версия 0.3, сборка 118  ·  www.dialgrad.ru", 0x8090B0);
    const std::string corner = "Esc — меню, F1 — управление, F3 — FPS";
    draw_text_shadow(f.small, W - 8 - text_width(f.small, corner), H - 20, corner, 0x8090B0);
}

void draw_pause_menu(GameState& game) {
    // Every action closes the pause menu except Settings; draw_pause_and_settings hides the menu
    // while settings is open, so it returns when settings closes.
    dim_screen(game, 0x90000000);
    const int x = (game.app.width - 260) / 2, y = (game.app.height - 232) / 2;
    pc_window_frame(pc_window_ui(game), x, y, 260, 232, "Пауза", true);
    MenuState& menus = game.menus;
    if (window_close_clicked(game, x, y, 260)) {
        menus.pause_open = false;
        return;
    }
    if (screen_button(game, x + 30, y + 36, 200, 28, "Продолжить", true)) {
        menus.pause_open = false;
        consume_click(game);
    }
    if (screen_button(game, x + 30, y + 72, 200, 28, "Управление (F1)", true)) {
        menus.pause_open = false;
        consume_click(game);
        open_controls_help(game);
    }
    if (screen_button(game, x + 30, y + 108, 200, 28, "Настройки", true)) {
        consume_click(game);
        open_settings_screen(game);
    }
    // Once left_airport is non-zero, the fourth button returns to the airport instead of the
    // title.
    if (game.world.left_airport != 0) {
        if (screen_button(game, x + 30, y + 144, 200, 28, "Вернуться в аэропорт", true)) {
            menus.pause_open = false;
            consume_click(game);
            enter_airport(game);
        }
    } else if (screen_button(game, x + 30, y + 144, 200, 28, "В главное меню", true)) {
        menus.pause_open = false;
        consume_click(game);
        enter_title(game);
    }
    if (screen_button(game, x + 30, y + 180, 200, 28, "Выход из игры", true)) {
        consume_click(game);
        game.app.running = false;
    }
}

void draw_settings_screen(GameState& game) {
    MenuState& menus = game.menus;
    // Bits are read lazily on first draw, while the rendering context is current.
    read_frame_buffer_bits(menus);
    dim_screen(game, 0x80000000);
    const int x = (game.app.width - 400) / 2, y = (game.app.height - 408) / 2;
    pc_window_frame(pc_window_ui(game), x, y, 400, 408, "Настройки", true);
    if (window_close_clicked(game, x, y, 400)) {
        menus.settings = SettingsClosed;
        return;
    }
    static constexpr const char* kLabels[] = {
        "Разрешение:",     "Режим экрана:", "Звук:",          "Обзор мышью:",
        "Показывать FPS:", "Графика:",      "Синхронизация:", "OpenGL:"};
    const Font& small = game.fonts.small;
    // Eight rows, 34 px apart, each with a label, a value box and "<" and ">" buttons at either
    // side.
    for (int i = 0; i < 8; ++i) {
        const int r = y + 44 + 34 * i;
        draw_text(small, x + 22, r, kLabels[i], 0x000000);
        pc_bevel(pc_window_ui(game), x + 150, r - 4, 150, 22, Bevel::SunkenWhite);
        const std::string value = row_value(game, i);
        draw_text(small, x + 150 + (150 - text_width(small, value)) / 2, text_center_y(small, r - 4, 22),
                  value, 0x000000);
        for (const int direction : {-1, 1}) {
            if (!screen_button(game, direction < 0 ? x + 124 : x + 304, r - 4, 22, 22,
                               direction < 0 ? "<" : ">", true))
                continue;
            consume_click(game);
            click_sound(0.5f);
            step_settings_row(game, i, direction);
        }
    }
    const PendingSettings& p = menus.pending;
    // Only one note shows, in this order: safe level changed, graphics changed, slow-renderer
    // warning, then the default hint.
    if (p.safe_level != menus.started_safe_level) {
        draw_text(small, x + 22, y + 314, "OpenGL сменится после перезапуска игры.", 0x0000A0);
    } else if (p.fast != menus.started_fast) {
        draw_text(small, x + 22, y + 314, "Графика сменится после перезапуска игры.", 0x0000A0);
    } else if (slow_renderer_warning(game.app.driverless, game.app.fps)) {
        draw_text(small, x + 22, y + 314, "Сейчас OpenGL без драйвера видеокарты: игра медленная.", 0xA00000);
    } else {
        draw_text(small, x + 22, y + 314, "Быстрая: без тумана и сглаживания. Тормозит — и 800 x 600.",
                  0x606060);
    }
    draw_text(small, x + 22, y + 330, "FPS — клавиша F3. Отчёт: Мои документы\\Dialgrad Veve\\gfx.txt",
              0x606060);
    char line[96];
    std::snprintf(line, sizeof line, "Видеорежим: %d бит, глубина %d", menus.colour_bits, menus.depth_bits);
    draw_text(small, x + 22, y + 346, line, 0x606060);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null; an empty name then shows as "?".
    draw_text(small, x + 22, y + 362, "Видеокарта: " + shorten_renderer(renderer ? renderer : "", small, 356),
              0x606060);
    // Enter also applies, and Apply is tested first, so Back is not drawn in a frame where Apply
    // fires.
    if (screen_button(game, x + 190, y + 372, 96, 24, "Применить", true) ||
        key_pressed(game.input, vk::Return)) {
        apply_settings(game);
    } else if (screen_button(game, x + 294, y + 372, 86, 24, "Назад", true)) {
        menus.settings = SettingsClosed;
        consume_click(game);
    }
}

void draw_mode_confirmation(GameState& game) {
    MenuState& menus = game.menus;
    const uint32_t elapsed = plat::ticks_ms() - menus.changed_at;
    // Once the wait runs out, the old mode comes back even with no input.
    if (elapsed >= kConfirmMs) {
        end_mode_confirmation(game, false);
        return;
    }
    dim_screen(game, 0x80000000);
    const int x = (game.app.width - 340) / 2, y = (game.app.height - 132) / 2;
    pc_window_frame(pc_window_ui(game), x, y, 340, 132, "Параметры экрана", true);
    const Font& small = game.fonts.small;
    draw_text(small, x + 18, y + 34,
              menus.partial ? "Этот режим не получился полностью." : "Режим экрана изменён.", 0x000000);
    draw_text(small, x + 18, y + 52, "Оставить эти параметры?", 0x000000);
    char line[64];
    // Shows whole seconds left, starting at 15; for example, 4200 ms elapsed gives 15 - 4 = 11.
    std::snprintf(line, sizeof line, "Прежние вернутся через %d с.", 15 - static_cast<int>(elapsed / 1000));
    draw_text(small, x + 18, y + 70, line, 0x000000);
    // Enter keeps the new mode, just as the first button does.
    if (screen_button(game, x + 134, y + 98, 90, 24, "Да", true) || key_pressed(game.input, vk::Return))
        end_mode_confirmation(game, true);
    else if (screen_button(game, x + 232, y + 98, 90, 24, "Нет", true))
        end_mode_confirmation(game, false);
}

void draw_pause_and_settings(GameState& game) {
    if (game.menus.pause_open && !settings_screen_open(game)) draw_pause_menu(game);
    if (game.menus.settings == SettingsConfirmMode)
        draw_mode_confirmation(game);
    else if (game.menus.settings == SettingsOpen)
        draw_settings_screen(game);
}
