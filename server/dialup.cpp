/*
 * Reads the provider table from INI text, then bills and polices each player's dial-up line.
 * parse_dialup passes every key to a setter from kKeys, filling a scratch table and marking the
 * keys each section has had as bits; check_table then validates the table as a whole, and only a
 * fully valid table replaces the caller's. Dialup keeps one Line per account in lines_, each
 * pointing into the DialupTable it was built with. dial opens a line and tick runs each second to
 * cut lines and settle card time. Each path that ends a line with a card settles it first,
 * charging real seconds scaled by the share of the game-clock span the night tariff does not
 * cover, with fractions carried over.
 */
#include "dialup.h"
#include "common/cp1251.h"
#include "common/text.h"

#include "content_file.h"
#include "crypto.h"
#include "log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

// [providers] -----------------------------------------------------------------------------------

namespace {

// The 64 limit counts bytes of the UTF-8 input; the name is kept only as CP1251, and text that
// fails the strict conversion is refused.
bool set_name(std::string_view v, DialProvider& p) {
    return !v.empty() && v.size() <= 64 && cp1251::from_utf8_strict(v, p.name);
}

// Only digits and dashes, up to 32 characters; by_number compares the string exactly, so "232323"
// and "23-23-23" are different numbers.
bool set_number(std::string_view v, DialProvider& p) {
    if (v.empty() || v.size() > 32 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }))
        return false;
    p.number = v;
    return true;
}

// Any text other than "none" must parse as 0 to 3, which lets check_table index its four-slot
// count by card without another range check.
bool set_card(std::string_view v, DialProvider& p) {
    if (v != "none") return text::parse_number(v, p.card, 0, 3);
    p.card = kNoCard;
    return true;
}

// Splits on commas and trims each piece, so "9600, 12000" gives {9600, 12000}. An empty piece, as
// in "9600,, 12000" or after a trailing comma, fails to parse and refuses the whole value. Each
// speed must lie in 300 to 115200, and p.speeds is replaced only once every piece has parsed.
bool set_speeds(std::string_view v, DialProvider& p) {
    std::vector<int> speeds;
    while (true) {
        const size_t comma = v.find(',');
        int speed = 0;
        if (!text::parse_number(text::trim(v.substr(0, comma)), speed, 300, 115200)) return false;
        speeds.push_back(speed);
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
    }
    p.speeds = std::move(speeds);
    return true;
}

// Limited to 0..1 because chance compares it with a draw scaled by a million.
bool set_busy(std::string_view v, DialProvider& p) {
    return text::parse_number(v, p.busy, 0.0, 1.0);
}

// 0 leaves the count unlimited, since dial checks lines only when it is above zero.
bool set_lines(std::string_view v, DialProvider& p) {
    return text::parse_number(v, p.lines, 0, 100000);
}

// The file gives minutes and the provider keeps real seconds, so 1.5 becomes 90.
bool set_limit(std::string_view v, DialProvider& p) {
    double minutes = 0;
    if (!text::parse_number(v, minutes, 0.0, 100000.0)) return false;
    p.session_limit = minutes * 60;
    return true;
}

// "web", or a top-level name with its dot.
bool set_reach(std::string_view v, DialProvider& p) {
    // An empty zone is what line_reach turns into Reach::Web.
    if (v == "web") {
        p.zone.clear();
        return true;
    }
    // A dot followed by lowercase letters or dashes: ".free" passes, while "free" and ".Free"
    // fail. Lowercase is enough because reaches compares hosts without regard to case.
    if (v.size() < 2 || v.size() > 32 || v[0] != '.' ||
        !std::all_of(v.begin() + 1, v.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
        return false;
    p.zone = v;
    return true;
}

// A recognised key: its name in the file, whether every provider must have it, and the setter that
// parses its value into a provider.
struct Key {
    std::string_view name;
    bool required;
    bool (*set)(std::string_view, DialProvider&);
};
// A key's index in this array is its bit in each provider's seen mask, so the table must stay
// within the 32 bits of uint32_t.
constexpr Key kKeys[] = {
    {"name", true, set_name},     {"number", true, set_number}, {"card", true, set_card},
    {"speeds", true, set_speeds}, {"busy", false, set_busy},    {"lines", false, set_lines},
    {"limit", false, set_limit},  {"reach", false, set_reach},
};
constexpr size_t kKeyCount = std::size(kKeys);

// A whole table's checks, once every section is read.
bool check_table(const DialupTable& table, const std::vector<uint32_t>& seen, std::string& error) {
    // Counts providers per card 0-3; set_card has already limited card to that range or kNoCard.
    std::array<int, 4> cards{};
    for (size_t i = 0; i < table.providers.size(); ++i) {
        const DialProvider& p = table.providers[i];
        for (size_t k = 0; k < kKeyCount; ++k)
            if (kKeys[k].required && !(seen[i] & (1u << k))) {
                error = "[" + p.key + "] has no " + std::string(kKeys[k].name);
                return false;
            }
        // by_number returns the first provider with this number, so a later provider that shares
        // it finds an earlier one instead of itself.
        if (table.by_number(p.number) != &p) {
            error = "number " + p.number + " is given twice";
            return false;
        }
        // The post-increment yields the count before this provider, so a nonzero value means the
        // card was already taken.
        if (p.card != kNoCard && cards[p.card]++) {
            error = "card " + std::to_string(p.card) + " has two providers";
            return false;
        }
    }
    // Each card 0-3 must have a provider; with no providers at all, this reports card 0.
    for (size_t card = 0; card < cards.size(); ++card)
        if (!cards[card]) {
            error = "card " + std::to_string(card) + " has no provider";
            return false;
        }
    return true;
}

} // namespace

// A linear scan in file order; null when no provider has exactly this number.
const DialProvider* DialupTable::by_number(std::string_view number) const {
    for (const DialProvider& p : providers)
        if (p.number == number) return &p;
    return nullptr;
}

bool parse_dialup(std::string_view text, DialupTable& table, std::string& error) {
    // Built aside and moved into table only at the end, so any failure leaves the caller's table
    // untouched.
    DialupTable read;
    std::vector<uint32_t> seen; // the keys each provider has had
    const bool ok = read_ini(
        text,
        [&](std::string_view section, std::string_view key, std::string_view value, std::string& why) {
            // An empty section name means the key came before any section header.
            if (section.empty()) {
                why = "a key before the first provider";
                return false;
            }
            // Keys of one section arrive together, so a new provider starts whenever the section
            // differs from the last provider's key. A section seen earlier is refused as a repeat.
            if (read.providers.empty() || read.providers.back().key != section) {
                for (const DialProvider& p : read.providers)
                    if (p.key == section) {
                        why = "[" + p.key + "] comes twice";
                        return false;
                    }
                read.providers.emplace_back().key = section;
                seen.push_back(0);
            }
            const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [&](const Key& known) { return known.name == key; });
            if (k == std::end(kKeys)) {
                why = "unknown key " + std::string(key);
                return false;
            }
            // For example, "card" is index 2, so its bit is 4.
            const uint32_t bit = 1u << (k - std::begin(kKeys));
            // The bit is tested before the setter runs, so a repeated key is refused even when its
            // second value is valid.
            if ((seen.back() & bit) || !k->set(value, read.providers.back())) {
                why = "bad or repeated value for " + std::string(key);
                return false;
            }
            seen.back() |= bit;
            return true;
        },
        error);
    // read_ini has already set error when it fails; check_table sets it for faults of the whole
    // table.
    if (!ok || !check_table(read, seen, error)) return false;
    table = std::move(read);
    return true;
}

// Only an unreadable file gets this fixed message; parse errors pass through from parse_dialup.
bool load_dialup(const std::string& path, DialupTable& table, std::string& error) {
    std::string text;
    if (!read_content_file(path, text)) {
        error = "cannot be read";
        return false;
    }
    return parse_dialup(text, table, error);
}

// [billing rules] -------------------------------------------------------------------------------

namespace {

// In game seconds; the night window runs from 1:00 up to, but not including, 8:00 of each game
// day.
constexpr double kDay = 86400, kHour = 3600;
constexpr double kNightFrom = 1 * kHour, kNightTo = 8 * kHour;

// Only cards 1-3 carry a night tariff; the trial card 0 and kNoCard do not.
bool is_card(int card) {
    return card >= 1 && card <= 3;
}

// Game seconds of [0, x) that fall between 1:00 and 8:00 of some day (x may be negative).
double night_before(double x) {
    // floor keeps day and into consistent for negative x, with into always in [0, kDay). For
    // example, x at day 1, 3:00 (97200) counts 7 hours for day 0 plus 2 into day 1, giving 32400;
    // x = -3600 gives -25200 + 25200 = 0. The difference of two calls gives the night seconds
    // between two times.
    const double day = std::floor(x / kDay);
    const double into = x - day * kDay;
    return day * (kNightTo - kNightFrom) + std::clamp(into - kNightFrom, 0.0, kNightTo - kNightFrom);
}

} // namespace

// night_until holds one end time per card 1-3; a time at or past it means no tariff, as does a
// zero entry at any non-negative time.
bool night_valid(const CardBalances& cards, int card, double game_seconds) {
    return is_card(card) && game_seconds < static_cast<double>(cards.night_until[card - 1]);
}

bool night_free(const CardBalances& cards, int card, double game_seconds) {
    // The time of day comes from floor, so negative game times still land in [0, kDay).
    const double into = game_seconds - kDay * std::floor(game_seconds / kDay);
    return night_valid(cards, card, game_seconds) && into >= kNightFrom && into < kNightTo;
}

double billable_seconds(const CardBalances& cards, int card, double game_from, double game_to,
                        double real_seconds) {
    // Cards other than 1-3, the trial card among them, pay every real second.
    if (real_seconds <= 0) return 0;
    if (!is_card(card)) return real_seconds;
    // A stopped clock: the whole span is as its start.
    if (game_to <= game_from) return night_free(cards, card, game_from) ? 0 : real_seconds;
    // Night seconds count only up to the tariff's end. For example, from 23:00 to 14:00 the next
    // day with the tariff ending at 4:00: until is 4:00, free is 3 of the 15 game hours, and 1500
    // real seconds bill 1500 × 12/15 = 1200.
    const double until = std::min(game_to, static_cast<double>(cards.night_until[card - 1]));
    const double free = until > game_from ? night_before(until) - night_before(game_from) : 0;
    // The real seconds are taken as spread evenly over the game span, which is why lines are
    // settled before the clock's rate changes.
    return real_seconds * (1 - free / (game_to - game_from));
}

// Cards 1-3 select their own slot; any other value, kNoCard included, selects the trial balance,
// so callers test for kNoCard first.
int64_t& balance(CardBalances& cards, int card) {
    return is_card(card) ? cards.seconds[card - 1] : cards.trial;
}

bool reaches(const LineReach& line, std::string_view host) {
    // Reach::None reaches nothing and Reach::Web everything; only a zone line tests the host.
    if (line.reach != Reach::Zone) return line.reach == Reach::Web;
    if (!host.empty() && host.back() == '.') host.remove_suffix(1); // the root's dot
    // The host must be longer than the zone, so ".free" alone is refused while "a.free" passes;
    // the comparison ignores case in CP1251.
    return host.size() > line.zone.size() &&
           text::iequals_1251(host.substr(host.size() - line.zone.size()), line.zone);
}

// [lines] ---------------------------------------------------------------------------------------

namespace {

// The texts that name a provider are built with printed instead.
constexpr char kGuest[] =
    "Модем молчит: провайдеры пускают только по паспорту. Войди в игру под своим именем.";
constexpr char kAway[] = "Нет гудка: позвонить провайдеру можно только из дома.";
constexpr char kUnknown[] = "По этому номеру никто не отвечает: провайдера с таким номером нет.";
constexpr char kClub[] = "Сеть клуба не отвечает: оплаченного времени за этим компьютером нет. Оплати "
                         "время у администратора.";
constexpr char kServerFault[] = "Связь разорвана: сбой на сервере провайдера.";
constexpr char kLineLost[] = "Связь разорвана: нет гудка в линии.";

// Why the computer at home cannot dial: the modem not connected, or the telephone line not in it.
// Null when there is a dial tone.
const char* no_dial_tone(const StoryState& story) {
    // The value 2 is the connected state for both the modem and the line, 1 the state between, and
    // any other value the absent one.
    if (story.modem == 1) return "Модем не отвечает. Он ещё в коробке: подключи его к компьютеру.";
    if (story.modem != 2) return "Модем не найден. Модем продаётся в компьютерном магазине «Бит и Байт».";
    if (story.line == 1)
        return "Нет гудка в линии. Телефонный провод лежит на полу — воткни его в модем, в гнездо LINE.";
    if (story.line != 2)
        return "Нет гудка в линии. Провод от телефонной розетки (она в зале) не подключён к модему.";
    return nullptr;
}

std::string printed(const char* pattern, const std::string& name) {
    // snprintf cuts the result to 319 bytes plus its terminator; the pattern must hold exactly one
    // %s, for the name.
    char text[320];
    std::snprintf(text, sizeof text, pattern, name.c_str());
    return text;
}

// Chosen when the card has no seconds and the night does not make the line free. Card 0 is the
// trial card. A tariff that is still valid means waiting for 1:00 would help. Otherwise the card
// is simply empty.
std::string no_time_text(const DialProvider& p, const CardBalances& cards, double game_seconds) {
    if (p.card == 0)
        return "Неверное имя пользователя или пароль: время на пробной карточке закончилось. Новые "
               "карточки продаются в киоске во дворе. Без денег — звони во Фринет.";
    if (night_valid(cards, p.card, game_seconds))
        return printed("Ночной тариф «%s» действует с 01:00 до 08:00, а минут на карточке нет. Дождись "
                       "ночи или купи карточку в киоске во дворе.",
                       p.name);
    return printed("Неверное имя пользователя или пароль: время на карточке «%s» закончилось. Новые "
                   "карточки продаются в киоске во дворе. Без денег — звони во Фринет.",
                   p.name);
}

// The same three cases as no_time_text, for a line cut while up; the night text applies when the
// tariff is still valid but its window closed at 8:00.
std::string run_out_text(const DialProvider& p, const CardBalances& cards, double game_seconds) {
    if (p.card == 0) return "Время на пробной карточке закончилось. Новые карточки — в киоске во дворе.";
    if (night_valid(cards, p.card, game_seconds))
        return printed("Ночной тариф «%s» кончился в 8:00 — связь разорвана.", p.name);
    return printed("Время на карточке «%s» закончилось. Новые карточки — в киоске во дворе.", p.name);
}

bool chance(double probability) {
    // With busy 0.35, draws below 350000 count as busy; with 0, no unsigned draw is below zero, so
    // the line is never busy.
    constexpr uint32_t kScale = 1000000;
    return random_below(kScale) < probability * kScale;
}

} // namespace

void Dialup::dial(Player& p, const dgc::Line& line) {
    // Releasing first stores any earlier line even if this dial is then refused, and keeps that
    // line out of lines_on below, so a redialler never finds his own line busy.
    release(p, true); // a redial ends the line it replaces
    CardBalances* cards = homes_.cards(p);
    // No CardBalances means no home is loaded, as for a guest.
    if (!cards) return fail(p, kGuest);
    if (!in_home(p)) return fail(p, kAway);
    if (const char* why = no_dial_tone(homes_.state(p)->story)) return fail(p, why);
    // line[1] is the number field after WDIAL.
    const DialProvider* provider = table_.by_number(line[1]);
    if (!provider) return fail(p, kUnknown);
    const TimePoint now = players_.now();
    const double game_now = clock_.seconds(now);
    const int card = provider->card;
    // Free providers skip this check, and an empty card may still dial in its free night hours.
    if (card != kNoCard && balance(*cards, card) <= 0 && !night_free(*cards, card, game_now))
        return fail(p, no_time_text(*provider, *cards, game_now));
    if ((provider->lines > 0 && lines_on(*provider) >= static_cast<size_t>(provider->lines)) ||
        chance(provider->busy))
        return fail(
            p, printed("Занято: все модемы провайдера «%s» заняты. Перезвони чуть позже.", provider->name));
    // One speed is drawn from the provider's list, which set_speeds never leaves empty.
    const int speed = provider->speeds[random_below(static_cast<uint32_t>(provider->speeds.size()))];
    // Billing starts at this moment: settled and settled_game mark the start of the first period,
    // and carry starts at 0.
    lines_[p.account] = Line{.client = p.id,
                             .provider = provider,
                             .speed = speed,
                             .up = now,
                             .settled = now,
                             .settled_game = game_now};
    LOG_DEBUG("client %u: line up on %s at %d bit/s", p.id, provider->key.c_str(), speed);
    // Nothing is charged or stored at dial time.
    players_.send(p, {"WUP", provider->key, std::to_string(speed)});
}

void Dialup::hang_up(Player& p) {
    release(p, true);
}

void Dialup::home_changed(Player& p) {
    // Only the client that holds the account's line may have it cut here.
    const auto it = lines_.find(p.account);
    if (it == lines_.end() || it->second.client != p.id) return;
    const HomeState* home = homes_.state(p);
    // The line is cut only when the dial tone is gone; other changes to the home leave it up.
    if (!home || !no_dial_tone(home->story)) return;
    // Settling first charges the card up to this moment, so the commit in cut stores it.
    settle(it->second, *homes_.cards(p));
    cut(p, kLineLost);
}

void Dialup::club(Player& p) {
    // Any home line is settled and stored before the refusal is sent.
    release(p, true);
    fail(p, kClub);
}

void Dialup::session_ended(Player& p) {
    // No commit here: the caller saves the home after this settlement.
    release(p, false);
}

void Dialup::tick() {
    const TimePoint now = players_.now();
    const double game_now = clock_.seconds(now);
    // Cuts are collected and made after the loop, because cut erases from lines_ and would break
    // the iteration.
    std::vector<std::pair<ClientId, std::string>> cuts;
    for (auto& [account, line] : lines_) {
        Player* p = players_.find(line.client);
        CardBalances* cards = p ? homes_.cards(*p) : nullptr;
        if (!cards) continue; // lines end with their sessions
        const DialProvider& provider = *line.provider;
        if (provider.card == kNoCard) {
            // A free line is limited by real time since it went up, not by settlements.
            if (provider.session_limit > 0 && seconds_between(line.up, now) >= provider.session_limit)
                cuts.emplace_back(
                    line.client,
                    printed("%s разорвал связь: бесплатная линия нужна и другим. Позвони ещё раз.",
                            provider.name));
            continue;
        }
        // Checked every second, so that a card is cut within a second of running out.
        const double left = static_cast<double>(balance(*cards, provider.card));
        // The whole seconds owed are what settle would take; when they use up the balance outside
        // the free window, the line is settled and cut. For example, 5 left and 5.3 owed gives 5 -
        // 5 = 0, so the line is cut.
        if (left - std::floor(owed(line, *cards)) <= 0 && !night_free(*cards, provider.card, game_now)) {
            settle(line, *cards);
            cuts.emplace_back(line.client, run_out_text(provider, *cards, game_now));
        } else if (seconds_between(line.settled, now) >= kSettleGap && settle(line, *cards) &&
                   !homes_.commit(*p)) {
            LOG_WARN("client %u: card time not stored; stored again later", p->id);
        }
    }
    // The loop collected only lines whose player it found.
    for (const auto& [client, text] : cuts) cut(*players_.find(client), text);
}

void Dialup::settle_all() {
    // No cut follows here: settle clamps an overdrawn card at zero, and the next tick cuts the
    // line.
    for (auto& [account, line] : lines_) {
        Player* p = players_.find(line.client);
        CardBalances* cards = p ? homes_.cards(*p) : nullptr;
        if (cards && settle(line, *cards) && !homes_.commit(*p))
            LOG_WARN("client %u: card time not stored; stored again later", p->id);
    }
}

LineReach Dialup::line_reach(int64_t account) const {
    const auto it = lines_.find(account);
    // Without a line, the default LineReach is returned, with Reach::None.
    if (it == lines_.end()) return {};
    const DialProvider& provider = *it->second.provider;
    // The views point into the provider in table_, so they live only as long as that table.
    return {provider.zone.empty() ? Reach::Web : Reach::Zone, provider.zone, provider.name, it->second.speed};
}

size_t Dialup::lines_on(const DialProvider& provider) const {
    // Compares pointers, so only lines on this exact table entry are counted.
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const auto& l) { return l.second.provider == &provider; }));
}

double Dialup::owed(const Line& line, const CardBalances& cards) const {
    const TimePoint now = players_.now();
    // carry is the fraction left by the previous settle, so fractions are not lost across
    // settlements.
    return line.carry + billable_seconds(cards, line.provider->card, line.settled_game, clock_.seconds(now),
                                         seconds_between(line.settled, now));
}

bool Dialup::settle(Line& line, CardBalances& cards) {
    // owed must be taken before settled moves, since it measures from the old settlement.
    const double due = owed(line, cards);
    line.settled = players_.now();
    line.settled_game = clock_.seconds(line.settled);
    // A free line still has its settlement times moved, but there is no card to charge.
    if (line.provider->card == kNoCard) return false;
    // Only whole seconds are charged: 7.6 owed takes 7 and carries 0.6.
    const double whole = std::floor(due);
    line.carry = due - whole;
    int64_t& left = balance(cards, line.provider->card);
    const int64_t before = left;
    // Clamped at zero, so the balance never goes negative even when more is owed.
    left = std::max<int64_t>(0, left - static_cast<int64_t>(whole));
    // Callers commit only on true, so a settlement that charged nothing writes nothing.
    return left != before;
}

void Dialup::cut(Player& p, const std::string& text) {
    // What the client is told of its card has been stored; otherwise only that the line is gone.
    const bool stored = lines_.at(p.account).provider->card == kNoCard || homes_.commit(p);
    lines_.erase(p.account);
    // WDOWN is sent even when storing failed; only its text differs.
    players_.send(p, {"WDOWN", "-", stored ? text : std::string(kServerFault)});
}

void Dialup::release(Player& p, bool store) {
    const auto it = lines_.find(p.account);
    // Another client on the same account does not end this line.
    if (it == lines_.end() || it->second.client != p.id) return;
    CardBalances* cards = homes_.cards(p);
    // Stored only when asked and only when the balance changed.
    if (cards && settle(it->second, *cards) && store && !homes_.commit(p))
        LOG_WARN("client %u: card time not stored; stored again later", p.id);
    lines_.erase(it);
}

void Dialup::fail(Player& p, std::string_view text) {
    players_.send(p, {"WFAIL", text});
}
