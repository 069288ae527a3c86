// The messenger's program: the line and sounds for its rules, the row in the table of programs with
// its keys and Esc, the tray icon, and the public entries. The window is drawn in
// messenger_window.cpp.
//
// Index: [Host] [Row] [Tray] [Public]
#include "game/pc/messenger/messenger.h"

#include "common/text.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/apps.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/messenger/messenger_local.h"

namespace cq_window {

// [Host]

bool line_up(const GameState& game) {
    // Only the Connected state of the dial-up modem counts as a line, so the rules send nothing
    // while it dials or is off-line.
    return dialup_state(game) == dialup::State::Connected;
}

void GameHost::send(std::span<const std::string_view> fields) {
    // The rules call this only while line_up() holds, so it never has to check the modem itself.
    send_fields(game_, fields);
}

void GameHost::play(int sound, float volume) {
    pc_play(game_.pc.ui, sound, volume);
}

bool GameHost::line_up() const {
    return cq_window::line_up(game_);
}

// With "  vasya  " CQADD goes out and the line closes. With "   " nothing is sent, but the trimmed
// text is empty, so the line still closes. With "ivan" and no line, the early return keeps the
// line open with its text.
void submit_add(GameState& game) {
    MessengerState& s = state(game);
    GameHost host(game);
    if (!cq::add_contact(s.cq, host, s.add_text) && !text::trim(s.add_text).empty()) return;
    // The editor state is reset along with the text, and the focus goes back to the message line.
    s.add_text.clear();
    s.add_edit = EditState{};
    s.add_open = false;
    s.focus = CqField::Message;
}

} // namespace cq_window

namespace {

using namespace cq_window;

// [Row]

bool row_is_open(const GameState& game) {
    // A minimised window counts as closed, so its frame, keys and Esc are all skipped until it is
    // shown again.
    return state(game).cq.running && !state(game).cq.hidden;
}

bool row_contains(const GameState& game, int x, int y) {
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
}

// Frames only the open window. While the blink runs, the title bar ignores whether the row is
// active.
void row_frame(GameState& game, bool active) {
    if (!row_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    // While a message is fresh the title bar flashes three times a second.
    const bool lit = s.cq.blink > 0 ? static_cast<int>(ui.in.time * 3) % 2 == 0 : active;
    pc_window_frame(ui, kX, kY, kW, kH, kTitle, lit);
    // The minimise box is checked even when the row is not active. The return skips the body for
    // this frame.
    if (pc_minimise_box(ui, kX + kW - 40, kY + 5, active)) {
        cq::set_hidden(s.cq, true);
        return;
    }
    // stop() runs first so CQOFF still goes out through the host. The whole MessengerState is then
    // reset, which also empties the typed texts, the focus and the scroll positions.
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        GameHost host(game);
        cq::stop(s.cq, host);
        s = MessengerState{};
        return;
    }
    draw_body(game, active);
}

void row_keys(GameState& game) {
    if (!row_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    GameHost host(game);
    // An open search dialog takes every key, so neither the message line nor the add line can be
    // typed into behind it.
    if (s.cq.search.open) {
        if (pc_edit_keys(ui, s.query_edit, s.query, cq::kQueryLimit, 0) & EditSubmit)
            cq::find(s.cq, host, s.query);
        return;
    }
    if (s.focus == CqField::Add && s.add_open) {
        if (pc_edit_keys(ui, s.add_edit, s.add_text, cq::kAddLimit, 0) & EditSubmit) submit_add(game);
    } else if (s.focus == CqField::Message) {
        // The message is kept unless send_text succeeds, so text typed with no contact selected or
        // no line stays in the box. Following the log scrolls to the new "Я:" line.
        if ((pc_edit_keys(ui, s.message_edit, s.message, cq::kMessageLimit, 0) & EditSubmit) &&
            cq::send_text(s.cq, host, s.message)) {
            s.message.clear();
            s.message_edit = EditState{};
            s.log_follow = true;
        }
    }
}

// Esc closes the search dialog first, then the add line. It returns false when neither is open.
bool row_escape(GameState& game) {
    MessengerState& s = state(game);
    if (!row_is_open(game)) return false;
    if (s.cq.search.open) {
        s.cq.search.open = false;
        s.focus = CqField::Message;
        return true;
    }
    if (s.add_open) {
        s.add_open = false;
        s.focus = CqField::Message;
        return true;
    }
    return false;
}

bool row_text_focus(const GameState& game) {
    return row_is_open(game) && (state(game).focus != CqField::None || state(game).cq.search.open);
}

const PcApp kRow{row_is_open, row_contains,   nullptr, row_frame, row_keys,
                 row_escape,  row_text_focus, nullptr, nullptr};

// Raises the messenger window and makes it the input target.
void bring_forward(GameState& game) {
    pc_bring_to_front(game.pc.ui, KindMessenger);
    game.pc.ui.target = pc_kind_target(game, KindMessenger, -1, -1);
}

// [Tray]

// A closed envelope, the other phase of the blinking icon.
void draw_envelope(PcPainter& p, int x, int y) {
    p.fill(x, y, 14, 10, pc_colour::black);
    p.fill(x + 1, y + 1, 12, 8, pc_colour::white);
    p.line(static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(x + 7),
           static_cast<float>(y + 6), 1, pc_colour::black);
    p.line(static_cast<float>(x + 7), static_cast<float>(y + 6), static_cast<float>(x + 13),
           static_cast<float>(y + 1), 1, pc_colour::black);
}

} // namespace

// [Public]

const PcApp& messenger_app() {
    return kRow;
}

void messenger_open(GameState& game) {
    MessengerState& s = state(game);
    cq::start(s.cq);
    // Focus is set only when nothing has it, so reopening keeps the field that had focus before.
    if (s.focus == CqField::None) s.focus = CqField::Message;
}

bool messenger_running(const GameState& game) {
    return state(game).cq.running;
}

void messenger_tray(GameState& game, int x, int y, bool on_top) {
    PcUi& ui = game.pc.ui;
    MessengerState& s = state(game);
    if (!s.cq.running) return;
    // The envelope takes every other third of a second while there is news; otherwise the flower
    // shows. The flower is green only when the line is up and a list has arrived since CQON.
    const bool blink_phase = cq::has_news(s.cq) && static_cast<int>(ui.in.time * 3) % 2 == 1;
    if (blink_phase)
        draw_envelope(*ui.painter, x + 2, y + 6);
    else
        draw_flower(*ui.painter, static_cast<float>(x) + 9, static_cast<float>(y) + 11,
                    line_up(game) && s.cq.listed);
    // The click is consumed so nothing under the icon also takes it. An open window on top is
    // hidden; otherwise the window is shown and raised.
    if (!ui.in.left_click || !ui.in.in(x, y, 18, 22)) return;
    ui.in.left_click = false;
    pc_play(ui, pc_sound::click, 0.4f);
    if (row_is_open(game) && on_top) {
        cq::set_hidden(s.cq, true);
        return;
    }
    cq::set_hidden(s.cq, false);
    bring_forward(game);
}

// Runs every frame with a fresh host, so the blink, CQON and the 20 s list refresh do not depend
// on the window.
void messenger_frame(GameState& game, float dt) {
    GameHost host(game);
    cq::frame(state(game).cq, host, dt);
}

void messenger_on_message(GameState& game, const dgc::Line& line) {
    GameHost host(game);
    cq::on_reply(state(game).cq, host, line);
}
