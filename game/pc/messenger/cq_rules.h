// The messenger's rules as plain data and functions: the contact list and its refresh, the message
// log, the search with its pages, the per-frame step that announces the player and keeps the list
// fresh, the server's replies and the texts the window shows. Nothing here draws; the line and the
// sounds are reached through a Host.
//
// Index: [Limits] [State] [Host] [Program] [Frame] [Replies] [Commands] [Texts]
#pragma once

#include "common/dgc.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cq {

// [Limits]
constexpr size_t kContactLimit = 60, kNameLimit = 19, kLogLimit = 80, kLogTextLimit = 219;
constexpr size_t kResultLimit = 10, kNoticeLimit = 99, kMessageLimit = 190, kAddLimit = 18, kQueryLimit = 16;
constexpr int kUnreadLimit = 999;
constexpr double kListEvery = 20, kBlinkSeconds = 3;
constexpr int kSoundOnline = 36, kSoundMessage = 9, kSoundSent = 4, kSoundError = 35;

// [State]
struct Contact {
    int uin = 0;
    std::string name;
    bool online = false;
    int unread = 0;
};

struct LogLine {
    int uin = 0;       // the contact the line belongs to
    bool sent = false; // false: received
    std::string text;  // "name: text" or "Я: text"
};

struct Result {
    int uin = 0;
    std::string name;
    bool online = false, in_list = false;
};

struct Search {
    bool open = false;     // the dialog is up
    bool waiting = false;  // a CQFIND has no answer yet
    bool answered = false; // results (maybe none) are shown
    std::string query;     // what the shown results and their pages answer
    int page = 0, pages = 0, total = 0;
    std::vector<Result> results;
};

struct Messenger {
    bool running = false, hidden = false;
    bool announced = false; // CQON went out on this connection
    bool listed = false;    // a contact list arrived since
    int own_uin = 0;        // 0 until the server names it
    std::vector<Contact> contacts;
    int selected = 0; // the selected contact's UIN, 0 for none
    std::deque<LogLine> log;
    Search search;
    std::string notice;
    double since_list = 0; // seconds since CQLIST was asked for
    double blink = 0;      // seconds the window still blinks
};

// [Host]: what the rules ask of the game around them.
class Host {
  public:
    virtual ~Host() = default;
    // Only called while line_up().
    virtual void send(std::span<const std::string_view> fields) = 0;
    virtual void play(int sound, float volume) = 0;
    // The dial-up line is connected.
    virtual bool line_up() const = 0;
};

// [Program]
void start(Messenger& m);
// Closing: CQOFF when the line is up, and everything of the run is forgotten.
void stop(Messenger& m, Host& host);
// Minimised or shown again; shown, the open conversation counts as read.
void set_hidden(Messenger& m, bool hidden);
// The contact's conversation opens and counts as read; an unknown UIN clears the selection.
void select(Messenger& m, int uin);

// [Frame]: the blink runs down; without a line the player counts as not announced; on the first
// connected frame CQON, then CQLIST every 20 s.
void frame(Messenger& m, Host& host, double dt);

// [Replies]: CQLIST, CQMSG, CQSENT, CQFOUND and CQERR (fields counted with the name); anything else,
// and everything while the program is not running, is ignored. A field that does not parse is
// dropped with its entry, never the whole line.
void on_reply(Messenger& m, Host& host, const dgc::Line& line);

// [Commands]: each sends only with the line up.
// The message line's Enter: CQSEND to the selected contact, logged as "Я: ...". True when sent.
bool send_text(Messenger& m, Host& host, std::string_view text);
// CQADD with a UIN or a nick. True when sent.
bool add_contact(Messenger& m, Host& host, std::string_view who);
// A new search from its first page, and the neighbouring pages of the shown results.
void find(Messenger& m, Host& host, std::string_view query);
bool can_turn(const Search& s, int step);
void turn_page(Messenger& m, Host& host, int step);

// [Texts]
constexpr char kNotListed[] = "Друг не в сети: сообщение дойдёт, когда он выйдет в Интернет.";
constexpr char kOfflineNote[] =
    "Аська работает только в Интернете. Дозвонись — и все друзья увидят зелёный цветочек.";
constexpr char kNoContacts[] = "Контактов нет. Нажми «Добавить» и впиши UIN или ник друга.";
constexpr char kWriteFirst[] = "Напиши первым — внизу и Enter.";
constexpr char kSearching[] = "Ищем...", kNobody[] = "Никого не нашлось.", kInList[] = "в списке";

// A UIN: digits only, 1 or more, within int.
std::optional<int> parse_uin(std::string_view text);
const Contact* find_contact(const Messenger& m, int uin);
// "Мой UIN: %d", "Соединение..." or "Не в сети".
std::string status_text(const Messenger& m, bool line_up);
// "Сообщения: name (UIN)".
std::string conversation_title(const Contact& c);
// The log's lines of one contact, oldest first.
std::vector<const LogLine*> conversation(const Messenger& m, int uin);
// "Страница %d из %d (всего %d)".
std::string page_text(const Search& s);
// The tray icon blinks while a message is fresh or unread.
bool has_news(const Messenger& m);

} // namespace cq
