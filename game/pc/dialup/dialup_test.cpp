// The dial-up window on the desktop, the line's messages through the dispatcher, the home's billing
// and drops, and the tray icon with its menu.
#include "game/pc/dialup/dialup.h"

#include "game/net/line_test_util.h"
#include "game/net/link.h"
#include "game/pc/pc_test_support.h"
#include "game/pc/shell/shell_local.h"

namespace {

// Tests drive the dial-up window through the real input and message paths. The fixture opens the
// window and runs one frame, then offers helpers: server lines go through link_dispatch, time
// advances in dialup_frame ticks, clicks are fed to frame, and the send queue is drained on
// demand. The tests check three things: the order of refusals before dialling, the handshake
// ending in a connection that a lost line drops, and card billing with hang-up from the tray menu.
constexpr int kConnectX = 200, kConnectY = 240;   // "Подключиться"
constexpr int kFreeEntryX = 40, kFreeEntryY = 96; // the second radio button

struct DialupDesk : PcDeskFixture {
    DialupDesk() {
        dialup_open_window(*game);
        frame({});
    }
    // make_line turns the fields into a line, which takes the same dispatcher path as a message
    // from the server.
    void receive(const std::vector<std::string>& fields) { link_dispatch(*game, make_line(fields)); }
    void run(float seconds) {
        // The loop adds 0.1 s each step until the float sum reaches seconds, so run(3) is about
        // thirty dialup_frame calls.
        for (float t = 0; t < seconds; t += 0.1f) dialup_frame(*game, 0.1f);
    }
    // Returns everything queued since the last call and empties the queue, so each expectation
    // sees only what was sent after the previous drain.
    std::string sent() { return std::exchange(game->link.send_queue, {}); }
    void click(int x, int y) { frame({.x = x, .y = y, .left = true}); }
    void dismiss() { game->pc.ui.modal = ModalKind::None; }
};

// Each refusal is dismissed before the next condition is met: first the modem, then the chosen
// entry's card time, then the server link.
TEST_F(DialupDesk, ConnectRefusesInTheChecksOrderThenDialsTheChosenEntry) {
    ASSERT_TRUE(game->pc.dialup.window_shown);
    click(kConnectX, kConnectY);
    EXPECT_EQ(pc_modal_title(game->pc.ui), "Ошибка удалённого доступа");
    EXPECT_EQ(pc_modal_text(game->pc.ui), dialup::refusal_text(dialup::Refusal::NoModem));
    dismiss();
    game->life.modem = game->life.line = 2;
    click(kConnectX, kConnectY); // the trial card is chosen and has no time
    EXPECT_EQ(pc_modal_text(game->pc.ui), dialup::refusal_text(dialup::Refusal::TrialUsedUp));
    dismiss();
    click(kFreeEntryX, kFreeEntryY);
    click(kConnectX, kConnectY);
    EXPECT_EQ(pc_modal_text(game->pc.ui), dialup::refusal_text(dialup::Refusal::NoServer));
    dismiss();
    // With the link connected the click opens no modal; it queues WDIAL with the entry's number
    // and moves the state to Dialling.
    game->link.state = LinkConnected;
    click(kConnectX, kConnectY);
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    EXPECT_EQ(sent(), "WDIAL\t52-00-52\n");
    EXPECT_EQ(dialup_state(*game), dialup::State::Dialling);
}

TEST_F(DialupDesk, TheServersLineConnectsAtTheEndOfTheHandshakeAndTheHomeDropsItWithoutTheLine) {
    game->life.modem = game->life.line = 2;
    game->link.state = LinkConnected;
    click(kFreeEntryX, kFreeEntryY);
    click(kConnectX, kConnectY);
    // This drains the WDIAL, so the later sent() sees only what the connection itself sends.
    sent();
    run(3);
    receive({"WUP", "free", "28800"});
    run(12);
    EXPECT_EQ(dialup_state(*game), dialup::State::Connected);
    EXPECT_EQ(dialup_speed(*game), 28800);
    EXPECT_FALSE(game->pc.dialup.window_shown);
    // The browser opens the provider's start page.
    EXPECT_EQ(sent(), "WGET\t1\thttp://www.frinet.free/\n");
    EXPECT_EQ(taskbar_tray_width(*game), 72);

    // With life.line at 0, one home update hangs up: it goes Offline, sends WHANG and puts the
    // drop message first.
    game->life.line = 0;
    dialup_home_update(*game, 0.1f);
    EXPECT_EQ(dialup_state(*game), dialup::State::Offline);
    EXPECT_EQ(sent(), "WHANG\n");
    EXPECT_EQ(game->life.messages[0].text, "Связь разорвана: нет гудка в линии.");
}

TEST_F(DialupDesk, CardTimeIsReportedEveryThirtySecondsAndTheTrayMenuHangsUp) {
    game->life.modem = game->life.line = 2;
    game->life.card = 3600;
    ++game->life.home_count;
    game->link.state = LinkConnected;
    click(kConnectX, kConnectY); // the trial card, first in the list
    receive({"WUP", "trial", "31200"});
    run(14.6f);
    sent();
    // 310 updates of 0.1 s make about 31 seconds, one 30-second boundary, so exactly one HACT of
    // 30 is sent and the trial card falls from 3600 to 3570.
    for (int i = 0; i < 310; ++i) dialup_home_update(*game, 0.1f);
    EXPECT_EQ(sent(), "HACT\tonline\t30\n");
    EXPECT_EQ(game->pc.dialup.cards.trial, 3570);

    frame({});
    const int icon_x = 466 - 22 + 3;
    frame({.x = icon_x + 5, .y = 365, .right = true});
    EXPECT_EQ(game->pc.shell.menu, DesktopMenu::Tray);
    // The click lands 20 pixels into the menu, on the row pc_menu_row_y gives for item 1 of
    // dialup_tray_menu_items, and that item hangs up.
    frame({.x = game->pc.shell.menu_x + 20,
           .y = pc_menu_row_y(dialup_tray_menu_items(), 1, game->pc.shell.menu_y) + 5,
           .left = true});
    EXPECT_EQ(dialup_state(*game), dialup::State::Offline);
    EXPECT_EQ(sent(), "WHANG\n");
}

} // namespace
