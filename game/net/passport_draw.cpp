// Passport control's pictures: the conversation box, the two forms (whose mouse work is done while
// drawing them, immediate-mode), the stamped passport and the connecting screen.
#include "game/app/menus.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/net/passport.h"
#include "game/net/passport_ui.h"
#include "game/pc/pc.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/world/people.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

namespace {

// kOptionStep is the pixel height of one answer row in the talk box. talk_box, draw_talk and
// talk_option_at all use it, so the rows that are drawn and the rows that are hit-tested line up.
// kRowStep is the vertical pitch between the rows of the arrival form.
constexpr int kOptionStep = 18, kRowStep = 33;
constexpr uint32_t kCream = 0xF2EBD2, kInk = 0x202020, kStampRed = 0x90C02020;

// The table is indexed by the TalkOption value itself, so its eight entries must stay in the
// enum's order, from OptFirstTime to OptThanks.
const char* option_text(TalkOption o) {
    static constexpr const char* kTexts[] = {"Я здесь впервые.",
                                             "У меня уже есть паспорт.",
                                             "Где я?",
                                             "Вот, пожалуйста.",
                                             "Это не мой паспорт. (выйти из паспорта)",
                                             "Давайте анкету.",
                                             "Хорошо.",
                                             "Спасибо! (на выход)"};
    return kTexts[o];
}

// options_y is the screen y of the first answer row. Each following row sits kOptionStep lower.
struct TalkBox {
    int x, y, w, h, options_y;
};

// The box spans the screen width less 10 px margins and sits 10 px above the bottom edge. Its
// height fits the wrapped text plus the options, but is never less than 150. For example, with 3
// wrapped lines of line_height 14, text_h is 3 * 16 = 48; with 3 options, h = max(150, 48 + 62 +
// 54) = 164. The answers start 40 px below the top, past the text that is drawn from y + 34.
TalkBox talk_box(const GameState& game) {
    const Conversation& talk = game.passport.talk;
    const int w = game.app.width - 20;
    const int lines = wrapped_line_count(game.fonts.small, w - 180, talk.line);
    const int text_h = lines * (game.fonts.small.line_height + 2);
    const int h = std::max(150, text_h + 62 + talk.option_count * kOptionStep);
    const int y = game.app.height - h - 10;
    return {10, y, w, h, y + 40 + text_h};
}

// The order is background fill, then portrait, then the grey frame, so the frame stays visible
// over the picture's edges.
void draw_photo(GameState& game, const Portrait& photo, uint32_t background) {
    fill_rect(photo.x, photo.y, photo.w, photo.h, background);
    draw_portrait(game, photo);
    frame_rect(photo.x, photo.y, photo.w, photo.h, 0xC0C0C0);
}

// The citizen's look with the sex the figure needs (none chosen yet: a man).
Appearance photo_look(Appearance look) {
    if (look.sex == 0) look.sex = 1;
    return look;
}

// The officer's line is typed out by revealing talk.revealed characters. While it is incomplete, a
// blinking "..." is shown in place of the answers. Once it is complete, the numbered answers
// appear, and the one under the mouse is highlighted using talk_option_at's geometry.
void draw_talk(GameState& game) {
    const Conversation& talk = game.passport.talk;
    const TalkBox b = talk_box(game);
    fill_rect(b.x, b.y, b.w, b.h, 0xD0101828);
    frame_rect(b.x, b.y, b.w, b.h, 0x8090A0);
    // This is a slow sway of ±8 fed to the officer's portrait. It is driven by scene_time, so it
    // restarts with each scene.
    const float glance = 8 * std::sin(0.7f * game.world.scene_time);
    draw_photo(game, {{.sex = 1}, true, kOfficerFaceTexture, b.x + 10, b.y + 10, 124, 130, glance}, 0x405060);
    const Font& f = game.fonts.small;
    draw_text(game.fonts.bold, b.x + 150, b.y + 12, "Капитан Модемов, паспортный контроль", 0xFFE060);
    const int shown = static_cast<int>(talk.revealed);
    draw_text_wrapped(f, b.x + 150, b.y + 34, b.w - 180, f.line_height + 2, talk.line, shown, 0xFFFFFF);
    // shown is the truncated reveal count, so answers appear only after the last character is out.
    // fmod over 0.8 s with a 0.4 s threshold makes the dots blink half the time.
    if (shown < static_cast<int>(talk.line.size())) {
        if (std::fmod(game.world.running_time, 0.8) < 0.4)
            draw_text(f, b.x + b.w - 40, b.y + b.h - 24, "...", 0xFFFFFF);
    } else {
        const int hover = talk_option_at(game, game.input.mouse_x, game.input.mouse_y);
        for (int i = 0; i < talk.option_count; ++i) {
            // snprintf truncates a label longer than the 96-byte buffer instead of writing past
            // it.
            char label[96];
            std::snprintf(label, sizeof label, "%d. %s", i + 1,
                          option_text(talk.options[static_cast<size_t>(i)]));
            draw_text(f, b.x + 160, b.options_y + i * kOptionStep, label, i == hover ? 0xFFE060 : 0xC0D0FF);
        }
    }
    // The "step away" hint is hidden during the farewell. That line is also drawn over the stamped
    // passport.
    const char* hint = "Esc — отойти";
    if (talk.kind != TalkFarewell)
        draw_text(f, game.app.width - text_width(f, hint) - 14, game.app.height - 4 - f.line_height, hint,
                  0xA0A0A0);
}

// A text field: focus on click, tinted while focused, with a blinking caret.
void draw_field(GameState& game, int index, int x, int y, int w, const std::string& text, bool secret) {
    PassportState& p = game.passport;
    // Clicks are handled while drawing. The hit rectangle is the field's own 20 px high box. Focus
    // is set before `focused` is read, so a clicked field shows its tint and caret in the same
    // frame.
    if (game.input.left_clicked && mouse_in_rect(game.input, x, y, w, 20)) p.focus = index;
    const bool focused = p.focus == index;
    pc_bevel(pc_window_ui(game), x, y, w, 20, Bevel::SunkenWhite);
    if (focused) fill_rect(x + 2, y + 2, w - 4, 16, 0xFFFFF0C0);
    // A secret field shows one '*' per byte of its text, so the caret position still follows the
    // text's length.
    const std::string shown = secret ? std::string(text.size(), '*') : text;
    const Font& f = game.fonts.small;
    draw_text_vcentered(f, x + 5, y, 20, shown, kInk);
    // running_time * 2.5 gives a caret that blinks 2.5 times a second. It is lit for the first
    // half of each cycle and placed just after the drawn text's width.
    if (focused && std::fmod(game.world.running_time * 2.5, 1.0) < 0.5)
        fill_rect(x + 5 + text_width(f, shown), y + 4, 1, 12, kInk);
}

// This is the shared frame of both forms: a raised bevel, a light fill inset 3 px, the title at
// +12 and the subtitle at +30.
void draw_panel(GameState& game, int x, int y, int w, int h, const char* title, const char* subtitle) {
    pc_bevel(pc_window_ui(game), x, y, w, h, Bevel::Raised);
    fill_rect(x + 3, y + 3, w - 6, h - 6, 0xE8E4D8);
    draw_text(game.fonts.bold, x + 16, y + 12, title, 0x102060);
    draw_text(game.fonts.small, x + 16, y + 30, subtitle, 0x606060);
}

// Nothing is drawn while officer_line is empty. -1 takes the place of draw_talk's revealed count,
// and the text wraps inside width w.
void draw_officer_line(GameState& game, int x, int y, int w) {
    const std::string& line = game.passport.officer_line;
    if (line.empty()) return;
    const Font& f = game.fonts.small;
    draw_text_wrapped(f, x, y, w, f.line_height + 2, "Офицер: " + line, -1, 0x803000);
}

// This is a 420×300 panel centred on the screen. The two fields use FieldNick and FieldPassword as
// focus indices, sharing p.focus with the Tab order. The buttons call passport_submit or
// passport_back during drawing, in the frame of the click.
void draw_login_form(GameState& game) {
    PassportState& p = game.passport;
    const int x = (game.app.width - 420) / 2, y = (game.app.height - 300) / 2;
    draw_panel(game, x, y, 420, 300, "ПАСПОРТ, ПОЖАЛУЙСТА", "Сверка с базой жителей Сети (локальной)");
    const Font& f = game.fonts.small;
    draw_text(f, x + 40, y + 80, "Ник:", kInk);
    draw_field(game, FieldNick, x + 150, y + 76, 190, p.login_nick, false);
    draw_text(f, x + 40, y + 116, "Пароль:", kInk);
    draw_field(game, FieldPassword, x + 150, y + 112, 190, p.login_password, true);
    draw_officer_line(game, x + 30, y + 156, 360);
    if (screen_button(game, x + 110, y + 254, 100, 26, "Предъявить", true)) passport_submit(game);
    if (screen_button(game, x + 220, y + 254, 100, 26, "Назад", true)) passport_back(game);
}

// Clicking a box sets both card.sex and look.sex and repaints the face at once. Choosing female
// while hairstyle is 0 switches it to 2. Choosing male while it is 2 switches it back to 0.
void draw_sex_box(GameState& game, int x, int y, int sex, const char* label) {
    ArrivalCard& c = game.passport.card;
    if (game.input.left_clicked && mouse_in_rect(game.input, x, y, 90, 16)) {
        c.sex = sex;
        if (sex == 2 && c.look.hairstyle == 0) c.look.hairstyle = 2;
        if (sex == 1 && c.look.hairstyle == 2) c.look.hairstyle = 0;
        c.look.sex = sex;
        repaint_player_face(game, c.look);
    }
    pc_bevel(pc_window_ui(game), x, y, 16, 16, Bevel::SunkenWhite);
    if (c.sex == sex) draw_text(game.fonts.bold, x + 4, y, "x", kInk);
    draw_text(game.fonts.small, x + 22, y + 1, label, kInk);
}

// "<" adds count - 1, which is a step back modulo count. For example, value 0 with count 4 gives
// (0 + 3) % 4 = 3. If both buttons report a click in one frame, ">" wins because it is checked
// later. The label shows value + 1, so 0 reads as "1/4".
void draw_selector(GameState& game, int x, int y, const char* label, int& value, int count) {
    char text[48];
    std::snprintf(text, sizeof text, "%s: %d/%d", label, value + 1, count);
    int step = 0;
    if (screen_button(game, x, y, 22, 20, "<", true)) step = count - 1;
    draw_text(game.fonts.small, x + 30, y + 3, text, kInk);
    if (screen_button(game, x + 150, y, 22, 20, ">", true)) step = 1;
    if (step == 0) return;
    value = (value + step) % count;
    // Every caller passes a member of card.look as `value`. The repaint therefore already sees the
    // new value.
    repaint_player_face(game, game.passport.card.look);
}

// This is a 600×446 panel. There are six labelled rows kRowStep apart, with the sex row made of
// two check boxes rather than a field. On the right is the photo with four selectors under it.
// Each selector's count is its number of choices: 4 faces, 4 hairstyles, 5 hair colours and 6
// outfits.
void draw_arrival_form(GameState& game) {
    PassportState& p = game.passport;
    ArrivalCard& c = p.card;
    const int x = (game.app.width - 600) / 2, y = (game.app.height - 446) / 2;
    draw_panel(game, x, y, 600, 446, "АНКЕТА ПРИБЫВАЮЩЕГО",
               "Arrival card  ·  Dialgrad Veve  ·  заполнять разборчиво");
    const Font& f = game.fonts.small;
    static constexpr const char* kLabels[] = {
        "Ник (имя в Сети):", "Пароль:", "Пароль ещё раз:", "Пол:", "Год рождения:", "Город:"};
    const int rows_y = y + 64;
    for (int i = 0; i < 6; ++i) draw_text(f, x + 20, rows_y + i * kRowStep + 3, kLabels[i], kInk);
    const int fx = x + 140;
    draw_field(game, FieldNick, fx, rows_y, 190, c.nick, false);
    draw_field(game, FieldPassword, fx, rows_y + kRowStep, 190, c.password, true);
    draw_field(game, FieldPasswordAgain, fx, rows_y + 2 * kRowStep, 190, c.password_again, true);
    draw_sex_box(game, fx, rows_y + 3 * kRowStep + 2, 1, "мужской");
    draw_sex_box(game, fx + 100, rows_y + 3 * kRowStep + 2, 2, "женский");
    draw_field(game, FieldYear, fx, rows_y + 4 * kRowStep, 60, c.year, false);
    draw_field(game, FieldCity, fx, rows_y + 5 * kRowStep, 190, c.city, false);
    const int px = x + 400;
    draw_text(f, px, rows_y - 18, "Фото 3x4:", kInk);
    // The photo turns ±35 at 0.9 rad/s of scene time, while photo_look makes an unchosen sex show
    // as a man.
    const float turn = 35 * std::sin(0.9f * game.world.scene_time);
    draw_photo(game, {photo_look(c.look), false, kPlayerFaceTexture, px, rows_y, 150, 130, turn}, 0xD8E0E8);
    const int sy = rows_y + 140;
    draw_selector(game, px - 10, sy, "Лицо", c.look.face, 4);
    draw_selector(game, px - 10, sy + 26, "Причёска", c.look.hairstyle, 4);
    draw_selector(game, px - 10, sy + 52, "Цвет волос", c.look.hair_colour, 5);
    draw_selector(game, px - 10, sy + 78, "Одежда", c.look.clothes, 6);
    draw_officer_line(game, x + 20, y + 330, 560);
    if (screen_button(game, x + 170, y + 384, 130, 26, "Подать анкету", true)) passport_submit(game);
    if (screen_button(game, x + 310, y + 384, 100, 26, "Отмена", true)) passport_back(game);
    draw_text(f, x + 20, y + 422, "Tab — следующее поле, Enter — подать, Esc — отмена", 0x606060);
}

// All coordinates are relative to the stamp's centre. The matrix is translated there and rotated
// -11° about the screen axis, then popped, so later drawing is unaffected. The three frames are
// inset 4 px each: 184×96, 176×88, 168×80.
void draw_stamp(GameState& game, int cx, int cy) {
    glPushMatrix();
    glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0);
    glRotatef(-11, 0, 0, 1);
    for (int i = 0; i < 3; ++i) frame_rect(-92 + i * 4, -48 + i * 4, 184 - i * 8, 96 - i * 8, kStampRed);
    const Font& f = game.fonts.small;
    // This centres text horizontally on the stamp's axis by shifting it left by half its width.
    const auto centred = [&](const Font& font, int y, std::string_view text) {
        draw_text(font, -text_width(font, text) / 2, y, text, kStampRed);
    };
    centred(f, -38, "ВЪЕЗД  ·  ARRIVAL");
    centred(game.fonts.large, -22, "DIALGRAD");
    centred(f, 10, game.passport.stamp_date);
    centred(f, 26, "КПП «2000-е» · №1");
    glPopMatrix();
}

// The officer's hand from above, its fist round the stamp's knob; y is where the rubber meets the page.
void draw_stamp_hand(int x, int y) {
    // Every part is placed relative to y, so the whole hand and stamp move as one when y changes.
    // The sleeve reaches 250 px above the rubber.
    constexpr uint32_t kSleeve = 0x3C5A46, kCuff = 0x2C3A30, kSkin = 0xE0B090, kCrease = 0xB08060;
    fill_rect(x - 46, y + 2, 92, 6, 0x501810);   // rubber
    fill_rect(x - 42, y - 16, 84, 18, 0x8A5A30); // block
    fill_rect(x - 42, y - 16, 84, 3, 0xA87440);
    fill_rect(x - 9, y - 46, 18, 30, 0x6A4020); // stem
    fill_rect(x - 26, y - 250, 52, 180, kSleeve);
    fill_rect(x - 28, y - 84, 56, 12, kCuff);
    fill_rect(x - 30, y - 74, 60, 32, kSkin); // fist
    for (int i = 1; i < 4; ++i) fill_rect(x - 30 + i * 15, y - 64, 1, 22, kCrease);
    fill_rect(x + 24, y - 72, 12, 22, 0xD8A880); // thumb
    fill_rect(x - 30, y - 44, 60, 2, kCrease);
}

// The passport is a 540×290 spread, centred and lifted 60 px above centre. Its shadow is offset 8
// px and a 2 px fold divides the pages. The stamp lands at (x + 405, y + 150) on the right page
// once stamp_shown is set. The hand is drawn over it only while stamp_timer is below 1.4 s.
void draw_passport(GameState& game) {
    const PassportState& p = game.passport;
    const CitizenProfile& c = p.citizen;
    const int x = (game.app.width - 540) / 2, y = (game.app.height - 290) / 2 - 60;
    fill_rect(x + 8, y + 8, 540, 290, 0x80000000);
    fill_rect(x, y, 540, 290, kCream);
    fill_rect(x + 269, y, 2, 290, 0xB0A890);
    const Font& f = game.fonts.small;
    draw_text(game.fonts.bold, x + 12, y + 10, "ПАСПОРТ ЖИТЕЛЯ СЕТИ  ·  NETIZEN", 0x403020);
    draw_photo(game, {photo_look(c.appearance), false, kPlayerFaceTexture, x + 12, y + 34, 100, 120, 0},
               0xD8E0E8);
    const std::string rows[][2] = {{"Ник:", c.nick},
                                   {"Пол:", c.appearance.sex == 2 ? "Ж" : "М"},
                                   {"Год рождения:", std::to_string(c.year)},
                                   {"Город:", c.city}};
    for (int i = 0; i < 4; ++i) {
        draw_text(f, x + 122, y + 40 + i * 26, rows[i][0], 0x706050);
        draw_text(game.fonts.bold, x + 122, y + 52 + i * 26, rows[i][1], kInk);
    }
    char number[32];
    // %07u zero-pads to seven digits, so number 42 reads "№ DG 0000042".
    std::snprintf(number, sizeof number, "№ DG %07u", c.number);
    draw_text(game.fonts.bold, x + 12, y + 166, number, 0x902020);
    draw_text(game.fonts.mono, x + 12, y + 230, "P<DGC<<", kInk);
    draw_text(game.fonts.mono, x + 12, y + 252, passport_machine_line(c.nick), kInk);
    draw_text(game.fonts.bold, x + 282, y + 10, "ОТМЕТКИ О ВЪЕЗДЕ  ·  VISAS", 0x403020);
    const int sx = x + 405, sy = y + 150;
    if (p.stamp_shown) draw_stamp(game, sx, sy);
    if (p.stamp_timer < 1.4f) {
        // stamp_hand_offset is negative above the page and 0 at contact. At timer 0 the hand is
        // 260 px above the stamp's centre.
        draw_stamp_hand(sx, sy + static_cast<int>(stamp_hand_offset(p.stamp_timer)));
    }
}

} // namespace

// The nick gets ten '<' appended, and substr keeps at most 18 characters. For example, a
// 9-character nick is followed by 9 '<', and a 19-character nick loses its last character.
std::string passport_machine_line(std::string_view nick) {
    return (std::string(nick) + "<<<<<<<<<<").substr(0, 18);
}

// This is hit-testing with the same talk_box geometry that draw_talk uses. It returns -1 while the
// line is still being revealed, or when x is left of the text column. Each row's hit band is
// shifted up 2 px. For example, with options_y = 500, answer 1 covers y from 516 to 533.
int talk_option_at(const GameState& game, int x, int y) {
    const TalkBox b = talk_box(game);
    const Conversation& talk = game.passport.talk;
    if (talk.revealed < static_cast<float>(talk.line.size())) return -1;
    if (x < b.x + 150 || x >= b.x + b.w) return -1;
    for (int i = 0; i < talk.option_count; ++i)
        if (y >= b.options_y + i * kOptionStep - 2 && y < b.options_y + (i + 1) * kOptionStep - 2) return i;
    return -1;
}

void repaint_player_face(GameState& game, const Appearance& look) {
    if (game.textures.names[kPlayerFaceTexture] == 0) return; // no GL (headless)
    // photo_look makes an appearance with sex 0 paint as a man, the same as the photo frame shows
    // it.
    paint_face(game, kPlayerFaceTexture, photo_look(look), false);
}

// The three form-like scenes dim the world behind them first. The stamp scene also draws the talk
// box on top, but only while the farewell line is non-empty.
void draw_passport_scene(GameState& game) {
    switch (game.world.scene) {
        case ScenePassportWindow:
            return draw_talk(game);
        case SceneArrivalForm:
            dim_screen(game, 0x60000000);
            return draw_arrival_form(game);
        case ScenePassportLogin:
            dim_screen(game, 0x60000000);
            return draw_login_form(game);
        case ScenePassportStamp:
            dim_screen(game, 0x60000000);
            draw_passport(game);
            if (game.passport.talk.kind == TalkFarewell && !game.passport.talk.line.empty()) draw_talk(game);
            return;
        default:
            return;
    }
}

// t is the scene's elapsed time and drives the stage text, the bar and the tip. Closing the window
// or pressing Cancel enters the title and returns at once, so nothing more of this screen is drawn
// that frame.
void draw_connecting_screen(GameState& game) {
    const float t = game.world.scene_time;
    const int w = game.app.width, h = game.app.height;
    const Font& f = game.fonts.small;
    draw_text_centered(game, game.fonts.large, h / 2 - 190, game.fonts.large.line_height, w, "Dialgrad Veve",
                       0xFFFFFF);
    draw_text_centered(game, f, h / 2 - 150, f.line_height, w,
                       "симулятор двухтысячных  ·  версия 0.3, сборка 118", 0xA0A0C0);
    const int x = (w - 440) / 2, y = h / 2 - 110;
    pc_window_frame(pc_window_ui(game), x, y, 440, 170, "Подключение к Dialgrad Veve", true);
    if (window_close_clicked(game, x, y, 440)) {
        enter_title(game);
        return;
    }
    for (const int ix : {x + 40, x + 360}) {
        fill_rect(ix, y + 40, 40, 30, 0x303030);
        fill_rect(ix + 4, y + 44, 32, 20, 0x2060A0);
        fill_rect(ix + 10, y + 72, 20, 6, 0x808080);
    }
    // dot runs from 0 to 1 every 1.25 s, moving the green dot 0–256 px between the two computers.
    // The fmod against 0.5 s shows it 0.35 s out of every 0.5 s.
    const float dot = std::fmod(t * 0.8f, 1.0f);
    if (std::fmod(t, 0.5f) < 0.35f) fill_rect(x + 90 + static_cast<int>(dot * 256), y + 54, 6, 6, 0x20C020);
    draw_text(f, x + 20, y + 90, "Состояние:", kInk);
    draw_text(f, x + 100, y + 90, loading_stage(t), kInk);
    pc_progress(pc_window_ui(game), x + 20, y + 112, 300, 18, loading_progress(t));
    if (screen_button(game, x + 340, y + 110, 80, 24, "Отмена", true)) {
        enter_title(game);
        return;
    }
    // There are 20 tips. loading_tip takes its result modulo 20, so that count and this table's
    // length must match.
    static constexpr const char* kTips[] = {
        "Совет: не занимайте телефонную линию вечером — мама ждёт звонка.",
        "Совет: карточки dial-up продаются в киоске у метро. Стирайте защитный слой аккуратно!",
        "Совет: ночью интернет дешевле. Зато утром в школу.",
        "Совет: картинки грузятся долго — отключите их в настройках браузера.",
        "Совет: если модем пищит и не соединяется — попробуйте ещё раз. И ещё.",
        "Совет: ICQ-номер из шести цифр — это круто. Из пяти — очень круто.",
        "Совет: не кладите трубку, когда идёт скачивание!",
        "Совет: гостевая книга — лучшее место, чтобы оставить след в Сети.",
        "Совет: мама разрешает сидеть за компьютером до 22:00. После — на свой страх и риск.",
        "Совет: если мама спрятала провод — слушай, куда она пошла. И не топай!",
        "Совет: холодильник пополняется к пяти вечера — мама ходит в магазин.",
        "Совет: денег у мамы можно попросить пару раз в день. Сначала помойся!",
        "Совет: лёг спать поздно — утром будешь как варёный. Бодрость не восстановится до конца.",
        "Совет: по телевизору крутят «Компьютерный час» — там объясняют, что такое модем.",
        "Совет: дискету 3,5 нельзя класть рядом с магнитом. А магнитофон — это тоже магнит!",
        "Совет: сохраняйте файлы почаще. Свет могут выключить в любую секунду.",
        "Совет: пароль «12345» знают все хакеры района.",
        "Совет: скорость 33,6 — это хорошо. 56k — это мечта.",
        "Совет: смайлик ставится так: двоеточие, минус, скобка :-)",
        "Совет: «Туалет» на нуле — это стыдно. Следи за шкалами слева внизу.",
    };
    // The tip strip sits 190 px below the window's top, just under the 170 px high window.
    const int ty = y + 190;
    fill_rect(x, ty, 440, 48, 0xFFF4C0);
    frame_rect(x, ty, 440, 48, 0xA08030);
    draw_text_wrapped(f, x + 10, ty + 8, 420, f.line_height + 2,
                      kTips[loading_tip(t, game.passport.tip_start)], -1, kInk);
}
