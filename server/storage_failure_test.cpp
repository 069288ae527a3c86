// What the server does when its storage fails: nothing is acknowledged that was not committed, the
// memory goes back to what the database holds, and the client is told.
#include "server/failing_storage.h"
#include "server/test_support.h"

#include <string>
#include <vector>

namespace {

using Db = FailingStorage;

// The usual harness, its server over a FailingStorage in front of the in-memory database.
class FailingHarness : public ServerHarness {
  public:
    // Wraps the in-memory database the base harness opened, so each storage call can be made to
    // fail on demand; `db` is taken before the move, since `failing` is empty afterwards.
    explicit FailingHarness(const ServerSettings& settings = test_settings()) : ServerHarness(settings) {
        auto failing = std::make_unique<FailingStorage>(std::move(storage));
        db = failing.get();
        storage = std::move(failing);
        // The base server still holds a reference to the unwrapped database, so it is replaced by
        // one built over the wrapper; from here on every storage call the server makes is counted
        // and can fail.
        server = std::make_unique<GameServer>(transport, *storage, runner, reserved, settings, now);
    }

    // Sends one line and finishes the work it queued; what the client was sent.
    std::vector<Fields> send(ClientId id, const std::vector<std::string_view>& fields) {
        // Encodes the fields as one wire line and hands it to the server without its final line
        // feed, as `queue_line` does.
        std::string wire;
        dgc::append_line(wire, fields);
        server->on_line(id, std::string_view(wire).substr(0, wire.size() - 1), now);
        // Runs the queued password checks and their completions too, so the answer is complete
        // when `take` collects it.
        finish_jobs();
        return take(id);
    }
    // A connection that has said HELLO and nothing else.
    ClientId greeted() {
        // Unlike `guest`, no GUEST line is sent, so the connection can still log in by TOKEN or
        // LOGIN.
        const ClientId id = connect();
        line(id, {"HELLO", "DGC/1", "118", "win32"});
        // Drops the greeting so the caller's next `take` holds only the answer to its own request.
        take(id);
        return id;
    }
    // Registers `nick` on a new guest connection; the OK USER line (empty when refused).
    Fields registered(ClientId& id, std::string_view nick) {
        // `take` drops what the guest was sent on arrival, so `lines[0]` is the first answer to
        // REG; the tests read field 2 of it as the account id and field 10 as the token.
        id = guest();
        take(id);
        line(id, {"REG", nick, "secret1", "1", "1990", "Омск", "1.2.3.4.5.0"});
        const auto lines = take(id);
        return lines.empty() ? Fields{} : lines[0];
    }
    // The HOME the player is sent on coming home (again); empty when none came.
    Fields home(ClientId id) {
        // Exactly one HOME counts; none, or more than one, gives the empty result.
        line(id, {"JOIN", "home"});
        const auto homes = named(take(id), "HOME");
        return homes.size() == 1 ? homes[0] : Fields{};
    }
    bool ended_with_error(ClientId id) {
        // Searches everything the client was ever sent, not just since the last `take`, and also
        // requires the transport to have closed it.
        const auto bye = named(transport.received[id], "BYE");
        return bye.size() == 1 && bye[0][1] == "error" && transport.closed.count(id) == 1;
    }

    FailingStorage* db = nullptr;
};

ServerSettings at_night() {
    ServerSettings s = ServerHarness::test_settings();
    // 80 days and 23 hours on the game clock: 80 × 86400 + 23 × 3600 = 6,994,800 seconds.
    s.clock_start = 80 * 86400 + 23 * 3600; // 23:00: sleep is allowed
    return s;
}

// Each action meets one failing SaveHome: the single answer must be an ERR with a non-empty text,
// and a fresh HOME must equal the one read before it.
TEST(StorageFailure, AHomeActionThatCannotBeSavedIsRefusedAndLeavesTheHomeAsItWas) {
    FailingHarness h(at_night());
    ClientId a = 0;
    ASSERT_EQ(h.registered(a, "Kolya").size(), 11u);
    ASSERT_FALSE(h.home(a).empty());
    struct Step {
        std::vector<std::string_view> hact;
        bool then_done; // done again once storage works, so the next step starts from it
    };
    const Step steps[] = {
        {{"HACT", "eat", "milk"}, false},  {{"HACT", "wash"}, false},
        {{"HACT", "bath"}, false},         {{"HACT", "toilet"}, false},
        {{"HACT", "call", "3"}, false},    {{"HACT", "piggy", "in", "5"}, true},
        {{"HACT", "piggy", "out"}, false}, {{"HACT", "sleep"}, true},
        {{"HACT", "wake"}, false},
    };
    for (const Step& step : steps) {
        const std::string label(step.hact[1]);
        const Fields before = h.home(a);
        // The count proves the action reached the save and was not refused earlier for some other
        // reason.
        const int saves = h.db->calls(Db::SaveHome);
        h.db->fail(Db::SaveHome, 1);
        const auto answer = h.send(a, step.hact);
        EXPECT_EQ(h.db->calls(Db::SaveHome), saves + 1) << label;
        ASSERT_EQ(answer.size(), 1u) << label << ": no event and no HOME for what was not kept";
        ASSERT_EQ(answer[0].size(), 4u) << label;
        EXPECT_EQ(answer[0][0] + " " + answer[0][1] + " " + answer[0][2], "ERR HACT error") << label;
        EXPECT_FALSE(answer[0][3].empty()) << label;
        EXPECT_EQ(h.home(a), before) << label;
        // Only steps whose success the following ones need are repeated: piggy out needs the piggy
        // filled, wake needs the sleep.
        if (!step.then_done) continue;
        EXPECT_EQ(h.named(h.send(a, step.hact), "HOME").size(), 1u) << label;
    }

    // A refused timed action does not count as done: the next one is not "too fast".
    h.line(a, {"HACT", "wake"});
    h.take(a);
    h.db->fail(Db::SaveHome, 1);
    h.line(a, {"HACT", "wash"});
    EXPECT_EQ(h.named(h.take(a), "ERR").at(0)[2], "error");
    h.line(a, {"HACT", "wash"});
    EXPECT_EQ(h.named(h.take(a), "HOME").size(), 1u);

    // Logged in again, the player finds what he was told was done: piggy in 5, the night's sleep and
    // the wash, nothing of the refused actions.
    const Fields told = h.home(a);
    h.server->on_disconnect(a, h.now);
    const ClientId b = h.greeted();
    h.line(b, {"LOGIN", "Kolya", "secret1"});
    EXPECT_EQ(h.take(b).at(0)[1], "USER");
    EXPECT_EQ(h.home(b), told);
    // Fields 2 and 3 of HOME, as the successful steps left them.
    EXPECT_EQ(told[2] + " " + told[3], "money=15 piggy=5");
}

TEST(StorageFailure, RegistrationAndLogInAnswerErrorAndCanBeTriedAgain) {
    FailingHarness h;
    ClientId first = 0;
    // Masha exists before the cases, so the LOGIN cases have an account; each REG case uses a new
    // nick because its retry does create the account.
    ASSERT_EQ(h.registered(first, "Masha").size(), 11u);
    h.server->on_disconnect(first, h.now);
    struct Case {
        Db::Call failing;
        std::vector<std::string_view> request;
    };
    const Case cases[] = {
        {Db::FindAccount, {"REG", "Petya", "secret1", "1", "1990", "Омск", "1.0.0.0.0.0"}},
        {Db::CreateAccount, {"REG", "Vanya", "secret1", "1", "1990", "Омск", "1.0.0.0.0.0"}},
        {Db::FindAccount, {"LOGIN", "Masha", "secret1"}},
        {Db::EnterWithPassword, {"LOGIN", "Masha", "secret1"}},
    };
    for (const Case& c : cases) {
        // The failing call is shown by its enum number.
        const std::string label = std::string(c.request[0]) + " " + std::to_string(c.failing);
        const ClientId id = h.guest();
        h.take(id);
        // The count proves the request reached that call before it was refused.
        const int calls = h.db->calls(c.failing);
        h.db->fail(c.failing, 1);
        const auto refused = h.send(id, c.request);
        EXPECT_EQ(h.db->calls(c.failing), calls + 1) << label;
        ASSERT_EQ(refused.size(), 1u) << label;
        ASSERT_GE(refused[0].size(), 3u) << label;
        EXPECT_EQ(refused[0][0] + " " + refused[0][1] + " " + refused[0][2],
                  "ERR " + std::string(c.request[0]) + " error")
            << label;
        // A failure answers the request but keeps the connection, unlike the entry failures in the
        // next tests.
        EXPECT_FALSE(h.transport.closed.count(id)) << label;
        // Nothing was half done and nothing is left pending: the same request now succeeds.
        const auto again = h.send(id, c.request);
        ASSERT_FALSE(again.empty() || again[0].size() < 2) << label;
        EXPECT_EQ(again[0][0] + " " + again[0][1], "OK USER") << label;
        h.server->on_disconnect(id, h.now);
    }
}

// A TOKEN entry that fails at any of three points ends the session with BYE error and no OK, and
// the token stays usable.
TEST(StorageFailure, AnEntryWhoseStorageFailsEndsTheSessionWithByeError) {
    FailingHarness h;
    ClientId a = 0;
    const Fields user = h.registered(a, "Tolya");
    ASSERT_EQ(user.size(), 11u);
    // Field 10 of OK USER is the session token, used below to enter again.
    const std::string token = user[10];
    h.server->on_disconnect(a, h.now);
    // The token's own look-up, then the home's load and its first save on the way in.
    for (const Db::Call failing : {Db::EnterWithToken, Db::LoadHome, Db::SaveHome}) {
        const ClientId id = h.greeted();
        h.db->fail(failing, 1);
        // Each round uses a new greeted connection, since the previous one was closed by the BYE.
        h.line(id, {"TOKEN", token});
        EXPECT_TRUE(h.ended_with_error(id)) << failing;
        EXPECT_TRUE(h.named(h.transport.received[id], "OK").empty()) << failing;
    }
    // The token still lets the player in once storage works.
    const ClientId id = h.greeted();
    h.line(id, {"TOKEN", token});
    // The token was neither revoked nor lost by the three failed entries.
    EXPECT_EQ(h.named(h.take(id), "OK").at(0)[1], "USER");
}

// Once the password or account is settled, a failing home load or first save ends the session
// instead of answering ERR.
TEST(StorageFailure, ALogInByPasswordOrARegistrationWhoseHomeCannotBeKeptEndsWithByeError) {
    FailingHarness h;
    ClientId a = 0;
    ASSERT_EQ(h.registered(a, "Sasha").size(), 11u);
    h.server->on_disconnect(a, h.now);

    ClientId b = h.guest();
    h.take(b);
    // The password is right, so LOGIN gets as far as loading the home.
    h.db->fail(Db::LoadHome, 1);
    h.line(b, {"LOGIN", "Sasha", "secret1"});
    EXPECT_TRUE(h.ended_with_error(b));

    // A new account whose first home cannot be saved: the session ends, and the account, which
    // was created, is entered by password later.
    ClientId c = h.guest();
    h.take(c);
    // The account is created before its first home is saved, so only the save fails.
    h.db->fail(Db::SaveHome, 1);
    h.line(c, {"REG", "Grisha", "secret1", "2", "1990", "Омск", "2.0.0.0.0.0"});
    EXPECT_TRUE(h.ended_with_error(c));
    const ClientId d = h.guest();
    h.take(d);
    // The created account is entered by password, and the home is made on this entry.
    h.line(d, {"LOGIN", "Grisha", "secret1"});
    EXPECT_EQ(h.take(d).at(0)[1], "USER");
    EXPECT_FALSE(h.home(d).empty());
}

// With SaveHome failing until healed, the periodic save fails once a minute while the in-memory
// home keeps running and is sent to the client.
TEST(StorageFailure, AFailedPeriodicSaveIsTriedAgainAndTheHomeRunsOn) {
    FailingHarness h;
    ClientId a = 0;
    const Fields user = h.registered(a, "Lena");
    ASSERT_EQ(user.size(), 11u);
    const int64_t account = std::stoll(user[2]);
    ASSERT_FALSE(h.home(a).empty());
    HomeState stored;
    // Reads past the failing layer to see what the database really holds.
    ASSERT_EQ(h.db->real().load_home(account, stored), StoreResult::Ok);
    const double first_saved = stored.simulated_at;

    const int saves = h.db->calls(Db::SaveHome);
    // No count is given here: the failure lasts until `heal`.
    h.db->fail(Db::SaveHome);
    // 61 seconds of 100 ms ticks gives 610 ticks, enough for one periodic save after the first one
    // at registration.
    h.advance(61);
    EXPECT_EQ(h.db->calls(Db::SaveHome), saves + 1) << "one periodic save, a minute after the last";
    EXPECT_EQ(h.named(h.take(a), "HOME").size(), 1u) << "the needs run on in memory";
    ASSERT_EQ(h.db->real().load_home(account, stored), StoreResult::Ok);
    // The failed save changed nothing stored.
    EXPECT_EQ(stored.simulated_at, first_saved);

    h.db->heal(Db::SaveHome);
    h.advance(60);
    ASSERT_EQ(h.db->real().load_home(account, stored), StoreResult::Ok);
    // At 121 seconds the save succeeds; 120 real seconds at game speed 10 move the stored home by
    // about 1200 game seconds, within 10 of that.
    EXPECT_NEAR(stored.simulated_at, first_saved + 120 * 10, 10); // saved at two minutes; the game runs at 10
}

// The token revocation fails once, yet the connection must still be treated as a guest afterwards.
TEST(StorageFailure, ALogOutWhoseTokenCannotBeRevokedStillMakesTheConnectionAGuest) {
    FailingHarness h;
    ClientId a = 0;
    const Fields user = h.registered(a, "Olya");
    ASSERT_EQ(user.size(), 11u);
    h.db->fail(Db::RevokeToken, 1);
    h.line(a, {"LOGOUT", user[10]});
    EXPECT_EQ(h.db->calls(Db::RevokeToken), 1);
    h.take(a);
    h.line(a, {"HACT", "wash"});
    // A home action now gets ERR with reason guest, not an action on the account's home.
    EXPECT_EQ(h.named(h.take(a), "ERR").at(0)[2], "guest");
}

TEST(StorageFailure, AGuestBookEntryThatCannotBeStoredIsNotAcknowledgedNorCounted) {
    FailingHarness h;
    // Dials the free provider, whose reach covers the guest book's host.
    const ClientId a = h.citizen("Writer");
    h.line(a, {"WDIAL", "52-00-52"});
    h.take(a);
    int number = 0;
    // Inserts a rising request number as field 1 of each web request and returns the single WPAGE
    // answer.
    auto request = [&](std::initializer_list<std::string_view> fields) {
        std::vector<std::string_view> line(fields);
        const std::string n = std::to_string(++number);
        line.insert(line.begin() + 1, n);
        return h.named(h.send(a, line), "WPAGE").at(0);
    };
    // A failed read of the entries still gives a page with status 200 and a notice, so the form
    // and its token can be read from it.
    h.db->fail(Db::LoadGuestEntries, 1);
    Fields page = request({"WGET", "http://gb.frinet.free/"});
    EXPECT_EQ(page[3], "200");
    EXPECT_NE(page[5].find("Записи сейчас не читаются"), std::string::npos) << page[5];
    // Adding 7, the length of `value="`, moves past the opening quote; the token runs up to the
    // next quote.
    const size_t at = page[5].find("value=\"") + 7;
    const std::string post = "t=" + page[5].substr(at, page[5].find('"', at) - at) + "&text=";

    // The failed post answers 500, not a thank-you.
    h.db->fail(Db::AddGuestEntry, 1);
    page = request({"WPOST", "http://gb.frinet.free/", post + "Первая"});
    EXPECT_EQ(page[3], "500");
    EXPECT_NE(page[5].find("Запись не сохранилась"), std::string::npos);
    // The failed entry took nothing from the account's share: two more go in at once.
    for (std::string_view text : {"Вторая", "Третья"}) {
        page = request({"WPOST", "http://gb.frinet.free/", post + std::string(text)});
        EXPECT_NE(page[5].find("Спасибо!"), std::string::npos) << text;
        EXPECT_NE(page[5].find(std::string(text)), std::string::npos) << "the book is read again";
    }
    std::vector<GuestEntry> entries;
    ASSERT_EQ(h.db->real().load_guest_entries(10, entries), StoreResult::Ok);
    // Only the two stored entries exist, newest first.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Третья");
}

TEST(StorageFailure, AnFtpChangeThatCannotBeStoredIsRefusedAndNeverAcknowledged) {
    FailingHarness h;
    const ClientId a = h.citizen("Author");
    // Dials the number of the provider on card 2, which `citizen` filled with an hour.
    h.line(a, {"WDIAL", "555501"});
    h.take(a);
    ASSERT_EQ(h.send(a, {"FTPOPEN", "ftp.frinet.free", "Author", "secret1"}).size(), 1u);
    // Sets up a folder and a file that the failing cases then try to change, overwrite or remove.
    ASSERT_EQ(h.send(a, {"FTPMKD", "/keep"}).size(), 2u);
    ASSERT_EQ(h.send(a, {"FTPPUT", "/keep/a.htm", "1", "0", "eA=="}).size(), 2u);
    struct Case {
        Db::Call call;
        std::vector<std::string_view> command;
    };
    // The two LoadSite cases show that a put and a listing each read the site first and are
    // refused when that read fails.
    const Case cases[] = {
        {Db::SaveSiteFile, {"FTPPUT", "/b.htm", "1", "0", "eA=="}},
        {Db::SaveSiteFile, {"FTPPUT", "/keep/a.htm", "0", "0", ""}},
        {Db::MakeSiteFolder, {"FTPMKD", "/new"}},
        {Db::RemoveSiteEntry, {"FTPDEL", "/keep/a.htm"}},
        {Db::RemoveSiteEntry, {"FTPRMD", "/keep", "r"}},
        {Db::LoadSite, {"FTPPUT", "/c.htm", "1", "0", "eA=="}},
        {Db::LoadSite, {"FTPLIST"}},
        {Db::LoadSiteFile, {"FTPGET", "/keep/a.htm"}},
    };
    // Every case gets the same single FTPERR line.
    for (const Case& c : cases) {
        h.db->fail(c.call, 1);
        EXPECT_EQ(h.send(a, c.command),
                  (std::vector<Fields>{{"FTPERR", "451 Ошибка на сервере. Попробуйте позже."}}))
            << c.command[0] << " " << c.command[1];
    }
    // After all the refusals the site still holds only the folder and its file from the setup.
    EXPECT_EQ(h.send(a, {"FTPLIST"}), (std::vector<Fields>{{"FTPLS", "1", "1048576", "", "keep/a.htm:1;"}}));
    EXPECT_EQ(h.send(a, {"FTPLIST", "/"}),
              (std::vector<Fields>{{"FTPDIR", "/", "1", "1048576", "", "keep:0:1;"}}));
}

TEST(StorageFailure, ALetterOrAMailboxChangeThatCannotBeStoredIsNeverAcknowledged) {
    FailingHarness h;
    const ClientId a = h.citizen("Author");
    h.line(a, {"WDIAL", "555501"});
    h.take(a);
    // The letter is addressed to the sender himself, so his own mailbox shows whether it was
    // filed.
    const std::vector<std::string_view> letter = {
        "MSEND", "smtp.frinet.free", "Author", "secret1", "", "author@frinet.free", "Тема", "Текст", ""};
    const std::vector<std::string_view> open = {"POPOPEN", "pop.frinet.free", "Author", "secret1"};
    using Lines = std::vector<Fields>;
    ASSERT_EQ(h.send(a, letter), Lines{{"MSENT"}});
    ASSERT_EQ(h.send(a, open), (Lines{{"POPLS", "1"}}));
    const Lines not_sent{{"MERR", "451 Ошибка на сервере: письмо не принято. Попробуйте позже."}};
    const Lines pop_failed{{"POPERR", "-ERR Ошибка на сервере. Попробуйте позже."}};
    struct Case {
        Db::Call call;
        std::vector<std::string_view> command;
        Lines answer;
    };
    // A failing FindAccount refuses the letter because the receiver's mailbox is found by its
    // account; a failing POPOPEN listing is refused the same way.
    const Case cases[] = {
        {Db::DeliverLetter, letter, not_sent},
        {Db::FindAccount, letter, not_sent}, // the receiver's mailbox
        {Db::LoadLetter, {"POPGET", "1"}, pop_failed},
        {Db::DeleteLetter, {"POPDEL", "1"}, pop_failed},
        {Db::LoadLetterNumbers, open, pop_failed},
    };
    for (const Case& c : cases) {
        h.db->fail(c.call, 1);
        EXPECT_EQ(h.send(a, c.command), c.answer) << c.command[0];
    }
    EXPECT_EQ(h.send(a, open), (Lines{{"POPLS", "1"}})) << "nothing stored, nothing deleted";
    ASSERT_EQ(h.send(a, letter), Lines{{"MSENT"}});
    // The second successful letter gets number 2, so the refused delivery used up no number.
    EXPECT_EQ(h.send(a, open), (Lines{{"POPLS", "1;2"}})) << "no number taken by a refused letter";
}

TEST(StorageFailure, AMessengerChangeThatCannotBeStoredIsNeverAcknowledged) {
    FailingHarness h;
    const ClientId anna = h.citizen("Anna"), bob = h.citizen("Bob");
    for (ClientId id : {anna, bob}) {
        h.line(id, {"WDIAL", "555501"});
        h.take(id);
    }
    using Lines = std::vector<Fields>;
    // The same error text is expected for every failed messenger command.
    const Lines failed{{"CQERR", "Ошибка на сервере. Попробуй ещё раз чуть позже."}};
    h.db->fail(Db::MessengerUin, 1);
    EXPECT_EQ(h.send(anna, {"CQON"}), failed);
    // The refused CQON did not put Anna on-line.
    EXPECT_EQ(h.send(anna, {"CQLIST"}), (Lines{{"CQERR", "Нет соединения с Интернетом."}})) << "not on-line";
    // UINs are given in the order of first successful CQON: Anna gets 100001, Bob 100002.
    ASSERT_EQ(h.send(anna, {"CQON"}), (Lines{{"CQLIST", "100001", "", ""}}));
    ASSERT_EQ(h.send(bob, {"CQON"}), (Lines{{"CQLIST", "100002", "", ""}}));
    // Bob goes off-line so the CQSEND cases below would store a note for him.
    h.send(bob, {"CQOFF"});
    struct Case {
        Db::Call call;
        std::vector<std::string_view> command;
    };
    const Case cases[] = {
        {Db::AddContact, {"CQADD", "Bob"}},
        {Db::FindMessengerNick, {"CQADD", "Bob"}},
        {Db::FindMessengerUser, {"CQSEND", "100002", "Привет"}},
        {Db::StoreMessengerNote, {"CQSEND", "100002", "Привет"}},
        {Db::SearchMessengerUsers, {"CQFIND", "0", "bo"}},
    };
    for (const Case& c : cases) {
        h.db->fail(c.call, 1);
        EXPECT_EQ(h.send(anna, c.command), failed) << c.command[0];
    }
    // Anna's contact list is still empty: the failed CQADD cases added nothing.
    EXPECT_EQ(h.send(anna, {"CQLIST"}), (Lines{{"CQLIST", "100001", "", ""}}));
    EXPECT_EQ(h.send(bob, {"CQON"}), (Lines{{"CQLIST", "100002", "", ""}})) << "no message, no note";

    // Messages whose deletion fails come again rather than being lost.
    h.send(bob, {"CQOFF"});
    // Bob is off-line, so the message is kept as a note for him.
    ASSERT_EQ(h.send(anna, {"CQSEND", "100002", "Снова"}), (Lines{{"CQSENT", "", "0"}}));
    h.db->fail(Db::DeleteMessengerNotes, 1);
    const Lines delivered{{"CQLIST", "100002", "", ""}, {"CQMSG", "100001", "Anna", "Снова"}};
    // The note is shown but its deletion fails, so it is still stored.
    EXPECT_EQ(h.send(bob, {"CQON"}), delivered);
    h.send(bob, {"CQOFF"});
    // Shown again after reconnecting; this time the deletion succeeds.
    EXPECT_EQ(h.send(bob, {"CQON"}), delivered);
    h.send(bob, {"CQOFF"});
    // On the third connection there is nothing left to deliver.
    EXPECT_EQ(h.send(bob, {"CQON"}), (Lines{{"CQLIST", "100002", "", ""}}));
}

} // namespace
