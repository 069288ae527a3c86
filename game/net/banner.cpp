// The banner about a lost connection: a panel with "reconnect" and "play offline", or a small tag
// once the player has chosen to play on.
#include "game/app/menus.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/pc.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"

#include <cstdio>

namespace {

// A fresh loss stays silent this long: with the loss at 100 s, the banner is hidden at 105 s and
// shown from 110 s.
constexpr double kQuietSeconds = 10;
constexpr int kPanelWidth = 380, kTextWidth = 314, kLineHeight = 15;

// The banner shows at all: not connected, the loss not too recent, and not on the title or
// connecting screens.
bool banner_wanted(const GameState& game) {
    const ServerLink& link = game.link;
    if (link.state == LinkConnected) return false;
    // A negative loss_time records no loss, so it never holds the banner back.
    if (link.loss_time >= 0 && game.world.running_time - link.loss_time < kQuietSeconds) return false;
    return game.world.scene != SceneTitle && game.world.scene != SceneConnecting;
}

std::string banner_text(const ServerLink& link) {
    std::string text;
    // The server's last words win, except while a reconnect is under way or waiting, when the
    // built-in notice says so instead.
    if (!link.last_server_text.empty() && link.state != LinkConnecting && link.state != LinkRetryWait) {
        text = link.last_server_text;
    } else {
        text = "Связь с сервером Dialgrad Veve потеряна. ";
        text += link.state == LinkConnecting ? "Переподключаемся..." : "Скоро переподключимся сами.";
        text += " Пока можно играть офлайн: квартира, двор и компьютер работают, но других игроков, чата и "
                "Интернета нет.";
    }
    // The attempt count is added only from the second failure on.
    if (link.failures > 1) {
        char tries[32];
        std::snprintf(tries, sizeof tries, " Попыток: %d.", link.failures);
        text += tries;
    }
    return text;
}

void draw_tag(GameState& game) {
    const Font& font = game.fonts.small;
    const char* text = "Нет связи с сервером";
    const int w = text_width(font, text) + 20, h = 22;
    // The tag sits 8 pixels from the right edge and 64 above the bottom, sized to its text plus 10
    // pixels on each side.
    const int x = game.app.width - 8 - w, y = game.app.height - 64;
    fill_rect(x, y, w, h, 0x801010);
    frame_rect(x, y, w, h, 0xFFA040);
    draw_text_vcentered(font, x + 10, y, h, text, 0xFFFFFF);
}

bool button(GameState& game, int x, int y, int w, const char* label) {
    if (!screen_button(game, x, y, w, 24, label, true)) return false;
    // Clearing the click keeps later code in the same frame from acting on it too.
    game.input.left_clicked = false;
    return true;
}

void draw_panel(GameState& game) {
    ServerLink& link = game.link;
    const Font& font = game.fonts.small;
    const std::string text = banner_text(link);
    // Height grows with the wrapped text: three lines give 3 * 15 + 88 = 133 pixels.
    const int h = wrapped_line_count(font, kTextWidth, text) * kLineHeight + 88;
    // Centred across the screen and centred vertically on its upper third.
    const int x = (game.app.width - kPanelWidth) / 2, y = game.app.height / 3 - h / 2;
    pc_window_frame(pc_window_ui(game), x, y, kPanelWidth, h, "Нет связи", true);
    // Closing the window collapses the banner to the tag and skips drawing the rest of the panel
    // this frame.
    if (window_close_clicked(game, x, y, kPanelWidth)) {
        link.banner_collapsed = true;
        return;
    }
    fill_rect(x + 14, y + 34, 32, 32, 0xC02020);
    fill_rect(x + 18, y + 38, 24, 24, 0xE03030);
    fill_rect(x + 28, y + 41, 4, 12, 0xFFFFFF);
    fill_rect(x + 28, y + 55, 4, 4, 0xFFFFFF);
    draw_text_wrapped(font, x + 56, y + 34, kTextWidth, kLineHeight, text, static_cast<int>(text.size()),
                      0x000000);
    const int row = y + h - 36;
    if (button(game, x + kPanelWidth - 250, row, 140, "Переподключиться")) link_reconnect(game);
    if (button(game, x + kPanelWidth - 102, row, 92, "Играть офлайн")) link.banner_collapsed = true;
}

} // namespace

// True only for the full panel; the collapsed tag does not count.
bool link_notice_showing(const GameState& game) {
    return banner_wanted(game) && !game.link.banner_collapsed;
}

void draw_link_banner(GameState& game) {
    ServerLink& link = game.link;
    // A live link resets both fields, so the next loss shows the full panel again and plays its
    // sound anew.
    if (link.state == LinkConnected) {
        link.banner_collapsed = false;
        link.banner_since = -1;
        return;
    }
    if (!banner_wanted(game)) return;
    // banner_since marks the first frame the banner was shown, so the sound plays once per loss.
    if (link.banner_since < 0) {
        link.banner_since = game.world.running_time;
        play_sound(48, 0.3f);
    }
    if (link.banner_collapsed)
        draw_tag(game);
    else
        draw_panel(game);
}
