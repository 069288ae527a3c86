/*
 * Drives GameServer end to end through ServerHarness: each test connects clients, feeds them
 * protocol lines, moves time on or lets queued worker jobs finish, then reads what each client was
 * sent. The tests cover the greeting order and its deadlines, clock rate changes, account
 * registration, log-in, tokens and their per-address limits, and the home's state. Lines go
 * through the same dgc encoding the network uses, so the decoder and the field layout are
 * exercised too. Fields are compared by index, so a change to any reply's layout shows up here
 * first.
 */
#include "server/test_support.h"

#include <sstream>

namespace {

using H = ServerHarness;

// Keeps only the first field of each line, the command name, so a test can check the order of
// replies without their contents.
std::vector<std::string> names(const std::vector<Fields>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l[0]);
    return out;
}

// h.guest() is a client already past HELLO and GUEST; its first six lines must come in this fixed
// order.
TEST(ServerGreeting, GuestGetsEntryClockWeatherWelcomeThenHistoryAndRoster) {
    H h;
    const ClientId id = h.guest();
    const auto lines = h.take(id);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], (Fields{"OK", "GUEST", lines[0][2], std::to_string(id)}));
    // The fresh guest id has the same 17-character length as the saved id that the next test sees
    // accepted.
    EXPECT_EQ(lines[0][2].size(), 17u);
    auto order = names(lines);
    order.resize(6);
    EXPECT_EQ(order, (std::vector<std::string>{"OK", "CLOCK", "WEATHER", "WELCOME", "CHAT", "WHO"}));
    EXPECT_EQ(lines[1].size(), 4u);
    // The rate is sent with three decimals, as "60.000" is after set_clock_rate(60) below.
    EXPECT_EQ(lines[1][3], "10.000");
    EXPECT_EQ(lines[2].size(), 8u);
    EXPECT_EQ(lines[3][3], "1");
    EXPECT_EQ(lines[4][4], "sys");
    // The roster is a count followed by "id|name|place" entries; here the only one online is this
    // guest.
    EXPECT_EQ(lines[5], (Fields{"WHO", "1", std::to_string(id) + "|Гость|airport"}));
}

// A well-formed saved guest id is kept as it is, while a path-like one is replaced with a fresh
// id.
TEST(ServerGreeting, SavedGuestIdIsKeptAndAForgedOneReplaced) {
    H h;
    const ClientId a = h.connect();
    h.line(a, {"HELLO", "DGC/1", "118", "win32"});
    h.line(a, {"GUEST", "g0123456789abcdef"});
    EXPECT_EQ(h.take(a)[0][2], "g0123456789abcdef");
    const ClientId b = h.connect();
    h.line(b, {"HELLO", "DGC/1", "118", "win32"});
    h.line(b, {"GUEST", "../../etc"});
    EXPECT_NE(h.take(b)[0][2], "../../etc");
}

// With min_build 118 and latest_build 120, build 117 is below the minimum: it gets the offer with
// the forced flag "1", then BYE old_version, then the close. Build 118 passes the minimum but is
// older than 120, so it only gets the offer, flagged "0", and stays connected.
TEST(ServerGreeting, OldBuildIsOfferedTheUpdateAndTurnedAway) {
    ServerSettings s = H::test_settings();
    s.update.url = "http://example.invalid/setup.exe";
    s.update.latest_build = 120;
    s.update.min_build = 118;
    H h(s);
    const ClientId old = h.connect();
    h.line(old, {"HELLO", "DGC/1", "117", "win32"});
    auto lines = h.take(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Fields{"UPDATE", "0.3", "120", "1", "http://example.invalid/setup.exe", ""}));
    EXPECT_EQ(lines[1][0], "BYE");
    EXPECT_EQ(lines[1][1], "old_version");
    EXPECT_TRUE(h.transport.closed.count(old));

    const ClientId current = h.connect();
    h.line(current, {"HELLO", "DGC/1", "118", "win32"});
    lines = h.take(current);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][3], "0"); // offered, not forced
    EXPECT_FALSE(h.transport.closed.count(current));
}

// Lines sent before HELLO get no answer at all, and 31 s without a greeting closes the connection.
TEST(ServerGreeting, NothingBeforeHelloAndSilentClientsAreDropped) {
    H h;
    const ClientId a = h.connect();
    h.line(a, {"GUEST", ""});
    EXPECT_TRUE(h.take(a).empty());
    h.advance(31);
    EXPECT_TRUE(h.transport.closed.count(a)); // no greeting in time

    // This timeline starts at b's last line. After 5 + 40 = 45 s nothing more has been sent; at 51
    // s the ONLINE keep-alive arrives.
    const ClientId b = h.guest();
    h.advance(5); // the roster and the count go out after an arrival
    h.take(b);
    h.advance(40);
    EXPECT_TRUE(h.take(b).empty());
    h.advance(6);
    EXPECT_EQ(names(h.take(b)), (std::vector<std::string>{"ONLINE"})); // a line at least every 45 s
    // 5 + 40 + 6 + 68 = 119 s since b last sent anything, so it stays open; 3 more seconds makes
    // 122 s, past the 120 s limit.
    h.advance(68);
    EXPECT_FALSE(h.transport.closed.count(b));
    h.advance(3);
    EXPECT_TRUE(h.transport.closed.count(b)); // 120 s without a line from it
}

TEST(ServerGreeting, EntryCommandsNeedHelloAndAnEntryMustFollowIt) {
    H h;
    // Without the greeting's protocol and build check nothing lets a client in.
    const ClientId a = h.connect();
    // Every kind of entry command is tried before HELLO, and none of them is answered.
    h.line(a, {"REG", "Early", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    h.line(a, {"LOGIN", "Early", "secret1"});
    h.line(a, {"TOKEN", std::string(32, 'a')});
    h.line(a, {"JOIN", "home"});
    h.line(a, {"HACT", "eat", "bread"});
    EXPECT_TRUE(h.take(a).empty());
    // A greeting alone does not keep a connection.
    const ClientId b = h.connect("10.0.0.2");
    h.line(b, {"HELLO", "DGC/1", "118", "win32"});
    // HELLO alone is not an entry: the connection still open at 29 s and closed at 31 s shows the
    // entry deadline lies between the two.
    h.advance(29);
    EXPECT_FALSE(h.transport.closed.count(b));
    h.advance(2);
    EXPECT_TRUE(h.transport.closed.count(b));
}

TEST(ServerGreeting, ClientFloodingLinesIsDropped) {
    H h;
    const ClientId a = h.guest();
    // 250 lines arrive with no time passing in between, which is enough to get the client closed.
    for (int i = 0; i < 250; ++i) h.line(a, {"PING", "1"});
    EXPECT_TRUE(h.transport.closed.count(a));
}

// Changing the rate keeps game time continuous. Each client's CLOCK carries the game seconds at
// the moment of the change, within 0.1, and the new rate. One real second later at rate 60 the
// clock has moved 60 game seconds.
TEST(ServerClock, RateChangeIsSentToEveryoneAndTimeDoesNotJump) {
    H h;
    const ClientId a = h.guest(), b = h.guest();
    h.take(a), h.take(b);
    h.advance(10);
    const double before = h.server->game_seconds(h.now);
    h.server->set_clock_rate(60, h.now);
    for (ClientId id : {a, b}) {
        const auto clock = H::named(h.take(id), "CLOCK");
        ASSERT_EQ(clock.size(), 1u);
        EXPECT_NEAR(std::stod(clock[0][2]), before, 0.1);
        EXPECT_EQ(clock[0][3], "60.000");
    }
    h.advance(1);
    EXPECT_NEAR(h.server->game_seconds(h.now), before + 60, 0.01);
}

// Accounts.

Fields reg_fields(std::string nick, std::string password = "secret1", std::string sex = "1",
                  std::string year = "1990", std::string city = "Москва", std::string look = "1.2.3.4.5.0") {
    // The defaults form a valid registration, so each refusal case below changes only the field
    // under test.
    return {"REG", nick, password, sex, year, city, look};
}

// Encodes the fields exactly as a client would, then strips the trailing LF because on_line takes
// a line without it. It finishes pending jobs afterwards, so answers that wait on a password hash
// have arrived before the caller reads them.
void send_fields(H& h, ClientId id, const Fields& f) {
    std::vector<std::string_view> views(f.begin(), f.end());
    std::string wire;
    dgc::append_line(wire, views);
    h.server->on_line(id, std::string_view(wire).substr(0, wire.size() - 1), h.now);
    h.finish_jobs();
}

// Returns the first line the client received, or an empty Fields when nothing came.
Fields answer(H& h, ClientId id) {
    const auto lines = h.take(id);
    return lines.empty() ? Fields{} : lines[0];
}

TEST(ServerAccounts, RegistrationRefusalsCarryTheirCodes) {
    H h;
    const ClientId id = h.guest();
    h.take(id);
    // "Taken" is registered first, so the "tAKEN" case shows that nicks are compared without
    // regard to case.
    send_fields(h, id, reg_fields("Taken"));
    ASSERT_EQ(answer(h, id)[1], "USER");
    struct Case {
        Fields reg;
        std::string code;
    };
    const Case cases[] = {
        {reg_fields("tAKEN"), "taken"},
        {reg_fields("ab"), "badnick"},
        {reg_fields("with space"), "badnick"},
        {reg_fields("12345"), "badnick"},
        {reg_fields("Vasya\xE2"), "mixed"},
        {reg_fields("системА"), "reserved"},
        {reg_fields("Админ2001"), "reserved"},
        {reg_fields("Petya", "abc"), "badpass"},
        {reg_fields("Petya", "PETYA"), "badpass"},
        {reg_fields("Petya", std::string(33, 'x')), "badpass"},
        {reg_fields("Petya", "secret1", "3"), "badform"},
        {reg_fields("Petya", "secret1", "1", "1919"), "badform"},
        {reg_fields("Petya", "secret1", "1", "2001"), "badform"},
        {reg_fields("Petya", "secret1", "1", "1990", " "), "badform"},
        {reg_fields("Petya", "secret1", "1", "1990", "Тула", "7.0.0.0.0.0"), "badform"},
    };
    // Each case runs on a fresh guest connection; a refusal arrives as ERR, REG, then the code,
    // and the joined check expects "ERRREG <code>".
    for (const auto& c : cases) {
        const ClientId other = h.guest();
        h.take(other);
        send_fields(h, other, c.reg);
        const Fields a = answer(h, other);
        ASSERT_GE(a.size(), 3u) << c.reg[1];
        EXPECT_EQ(a[0] + a[1] + " " + a[2], "ERRREG " + c.code) << c.reg[1];
    }
}

TEST(ServerAccounts, RegisterThenLogInThenTokenThenLogout) {
    H h;
    const ClientId a = h.guest();
    h.take(a);
    // Sex "2" is given while the look code starts with 1, and the reply's look starts with 2: the
    // first digit of the code is replaced by the chosen sex.
    send_fields(h, a, reg_fields("Ёжик_2001", "secret1", "2", "1985", "Тула", "1.3.3.4.5.2"));
    const Fields ok = answer(h, a);
    ASSERT_EQ(ok.size(), 11u);
    EXPECT_EQ(ok[1], "USER");
    EXPECT_EQ(ok[3], "Ёжик_2001");
    EXPECT_EQ(ok[4], "2.3.3.4.5.2"); // the code carries the sex chosen
    EXPECT_EQ(ok[7], "Тула");
    EXPECT_LT(std::stoul(ok[8]), 10000000u);
    // Field 9 counts entries to the account: 1 on registration, 2 after the token, 3 after the
    // password log-in.
    EXPECT_EQ(ok[9], "1");
    const std::string token = ok[10];
    EXPECT_EQ(token.size(), 32u);

    // The saved token lets a new connection in without a password and counts the entry.
    const ClientId b = h.connect();
    h.line(b, {"HELLO", "DGC/1", "118", "win32"});
    h.line(b, {"TOKEN", token});
    const Fields again = answer(h, b);
    ASSERT_EQ(again.size(), 11u);
    EXPECT_EQ(again[9], "2");
    // An entry by token sends an empty token field, while registration and password log-in send a
    // new 32-character one.
    EXPECT_EQ(again[10], ""); // the client keeps its token
    // Entering the account on b closes a with BYE other_login.
    EXPECT_TRUE(h.transport.closed.count(a)) << "one connection per account";
    EXPECT_EQ(H::named(h.transport.received[a], "BYE")[0][1], "other_login");

    // Wrong and right passwords.
    const ClientId c = h.guest();
    h.take(c);
    // Log-in matches "ёЖИК_2001" to the account registered as "Ёжик_2001", so the nick comparison
    // folds case for Cyrillic letters too, ё included.
    h.line(c, {"LOGIN", "ёЖИК_2001", "wrong"});
    EXPECT_EQ(answer(h, c)[2], "badpass");
    h.line(c, {"LOGIN", "Nobody", "secret1"});
    EXPECT_EQ(answer(h, c)[2], "unknown");
    h.line(c, {"LOGIN", "ёжик_2001", "secret1"});
    const Fields login = answer(h, c);
    ASSERT_EQ(login.size(), 11u);
    EXPECT_EQ(login[9], "3");
    EXPECT_TRUE(h.transport.closed.count(b));

    // LOGOUT revokes the token and makes the connection a guest again.
    h.line(c, {"LOGOUT", login[10]});
    const ClientId d = h.connect();
    h.line(d, {"HELLO", "DGC/1", "118", "win32"});
    h.line(d, {"TOKEN", login[10]});
    EXPECT_EQ(answer(h, d)[1], "TOKEN");
    h.line(c, {"JOIN", "home"});
    EXPECT_EQ(H::named(h.take(c), "ERR")[0][2], "guest");
}

TEST(ServerAccounts, RepeatedWrongPasswordsAreLimitedWithARussianText) {
    H h;
    const ClientId a = h.guest();
    send_fields(h, a, reg_fields("Masha"));
    const ClientId b = h.guest("10.0.0.2");
    h.take(b);
    // Five wrong passwords are each answered badpass; the sixth try is refused with ratelimit even
    // though its password is right, and the refusal carries a text.
    for (int i = 0; i < 5; ++i) {
        h.line(b, {"LOGIN", "Masha", "nope"});
        EXPECT_EQ(answer(h, b)[2], "badpass");
    }
    h.line(b, {"LOGIN", "Masha", "secret1"});
    const Fields limited = answer(h, b);
    ASSERT_EQ(limited.size(), 4u);
    EXPECT_EQ(limited[2], "ratelimit");
    EXPECT_FALSE(limited[3].empty());
    // The limit wears off.
    h.now += std::chrono::minutes(3);
    h.line(b, {"LOGIN", "Masha", "secret1"});
    EXPECT_EQ(answer(h, b)[1], "USER");
}

TEST(ServerAccounts, WrongPasswordsFromOneAddressDoNotLockTheOwnerOut) {
    H h;
    const ClientId owner = h.guest();
    send_fields(h, owner, reg_fields("Masha"));
    h.line(owner, {"LOGOUT", ""});
    // Eight wrong passwords for the account come from a second address, yet the owner, on its own
    // address, still logs in.
    const ClientId attacker = h.guest("10.0.0.66");
    for (int i = 0; i < 8; ++i) h.line(attacker, {"LOGIN", "Masha", "nope"});
    h.take(owner);
    h.line(owner, {"LOGIN", "Masha", "secret1"});
    EXPECT_EQ(answer(h, owner)[1], "USER");
}

// The hourly registration limit is 5.
TEST(ServerAccounts, LimitsAreChargedWhenARequestIsTakenOnNotWhenItIsAnswered) {
    ServerSettings s = H::test_settings();
    s.accounts.reg_per_hour = 5;
    H h(s);
    // Thirty registrations sent at once from one address.
    std::vector<ClientId> clients;
    for (int i = 0; i < 30; ++i) {
        clients.push_back(h.guest("10.0.0.5"));
        h.take(clients.back());
    }
    // All thirty REG lines are queued before any hash job runs. Only two are admitted: two hashes
    // may be in flight per address, and the other 28 are refused at once.
    for (int i = 0; i < 30; ++i)
        h.queue_line(clients[i],
                     {"REG", "Nick" + std::to_string(i), "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    h.finish_jobs();
    int admitted = 0;
    for (ClientId c : clients) admitted += answer(h, c)[1] == "USER";
    EXPECT_EQ(admitted, 2); // two password hashes in flight per address; the rest are refused at once

    // Twenty-five wrong passwords for one account sent at once from one address, across many turns.
    int wrong = 0;
    // Thirteen rounds of two wrong log-ins each use clients[2] to clients[27]. Only 5 are answered
    // badpass and the rest are refused, because each attempt counts against the limit as it is
    // taken on, not when its hash finishes.
    for (int round = 0; round < 13; ++round) {
        for (int i = 0; i < 2; ++i) h.queue_line(clients[2 + round * 2 + i], {"LOGIN", "Nick0", "nope"});
        h.finish_jobs();
        for (int i = 0; i < 2; ++i) wrong += answer(h, clients[2 + round * 2 + i])[2] == "badpass";
    }
    EXPECT_EQ(wrong, 5);

    // A registration that fails gives its place in the hourly limit back: five accounts an hour.
    const ClientId d = h.guest("10.0.0.6"), e = h.guest("10.0.0.6");
    h.take(d);
    h.take(e);
    // Two concurrent REGs for the same nick: d gets the account, e is told taken.
    h.queue_line(d, {"REG", "Same", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    h.queue_line(e, {"REG", "Same", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    h.finish_jobs();
    EXPECT_EQ(answer(h, d)[1], "USER");
    EXPECT_EQ(answer(h, e)[2], "taken");
    // e's failed REG gives back its place, so this address has d's one success plus four more,
    // which makes five, and the sixth is refused.
    for (int i = 0; i < 4; ++i) {
        h.take(e);
        send_fields(h, e, reg_fields("More" + std::to_string(i)));
        EXPECT_EQ(answer(h, e)[1], "USER") << i;
    }
    h.take(e);
    send_fields(h, e, reg_fields("OneTooMany"));
    EXPECT_EQ(answer(h, e)[2], "ratelimit");
}

TEST(ServerAccounts, RefusalsForLackOfRoomDoNotCountAgainstTheLimits) {
    ServerSettings s = H::test_settings();
    s.accounts.reg_per_hour = 5;
    H h(s);
    const ClientId old = h.guest("10.0.0.8");
    send_fields(h, old, reg_fields("Old"));
    const ClientId a = h.guest("10.0.0.7"), b = h.guest("10.0.0.7"), c = h.guest("10.0.0.7");
    for (ClientId id : {a, b, c}) h.take(id);
    // Two password checks in flight fill the address's room; a client retrying meanwhile is told
    // the server is busy, however often it tries.
    h.queue_line(a, {"REG", "First", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    h.queue_line(b, {"REG", "Second", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    for (int i = 0; i < 40; ++i) {
        h.queue_line(c, {"REG", "Third", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
        h.queue_line(c, {"LOGIN", "Old", "secret1"});
        for (const Fields& l : h.take(c)) EXPECT_EQ(l[2], "ratelimit") << i;
    }
    // Once the jobs finish, c still registers and d still logs in, so those 80 busy refusals used
    // up neither the hourly registration count nor the wrong-password count.
    h.finish_jobs();
    send_fields(h, c, reg_fields("Third"));
    EXPECT_EQ(answer(h, c)[1], "USER");
    const ClientId d = h.guest("10.0.0.7");
    h.take(d);
    send_fields(h, d, {"LOGIN", "Old", "secret1"});
    EXPECT_EQ(answer(h, d)[1], "USER");
}

TEST(ServerAccounts, AChangeOfIdentityLeavesRoomsTheNewOneMayNotBeIn) {
    H h;
    const ClientId a = h.guest(), b = h.guest("10.0.0.2"), watcher = h.guest("10.0.0.3");
    send_fields(h, a, reg_fields("Anna"));
    send_fields(h, b, reg_fields("Boris"));
    std::string token_b;
    for (const auto& l : H::named(h.take(b), "OK"))
        if (l[1] == "USER") token_b = l[10];
    ASSERT_FALSE(token_b.empty());

    // A citizen who turns guest in the yard is no longer there.
    h.line(a, {"JOIN", "yard", "100", "200"});
    send_fields(h, watcher, reg_fields("Vera"));
    h.line(watcher, {"JOIN", "yard", "100", "200"});
    h.take(watcher);
    h.line(a, {"GUEST", ""});
    EXPECT_EQ(H::named(h.take(watcher), "LEAVE"), (std::vector<Fields>{{"LEAVE", std::to_string(a)}}));

    // Another account's token sent from one's home does not leave that account standing in it.
    send_fields(h, a, {"LOGIN", "Anna", "secret1"});
    h.line(a, {"JOIN", "home"});
    h.line(a, {"TOKEN", token_b});
    h.advance(3);
    const auto who = H::named(h.take(watcher), "WHO");
    ASSERT_FALSE(who.empty());
    const Fields& last = who.back();
    EXPECT_NE(std::find(last.begin(), last.end(), std::to_string(a) + "|Boris|airport"), last.end());
}

TEST(ServerAccounts, RegistrationsPerAddressAreLimited) {
    ServerSettings s = H::test_settings();
    s.accounts.reg_per_hour = 2;
    H h(s);
    const ClientId a = h.guest();
    for (const char* nick : {"One", "Two"}) {
        h.take(a);
        send_fields(h, a, reg_fields(nick));
        EXPECT_EQ(answer(h, a)[1], "USER");
    }
    // The third registration from this address is refused; a second address then registers the
    // same nick, which shows the refused one created nothing.
    send_fields(h, a, reg_fields("Three"));
    EXPECT_EQ(answer(h, a)[2], "ratelimit");
    const ClientId b = h.guest("10.0.0.9");
    h.take(b);
    send_fields(h, b, reg_fields("Three"));
    EXPECT_EQ(answer(h, b)[1], "USER");
}

TEST(ServerAccounts, EveryLoginAndRegIsAnsweredEvenWhenTheClientIsGoneMeanwhile) {
    H h;
    const ClientId a = h.guest();
    h.take(a);
    send_fields(h, a, {"REG", "Gone", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    const ClientId b = h.guest();
    h.take(b);
    // Lines with no fields are still answered: an empty nick is unknown for LOGIN and badnick for
    // REG.
    h.line(b, {"LOGIN"});
    EXPECT_EQ(answer(h, b)[2], "unknown");
    h.line(b, {"REG"});
    EXPECT_EQ(answer(h, b)[2], "badnick");

    // A client that leaves while its password is checked gets nothing, and nothing breaks.
    const std::string wire = dgc::encode_line({"LOGIN", "Gone", "secret1"});
    // The client disconnects while its password hash is queued; finishing the job then sends it
    // nothing and does not fail.
    h.server->on_line(b, std::string_view(wire).substr(0, wire.size() - 1), h.now);
    h.server->on_disconnect(b, h.now);
    h.finish_jobs();
    EXPECT_TRUE(h.take(b).empty());
}

// Homes.

TEST(ServerHome, JoinHomeSendsTheHomeAndActionsAreCheckedAndAnswered) {
    H h;
    const ClientId g = h.guest();
    h.take(g);
    // A guest's home action is refused with the code guest and a text.
    h.line(g, {"HACT", "wash"});
    EXPECT_EQ(H::named(h.take(g), "ERR"),
              (std::vector<Fields>{{"ERR", "HACT", "guest", "Сначала пройдите паспортный контроль."}}));

    const ClientId a = h.guest();
    h.take(a);
    send_fields(h, a, reg_fields("Kolya"));
    const Fields user = answer(h, a);
    ASSERT_EQ(user.size(), 11u);
    const std::string token = user[10];
    h.line(a, {"JOIN", "home"});
    auto home = H::named(h.take(a), "HOME");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0][1], "needs=700,800,700,800,600,600");
    EXPECT_EQ(home[0][2], "money=20");
    EXPECT_EQ(home[0][10], "date=20.11.2001");

    // 11 into the piggy bank is refused with "amount". 10 is accepted: first the HEV event comes,
    // then the state line with money 20 - 10 = 10 and piggy 10.
    h.line(a, {"HACT", "piggy", "in", "11"});
    const auto refused = h.take(a);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0][0] + refused[0][1] + refused[0][2], "ERRHACTamount");
    h.line(a, {"HACT", "piggy", "in", "10"});
    const auto accepted = h.take(a);
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(accepted[0], (Fields{"HEV", "piggy", "in", "10"}));
    EXPECT_EQ(accepted[1][2] + " " + accepted[1][3], "money=10 piggy=10");

    // While at home the needs run on the game clock and the state comes again every minute.
    h.advance(60);
    home = H::named(h.take(a), "HOME");
    ASSERT_EQ(home.size(), 1u);
    const std::string needs = home[0][1];
    const double idle_sixth_hour[] = {690.8, 791.7, 695, 789.2, 592.5, 594.2};
    std::istringstream values(needs.substr(needs.find('=') + 1));
    for (double expected : idle_sixth_hour) {
        int value = 0;
        char comma = 0;
        values >> value >> comma;
        EXPECT_NEAR(value, expected, 0.51) << needs;
    }

    // The home is saved when the player leaves and found again on the next entry.
    h.server->on_disconnect(a, h.now);
    const ClientId b = h.connect();
    h.line(b, {"HELLO", "DGC/1", "118", "win32"});
    h.line(b, {"TOKEN", token});
    h.line(b, {"JOIN", "home"});
    home = H::named(h.take(b), "HOME");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0][1] + " " + home[0][3], needs + " piggy=10");
}

} // namespace
