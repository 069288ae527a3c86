// Storage in SQLite: WAL journal, full synchronisation, bound parameters only. Texts are stored as
// UTF-8 so the file can be read with ordinary tools.
#include "crypto.h"
#include "log.h"
#include "storage.h"

#include "common/cp1251.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace {

// trim_tokens_ runs after each token is added and keeps this many of an account's newest tokens.
// Ties on created are broken by the newer rowid, so a ninth token with the same created time as
// the oldest still removes the oldest.
constexpr int kTokensPerAccount = 8;
// trim_crashes_ deletes every report whose id is this far or more below the largest id. With a
// largest id of 1500, ids up to 500 go, so at most 1000 rows remain, and fewer when ids have gaps.
constexpr int kCrashReportsKept = 1000;
// trim_source_crashes_ keeps only this many of the newest reports per source. It runs before the
// global limit, so one noisy source cannot fill the 1000 kept reports.
constexpr int kCrashReportsPerSource = 3;
// trim_guests_ keeps this many of the newest guest book entries. If there are 300 or fewer, its
// subquery yields NULL, `id <= NULL` matches nothing, and nothing is deleted.
constexpr int kGuestEntriesKept = 300;

// The version-1 tables. IF NOT EXISTS lets this run on every open, old database or new. The value
// column of settings has no declared type, so it keeps whatever type is bound, such as the real
// game clock.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY,
    nick TEXT NOT NULL,
    nick_key TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    sex INTEGER NOT NULL,
    year INTEGER NOT NULL,
    city TEXT NOT NULL,
    appearance TEXT NOT NULL,
    passport INTEGER NOT NULL UNIQUE,
    entries INTEGER NOT NULL DEFAULT 0,
    banned INTEGER NOT NULL DEFAULT 0,
    ban_text TEXT NOT NULL DEFAULT '',
    created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens(
    digest TEXT PRIMARY KEY,
    account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    created INTEGER NOT NULL,
    expires INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens(account);
CREATE TABLE IF NOT EXISTS crash_reports(
    id INTEGER PRIMARY KEY,
    account INTEGER,
    address TEXT NOT NULL,
    received INTEGER NOT NULL,
    report TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS settings(
    key TEXT PRIMARY KEY,
    value NOT NULL);
)sql";

// What changed since the first schema (version 1), in order. A database records in user_version the
// last change it has; opening it applies the ones it lacks.
struct Migration {
    // The user_version a database has once this step's sql has run. set_up_schema walks
    // kMigrations in array order and skips entries at or below the stored version, so entries must
    // stay in ascending order, and an applied entry's sql must not be edited.
    int version;
    // One or more statements run as a batch by sqlite3_exec, inside the same transaction that sets
    // user_version to the version above.
    const char* sql;
};
// A fresh database gets kSchema, reads user_version 0 and then runs every entry from 2 to 9. A
// database at version 5 runs only 6 to 9.
const Migration kMigrations[] = {
    {2, R"sql(
CREATE TABLE homes(
    account INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    satiety REAL NOT NULL,
    vigour REAL NOT NULL,
    hygiene REAL NOT NULL,
    toilet REAL NOT NULL,
    fun REAL NOT NULL,
    social REAL NOT NULL,
    tired INTEGER NOT NULL,
    pocket INTEGER NOT NULL,
    piggy INTEGER NOT NULL,
    fridge TEXT NOT NULL,
    asleep INTEGER NOT NULL,
    sleep_began REAL NOT NULL,
    tv_on INTEGER NOT NULL,
    tv_channel INTEGER NOT NULL,
    pos_x INTEGER NOT NULL,
    pos_z INTEGER NOT NULL,
    pos_yaw INTEGER NOT NULL,
    last_call REAL NOT NULL,
    restock_day INTEGER NOT NULL,
    activity TEXT NOT NULL,
    simulated_at REAL NOT NULL);
)sql"},
    {3, R"sql(
ALTER TABLE crash_reports ADD COLUMN source TEXT NOT NULL DEFAULT '';
CREATE INDEX crash_reports_by_source ON crash_reports(source, id);
)sql"},
    {4, R"sql(
ALTER TABLE homes ADD COLUMN card_trial INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN card1 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN card2 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN card3 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN night1 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN night2 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN night3 INTEGER NOT NULL DEFAULT 0;
)sql"},
    {5, R"sql(
CREATE TABLE guest_book(
    id INTEGER PRIMARY KEY,
    account INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    nick TEXT NOT NULL,
    text TEXT NOT NULL,
    game_time REAL NOT NULL,
    posted INTEGER NOT NULL);
)sql"},
    // The computer story, the mother and the curfew; a home from before them starts the story.
    {6, R"sql(
ALTER TABLE homes ADD COLUMN onboard INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN lesson INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN mshop INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN mshop_since REAL NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN modem INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN line INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN mood INTEGER NOT NULL DEFAULT 60;
ALTER TABLE homes ADD COLUMN asks INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN asks_day INTEGER NOT NULL DEFAULT -1;
ALTER TABLE homes ADD COLUMN last_money REAL NOT NULL DEFAULT -1e12;
ALTER TABLE homes ADD COLUMN last_talk REAL NOT NULL DEFAULT -1e12;
ALTER TABLE homes ADD COLUMN errand INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN errand_day INTEGER NOT NULL DEFAULT -1;
ALTER TABLE homes ADD COLUMN diary_day INTEGER NOT NULL DEFAULT -1;
ALTER TABLE homes ADD COLUMN scold INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN money_ban_day INTEGER NOT NULL DEFAULT -1;
ALTER TABLE homes ADD COLUMN dad_day INTEGER NOT NULL DEFAULT -1;
ALTER TABLE homes ADD COLUMN warned INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN ignored INTEGER NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN check_at REAL NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN morning_day INTEGER NOT NULL DEFAULT -1;
ALTER TABLE homes ADD COLUMN cable_hidden TEXT NOT NULL DEFAULT '';
ALTER TABLE homes ADD COLUMN caught REAL NOT NULL DEFAULT 0;
ALTER TABLE homes ADD COLUMN forgiven INTEGER NOT NULL DEFAULT 0;
)sql"},
    // Players' sites, published by FTP. The files live here as blobs rather than on disk: every change
    // is committed before the client hears of it, a file is 200 KB at most and a site takes a small
    // quota, so the database holds them well, in the same transactions and backups as the accounts.
    // A folder is a row of its own, so an empty folder exists. The data column is last: a listing
    // does not read it.
    {7, R"sql(
CREATE TABLE site_files(
    id INTEGER PRIMARY KEY,
    account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    folder INTEGER NOT NULL,
    size INTEGER NOT NULL,
    updated INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(account, path));
CREATE INDEX site_files_by_path ON site_files(path, updated);
)sql"},
    // The free provider's mailboxes. A mailbox's counter gives each letter its number and only ever
    // rises, so a number is never given twice even after deletions; a letter's size is kept for the
    // mailbox's limit.
    {8, R"sql(
CREATE TABLE mailboxes(
    account INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    next_number INTEGER NOT NULL);
CREATE TABLE letters(
    account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    number INTEGER NOT NULL,
    sender TEXT NOT NULL,
    recipient TEXT NOT NULL,
    subject TEXT NOT NULL,
    date TEXT NOT NULL,
    size INTEGER NOT NULL,
    body TEXT NOT NULL,
    PRIMARY KEY(account, number)) WITHOUT ROWID;
)sql"},
    // The messenger: UINs are AUTOINCREMENT keys, never reused, starting after the seeded 100000.
    {9, R"sql(
CREATE TABLE cq_users(
    uin INTEGER PRIMARY KEY AUTOINCREMENT,
    account INTEGER NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE);
INSERT INTO sqlite_sequence(name, seq) VALUES('cq_users', 100000);
CREATE TABLE cq_contacts(
    id INTEGER PRIMARY KEY,
    owner INTEGER NOT NULL REFERENCES cq_users(uin) ON DELETE CASCADE,
    contact INTEGER NOT NULL REFERENCES cq_users(uin) ON DELETE CASCADE,
    UNIQUE(owner, contact));
CREATE INDEX cq_contacts_by_contact ON cq_contacts(contact);
CREATE TABLE cq_notes(
    id INTEGER PRIMARY KEY,
    receiver INTEGER NOT NULL REFERENCES cq_users(uin) ON DELETE CASCADE,
    sender INTEGER NOT NULL REFERENCES cq_users(uin) ON DELETE CASCADE,
    text TEXT NOT NULL);
CREATE INDEX cq_notes_by_receiver ON cq_notes(receiver, id);
CREATE INDEX cq_notes_by_sender ON cq_notes(sender);
)sql"},
};

// The order here is the contract for both read_home and save_home. read_home reads column k, and
// save_home binds parameter k + 2 because ?1 is the account. For example, cable_hidden is column
// 49 and parameter 51.
const char* const kHomeColumns =
    "satiety, vigour, hygiene, toilet, fun, social, tired, pocket, piggy, fridge, asleep, "
    "sleep_began, tv_on, tv_channel, pos_x, pos_z, pos_yaw, last_call, restock_day, "
    "activity, simulated_at, card_trial, card1, card2, card3, night1, night2, night3, onboard, lesson, "
    "mshop, mshop_since, modem, line, mood, asks, asks_day, last_money, last_talk, errand, errand_day, "
    "diary_day, scold, money_ban_day, dad_day, warned, ignored, check_at, morning_day, cable_hidden, "
    "caught, forgiven";
// Must equal the number of names in kHomeColumns, which is 52 from satiety to forgiven. prepare()
// builds ?1 to ?53 from it for the insert.
constexpr int kHomeColumnCount = 52;

// The order matches the column indices read by read_account, from id at 0 to ban_text at 10.
// find_by_nick_ and find_by_token_ both select these names so that one reader serves both.
const char* const kAccountColumns =
    "id, nick, password_hash, sex, year, city, appearance, passport, entries, banned, ban_text";

// One prepared statement, reset after every use.
class Statement {
  public:
    // A prepare failure leaves stmt_ null and is only logged. SqliteStorage::prepare later checks
    // ok() on every statement and fails the open. SQLITE_PREPARE_PERSISTENT tells SQLite the
    // statement lives for the whole connection.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            LOG_ERROR("storage: cannot prepare statement: %s", sqlite3_errmsg(db));
    }
    // sqlite3_finalize accepts a null statement, so an object whose prepare failed is destroyed
    // without harm.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False only when preparation failed.
    bool ok() const { return stmt_ != nullptr; }
    // Each bind returns *this, so several parameters can be chained on one line. Parameter indices
    // start at 1.
    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // Used for the game-time columns declared REAL.
    Statement& bind(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    // CP1251 text, stored as UTF-8.
    Statement& bind_blob(int i, std::string_view bytes) {
        // Binds the bytes unchanged, with no text conversion. SQLITE_TRANSIENT makes SQLite copy
        // them, so the caller's view may end right after the call.
        sqlite3_bind_blob64(stmt_, i, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind_text(int i, std::string_view cp1251) {
        // Text is converted to UTF-8 before binding. The copy forced by SQLITE_TRANSIENT is needed
        // because utf8 is destroyed when this method returns, before the statement is stepped.
        const std::string utf8 = cp1251::to_utf8(cp1251);
        sqlite3_bind_text(stmt_, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Returns SQLITE_ROW, SQLITE_DONE or an error; a later call continues with the next row.
    int step() { return sqlite3_step(stmt_); }
    // Runs to the end and resets; true on success.
    bool run() {
        // Only one step is taken. For statements with RETURNING, a first row counts as success,
        // and any further rows are dropped by the reset.
        const int rc = step();
        reset();
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    void reset() {
        // Resetting releases the statement's read or write state, so the next method can reuse it.
        // Column values read before this call are invalid afterwards, which is why callers copy
        // them out first.
        sqlite3_reset(stmt_);
        // Clearing bindings makes any parameter left unbound on the next use NULL, not a leftover
        // value. store_crash_reports relies on this to store a NULL account.
        sqlite3_clear_bindings(stmt_);
    }
    // A NULL column reads as 0. An integer column read as real converts, as SQLite's column
    // accessors do.
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    // A NULL column gives a null pointer, and that gives an empty string. Otherwise the stored
    // UTF-8 is converted back to CP1251 for the rest of the server.
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? cp1251::from_utf8(p) : std::string();
    }

    std::string blob(int col) const {
        // A zero-length blob also gives a null pointer, so an empty file comes back as an empty
        // string. The length is read after the pointer, in the order SQLite's accessors expect.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Owns one connection and a fixed set of statements prepared once by prepare(). Each operation
// binds, steps, copies out rows and resets. Operations that must read and then write run inside
// transaction(), so their check and their change happen under one write lock.
class SqliteStorage final : public Storage {
  public:
    // Takes ownership of db. The destructor closes it, including when prepare() fails in
    // open_sqlite_storage.
    explicit SqliteStorage(sqlite3* db) : db_(db) {}
    ~SqliteStorage() override {
        // Every statement is finalized before the close, because sqlite3_close refuses to close a
        // connection that still has unfinalized statements.
        statements_.clear();
        sqlite3_close(db_);
    }

    // Must succeed before any other method is called, because every statement pointer is null
    // until its add() here. Returns false when any statement failed to prepare. The failed ones
    // are still stored, so the destructor finalizes all of them.
    bool prepare() {
        find_by_nick_ = add(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE nick_key = ?1");
        nick_exists_ = add("SELECT 1 FROM accounts WHERE nick_key = ?1");
        insert_account_ =
            add("INSERT INTO accounts(nick, nick_key, password_hash, sex, year, city, appearance, "
                "passport, entries, created) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 1, ?9)");
        // RETURNING hands back the new count in the same step. An unknown id updates no row and
        // yields SQLITE_DONE, which count_entry reports as false.
        count_entry_ = add("UPDATE accounts SET entries = entries + 1 WHERE id = ?1 RETURNING entries");
        insert_token_ = add("INSERT INTO tokens(digest, account, created, expires) VALUES(?1, ?2, ?3, ?4)");
        // Deletes an account's tokens that have expired by ?2 or that fall outside the
        // kTokensPerAccount newest. add_token binds the new token's created time as ?2, so expiry
        // is judged at the moment of issue.
        trim_tokens_ = add("DELETE FROM tokens WHERE account = ?1 AND (expires <= ?2 OR digest NOT IN "
                           "(SELECT digest FROM tokens WHERE account = ?1 ORDER BY created DESC, rowid DESC "
                           "LIMIT " +
                           std::to_string(kTokensPerAccount) + "))");
        // An expired token matches no row and reads as NotFound. Expired tokens are removed only
        // by trim_tokens_ and by revocation.
        find_by_token_ = add(std::string("SELECT ") + kAccountColumns +
                             " FROM tokens JOIN accounts ON accounts.id = tokens.account"
                             " WHERE tokens.digest = ?1 AND tokens.expires > ?2");
        extend_token_ = add("UPDATE tokens SET expires = ?2 WHERE digest = ?1");
        delete_token_ = add("DELETE FROM tokens WHERE digest = ?1");
        insert_crash_ = add("INSERT INTO crash_reports(account, address, received, report, source) "
                            "VALUES(?1, ?2, ?3, ?4, ?5)");
        // Keeps the kCrashReportsPerSource highest ids of one source. Reports with an empty
        // source, the default for rows from before version 3, form one shared group.
        trim_source_crashes_ =
            add("DELETE FROM crash_reports WHERE source = ?1 AND id NOT IN (SELECT id FROM "
                "crash_reports WHERE source = ?1 ORDER BY id DESC LIMIT " +
                std::to_string(kCrashReportsPerSource) + ")");
        // When the table is empty, MAX(id) is NULL and the comparison deletes nothing.
        trim_crashes_ = add("DELETE FROM crash_reports WHERE id <= (SELECT MAX(id) FROM crash_reports) - " +
                            std::to_string(kCrashReportsKept));
        load_setting_ = add("SELECT value FROM settings WHERE key = ?1");
        // An upsert: the first save inserts the key, and later saves overwrite its value in place.
        save_setting_ = add("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        load_home_ = add(std::string("SELECT ") + kHomeColumns + " FROM homes WHERE account = ?1");
        std::string parameters = "?1";
        // Builds "?1, ?2, …, ?53": the account plus kHomeColumnCount columns. INSERT OR REPLACE
        // then writes the whole row, whether or not the account had one.
        for (int i = 2; i <= kHomeColumnCount + 1; ++i) parameters += ", ?" + std::to_string(i);
        save_home_ = add(std::string("INSERT OR REPLACE INTO homes(account, ") + kHomeColumns + ") VALUES(" +
                         parameters + ")");
        insert_guest_ = add("INSERT INTO guest_book(account, nick, text, game_time, posted) "
                            "VALUES(?1, ?2, ?3, ?4, ?5)");
        // OFFSET 300 picks the 301st newest id. That id and every older one are deleted, leaving
        // the 300 newest.
        trim_guests_ = add("DELETE FROM guest_book WHERE id <= (SELECT id FROM guest_book ORDER BY id DESC "
                           "LIMIT 1 OFFSET " +
                           std::to_string(kGuestEntriesKept) + ")");
        // The newest entries come first, and ?1 caps the count. A count of 0 returns nothing.
        load_guests_ = add("SELECT account, nick, text, game_time, posted FROM guest_book ORDER BY id DESC "
                           "LIMIT ?1");
        // The data column is not selected, so a listing never loads file contents. Sorting by path
        // puts a folder before the entries inside it.
        load_site_ = add("SELECT path, folder, size FROM site_files WHERE account = ?1 ORDER BY path");
        // folder = 0 makes a folder's path read as NotFound, not as an empty file.
        load_site_file_ = add("SELECT data FROM site_files WHERE account = ?1 AND path = ?2 AND folder = 0");
        // A folder at the path is left as it is: no row changes.
        save_site_file_ = add("INSERT INTO site_files(account, path, folder, size, updated, data) "
                              "VALUES(?1, ?2, 0, ?3, ?4, ?5) ON CONFLICT(account, path) DO UPDATE SET "
                              "size = excluded.size, updated = excluded.updated, data = excluded.data "
                              "WHERE folder = 0");
        // DO NOTHING on any existing row at the path, file or folder. save_site_file and
        // make_site_folder tell these cases apart with sqlite3_changes.
        make_site_folder_ = add("INSERT INTO site_files(account, path, folder, size, updated, data) "
                                "VALUES(?1, ?2, 1, 0, 0, x'') ON CONFLICT(account, path) DO NOTHING");
        // The folder flag must match, so removing a path as a folder does not delete a file of
        // that name, and the reverse.
        remove_site_entry_ = add("DELETE FROM site_files WHERE account = ?1 AND path = ?2 AND folder = ?3");
        // Compared by substr, not LIKE: '_' is a wildcard there and a name character here.
        remove_site_folder_content_ =
            add("DELETE FROM site_files WHERE account = ?1 AND substr(path, 1, length(?2) + 1) = ?2 || '/'");
        // Lists the nicks of accounts that are not banned and have an index.htm at the top of
        // their site, most recently updated first, with ties broken by account id.
        load_home_pages_ = add("SELECT accounts.nick FROM site_files JOIN accounts ON accounts.id = "
                               "site_files.account WHERE site_files.path = 'index.htm' AND site_files.folder "
                               "= 0 AND accounts.banned = 0 ORDER BY site_files.updated DESC, "
                               "site_files.account LIMIT ?1");
        // COALESCE turns the NULL sum of an empty mailbox into 0, so the caller always gets a row
        // with two numbers.
        mailbox_usage_ = add("SELECT COUNT(*), COALESCE(SUM(size), 0) FROM letters WHERE account = ?1");
        // The first letter inserts next_number 2 and returns 1. Each later letter raises the
        // counter, for example from 2 to 3, and returns 2. Numbers freed by deletion are never
        // handed out again.
        next_letter_number_ =
            add("INSERT INTO mailboxes(account, next_number) VALUES(?1, 2) ON CONFLICT(account) DO UPDATE "
                "SET next_number = next_number + 1 RETURNING next_number - 1");
        insert_letter_ = add("INSERT INTO letters(account, number, sender, recipient, subject, date, size, "
                             "body) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        letter_numbers_ = add("SELECT number FROM letters WHERE account = ?1 ORDER BY number");
        load_letter_ =
            add("SELECT sender, recipient, subject, date, body FROM letters WHERE account = ?1 AND "
                "number = ?2");
        delete_letter_ = add("DELETE FROM letters WHERE account = ?1 AND number = ?2");
        find_uin_ = add("SELECT uin FROM cq_users WHERE account = ?1");
        // With sqlite_sequence seeded at 100000 in migration 9, the first messenger user gets uin
        // 100001. RETURNING gives it without a second query.
        insert_uin_ = add("INSERT INTO cq_users(account) VALUES(?1) RETURNING uin");
        // Every lookup built from this prefix appends its own condition after the trailing AND.
        // Banned accounts are left out, so they read as NotFound.
        const std::string user =
            "SELECT cq_users.uin, accounts.id, accounts.nick FROM cq_users JOIN accounts "
            "ON accounts.id = cq_users.account WHERE accounts.banned = 0 AND ";
        find_cq_uin_ = add(user + "cq_users.uin = ?1");
        find_cq_nick_ = add(user + "accounts.nick_key = ?1");
        // Compared by instr, not LIKE: '_' is a wildcard there and a nick character here.
        search_cq_ = add(user + "instr(accounts.nick_key, ?1) > 0 ORDER BY accounts.nick_key, cq_users.uin "
                                "LIMIT ?2 OFFSET ?3");
        // Uses the same filter as search_cq_ without paging, so total counts every match and not
        // just one page.
        count_cq_ = add("SELECT COUNT(*) FROM cq_users JOIN accounts ON accounts.id = cq_users.account WHERE "
                        "accounts.banned = 0 AND instr(accounts.nick_key, ?1) > 0");
        // Contacts come in the order they were added, from cq_contacts.id. This join has no banned
        // filter.
        load_contacts_ =
            add("SELECT cq_users.uin, accounts.id, accounts.nick FROM cq_contacts JOIN cq_users ON "
                "cq_users.uin = cq_contacts.contact JOIN accounts ON accounts.id = "
                "cq_users.account WHERE cq_contacts.owner = ?1 ORDER BY cq_contacts.id");
        // The second column counts rows equal to ?2. Because of UNIQUE(owner, contact) it is 0 or
        // 1, and 1 means the contact is already listed.
        count_contacts_ =
            add("SELECT COUNT(*), COALESCE(SUM(contact = ?2), 0) FROM cq_contacts WHERE owner = ?1");
        insert_contact_ = add("INSERT INTO cq_contacts(owner, contact) VALUES(?1, ?2)");
        count_notes_ = add("SELECT COUNT(*) FROM cq_notes WHERE receiver = ?1");
        insert_note_ = add("INSERT INTO cq_notes(receiver, sender, text) VALUES(?1, ?2, ?3)");
        load_notes_ =
            add("SELECT cq_notes.id, cq_notes.sender, accounts.nick, cq_notes.text FROM cq_notes JOIN "
                "cq_users ON cq_users.uin = cq_notes.sender JOIN accounts ON accounts.id = "
                "cq_users.account WHERE cq_notes.receiver = ?1 ORDER BY cq_notes.id");
        // Deleting up to an id and not all of the receiver's notes keeps notes that arrived after
        // the caller loaded its list.
        delete_notes_ = add("DELETE FROM cq_notes WHERE receiver = ?1 AND id <= ?2");
        // IMMEDIATE takes the write lock at BEGIN, so a transaction's reads cannot be overtaken by
        // another writer before its writes. Waiting for the lock is bounded by the busy timeout
        // set at open.
        begin_ = add("BEGIN IMMEDIATE");
        commit_ = add("COMMIT");
        rollback_ = add("ROLLBACK");
        // One bad statement fails the whole setup, because the later methods dereference these
        // pointers unchecked.
        for (const auto& s : statements_)
            if (!s->ok()) return false;
        return true;
    }

    StoreResult find_account(std::string_view nick_key, Account& account) override {
        // The row is copied into account before reset, which would invalidate the column values.
        // account is left untouched on NotFound and on failure.
        Statement& s = *find_by_nick_;
        s.bind_text(1, nick_key);
        const int rc = s.step();
        if (rc == SQLITE_ROW) read_account(s, account);
        s.reset();
        return rc == SQLITE_ROW    ? StoreResult::Ok
               : rc == SQLITE_DONE ? StoreResult::NotFound
                                   : failed("find");
    }

    StoreResult create_account(Account& account, std::string_view nick_key,
                               const TokenGrant& token) override {
        return transaction([&] {
            Statement& exists = *nick_exists_;
            exists.bind_text(1, nick_key);
            const int rc = exists.step();
            exists.reset();
            if (rc == SQLITE_ROW) return StoreResult::Taken;
            if (rc != SQLITE_DONE) return failed("create");
            // Passport numbers are random 7-digit numbers; a clash with an existing one is retried.
            for (int attempt = 0; attempt < 20; ++attempt) {
                account.passport = 1000000 + random_below(9000000);
                Statement& s = *insert_account_;
                s.bind_text(1, account.nick).bind_text(2, nick_key).bind_text(3, account.password_hash);
                s.bind(4, int64_t{account.sex}).bind(5, int64_t{account.year}).bind_text(6, account.city);
                s.bind_text(7, account.appearance).bind(8, int64_t{account.passport}).bind(9, token.created);
                const int insert = s.step();
                s.reset();
                // The account and its first token are written in the same transaction. If the
                // token fails, the account row is rolled back too. entries starts at 1 to match
                // the literal in insert_account_.
                if (insert == SQLITE_DONE) {
                    account.id = sqlite3_last_insert_rowid(db_);
                    account.entries = 1;
                    return add_token(account.id, token) ? StoreResult::Ok : failed("token");
                }
                // Any error other than a constraint clash is not worth retrying and ends the loop
                // as a failure.
                if (insert != SQLITE_CONSTRAINT) break;
            }
            return failed("create");
        });
    }

    StoreResult enter_with_password(int64_t account_id, const TokenGrant& token, int& entries) override {
        // Counts the entry and stores the new token atomically. Entries becomes the updated count.
        // An unknown account id fails, and the transaction rolls back.
        return transaction([&] {
            if (!count_entry(account_id, entries)) return failed("entry");
            return add_token(account_id, token) ? StoreResult::Ok : failed("token");
        });
    }

    StoreResult enter_with_token(std::string_view digest, int64_t now, int64_t expires,
                                 Account& account) override {
        return transaction([&] {
            Statement& s = *find_by_token_;
            s.bind_text(1, digest).bind(2, now);
            const int rc = s.step();
            if (rc == SQLITE_ROW) read_account(s, account);
            s.reset();
            // NotFound commits an empty transaction, since transaction() treats it as a normal
            // outcome.
            if (rc == SQLITE_DONE) return StoreResult::NotFound;
            if (rc != SQLITE_ROW) return failed("token");
            // A banned account is returned with its ban text so the caller can show it. Its token
            // is not extended and no entry is counted.
            if (account.banned) return StoreResult::Ok;
            extend_token_->bind_text(1, digest).bind(2, expires);
            if (!extend_token_->run() || !count_entry(account.id, account.entries)) return failed("entry");
            return StoreResult::Ok;
        });
    }

    StoreResult revoke_token(std::string_view digest) override {
        // Deleting a digest that does not exist still reports Ok, so signing out twice is
        // harmless.
        delete_token_->bind_text(1, digest);
        return delete_token_->run() ? StoreResult::Ok : failed("revoke");
    }

    StoreResult store_crash_reports(const std::vector<CrashReport>& reports) override {
        // All reports and trims commit together. One failed insert rolls back the whole batch,
        // earlier reports included.
        return transaction([&] {
            for (const CrashReport& r : reports) {
                Statement& s = *insert_crash_;
                // Account 0 or below leaves parameter 1 unbound. After the previous reset cleared
                // the bindings, that stores NULL.
                if (r.account > 0) s.bind(1, r.account);
                s.bind_text(2, r.address).bind(3, r.received).bind_text(4, r.text).bind_text(5, r.source);
                if (!s.run() || !trim_source_crashes_->bind_text(1, r.source).run())
                    return failed("crash report");
            }
            // The global limit runs once after the whole batch, not once per report.
            return trim_crashes_->run() ? StoreResult::Ok : failed("crash report");
        });
    }

    std::optional<double> load_game_clock() override {
        // Returns an empty optional both when the clock was never saved and when the query fails.
        // The two cases are not told apart.
        Statement& s = *load_setting_;
        s.bind_text(1, "game_clock");
        std::optional<double> value;
        // The value was bound as a double by save_game_clock, and real() reads it back as one.
        if (s.step() == SQLITE_ROW) value = s.real(0);
        s.reset();
        return value;
    }

    StoreResult save_game_clock(double seconds) override {
        save_setting_->bind_text(1, "game_clock").bind(2, seconds);
        return save_setting_->run() ? StoreResult::Ok : failed("clock");
    }

    StoreResult load_home(int64_t account_id, HomeState& home) override {
        // Returns NotFound when the account has no home row yet.
        Statement& s = *load_home_;
        s.bind(1, account_id);
        const int rc = s.step();
        bool fridge_ok = true;
        // read_home fills every field even when the fridge text is unreadable, but the call then
        // returns Failed, so the caller should not use home.
        if (rc == SQLITE_ROW) fridge_ok = read_home(s, home);
        s.reset();
        if (rc == SQLITE_DONE) return StoreResult::NotFound;
        if (rc != SQLITE_ROW) return failed("home");
        if (fridge_ok) return StoreResult::Ok;
        LOG_ERROR("storage: the fridge of account %lld is unreadable", static_cast<long long>(account_id));
        return StoreResult::Failed;
    }

    StoreResult save_home(int64_t account_id, const HomeState& h) override {
        // Parameters follow kHomeColumns shifted by two. The needs take ?2 to ?7, matching the six
        // need columns read back from columns 0 to 5, and tired follows at ?8.
        Statement& s = *save_home_;
        s.bind(1, account_id);
        for (int i = 0; i < kNeedCount; ++i) s.bind(2 + i, h.needs[i]);
        s.bind(8, int64_t{h.tired}).bind(9, h.pocket).bind(10, h.piggy).bind_text(11, fridge_text(h.fridge));
        s.bind(12, int64_t{h.asleep}).bind(13, h.sleep_began).bind(14, int64_t{h.tv_on});
        s.bind(15, int64_t{h.tv_channel}).bind(16, int64_t{h.pos_x}).bind(17, int64_t{h.pos_z});
        s.bind(18, int64_t{h.pos_yaw}).bind(19, h.last_call).bind(20, h.restock_day);
        s.bind_text(21, activity_name(h.activity)).bind(22, h.simulated_at).bind(23, h.cards.trial);
        // For card i, seconds go to card1 to card3 at ?24 to ?26, and night_until goes to night1
        // to night3 at ?27 to ?29. When i is 0, that is ?24 and ?27.
        for (int i = 0; i < 3; ++i) s.bind(24 + i, h.cards.seconds[i]).bind(27 + i, h.cards.night_until[i]);
        const StoryState& story = h.story;
        s.bind(30, int64_t{story.onboard}).bind(31, int64_t{story.lesson}).bind(32, int64_t{story.mshop});
        s.bind(33, story.mshop_since).bind(34, int64_t{story.modem}).bind(35, int64_t{story.line});
        const MotherState& m = h.mother;
        s.bind(36, int64_t{m.mood}).bind(37, int64_t{m.asks}).bind(38, m.asks_day).bind(39, m.last_money);
        s.bind(40, m.last_talk).bind(41, int64_t{m.errand}).bind(42, m.errand_day).bind(43, m.diary_day);
        s.bind(44, int64_t{m.scold}).bind(45, m.money_ban_day).bind(46, m.dad_day);
        const CurfewState& c = h.curfew;
        s.bind(47, int64_t{c.warned}).bind(48, int64_t{c.ignored}).bind(49, c.check).bind(50, c.morning_day);
        // ?53 is the last parameter prepare() generated for this statement: 52 columns plus the
        // account.
        s.bind_text(51, c.hidden).bind(52, c.caught).bind(53, int64_t{c.forgiven});
        return s.run() ? StoreResult::Ok : failed("home");
    }

    StoreResult add_guest_entry(const GuestEntry& e) override {
        // The insert and the trim to kGuestEntriesKept commit together, so the book never stays
        // above its limit after a post.
        return transaction([&] {
            Statement& s = *insert_guest_;
            // e.account is always bound here, unlike crash reports. The account column's ON DELETE
            // SET NULL clears it if the account is later removed.
            s.bind(1, e.account)
                .bind_text(2, e.nick)
                .bind_text(3, e.text)
                .bind(4, e.game_time)
                .bind(5, e.posted);
            return s.run() && trim_guests_->run() ? StoreResult::Ok : failed("guest book");
        });
    }

    StoreResult load_guest_entries(size_t count, std::vector<GuestEntry>& entries) override {
        // entries is replaced only on success. On failure the caller's vector keeps its previous
        // contents.
        Statement& s = *load_guests_;
        s.bind(1, static_cast<int64_t>(count));
        std::vector<GuestEntry> found;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW)
            found.push_back({s.integer(0), s.text(1), s.text(2), s.real(3), s.integer(4)});
        s.reset();
        if (rc != SQLITE_DONE) return failed("guest book");
        entries = std::move(found);
        return StoreResult::Ok;
    }

    StoreResult load_site(int64_t account_id, std::vector<SiteEntry>& entries) override {
        Statement& s = *load_site_;
        s.bind(1, account_id);
        std::vector<SiteEntry> found;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) found.push_back({s.text(0), s.integer(1) != 0, s.integer(2)});
        s.reset();
        if (rc != SQLITE_DONE) return failed("site");
        entries = std::move(found);
        return StoreResult::Ok;
    }

    StoreResult load_site_file(int64_t account_id, std::string_view path, std::string& bytes) override {
        Statement& s = *load_site_file_;
        s.bind(1, account_id).bind_text(2, path);
        const int rc = s.step();
        // The whole file is copied into bytes. Files are read one at a time, never by a listing.
        if (rc == SQLITE_ROW) bytes = s.blob(0);
        s.reset();
        return rc == SQLITE_ROW    ? StoreResult::Ok
               : rc == SQLITE_DONE ? StoreResult::NotFound
                                   : failed("site file");
    }

    StoreResult save_site_file(int64_t account_id, std::string_view path, std::string_view bytes,
                               int64_t now) override {
        // The path must not name a folder. Writing over an existing file replaces its size, time
        // and data in place.
        Statement& s = *save_site_file_;
        s.bind(1, account_id).bind_text(2, path).bind(3, static_cast<int64_t>(bytes.size())).bind(4, now);
        if (!s.bind_blob(5, bytes).run()) return failed("site file");
        // One changed row means the file was inserted or overwritten. Zero means the ON CONFLICT
        // WHERE folder = 0 skipped the update because a folder holds the path, and that is
        // reported as Taken.
        return sqlite3_changes(db_) == 1 ? StoreResult::Ok : StoreResult::Taken;
    }

    StoreResult make_site_folder(int64_t account_id, std::string_view path) override {
        if (!make_site_folder_->bind(1, account_id).bind_text(2, path).run()) return failed("site folder");
        // Zero changes means something already exists at the path, folder or file, so asking twice
        // for the same folder gives Taken the second time.
        return sqlite3_changes(db_) == 1 ? StoreResult::Ok : StoreResult::Taken;
    }

    StoreResult remove_site_entry(int64_t account_id, std::string_view path, bool folder) override {
        // The entry and its contents are removed in one transaction, so a folder never disappears
        // with its children left behind, or the reverse.
        return transaction([&] {
            if (!remove_site_entry_->bind(1, account_id).bind_text(2, path).bind(3, int64_t{folder}).run())
                return failed("site removal");
            // sqlite3_changes reports the delete just run. Zero means no entry of that kind exists
            // at the path, and the content delete is skipped.
            if (sqlite3_changes(db_) == 0) return StoreResult::NotFound;
            // Only folders have contents. Removing a file stops after its own row.
            if (folder && !remove_site_folder_content_->bind(1, account_id).bind_text(2, path).run())
                return failed("site removal");
            return StoreResult::Ok;
        });
    }

    StoreResult load_home_pages(size_t count, std::vector<std::string>& nicks) override {
        Statement& s = *load_home_pages_;
        // count becomes the LIMIT. The caller picks how many recent home pages to list.
        s.bind(1, static_cast<int64_t>(count));
        std::vector<std::string> found;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) found.push_back(s.text(0));
        s.reset();
        if (rc != SQLITE_DONE) return failed("home pages");
        nicks = std::move(found);
        return StoreResult::Ok;
    }

    StoreResult deliver_letter(int64_t account_id, Letter& letter, size_t max_letters,
                               int64_t max_bytes) override {
        return transaction([&] {
            Statement& usage = *mailbox_usage_;
            usage.bind(1, account_id);
            const bool counted = usage.step() == SQLITE_ROW;
            const int64_t letters = counted ? usage.integer(0) : 0, bytes = counted ? usage.integer(1) : 0;
            usage.reset();
            if (!counted) return failed("mailbox");
            // With max_letters 50 and 50 stored, 51 exceeds it and the result is Full. With 1000
            // of 1024 bytes used, a 30-byte letter also gives Full. Full rolls back, although
            // nothing has been written yet.
            if (letters + 1 > static_cast<int64_t>(max_letters) || bytes + letter.size() > max_bytes)
                return StoreResult::Full;
            Statement& next = *next_letter_number_;
            next.bind(1, account_id);
            const bool numbered = next.step() == SQLITE_ROW;
            const int64_t number = numbered ? next.integer(0) : 0;
            next.reset();
            // The number is drawn before the insert. If the insert then fails, the rollback also
            // undoes the counter's rise.
            if (!numbered) return failed("mailbox");
            Statement& s = *insert_letter_;
            s.bind(1, account_id).bind(2, number).bind_text(3, letter.from).bind_text(4, letter.to);
            s.bind_text(5, letter.subject).bind_text(6, letter.date).bind(7, letter.size());
            if (!s.bind_text(8, letter.body).run()) return failed("letter");
            // number is set on the caller's letter only after a successful insert. The commit
            // happens after this lambda returns.
            letter.number = number;
            return StoreResult::Ok;
        });
    }

    StoreResult load_letter_numbers(int64_t account_id, std::vector<int64_t>& numbers) override {
        // Numbers come in ascending order and may have gaps where letters were deleted.
        Statement& s = *letter_numbers_;
        s.bind(1, account_id);
        std::vector<int64_t> found;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) found.push_back(s.integer(0));
        s.reset();
        if (rc != SQLITE_DONE) return failed("mailbox");
        numbers = std::move(found);
        return StoreResult::Ok;
    }

    StoreResult load_letter(int64_t account_id, int64_t number, Letter& letter) override {
        Statement& s = *load_letter_;
        s.bind(1, account_id).bind(2, number);
        const int rc = s.step();
        // The fields are assigned in the selected order: sender, recipient, subject, date, body.
        // The number passed in is kept with them.
        if (rc == SQLITE_ROW) letter = {number, s.text(0), s.text(1), s.text(2), s.text(3), s.text(4)};
        s.reset();
        return rc == SQLITE_ROW    ? StoreResult::Ok
               : rc == SQLITE_DONE ? StoreResult::NotFound
                                   : failed("letter");
    }

    StoreResult delete_letter(int64_t account_id, int64_t number) override {
        if (!delete_letter_->bind(1, account_id).bind(2, number).run()) return failed("letter removal");
        // One row deleted means the letter existed. Zero gives NotFound.
        return sqlite3_changes(db_) == 1 ? StoreResult::Ok : StoreResult::NotFound;
    }

    StoreResult messenger_uin(int64_t account_id, int64_t& uin) override {
        return transaction([&] {
            // Looks the uin up first and inserts one only when there is none. Both steps run in
            // one transaction, so one account cannot end up with two uins. UNIQUE(account) backs
            // this up.
            for (Statement* s : {find_uin_, insert_uin_}) {
                s->bind(1, account_id);
                const int rc = s->step();
                if (rc == SQLITE_ROW) uin = s->integer(0);
                s->reset();
                if (rc == SQLITE_ROW) return StoreResult::Ok;
                // An error from either statement ends the loop. Reaching the end without a row
                // also counts as a failure.
                if (rc != SQLITE_DONE) break;
            }
            return failed("uin");
        });
    }

    StoreResult find_messenger_user(int64_t uin, MessengerUser& user) override {
        // The statement is bound here and stepped and reset by find_user.
        find_cq_uin_->bind(1, uin);
        return find_user(*find_cq_uin_, user);
    }

    StoreResult find_messenger_nick(std::string_view nick_key, MessengerUser& user) override {
        find_cq_nick_->bind_text(1, nick_key);
        return find_user(*find_cq_nick_, user);
    }

    StoreResult search_messenger_users(std::string_view key_part, size_t offset, size_t count,
                                       std::vector<MessengerUser>& users, size_t& total) override {
        Statement& c = *count_cq_;
        c.bind_text(1, key_part);
        const bool counted = c.step() == SQLITE_ROW;
        const int64_t all = counted ? c.integer(0) : 0;
        c.reset();
        if (!counted) return failed("search");
        search_cq_->bind_text(1, key_part)
            .bind(2, static_cast<int64_t>(count))
            .bind(3, static_cast<int64_t>(offset));
        if (!read_users(*search_cq_, users)) return failed("search");
        total = static_cast<size_t>(all);
        return StoreResult::Ok;
    }

    StoreResult load_contacts(int64_t uin, std::vector<MessengerUser>& contacts) override {
        // Reads the uin, account id and nick of each contact, in the order they were added.
        load_contacts_->bind(1, uin);
        return read_users(*load_contacts_, contacts) ? StoreResult::Ok : failed("contacts");
    }

    StoreResult add_contact(int64_t uin, int64_t contact_uin, size_t limit) override {
        // A contact already listed gives Taken even when the list is full, because the duplicate
        // check comes first. Taken commits an empty transaction, and Full rolls one back.
        return transaction([&] {
            Statement& c = *count_contacts_;
            c.bind(1, uin).bind(2, contact_uin);
            const bool counted = c.step() == SQLITE_ROW;
            const int64_t listed = counted ? c.integer(0) : 0, there = counted ? c.integer(1) : 0;
            c.reset();
            if (!counted) return failed("contact");
            if (there > 0) return StoreResult::Taken;
            // With limit 100 and 100 listed, the count is not below the limit, so the result is
            // Full.
            if (listed >= static_cast<int64_t>(limit)) return StoreResult::Full;
            return insert_contact_->bind(1, uin).bind(2, contact_uin).run() ? StoreResult::Ok
                                                                            : failed("contact");
        });
    }

    StoreResult store_messenger_note(int64_t to_uin, int64_t from_uin, std::string_view text,
                                     size_t limit) override {
        // limit caps the notes waiting for one receiver, counted across all senders. The count and
        // the insert share one transaction.
        return transaction([&] {
            Statement& c = *count_notes_;
            c.bind(1, to_uin);
            const bool counted = c.step() == SQLITE_ROW;
            const int64_t waiting = counted ? c.integer(0) : 0;
            c.reset();
            if (!counted) return failed("note");
            if (waiting >= static_cast<int64_t>(limit)) return StoreResult::Full;
            return insert_note_->bind(1, to_uin).bind(2, from_uin).bind_text(3, text).run() ? StoreResult::Ok
                                                                                            : failed("note");
        });
    }

    StoreResult load_messenger_notes(int64_t uin, std::vector<MessengerNote>& notes) override {
        // Notes come in ascending id order. The caller can pass the last id to
        // delete_messenger_notes to acknowledge exactly what it read.
        Statement& s = *load_notes_;
        s.bind(1, uin);
        std::vector<MessengerNote> found;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW)
            found.push_back({s.integer(0), s.integer(1), s.text(2), s.text(3)});
        s.reset();
        if (rc != SQLITE_DONE) return failed("notes");
        notes = std::move(found);
        return StoreResult::Ok;
    }

    StoreResult delete_messenger_notes(int64_t uin, int64_t last_id) override {
        // Succeeds even when no notes match.
        return delete_notes_->bind(1, uin).bind(2, last_id).run() ? StoreResult::Ok : failed("notes");
    }

  private:
    StoreResult find_user(Statement& s, MessengerUser& user) {
        // Shared by the uin and nick lookups. The caller binds first, and this steps once, copies
        // the row and resets.
        const int rc = s.step();
        if (rc == SQLITE_ROW) user = {s.integer(0), s.integer(1), s.text(2)};
        s.reset();
        return rc == SQLITE_ROW    ? StoreResult::Ok
               : rc == SQLITE_DONE ? StoreResult::NotFound
                                   : failed("messenger user");
    }

    // Every row of a bound statement selecting uin, account and nick; false on an error.
    static bool read_users(Statement& s, std::vector<MessengerUser>& users) {
        // Rows are collected apart from users and moved in only after SQLITE_DONE, so a failure
        // mid-scan leaves the caller's list unchanged.
        std::vector<MessengerUser> found;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) found.push_back({s.integer(0), s.integer(1), s.text(2)});
        s.reset();
        if (rc != SQLITE_DONE) return false;
        users = std::move(found);
        return true;
    }

    // statements_ owns every statement, and the returned raw pointer stays valid until the
    // destructor clears the vector.
    Statement* add(const std::string& sql) {
        statements_.push_back(std::make_unique<Statement>(db_, sql.c_str()));
        return statements_.back().get();
    }

    // sqlite3_errmsg gives the connection's most recent error, so this is called right after the
    // failing call, before any other statement runs.
    StoreResult failed(const char* what) {
        LOG_ERROR("storage: %s failed: %s", what, sqlite3_errmsg(db_));
        return StoreResult::Failed;
    }

    // Runs body between BEGIN IMMEDIATE and COMMIT. Bodies must not start a transaction of their
    // own, because SQLite does not nest BEGIN.
    template <typename Body>
    StoreResult transaction(Body body) {
        if (!begin_->run()) return failed("begin");
        StoreResult result = body();
        // Ok, NotFound and Taken are normal answers and are committed. Any other result, Failed or
        // Full, rolls back whatever the body wrote.
        if (result == StoreResult::Ok || result == StoreResult::NotFound || result == StoreResult::Taken) {
            if (commit_->run()) return result;
            result = failed("commit");
        }
        // A failed commit is rolled back here, and the result becomes Failed.
        rollback_->run();
        return result;
    }

    // The indices follow kAccountColumns. The passport is narrowed to uint32_t, which fits the
    // seven-digit numbers create_account draws.
    static void read_account(const Statement& s, Account& a) {
        a.id = s.integer(0);
        a.nick = s.text(1);
        a.password_hash = s.text(2);
        a.sex = static_cast<int>(s.integer(3));
        a.year = static_cast<int>(s.integer(4));
        a.city = s.text(5);
        a.appearance = s.text(6);
        a.passport = static_cast<uint32_t>(s.integer(7));
        a.entries = static_cast<int>(s.integer(8));
        a.banned = s.integer(9) != 0;
        a.ban_text = s.text(10);
    }

    // False when the fridge list cannot be read.
    static bool read_home(const Statement& s, HomeState& h) {
        // The column indices equal each name's position in kHomeColumns. A new column must be
        // added at the same position here, in save_home and in that list.
        for (int i = 0; i < kNeedCount; ++i) h.needs[i] = s.real(i);
        h.tired = static_cast<int>(s.integer(6));
        h.pocket = s.integer(7);
        h.piggy = s.integer(8);
        // The rest of the row is still read when the fridge text fails to parse. The result is
        // only reported at the end.
        const bool fridge_ok = parse_fridge(s.text(9), h.fridge);
        h.asleep = s.integer(10) != 0;
        h.sleep_began = s.real(11);
        h.tv_on = s.integer(12) != 0;
        h.tv_channel = static_cast<int>(s.integer(13));
        h.pos_x = static_cast<int>(s.integer(14));
        h.pos_z = static_cast<int>(s.integer(15));
        h.pos_yaw = static_cast<int>(s.integer(16));
        h.last_call = s.real(17);
        h.restock_day = s.integer(18);
        // An activity name that parse_activity does not know reads as Idle.
        h.activity = parse_activity(s.text(19)).value_or(Activity::Idle);
        h.simulated_at = s.real(20);
        h.cards.trial = s.integer(21);
        for (int i = 0; i < 3; ++i) {
            h.cards.seconds[i] = s.integer(22 + i);
            h.cards.night_until[i] = s.integer(25 + i);
        }
        StoryState& story = h.story;
        story.onboard = s.integer(28) != 0;
        story.lesson = s.integer(29) != 0;
        story.mshop = s.integer(30) != 0;
        story.mshop_since = s.real(31);
        story.modem = static_cast<int>(s.integer(32));
        story.line = static_cast<int>(s.integer(33));
        MotherState& m = h.mother;
        m.mood = static_cast<int>(s.integer(34));
        m.asks = static_cast<int>(s.integer(35));
        m.asks_day = s.integer(36);
        m.last_money = s.real(37);
        m.last_talk = s.real(38);
        m.errand = s.integer(39) != 0;
        m.errand_day = s.integer(40);
        m.diary_day = s.integer(41);
        m.scold = static_cast<int>(s.integer(42));
        m.money_ban_day = s.integer(43);
        m.dad_day = s.integer(44);
        CurfewState& c = h.curfew;
        c.warned = s.integer(45) != 0;
        c.ignored = s.integer(46) != 0;
        c.check = s.real(47);
        c.morning_day = s.integer(48);
        c.hidden = s.text(49);
        c.caught = s.real(50);
        c.forgiven = s.integer(51) != 0;
        return fridge_ok;
    }

    bool count_entry(int64_t account_id, int& entries) {
        // Adds one to the account's entry count and writes the new total into entries. Returns
        // false when the account does not exist or the update fails.
        Statement& s = *count_entry_;
        s.bind(1, account_id);
        const bool found = s.step() == SQLITE_ROW;
        if (found) entries = static_cast<int>(s.integer(0));
        s.reset();
        return found;
    }

    bool add_token(int64_t account_id, const TokenGrant& token) {
        // The new token goes in before the trim, so it counts among the kTokensPerAccount newest
        // and is never deleted by its own trim.
        insert_token_->bind_text(1, token.digest)
            .bind(2, account_id)
            .bind(3, token.created)
            .bind(4, token.expires);
        if (!insert_token_->run()) return false;
        // Judging expiry at token.created removes tokens that had already expired when this one
        // was issued.
        trim_tokens_->bind(1, account_id).bind(2, token.created);
        return trim_tokens_->run();
    }

    // Owned by this object and closed in the destructor, after every statement is finalized.
    sqlite3* db_;
    // Holds every prepared statement, including begin_, commit_ and rollback_.
    std::vector<std::unique_ptr<Statement>> statements_;
    // Non-owning pointers into statements_. Each is set once in prepare() and shared by all later
    // calls, so one statement must not be stepped by two operations at once.
    Statement* find_by_nick_ = nullptr;
    Statement* nick_exists_ = nullptr;
    Statement* insert_account_ = nullptr;
    Statement* count_entry_ = nullptr;
    Statement* insert_token_ = nullptr;
    Statement* trim_tokens_ = nullptr;
    Statement* find_by_token_ = nullptr;
    Statement* extend_token_ = nullptr;
    Statement* delete_token_ = nullptr;
    Statement* insert_crash_ = nullptr;
    Statement* trim_crashes_ = nullptr;
    Statement* trim_source_crashes_ = nullptr;
    Statement* load_setting_ = nullptr;
    Statement* save_setting_ = nullptr;
    Statement* load_home_ = nullptr;
    Statement* save_home_ = nullptr;
    Statement* insert_guest_ = nullptr;
    Statement* trim_guests_ = nullptr;
    Statement* load_guests_ = nullptr;
    Statement* load_site_ = nullptr;
    Statement* load_site_file_ = nullptr;
    Statement* save_site_file_ = nullptr;
    Statement* make_site_folder_ = nullptr;
    Statement* remove_site_entry_ = nullptr;
    Statement* remove_site_folder_content_ = nullptr;
    Statement* load_home_pages_ = nullptr;
    Statement* mailbox_usage_ = nullptr;
    Statement* next_letter_number_ = nullptr;
    Statement* insert_letter_ = nullptr;
    Statement* letter_numbers_ = nullptr;
    Statement* load_letter_ = nullptr;
    Statement* delete_letter_ = nullptr;
    Statement* find_uin_ = nullptr;
    Statement* insert_uin_ = nullptr;
    Statement* find_cq_uin_ = nullptr;
    Statement* find_cq_nick_ = nullptr;
    Statement* search_cq_ = nullptr;
    Statement* count_cq_ = nullptr;
    Statement* load_contacts_ = nullptr;
    Statement* count_contacts_ = nullptr;
    Statement* insert_contact_ = nullptr;
    Statement* count_notes_ = nullptr;
    Statement* insert_note_ = nullptr;
    Statement* load_notes_ = nullptr;
    Statement* delete_notes_ = nullptr;
    Statement* begin_ = nullptr;
    Statement* commit_ = nullptr;
    Statement* rollback_ = nullptr;
};

bool exec(sqlite3* db, const char* sql, std::string& error) {
    // sqlite3_exec runs every statement in sql, stopping at the first error. The message it
    // allocates is copied into error and freed.
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // When exec gave no message, the connection's last error message is used instead.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

int user_version(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    // -1 marks a failed read, which is told apart from 0, the version of a new database.
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

// Creates what is missing of the first schema, then applies each later change the database lacks,
// each in its own transaction.
bool set_up_schema(sqlite3* db, std::string& error) {
    // kSchema runs first, on every open, so migration 2 and later find the version-1 tables in
    // place.
    if (!exec(db, kSchema, error)) return false;
    const int version = user_version(db);
    if (version < 0) {
        error = sqlite3_errmsg(db);
        return false;
    }
    for (const Migration& m : kMigrations) {
        if (m.version <= version) continue;
        // The changes and the new user_version commit together. A failed migration leaves the
        // stored version unchanged, and the next open tries it again.
        const std::string step = std::string("BEGIN IMMEDIATE;") + m.sql +
                                 "PRAGMA user_version = " + std::to_string(m.version) + "; COMMIT;";
        if (!exec(db, step.c_str(), error)) {
            std::string ignored;
            // This clears the transaction the failed batch left open. Its own error is ignored
            // because the migration error is the one reported.
            exec(db, "ROLLBACK", ignored);
            return false;
        }
        LOG_INFO("storage: database brought to version %d", m.version);
    }
    return true;
}

} // namespace

std::unique_ptr<Storage> open_sqlite_storage(const std::string& path, std::string& error) {
    // Returns null and sets error on any failure. On success the returned storage owns the
    // connection.
    sqlite3* db = nullptr;
    // NOMUTEX opens the connection in multi-thread mode, where SQLite does no locking of its own.
    // The connection must therefore not be used by two threads at once.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can leave db null only when it could not allocate the connection.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Another connection holding the lock makes calls wait up to 5000 ms before they return busy.
    sqlite3_busy_timeout(db, 5000);
    // WAL with full synchronisation: a commit is on disk before the call returns.
    if (!exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;", error) ||
        !set_up_schema(db, error)) {
        sqlite3_close(db);
        return nullptr;
    }
    auto storage = std::make_unique<SqliteStorage>(db);
    if (!storage->prepare()) {
        // Returning here destroys storage, whose destructor finalizes the statements and closes
        // db.
        error = "cannot prepare statements";
        return nullptr;
    }
    return storage;
}
