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

// One letter in a mailbox of the free provider's mail.
struct Letter {
    int64_t number = 0; // in its mailbox: rising, never reused
    std::string from, to, subject, date, body;
    // What it takes of its mailbox's room: the characters of its texts (bytes in CP1251).
    int64_t size() const {
        return static_cast<int64_t>(from.size() + to.size() + subject.size() + date.size() + body.size());
    }
};

// Someone who has used the messenger: his UIN with his account.
struct MessengerUser {
    int64_t uin = 0;
    int64_t account = 0;
    std::string nick;
};

// A messenger message waiting for its receiver to come on-line.
struct MessengerNote {
    int64_t id = 0; // rising in the order the notes were stored
    int64_t from_uin = 0;
    std::string from_nick;
    std::string text;
};

// Full: a limit the call was given would be passed; nothing was stored.
enum class StoreResult { Ok, Taken, NotFound, Full, Failed };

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

    // [mail] Mailboxes are per account; a mailbox that was never written to is empty.
    // Files the letter under the mailbox's next number, which `letter.number` is set to; Full when the
    // mailbox would then hold more than `max_letters` letters or `max_bytes` of them.
    virtual StoreResult deliver_letter(int64_t account_id, Letter& letter, size_t max_letters,
                                       int64_t max_bytes) = 0;
    // The numbers of the mailbox's letters, ascending.
    virtual StoreResult load_letter_numbers(int64_t account_id, std::vector<int64_t>& numbers) = 0;
    // NotFound when the mailbox has no letter of that number.
    virtual StoreResult load_letter(int64_t account_id, int64_t number, Letter& letter) = 0;
    virtual StoreResult delete_letter(int64_t account_id, int64_t number) = 0;

    // [messenger] Users are accounts that have been given a UIN; banned accounts are not found.
    // The account's UIN, given on the first call: the next of a sequence that never repeats.
    virtual StoreResult messenger_uin(int64_t account_id, int64_t& uin) = 0;
    virtual StoreResult find_messenger_user(int64_t uin, MessengerUser& user) = 0;
    virtual StoreResult find_messenger_nick(std::string_view nick_key, MessengerUser& user) = 0;
    // The users whose nick key contains `key_part`, by nick key: `count` of them from `offset`, and how
    // many there are in all.
    virtual StoreResult search_messenger_users(std::string_view key_part, size_t offset, size_t count,
                                               std::vector<MessengerUser>& users, size_t& total) = 0;
    // The user's contacts in the order they were added.
    virtual StoreResult load_contacts(int64_t uin, std::vector<MessengerUser>& contacts) = 0;
    // Taken when the contact is already listed; Full when the list holds `limit` contacts.
    virtual StoreResult add_contact(int64_t uin, int64_t contact_uin, size_t limit) = 0;
    // Full when `limit` notes already wait for the receiver.
    virtual StoreResult store_messenger_note(int64_t to_uin, int64_t from_uin, std::string_view text,
                                             size_t limit) = 0;
    // The notes waiting for the user, oldest first.
    virtual StoreResult load_messenger_notes(int64_t uin, std::vector<MessengerNote>& notes) = 0;
    // Deletes the user's notes up to and including the one with id `last_id`.
    virtual StoreResult delete_messenger_notes(int64_t uin, int64_t last_id) = 0;
};

// SQLite in WAL mode. Null (with `error` set) when the database cannot be opened or set up.
std::unique_ptr<Storage> open_sqlite_storage(const std::string& path, std::string& error);
