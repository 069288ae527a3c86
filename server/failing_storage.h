// For tests: a Storage that passes every call to a real one, except the calls a test has told to
// fail; those answer StoreResult::Failed (or no game clock) without reaching the database, as a full
// disk or a locked database file would.
#pragma once

#include "server/storage.h"

#include <array>
#include <memory>
#include <utility>

// Wraps an owned Storage. Every override goes through pass(), or through failing() for the game
// clock. That step counts the call and then either answers StoreResult::Failed or forwards the
// same arguments to real_. Budgets and counts are kept per Call value and start at zero, so a
// fresh wrapper fails nothing.
class FailingStorage final : public Storage {
  public:
    // One value per overridden Storage method, used as an index into failures_ and calls_.
    // kCallCount must stay last so that each array has one slot per call; a new Storage method
    // needs its own value placed before it.
    enum Call {
        FindAccount,
        CreateAccount,
        EnterWithPassword,
        EnterWithToken,
        RevokeToken,
        StoreCrashReports,
        LoadGameClock,
        SaveGameClock,
        LoadHome,
        SaveHome,
        AddGuestEntry,
        LoadGuestEntries,
        LoadSite,
        LoadSiteFile,
        SaveSiteFile,
        MakeSiteFolder,
        RemoveSiteEntry,
        LoadHomePages,
        DeliverLetter,
        LoadLetterNumbers,
        LoadLetter,
        DeleteLetter,
        MessengerUin,
        FindMessengerUser,
        FindMessengerNick,
        SearchMessengerUsers,
        LoadContacts,
        AddContact,
        StoreMessengerNote,
        LoadMessengerNotes,
        DeleteMessengerNotes,
        kCallCount
    };
    // Any negative budget fails without end, because failing() only ever lowers positive budgets;
    // -1 is the named form of that.
    static constexpr int kAlways = -1;

    // Takes ownership of the real storage. real_ is dereferenced on every call that passes, so it
    // must not be null.
    explicit FailingStorage(std::unique_ptr<Storage> real) : real_(std::move(real)) {}

    // The next `times` calls of `call` fail (kAlways: every one until heal()).
    void fail(Call call, int times = kAlways) { failures_[call] = times; }
    // A budget of zero lets the next calls through, while calls_ keeps counting them.
    void heal(Call call) { failures_[call] = 0; }
    // How often `call` has been made, failed or not.
    int calls(Call call) const { return calls_[call]; }
    // Lets a test reach the wrapped storage directly, without counting or failures, for example to
    // seed rows or read them back.
    Storage& real() { return *real_; }

    // Every override below has this shape. The lambda captures the arguments by reference and runs
    // only when the call is not set to fail. On a failure the real storage is never touched, and
    // output parameters keep whatever the caller had in them.
    StoreResult find_account(std::string_view nick_key, Account& account) override {
        return pass(FindAccount, [&] { return real_->find_account(nick_key, account); });
    }
    StoreResult create_account(Account& account, std::string_view nick_key,
                               const TokenGrant& token) override {
        return pass(CreateAccount, [&] { return real_->create_account(account, nick_key, token); });
    }
    StoreResult enter_with_password(int64_t account_id, const TokenGrant& token, int& entries) override {
        return pass(EnterWithPassword,
                    [&] { return real_->enter_with_password(account_id, token, entries); });
    }
    StoreResult enter_with_token(std::string_view digest, int64_t now, int64_t expires,
                                 Account& account) override {
        return pass(EnterWithToken, [&] { return real_->enter_with_token(digest, now, expires, account); });
    }
    StoreResult revoke_token(std::string_view digest) override {
        return pass(RevokeToken, [&] { return real_->revoke_token(digest); });
    }
    StoreResult store_crash_reports(const std::vector<CrashReport>& reports) override {
        return pass(StoreCrashReports, [&] { return real_->store_crash_reports(reports); });
    }
    // This method has no StoreResult, so a failing call answers std::nullopt instead; it is still
    // counted like any other.
    std::optional<double> load_game_clock() override {
        return failing(LoadGameClock) ? std::nullopt : real_->load_game_clock();
    }
    StoreResult save_game_clock(double seconds) override {
        return pass(SaveGameClock, [&] { return real_->save_game_clock(seconds); });
    }
    StoreResult load_home(int64_t account_id, HomeState& home) override {
        return pass(LoadHome, [&] { return real_->load_home(account_id, home); });
    }
    StoreResult save_home(int64_t account_id, const HomeState& home) override {
        return pass(SaveHome, [&] { return real_->save_home(account_id, home); });
    }
    StoreResult add_guest_entry(const GuestEntry& entry) override {
        return pass(AddGuestEntry, [&] { return real_->add_guest_entry(entry); });
    }
    StoreResult load_guest_entries(size_t count, std::vector<GuestEntry>& entries) override {
        return pass(LoadGuestEntries, [&] { return real_->load_guest_entries(count, entries); });
    }
    StoreResult load_site(int64_t account_id, std::vector<SiteEntry>& entries) override {
        return pass(LoadSite, [&] { return real_->load_site(account_id, entries); });
    }
    StoreResult load_site_file(int64_t account_id, std::string_view path, std::string& bytes) override {
        return pass(LoadSiteFile, [&] { return real_->load_site_file(account_id, path, bytes); });
    }
    StoreResult save_site_file(int64_t account_id, std::string_view path, std::string_view bytes,
                               int64_t now) override {
        return pass(SaveSiteFile, [&] { return real_->save_site_file(account_id, path, bytes, now); });
    }
    StoreResult make_site_folder(int64_t account_id, std::string_view path) override {
        return pass(MakeSiteFolder, [&] { return real_->make_site_folder(account_id, path); });
    }
    StoreResult remove_site_entry(int64_t account_id, std::string_view path, bool folder) override {
        return pass(RemoveSiteEntry, [&] { return real_->remove_site_entry(account_id, path, folder); });
    }
    StoreResult load_home_pages(size_t count, std::vector<std::string>& nicks) override {
        return pass(LoadHomePages, [&] { return real_->load_home_pages(count, nicks); });
    }
    // On a failure the letter is neither delivered nor changed, whatever the limits passed.
    StoreResult deliver_letter(int64_t account_id, Letter& letter, size_t max_letters,
                               int64_t max_bytes) override {
        return pass(DeliverLetter,
                    [&] { return real_->deliver_letter(account_id, letter, max_letters, max_bytes); });
    }
    StoreResult load_letter_numbers(int64_t account_id, std::vector<int64_t>& numbers) override {
        return pass(LoadLetterNumbers, [&] { return real_->load_letter_numbers(account_id, numbers); });
    }
    StoreResult load_letter(int64_t account_id, int64_t number, Letter& letter) override {
        return pass(LoadLetter, [&] { return real_->load_letter(account_id, number, letter); });
    }
    StoreResult delete_letter(int64_t account_id, int64_t number) override {
        return pass(DeleteLetter, [&] { return real_->delete_letter(account_id, number); });
    }
    StoreResult messenger_uin(int64_t account_id, int64_t& uin) override {
        return pass(MessengerUin, [&] { return real_->messenger_uin(account_id, uin); });
    }
    StoreResult find_messenger_user(int64_t uin, MessengerUser& user) override {
        return pass(FindMessengerUser, [&] { return real_->find_messenger_user(uin, user); });
    }
    StoreResult find_messenger_nick(std::string_view nick_key, MessengerUser& user) override {
        return pass(FindMessengerNick, [&] { return real_->find_messenger_nick(nick_key, user); });
    }
    // On a failure users and total are left as the caller set them, so a test should not read them
    // unless the call answered Ok.
    StoreResult search_messenger_users(std::string_view key_part, size_t offset, size_t count,
                                       std::vector<MessengerUser>& users, size_t& total) override {
        return pass(SearchMessengerUsers,
                    [&] { return real_->search_messenger_users(key_part, offset, count, users, total); });
    }
    StoreResult load_contacts(int64_t uin, std::vector<MessengerUser>& contacts) override {
        return pass(LoadContacts, [&] { return real_->load_contacts(uin, contacts); });
    }
    StoreResult add_contact(int64_t uin, int64_t contact_uin, size_t limit) override {
        return pass(AddContact, [&] { return real_->add_contact(uin, contact_uin, limit); });
    }
    StoreResult store_messenger_note(int64_t to_uin, int64_t from_uin, std::string_view text,
                                     size_t limit) override {
        return pass(StoreMessengerNote,
                    [&] { return real_->store_messenger_note(to_uin, from_uin, text, limit); });
    }
    StoreResult load_messenger_notes(int64_t uin, std::vector<MessengerNote>& notes) override {
        return pass(LoadMessengerNotes, [&] { return real_->load_messenger_notes(uin, notes); });
    }
    StoreResult delete_messenger_notes(int64_t uin, int64_t last_id) override {
        return pass(DeleteMessengerNotes, [&] { return real_->delete_messenger_notes(uin, last_id); });
    }

  private:
    // Counts the call; true when it is to fail.
    bool failing(Call call) {
        // The count is raised before the budget is checked, so calls() includes the calls that
        // failed.
        ++calls_[call];
        // Taken by reference so that lowering the budget is kept for the next call.
        int& left = failures_[call];
        if (left == 0) return false;
        // Only positive budgets shrink. With fail(c, 2), the first two calls fail and the third
        // finds 0 and passes. kAlways stays negative and keeps failing.
        if (left > 0) --left;
        return true;
    }
    // Real is any callable that returns StoreResult. It holds references to the override's
    // arguments, so it must run before the override returns, and it does.
    template <typename Real>
    StoreResult pass(Call call, Real real) {
        return failing(call) ? StoreResult::Failed : real();
    }

    std::unique_ptr<Storage> real_;
    // Value-initialised to zero, so every call passes until fail() is used.
    std::array<int, kCallCount> failures_{};
    // The per-call totals that calls() reports; they are never reset, not even by heal().
    std::array<int, kCallCount> calls_{};
};
