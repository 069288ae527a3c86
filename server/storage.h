// What the server keeps across restarts, behind a narrow interface. Every call that changes
// something has committed it when it returns true: the caller may then acknowledge it.
// Texts are CP1251, as everywhere inside the server.
#pragma once

#include "home_state.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Account {
    int64_t id = 0;
    std::string nick;
    std::string password_hash; // encoded Argon2id
    int sex = 1;
    int year = 0;
    std::string city;
    std::string appearance;
    uint32_t passport = 0;
    int entries = 0;
    bool banned = false;
    std::string ban_text;
};

// A session token as stored: only its digest.
struct TokenGrant {
    std::string digest;
    int64_t created = 0;
    int64_t expires = 0;
};

struct CrashReport {
    int64_t account = 0; // 0 for a guest
    std::string address;
    std::string source; // the address key: each source keeps only its newest few reports
    std::string text;
    int64_t received = 0;
};

// One entry of the free provider's guest book.
struct GuestEntry {
    int64_t account = 0;
    std::string nick; // the author's nick when the entry was written
    std::string text;
    double game_time = 0; // the game clock's seconds then, for the date shown
    int64_t posted = 0;   // and the wall clock's
};

// One file or folder of a player's site.
struct SiteEntry {
    std::string path; // lower case, without a leading '/'
    bool folder = false;
    int64_t size = 0; // bytes of a file
};

enum class StoreResult { Ok, Taken, NotFound, Failed };

class Storage {
  public:
    virtual ~Storage() = default;

    virtual StoreResult find_account(std::string_view nick_key, Account& account) = 0;
    // Creates the account with its first entry and first token; fills in id and passport number.
    virtual StoreResult create_account(Account& account, std::string_view nick_key,
                                       const TokenGrant& token) = 0;
    // Counts an entry by password and stores the new token; `entries` is the count after it.
    virtual StoreResult enter_with_password(int64_t account_id, const TokenGrant& token, int& entries) = 0;
    // Finds the account of an unexpired token. Unless the account is banned, counts an entry and
    // moves the token's expiry to `expires`.
    virtual StoreResult enter_with_token(std::string_view digest, int64_t now, int64_t expires,
                                         Account& account) = 0;
    virtual StoreResult revoke_token(std::string_view digest) = 0;
    // Stores the reports in one transaction. Keeps the newest reports only, and of those only the
    // newest few per source, so one address cannot push out everyone else's.
    virtual StoreResult store_crash_reports(const std::vector<CrashReport>& reports) = 0;
    virtual std::optional<double> load_game_clock() = 0;
    virtual StoreResult save_game_clock(double seconds) = 0;
    // NotFound when the account has no home yet.
    virtual StoreResult load_home(int64_t account_id, HomeState& home) = 0;
    virtual StoreResult save_home(int64_t account_id, const HomeState& home) = 0;
    // Stores the entry; only the newest few hundred entries are kept.
    virtual StoreResult add_guest_entry(const GuestEntry& entry) = 0;
    // The newest `count` entries, newest first.
    virtual StoreResult load_guest_entries(size_t count, std::vector<GuestEntry>& entries) = 0;
    // Every file and folder of the account's site, in the order of their paths.
    virtual StoreResult load_site(int64_t account_id, std::vector<SiteEntry>& entries) = 0;
    // NotFound when the site has no file at `path`.
    virtual StoreResult load_site_file(int64_t account_id, std::string_view path, std::string& bytes) = 0;
    // Writes the file, replacing one at `path`; Taken when a folder is there.
    virtual StoreResult save_site_file(int64_t account_id, std::string_view path, std::string_view bytes,
                                       int64_t now) = 0;
    // Taken when a file or folder is at `path`.
    virtual StoreResult make_site_folder(int64_t account_id, std::string_view path) = 0;
    // Removes the file, or the folder with everything in it; NotFound when none of that kind is there.
    virtual StoreResult remove_site_entry(int64_t account_id, std::string_view path, bool folder) = 0;
    // The nicks of the accounts, banned ones left out, whose site has an index.htm, the newest first.
    virtual StoreResult load_home_pages(size_t count, std::vector<std::string>& nicks) = 0;
};

// SQLite in WAL mode. Null (with `error` set) when the database cannot be opened or set up.
std::unique_ptr<Storage> open_sqlite_storage(const std::string& path, std::string& error);
