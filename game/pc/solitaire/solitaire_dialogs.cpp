// Solitaire's dialogs over its window: the options, the card back and the about box. The options
// and the back work on a copy of the settings that "OK" or Enter applies and writes; "Отмена" and
// the close box drop it.
#include "game/pc/solitaire/solitaire_local.h"

#include "game/game_state.h"

using namespace solitaire;

namespace {

// A dialog's box on screen: left, top, width and height.
struct DialogRect {
    int x, y, w, h;
};

SolitaireState& state(GameState& game) {
    return game.pc.solitaire;
}

// Each box sits at a fixed offset from the window's left edge kSolitaireX; None gets an all-zero
// box, but solitaire_dialog_frame returns before using it.
DialogRect dialog_box(SolitaireDialog dialog) {
    switch (dialog) {
        case SolitaireDialog::Options:
            return {kSolitaireX + 15, 62, 300, 214};
        case SolitaireDialog::Back:
            return {kSolitaireX + 55, 72, 220, 140};
        case SolitaireDialog::About:
            return {kSolitaireX + 35, 92, 260, 110};
        case SolitaireDialog::None:
            break;
    }
    return {};
}

// "OK" and "Отмена" side by side from x; true when "Отмена" was clicked.
bool ok_cancel(GameState& game, int x, int y, bool active) {
    PcUi& ui = game.pc.ui;
    // "OK" applies through solitaire_dialog_confirm, which also closes the dialog, so false keeps
    // the caller from acting again.
    if (pc_dialog_button(ui, x, y, 75, "OK", true, active)) {
        solitaire_dialog_confirm(game);
        return false;
    }
    return pc_dialog_button(ui, x + 81, y, 75, "Отмена", true, active);
}

void options(GameState& game, const DialogRect& d, bool active) {
    PcUi& ui = game.pc.ui;
    // Only the working copy changes here; the live settings wait for confirm.
    Settings& c = state(game).chosen;
    pc_group_box(ui, d.x + 10, d.y + 28, 135, 62, "Сдавать");
    if (pc_radio_button(ui, d.x + 20, d.y + 46, "по одной карте", !c.draw3, active)) c.draw3 = false;
    if (pc_radio_button(ui, d.x + 20, d.y + 66, "по три карты", c.draw3, active)) c.draw3 = true;
    pc_group_box(ui, d.x + 155, d.y + 28, 135, 82, "Подсчёт очков");
    static constexpr std::string_view kScoring[] = {"Стандартный", "Вегас", "Нет"};
    // The index is cast straight to Scoring, so the labels must stay in the enum's order of values
    // 0, 1, 2.
    for (int i = 0; i < 3; ++i)
        if (pc_radio_button(ui, d.x + 165, d.y + 46 + i * 20, kScoring[i], static_cast<int>(c.scoring) == i,
                            active))
            c.scoring = static_cast<Scoring>(i);
    if (pc_check_box(ui, d.x + 12, d.y + 118, "Время", c.timer, active)) c.timer = !c.timer;
    if (pc_check_box(ui, d.x + 12, d.y + 138, "Строка состояния", c.status_bar, active))
        c.status_bar = !c.status_bar;
    // The carried-over score is a Vegas matter.
    if (pc_check_box(ui, d.x + 12, d.y + 158, "Накопительный счёт", c.cumulative,
                     active && c.scoring == Scoring::Vegas))
        c.cumulative = !c.cumulative;
    // Only cancel is left to close here; "OK" has closed it already.
    if (ok_cancel(game, d.x + 136, d.y + 182, active)) state(game).dialog = SolitaireDialog::None;
}

void card_back(GameState& game, const DialogRect& d, bool active) {
    PcUi& ui = game.pc.ui;
    Settings& c = state(game).chosen;
    constexpr int kBacksY = 104;
    for (int back = 0; back < 4; ++back) {
        // Four backs 50 pixels apart from kSolitaireX + 69; a click on one picks it into the copy.
        const int x = kSolitaireX + 69 + back * 50;
        if (active && ui.in.left_click && ui.in.in(x, kBacksY, kCardWidth, kCardHeight)) {
            // The click is consumed so nothing else reacts to it in this frame.
            ui.in.left_click = false;
            c.back = back;
        }
        // The highlight is filled first, so the card drawn next covers its middle and leaves a
        // 3-pixel frame.
        if (back == c.back) ui.painter->fill(x - 3, kBacksY - 3, 42, 56, pc_colour::select);
        // Card 0 carries no face-up flag, so the design `back` is drawn.
        solitaire_draw_card(*ui.painter, x, kBacksY, 0, back);
    }
    if (ok_cancel(game, d.x + 34, d.y + 108, active)) state(game).dialog = SolitaireDialog::None;
}

void about(GameState& game, const DialogRect& d, bool active) {
    PcUi& ui = game.pc.ui;
    pc_text_wrapped(
        ui, PcFont::Normal, d.x + 12, d.y + 26, 236, 13,
        "Косынка 2.0 для Шиндоус 2000.\nhttp://www.soft.net/kosynka/\nПеретаскивайте карты мышью, "
        "двойной щелчок отправляет карту в дом.",
        pc_colour::black);
    // About has no working copy; confirm only closes it.
    if (pc_dialog_button(ui, d.x + 175, d.y + 82, 75, "OK", true, active)) solitaire_dialog_confirm(game);
}

} // namespace

void solitaire_open_dialog(SolitaireState& s, SolitaireDialog dialog) {
    s.dialog = dialog;
    // Opening any dialog closes the menu and copies the live settings afresh, so a cancelled edit
    // never shows again.
    s.menu_open = 0;
    s.chosen = s.settings;
}

void solitaire_dialog_confirm(GameState& game) {
    SolitaireState& s = state(game);
    const SolitaireDialog dialog = s.dialog;
    // Cleared before applying, so a deal or write that follows sees no dialog open.
    s.dialog = SolitaireDialog::None;
    if (dialog == SolitaireDialog::Options) {
        // A changed draw mode or scoring means a new deal; the settings are written in either
        // case.
        if (apply_options(s.settings, s.chosen)) solitaire_deal(game);
        solitaire_write_settings(game);
    } else if (dialog == SolitaireDialog::Back) {
        // Only the back is taken from the copy.
        s.settings.back = s.chosen.back;
        solitaire_write_settings(game);
    }
}

void solitaire_dialog_frame(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    SolitaireState& s = state(game);
    if (s.dialog == SolitaireDialog::None) return;
    // Indexed by the enum's value, so the order must stay None, Options, Back, About.
    static constexpr std::string_view kTitles[] = {"", "Параметры", "Рубашка", "О программе"};
    const DialogRect d = dialog_box(s.dialog);
    pc_window_frame(ui, d.x, d.y, d.w, d.h, kTitles[static_cast<int>(s.dialog)], active);
    // The close box drops the copy unapplied, like "Отмена".
    if (active && pc_close_box_clicked(ui, d.x, d.y, d.w)) {
        s.dialog = SolitaireDialog::None;
        return;
    }
    switch (s.dialog) {
        case SolitaireDialog::Options:
            options(game, d, active);
            break;
        case SolitaireDialog::Back:
            card_back(game, d, active);
            break;
        case SolitaireDialog::About:
            about(game, d, active);
            break;
        case SolitaireDialog::None:
            break;
    }
}
