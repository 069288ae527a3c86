/*
 * Holds the dial-up rules with no drawing, sound or network of their own. Each step updates Modem,
 * Cards or Billing by reference and returns Effects or text for the caller to carry out. A dial
 * goes through dial (WDIAL queued, state Dialling), then frame, which advances the modem clock,
 * and on_line, which takes WUP, WFAIL, WDOWN and WPAGE. The modem connects once the clock passes
 * kHandshake with the line up and a speed known, or fails through the busy or no-answer paths.
 * hang_up returns the modem to Offline from anywhere. Card balances come from the home state's
 * string through read_cards; bill spends them and the download helpers pace data by the connected
 * speed.
 */
#include "game/pc/dialup/dialup_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dialup {

namespace {

// Index 0 is the trial card and 1 to kCards−1 are bought cards, as is_card expects. Each row holds
// the name, the number as shown, the number as dialled (digits only), the user name, a note, four
// numbers and a colour.
const std::array<Provider, kCards> kProviders{{
    {"Карточка «Пробный час»", "8-800-200-20-01", "8-800-200-20-01", "guest4417", "", {0, 0, 0, 0}, 0},
    {"Комета-Телеком",
     "23-23-23",
     "232323",
     "kometa7731",
     "дёшево, но часто «занято», 9600–19200",
     {25, 40, 70, 90},
     0xC04020},
    {"Сеть-Плюс",
     "55-55-01",
     "555501",
     "splus40218",
     "надёжно, до 31200 бит/с",
     {40, 60, 110, 130},
     0x2060B0},
    {"ЭлитНет",
     "8-800-777-00-00",
     "88007770000",
     "elit-0995",
     "быстро, без «занято», до 46000",
     {0, 90, 160, 200},
     0x208040},
}};
const Provider kFree{"Фринет — бесплатно", "52-00-52", "52-00-52", "", "", {0, 0, 0, 0}, 0};

// Times on the modem clock, in seconds from the dial. After a WFAIL the busy tone starts at 2.9 s
// and lasts 2.8 s. Without a WUP by 4.4 s the dial fails. With the line up but no usable speed, it
// gives up at 20.5 s.
constexpr float kBusyAfter = 2.9f, kBusyTone = 2.8f, kNoAnswerAfter = 4.4f, kGiveUp = 20.5f;
// stage_line switches from dialling to the password check at 7.6 s and to registering at 12.8 s.
constexpr float kDialStage = 7.6f, kCheckStage = 12.8f;
// Redial waits: 4 s after a new server session, 3 s between checks while the link is down, 5 s
// after a failed redial. kRedialAttempts caps the redials.
constexpr float kRedialFirst = 4, kRedialWait = 3, kRedialRetry = 5;
constexpr int kRedialAttempts = 2;
// Nine digits is at most 999,999,999, which still fits an int.
constexpr int kMaxSpeedDigits = 9;

constexpr char kNoAnswer[] =
    "Удалённый компьютер не отвечает. Нет связи с сервером провайдера: попробуй позже.";
constexpr char kNoReply[] = "Нет ответа.";
constexpr char kDropped[] = "Связь разорвана.";
constexpr char kCarrierLost[] = "Связь разорвана: модем потерял несущую.";
constexpr char kLineGone[] = "Связь с провайдером потеряна: сервер больше не держит линию. Позвони заново.";

bool is_card(int card) {
    // Card 0 and anything out of range are not bought cards; callers treat them as the trial card.
    return card >= 1 && card < kCards;
}

int minutes_up(int seconds) {
    // Rounds up, so 61 s shows as 2 min. Zero or less shows 0.
    return seconds > 0 ? (seconds + 59) / 60 : 0;
}

double hour_of(double game_seconds) {
    // The floor keeps the remainder in [0, kDay) for negative times too, so the hour never goes
    // below 0.
    return (game_seconds - kDay * std::floor(game_seconds / kDay)) / 3600;
}

std::string printed(const char* pattern, auto... args) {
    char text[256];
    // Results longer than the 255 characters the buffer holds are cut short.
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string_view cut(std::string_view text, size_t max) {
    return text.substr(0, std::min(text.size(), max));
}

void add_send(Effects& e, const Outgoing& out) {
    // Sends beyond the array's capacity are dropped silently.
    if (e.sends < static_cast<int>(e.send.size())) e.send[e.sends++] = out;
}

void fail_dial(Modem& m, Effects& e, const char* text) {
    m.state = State::Offline;
    // failure_stage goes back to 0 so the next dial starts without a busy stage.
    m.failure_stage = 0;
    e.error_title = kErrorTitle;
    e.error_text = text;
}

} // namespace

const Provider& card_provider(int card) {
    // Any number outside 1..kCards−1 falls back to the trial card's row.
    return kProviders[is_card(card) ? card : 0];
}
const Provider& free_provider() {
    return kFree;
}

std::string free_provider_note() {
    return "Без логина и пароля. Только сайты зоны " + std::string(kFreeZone) +
           ", линий мало — могут отключить.";
}

int Cards::left(int card) const {
    // Card 0 and out-of-range numbers read the trial balance.
    return is_card(card) ? seconds[card - 1] : trial;
}

bool Cards::night_valid(int card, double game_seconds) const {
    return is_card(card) && game_seconds < night_until[card - 1];
}

bool Cards::night_free(int card, double game_seconds) const {
    const double hour = hour_of(game_seconds);
    // Night use is free only between 01:00 and 08:00 and only while the card's night tariff is
    // still valid.
    return night_valid(card, game_seconds) && hour >= 1 && hour < 8;
}

int Cards::nights_left(int card, double game_seconds) const {
    if (!night_valid(card, game_seconds)) return 0;
    // Rounds up: 1.2 days of validity left counts as 2 nights.
    return static_cast<int>(std::ceil((night_until[card - 1] - game_seconds) / kDay));
}

namespace {

// The leading digits of a field (at most 12 are read); a sign or anything else reads as 0.
int64_t leading_number(std::string_view text) {
    int64_t value = 0;
    for (size_t i = 0; i < text.size() && i < 12 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

Cards read_cards(int trial, std::string_view list) {
    Cards cards;
    cards.trial = std::max(0, trial);
    // The list reads as comma-separated "seconds:night_until" pairs, one per bought card in order.
    // For example, "600:0,3600" gives card 1 600 s with no night tariff and card 2 3600 s. Missing
    // pairs keep their defaults, and extra pairs are ignored.
    for (size_t i = 0; i < cards.seconds.size() && !list.empty(); ++i) {
        const size_t comma = list.find(',');
        const std::string_view pair = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const size_t colon = pair.find(':');
        // Capped at 1e9 before narrowing to int.
        cards.seconds[i] = static_cast<int>(std::min<int64_t>(leading_number(pair), 1'000'000'000));
        if (colon != std::string_view::npos)
            cards.night_until[i] = static_cast<double>(leading_number(pair.substr(colon + 1)));
    }
    return cards;
}

EntryList connection_list(const Cards& cards, double game_seconds) {
    EntryList list;
    bool any_card = false;
    for (int card = 1; card < kCards; ++card)
        any_card = any_card || cards.left(card) > 0 || cards.night_valid(card, game_seconds);
    // The trial entry is listed while it has time, and also when no bought card is usable, so
    // there is always a card entry to try.
    if (cards.trial > 0 || !any_card) list.items[list.count++] = {Kind::Card, 0};
    for (int card = 1; card < kCards; ++card)
        if (cards.left(card) > 0 || cards.night_valid(card, game_seconds))
            list.items[list.count++] = {Kind::Card, card};
    // The free provider is always last. For example, with no trial time and 600 s on card 2, the
    // list is card 2 then free.
    list.items[list.count++] = {Kind::Free, 0};
    return list;
}

const char* number_shown(const Entry& entry) {
    return entry.kind == Kind::Card ? card_provider(entry.card).number_shown : kFree.number_shown;
}

const char* number_dialled(const Entry& entry) {
    return entry.kind == Kind::Card ? card_provider(entry.card).number_dialled : kFree.number_dialled;
}

BalanceLine balance_line(const Cards& cards, int card, double game_seconds) {
    const int left = std::max(0, cards.left(card));
    const bool night = cards.night_valid(card, game_seconds);
    // Three cases: night tariff only (never flagged empty), minutes plus night tariff, or minutes
    // alone. Only the last, with 0 left, is flagged empty. For example, 90 s left shows "2 мин".
    if (night && left == 0)
        return {printed("Ночной тариф: с 01:00 до 08:00, ещё %d ноч.", cards.nights_left(card, game_seconds)),
                false};
    if (night) return {printed("На карточке: %d мин  ·  ночь 01–08 бесплатно", minutes_up(left)), false};
    return {printed("На карточке: %d мин", minutes_up(left)), left == 0};
}

Refusal check_dial(const DialSetting& s, const Entry& entry, const Cards& cards) {
    // Checks run in a fixed order and the first one that fails gives the refusal: seat, modem,
    // line, trial time, then the server link. For modem and line, 2 is ready and 1 is the half-way
    // state.
    if (s.seat == Seat::ClubComputer) return Refusal::ClubComputer;
    if (s.seat == Seat::ClubLaptop) return Refusal::ClubLaptop;
    if (s.modem != 2) return s.modem == 1 ? Refusal::ModemInBox : Refusal::NoModem;
    if (s.line != 2) return s.line == 1 ? Refusal::CableOnFloor : Refusal::CableNotPlugged;
    if (entry.kind == Kind::Card && entry.card == 0 && cards.trial <= 0) return Refusal::TrialUsedUp;
    if (!s.link_connected) return Refusal::NoServer;
    return Refusal::None;
}

const char* refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "";
        case Refusal::ClubComputer:
            return "Модем здесь не нужен: компьютер клуба подключён к сети. Если связи нет — закончилось "
                   "оплаченное время.";
        case Refusal::ClubLaptop:
            return "Нет гудка в линии: ноутбук не подключён к телефонной розетке. В клубе «Арена» ноутбук "
                   "выходит в Интернет по сети клуба.";
        case Refusal::ModemInBox:
            return "Модем не отвечает. Он ещё в коробке: подключи его к компьютеру.";
        case Refusal::NoModem:
            return "Модем не найден. Модем продаётся в компьютерном магазине «Бит и Байт».";
        case Refusal::CableOnFloor:
            return "Нет гудка в линии. Телефонный провод лежит на полу — воткни его в модем, в гнездо LINE.";
        case Refusal::CableNotPlugged:
            return "Нет гудка в линии. Провод от телефонной розетки (она в зале) не подключён к модему.";
        case Refusal::TrialUsedUp:
            return "Неверное имя пользователя или пароль: время на карточке закончилось. Новые карточки "
                   "продаются в киоске во дворе. Без денег — звони во Фринет.";
        case Refusal::NoServer:
            return "Удалённый компьютер не отвечает (нет связи с игровым сервером). Попробуй чуть позже.";
    }
    return "";
}

size_t Outgoing::fields(std::array<std::string_view, 2>& out) const {
    // A default Outgoing with no name gives no fields, so apply sends nothing for it.
    if (name.empty()) return 0;
    out[0] = name;
    if (name != "WDIAL") return 1;
    out[1] = number;
    return 2;
}

Outgoing wdial(std::string_view number) {
    return {"WDIAL", number};
}
Outgoing whang() {
    return {"WHANG", {}};
}
Outgoing wclub() {
    return {"WCLUB", {}};
}

LineEvent parse_line(const dgc::Line& line) {
    LineEvent event;
    const std::string_view name = line.name();
    if (name == "WUP") {
        // A WUP with fewer than three fields is ignored.
        if (line.size() < 3) return event;
        event.kind = LineKind::Up;
        const std::string_view field = line[2];
        size_t digits = 0;
        while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
        // A speed field that starts with no digit or has more than nine digits leaves event.speed
        // at its default, and on_line then sets the modem's speed only when event.speed is not
        // negative.
        if (digits > 0 && digits <= kMaxSpeedDigits) {
            int speed = 0;
            for (size_t i = 0; i < digits; ++i) speed = speed * 10 + (field[i] - '0');
            event.speed = speed;
        }
    } else if (name == "WFAIL") {
        event.kind = LineKind::Fail;
        event.text = cut(line[1], kFailureTextMax);
    } else if (name == "WDOWN") {
        event.kind = LineKind::Down;
        event.text = cut(line[2], kFailureTextMax);
    } else if (name == "WPAGE") {
        // A WPAGE whose fourth field is "0" means the page is gone; every other WPAGE is an
        // ordinary page.
        event.kind = line.size() >= 4 && line[3] == "0" ? LineKind::PageGone : LineKind::Page;
    }
    return event;
}

std::string_view current_number(const Modem& m) {
    return m.kind == Kind::Card ? card_provider(m.card).number_dialled : kFree.number_dialled;
}

std::string_view start_page(Kind kind) {
    return kind == Kind::Free ? kFreeStartPage : kStartPage;
}

Effects dial(Modem& m, const Entry& entry) {
    Effects e;
    // Every connection field is reset. A redial_timer of −1 means no redial is pending.
    m.state = State::Dialling;
    m.clock = 0;
    m.online = 0;
    m.kind = entry.kind;
    m.card = entry.kind == Kind::Card ? entry.card : 0;
    m.line_up = false;
    m.speed = 0;
    m.failure_stage = 0;
    m.redial_timer = -1;
    m.redial_count = 0;
    e.play = kSoundHandshake;
    e.volume = 0.7f;
    add_send(e, wdial(number_dialled(entry)));
    return e;
}

Effects hang_up(Modem& m, std::string_view text) {
    Effects e;
    // A no-op while off-line, so it never sends a second WHANG or overwrites a notice still
    // waiting.
    if (m.state == State::Offline) return e;
    m.state = State::Offline;
    m.line_up = false;
    m.failure_stage = 0;
    m.clock = 0;
    m.online = 0;
    // A redial left running would dial again on the next connection.
    m.redial_timer = -1;
    m.redial_count = 0;
    e.stop_handshake = e.stop_busy = true;
    add_send(e, whang());
    if (!text.empty()) {
        // The notice is kept until take_notice hands it over once.
        m.notice = cut(text, kNoticeMax);
        m.notice_pending = true;
    }
    return e;
}

std::string take_notice(Modem& m) {
    if (!m.notice_pending) return {};
    m.notice_pending = false;
    return m.notice;
}

Effects club_network(Modem& m, bool on, bool link_connected) {
    // Always drops the current connection first. Joining the club network needs it switched on and
    // the server link up.
    Effects e = hang_up(m, "");
    if (!on || !link_connected) return e;
    m.state = State::Dialling;
    // The club dial starts at kClubStart on the clock rather than 0, and frame skips the busy and
    // no-answer stages for it.
    m.clock = kClubStart;
    m.kind = Kind::Club;
    m.card = 0;
    m.online = 0;
    m.line_up = false;
    m.speed = 0;
    m.failure_stage = 0;
    add_send(e, wclub());
    return e;
}

Effects server_session(Modem& m) {
    // A new server session mid-dial loses the carrier. For a live connection it schedules a redial
    // in kRedialFirst seconds.
    if (m.state == State::Dialling) return hang_up(m, kCarrierLost);
    if (m.state == State::Connected) {
        m.redial_timer = kRedialFirst;
        m.redial_count = 0;
    }
    return {};
}

namespace {

void connect(Modem& m, Effects& e) {
    m.state = State::Connected;
    m.online = 0;
    e.connected = true;
    e.play = kSoundConnected;
    e.volume = 0.3f;
}

void redial_frame(Modem& m, Effects& e, float dt, bool link_connected) {
    // When the timer runs out with the link up, the redial is sent and the timer stops until WUP
    // or WFAIL. With the link down it checks again in 3 s. Either way the attempt count goes up.
    if (m.redial_timer < 0) return;
    m.redial_timer -= dt;
    if (m.redial_timer > 0) return;
    if (link_connected) {
        // The club network has no number: it rejoins as it joined.
        add_send(e, m.kind == Kind::Club ? wclub() : wdial(current_number(m)));
        m.redial_timer = -1;
    } else {
        m.redial_timer = kRedialWait;
    }
    ++m.redial_count;
}

} // namespace

Effects frame(Modem& m, float dt, bool link_connected) {
    Effects e;
    if (m.state == State::Connected) {
        // online counts connected time for the status line, even during a redial.
        m.online += dt;
        redial_frame(m, e, dt, link_connected);
        return e;
    }
    if (m.state != State::Dialling) return e;
    m.clock += dt;
    if (m.kind != Kind::Club) {
        // Busy path example: a WFAIL at 1.0 s starts the busy tone at 2.9 s and fails the dial at
        // 5.7 s. A WFAIL at 3.5 s starts the tone that frame and fails at 6.3 s.
        if (m.failure_stage == 1 && m.clock >= kBusyAfter) {
            e.stop_handshake = true;
            e.play = kSoundBusy;
            e.volume = 0.7f;
            m.failure_stage = 2;
            m.busy_began = m.clock;
        } else if (m.failure_stage == 2 && m.clock - m.busy_began >= kBusyTone) {
            e.stop_busy = true;
            fail_dial(m, e, m.failure_text.c_str());
            return e;
        }
        // No WUP and no WFAIL by 4.4 s means no answer.
        if (m.failure_stage == 0 && !m.line_up && m.clock >= kNoAnswerAfter) {
            e.stop_handshake = true;
            fail_dial(m, e, kNoAnswer);
            return e;
        }
        // A busy signal under way is not a connection, even after WUP.
        if (m.failure_stage != 0) return e;
    }
    if (m.clock < kHandshake) return e;
    // The connection opens only after kHandshake and with a known speed. A line up with no speed
    // waits until 20.5 s and then fails.
    if (m.line_up && m.speed > 0) {
        connect(m, e);
    } else if (m.clock >= kGiveUp) {
        fail_dial(m, e, kNoAnswer);
        e.play = kSoundNoAnswer;
        e.volume = 0.25f;
    }
    return e;
}

Effects on_line(Modem& m, const LineEvent& event, Seat seat) {
    Effects e;
    switch (event.kind) {
        case LineKind::Other:
            break;
        case LineKind::Up:
            if (m.state == State::Dialling) {
                m.line_up = true;
                // A WUP during a dial only marks the line. The connection itself comes in frame,
                // after the handshake time.
                if (event.speed >= 0) m.speed = event.speed;
            } else if (m.state == State::Connected && m.redial_pending()) {
                m.redial_count = 0;
                m.redial_timer = -1;
            }
            break;
        case LineKind::Fail:
            // Only the first WFAIL of a dial counts; later ones cannot restart the busy stage.
            if (m.state == State::Dialling && m.failure_stage == 0) {
                m.failure_stage = 1;
                m.failure_text = event.text.empty() ? std::string_view(kNoReply) : event.text;
            } else if (m.state == State::Connected && m.redial_pending()) {
                // Redial limit example: server_session sets the count to 0, and the first redial
                // sent makes it 1. A WFAIL then retries in 5 s; the second send makes it 2, and a
                // WFAIL then hangs up. Each wait with the link down also adds to the count.
                if (m.redial_count < kRedialAttempts)
                    m.redial_timer = kRedialRetry;
                else
                    e = hang_up(m, event.text.empty() ? std::string_view(kDropped) : event.text);
            }
            break;
        case LineKind::Down:
            if (m.state != State::Offline) {
                const std::string_view text = event.text.empty() ? std::string_view(kDropped) : event.text;
                e = hang_up(m, text);
                // Away from home the drop is also shown at once in an error box, besides the
                // notice.
                if (seat != Seat::Home) {
                    e.error_title = kClubErrorTitle;
                    e.error_text = text;
                }
            }
            break;
        case LineKind::PageGone:
            if (m.state == State::Connected) {
                // A lost page while connected means the server no longer holds the line, unless a
                // redial is already under way. Off-line or while dialling, the line goes on to the
                // browser.
                if (!m.redial_pending()) e = hang_up(m, kLineGone);
            } else {
                e.pass_on = true;
            }
            break;
        case LineKind::Page:
            e.pass_on = true;
            break;
    }
    return e;
}

const char* window_title(const Modem& m) {
    if (m.state == State::Offline) return "Удалённый доступ";
    return m.kind == Kind::Free ? "Подключение к Фринету" : "Подключение к Интернету";
}

std::string stage_line(const Modem& m) {
    // The stage text follows the clock: dialling before 7.6 s, the password check before 12.8 s,
    // then registering.
    if (m.clock < kDialStage)
        return "Набор номера " +
               std::string(m.kind == Kind::Card ? card_provider(m.card).number_shown : kFree.number_shown) +
               "...";
    if (m.clock < kCheckStage) return "Проверка имени пользователя и пароля...";
    return "Регистрация компьютера в сети...";
}

float progress(const Modem& m) {
    return std::clamp(m.clock / kHandshake, 0.0f, 1.0f);
}

std::string speed_line(const Modem& m) {
    return printed("Соединено на скорости %d бит/с", m.speed);
}

std::string online_line(const Modem& m, const Cards& cards, double game_seconds) {
    // Whole seconds, never negative: 125.7 s shows as 2:05.
    const int whole = static_cast<int>(std::max(0.0f, m.online));
    const int minutes = whole / 60, seconds = whole % 60;
    if (m.kind == Kind::Card && cards.night_free(m.card, game_seconds))
        return printed("На связи: %d:%02d   ·   %s, ночной тариф", minutes, seconds,
                       card_provider(m.card).name);
    if (m.kind == Kind::Card)
        return printed("На связи: %d:%02d   ·   на карточке: %d мин", minutes, seconds,
                       minutes_up(cards.left(m.card)));
    return printed("На связи: %d:%02d   ·   Фринет, бесплатно", minutes, seconds);
}

TrayIcon tray_icon(const Modem& m, double running_time) {
    TrayIcon icon;
    icon.shown = m.state != State::Offline;
    if (m.state == State::Connected)
        icon.lit = static_cast<int>(static_cast<int64_t>(std::floor(running_time * 5)) % 2);
    return icon;
}

BillResult bill(Billing& billing, Cards& cards, int card, double game_seconds, float dt) {
    BillResult r;
    if (dt > 0) billing.accumulated += dt;
    // At most one period is billed per call; time beyond one period stays in accumulated for later
    // calls. Every period is reported, including free night periods, but those are not charged.
    if (billing.accumulated < kBillPeriod) return r;
    billing.accumulated -= kBillPeriod;
    r.report = true;
    if (cards.night_free(card, game_seconds)) return r;
    int& balance = is_card(card) ? cards.seconds[card - 1] : cards.trial;
    const int before = balance;
    // Never below zero: a card that had less than a period left is simply empty.
    balance = std::max(0, balance - static_cast<int>(kBillPeriod));
    // Warns when a charge brings the balance down across the 5-minute or the 1-minute mark.
    if ((before > 300 && balance > 270 && balance <= 300) || (before > 60 && balance > 30 && balance <= 60))
        r.message = printed("На карточке осталось %d мин. Когда время кончится, модем положит трубку.",
                            minutes_up(balance));
    if (balance > 0) return r;
    r.hang = true;
    if (!is_card(card))
        r.hang_text = "Время на пробной карточке закончилось. Новые карточки — в киоске во дворе.";
    else if (cards.night_valid(card, game_seconds))
        r.hang_text =
            printed("Ночной тариф «%s» кончился в 8:00 — связь разорвана.", card_provider(card).name);
    else
        r.hang_text = printed("Время на карточке «%s» закончилось. Новые карточки — в киоске во дворе.",
                              card_provider(card).name);
    return r;
}

double bytes_per_second(int speed) {
    // Ten bits per byte with 85% efficiency: 28800 bit/s gives 2448 bytes/s.
    return speed > 0 ? speed / 10.0 * 0.85 : 0;
}

int64_t Pacer::release(double dt, int speed) {
    if (!(dt > 0)) return 0;
    carry += dt * bytes_per_second(speed);
    // The fraction carries over: at 2448 B/s a 0.016 s frame gives 39.168, so 39 bytes are
    // released and 0.168 is kept.
    const double whole = std::floor(carry);
    carry -= whole;
    return static_cast<int64_t>(whole);
}

DownloadStep advance_download(Download& d, float dt, bool connected, int speed) {
    // Only state 1 advances. Losing the connection moves it to 3. Reaching the total clamps done
    // and moves it to 2, reported once as Done.
    if (d.state != 1) return DownloadStep::None;
    if (!connected) {
        d.state = 3;
        return DownloadStep::Broken;
    }
    if (dt > 0) d.done += dt * bytes_per_second(speed);
    if (d.done < d.total) return DownloadStep::None;
    d.done = d.total;
    d.state = 2;
    return DownloadStep::Done;
}

} // namespace dialup
