/*
 * Drives the chat through ServerHarness: text cleaning, server-wide delivery, per-connection and
 * per-address flood limits, repeat refusal and history. Time moves only through h.now, so budgets
 * refill exactly as the steps say.
 */
#include "server/test_support.h"

namespace {

using H = ServerHarness;

TEST(ChatText, ControlsBecomeSpacesEndsAreTrimmedAndLengthIsCut) {
    EXPECT_EQ(clean_chat_text("  a\tb\nc\x01\x7F "), "a b c");
    EXPECT_EQ(clean_chat_text(std::string(400, 'x')).size(), kChatTextLimit);
    EXPECT_EQ(clean_chat_text("\r\n\t"), "");
}

TEST(Chat, LinesGoToEveryoneOnTheServerWithNameAndKind) {
    H h;
    const ClientId a = h.guest(), b = h.guest();
    h.line(b, {"REG", "Sveta", "secret1", "2", "1991", "Omsk", "2.0.2.0.1.0"});
    h.line(b, {"JOIN", "home"}); // not in a's room: chat is server-wide
    // Drains the registration and join replies so only chat lines are counted below.
    h.take(a), h.take(b);
    h.line(b, {"SAY", "Привет,\tвсе!"});
    const Fields expected{"CHAT", std::to_string(b), "Sveta", "Привет, все!", "say"};
    EXPECT_EQ(H::named(h.take(a), "CHAT"), std::vector<Fields>{expected});
    EXPECT_EQ(H::named(h.take(b), "CHAT"), std::vector<Fields>{expected});
    h.line(a, {"SAY", "   "});
    // Whitespace-only text cleans to empty and is dropped, so b receives nothing.
    EXPECT_TRUE(h.take(b).empty());
}

TEST(Chat, FloodAndRepeatsAreRefusedButALineEvery2And5SecondsIsNot) {
    H h;
    const ClientId a = h.guest();
    h.take(a);
    for (int i = 0; i < 5; ++i) h.line(a, {"SAY", "line " + std::to_string(i)});
    // The sixth line in the same instant is refused, so a fresh connection's budget holds five
    // lines.
    h.line(a, {"SAY", "one too many"});
    auto lines = h.take(a);
    EXPECT_EQ(H::named(lines, "CHAT").size(), 5u);
    EXPECT_EQ(H::named(lines, "CHATERR").size(), 1u);

    h.now += std::chrono::seconds(30);
    h.line(a, {"SAY", "same"});
    h.now += std::chrono::seconds(3);
    // Differs only in case and comes 3 seconds later, inside the 30-second repeat window, so it is
    // refused.
    h.line(a, {"SAY", "SAME"});
    lines = h.take(a);
    EXPECT_EQ(H::named(lines, "CHAT").size(), 1u);
    ASSERT_EQ(H::named(lines, "CHATERR").size(), 1u);

    // Sustained: one line every 2.5 seconds for two minutes is never refused.
    for (int i = 0; i < 48; ++i) {
        // 48 steps of 2.5 seconds make the two minutes; none of them may be refused.
        h.now += std::chrono::milliseconds(2500);
        h.line(a, {"SAY", "steady " + std::to_string(i)});
    }
    lines = h.take(a);
    EXPECT_EQ(H::named(lines, "CHAT").size(), 48u);
    EXPECT_TRUE(H::named(lines, "CHATERR").empty());
}

TEST(Chat, ConnectionsFromOneAddressShareOneBudget) {
    H h;
    std::vector<ClientId> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(h.guest("10.0.0.7"));
    const ClientId listener = h.guest("10.0.0.8");
    h.take(listener);
    for (int second = 0; second < 10; ++second) {
        for (ClientId c : crowd)
            h.line(c, {"SAY", "spam " + std::to_string(c) + " " + std::to_string(second)});
        h.now += std::chrono::seconds(1);
    }
    // Twenty at once, then two a second: each connection within its own limit changes nothing.
    EXPECT_EQ(H::named(h.take(listener), "CHAT").size(), 20u + 9 * 2);
    // A different address has its own budget, so the listener still gets through after the crowd
    // drained theirs.
    h.line(listener, {"SAY", "I am still heard"});
    EXPECT_EQ(H::named(h.take(crowd[0]), "CHAT").back()[3], "I am still heard");
}

TEST(Chat, NewArrivalGetsTheLast20LinesAsHistory) {
    H h;
    const ClientId a = h.guest();
    for (int i = 0; i < 25; ++i) {
        h.now += std::chrono::seconds(3);
        h.line(a, {"SAY", std::string("n").append(std::to_string(i))});
    }
    const ClientId b = h.guest();
    const auto chat = H::named(h.take(b), "CHAT");
    ASSERT_EQ(chat.size(), 21u); // 20 lines of history and the welcome
    // Only the last 20 lines are kept, so n0 to n4 are gone and n5 comes first.
    EXPECT_EQ(chat.front(), (Fields{"CHAT", "0", "", "n5", "hist"}));
    EXPECT_EQ(chat[19][3], "n24");
    EXPECT_EQ(chat[20][4], "sys");
}

} // namespace
