// The messenger as the game's client drives it: UINs, contact lists, presence, messages and search.
#include "server/test_support.h"

#include <filesystem>

namespace {

using H = ServerHarness;
using Lines = std::vector<Fields>;

// The answer to every messenger command while the client has no line up or is not on-line in the
// messenger; tests compare whole CQERR lines against it.
const std::string kOffline = "Нет соединения с Интернетом.";
// The text of the CQMSG someone gets from a person who adds him before he has added that person;
// it waits like any message when he is off-line.
const std::string kAddedYou =
    "Добавил(а) тебя в свой список контактов. Добавь в ответ — и вы увидите друг друга в сети.";

std::string num(int64_t v) {
    return std::to_string(v);
}

// Each test gets a fresh ServerHarness; the helpers drive the server as the game's client would
// and keep only the messenger's answers.
class Cq : public ::testing::Test {
  public:
    // A citizen on a card's line.
    ClientId online(const std::string& nick) {
        // A logged-in citizen who has also dialled, so the messenger's line check passes.
        const ClientId id = h.citizen(nick);
        dial(id);
        return id;
    }
    void dial(ClientId id) {
        h.line(id, {"WDIAL", "555501"});
        // Exactly one WUP is expected. Taking the lines also empties the client's queue, so later
        // heard() calls start clean.
        EXPECT_EQ(H::named(h.take(id), "WUP").size(), 1u);
    }
    // One line and the messenger's lines it was answered with; time moves on a little.
    Lines send(ClientId id, const Fields& f) {
        // Drained first so the returned lines answer this command only, not notes or lists that
        // came earlier.
        heard(id);
        std::string wire;
        const std::vector<std::string_view> views(f.begin(), f.end());
        dgc::append_line(wire, views);
        // The encoded line reaches on_line without its final byte, the line end that append_line
        // put on it.
        h.server->on_line(id, std::string_view(wire).substr(0, wire.size() - 1), h.now);
        // Runs the work the command queued, so its answers are there before they are read.
        h.finish_jobs();
        h.advance(0.1);
        return heard(id);
    }
    // The messenger's lines the client was sent since it was last asked.
    Lines heard(ClientId id) {
        Lines lines = h.take(id);
        // Drops other lines such as WUP; each line is assumed to have at least one field.
        std::erase_if(lines, [](const Fields& l) { return !l[0].starts_with("CQ"); });
        return lines;
    }
    Lines on(ClientId id) { return send(id, {"CQON"}); }
    // On-line in the messenger; his UIN.
    int64_t came(ClientId id) {
        const Lines lines = on(id);
        // A CQON answer starting with a four-field CQLIST gives its UIN, e.g.
        // {"CQLIST","100001","",""} gives 100001. An error, or no answer, gives 0, so the caller's
        // comparison fails instead of stoll throwing.
        return !lines.empty() && lines[0].size() == 4 ? std::stoll(lines[0][1]) : 0;
    }
    // Someone who used the messenger once and cannot log in: an account with a UIN, made in the database.
    int64_t user(const std::string& nick) {
        Account a;
        a.nick = nick;
        a.password_hash = "-";
        a.appearance = "1.0.0.0.0.0";
        int64_t uin = 0;
        EXPECT_EQ(h.storage->create_account(a, nick_key(nick), TokenGrant{"token of " + nick, 1, 2}),
                  StoreResult::Ok);
        // Taken straight from storage, so these UINs continue the same sequence as those given
        // through CQON; the search test counts on that.
        EXPECT_EQ(h.storage->messenger_uin(a.id, uin), StoreResult::Ok);
        return uin;
    }
    // The expected CQLIST: entries are UIN:nick:presence joined by ';', and the third field is
    // empty in every list here.
    static Lines list(int64_t uin, const std::string& entries) { return {{"CQLIST", num(uin), "", entries}}; }
    static Lines error(const std::string& text) { return {{"CQERR", text}}; }

    ServerHarness h;
};

// A guest and a citizen without a line are refused at CQON. Anna has the line, but each command is
// refused before her CQON and again after CQOFF, which itself answers nothing.
TEST_F(Cq, EveryCommandNeedsTheLineAndTheClientOnLineInTheMessenger) {
    const ClientId guest = h.guest("10.0.0.7");
    const ClientId dark = h.citizen("Dark");
    const ClientId anna = online("Anna");
    EXPECT_EQ(on(guest), error(kOffline));
    EXPECT_EQ(on(dark), error(kOffline));
    const Fields commands[] = {
        {"CQLIST"}, {"CQADD", "Dark"}, {"CQSEND", "100001", "Привет"}, {"CQFIND", "0", "an"}};
    for (const Fields& command : commands) EXPECT_EQ(send(anna, command), error(kOffline)) << command[0];
    EXPECT_EQ(on(anna), list(100001, ""));
    EXPECT_EQ(send(anna, {"CQLIST"}), list(100001, ""));
    EXPECT_TRUE(send(anna, {"CQOFF"}).empty());
    for (const Fields& command : commands) EXPECT_EQ(send(anna, command), error(kOffline)) << command[0];
}

// UINs start at 100001 and go up by one for each new user. CQON again, or CQOFF then CQON, keeps
// the UIN, and a restart on the same file keeps it too: Carl then gets 100003.
TEST_F(Cq, AUinIsGivenOnceInOrderAndKeptAcrossRestarts) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / "messenger_restart.db").string();
    const auto remove_files = [&] {
        // The database file and its two companion files are removed before and after, so no
        // earlier run leaks in.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    };
    remove_files();
    h.restart(path);
    ClientId anna = online("Anna");
    const ClientId bob = online("Bob");
    EXPECT_EQ(came(anna), 100001);
    EXPECT_EQ(came(bob), 100002);
    EXPECT_EQ(came(anna), 100001) << "CQON again";
    send(anna, {"CQOFF"});
    EXPECT_EQ(came(anna), 100001);

    h.restart(path);
    anna = h.log_in("Anna");
    dial(anna);
    EXPECT_EQ(came(anna), 100001);
    EXPECT_EQ(came(online("Carl")), 100003);
    // The server goes before the storage it uses, and both close before their files are deleted.
    h.server.reset();
    h.storage.reset();
    remove_files();
}

TEST_F(Cq, ContactsAreAddedByUinOrNickInOrderWithEachRefusal) {
    const ClientId anna = online("Anna"), bob = online("Bob"), dora = online("Dora");
    // Carl never sends CQON, so he has no UIN, and his nick is refused like an unknown one.
    online("Carl"); // never in the messenger: no UIN
    ASSERT_EQ(came(anna), 100001);
    ASSERT_EQ(came(bob), 100002);
    ASSERT_EQ(came(dora), 100003);
    // Dora is off-line, so her note must wait until her next CQON.
    send(dora, {"CQOFF"});
    struct Case {
        std::string who;
        Lines answer;
    };
    // Each case sees the list as the earlier ones left it. " bob " is trimmed and matched without
    // case, so "100002" and "BOB" then hit a duplicate. Presence stays 0 because neither has added
    // Anna.
    const Case cases[] = {
        {"999999", error("Нет такого UIN или ника.")},
        {"nobody", error("Нет такого UIN или ника.")},
        {"Carl", error("Нет такого UIN или ника.")},
        {"", error("Нет такого UIN или ника.")},
        {"100001", error("Это ты сам :)")},
        {"ANNA", error("Это ты сам :)")},
        {" bob ", list(100001, "100002:Bob:0")},
        {"100002", error("Уже в списке.")},
        {"BOB", error("Уже в списке.")},
        {"100003", list(100001, "100002:Bob:0;100003:Dora:0")},
    };
    for (const Case& c : cases) EXPECT_EQ(send(anna, {"CQADD", c.who}), c.answer) << c.who;
    // Told at once when on-line, or when he comes on-line.
    EXPECT_EQ(heard(bob), (Lines{{"CQMSG", "100001", "Anna", kAddedYou}}));
    // The list comes first, then the waiting note.
    EXPECT_EQ(on(dora), (Lines{{"CQLIST", "100003", "", ""}, {"CQMSG", "100001", "Anna", kAddedYou}}));

    std::string entries = "100002:Bob:0;100003:Dora:0";
    // i from 3 to 60 adds 58 users, which with Bob and Dora makes 60. Odd i adds by UIN, even i by
    // nick.
    for (size_t i = 3; i <= Messenger::kContactLimit; ++i) {
        const std::string nick = "Friend" + num(static_cast<int64_t>(i));
        const int64_t uin = user(nick);
        entries.append(";").append(num(uin)).append(":").append(nick).append(":0");
        ASSERT_EQ(send(anna, {"CQADD", i % 2 ? num(uin) : nick}), list(100001, entries)) << i;
    }
    user("OneTooMany");
    // The 61st add is refused.
    EXPECT_EQ(send(anna, {"CQADD", "OneTooMany"}), error("Список полон: 60 контактов."));
    send(anna, {"CQOFF"});
    // After CQOFF, CQON returns the stored list, so the list outlives the session.
    EXPECT_EQ(on(anna), list(100001, entries)) << "kept in the order added";
}

TEST_F(Cq, PresenceIsShownOnlyBetweenMutualContacts) {
    const ClientId anna = online("Anna"), bob = online("Bob"), carl = online("Carl");
    ASSERT_EQ(came(anna), 100001);
    ASSERT_EQ(came(bob), 100002);
    ASSERT_EQ(came(carl), 100003);
    EXPECT_EQ(send(anna, {"CQADD", "Bob"}), list(100001, "100002:Bob:0")) << "Bob has not added her";
    EXPECT_EQ(heard(bob), (Lines{{"CQMSG", "100001", "Anna", kAddedYou}}));
    EXPECT_EQ(send(bob, {"CQLIST"}), list(100002, ""));
    // Adding back answers: no note now, and both see each other from now on.
    EXPECT_EQ(send(bob, {"CQADD", "100001"}), list(100002, "100001:Anna:1"));
    EXPECT_EQ(heard(anna), list(100001, "100002:Bob:1"));

    // Carl lists Anna, who does not list him: he never sees her, and her comings are not his news.
    EXPECT_EQ(send(carl, {"CQADD", "Anna"}), list(100003, "100001:Anna:0"));
    EXPECT_EQ(heard(anna), (Lines{{"CQMSG", "100003", "Carl", kAddedYou}}));
    // Anna going off-line sends a list only to Bob, the mutual contact. Carl lists her but is told
    // nothing, before or after her return.
    EXPECT_TRUE(send(anna, {"CQOFF"}).empty());
    EXPECT_EQ(heard(bob), list(100002, "100001:Anna:0"));
    EXPECT_TRUE(heard(carl).empty());
    EXPECT_EQ(on(anna), list(100001, "100002:Bob:1"));
    EXPECT_EQ(heard(bob), list(100002, "100001:Anna:1"));
    EXPECT_TRUE(heard(carl).empty());
    EXPECT_EQ(send(carl, {"CQLIST"}), list(100003, "100001:Anna:0"));
    // CQFOUND carries page, page count and total, then UIN:nick:shown-on-line:in-searcher's-list.
    // Carl sees Anna 0:1 and Bob sees her 1:1. Anna sees the on-line Carl as 0:0, since she has
    // not listed him.
    EXPECT_EQ(send(carl, {"CQFIND", "0", "ann"}), (Lines{{"CQFOUND", "0", "1", "1", "100001:Anna:0:1"}}));
    EXPECT_EQ(send(bob, {"CQFIND", "0", "ann"}), (Lines{{"CQFOUND", "0", "1", "1", "100001:Anna:1:1"}}));
    EXPECT_EQ(send(anna, {"CQFIND", "0", "carl"}), (Lines{{"CQFOUND", "0", "1", "1", "100003:Carl:0:0"}}));
}

// Every way of ending Anna's presence must send Bob a list with her at 0, and her return must flip
// it back to 1.
TEST_F(Cq, PresenceEndsWithTheLineOrTheConnection) {
    ClientId anna = online("Anna");
    const ClientId bob = online("Bob");
    ASSERT_EQ(came(anna), 100001);
    ASSERT_EQ(came(bob), 100002);
    send(anna, {"CQADD", "Bob"});
    send(bob, {"CQADD", "Anna"});
    heard(anna);
    enum End { Off, HangUp, Redial, WireOut, Disconnect };
    for (End end : {Off, HangUp, Redial, WireOut, Disconnect}) {
        switch (end) {
            case Off:
                send(anna, {"CQOFF"});
                break;
            case HangUp:
                h.line(anna, {"WHANG"});
                break;
            case Redial:
                h.line(anna, {"WDIAL", "555501"});
                // The line goes down by the hardware state; one second lets the messenger's
                // once-a-second tick notice.
                break;
            case WireOut:
                h.line(anna, {"HACT", "line", "0"});
                h.advance(1);
                break;
            case Disconnect:
                h.server->on_disconnect(anna, h.now);
                break;
        }
        EXPECT_EQ(heard(bob), list(100002, "100001:Anna:0")) << end;
        if (end == Disconnect) {
            // The connection is gone, so she logs in again as a new client, and the CQSEND check
            // is skipped.
            anna = h.log_in("Anna");
        } else {
            EXPECT_EQ(send(anna, {"CQSEND", "100002", "Ты тут?"}), error(kOffline)) << end;
            if (end == WireOut) {
                h.line(anna, {"HACT", "line", "1"});
                h.line(anna, {"HACT", "line", "2"});
            }
        }
        // After CQOFF and a redial the line is up again, so no new dial is needed.
        if (end != Off && end != Redial) dial(anna);
        EXPECT_EQ(on(anna), list(100001, "100002:Bob:1")) << end;
        EXPECT_EQ(heard(bob), list(100002, "100001:Anna:1")) << end;
    }
}

TEST_F(Cq, MessagesWaitForAnOffLineReceiverAndComeOnceInOrder) {
    const ClientId anna = online("Anna"), bob = online("Bob");
    ASSERT_EQ(came(anna), 100001);
    ASSERT_EQ(came(bob), 100002);
    send(bob, {"CQOFF"});
    const std::string longest(Messenger::kTextLimit, 'я');
    for (const std::string& text : {std::string("Первое"), std::string("Второе"), longest})
        EXPECT_EQ(send(anna, {"CQSEND", "100002", text}), (Lines{{"CQSENT", "", "0"}})) << text;
    // The three kept messages follow the list, in the order they were sent.
    EXPECT_EQ(on(bob), (Lines{{"CQLIST", "100002", "", ""},
                              {"CQMSG", "100001", "Anna", "Первое"},
                              {"CQMSG", "100001", "Anna", "Второе"},
                              {"CQMSG", "100001", "Anna", longest}}));
    send(bob, {"CQOFF"});
    // Delivered messages are not kept, so a second CQON brings none.
    EXPECT_EQ(on(bob), list(100002, "")) << "not twice";

    EXPECT_EQ(send(anna, {"CQSEND", "100002", "Сейчас"}), (Lines{{"CQSENT", "", "1"}}));
    EXPECT_EQ(heard(bob), (Lines{{"CQMSG", "100001", "Anna", "Сейчас"}}));
    struct Case {
        Fields command;
        Lines answer;
    };
    // An over-long text is refused and an empty one gets no answer at all. A nick or an empty
    // target is refused like an unknown UIN, since CQSEND takes UINs only.
    const Case cases[] = {
        {{"CQSEND", "100002", longest + "я"}, error("Сообщение слишком длинное.")},
        {{"CQSEND", "100002", ""}, {}},
        {{"CQSEND", "100099", "Эй"}, error("Нет такого UIN.")},
        {{"CQSEND", "Bob", "Эй"}, error("Нет такого UIN.")},
        {{"CQSEND", "", "Эй"}, error("Нет такого UIN.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(anna, c.command), c.answer) << c.command[1] << " " << c.command[2];
    // No case reached Bob.
    EXPECT_TRUE(heard(bob).empty());
}

TEST_F(Cq, AReceiverKeepsAtMostAHundredWaitingMessages) {
    const ClientId anna = online("Anna"), bob = online("Bob");
    ASSERT_EQ(came(anna), 100001);
    ASSERT_EQ(came(bob), 100002);
    send(bob, {"CQOFF"});
    for (size_t i = 1; i <= Messenger::kWaitingLimit; ++i)
        ASSERT_EQ(send(anna, {"CQSEND", "100002", num(static_cast<int64_t>(i))}),
                  (Lines{{"CQSENT", "", "0"}}));
    // The 101st waiting message is refused; the 100 already kept stay.
    EXPECT_EQ(send(anna, {"CQSEND", "100002", "ещё"}),
              error("У друга переполнен ящик: сообщение не принято."));
    // The add still succeeds, but no note is kept because his box is full.
    EXPECT_EQ(send(anna, {"CQADD", "Bob"}), list(100001, "100002:Bob:0"))
        << "added all the same, without a note";
    const Lines delivered = on(bob);
    // The list plus the 100 messages, with "100" last: order is kept and the refused message is
    // not there.
    ASSERT_EQ(delivered.size(), Messenger::kWaitingLimit + 1);
    EXPECT_EQ(delivered.back(), (Fields{"CQMSG", "100001", "Anna", "100"}));
    send(bob, {"CQOFF"});
    // Delivery emptied the box, so messages are accepted again.
    EXPECT_EQ(send(anna, {"CQSEND", "100002", "ещё"}), (Lines{{"CQSENT", "", "0"}})) << "room again";
}

TEST_F(Cq, SearchFindsNicksContainingTheQueryTenToAPage) {
    const ClientId anna = online("Anna"), bob = online("Bob");
    ASSERT_EQ(came(anna), 100001);
    ASSERT_EQ(came(bob), 100002);
    std::vector<std::string> found; // in the order of their nicks
    for (int i = 1; i <= 23; ++i) {
        // Zero-padded, so nick order matches number order; found[i] holds Kot_(i+1).
        const std::string nick = std::string(i < 10 ? "Kot_0" : "Kot_") + num(i);
        found.push_back(num(user(nick)) + ":" + nick + ":0:0");
    }
    // The expected order puts KOTx1 last, after Kot_23.
    found.push_back(num(user("KOTx1")) + ":KOTx1:0:0");
    online("Kotofei"); // no UIN: not found
    const int64_t yozhik = user("Ёжик");
    send(anna, {"CQADD", "Kot_02"});
    // Anna lists Kot_02 (found[1]), so its last field becomes 1 in her results.
    found[1].back() = '1';
    // Joins found[first] up to found[first+count-1] with ';', as one page of entries.
    const auto page = [&](size_t first, size_t count) {
        std::string entries;
        for (size_t i = first; i < first + count; ++i) entries.append(i > first ? ";" : "").append(found[i]);
        return entries;
    };
    struct Case {
        std::string page, query;
        Lines answer;
    };
    // 24 matches at 10 a page make 3 pages, the last with 4. Page 9 comes back as page 2 and -1 as
    // page 0. Queries are trimmed and matched without case. "t_1" matches Kot_10 to Kot_19,
    // found[9] to found[18]. "ЕЖ" finds Ёжик. No match still gives one page with a total of 0, and
    // a query under two characters after trimming is refused. Kotofei has no UIN and is never
    // found.
    const Case cases[] = {
        {"0", "kot", {{"CQFOUND", "0", "3", "24", page(0, 10)}}},
        {"1", " KOT ", {{"CQFOUND", "1", "3", "24", page(10, 10)}}},
        {"2", "Kot", {{"CQFOUND", "2", "3", "24", page(20, 4)}}},
        {"9", "kot", {{"CQFOUND", "2", "3", "24", page(20, 4)}}},
        {"-1", "kot", {{"CQFOUND", "0", "3", "24", page(0, 10)}}},
        {"0", "t_1", {{"CQFOUND", "0", "1", "10", page(9, 10)}}}, // '_' is a character, not a wildcard
        {"0", "ЕЖ", {{"CQFOUND", "0", "1", "1", num(yozhik) + ":Ёжик:0:0"}}},
        {"0", "zz", {{"CQFOUND", "0", "1", "0", ""}}},
        {"0", "k", error("Впиши хотя бы две буквы ника.")},
        {"0", " k ", error("Впиши хотя бы две буквы ника.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(anna, {"CQFIND", c.page, c.query}), c.answer) << c.page << " " << c.query;
}

} // namespace
