#include "game/app/menus.h"

#include "game/game_state.h"
#include "game/pc/shell/widgets.h"

void open_pause_menu(GameState&) {}
bool pause_menu_open(const GameState&) {
    return false;
}
bool settings_screen_open(const GameState&) {
    return false;
}
// Until the title screen exists: one line in each standard font, to show the text path works.
void draw_title_screen(GameState& game) {
    const FontState& f = game.fonts;
    const Font* fonts[] = {&f.large, &f.bold, &f.small, &f.mono};
    const char* names[] = {"Dialgrad Veve — крупный шрифт", "Жирный шрифт: «Войти в аэропорт»",
                           "Обычный шрифт: Ёлка, ёж, щука, 1234567890", "Моноширинный: C:\\WINNT\\system32"};
    int y = game.app.height / 4;
    for (int i = 0; i < 4; ++i) {
        draw_text_shadow(*fonts[i], 40, y, names[i], 0xF0F0F0);
        y += fonts[i]->line_height + 16;
    }
    pc_window_frame(game, 40, y + 10, 300, 90, "Загрузка", true);
    progress_bar(52, y + 50, 276, 22, 0.6f);
}
void draw_pause_and_settings(GameState&) {}
