// Dial-up networking without drawing or sockets: the connections and their texts, the checks before
// a dial, the modem's dialling machine, redial after a server reconnect, the card billing the game
// shows (the server bills for real), the modem's pace for transfers, and the DGC/1 lines of the line.
// Every event returns Effects: what the window, the sound and the link should do.
#pragma once

#include "common/dgc.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dialup {

enum class State : int { Offline = 0, Dialling = 1, Connected = 2 };
enum class Kind : int { None = 0, Free = 1, Card = 2, Club = 3 };
// Where the computer is.
enum class Seat : int { Home = 0, ClubComputer = 1, ClubLaptop = 2 };

// [Providers]
inline constexpr int kCards = 4; // 0 is the trial card
struct Provider {
    const char* name;
    const char* number_shown;
    const char* number_dialled;
    const char* user; // empty for the free provider
    const char* note;
    std::array<int, 4> prices; // roubles of the kiosk's variants "3", "5", "10", "n" (0: not sold)
    uint32_t colour;
};
// card 0-3; out-of-range numbers read as the trial card.
const Provider& card_provider(int card);
const Provider& free_provider();                       // its note is free_provider_note()
inline constexpr std::string_view kFreeZone = ".free"; // the top-level name of the free sites
std::string free_provider_note();
inline constexpr std::string_view kFreeStartPage = "http://www.frinet.free/";
inline constexpr std::string_view kStartPage = "http://www.start.net/";

inline constexpr double kDay = 86400;
// [Cards], as the home state gives them; card numbers outside 1-3 read as the trial card.
struct Cards {
    int trial = 0;                       // seconds left on the trial card
    std::array<int, 3> seconds{};        // cards 1-3
    std::array<double, 3> night_until{}; // game seconds until which each card's night tariff runs

    int left(int card) const;
    // Card 1-3 whose night tariff has not ended yet.
    bool night_valid(int card, double game_seconds) const;
    // The tariff makes the line free now: valid and the game hour within 1:00-8:00.
    bool night_free(int card, double game_seconds) const;
    // Whole nights left, counted back from the tariff's end.
    int nights_left(int card, double game_seconds) const;
};
// The balances as the home state sends them: the trial card's seconds, and up to three "seconds:night
// end" pairs separated by commas for cards 1-3. What cannot be read, or is negative, counts as 0.
Cards read_cards(int trial, std::string_view list);

// [Connection list]
struct Entry {
    Kind kind = Kind::Free;
    int card = 0; // for Kind::Card
    bool operator==(const Entry&) const = default;
};
struct EntryList {
    std::array<Entry, 5> items{};
    int count = 0;
};
EntryList connection_list(const Cards& cards, double game_seconds);
const char* number_shown(const Entry& entry);
const char* number_dialled(const Entry& entry);

struct BalanceLine {
    std::string text;
    bool empty = false; // nothing left: drawn dark red
};
BalanceLine balance_line(const Cards& cards, int card, double game_seconds);

// [Checks before dialling], in their order; the first that fails refuses the dial.
inline constexpr char kErrorTitle[] = "Ошибка удалённого доступа";
inline constexpr char kClubErrorTitle[] = "Сеть";
struct DialSetting {
    Seat seat = Seat::Home;
    int modem = 0; // 0 none, 1 still in its box, 2 connected
    int line = 0;  // 0 at the wall telephone, 1 lying on the floor, 2 plugged into the modem
    bool link_connected = false;
};
enum class Refusal : int {
    None,
    ClubComputer,
    ClubLaptop,
    ModemInBox,
    NoModem,
    CableOnFloor,
    CableNotPlugged,
    TrialUsedUp,
    NoServer
};
Refusal check_dial(const DialSetting& setting, const Entry& entry, const Cards& cards);
const char* refusal_text(Refusal refusal); // empty for None

// [Lines sent]
struct Outgoing {
    std::string_view name;   // "WDIAL", "WHANG" or "WCLUB"; empty: none
    std::string_view number; // WDIAL's number (provider data, static)
    // The line's fields; returns how many.
    size_t fields(std::array<std::string_view, 2>& out) const;
    bool operator==(const Outgoing&) const = default;
};
Outgoing wdial(std::string_view number);
Outgoing whang();
Outgoing wclub();

// [Lines received]
enum class LineKind : int { Other, Up, Fail, Down, PageGone, Page };
struct LineEvent {
    LineKind kind = LineKind::Other;
    int speed = -1;        // WUP: the leading digits of field 2; -1 when none or too many
    std::string_view text; // WFAIL field 1, WDOWN field 2 (views into the line), cut to 199 characters
};
// Malformed lines (WUP with fewer than three fields) read as Other.
LineEvent parse_line(const dgc::Line& line);

// [The modem]
inline constexpr float kHandshake = 14.5f; // the dial connects at this clock
inline constexpr float kClubStart = 13.3f;
inline constexpr size_t kFailureTextMax = 199, kNoticeMax = 159;
struct Modem {
    State state = State::Offline;
    Kind kind = Kind::None;
    int card = 0;
    float clock = 0;  // seconds since the dial began
    float online = 0; // seconds since the line connected
    bool line_up = false;
    int speed = 0; // bit/s
    int failure_stage = 0;
    float busy_began = 0;
    std::string failure_text;
    float redial_timer = -1; // off below 0
    int redial_count = 0;
    std::string notice; // the last disconnect notice, read once by the home
    bool notice_pending = false;

    bool redial_pending() const { return redial_timer >= 0 || redial_count > 0; }
};

// Sound numbers of the game's sound table.
inline constexpr int kSoundSelect = 4, kSoundHandshake = 6, kSoundNoAnswer = 35, kSoundConnected = 36,
                     kSoundNotice = 48, kSoundBusy = 50;

struct Effects {
    bool stop_handshake = false, stop_busy = false; // stops come before the sound started
    int play = 0;                                   // sound to start; 0: none
    float volume = 0;
    std::array<Outgoing, 2> send{};
    int sends = 0;
    bool connected = false; // the window closes and the browser opens the start page
    const char* error_title = nullptr;
    std::string error_text;
    bool pass_on = false; // the line goes on to the browser
};

// Starts a dial that check_dial allowed.
Effects dial(Modem& modem, const Entry& entry);
// Drops the line when not off-line; a non-empty text becomes the disconnect notice.
Effects hang_up(Modem& modem, std::string_view text);
Effects club_network(Modem& modem, bool on, bool link_connected);
// A new server connection.
Effects server_session(Modem& modem);
Effects frame(Modem& modem, float dt, bool link_connected);
Effects on_line(Modem& modem, const LineEvent& event, Seat seat);
// The pending disconnect notice once (empty when none).
std::string take_notice(Modem& modem);
std::string_view current_number(const Modem& modem);
std::string_view start_page(Kind kind);

// [Window texts]
const char* window_title(const Modem& modem);
// The dialling stage line and the progress bar's fraction.
std::string stage_line(const Modem& modem);
float progress(const Modem& modem);
std::string speed_line(const Modem& modem);
std::string online_line(const Modem& modem, const Cards& cards, double game_seconds);
inline constexpr char kBrowserHint[] = "Теперь открой «Интернет Обозреватель» на рабочем столе.";

// [Tray]: the two-monitor icon while connecting or connected; a click opens the window.
struct TrayIcon {
    bool shown = false;
    int lit = -1; // the lit monitor, 0 or 1, alternating five times a second while connected; -1: none
};
inline constexpr int kTrayExtraWidth = 22;
TrayIcon tray_icon(const Modem& modem, double running_time);

// [Billing] of card time while connected on a card; each call settles at most one 30-s period.
inline constexpr float kBillPeriod = 30;
struct Billing {
    float accumulated = 0; // real seconds
};
struct BillResult {
    bool report = false; // HACT "online" "30" [card] (no card number for the trial card)
    std::string message; // game message about the minutes left
    bool hang = false;   // the card ran out: hang_up(hang_text)
    std::string hang_text;
};
BillResult bill(Billing& billing, Cards& cards, int card, double game_seconds, float dt);

// [Modem pace]: bits/s / 10 start and stop bits, 85 % of it for data.
double bytes_per_second(int speed);
// Hands out whole bytes as time passes and keeps the fraction; one per consumer.
struct Pacer {
    double carry = 0;
    int64_t release(double dt, int speed);
};
struct Download {
    int state = 0; // 1 running, 2 done, 3 broken
    double done = 0, total = 0;
};
enum class DownloadStep : int { None, Done, Broken };
// Done plays kSoundConnected at 0.3; Broken shows kDownloadBroken.
DownloadStep advance_download(Download& download, float dt, bool connected, int speed);
inline constexpr char kDownloadBroken[] = "Загрузка прервана: связь с Интернетом потеряна.";

} // namespace dialup
