// Accounts: registration (REG), log-in by password (LOGIN) or saved token (TOKEN), guests (GUEST)
// and LOGOUT. Passwords are hashed and checked on the worker pool; the answer is sent back on the
// event loop once what it reports has been committed.
#pragma once

#include "crypto.h"
#include "nick.h"
#include "players.h"
#include "rate_limit.h"
#include "storage.h"
#include "worker_pool.h"

#include "common/dgc.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// What happens to a client once the accounts have let it in; the server implements it.
class EntryHooks {
  public:
    virtual ~EntryHooks() = default;
    // `token` is the new session token, or empty when the client keeps its saved one.
    virtual void admit_user(Player& p, const Account& account, const std::string& token) = 0;
    virtual void admit_guest(Player& p, const std::string& guest_id) = 0;
    virtual void became_guest(Player& p) = 0;
    // The session cannot go on (the database failed): the client is told and disconnected.
    virtual void fail_session(Player& p) = 0;
};

struct AccountSettings {
    PasswordHashCost cost;
    int reg_per_hour = 5;                // new accounts per address and hour; 0 lifts the per-address limits
    int64_t token_lifetime = 30 * 86400; // seconds since the token was last used
};

class Accounts {
  public:
    Accounts(Players& players, Storage& storage, AsyncRunner& runner, EntryHooks& hooks,
             const ReservedNicks& reserved, const AccountSettings& settings);

    void token(Player& p, const dgc::Line& line);
    void guest(Player& p, const dgc::Line& line);
    void login(Player& p, const dgc::Line& line);
    void reg(Player& p, const dgc::Line& line);
    void logout(Player& p, const dgc::Line& line);

    enum class PasswordCheck { Right, Wrong, Limited, Busy, Failed };
    // Checks a password of the player's own account (the FTP log-in) under the limits of LOGIN, whose
    // attempts it shares. `done` gets the verdict, at once or later on the event loop; it is not called
    // when the client has gone by then.
    void check_password(Player& p, std::string_view password,
                        std::function<void(Player&, PasswordCheck)> done);
    // Forgets limits that have run out.
    void prune(TimePoint now);

  private:
    // Who a password check in flight counts against: the client's address and the account.
    struct Check {
        std::string address;
        std::string account;
        // The key wrong passwords for the account from this address are counted by.
        std::string failure_key() const { return account + ' ' + address; }
    };
    // Counts a check in flight; false when the address or the account already has its share.
    bool begin_check(const Check& check);
    void end_check(const Check& check);

    // Takes a log-in attempt from the client's address unless its attempts or failures have run out.
    bool attempt_allowed(const Player& p, const Check& check, bool plausible_account);
    // Verifies the password on the worker pool, counted as a failure until it proves right; `finish`
    // gets the verdict on the event loop. False, with the attempt given back, when there is no room
    // for another check.
    bool verify(Player& p, const Account& account, const Check& check, std::string_view password,
                std::function<void(bool right)> finish);
    void finish_login(ClientId id, bool password_ok, Account account);
    void finish_reg(ClientId id, Account account, const Check& check);
    TokenGrant grant(std::string& token) const;

    Players& players_;
    Storage& storage_;
    AsyncRunner& runner_;
    EntryHooks& hooks_;
    const ReservedNicks& reserved_;
    AccountSettings settings_;

    // Limits are charged when a request is taken on, not when its answer is known, so requests
    // sent in parallel cannot pass them; what turns out not to count is refunded.
    KeyedLimiter login_by_address_;
    KeyedLimiter login_failures_by_address_;
    // Wrong passwords for an account from one address: others cannot lock the owner out.
    KeyedLimiter login_failures_by_account_;
    KeyedLimiter reg_by_address_;
    KeyedLimiter reg_by_nick_;
    KeyedLimiter accounts_by_address_;
    std::unordered_map<std::string, int> checks_in_flight_;
};
