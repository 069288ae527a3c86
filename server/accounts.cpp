/*
 * Implements the account requests: TOKEN, GUEST, LOGIN, REG and LOGOUT, plus a password check that
 * shares LOGIN's limits. Password hashing and verification are handed to runner_.run as two
 * closures: the first does the slow work, and the second carries the result back to finish_login,
 * finish_reg or a caller's callback. Limiters are charged before the work is queued and refunded
 * when an attempt turns out not to count or cannot be queued. checks_in_flight_ caps concurrent
 * checks per address and per account. A player's auth_pending flag refuses further requests until
 * the pending one completes, and completions look the player up again by id because the client may
 * have gone.
 */
#include "accounts.h"

#include "log.h"

#include <algorithm>
#include <memory>

namespace {

// Limiters below are built from a count and that count per second over ten minutes, e.g. 30 and 30
// / 600 = 0.05.
constexpr double kTenMinutes = 600;
// Password checks (log-in or registration) on the worker pool at once.
constexpr int kChecksPerAddress = 2, kChecksPerAccount = 2;

// The texts sent to the client as the last field of ERR lines.
const char* const kLoginLimitText =
    "Слишком много попыток входа. Подождите несколько минут и попробуйте снова.";
const char* const kRegLimitText = "Слишком много анкет за короткое время. Попробуйте позже.";
const char* const kBusyText = "Сервер сейчас занят. Попробуйте ещё раз через минуту.";
const char* const kExpiredText = "Сессия устарела. Войдите заново.";

// Accepts only 'g' followed by 16 lower-case hex digits, 17 characters in all; anything else,
// upper-case hex included, makes guest() issue a fresh id.
bool guest_id_ok(std::string_view id) {
    return id.size() == 17 && id[0] == 'g' && std::all_of(id.begin() + 1, id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// reg_per_hour is floored at 1 for accounts_by_address_ even though 0 lifts the per-address checks
// in reg, so the limiter gets a count of at least 1; the default 5 gives 5 and 5 / 3600 per
// second.
Accounts::Accounts(Players& players, Storage& storage, AsyncRunner& runner, EntryHooks& hooks,
                   const ReservedNicks& reserved, const AccountSettings& settings)
    : players_(players), storage_(storage), runner_(runner), hooks_(hooks), reserved_(reserved),
      settings_(settings), login_by_address_(30, 30 / kTenMinutes),
      login_failures_by_address_(20, 20 / kTenMinutes), login_failures_by_account_(5, 5 / kTenMinutes),
      reg_by_address_(30, 30 / kTenMinutes), reg_by_nick_(10, 10 / kTenMinutes),
      accounts_by_address_(std::max(settings.reg_per_hour, 1), std::max(settings.reg_per_hour, 1) / 3600.0) {}

// Only the six limiters are pruned; checks_in_flight_ entries are erased by end_check when their
// count reaches zero.
void Accounts::prune(TimePoint now) {
    for (KeyedLimiter* l : {&login_by_address_, &login_failures_by_address_, &login_failures_by_account_,
                            &reg_by_address_, &reg_by_nick_, &accounts_by_address_})
        l->prune(now);
}

// Writes the raw token into the out parameter for the client, while the grant carries only its
// digest and expires token_lifetime seconds from now, 2592000 with the default.
TokenGrant Accounts::grant(std::string& token) const {
    token = new_token();
    const int64_t now = unix_now();
    return TokenGrant{token_digest(token), now, now + settings_.token_lifetime};
}

void Accounts::token(Player& p, const dgc::Line& line) {
    const std::string_view token = line[1];
    // A malformed token is answered like an expired one, without a storage lookup.
    if (!token_well_formed(token)) {
        players_.send(p, {"ERR", "TOKEN", "invalid", kExpiredText});
        return;
    }
    const int64_t now = unix_now();
    Account account;
    switch (storage_.enter_with_token(token_digest(token), now, now + settings_.token_lifetime, account)) {
        case StoreResult::Ok:
            if (account.banned) {
                LOG_INFO("client %u: banned account %s refused", p.id, log_text(account.nick).c_str());
                players_.send(p, {"ERR", "AUTH", "banned", account.ban_text});
            } else {
                hooks_.admit_user(p, account, "");
            }
            return;
        case StoreResult::NotFound:
            players_.send(p, {"ERR", "TOKEN", "expired", kExpiredText});
            return;
        // Any other store result is a storage failure: the session is ended rather than the client
        // being asked to log in again.
        default:
            hooks_.fail_session(p);
            return;
    }
}

void Accounts::guest(Player& p, const dgc::Line& line) {
    const std::string_view given = line[1];
    hooks_.admit_guest(p, guest_id_ok(given) ? std::string(given) : std::string("g").append(random_hex(8)));
}

bool Accounts::begin_check(const Check& check) {
    // Address and account counters share one map, and the "a " and "n " prefixes keep their keys
    // apart; both are raised together or not at all.
    int& by_address = checks_in_flight_["a " + check.address];
    int& by_account = checks_in_flight_["n " + check.account];
    if (by_address >= kChecksPerAddress || by_account >= kChecksPerAccount) return false;
    ++by_address;
    ++by_account;
    return true;
}

void Accounts::end_check(const Check& check) {
    // Decrements both counters and erases any that reaches zero, so the map holds only keys with
    // checks in flight; a missing key is ignored.
    for (const std::string& key : {"a " + check.address, "n " + check.account})
        if (const auto it = checks_in_flight_.find(key); it != checks_in_flight_.end() && --it->second <= 0)
            checks_in_flight_.erase(it);
}

bool Accounts::attempt_allowed(const Player& p, const Check& check, bool plausible_account) {
    const TimePoint now = players_.now();
    // Both failure limiters are only inspected; login_by_address_ is the one actually taken, and
    // only after those inspections pass. An implausible nick skips the per-account check, so
    // arbitrary strings never become keys there.
    if (login_failures_by_address_.available(check.address, now) &&
        (!plausible_account || login_failures_by_account_.available(check.failure_key(), now)) &&
        login_by_address_.take(check.address, now))
        return true;
    LOG_WARN("client %u: log-in attempts from %s limited", p.id, p.address.c_str());
    return false;
}

bool Accounts::verify(Player& p, const Account& account, const Check& check, std::string_view password,
                      std::function<void(bool right)> finish) {
    const TimePoint now = players_.now();
    const std::string pair = check.failure_key();
    // A refusal for the server's own lack of room does not count as an attempt.
    if (!begin_check(check)) {
        login_by_address_.refund(check.address, now);
        return false;
    }
    // Failures are charged before the answer is known, so guesses sent in parallel all count; a
    // right password refunds both charges in the completion.
    login_failures_by_address_.charge(check.address, now);
    login_failures_by_account_.charge(pair, now);
    // Shared between the two closures: the work closure writes it and the completion reads it.
    auto verified = std::make_shared<bool>(false);
    const ClientId id = p.id;
    p.auth_pending = true;
    const bool queued = runner_.run(
        [verified, hash = account.password_hash, password = std::string(password)]() mutable {
            *verified = verify_password(hash, password);
            wipe(password);
        },
        [this, id, verified, check, finish = std::move(finish)] {
            end_check(check);
            if (*verified) {
                login_failures_by_address_.refund(check.address, players_.now());
                login_failures_by_account_.refund(check.failure_key(), players_.now());
            }
            if (Player* p = players_.find(id)) p->auth_pending = false;
            finish(*verified);
        });
    // When the work cannot be queued, every charge of this attempt is given back, including the
    // attempt taken in attempt_allowed, and the false return makes the caller answer busy.
    if (!queued) {
        p.auth_pending = false;
        end_check(check);
        login_failures_by_address_.refund(check.address, now);
        login_failures_by_account_.refund(pair, now);
        login_by_address_.refund(check.address, now);
    }
    return queued;
}

void Accounts::login(Player& p, const dgc::Line& line) {
    const auto refuse = [&](const char* code, std::string_view text = {}) {
        players_.send(p, {"ERR", "LOGIN", code, text});
    };
    // A second request while a check is pending is refused without touching any limiter.
    if (p.auth_pending) return refuse("ratelimit", kBusyText);
    const std::string nick(line[1]);
    const Check check{p.address_key, nick_key(nick)};
    // Nicks are at most 16 characters: a longer one is unknown before it could become a limiter key.
    const bool plausible = !nick.empty() && nick.size() <= 16;
    if (!attempt_allowed(p, check, plausible)) return refuse("ratelimit", kLoginLimitText);
    Account account;
    const StoreResult found =
        plausible ? storage_.find_account(check.account, account) : StoreResult::NotFound;
    if (found == StoreResult::Failed) return refuse("error");
    if (found == StoreResult::NotFound) {
        // An unknown nick costs a failure for the address only, never for an account key.
        login_failures_by_address_.charge(check.address, players_.now());
        return refuse("unknown");
    }
    const ClientId id = p.id;
    // The account is captured by value, so finish_login still has its id, nick and ban state after
    // this frame has returned.
    if (!verify(p, account, check, line[2],
                [this, id, account](bool right) { finish_login(id, right, account); }))
        refuse("ratelimit", kBusyText);
}

void Accounts::finish_login(ClientId id, bool password_ok, Account account) {
    Player* p = players_.find(id);
    if (!p) return;
    const auto refuse = [&](const char* code, std::string_view text = {}) {
        players_.send(*p, {"ERR", "LOGIN", code, text});
    };
    if (!password_ok) {
        LOG_INFO("client %u: wrong password for %s", id, log_text(account.nick).c_str());
        return refuse("badpass");
    }
    if (account.banned) {
        LOG_INFO("client %u: banned account %s refused", id, log_text(account.nick).c_str());
        return refuse("banned", account.ban_text);
    }
    std::string token;
    // A session token is issued only after the password and ban checks pass; if storing it fails
    // the client gets "error" and is not admitted.
    if (storage_.enter_with_password(account.id, grant(token), account.entries) != StoreResult::Ok)
        return refuse("error");
    hooks_.admit_user(*p, account, token);
}

void Accounts::check_password(Player& p, std::string_view password,
                              std::function<void(Player&, PasswordCheck)> done) {
    if (p.auth_pending) return done(p, PasswordCheck::Busy);
    // The account checked is the one named by the player's current nick, which is always treated
    // as plausible.
    const Check check{p.address_key, nick_key(p.nick)};
    if (!attempt_allowed(p, check, true)) return done(p, PasswordCheck::Limited);
    Account account;
    // A missing account is reported as Failed here, the same as a storage error.
    if (storage_.find_account(check.account, account) != StoreResult::Ok)
        return done(p, PasswordCheck::Failed);
    const ClientId id = p.id;
    // done is copied into the closure and is skipped when the player is gone by completion.
    const auto finish = [this, id, done](bool right) {
        if (Player* q = players_.find(id)) done(*q, right ? PasswordCheck::Right : PasswordCheck::Wrong);
    };
    if (!verify(p, account, check, password, finish)) done(p, PasswordCheck::Busy);
}

void Accounts::reg(Player& p, const dgc::Line& line) {
    const TimePoint now = players_.now();
    const auto refuse = [&](const char* code, std::string_view text = {}) {
        players_.send(p, {"ERR", "REG", code, text});
    };
    if (p.auth_pending) return refuse("ratelimit", kBusyText);
    Account account;
    account.nick = std::string(line[1]);
    const Check check{p.address_key, nick_key(account.nick)};
    // With reg_per_hour 0, both per-address checks are skipped, along with the matching charges
    // and refunds here and in finish_reg.
    const bool limited = settings_.reg_per_hour > 0;
    if (limited &&
        (!accounts_by_address_.available(check.address, now) || !reg_by_address_.take(check.address, now))) {
        LOG_WARN("client %u: registrations from %s limited", p.id, p.address.c_str());
        return refuse("ratelimit", kRegLimitText);
    }
    switch (check_nick(account.nick, reserved_)) {
        case NickCheck::Bad:
            return refuse("badnick");
        case NickCheck::Mixed:
            return refuse("mixed");
        case NickCheck::Reserved:
            return refuse("reserved");
        case NickCheck::Ok:
            break;
    }
    // The per-nick limit is taken only after check_nick accepts the nick, so rejected nicks never
    // become keys.
    if (!reg_by_nick_.take(check.account, now)) return refuse("ratelimit", kRegLimitText);
    if (!password_ok(line[2], account.nick)) return refuse("badpass");
    // "1" maps to 1, "2" to 2 and anything else to 0, which the form check below refuses.
    account.sex = line[3] == "1" ? 1 : line[3] == "2" ? 2 : 0;
    account.city = clean_city(line[5]);
    account.appearance = normalise_appearance(line[6], account.sex);
    if (account.sex == 0 || !parse_birth_year(line[4], account.year) || account.city.empty() ||
        account.appearance.empty())
        return refuse("badform");
    Account existing;
    // An existing account is refused early; finish_reg also handles a Taken result from
    // create_account.
    switch (storage_.find_account(check.account, existing)) {
        case StoreResult::Ok:
            return refuse("taken");
        case StoreResult::NotFound:
            break;
        default:
            return refuse("error");
    }
    // Gives back the per-nick and per-address registration charges and answers busy; used when no
    // check slot is free or the work cannot be queued.
    const auto busy = [&] {
        reg_by_nick_.refund(check.account, now);
        if (limited) reg_by_address_.refund(check.address, now);
        refuse("ratelimit", kBusyText);
    };
    if (!begin_check(check)) return busy();
    // The new account counts from now; a registration that fails gives it back.
    if (limited) accounts_by_address_.charge(check.address, now);

    auto hashed = std::make_shared<std::string>();
    const ClientId id = p.id;
    p.auth_pending = true;
    const bool queued = runner_.run(
        [hashed, password = std::string(line[2]), cost = settings_.cost]() mutable {
            *hashed = hash_password(password, cost);
            wipe(password);
        },
        [this, id, hashed, account, check]() mutable {
            account.password_hash = std::move(*hashed);
            finish_reg(id, std::move(account), check);
        });
    // On a queue failure, the check slot and the account charge are undone before busy() returns
    // the remaining charges.
    if (!queued) {
        p.auth_pending = false;
        end_check(check);
        if (limited) accounts_by_address_.refund(check.address, now);
        busy();
    }
}

void Accounts::finish_reg(ClientId id, Account account, const Check& check) {
    // The check slot is released before the player lookup, so it is freed even when the client has
    // left.
    end_check(check);
    Player* p = players_.find(id);
    StoreResult created = StoreResult::Failed;
    std::string token;
    // Without a player or a hash nothing is stored and created stays Failed.
    if (p && !account.password_hash.empty())
        created = storage_.create_account(account, check.account, grant(token));
    // The account charge is refunded on any failure, whether or not the client is still connected.
    if (created != StoreResult::Ok && settings_.reg_per_hour > 0)
        accounts_by_address_.refund(check.address, players_.now());
    if (!p) return;
    p->auth_pending = false;
    const auto refuse = [&](const char* code) { players_.send(*p, {"ERR", "REG", code, ""}); };
    if (created == StoreResult::Taken) return refuse("taken");
    if (created != StoreResult::Ok) return refuse("error");
    LOG_INFO("client %u: registered %s", id, log_text(account.nick).c_str());
    hooks_.admit_user(*p, account, token);
}

void Accounts::logout(Player& p, const dgc::Line& line) {
    // The token is revoked only if it is well formed; a failed revocation is logged, and a
    // logged-in client still becomes a guest.
    if (token_well_formed(line[1]) && storage_.revoke_token(token_digest(line[1])) != StoreResult::Ok)
        LOG_WARN("client %u: token not revoked", p.id);
    if (p.user) hooks_.became_guest(p);
}
