// The real server on a loopback port with a temporary database, driven like the game drives it.
#include "server_harness.h"

#include "server/crypto.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A loopback address of its own for every client, so the limits per address stay out of the way
// of tests that are not about them.
std::string fresh_source() {
    static int n = 0;
    ++n;
    return "127.1." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
}

class ServerTest : public ::testing::Test {
  protected:
    // Each test gets its own folder under the test temporary directory, named after the test, so
    // no two tests share a database or content folder. secret.txt is written beside the content
    // folder, not in it, so the HTTP test can check that no request path reaches it.
    void SetUp() override {
        ASSERT_TRUE(crypto_start());
        folder = fs::path(::testing::TempDir()) /
                 ("dialgrad_server_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The name returned here is the one the HTTP tests request under /files/.
        picture_name = prepare_server_folder(folder, picture, ".gif");
        std::ofstream(folder / "secret.txt") << "outside the files folder";
        // The server is given the test folder and, separately, its content subfolder.
        server = std::make_unique<ServerProcess>(folder.string(), (folder / "content").string());
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
    }
    void TearDown() override {
        // The server log is printed only for a failed test. The process object is released before
        // the folder holding its database is removed.
        if (HasFailure()) std::fprintf(stderr, "server log:\n%s\n", server->log().c_str());
        server.reset();
        fs::remove_all(folder);
    }

    // The default source is evaluated anew at each call, so every guest gets a fresh address
    // unless the caller names one. These checks use EXPECT rather than ASSERT, so a failed entry
    // is reported while the test goes on.
    std::unique_ptr<TestClient> guest(const std::string& source = fresh_source()) {
        auto c = std::make_unique<TestClient>(server->port(), 0, source);
        EXPECT_TRUE(c->connected());
        EXPECT_EQ(c->enter_as_guest().size(), 4u);
        return c;
    }
    // Registers and returns OK USER.
    Fields reg(TestClient& c, const std::string& nick, const std::string& password = "secret1") {
        // Only the nick and password vary between callers; the remaining form fields are a fixed
        // valid set. The refusal cases in RegistrationAndItsRefusals change the year to get
        // badform.
        c.send({"REG", nick, password, "1", "1990", "Москва", "1.1.2.3.4.0"});
        return c.expect("OK", 10s);
    }
    void restart(std::vector<std::string> args) {
        // The folder and its game.db are kept across the restart, so accounts made before it still
        // exist afterwards.
        server->stop(SIGTERM);
        server->set_extra_args(std::move(args));
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
    }
    // Crash reports stored, per source address.
    std::map<std::string, int> crash_reports() {
        // Reads the server's database directly. If opening or preparing fails, the map comes back
        // empty; finalize and close still run, and SQLite accepts a null handle in both. A map
        // rather than a plain count lets tests check which addresses were stored and how many
        // times each.
        std::map<std::string, int> count;
        sqlite3* db = nullptr;
        if (sqlite3_open((folder / "game.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT source FROM crash_reports", -1, &rows, nullptr) == SQLITE_OK)
                while (sqlite3_step(rows) == SQLITE_ROW)
                    ++count[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))];
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        return count;
    }

    fs::path folder;
    std::unique_ptr<ServerProcess> server;
    // The length 12 is given explicitly because the bytes contain zeros, which would end a string
    // built from the bare literal. The HTTP test expects exactly these 12 bytes as the body.
    const std::string picture = std::string("GIF89a\x01\x00\x01\x00\x00\xff", 12);
    std::string picture_name;
};

TEST_F(ServerTest, GuestEntryIsFollowedByClockWeatherAndWelcome) {
    TestClient c(server->port());
    c.send({"HELLO", "DGC/1", "118", "win32"});
    c.send({"GUEST", ""});
    // Answers are read with next, not expect, so any line arriving between them fails the test: OK
    // GUEST must be followed directly by CLOCK, WEATHER and WELCOME, in that order.
    const auto ok = c.next();
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)[0] + " " + (*ok)[1], "OK GUEST");
    EXPECT_EQ(ok->size(), 4u);
    const auto clock = c.next(), weather = c.next(), welcome = c.next();
    ASSERT_TRUE(clock && weather && welcome);
    EXPECT_EQ((*clock)[0], "CLOCK");
    EXPECT_EQ(clock->size(), 4u);
    EXPECT_GT(std::stod((*clock)[2]), 6976799.0);
    EXPECT_EQ((*weather)[0], "WEATHER");
    EXPECT_EQ(weather->size(), 8u);
    EXPECT_EQ((*welcome)[0], "WELCOME");
    EXPECT_EQ((*welcome)[3], "1");
    EXPECT_EQ(c.expect("WHO")[1], "1");
    // No answers are awaited for PING or CRASH. The JOINED that follows shows the connection is
    // still served after both.
    c.send({"PING", "12345"});
    c.send({"CRASH", "Exception 0xC0000005|at 0x00401000"});
    c.send({"JOIN", "airport"});
    EXPECT_EQ(c.expect("JOINED")[1], "airport");
}

TEST_F(ServerTest, RegistrationAndItsRefusals) {
    auto a = guest();
    // A successful registration must return eleven fields, ending in a 32-character token.
    const Fields ok = reg(*a, "Иван_Петров");
    ASSERT_EQ(ok.size(), 11u);
    EXPECT_EQ(ok[1], "USER");
    EXPECT_EQ(ok[3], "Иван_Петров");
    EXPECT_EQ(ok[7], "Москва");
    EXPECT_EQ(ok[10].size(), 32u);

    struct Case {
        std::string nick, password, year;
        std::string code;
    };
    // The taken case differs from the registered nick only in letter case, so nicks must clash
    // regardless of case. The password "sidorov" differs from the nick Sidorov only in case and is
    // refused as badpass.
    const Case cases[] = {
        {"иван_петров", "secret1", "1990", "taken"},   {"Ив", "secret1", "1990", "badnick"},
        {"Ivan Petrov", "secret1", "1990", "badnick"}, {"IvanПетров", "secret1", "1990", "mixed"},
        {"Модератор7", "secret1", "1990", "reserved"}, {"Система", "secret1", "1990", "reserved"},
        {"Sidorov", "123", "1990", "badpass"},         {"Sidorov", "sidorov", "1990", "badpass"},
        {"Sidorov", "secret1", "1919", "badform"},
    };
    auto b = guest();
    // All cases run on one guest connection, so a refusal must leave it able to register again.
    // The nick is streamed with each failure to identify the case.
    for (const auto& c : cases) {
        b->send({"REG", c.nick, c.password, "1", c.year, "Тула", "1.0.0.0.0.0"});
        const Fields err = b->expect("ERR");
        ASSERT_EQ(err.size(), 4u) << c.nick;
        EXPECT_EQ(err[1] + " " + err[2], "REG " + c.code) << c.nick;
    }
}

TEST_F(ServerTest, LogInWrongPasswordTokenOtherLoginAndLogout) {
    auto a = guest();
    const std::string token = reg(*a, "Masha")[10];
    ASSERT_EQ(token.size(), 32u);

    auto b = guest();
    // Lookup ignores case: "masha" finds Masha, so a wrong password gives badpass, not unknown.
    b->send({"LOGIN", "masha", "wrong"});
    EXPECT_EQ(b->expect("ERR")[2], "badpass");
    b->send({"LOGIN", "Nobody", "secret1"});
    EXPECT_EQ(b->expect("ERR")[2], "unknown");
    // A login from b takes the account over from a, which is sent BYE other_login and then closed
    // by the server.
    b->send({"LOGIN", "MASHA", "secret1"});
    const Fields login = b->expect("OK", 10s);
    ASSERT_EQ(login.size(), 11u);
    EXPECT_EQ(login[3], "Masha");
    EXPECT_EQ(login[9], "2");
    // The first connection of the account is told and closed.
    const Fields bye = a->expect("BYE");
    ASSERT_GE(bye.size(), 2u);
    EXPECT_EQ(bye[1], "other_login");
    EXPECT_TRUE(a->closed_by_server());

    // The token saved at registration still lets the player in without a password.
    TestClient c(server->port());
    c.send({"HELLO", "DGC/1", "118", "win32"});
    c.send({"TOKEN", token});
    const Fields by_token = c.expect("OK");
    ASSERT_EQ(by_token.size(), 11u);
    EXPECT_EQ(by_token[3], "Masha");
    // Token entry leaves the last field empty, whereas registration put the 32-character token
    // there.
    EXPECT_EQ(by_token[10], "");
    // Token entry also counts as another login, so b is now the connection that gets closed.
    EXPECT_EQ(b->expect("BYE")[1], "other_login");

    // After LOGOUT the same connection is a guest again, as the refused JOIN home shows. The token
    // no longer admits anyone: a fresh connection gets ERR TOKEN.
    c.send({"LOGOUT", token});
    c.send({"JOIN", "home"});
    EXPECT_EQ(c.expect("ERR")[2], "guest"); // logged out: a guest again
    TestClient d(server->port());
    d.send({"HELLO", "DGC/1", "118", "win32"});
    d.send({"TOKEN", token});
    const Fields refused = d.expect("ERR");
    ASSERT_GE(refused.size(), 3u);
    EXPECT_EQ(refused[1], "TOKEN");
}

TEST_F(ServerTest, TwoPlayersInTheAirportSeeEnterPositionsAndLeave) {
    auto a = guest();
    auto b = guest();
    a->send({"JOIN", "airport"});
    // Field 7 of JOINED is the client's own id. It is matched against field 1 of the ENTER lines
    // the other client receives.
    const std::string a_id = a->expect("JOINED")[7];
    b->send({"JOIN", "airport"});
    const std::string b_id = b->expect("JOINED")[7];
    // b joins second, so it is sent a's ENTER as part of what is already in the room; a is sent
    // b's ENTER when b arrives.
    const Fields b_sees = b->expect("ENTER");
    ASSERT_GE(b_sees.size(), 9u);
    EXPECT_EQ(b_sees[1], a_id);
    const Fields a_sees = a->expect("ENTER");
    ASSERT_GE(a_sees.size(), 9u);
    EXPECT_EQ(a_sees[1], b_id);

    a->send({"MV", "120", "1700", "-157", "1", "1", "0"});
    // a's move reaches b in one three-field S line. Its last field holds a's id and the first four
    // numbers of the move, separated by spaces.
    const Fields batch = b->expect("S");
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[2], a_id + " 120 1700 -157 1");

    b->send({"MV", "120", "-900", "0", "1", "1", "0"}); // behind the passport booth: impossible
    // An impossible position is not relayed; the sender instead gets a four-field CORR whose first
    // two numbers are checked.
    const Fields corr = b->expect("CORR");
    ASSERT_EQ(corr.size(), 4u);
    EXPECT_EQ(corr[1] + " " + corr[2], "0 1840");

    // Dropping a's client closes its connection, and b is sent LEAVE with only a's id.
    a.reset();
    EXPECT_EQ(b->expect("LEAVE"), (Fields{"LEAVE", a_id}));
}

TEST_F(ServerTest, GuestMayNotGoHome) {
    auto g = guest();
    g->send({"JOIN", "home"});
    const Fields err = g->expect("ERR");
    ASSERT_GE(err.size(), 3u);
    EXPECT_EQ(err[1] + " " + err[2], "JOIN guest");
    // The PING and the 500 ms collection make sure that no JOINED arrives late, after the ERR.
    g->send({"PING", "1"});
    for (const auto& line : g->collect(500ms)) EXPECT_NE(line[0], "JOINED");
}

TEST_F(ServerTest, ChatHistoryAndFloodRefusal) {
    auto a = guest();
    // Five lines sent at once are accepted; the sixth, sent right after them, must be refused with
    // a two-field CHATERR carrying some text.
    for (int i = 0; i < 5; ++i) a->send({"SAY", "строка " + std::to_string(i)});
    a->send({"SAY", "шестая"});
    const Fields err = a->expect("CHATERR");
    ASSERT_EQ(err.size(), 2u);
    EXPECT_FALSE(err[1].empty());

    auto b = guest();
    std::vector<std::string> history;
    // A client entering later is sent the five accepted lines, marked hist in field 4, in the
    // order they were said. The refused sixth line is not among them.
    for (const auto& line : b->collect(1s))
        if (line[0] == "CHAT" && line[4] == "hist") history.push_back(line[3]);
    EXPECT_EQ(history,
              (std::vector<std::string>{"строка 0", "строка 1", "строка 2", "строка 3", "строка 4"}));

    // The tab inside the text comes back as a space in the CHAT line, and the live line is marked
    // say.
    b->send({"SAY", "Привет\tмир"});
    const Fields live = a->expect("CHAT");
    ASSERT_EQ(live.size(), 5u);
    EXPECT_EQ(live[3], "Привет мир");
    EXPECT_EQ(live[4], "say");
}

TEST_F(ServerTest, AnOverlongLineDropsOnlyItsSender) {
    auto a = guest();
    auto b = guest();
    // A 9000-character line sent raw ends only a's connection. b, on the same server, can still
    // chat afterwards.
    a->send_raw("SAY\t" + std::string(9000, 'x') + "\n");
    EXPECT_TRUE(a->closed_by_server());
    b->collect(300ms); // what its arrival brought
    b->send({"SAY", "still here"});
    EXPECT_EQ(b->expect("CHAT")[3], "still here");
}

TEST_F(ServerTest, AClientThatDoesNotReadIsCutOffAndOthersGoOn) {
    // A small send queue lets a client that never reads reach the limit quickly.
    restart({"--send-queue", "16"});
    std::vector<std::unique_ptr<TestClient>> room;
    for (int i = 0; i < 40; ++i) {
        room.push_back(guest());
        room.back()->send({"JOIN", "airport"});
        room.back()->expect("JOINED");
    }
    // This client is built with 4096 as its second argument, unlike those made by guest(), and it
    // never reads after entry.
    TestClient reader_not(server->port(), 4096, fresh_source());
    ASSERT_EQ(reader_not.enter_as_guest().size(), 4u);
    // Every JOIN of the same room brings the whole room again; this client never reads it.
    for (int i = 0; i < 500 && server->log().find("does not read") == std::string::npos; ++i) {
        reader_not.send({"JOIN", "airport"});
        std::this_thread::sleep_for(25ms); // within the line budget: not cut off for flooding
    }
    EXPECT_NE(server->log().find("does not read"), std::string::npos);
    EXPECT_TRUE(reader_not.closed_by_server());
    // The members of the room see the cut client leave, and a SAY from one of them still reaches
    // another.
    EXPECT_EQ(room[0]->expect("LEAVE").size(), 2u);
    room[1]->send({"SAY", "ещё тут"});
    // room[2] may first receive other CHAT lines, such as history, so the loop skips any line not
    // marked say. An empty result ends the test through the ASSERT.
    for (;;) {
        const Fields chat = room[2]->expect("CHAT");
        ASSERT_FALSE(chat.empty());
        if (chat[4] == "say") {
            EXPECT_EQ(chat[3], "ещё тут");
            break;
        }
    }
}

// Clients that never read, each asking for the whole room again and again.
std::vector<std::unique_ptr<TestClient>> flood_without_reading(ServerProcess& server, int count,
                                                               const std::string& until_logged) {
    // Each client sends HELLO and GUEST and reads nothing after that. Then, every 25 ms, every
    // client sends JOIN airport until the wanted text appears in the log or 1000 rounds have
    // passed. The clients are returned so the caller can keep them and check whether they were
    // closed.
    std::vector<std::unique_ptr<TestClient>> readers_not;
    for (int i = 0; i < count; ++i) {
        readers_not.push_back(std::make_unique<TestClient>(server.port(), 4096, fresh_source()));
        readers_not.back()->send({"HELLO", "DGC/1", "118", "win32"});
        readers_not.back()->send({"GUEST", ""});
    }
    for (int i = 0; i < 1000 && server.log().find(until_logged) == std::string::npos; ++i) {
        for (auto& c : readers_not) c->send({"JOIN", "airport"});
        std::this_thread::sleep_for(25ms); // within the line budget: not cut off for flooding
    }
    return readers_not;
}

TEST_F(ServerTest, NonReadersAreCutWhenAllQueuesOutgrowTheBudgetOrTheirDataStalls) {
    // Each queue could hold a megabyte, all of them together only one.
    restart({"--send-queue", "1024", "--send-budget", "1", "--send-stall", "600"});
    std::vector<std::unique_ptr<TestClient>> room;
    for (int i = 0; i < 40; ++i) {
        room.push_back(guest());
        room.back()->send({"JOIN", "airport"});
        room.back()->expect("JOINED");
    }
    // Six non-readers together push past the shared budget while no single queue is full. The log
    // text shows which rule cut them.
    auto readers_not = flood_without_reading(*server, 6, "send budget full");
    EXPECT_NE(server->log().find("send budget full"), std::string::npos);
    room[1]->send({"SAY", "ещё тут"});
    // The LEAVE that room[2] must see is that of a cut non-reader; the SAY from room[1] shows the
    // room is still served.
    EXPECT_EQ(room[2]->expect("LEAVE").size(), 2u);

    // A client whose data has not moved for a while goes even when all queues are small.
    restart({"--send-stall", "2"});
    // Clearing the room drops the clients of the previous server process before new ones are made.
    room.clear();
    for (int i = 0; i < 40; ++i) {
        room.push_back(guest());
        room.back()->send({"JOIN", "airport"});
    }
    readers_not = flood_without_reading(*server, 1, "nothing taken for");
    // The log names the 2 s given on the command line.
    EXPECT_NE(server->log().find("nothing taken for 2 s"), std::string::npos);
    EXPECT_TRUE(readers_not[0]->closed_by_server());
}

TEST_F(ServerTest, ConnectionsPerAddressAreCappedAndOthersStillGetIn) {
    restart({"--max-per-address", "4"});
    std::vector<std::unique_ptr<TestClient>> held;
    // All four connections come from one fixed address, filling that address's cap.
    for (int i = 0; i < 4; ++i) held.push_back(guest("127.0.9.9"));
    TestClient fifth(server->port(), 0, "127.0.9.9");
    const Fields bye = fifth.expect("BYE");
    ASSERT_GE(bye.size(), 3u);
    EXPECT_EQ(bye[1], "busy");
    EXPECT_TRUE(fifth.closed_by_server());
    guest(); // from elsewhere

    // A place is free again once one of them has gone.
    held.pop_back();
    bool again = false;
    for (int i = 0; i < 50 && !again; ++i) {
        std::this_thread::sleep_for(50ms);
        TestClient next(server->port(), 0, "127.0.9.9");
        again = next.enter_as_guest().size() == 4;
    }
    EXPECT_TRUE(again);
}

TEST_F(ServerTest, CrashReportsComeAfterEntryOncePerAddressAndAFloodHoldsNobodyUp) {
    const std::string report(1400, 'r');
    {
        // This client sends one report before HELLO and one after HELLO but before entry. Neither
        // may be stored: the final map holds only the two flooding addresses.
        TestClient early(server->port(), 0, "127.0.7.3");
        early.send({"CRASH", report});
        early.send({"HELLO", "DGC/1", "118", "win32"});
        early.send({"CRASH", report});
        EXPECT_EQ(early.enter_as_guest().size(), 4u);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    // Each round is a new connection from one of two fixed addresses that enters and sends a
    // 1400-character report. Each address therefore reports many times, yet must be stored exactly
    // once.
    auto flood = [&](const std::string& source) {
        while (!stop) {
            TestClient c(server->port(), 0, source);
            c.send({"HELLO", "DGC/1", "118", "win32"});
            c.send({"GUEST", ""});
            c.send({"CRASH", report});
            c.expect("OK", 1s);
            ++rounds;
        }
    };
    std::thread one(flood, "127.0.7.1"), two(flood, "127.0.7.2");
    std::this_thread::sleep_for(500ms);
    // The newcomer's entry is timed while both floods run and must take under 3 s.
    const auto started = std::chrono::steady_clock::now();
    auto newcomer = guest();
    const auto waited = std::chrono::steady_clock::now() - started;
    std::this_thread::sleep_for(1500ms); // past the next write of waiting reports
    stop = true;
    one.join();
    two.join();
    EXPECT_GT(rounds, 10);
    EXPECT_LT(waited, 3s);
    // The server is stopped, exiting with 0, before its database is opened here.
    EXPECT_EQ(server->stop(SIGTERM), 0);
    EXPECT_EQ(crash_reports(), (std::map<std::string, int>{{"127.0.7.1", 1}, {"127.0.7.2", 1}}));
}

TEST_F(ServerTest, AccountSurvivesAKillAndTheRestart) {
    std::string token;
    {
        auto a = guest();
        token = reg(*a, "Vitya")[10];
        ASSERT_EQ(token.size(), 32u);
    }
    // SIGKILL allows the server no handling on exit, so the account must already have been stored
    // when registration answered.
    const int status = server->stop(SIGKILL);
    // WIFSIGNALED confirms the process died from the signal rather than exiting.
    EXPECT_TRUE(WIFSIGNALED(status));
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;

    auto b = guest();
    // A lowercase nick and the old token both still work after the restart.
    b->send({"LOGIN", "vitya", "secret1"});
    const Fields login = b->expect("OK", 10s);
    ASSERT_EQ(login.size(), 11u);
    EXPECT_EQ(login[3], "Vitya");
    EXPECT_EQ(login[9], "2");
    TestClient c(server->port());
    c.send({"HELLO", "DGC/1", "118", "win32"});
    c.send({"TOKEN", token});
    EXPECT_EQ(c.expect("OK")[1], "USER");
}

TEST_F(ServerTest, ABannedAccountIsRefusedByPasswordAndByToken) {
    std::string token;
    {
        auto a = guest();
        token = reg(*a, "Hooligan")[10];
        ASSERT_EQ(token.size(), 32u);
    }
    // The server is stopped before the database is changed from outside, and started again
    // afterwards.
    server->stop(SIGTERM);
    // An operator bans with any SQLite tool; the ban text is the player's to read.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "game.db").string().c_str(), &db), SQLITE_OK);
    // The row is found by the lowercase 'hooligan' in nick_key, although the account was
    // registered as Hooligan.
    const std::string ban =
        "UPDATE accounts SET banned = 1, ban_text = '" +
        std::string(reinterpret_cast<const char*>(u8"Паспорт аннулирован за хулиганство.")) +
        "' WHERE nick_key = 'hooligan'";
    EXPECT_EQ(sqlite3_exec(db, ban.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;

    auto b = guest();
    b->send({"LOGIN", "Hooligan", "secret1"});
    // A password login is refused with LOGIN banned and the stored text; token entry is refused
    // with AUTH banned.
    EXPECT_EQ(b->expect("ERR"), (Fields{"ERR", "LOGIN", "banned", "Паспорт аннулирован за хулиганство."}));
    TestClient c(server->port());
    c.send({"HELLO", "DGC/1", "118", "win32"});
    c.send({"TOKEN", token});
    EXPECT_EQ(c.expect("ERR"), (Fields{"ERR", "AUTH", "banned", "Паспорт аннулирован за хулиганство."}));
    // After the refused token, the same connection can still enter as a guest.
    c.send({"GUEST", ""});
    EXPECT_EQ(c.expect("OK")[1], "GUEST");
}

// The value of one key=value token of a HOME line ("" when it has none).
std::string home_value(const Fields& home, const std::string& key) {
    // The search starts after the HOME word. The key must be followed by "=", so a key does not
    // match a longer key that starts the same way. Example: key "money" on "money=20" returns
    // "20"; only the first match counts.
    for (size_t i = 1; i < home.size(); ++i)
        if (home[i].starts_with(key + "=")) return home[i].substr(key.size() + 1);
    return {};
}

TEST_F(ServerTest, HomeStateComesOnJoinAndHomeActionsAreCheckedByTheServer) {
    EXPECT_NE(server->log().find("home economy from"), std::string::npos) << "the shipped file is read";
    auto g = guest();
    // A guest's HACT is refused as guest, with the text meant for the player.
    g->send({"HACT", "piggy", "in", "1"});
    EXPECT_EQ(g->expect("ERR"), (Fields{"ERR", "HACT", "guest", "Сначала пройдите паспортный контроль."}));

    auto a = guest();
    reg(*a, "Domovoy");
    a->send({"JOIN", "home"});
    // A new account's home starts with money 20 and sleep 0.
    const Fields home = a->expect("HOME", 1s);
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home_value(home, "money"), "20");
    EXPECT_EQ(home_value(home, "sleep"), "0");

    struct Case {
        Fields hact;
        std::string code; // empty: accepted with this event
        Fields event;
    };
    // The cases run in order on one connection, so state carries over. Putting 25 in the piggy
    // bank is more than the 20 held and is refused with amount; the 10 that is accepted is then
    // what piggy out returns.
    const Case cases[] = {
        {{"HACT", "piggy", "in", "25"}, "amount", {}},
        {{"HACT", "eat", "cake"}, "empty", {}},
        {{"HACT", "buy", "milk"}, "unknown", {}},
        {{"HACT", "piggy", "in", "10"}, "", {"HEV", "piggy", "in", "10"}},
        {{"HACT", "piggy", "out"}, "", {"HEV", "piggy", "out", "10"}},
    };
    for (const Case& c : cases) {
        a->send(c.hact);
        // next, not expect, so an error must be the very next line. Each accepted action must be
        // answered by its HEV and then a fresh HOME.
        const auto answer = a->next();
        ASSERT_TRUE(answer) << c.hact[1];
        if (!c.code.empty()) {
            ASSERT_EQ(answer->size(), 4u) << c.hact[1];
            EXPECT_EQ((*answer)[0] + " " + (*answer)[1] + " " + (*answer)[2], "ERR HACT " + c.code);
            EXPECT_FALSE((*answer)[3].empty());
            continue;
        }
        EXPECT_EQ(*answer, c.event);
        EXPECT_EQ(a->expect("HOME")[0], "HOME");
    }
}

TEST_F(ServerTest, TheHomeIsSavedOnLeavingAndAnAnsweredActionSurvivesAKill) {
    auto a = guest();
    reg(*a, "Hozyain");
    a->send({"JOIN", "home"});
    const std::string fridge = home_value(a->expect("HOME"), "fridge");
    EXPECT_NE(fridge.find("kotlety:4"), std::string::npos) << fridge;
    a->send({"HACT", "pos", "150", "-20", "157"}); // not answered: kept when the connection ends
    auto b = guest();
    b->send({"LOGIN", "hozyain", "secret1"}); // the first connection is closed
    ASSERT_EQ(b->expect("OK", 10s)[1], "USER");
    b->send({"JOIN", "home"});
    // The unanswered pos reached b, so it was stored when a's connection ended.
    EXPECT_EQ(home_value(b->expect("HOME"), "pos"), "150,-20,157");
    b->send({"HACT", "eat", "kotlety"});
    // Eating takes the kotlety count in the fridge from 4 to 3.
    const std::string fed = home_value(b->expect("HOME"), "fridge");
    EXPECT_NE(fed.find("kotlety:3"), std::string::npos) << fed;
    // The kill comes right after the answer, so the eaten count must already have been stored when
    // HOME was sent.
    EXPECT_TRUE(WIFSIGNALED(server->stop(SIGKILL)));

    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
    auto c = guest();
    c->send({"LOGIN", "hozyain", "secret1"});
    ASSERT_EQ(c->expect("OK", 10s)[1], "USER");
    c->send({"JOIN", "home"});
    const Fields home = c->expect("HOME");
    EXPECT_EQ(home_value(home, "fridge"), fed);
    EXPECT_EQ(home_value(home, "pos"), "150,-20,157");
}

TEST_F(ServerTest, StopSignalSaysGoodbye) {
    auto a = guest();
    int status = -1;
    // stop waits for the process, so it runs on another thread while this one reads the BYE quit.
    // The exit status must be a normal exit with 0.
    std::thread stopper([&] { status = server->stop(SIGTERM); });
    const Fields bye = a->expect("BYE");
    stopper.join();
    ASSERT_GE(bye.size(), 2u);
    EXPECT_EQ(bye[1], "quit");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ServerTest, HttpServesContentFilesOnly) {
    const std::string good =
        http_exchange(server->http_port(), "GET /files/" + picture_name +
                                               " HTTP/1.0\r\nHost: x\r\nUser-Agent: "
                                               "DialgradRuvi/118\r\nConnection: close\r\n\r\n");
    // The response must be HTTP/1.0 200, with a 12-byte body equal to the picture directly after
    // the blank line that ends the headers.
    ASSERT_TRUE(good.starts_with("HTTP/1.0 200 OK\r\n")) << good;
    EXPECT_NE(good.find("Content-Length: 12\r\n"), std::string::npos);
    EXPECT_TRUE(good.ends_with("\r\n\r\n" + picture));

    // Every target must get a 404 and none may return secret.txt's text. The targets are a file
    // name in the store's form for content never stored, plain and percent-encoded ".." paths,
    // files outside /files/, and the root.
    for (const std::string& target : {"/files/" + sha256_hex("nothing"), std::string("/files/../secret.txt"),
                                      std::string("/../secret.txt"), std::string("/files/%2e%2e/secret.txt"),
                                      std::string("/reserved_nicks.txt"), std::string("/")}) {
        const std::string answer = http_exchange(server->http_port(), "GET " + target + " HTTP/1.0\r\n\r\n");
        EXPECT_TRUE(answer.starts_with("HTTP/1.0 404 ")) << target << ": " << answer;
        EXPECT_EQ(answer.find("outside the files folder"), std::string::npos);
    }
}

TEST_F(ServerTest, HttpSlotsArePerAddressAndASilentRequestEndsSoon) {
    std::vector<std::unique_ptr<TestClient>> idle;
    // 300 idle connections from one address go beyond that address's share.
    for (int i = 0; i < 300; ++i)
        idle.push_back(std::make_unique<TestClient>(server->http_port(), 0, "127.0.8.1"));
    const std::string answer =
        http_exchange(server->http_port(), "GET /files/" + picture_name + " HTTP/1.0\r\n\r\n", "127.0.8.2");
    EXPECT_TRUE(answer.starts_with("HTTP/1.0 200 OK\r\n")) << answer;
    // Beyond its share an address is closed at once; within it, a request line must come soon.
    EXPECT_TRUE(idle.back()->closed_by_server(1s));
    TestClient silent(server->http_port(), 0, "127.0.8.3");
    EXPECT_FALSE(silent.closed_by_server(1s));
    // A single silent connection within its share stays open for the first second but is closed
    // within the following 4 s.
    EXPECT_TRUE(silent.closed_by_server(4s));
}

} // namespace
