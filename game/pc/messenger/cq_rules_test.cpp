// The messenger's rules against a scripted server: the announcement and the list's refresh across
// a dropped line, the contact list from honest and hostile lists, unread counts and the selection
// across refreshes, the log's bound, sending with its notices, and the search's pages.
#include "game/pc/messenger/cq_rules.h"

#include "game/net/line_test_util.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace cq;
using Fields = std::vector<std::string>;

struct FakeHost final : Host {
    bool up = true;
    std::vector<Fields> sent;
    std::vector<std::pair<int, float>> sounds;

    void send(std::span<const std::string_view> fields) override {
        EXPECT_TRUE(up) << "sent without a line: " << fields[0];
        sent.emplace_back(fields.begin(), fields.end());
    }
    void play(int sound, float volume) override { sounds.emplace_back(sound, volume); }
    bool line_up() const override { return up; }

    std::vector<Fields> take() { return std::exchange(sent, {}); }
};

struct CqRules : ::testing::Test {
    Messenger m;
    FakeHost host;

    CqRules() { start(m); }
    void reply(const Fields& fields) { on_reply(m, host, make_line(fields)); }
    void list(std::string entries, std::string own = "100001") {
        reply({"CQLIST", std::move(own), "", std::move(entries)});
    }
    void message(int uin, std::string name, std::string text) {
        reply({"CQMSG", std::to_string(uin), std::move(name), std::move(text)});
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) frame(m, host, 0.1);
    }
    int unread(int uin) const { return find_contact(m, uin)->unread; }
};

TEST_F(CqRules, AnnouncesOnEachConnectionAndAsksForTheListEveryTwentySeconds) {
    host.up = false;
    run(30);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(status_text(m, false), "Не в сети");

    host.up = true;
    run(0.1);
    EXPECT_EQ(host.take(), std::vector<Fields>{{"CQON"}});
    EXPECT_EQ(host.sounds.back(), std::make_pair(kSoundOnline, 0.2f));
    EXPECT_EQ(status_text(m, true), "Соединение...");
    list("");
    EXPECT_EQ(status_text(m, true), "Мой UIN: 100001");
    run(19.5);
    EXPECT_TRUE(host.take().empty());
    run(1);
    EXPECT_EQ(host.take(), std::vector<Fields>{{"CQLIST"}});

    // The modem drops and dials again: announced once more, and waiting for the list again.
    host.up = false;
    run(1);
    EXPECT_TRUE(host.sent.empty());
    host.up = true;
    run(0.1);
    EXPECT_EQ(host.take(), std::vector<Fields>{{"CQON"}});
    EXPECT_EQ(status_text(m, true), "Соединение...");
}

TEST_F(CqRules, AListOfSeventyKeepsSixtyWithNamesCutTo19) {
    std::string entries;
    for (int i = 0; i < 70; ++i)
        entries += std::to_string(200000 + i) + ":Очень_длинный_ник_номер_" + std::to_string(i) + ":1;";
    list(entries);
    ASSERT_EQ(m.contacts.size(), kContactLimit);
    EXPECT_EQ(m.contacts.back().uin, 200059);
    EXPECT_EQ(m.contacts.front().name, "Очень_длинный_ник_н");
    EXPECT_TRUE(m.contacts.front().online);
    EXPECT_EQ(m.own_uin, 100001);
}

TEST_F(CqRules, HostileListsKeepWhatParses) {
    struct Case {
        const char* entries;
        std::vector<std::tuple<int, std::string, bool>> kept;
    } cases[] = {
        {"12:ok:1;abc:x:1;-5:neg:1;0:zero:1;99999999999:big:1;+7:plus:1;13;;12:dup:1", {{12, "ok", true}}},
        {"14:;15:a:b:1;16:n;17:off:0;18:yes:11", // empty name, ':' in a name, missing and odd flags
         {{14, "14", false}, {15, "a:b", true}, {16, "n", false}, {17, "off", false}, {18, "yes", false}}},
        {":::;;;:", {}},
    };
    for (const Case& c : cases) {
        list(c.entries);
        std::vector<std::tuple<int, std::string, bool>> kept;
        for (const Contact& k : m.contacts) kept.emplace_back(k.uin, k.name, k.online);
        EXPECT_EQ(kept, c.kept) << c.entries;
    }
    // An unreadable own UIN keeps the one known; a list short of its fields is no list.
    list("19:x:1", "UIN?");
    EXPECT_EQ(m.own_uin, 100001);
    reply({"CQLIST", "100002", ""});
    EXPECT_EQ(m.own_uin, 100001);
    EXPECT_EQ(m.contacts.size(), 1u);
}

TEST_F(CqRules, UnreadCountsAndTheSelectionFollowTheirUinsAcrossRefreshes) {
    list("1:Аня:1;2:Боря:1;3:Вера:0");
    select(m, 2);
    message(1, "Аня", "привет");
    message(1, "Аня", "ты тут?");
    message(2, "Боря", "открытый разговор не копит");
    EXPECT_EQ(unread(1), 2);
    EXPECT_EQ(unread(2), 0);
    set_hidden(m, true);
    message(2, "Боря", "а свёрнутый копит");
    EXPECT_EQ(unread(2), 1);

    // A refresh in another order carries the counts by UIN and keeps the selection.
    list("3:Вера:1;2:Боря:1;1:Аня:0");
    EXPECT_EQ(unread(1), 2);
    EXPECT_EQ(unread(2), 1);
    EXPECT_EQ(m.selected, 2);
    EXPECT_TRUE(has_news(m));
    set_hidden(m, false); // shown again, the open conversation is read
    EXPECT_EQ(unread(2), 0);
    select(m, 1);
    EXPECT_EQ(unread(1), 0);
    run(kBlinkSeconds); // the blink of the last message is over too
    EXPECT_FALSE(has_news(m));

    // Gone from the list: the selection is cleared, and a contact who comes back starts afresh.
    message(3, "Вера", "раз");
    list("2:Боря:1");
    EXPECT_EQ(m.selected, 0);
    list("2:Боря:1;3:Вера:1");
    EXPECT_EQ(unread(3), 0);
}

TEST_F(CqRules, AMessageFromAStrangerIsLoggedAndAsksForTheList) {
    list("1:Аня:1");
    host.take();
    message(777, "Петя", "добавь меня");
    ASSERT_EQ(m.log.size(), 1u);
    EXPECT_EQ(m.log.back().text, "Петя: добавь меня");
    EXPECT_EQ(m.log.back().uin, 777);
    EXPECT_EQ(host.take(), std::vector<Fields>{{"CQLIST"}});
    EXPECT_EQ(host.sounds.back(), std::make_pair(kSoundMessage, 0.7f));
    EXPECT_DOUBLE_EQ(m.blink, kBlinkSeconds);
    run(3.1);
    EXPECT_EQ(m.blink, 0.0);

    // The list that follows has him; his line is his conversation.
    list("1:Аня:1;777:Петя:1");
    EXPECT_EQ(conversation(m, 777).size(), 1u);
    // A sender without a readable UIN is nobody's: nothing is logged.
    message(0, "x", "y");
    reply({"CQMSG", "abc", "x", "y"});
    EXPECT_EQ(m.log.size(), 1u);
}

TEST_F(CqRules, TheEightyFirstLineDropsTheOldestOfAnyContact) {
    list("1:Аня:1;2:Боря:1");
    message(1, "Аня", "самая первая");
    for (int i = 0; i < 79; ++i) message(2, "Боря", std::to_string(i));
    ASSERT_EQ(m.log.size(), kLogLimit);
    EXPECT_EQ(conversation(m, 1).size(), 1u);
    select(m, 2);
    ASSERT_TRUE(send_text(m, host, "ответ"));
    EXPECT_EQ(m.log.size(), kLogLimit);
    EXPECT_TRUE(conversation(m, 1).empty());
    EXPECT_EQ(m.log.front().text, "Боря: 0");
    EXPECT_EQ(m.log.back().text, "Я: ответ");
    // A line is kept to 219 characters.
    message(2, "Боря", std::string(400, 'z'));
    EXPECT_EQ(m.log.back().text.size(), kLogTextLimit);
}

TEST_F(CqRules, SendingNeedsAContactAndTheLineAndReportsTheServersAnswers) {
    list("5:Аня:0");
    host.take();
    EXPECT_FALSE(send_text(m, host, "никому"));
    select(m, 5);
    EXPECT_FALSE(send_text(m, host, ""));
    host.up = false;
    EXPECT_FALSE(send_text(m, host, "без линии"));
    EXPECT_TRUE(m.log.empty());
    host.up = true;
    ASSERT_TRUE(send_text(m, host, std::string(200, 'a')));
    EXPECT_EQ(host.take(), (std::vector<Fields>{{"CQSEND", "5", std::string(kMessageLimit, 'a')}}));
    EXPECT_EQ(host.sounds.back(), std::make_pair(kSoundSent, 0.3f));

    const struct {
        Fields reply;
        std::string notice;
    } answers[] = {
        {{"CQSENT", "", "0"}, kNotListed},
        {{"CQSENT", "", "1"}, ""},
        {{"CQSENT", "", "yes"}, kNotListed},
        {{"CQERR", "Нет такого UIN."}, "Нет такого UIN."},
        {{"CQERR", std::string(150, 'e')}, std::string(kNoticeLimit, 'e')},
        {{"CQSENT", ""}, std::string(kNoticeLimit, 'e')}, // too short: ignored
    };
    for (const auto& a : answers) {
        reply(a.reply);
        EXPECT_EQ(m.notice, a.notice) << a.reply[0] << " " << a.reply.back();
    }
    EXPECT_EQ(host.sounds.back(), std::make_pair(kSoundError, 0.2f));

    EXPECT_TRUE(add_contact(m, host, "  vasya  "));
    EXPECT_FALSE(add_contact(m, host, "   "));
    EXPECT_EQ(host.take(), (std::vector<Fields>{{"CQADD", "vasya"}}));
}

TEST_F(CqRules, SearchPagesAreAskedForAndAnsweredWithinBounds) {
    list("101:vasya:1");
    host.take();
    EXPECT_FALSE(can_turn(m.search, 1));
    find(m, host, " vas ");
    EXPECT_EQ(host.take(), (std::vector<Fields>{{"CQFIND", "0", "vas"}}));
    EXPECT_TRUE(m.search.waiting);

    std::string found;
    for (int i = 0; i < 14; ++i) found += std::to_string(100 + i) + ":vas" + std::to_string(i) + ":1:0;";
    reply({"CQFOUND", "0", "3", "25", found});
    EXPECT_FALSE(m.search.waiting);
    ASSERT_EQ(m.search.results.size(), kResultLimit);
    EXPECT_EQ(m.search.results[9].name, "vas9");
    EXPECT_TRUE(m.search.results[9].online);
    EXPECT_EQ(page_text(m.search), "Страница 1 из 3 (всего 25)");
    EXPECT_FALSE(can_turn(m.search, -1));
    turn_page(m, host, 1);
    EXPECT_EQ(host.take(), (std::vector<Fields>{{"CQFIND", "1", "vas"}}));
    turn_page(m, host, 1); // no second request while one waits
    EXPECT_TRUE(host.take().empty());

    // A page past the end is the last one; the list re-marks who is a contact.
    reply({"CQFOUND", "9", "3", "25", "101:vasya:1:0;102:vaska:0:1"});
    EXPECT_EQ(m.search.page, 2);
    EXPECT_FALSE(can_turn(m.search, 1));
    EXPECT_TRUE(can_turn(m.search, -1));
    list("102:vaska:0");
    EXPECT_FALSE(m.search.results[0].in_list);
    EXPECT_TRUE(m.search.results[1].in_list);

    // Hostile numbers read as nothing; an error ends the waiting; no search without a line.
    turn_page(m, host, -1);
    reply({"CQFOUND", "x", "-4", "1e9", ""});
    EXPECT_EQ(page_text(m.search), "Страница 1 из 1 (всего 0)");
    EXPECT_TRUE(m.search.answered && m.search.results.empty());
    find(m, host, "v");
    reply({"CQERR", "Впиши хотя бы две буквы ника."});
    EXPECT_FALSE(m.search.waiting);
    host.take();
    host.up = false;
    find(m, host, "vas");
    EXPECT_FALSE(m.search.waiting);
}

TEST_F(CqRules, ClosingSaysGoodbyeAndForgetsTheRun) {
    list("1:Аня:1");
    message(1, "Аня", "пока");
    host.take();
    stop(m, host);
    EXPECT_EQ(host.take(), std::vector<Fields>{{"CQOFF"}});
    EXPECT_FALSE(m.running);
    EXPECT_TRUE(m.contacts.empty() && m.log.empty());
    // Not running: nothing is sent and nothing received is taken.
    run(30);
    message(1, "Аня", "ау");
    EXPECT_TRUE(host.sent.empty() && m.log.empty());
    host.up = false;
    start(m);
    stop(m, host);
}

} // namespace
