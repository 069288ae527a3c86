/*
 * Tests the SQLite-backed Storage against a database file in the test temp directory. The fixture
 * gives each test a fresh file, the test writes through the Storage interface, and it often calls
 * reopen() to show the data lives on disk rather than in the open connection. Some tests bypass
 * Storage with raw sqlite3 calls, either to read a table directly or to roll the schema back by
 * dropping tables and columns and lowering user_version, so that the next open must migrate it.
 * Retention limits are checked by counting which rows survive.
 */
#include "server/crypto.h"
#include "server/nick.h"
#include "server/storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <vector>

namespace {

// Fixture shared by every test: owns the database path and the one open Storage, and offers
// helpers to reopen, downgrade and build sample accounts and token grants.
class SqliteStorage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Asserting here stops the test before any storage is opened if crypto_start() fails.
        ASSERT_TRUE(crypto_start());
        // The file name includes the running test's name, so each test has its own database and
        // cannot see another test's rows.
        path = (std::filesystem::path(::testing::TempDir()) /
                (std::string("storage_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                 ".db"))
                   .string();
        // Clears anything a crashed earlier run left behind, so every test starts from an empty
        // schema created by the open below.
        remove_files();
        reopen();
    }
    // The Storage is destroyed before the files are removed, so the connection is closed while its
    // files are deleted.
    void TearDown() override {
        storage.reset();
        remove_files();
    }
    void remove_files() {
        // The database plus the "-wal" and "-shm" files SQLite keeps beside it in write-ahead-log
        // mode; removing a file that does not exist is not an error here.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    // Closes the current Storage before opening a new one on the same path, so whatever the next
    // test step reads must come from the file. A failed open reports the error text and ends the
    // test.
    void reopen() {
        storage.reset();
        std::string error;
        storage = open_sqlite_storage(path, error);
        ASSERT_TRUE(storage) << error;
    }
    // Sample account with every field set, including a Cyrillic city, so a round trip also covers
    // non-ASCII text. Only the nick varies between calls.
    Account make(const std::string& nick) {
        Account a;
        a.nick = nick;
        a.password_hash = "$argon2id$stub";
        a.sex = 2;
        a.year = 1988;
        a.city = "Тверь";
        a.appearance = "2.0.0.0.0.0";
        return a;
    }
    // Argument order is token digest, creation time, expiry time.
    static TokenGrant grant(const std::string& digest, int64_t created, int64_t expires) {
        return TokenGrant{digest, created, expires};
    }
    // Takes the database back to an older schema: these columns of homes dropped, then `sql` run.
    void downgrade(const std::vector<const char*>& columns, const std::string& sql) {
        // The Storage is closed first, so the raw connection below is the only one altering the
        // file.
        storage.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Each column is dropped in its own statement, and a failure names the column. All of them
        // are homes columns that newer schemas added.
        for (const char* column : columns)
            EXPECT_EQ(sqlite3_exec(db, (std::string("ALTER TABLE homes DROP COLUMN ") + column).c_str(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << column;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        reopen();
    }
    // What the latest schema changes added.
    inline static const std::string kDropMessengerAndMail =
        "DROP TABLE cq_notes; DROP TABLE cq_contacts; DROP TABLE cq_users; DROP TABLE letters; "
        "DROP TABLE mailboxes; ";
    // Homes columns added with the cards. Dropping them, together with kStoryColumns, returns
    // homes to its shape before the cards.
    inline static const std::vector<const char*> kCardColumns = {"card_trial", "card1",  "card2", "card3",
                                                                 "night1",     "night2", "night3"};
    // Homes columns added with the story, which came after the cards.
    inline static const std::vector<const char*> kStoryColumns = {
        "onboard",    "lesson",    "mshop",       "mshop_since",   "modem",     "line",
        "mood",       "asks",      "asks_day",    "last_money",    "last_talk", "errand",
        "errand_day", "diary_day", "scold",       "money_ban_day", "dad_day",   "warned",
        "ignored",    "check_at",  "morning_day", "cable_hidden",  "caught",    "forgiven"};

    // Per-test database path set in SetUp.
    std::string path;
    // The Storage under test. Null only between a reset() and the next successful open.
    std::unique_ptr<Storage> storage;
};

// Nick uniqueness goes by the key argument, not the nick itself: both nicks map to the key "ежик",
// so the second create is Taken. A successful create fills in the id, a seven-digit passport
// (1000000 to 9999999) and one entry.
TEST_F(SqliteStorage, AccountsSurviveReopeningAndNicksAreUniqueByKey) {
    Account a = make("Ёжик");
    ASSERT_EQ(storage->create_account(a, "ежик", grant("d1", 100, 1000)), StoreResult::Ok);
    EXPECT_GT(a.id, 0);
    EXPECT_GE(a.passport, 1000000u);
    EXPECT_LT(a.passport, 10000000u);
    EXPECT_EQ(a.entries, 1);
    Account b = make("ЕЖИК");
    EXPECT_EQ(storage->create_account(b, "ежик", grant("d2", 100, 1000)), StoreResult::Taken);

    // After reopening, lookup by key returns the nick as first written, with its original letter
    // case and ё.
    reopen();
    Account found;
    ASSERT_EQ(storage->find_account("ежик", found), StoreResult::Ok);
    EXPECT_EQ(found.nick, "Ёжик");
    EXPECT_EQ(found.city, "Тверь");
    EXPECT_EQ(found.passport, a.passport);
    EXPECT_EQ(storage->find_account("nobody", found), StoreResult::NotFound);
}

// Traces token expiry: the grant expires at 200, entering at 150 moves expiry to 1150, entering at
// 1000 moves it to 2000, and entering at exactly 2000 fails, so a token is no longer valid at its
// own expiry time.
TEST_F(SqliteStorage, TokensEnterUntilTheyExpireOrAreRevoked) {
    Account a = make("Masha");
    ASSERT_EQ(storage->create_account(a, "masha", grant("first", 100, 200)), StoreResult::Ok);
    Account entered;
    ASSERT_EQ(storage->enter_with_token("first", 150, 1150, entered), StoreResult::Ok);
    EXPECT_EQ(entered.entries, 2);
    // Using the token moved its expiry on.
    EXPECT_EQ(storage->enter_with_token("first", 1000, 2000, entered), StoreResult::Ok);
    EXPECT_EQ(storage->enter_with_token("first", 2000, 3000, entered), StoreResult::NotFound);

    // Entries counts every successful entry: 1 at creation, 2 by token and 1 by this password
    // entry, giving 4.
    int entries = 0;
    ASSERT_EQ(storage->enter_with_password(a.id, grant("second", 2100, 5000), entries), StoreResult::Ok);
    EXPECT_EQ(entries, 4);
    // A revoked token fails in the same way as one that never existed: both give NotFound.
    ASSERT_EQ(storage->revoke_token("second"), StoreResult::Ok);
    EXPECT_EQ(storage->enter_with_token("second", 2200, 6000, entered), StoreResult::NotFound);
    EXPECT_EQ(storage->enter_with_token("unknown", 2200, 6000, entered), StoreResult::NotFound);
}

// Creation stores t0, then eight password entries add t1 to t8, making nine tokens. Only the eight
// newest survive, so the oldest, t0, is gone and t1 still enters.
TEST_F(SqliteStorage, AnAccountKeepsItsNewestEightTokens) {
    Account a = make("Petya");
    ASSERT_EQ(storage->create_account(a, "petya", grant("t0", 0, 100000)), StoreResult::Ok);
    int entries = 0;
    for (int i = 1; i <= 8; ++i)
        ASSERT_EQ(storage->enter_with_password(
                      a.id, grant(std::string("t").append(std::to_string(i)), i, 100000), entries),
                  StoreResult::Ok);
    Account entered;
    EXPECT_EQ(storage->enter_with_token("t0", 10, 100000, entered), StoreResult::NotFound);
    EXPECT_EQ(storage->enter_with_token("t1", 10, 100000, entered), StoreResult::Ok);
}

// A fresh database has no clock, so the optional is empty. A second save replaces the first value
// rather than adding another.
TEST_F(SqliteStorage, TheClockIsKept) {
    EXPECT_FALSE(storage->load_game_clock());
    ASSERT_EQ(storage->save_game_clock(6976800.5), StoreResult::Ok);
    ASSERT_EQ(storage->save_game_clock(7000000.25), StoreResult::Ok);
    reopen();
    ASSERT_TRUE(storage->load_game_clock());
    EXPECT_DOUBLE_EQ(*storage->load_game_clock(), 7000000.25);
}

// Twenty reports share one source key and a genuine one has its own. Only the three newest of the
// twenty (flood 17 to 19) survive, while the genuine report and a report from another source are
// kept.
TEST_F(SqliteStorage, OneSourceKeepsOnlyItsNewestCrashReports) {
    std::vector<CrashReport> reports = {{7, "10.0.0.2", "10.0.0.2", "genuine", 1}};
    for (int i = 0; i < 20; ++i)
        reports.push_back(
            {0, "2001:db8::" + std::to_string(i), "2001:db8:0:0::/64", "flood " + std::to_string(i), 2});
    ASSERT_EQ(storage->store_crash_reports(reports), StoreResult::Ok);
    ASSERT_EQ(storage->store_crash_reports({{0, "10.0.0.3", "10.0.0.3", "boom|at 0x1234", 3}}),
              StoreResult::Ok);
    // Closing the Storage first lets the raw connection read the table as it is on disk.
    storage.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    // Ordering by id gives insertion order, which is why the expected list runs oldest to newest.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT report FROM crash_reports ORDER BY id", -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<std::string> kept;
    while (sqlite3_step(rows) == SQLITE_ROW)
        kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(kept,
              (std::vector<std::string>{"genuine", "flood 17", "flood 18", "flood 19", "boom|at 0x1234"}));
}

// Sets every part of HomeState, including the nested cards, story, mother and curfew, so the
// equality check after reopening covers each stored column.
TEST_F(SqliteStorage, AHomeIsKeptPerAccount) {
    Account a = make("Sonya");
    ASSERT_EQ(storage->create_account(a, "sonya", grant("h", 1, 9)), StoreResult::Ok);
    HomeState home;
    EXPECT_EQ(storage->load_home(a.id, home), StoreResult::NotFound);
    home.needs = {999.5, 1, 2.25, 3, 4, 1000};
    home.tired = 175;
    home.pocket = 31;
    home.piggy = 12;
    home.fridge = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999};
    home.asleep = true;
    home.sleep_began = 7000123.5;
    home.tv_on = true;
    home.tv_channel = 4;
    home.pos_x = -195;
    home.pos_z = 795;
    home.pos_yaw = -157;
    home.last_call = 6999000;
    home.restock_day = 80;
    home.activity = Activity::Tv;
    home.simulated_at = 7000200.25;
    home.cards = {3600, {0, 18000, 7}, {7200000, 0, 7300000}};
    home.story = {true, true, true, 7000100.5, 1, 2};
    home.mother = {17, 1, 81, 7000001.5, 7000002.5, true, 81, 80, 3, 82, 78};
    home.curfew = {true, true, 7000300.5, 81, "momward", 6999999.5, true};
    ASSERT_EQ(storage->save_home(a.id, home), StoreResult::Ok);
    // A second save for the same account overwrites the row, so the loaded home must show the
    // later pocket value.
    home.pocket = 30; // saved again: replaced, not added
    ASSERT_EQ(storage->save_home(a.id, home), StoreResult::Ok);
    reopen();
    HomeState loaded;
    ASSERT_EQ(storage->load_home(a.id, loaded), StoreResult::Ok);
    EXPECT_EQ(loaded, home);
    // Homes are keyed by account id, so a neighbouring id finds nothing.
    EXPECT_EQ(storage->load_home(a.id + 1, loaded), StoreResult::NotFound);
}

// Rebuilds the first schema by dropping every later table and index plus the source column of
// crash_reports, then setting user_version to 1. Reopening must add them all back while keeping
// the existing account.
TEST_F(SqliteStorage, ADatabaseFromBeforeHomesIsBroughtUpToDate) {
    Account a = make("Old");
    ASSERT_EQ(storage->create_account(a, "old", grant("o", 1, 9)), StoreResult::Ok);
    storage.reset();
    // The first schema: no homes yet.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           (kDropMessengerAndMail +
                            "DROP TABLE site_files; DROP TABLE guest_book; DROP TABLE homes; DROP INDEX "
                            "crash_reports_by_source; "
                            "ALTER TABLE crash_reports DROP COLUMN source; PRAGMA user_version = 1;")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    reopen();
    Account found;
    EXPECT_EQ(storage->find_account("old", found), StoreResult::Ok);
    HomeState home;
    home.pocket = 5;
    EXPECT_EQ(storage->save_home(found.id, home), StoreResult::Ok);
    // Opening an already migrated file must leave the saved home untouched.
    reopen(); // and opening it again changes nothing
    EXPECT_EQ(storage->load_home(found.id, home), StoreResult::Ok);
    EXPECT_EQ(home.pocket, 5);
    int64_t uin = 0;
    EXPECT_EQ(storage->messenger_uin(found.id, uin), StoreResult::Ok);
    // After migration the first messenger UIN is 100001, the same starting number a new database
    // gives.
    EXPECT_EQ(uin, 100001) << "UINs start where they do in a new database";
}

// Saves a full home, then drops the card and story columns and sets user_version to 3. Loading
// must return every other field unchanged and default cards, so the expected value has its cards
// reset before comparing.
TEST_F(SqliteStorage, AHomeFromBeforeTheCardsKeepsEverythingAndHasNoCards) {
    Account a = make("Card");
    ASSERT_EQ(storage->create_account(a, "card", grant("c", 1, 9)), StoreResult::Ok);
    HomeState home;
    home.pocket = 17;
    home.fridge[3] = 2;
    home.cards.trial = 99; // not in the old table
    ASSERT_EQ(storage->save_home(a.id, home), StoreResult::Ok);
    std::vector<const char*> later = kCardColumns; // and the story's, which came later still
    later.insert(later.end(), kStoryColumns.begin(), kStoryColumns.end());
    downgrade(later, kDropMessengerAndMail +
                         "DROP TABLE site_files; DROP TABLE guest_book; PRAGMA user_version = 3");
    HomeState loaded;
    ASSERT_EQ(storage->load_home(a.id, loaded), StoreResult::Ok);
    home.cards = {};
    EXPECT_EQ(loaded, home);
}

// Here only the story columns are dropped and user_version is 5, so the cards survive but story,
// mother and curfew come back as defaults. The default mother mood is 60.
TEST_F(SqliteStorage, AHomeFromBeforeTheStoryKeepsEverythingAndStartsTheStory) {
    Account a = make("Story");
    ASSERT_EQ(storage->create_account(a, "story", grant("s", 1, 9)), StoreResult::Ok);
    HomeState home;
    home.pocket = 44;
    home.cards = {600, {1, 2, 3}, {4, 5, 6}};
    home.story = {true, true, false, 0, 2, 2};
    home.mother.mood = 99;
    home.mother.errand = true;
    home.curfew.hidden = "oven";
    ASSERT_EQ(storage->save_home(a.id, home), StoreResult::Ok);
    downgrade(kStoryColumns, kDropMessengerAndMail + "DROP TABLE site_files; PRAGMA user_version = 5");
    HomeState loaded;
    ASSERT_EQ(storage->load_home(a.id, loaded), StoreResult::Ok);
    home.story = {};
    home.mother = {};
    home.curfew = {};
    EXPECT_EQ(loaded, home);
    EXPECT_EQ(loaded.mother.mood, 60);
    // Saving after the migration must write the restored columns, which the reopen and reload show
    // with the new hidden value.
    loaded.curfew.hidden = "sofa"; // and the new columns take new values
    ASSERT_EQ(storage->save_home(a.id, loaded), StoreResult::Ok);
    reopen();
    ASSERT_EQ(storage->load_home(a.id, home), StoreResult::Ok);
    EXPECT_EQ(home.curfew.hidden, "sofa");
}

// 305 entries are posted, and the book keeps 300 of them, newest first. A limit of 30 returns
// entries 304 down to 275. A limit above the total returns all 300, ending at entry 5 because
// entries 0 to 4 were dropped. The game time of entry 304 is 1000.5 + 304 = 1304.5.
TEST_F(SqliteStorage, TheGuestBookKeepsItsNewestEntriesNewestFirst) {
    Account a = make("Гость");
    ASSERT_EQ(storage->create_account(a, "гость", grant("g", 1, 9)), StoreResult::Ok);
    for (int i = 0; i < 305; ++i)
        ASSERT_EQ(storage->add_guest_entry({a.id, "Гость", "Запись " + std::to_string(i), 1000.5 + i, 77}),
                  StoreResult::Ok);
    reopen();
    std::vector<GuestEntry> entries;
    ASSERT_EQ(storage->load_guest_entries(30, entries), StoreResult::Ok);
    ASSERT_EQ(entries.size(), 30u);
    EXPECT_EQ(entries[0].text, "Запись 304");
    EXPECT_EQ(entries[0].nick, "Гость");
    EXPECT_EQ(entries[0].account, a.id);
    EXPECT_EQ(entries[0].game_time, 1304.5);
    EXPECT_EQ(entries[0].posted, 77);
    EXPECT_EQ(entries[29].text, "Запись 275");
    ASSERT_EQ(storage->load_guest_entries(1000, entries), StoreResult::Ok);
    EXPECT_EQ(entries.size(), 300u) << "the oldest are dropped";
    EXPECT_EQ(entries.back().text, "Запись 5");
}

TEST_F(SqliteStorage, SiteFilesAndFoldersAreKeptPerAccount) {
    Account a = make("Vasya"), b = make("Petya");
    ASSERT_EQ(storage->create_account(a, "vasya", grant("a", 1, 9)), StoreResult::Ok);
    ASSERT_EQ(storage->create_account(b, "petya", grant("b", 1, 9)), StoreResult::Ok);
    // The length is given explicitly because the literal holds a zero byte, which would otherwise
    // end the string early. The round trip below shows file bytes are stored as binary.
    const std::string binary("GIF89a\0\xFF\x98\r\n", 12);
    for (const char* folder : {"a_c", "abc", "a_c/deep"})
        ASSERT_EQ(storage->make_site_folder(a.id, folder), StoreResult::Ok) << folder;
    for (const char* file : {"a_c/x.htm", "a_c/deep/y.gif", "abc/x.htm", "index.htm"})
        ASSERT_EQ(storage->save_site_file(a.id, file, binary, 5), StoreResult::Ok) << file;
    ASSERT_EQ(storage->save_site_file(b.id, "index.htm", "<html>b</html>", 6), StoreResult::Ok);
    ASSERT_EQ(storage->save_site_file(a.id, "index.htm", "<html>a</html>", 4), StoreResult::Ok) << "replaced";
    // Files and folders share one namespace per account: a new folder cannot take a file's path,
    // and a new file cannot take a folder's path.
    EXPECT_EQ(storage->make_site_folder(a.id, "abc"), StoreResult::Taken);
    EXPECT_EQ(storage->make_site_folder(a.id, "index.htm"), StoreResult::Taken) << "a file is there";
    EXPECT_EQ(storage->save_site_file(a.id, "abc", "x", 7), StoreResult::Taken) << "a folder is there";
    reopen();

    std::string bytes;
    ASSERT_EQ(storage->load_site_file(a.id, "a_c/deep/y.gif", bytes), StoreResult::Ok);
    EXPECT_EQ(bytes, binary);
    ASSERT_EQ(storage->load_site_file(a.id, "index.htm", bytes), StoreResult::Ok);
    EXPECT_EQ(bytes, "<html>a</html>");
    EXPECT_EQ(storage->load_site_file(a.id, "abc", bytes), StoreResult::NotFound) << "a folder is no file";
    EXPECT_EQ(storage->load_site_file(b.id, "abc/x.htm", bytes), StoreResult::NotFound);
    std::vector<SiteEntry> site;
    // Seven entries (three folders and four files) come back ordered by path. The replaced
    // index.htm reports the 14 bytes of its newer contents.
    ASSERT_EQ(storage->load_site(a.id, site), StoreResult::Ok);
    ASSERT_EQ(site.size(), 7u);
    EXPECT_EQ(site[0].path, "a_c");
    EXPECT_TRUE(site[0].folder);
    EXPECT_EQ(site[6].path, "index.htm");
    EXPECT_EQ(site[6].size, 14);

    // Removal must match both the kind (file or folder) and the owner, otherwise it gives
    // NotFound.
    EXPECT_EQ(storage->remove_site_entry(a.id, "abc", false), StoreResult::NotFound) << "not a file";
    EXPECT_EQ(storage->remove_site_entry(a.id, "index.htm", true), StoreResult::NotFound) << "not a folder";
    EXPECT_EQ(storage->remove_site_entry(b.id, "a_c", true), StoreResult::NotFound) << "another site";
    // Removing the folder "a_c" also removes the file and subfolder under it.
    ASSERT_EQ(storage->remove_site_entry(a.id, "a_c", true), StoreResult::Ok);
    ASSERT_EQ(storage->remove_site_entry(a.id, "abc/x.htm", false), StoreResult::Ok);
    ASSERT_EQ(storage->load_site(a.id, site), StoreResult::Ok);
    std::vector<std::string> paths;
    for (const SiteEntry& e : site) paths.push_back(e.path);
    // Only "abc" and "index.htm" remain. If "a_c" were matched as a LIKE pattern, "abc" would have
    // gone with it.
    EXPECT_EQ(paths, (std::vector<std::string>{"abc", "index.htm"})) << "'_' is no wildcard";
}

// Only accounts with index.htm at the root of their site count, so the one with site/index.htm is
// left out. The rest are ordered by the last save argument, largest first (30, 20, 10), and cut to
// the requested limit.
TEST_F(SqliteStorage, HomePagesAreTheSitesWithAnIndexNewestFirst) {
    std::vector<Account> accounts;
    for (const char* nick : {"Anya", "Borya", "Vitya", "Galya"}) {
        accounts.push_back(make(nick));
        ASSERT_EQ(storage->create_account(accounts.back(), nick_key(nick), grant(nick, 1, 9)),
                  StoreResult::Ok);
    }
    ASSERT_EQ(storage->save_site_file(accounts[0].id, "index.htm", "a", 10), StoreResult::Ok);
    ASSERT_EQ(storage->save_site_file(accounts[1].id, "index.htm", "b", 30), StoreResult::Ok);
    ASSERT_EQ(storage->save_site_file(accounts[2].id, "site/index.htm", "c", 40), StoreResult::Ok);
    ASSERT_EQ(storage->save_site_file(accounts[3].id, "index.htm", "d", 20), StoreResult::Ok);
    std::vector<std::string> nicks;
    ASSERT_EQ(storage->load_home_pages(10, nicks), StoreResult::Ok);
    EXPECT_EQ(nicks, (std::vector<std::string>{"Borya", "Galya", "Anya"}));
    ASSERT_EQ(storage->load_home_pages(1, nicks), StoreResult::Ok);
    EXPECT_EQ(nicks, (std::vector<std::string>{"Borya"}));
}

// The nick and key contain a quote and SQL text. Creating and then finding the account only works
// if they are passed as bound parameters, not pasted into the statement.
TEST_F(SqliteStorage, TextIsBoundNotSpliced) {
    Account a = make("x'); DROP TABLE accounts; --");
    ASSERT_EQ(storage->create_account(a, "x'); drop table accounts; --", grant("q", 1, 9)), StoreResult::Ok);
    Account found;
    EXPECT_EQ(storage->find_account("x'); drop table accounts; --", found), StoreResult::Ok);
    EXPECT_EQ(found.nick, a.nick);
}

} // namespace
