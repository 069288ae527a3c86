/*
 * In-game mail: letters are sent with MSEND after an SMTP-style log-in and read through a
 * POP-style session opened by POPOPEN, used by POPGET and POPDEL and ended by POPQUIT. Every
 * command needs the player's dial-up line to reach kDomain. A log-in checks the host name, that
 * the nick is the player's own, and the password, which accounts_ checks asynchronously. A digest
 * of the password is then kept per player id in sessions_, so a repeated log-in with the same
 * password skips the check. tick drops sessions of players who left or lost the line. Letters go
 * through storage_, and refusals are sent as the reply line of the protocol concerned.
 */
#include "mail.h"

#include "crypto.h"
#include "log.h"
#include "nick.h"

#include "common/text.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr std::string_view kDomain = "frinet.free";
constexpr std::string_view kSmtpHost = "smtp.frinet.free";
constexpr std::string_view kPopHost = "pop.frinet.free";

const char* const kNoLine = "Нет соединения с провайдером: сначала дозвонись.";
const char* const kOtherDomain = "550 Сервер Фринета доставляет письма только на адреса @frinet.free.";
const char* const kTooBig = "552 Письмо слишком большое.";
const char* const kNoMessage = "-ERR Нет такого сообщения.";
const char* const kNoSession = "-ERR Сначала войдите (POPOPEN).";

// The answers of one protocol where both refuse alike.
struct Texts {
    const char* reply;
    const char* bad_login;
    const char* limited;
    const char* busy;
    const char* failed;
};
constexpr Texts kSmtp{"MERR", "535 Неверный логин или пароль.",
                      "421 Слишком много попыток входа. Подождите несколько минут.",
                      "421 Сервер занят. Попробуйте ещё раз через минуту.",
                      "451 Ошибка на сервере: письмо не принято. Попробуйте позже."};
constexpr Texts kPop{"POPERR", "-ERR Неверный логин или пароль.",
                     "-ERR Слишком много попыток входа. Подождите несколько минут.",
                     "-ERR Сервер занят. Попробуйте ещё раз через минуту.",
                     "-ERR Ошибка на сервере. Попробуйте позже."};

const Texts& texts_of(Mail::Protocol protocol) {
    return protocol == Mail::Protocol::Smtp ? kSmtp : kPop;
}

std::string num(int64_t v) {
    return std::to_string(v);
}

// Negative times clamp to 0. Example: 90061 s gives day 1 and 3661 s into the day, that is minute
// 61, which prints as "1:01" after the date that calendar_date(1) gives.
std::string game_date(double seconds) {
    seconds = std::max(0.0, seconds);
    const auto day = static_cast<int64_t>(std::floor(seconds / 86400));
    const auto minute = static_cast<int>(std::fmod(seconds, 86400) / 60);
    const CalendarDate date = calendar_date(day);
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%d %d:%02d", date.day, date.month, date.year, minute / 60,
                  minute % 60);
    return text;
}

// The sender as the server writes him: the account's own address, after the name he gave. Angle
// brackets and control characters are taken out of the name so that the address stays unambiguous.
std::string sender(const Player& p, std::string_view name) {
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != '<' && c != '>') clean += c;
    // Trimmed, cut to kNameLimit, then trimmed again so a cut that ends in a space drops it.
    // Example: "Ann <x>" becomes "Ann x <nick@kDomain>", and an empty name gives the bare address.
    const std::string_view cut = text::trim(text::trim(clean).substr(0, Mail::kNameLimit));
    const std::string address = p.nick + "@" + std::string(kDomain);
    return cut.empty() ? address : std::string(cut) + " <" + address + ">";
}

} // namespace

// Takes the part inside the last "<...>" when the trimmed text ends in '>': "Bob <bob@d>" gives
// "bob@d". Otherwise the trimmed text is returned whole.
std::string_view mail_address(std::string_view to) {
    to = text::trim(to);
    if (!to.empty() && to.back() == '>') {
        const size_t open = to.rfind('<');
        if (open != std::string_view::npos) return text::trim(to.substr(open + 1, to.size() - open - 2));
    }
    return to;
}

void Mail::command(Player& p, const dgc::Line& line) {
    const std::string_view name = line.name();
    const auto it = sessions_.find(p.id);
    if (name == "MSEND") {
        // The fields are copied into strings owned by the closure, which runs only after the
        // password check.
        Outgoing out{std::string(line[5]), std::string(line[6]), std::string(line[7]), std::string(line[8])};
        return log_in(p, Protocol::Smtp, line, [this, out = std::move(out)](Player& q) { send(q, out); });
    }
    // Both commands close the POP state first, so a POPOPEN that then fails leaves the session
    // closed.
    if (name == "POPOPEN" || name == "POPQUIT") {
        if (it != sessions_.end()) it->second.pop = false;
        if (name == "POPOPEN") log_in(p, Protocol::Pop, line, [this](Player& q) { open(q); });
        return;
    }
    if (name != "POPGET" && name != "POPDEL") return LOG_DEBUG("client %u: unknown POP line ignored", p.id);
    if (it == sessions_.end() || !it->second.pop) return refuse(p, Protocol::Pop, kNoSession);
    // Losing the line erases the whole session, digest included, so the next log-in checks the
    // password again.
    if (!line_up(p)) {
        sessions_.erase(it);
        return refuse(p, Protocol::Pop, kNoLine);
    }
    if (name == "POPGET")
        get(p, line[1]);
    else
        remove(p, line[1]);
}

// Removes sessions whose player is gone or whose line no longer reaches kDomain.
void Mail::tick() {
    std::erase_if(sessions_, [&](const auto& entry) {
        const Player* p = players_.find(entry.first);
        return !p || !line_up(*p);
    });
}

// Guests never have mail; a user needs a line whose reach includes kDomain.
bool Mail::line_up(const Player& p) const {
    return p.user && reaches(dialup_.line_reach(p.account), kDomain);
}

void Mail::refuse(Player& p, Protocol protocol, std::string_view text) {
    players_.send(p, {texts_of(protocol).reply, text});
}

// The checks run in this order: line, host name compared case-insensitively in CP1251, own nick,
// cached digest, and only then the asynchronous password check.
void Mail::log_in(Player& p, Protocol protocol, const dgc::Line& line, std::function<void(Player&)> then) {
    if (!line_up(p)) return refuse(p, protocol, kNoLine);
    const std::string_view host = line[1];
    if (!text::iequals_1251(host, protocol == Protocol::Smtp ? kSmtpHost : kPopHost))
        return refuse(p, protocol, "Сервер «" + std::string(host) + "» не найден.");
    // Only the connection's own mailbox: another account's is never opened with its password.
    if (nick_key(line[2]) != nick_key(p.nick)) {
        LOG_INFO("client %u: mail log-in as another account refused", p.id);
        return refuse(p, protocol, texts_of(protocol).bad_login);
    }
    std::string digest = token_digest(line[3]);
    const auto it = sessions_.find(p.id);
    // Same account and same password digest: the command runs at once, without asking accounts_.
    if (it != sessions_.end() && it->second.account == p.account && it->second.password_digest == digest)
        return then(p);
    const int64_t account = p.account;
    const auto checked = [this, protocol, account, digest = std::move(digest),
                          then = std::move(then)](Player& q, Accounts::PasswordCheck verdict) {
        if (verdict != Accounts::PasswordCheck::Right) return refuse_log_in(q, protocol, verdict);
        // The check may have taken a while: the client must still be that account on-line.
        if (!line_up(q) || q.account != account) return refuse(q, protocol, kNoLine);
        Session& s = sessions_[q.id];
        // A session that belonged to another account is replaced, which also clears its POP flag.
        if (s.account != account) s = Session{account, {}, false};
        s.password_digest = digest;
        then(q);
    };
    accounts_.check_password(p, line[3], checked);
}

void Mail::refuse_log_in(Player& p, Protocol protocol, Accounts::PasswordCheck verdict) {
    const Texts& texts = texts_of(protocol);
    switch (verdict) {
        case Accounts::PasswordCheck::Right:
            break;
        case Accounts::PasswordCheck::Wrong:
            LOG_INFO("client %u: wrong mail password", p.id);
            return refuse(p, protocol, texts.bad_login);
        case Accounts::PasswordCheck::Limited:
            return refuse(p, protocol, texts.limited);
        case Accounts::PasswordCheck::Busy:
            return refuse(p, protocol, texts.busy);
        case Accounts::PasswordCheck::Failed:
            return refuse(p, protocol, texts.failed);
    }
}

// The domain is what follows the last '@'. An empty mailbox name or a banned account is refused as
// no such mailbox, and other lookup failures as a server error. The size limits are checked after
// the receiver is known.
void Mail::send(Player& p, const Outgoing& out) {
    const std::string_view to = text::trim(out.to), address = mail_address(to);
    const size_t at = address.rfind('@');
    if (at == std::string_view::npos || !text::iequals_1251(address.substr(at + 1), kDomain))
        return refuse(p, Protocol::Smtp, kOtherDomain);
    const std::string_view box = address.substr(0, at);
    Account receiver;
    switch (box.empty() ? StoreResult::NotFound : storage_.find_account(nick_key(box), receiver)) {
        case StoreResult::Ok:
            if (!receiver.banned) break;
            [[fallthrough]];
        case StoreResult::NotFound:
            return refuse(p, Protocol::Smtp, "550 Нет такого почтового ящика: " + std::string(address) + ".");
        default:
            return refuse(p, Protocol::Smtp, kSmtp.failed);
    }
    if (out.subject.size() > kSubjectLimit || out.body.size() > kBodyLimit)
        return refuse(p, Protocol::Smtp, kTooBig);
    Letter letter{0,
                  sender(p, out.name),
                  std::string(to.size() <= kToLimit ? to : address),
                  out.subject,
                  game_date(clock_.seconds(players_.now())),
                  out.body};
    // A mailbox at its letter or byte limit reports Full, and the letter is refused.
    switch (storage_.deliver_letter(receiver.id, letter, kMailboxLetters, kMailboxBytes)) {
        case StoreResult::Ok:
            break;
        case StoreResult::Full:
            return refuse(p, Protocol::Smtp,
                          "552 Ящик " + std::string(address) + " переполнен: письмо не принято.");
        default:
            return refuse(p, Protocol::Smtp, kSmtp.failed);
    }
    LOG_INFO("client %u: letter %lld to %s", p.id, static_cast<long long>(letter.number),
             log_text(receiver.nick).c_str());
    players_.send(p, {"MSENT"});
}

void Mail::open(Player& p) {
    std::vector<int64_t> numbers;
    if (storage_.load_letter_numbers(p.account, numbers) != StoreResult::Ok)
        return refuse(p, Protocol::Pop, kPop.failed);
    // The POP flag is set only after the list loaded. Numbers are joined with ';', so 3, 7 and 12
    // give "3;7;12", and an empty mailbox gives an empty field.
    sessions_[p.id].pop = true;
    std::string list;
    for (int64_t n : numbers) {
        if (!list.empty()) list += ';';
        list += num(n);
    }
    players_.send(p, {"POPLS", list});
}

void Mail::get(Player& p, std::string_view number) {
    int64_t n = 0;
    Letter letter;
    // Numbers outside 1 to the int64_t maximum, or not numbers at all, are treated like a missing
    // letter.
    const StoreResult found = text::parse_number(number, n, int64_t{1}, std::numeric_limits<int64_t>::max())
                                  ? storage_.load_letter(p.account, n, letter)
                                  : StoreResult::NotFound;
    if (found == StoreResult::NotFound) return refuse(p, Protocol::Pop, kNoMessage);
    if (found != StoreResult::Ok) return refuse(p, Protocol::Pop, kPop.failed);
    players_.send(p, {"POPMSG", num(n), letter.from, letter.to, letter.subject, letter.date, letter.body});
}

void Mail::remove(Player& p, std::string_view number) {
    int64_t n = 0;
    const StoreResult removed = text::parse_number(number, n, int64_t{1}, std::numeric_limits<int64_t>::max())
                                    ? storage_.delete_letter(p.account, n)
                                    : StoreResult::NotFound;
    if (removed == StoreResult::NotFound) return refuse(p, Protocol::Pop, kNoMessage);
    // A successful delete sends no reply line.
    if (removed != StoreResult::Ok) return refuse(p, Protocol::Pop, kPop.failed);
}
