/*
 * Drives the mother and the home story through a whole `GameState`: the fixture sets a clock hour,
 * puts the player at home and places the mother, then feeds server lines through `on_home_message`
 * and steps `mother_update` in 0.05 s ticks. What the game sends is read back from the link's send
 * queue as tab-separated lines. The tests cover the pocket-money wait and its late or refused
 * answers, offline money, the surprise chain, the cabling panel and the night check.
 */
#include "game/life/mother.h"

#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/line_test_util.h"
#include "game/world/flat_spots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A player at home in the morning with the mother at home, the computer given and the lesson done.
class Mother : public ::testing::Test {
  protected:
    // `hour_override` pins the clock at 10:36; `onboard` and `lesson` set to 1 mean the computer
    // is given and the lesson done, and the surprise test sets both back to 0.
    void SetUp() override {
        game = std::make_unique<GameState>();
        game->clock.hour_override = 10.6f;
        game->flat.home_applied = true;
        game->life.onboard = game->life.lesson = 1;
        game->flat.player = {4, 0, 0, 0};
        mother_home_arrived(*game);
    }
    // Only the link's state changes, so queued lines just pile up in `send_queue` for `sent()` to
    // read.
    void connect() { game->link.state = LinkConnected; }
    // Swapping empties the queue, so each call returns only what was queued since the previous
    // one.
    std::string sent() {
        std::string out;
        out.swap(game->link.send_queue);
        return out;
    }
    // The fields are joined into one line and handed to the home dispatcher as if the server had
    // sent it.
    void receive(const std::vector<std::string>& fields) { on_home_message(*game, make_line(fields)); }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) mother_update(*game, 0.05f);
    }
    const HomeDialogue& dialogue() { return game->mother.dialogue; }
    // With no loaf errand the menu starts with the money answer, so index 0 asks for money; the
    // assertion stops the test if the menu changes.
    void ask_for_money() {
        mother_talk(*game);
        ASSERT_EQ(dialogue().answers.at(0), "Мам, дай денег...");
        mother_answer(*game, 0);
    }

    std::unique_ptr<GameState> game;
};

// With the link up the request goes to the server and she waits: at 5.9 s the waiting line still
// shows, by 6.1 s she gives up with the busy line.
TEST_F(Mother, PocketMoneyWaitsSixSecondsForTheServerThenSheIsBusy) {
    connect();
    ask_for_money();
    EXPECT_EQ(sent(), "HACT\tmoney\n");
    EXPECT_EQ(dialogue().text, "Ну-ка, ну-ка... Сейчас посмотрю в кошельке.");
    run(5.9f);
    EXPECT_EQ(dialogue().text, "Ну-ка, ну-ка... Сейчас посмотрю в кошельке.");
    run(0.2f);
    EXPECT_EQ(dialogue().text, "Ой, кошелёк в сумке, а сумка... Попозже спроси, ладно?");
    EXPECT_EQ(dialogue().answers, std::vector<std::string>{"Ну ладно..."});

    // A refusal of the request while it waits is "busy" too; a verdict after that changes nothing.
    ask_for_money();
    // A server error for the request ends the wait the same way, and a verdict that arrives after
    // that is ignored.
    receive({"ERR", "HACT", "busy", ""});
    EXPECT_EQ(dialogue().text, "Ой, кошелёк в сумке, а сумка... Попозже спроси, ладно?");
    receive({"HEV", "money", "20", "ok"});
    EXPECT_EQ(dialogue().text.find("20 рублей"), std::string::npos);

    // A verdict that arrives while she is still waiting replaces the line with the amount and one
    // thank-you answer.
    ask_for_money();
    receive({"HEV", "money", "20", "ok"});
    EXPECT_NE(dialogue().text.find("20 рублей"), std::string::npos);
    EXPECT_EQ(dialogue().answers, std::vector<std::string>{"Спасибо, мам!"});
}

// Offline, each request uses up one of the day's `asks`, and the smallest local amount is 10; with
// none left the pocket stays the same and nothing is queued.
TEST_F(Mother, WithoutTheLinkMoneyComesFromTheDaysRequests) {
    game->life.asks = 1;
    ask_for_money();
    EXPECT_EQ(game->life.asks, 0);
    EXPECT_GE(game->life.pocket, 10);
    const int pocket = game->life.pocket;
    ask_for_money();
    EXPECT_EQ(game->life.pocket, pocket) << "no request left today";
    EXPECT_EQ(sent(), "");
}

// The surprise locks the player's door and keeps the mother's spot inactive; 30 s covers the 8 s
// delay, her walk in and the 1.7 s before she speaks. The loop always takes answer 0 and stops
// after 20 lines.
TEST_F(Mother, SurpriseGivesTheComputerOnlyAtTheEndOfItsChain) {
    connect();
    game->life.onboard = game->life.lesson = 0;
    story_home_arrived(*game);
    EXPECT_TRUE(game->flat.doors[DoorMine].locked);
    EXPECT_FALSE(spot_active(*game, SpotMother));
    run(30);
    ASSERT_TRUE(dialogue().open) << "she has come in, placed the computer and turned to the player";
    EXPECT_TRUE(computer_on_desk(*game));
    int lines = 0;
    while (dialogue().open && dialogue().id == TalkSurprise && lines < 20) {
        EXPECT_EQ(game->life.onboard, 0);
        mother_answer(*game, 0);
        ++lines;
    }
    EXPECT_EQ(lines, 7) << "with the first answers: lines 0, 2, 3, 4, 5, 6, 7";
    EXPECT_EQ(game->life.onboard, 1);
    EXPECT_NE(sent().find("HACT\tonboard\nHACT\ttalk\n"), std::string::npos);
    EXPECT_FALSE(game->flat.doors[DoorMine].locked);
    EXPECT_FALSE(surprise_running(*game));
}

// A COM plug dropped on the LPT socket shows a hint and returns to the centre of its rest box; a
// drop outside every socket leaves the plug where it fell.
TEST_F(Mother, CablingSnapsTheRightPlugsAndSendsTheModemOn) {
    connect();
    game->life.modem = 1;
    cabling_open(*game, false);
    const PanelBox lpt = kSocketPlans[SocketLpt].box;
    cabling_drop(*game, PlugCom, lpt.x + 5, lpt.y + 5);
    EXPECT_EQ(game->story.hint.rfind("Широкий порт LPT", 0), 0u);
    EXPECT_FALSE(game->story.plugs[PlugCom].fitted);
    EXPECT_EQ(game->story.plugs[PlugCom].x, kPlugRests[PlugCom].x + kPlugRests[PlugCom].w / 2)
        << "back beside the view";
    cabling_drop(*game, PlugPower, 10, 470); // outside every socket: it stays there
    EXPECT_EQ(game->story.plugs[PlugPower].x, 10);
    const PanelBox com = kSocketPlans[SocketCom2].box, pwr = kSocketPlans[SocketModemPower].box;
    // Sockets catch a drop up to `kSnapMargin` past their edge; the modem turns on only once both
    // the COM plug and the power plug are fitted, and only then is "modem_on" sent.
    cabling_drop(*game, PlugCom, com.x - kSnapMargin, com.y);
    EXPECT_EQ(game->life.modem, 1);
    cabling_drop(*game, PlugPower, pwr.x + pwr.w + kSnapMargin - 1, pwr.y + pwr.h / 2);
    EXPECT_EQ(game->life.modem, 2);
    EXPECT_EQ(sent(), "HACT\tmodem_on\n");
    EXPECT_EQ(game->flat.view, ViewWalking);
}

// With `catch` equal to `gs` the check is due at once; at 22:30 it runs out without her coming,
// and `check_at` goes back to -1.
TEST_F(Mother, NightCheckCatchesOnlyFromElevenToFive) {
    connect();
    game->clock.hour_override = 22.5f;
    receive({"HOME", "catch=1000", "gs=1000"}); // due now
    run(0.2f);
    EXPECT_FALSE(game->mother.coming.open) << "at 22:30 the check passes quietly";
    EXPECT_LT(game->story.check_at, 0);

    // A new catch value arms a second check; at 23:30 she comes, and the test accepts her approach
    // or the dialogue already open.
    game->clock.hour_override = 23.5f;
    receive({"HOME", "catch=2000", "gs=2000"});
    run(0.2f);
    const MotherState& m = game->mother;
    EXPECT_TRUE(m.coming.open ? m.coming.id == TalkCaught : m.dialogue.id == TalkCaught);
    EXPECT_EQ(m.scene, SceneCaught);
}

} // namespace
