// The messenger's window on a desk: a chat with a contact from the list to the closing goodbye, the
// search dialog with its pages and the add buttons, and the window off-line, minimised to the tray
// and shown again from there.
#include "game/pc/messenger/messenger.h"

#include "game/net/dispatch.h"
#include "game/pc/browser/browser_test_support.h"
#include "game/pc/messenger/messenger_local.h"

namespace {

using namespace cq_window;

struct CqDesk : BrowserDesk {
    CqDesk() {
        messenger_open(*game);
        pc_bring_to_front(game->pc.ui, KindMessenger);
        game->pc.ui.target = TargetMessenger;
    }
    MessengerState& s() { return game->pc.messenger; }
    void reply(std::vector<std::string> fields) { link_dispatch(*game, make_line(fields)); }
    void step() { messenger_frame(*game, 0.1f); }
    // A text drawn in the last frame that begins so (wrapped texts are drawn a line at a time).
    bool drew_start(std::string_view start) const {
        return std::ranges::any_of(painter.texts,
                                   [&](const DrawnText& t) { return t.text.starts_with(start); });
    }
};

TEST_F(CqDesk, ChatsWithAContactAndSaysGoodbyeOnClosing) {
    step();
    EXPECT_EQ(sent(), "CQON\n");
    frame({});
    EXPECT_TRUE(painter.drew("Соединение..."));
    EXPECT_TRUE(drew_start("Контактов нет."));

    reply({"CQLIST", "100001", "", "100002:Vasya:1;100003:Petya:0"});
    click("Vasya");
    EXPECT_TRUE(painter.drew("Мой UIN: 100001"));
    EXPECT_TRUE(painter.drew("Сообщения: Vasya (100002)"));
    EXPECT_TRUE(painter.drew(cq::kWriteFirst));
    frame({.typed = "privet"});
    frame({.key = vk::Return});
    EXPECT_EQ(sent(), "CQSEND\t100002\tprivet\n");
    EXPECT_TRUE(s().message.empty());

    reply({"CQMSG", "100002", "Vasya", "zdorovo"});
    reply({"CQMSG", "100003", "Petya", "hi"});
    reply({"CQSENT", "", "0"});
    frame({});
    EXPECT_TRUE(painter.drew("Я: privet"));
    EXPECT_TRUE(painter.drew("Vasya: zdorovo"));
    EXPECT_FALSE(painter.drew("Petya: hi")); // another conversation
    const DrawnText* unread = drawn("1");
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->font, PcFont::Bold);
    EXPECT_TRUE(painter.drew(cq::kNotListed));

    frame({.x = kX + kW - 15, .y = kY + 10, .left = true}); // the close box
    EXPECT_EQ(sent(), "CQOFF\n");
    EXPECT_FALSE(messenger_running(*game));
    frame({});
    EXPECT_FALSE(painter.drew(kTitle));
}

TEST_F(CqDesk, SearchesPagesAndAddsAFoundOne) {
    step();
    reply({"CQLIST", "100001", "", "100002:Vasya:1"});
    sent();
    click("Найти...");
    frame({.typed = "vas"});
    frame({.key = vk::Return});
    EXPECT_EQ(sent(), "CQFIND\t0\tvas\n");
    frame({});
    EXPECT_TRUE(painter.drew(cq::kSearching));

    reply({"CQFOUND", "0", "2", "12", "100002:Vasya:1:1;100005:Vaska:0:0"});
    frame({});
    EXPECT_TRUE(painter.drew("Страница 1 из 2 (всего 12)"));
    EXPECT_TRUE(painter.drew(cq::kInList));
    click("Добавить"); // the found one's, drawn over the window's own
    EXPECT_EQ(sent(), "CQADD\t100005\n");
    click("Далее >");
    EXPECT_EQ(sent(), "CQFIND\t1\tvas\n");
    reply({"CQFOUND", "1", "2", "12", ""});
    frame({});
    EXPECT_TRUE(painter.drew(cq::kNobody));

    frame({.key = vk::Escape});
    EXPECT_FALSE(s().cq.search.open);
    EXPECT_TRUE(messenger_running(*game));

    // The window's own "Добавить" opens its line, and sends what was written there.
    click("Добавить");
    frame({.typed = "ivan"});
    EXPECT_TRUE(painter.drew("ivan"));
    click("Добавить");
    EXPECT_EQ(sent(), "CQADD\tivan\n");
    EXPECT_FALSE(s().add_open);
}

TEST_F(CqDesk, OffLineItSaysSoAndItsTrayIconShowsAndHidesIt) {
    game->pc.dialup.modem.state = dialup::State::Offline;
    step();
    frame({.typed = "zzz"});
    frame({.key = vk::Return});
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(painter.drew("Не в сети"));
    EXPECT_TRUE(drew_start("Аська работает только в Интернете."));

    frame({.x = kX + kW - 34, .y = kY + 10, .left = true}); // the minimise box
    EXPECT_TRUE(s().cq.hidden);
    // The tray is 50 + 20 wide with the messenger running; its icon is at the left end.
    constexpr int kIconX = 466 - 20 + 2;
    frame({.x = kIconX + 8, .y = 368, .left = true});
    EXPECT_FALSE(s().cq.hidden);
    frame({});
    EXPECT_TRUE(painter.drew(kTitle));
    frame({.x = kIconX + 8, .y = 368, .left = true}); // on top: hidden again
    EXPECT_TRUE(s().cq.hidden);
}

} // namespace
