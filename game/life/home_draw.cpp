// The home's heads-up drawing: the message line, the needs panel and the top bar.
#include "game/app/help.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/home.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"

#include <algorithm>

namespace {

constexpr int kPanelWidth = 186, kRow = 15, kPad = 4, kBarWidth = 86, kBarHeight = 9;
constexpr int kTopBarHeight = 24;
constexpr int kClickSound = 4;
constexpr uint32_t kHintGrey = 0xA0A0A0;

// The colour with an alpha of 1-255 (an alpha byte of 0 would read as opaque).
uint32_t with_alpha(uint32_t rgb, int alpha) {
    // Any alpha is clamped to 1..255, so a faded-out caller still gets a transparent rather than
    // an opaque colour.
    return (static_cast<uint32_t>(std::clamp(alpha, 1, 255)) << 24) | (rgb & 0xFFFFFF);
}

// Three bands: above 600, above 300, and the rest. Below 250 the colour alternates every third of
// a second, as floor(time * 3) flips parity.
uint32_t need_colour(float value, double time) {
    if (value > 600) return 0x40C040;
    if (value > 300) return 0xD8C030;
    const bool flash = value < 250 && static_cast<long long>(time * 3) % 2 == 1;
    return flash ? 0xFF6050 : 0xD84030;
}

void draw_need_row(GameState& game, int x, int y, int need) {
    const float value = game.life.needs[static_cast<size_t>(need)];
    draw_text_vcentered(game.fonts.small, x + 6, y, kRow, kNeedNames[static_cast<size_t>(need)], 0xE8E8E8);
    const int bx = x + kPanelWidth - 6 - kBarWidth, by = y + (kRow - kBarHeight) / 2;
    frame_rect(bx, by, kBarWidth, kBarHeight, 0x808080);
    fill_rect(bx + 1, by + 1, kBarWidth - 2, kBarHeight - 2, 0x202020);
    // Clamped to 0..kNeedMax and scaled by /1000 onto the 84 inner pixels; a value of 500 fills
    // 500 * 84 / 1000 = 42 px.
    const int fill =
        static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(kNeedMax))) * (kBarWidth - 2) / 1000;
    if (fill > 0)
        fill_rect(bx + 1, by + 1, fill, kBarHeight - 2, need_colour(value, game.world.running_time));
}

// Text at the right edge of the panel's row.
void draw_right(const Font& font, int x, int y, std::string_view text, uint32_t colour) {
    draw_text_vcentered(font, x + kPanelWidth - 6 - text_width(font, text), y, kRow, text, colour);
}

} // namespace

void draw_home_message(GameState& game, int top_y, int chat_bottom) {
    const HomeMessageSlot& slot = game.life.messages[0];
    if (slot.timer <= 0) return;
    // The line fades over its last second: a timer of 0.5 gives alpha 127, and its box gets two
    // thirds of that, 84.
    const int alpha = slot.timer < 1 ? static_cast<int>(255 * slot.timer) : 255;
    const uint32_t box = with_alpha(0x000000, 2 * alpha / 3), ink = with_alpha(0xFFFFFF, alpha);
    const Font& font = game.fonts.bold;
    const int width = game.app.width, w = text_width(font, slot.text);
    // The line sits below the lower of the top panels and the chat lines plus 6 px.
    int y = std::max(top_y, chat_bottom + 6);
    // A line that fits is drawn centred on one 20 px row. Otherwise it is wrapped into a
    // full-width box with 16 px lines, 4 px taller than its lines.
    if (w < width - 39) {
        // Drawing uses the y that place_panel returns, not the one requested.
        y = place_panel(game.render, 16, y - 2, width - 32, 20, 1);
        fill_rect((width - w) / 2 - 8, y, w + 16, 20, box);
        draw_text(font, (width - w) / 2, y + 3, slot.text, ink);
    } else {
        const int lines = wrapped_line_count(font, width - 48, slot.text);
        const int h = 16 * lines + 4;
        y = place_panel(game.render, 16, y - 2, width - 32, h, 1);
        fill_rect(16, y, width - 32, h, box);
        draw_text_wrapped(font, 24, y + 2, width - 48, 16, slot.text, -1, ink);
    }
}

void draw_needs_panel(GameState& game, bool asleep, const char* mother_line) {
    const HomeLife& life = game.life;
    const bool all = life.show_all_needs;
    std::array<int, kNeedCount> listed{};
    int count = 0;
    // Collapsed, the panel lists needs below 600, plus vigour while asleep; expanded, it lists all
    // of them.
    for (int i = 0; i < kNeedCount; ++i)
        if (all || life.needs[static_cast<size_t>(i)] < 600 || (asleep && i == NeedVigour))
            listed[count++] = i;
    // The expanded header and the mother's line each add a row.
    const int rows = count + (all ? 1 : 0) + (mother_line ? 1 : 0);
    // Nothing is drawn when collapsed, with every need at 600 or more, awake and with no mother
    // line.
    if (rows == 0) return;
    const int h = rows * kRow + 2 * kPad, x = 8;
    const int y = place_panel(game.render, x, game.app.height - h - 8, kPanelWidth, h, -1);
    fill_rect(x, y, kPanelWidth, h, 0xA8000000);
    frame_rect(x, y, kPanelWidth, h, 0x60808080);
    const Font &small = game.fonts.small, &bold = game.fonts.bold;
    int row = y + kPad;
    if (all) {
        draw_text_vcentered(bold, x + 6, row, kRow, "Потребности", 0xFFFFFF);
        draw_right(small, x, row, "N — свернуть", kHintGrey);
        row += kRow;
    }
    for (int i = 0; i < count; ++i, row += kRow) draw_need_row(game, x, row, listed[static_cast<size_t>(i)]);
    if (mother_line) {
        draw_text_vcentered(small, x + 6, row, kRow, mother_line, 0xD0D8E8);
        constexpr std::string_view kHint = "N — все";
        // The expand hint shares the mother's row only if both texts fit with 20 px to spare.
        if (!all && text_width(small, mother_line) + text_width(small, kHint) + 20 <= kPanelWidth)
            draw_right(small, x, row, kHint, kHintGrey);
    }
    show_tooltip(game, x, y, kPanelWidth, h,
                 all ? "Потребности. N — показать только те, что ниже 60 %"
                     : "Потребности (ниже 60 %). N — показать все шесть");
}

void toggle_needs_panel(HomeLife& life) {
    life.show_all_needs = !life.show_all_needs;
    play_sound(kClickSound, 0.5f);
}

void draw_home_top_bar(GameState& game, const char* room_name) {
    const int width = game.app.width;
    claim_panel(game.render, 0, 0, width, kTopBarHeight);
    fill_rect(0, 0, width, kTopBarHeight, 0x90000000);
    const Font& font = game.fonts.bold;
    draw_text_vcentered(font, 10, 0, kTopBarHeight, room_name, 0xFFE8A0);
    const std::string& name = game.players.chat_name;
    const std::string money =
        home_text("%s  ·  Деньги: %d р.", name.empty() ? "Гость" : name.c_str(), game.life.pocket);
    draw_text_vcentered(font, width - 10 - text_width(font, money), 0, kTopBarHeight, money, 0xFFFFFF);
}
