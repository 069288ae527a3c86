// The modem on the computer: the "Удалённый доступ" window, the tray icon and its menu, the line's
// server messages and the home's billing and drops, carrying out what the rules decide.
//
// Index: [Effects] [Window] [Row] [Modem] [Home] [Tray]
#include "game/pc/dialup/dialup.h"

#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/life/home.h"
#include "game/net/link.h"
#include "game/pc/apps.h"
#include "game/pc/browser/browser.h"
#include "game/pc/ftp/ftp.h"
#include "game/pc/messenger/messenger.h"

#include <algorithm>
#include <cmath>

using namespace dialup;

namespace {

// The window's left, top and width are fixed; its height comes from window_height.
constexpr int kX = 12, kY = 16, kW = 360;
constexpr uint32_t kDarkRed = 0x800000;
// The notice used when the player is at home and the phone line is not plugged in.
constexpr char kNoDialTone[] = "Связь разорвана: нет гудка в линии.";

DialupState& state(GameState& game) {
    return game.pc.dialup;
}

// [Effects]

void apply(GameState& game, const Effects& e) {
    // Effects is a plain list of things for this function to carry out. Stops run before the new
    // sound, so an Effects that stops the handshake and plays the busy tone leaves only the busy
    // tone playing.
    DialupState& d = state(game);
    if (e.stop_handshake) stop_sound(kSoundHandshake);
    if (e.stop_busy) stop_sound(kSoundBusy);
    if (e.play) play_sound(e.play, e.volume);
    for (int i = 0; i < e.sends; ++i) {
        std::array<std::string_view, 2> fields;
        // Each queued send becomes one or two fields; only WDIAL has a second field, the number.
        const size_t count = e.send[static_cast<size_t>(i)].fields(fields);
        send_fields(game, std::span<const std::string_view>(fields.data(), count));
    }
    if (e.connected) {
        d.window_shown = false;
        // On connecting, the window hides and the browser opens at the start page for the
        // connection's kind, unless it is already open.
        if (!browser_is_open(game)) browser_open(game, start_page(d.modem.kind));
    }
    if (e.error_title) pc_show_message(game.pc.ui, e.error_title, e.error_text);
}

const Cards& cards(GameState& game) {
    DialupState& d = state(game);
    // The cards are parsed again only when the home state's count has changed. Between changes,
    // billing spends from this local copy. cards_read starts at -1, so the first call always
    // parses.
    if (d.cards_read != game.life.home_count) {
        d.cards = read_cards(game.life.card, game.life.cards);
        d.cards_read = game.life.home_count;
    }
    return d.cards;
}

// [Window]

// Off-line the window grows with the connection list; on-line it has the status.
int window_height(const GameState& game) {
    const DialupState& d = game.pc.dialup;
    // Off-line height is 210 plus 20 per entry: trial, one card and the free provider give 3
    // entries and a height of 270. On-line it is a fixed 250.
    if (d.modem.state != State::Offline) return 250;
    // This reads d.cards as last cached, without refreshing it; row_frame calls cards(game) first
    // for that reason.
    return 210 + connection_list(d.cards, clock_seconds(game)).count * 20;
}

const char* entry_name(const Entry& entry) {
    return entry.kind == Kind::Card ? card_provider(entry.card).name : free_provider().name;
}

void label(PcUi& ui, int x, int y, std::string_view text, uint32_t colour = pc_colour::black) {
    ui.painter->text(PcFont::Normal, x, y, text, colour);
}

// A read-only field with its caption to the left.
void field(PcUi& ui, int y, std::string_view caption, std::string_view value) {
    label(ui, kX + 14, y + 3, caption);
    pc_bevel(ui, kX + 132, y, 214, 20, Bevel::Sunken);
    label(ui, kX + 137, y + 3, value);
}

void dial_chosen(GameState& game, const Entry& entry) {
    DialupState& d = state(game);
    const DialSetting setting{d.seat, game.life.modem, game.life.line, link_up(game)};
    const Refusal refusal = check_dial(setting, entry, cards(game));
    if (refusal != Refusal::None) {
        pc_show_message(game.pc.ui, kErrorTitle, refusal_text(refusal));
        return;
    }
    // A new connection starts its billing period from zero rather than inheriting time from the
    // last one.
    d.billing = {};
    apply(game, dial(d.modem, entry));
}

void offline_view(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    DialupState& d = state(game);
    const double now = clock_seconds(game);
    const EntryList list = connection_list(cards(game), now);
    // The list can shrink when a card runs out, so the selection is clamped. connection_list
    // always adds the free entry, so count is at least 1 and the range is never empty.
    d.selected = std::clamp(d.selected, 0, list.count - 1);
    label(ui, kX + 14, kY + 32, "Подключение:");
    for (int i = 0; i < list.count; ++i) {
        const Entry& entry = list.items[static_cast<size_t>(i)];
        if (pc_radio_button(ui, kX + 24, kY + 54 + i * 20, entry_name(entry), i == d.selected, active))
            d.selected = i;
    }
    const Entry& chosen = list.items[static_cast<size_t>(d.selected)];
    // A two-line etched separator, shadow over white, sits just below the last radio button.
    int y = kY + 60 + list.count * 20;
    ui.painter->fill(kX + 10, y, kW - 20, 1, pc_colour::shadow);
    ui.painter->fill(kX + 10, y + 1, kW - 20, 1, pc_colour::white);
    y += 10;
    field(ui, y, "Номер телефона:", number_shown(chosen));
    y += 26;
    if (chosen.kind == Kind::Card) {
        field(ui, y, "Имя пользователя:", card_provider(chosen.card).user);
        const BalanceLine balance = balance_line(cards(game), chosen.card, now);
        // The balance turns dark red when balance_line flags the card as empty.
        label(ui, kX + 14, y + 30, balance.text, balance.empty ? kDarkRed : pc_colour::black);
    } else {
        pc_text_wrapped(ui, PcFont::Normal, kX + 14, y + 2, kW - 28, 15, free_provider_note(),
                        pc_colour::black);
    }
    // The buttons sit 34 px above the bottom of whichever height the window has.
    const int by = kY + window_height(game) - 34;
    if (pc_button(ui, kX + kW - 214, by, 104, 23, "Подключиться", active)) dial_chosen(game, chosen);
    if (pc_button(ui, kX + kW - 102, by, 90, 23, "Отмена", active)) d.window_shown = false;
}

// Two computers joined by a line: a packet runs along it while dialling, both ways when connected.
void connection_picture(PcUi& ui, const Modem& modem) {
    PcPainter& p = *ui.painter;
    const int top = kY + 34;
    pc_bevel(ui, kX + 14, top, kW - 28, 62, Bevel::SunkenWhite);
    pc_icon(ui, 0, kX + 40, top + 15, true, false);
    pc_icon(ui, 3, kX + kW - 72, top + 15, true, false);
    const int x0 = kX + 80, x1 = kX + kW - 80, ly = top + 31;
    for (int x = x0; x < x1; x += 6) p.fill(x, ly, 3, 1, pc_colour::shadow);
    const double t = ui.in.time;
    const auto dot = [&](double phase, uint32_t colour) {
        // phase runs from 0 to 1 along the line; the 4 px is taken off so the 5 px dot ends at the
        // far end.
        const int x = x0 + static_cast<int>(phase * (x1 - x0 - 4));
        p.fill(x, ly - 2, 5, 5, colour);
    };
    if (modem.state == State::Connected) {
        // When connected, a green dot runs left to right and a blue one right to left, half a
        // cycle apart. Each crossing takes 1.25 s.
        dot(std::fmod(t * 0.8, 1.0), 0x008000);
        dot(1 - std::fmod(t * 0.8 + 0.5, 1.0), 0x000080);
    } else {
        // While dialling, phase runs from 0 to 2 and is folded back, so the red dot bounces. A
        // full trip out and back takes about 3.3 s.
        const double phase = std::fmod(t * 0.6, 2.0);
        dot(phase < 1 ? phase : 2 - phase, 0xC00000);
    }
}

void online_view(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    DialupState& d = state(game);
    const Modem& modem = d.modem;
    connection_picture(ui, modem);
    label(ui, kX + 14, kY + 108, "Состояние:");
    if (modem.state == State::Dialling) {
        label(ui, kX + 24, kY + 128, stage_line(modem));
        pc_progress(ui, kX + 24, kY + 150, kW - 48, 18, progress(modem));
    } else {
        label(ui, kX + 24, kY + 128, speed_line(modem));
        label(ui, kX + 24, kY + 146, online_line(modem, cards(game), clock_seconds(game)));
        pc_text_wrapped(ui, PcFont::Normal, kX + 24, kY + 172, kW - 48, 15, kBrowserHint, pc_colour::black);
    }
    const int by = kY + window_height(game) - 34;
    const char* drop = modem.state == State::Dialling ? "Отмена" : "Отключиться";
    // The same button cancels a dial or drops a connection; an empty text leaves no notice
    // afterwards.
    if (pc_button(ui, kX + kW - 214, by, 104, 23, drop, active)) dialup_hang_up(game, "");
    if (pc_button(ui, kX + kW - 102, by, 90, 23, "Скрыть", active)) d.window_shown = false;
}

// [Row]

bool row_is_open(const GameState& game) {
    return game.pc.dialup.window_shown;
}

bool row_contains(const GameState& game, int x, int y) {
    // Reports nothing while the window is hidden, so clicks pass through to what is beneath it.
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + window_height(game);
}

void row_frame(GameState& game, bool active) {
    DialupState& d = state(game);
    if (!d.window_shown) return;
    PcUi& ui = game.pc.ui;
    // Refreshes d.cards before window_height reads them, so the frame, the list and the click area
    // agree on the height.
    cards(game);
    const int h = window_height(game);
    pc_window_frame(ui, kX, kY, kW, h, window_title(d.modem), active);
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        // Closing the window while dialling gives the dial up; a connection stays.
        if (d.modem.state == State::Dialling) dialup_hang_up(game, "");
        d.window_shown = false;
        return;
    }
    if (d.modem.state == State::Offline)
        offline_view(game, active);
    else
        online_view(game, active);
    // Consumes any click left inside the window so the desktop beneath does not receive it.
    if (ui.in.in(kX, kY, kW, h)) ui.in.left_click = ui.in.right_click = false;
}

// Only the is-open, contains and frame entries are given; every other slot of the program table is
// null.
const PcApp kRow{row_is_open, row_contains, nullptr, row_frame, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

const PcApp& dialup_app() {
    return kRow;
}

void dialup_open_window(GameState& game) {
    state(game).window_shown = true;
    pc_bring_to_front(game.pc.ui, KindDialup);
}

// [Modem]

void dialup_frame(GameState& game, float dt) {
    // The modem advances first, so the browser, FTP and messenger work this frame against the
    // connection as it stands after any connect or drop.
    apply(game, frame(state(game).modem, dt, link_up(game)));
    browser_frame(game, dt);
    ftp_frame(game, dt);
    messenger_frame(game, dt);
}

void dialup_hang_up(GameState& game, std::string_view text) {
    apply(game, hang_up(state(game).modem, text));
}

void dialup_on_server_session(GameState& game) {
    apply(game, server_session(state(game).modem));
}

bool dialup_on_line(GameState& game, const dgc::Line& line) {
    DialupState& d = state(game);
    // Parsing and deciding happen in the rules; this only carries out the result.
    const Effects e = on_line(d.modem, parse_line(line), d.seat);
    apply(game, e);
    // Pages the modem does not use come back with pass_on, so this returns false and the caller
    // passes the line on.
    return !e.pass_on;
}

State dialup_state(const GameState& game) {
    return game.pc.dialup.modem.state;
}

Kind dialup_kind(const GameState& game) {
    const Modem& modem = game.pc.dialup.modem;
    // While off-line these report None and 0 whatever the modem last held.
    return modem.state == State::Offline ? Kind::None : modem.kind;
}

int dialup_card(const GameState& game) {
    const Modem& modem = game.pc.dialup.modem;
    return modem.state == State::Offline ? 0 : modem.card;
}

int dialup_speed(const GameState& game) {
    return game.pc.dialup.modem.speed;
}

// [Home]

void dialup_home_update(GameState& game, float dt) {
    DialupState& d = state(game);
    Modem& modem = d.modem;
    // Drops for the line or power apply only at the home seat. Line value 2 is the plugged-in
    // state, as in check_dial, so anything else drops with the no-dial-tone notice.
    if (modem.state != State::Offline && d.seat == Seat::Home) {
        if (game.life.line != 2)
            dialup_hang_up(game, kNoDialTone);
        else if (game.pc.power == PcOff || game.pc.power == PcShutDown)
            dialup_hang_up(game, "");
    }
    if (modem.state == State::Connected && modem.kind == Kind::Card) {
        cards(game);
        // Only a connected card is billed; the free and club connections cost nothing here.
        const BillResult r = bill(d.billing, d.cards, modem.card, clock_seconds(game), dt);
        if (r.report) {
            const std::string card = std::to_string(modem.card);
            // Each finished period is reported to the home state, with the card number left out
            // for card 0, the trial card.
            if (modem.card == 0)
                hact(game, {"online", "30"});
            else
                hact(game, {"online", "30", card});
        }
        if (!r.message.empty()) home_message(game.life, r.message);
        if (r.hang) dialup_hang_up(game, r.hang_text);
    } else {
        // Any other state clears the partial period, so a new connection starts billing from zero.
        d.billing = {};
    }
    // take_notice clears the pending flag, so each notice is shown and sounded once.
    const std::string notice = take_notice(modem);
    if (!notice.empty()) {
        home_message(game.life, notice);
        play_sound(kSoundNotice, 0.3f);
    }
}

// [Tray]

bool dialup_tray_shown(const GameState& game) {
    return tray_icon(game.pc.dialup.modem, game.pc.ui.in.time).shown;
}

void dialup_tray_draw(GameState& game, int x, int y) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const TrayIcon icon = tray_icon(state(game).modem, ui.in.time);
    if (!icon.shown) return;
    // Two small monitors, one behind the other; the lit one's screen turns yellow.
    for (int m = 0; m < 2; ++m) {
        // The back monitor (m 0) sits at x+2, 3 px lower; the front one (m 1) sits at x+9.
        // icon.lit chooses which screen is yellow.
        const int mx = x + 2 + m * 7, my = y + 4 + (1 - m) * 3;
        p.fill(mx, my, 10, 8, pc_colour::black);
        p.fill(mx + 1, my + 1, 8, 6, icon.lit == m ? 0xFFFF00 : 0x008080);
        p.fill(mx + 3, my + 8, 4, 2, pc_colour::shadow);
    }
    // The click area is 20×22 px from the icon's corner.
    if (ui.in.left_click && ui.in.in(x, y, 20, 22)) {
        ui.in.left_click = false;
        pc_play(ui, pc_sound::click, 0.4f);
        dialup_open_window(game);
    }
}

const std::string_view* dialup_tray_menu_items() {
    static constexpr std::string_view kItems[kDialupTrayItems] = {"Состояние", "Отключиться"};
    return kItems;
}

void dialup_tray_menu_action(GameState& game, int item) {
    // Item 0 is "Состояние" and item 1 is "Отключиться", matching the order in
    // dialup_tray_menu_items.
    if (item == 0)
        dialup_open_window(game);
    else if (item == 1)
        dialup_hang_up(game, "");
}
