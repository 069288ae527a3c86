// The messenger's rules: see cq_rules.h.
//
// Index: [Helpers] [Program] [Frame] [Replies] [Commands] [Texts]
#include "game/pc/messenger/cq_rules.h"

#include "common/text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>

namespace cq {

namespace {

// [Helpers]

void send(Host& host, std::initializer_list<std::string_view> fields) {
    // Nothing is sent while the line is down; the span points into the initializer list, which
    // lasts only for this call.
    if (host.line_up()) host.send(std::span<const std::string_view>(fields.begin(), fields.size()));
}

void ask_list(Messenger& m, Host& host) {
    send(host, {"CQLIST"});
    // Restarts the timer that frame uses for its periodic list request.
    m.since_list = 0;
}

std::string cut(std::string_view text, size_t limit) {
    return std::string(text.substr(0, limit));
}

// The contact with the UIN, const or not as the list is.
template <typename Contacts>
auto* contact_in(Contacts& contacts, int uin) {
    // Compares only the uin member; the first match wins.
    const auto it = std::ranges::find(contacts, uin, &Contact::uin);
    return it == contacts.end() ? nullptr : &*it;
}

Contact* contact(Messenger& m, int uin) {
    return contact_in(m.contacts, uin);
}

void log_line(Messenger& m, int uin, bool sent, std::string text) {
    // The log is bounded, and the oldest line is dropped to make room.
    if (m.log.size() >= kLogLimit) m.log.pop_front();
    m.log.push_back({uin, sent, cut(text, kLogTextLimit)});
}

// One list entry "uin:name:flag..." with `flags` flags after the name, taken from the end so that
// a name holding ':' stays whole. A missing flag reads as no; an entry without a UIN is nothing.
struct Entry {
    int uin = 0;
    std::string name;
    bool flags[2] = {false, false};
};

std::optional<Entry> parse_entry(std::string_view text, int flags) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int> uin = parse_uin(text.substr(0, colon));
    if (!uin) return std::nullopt;
    Entry e;
    e.uin = *uin;
    std::string_view rest = text.substr(colon + 1);
    // Flags are peeled from the right. For "5:a:b:1" with one flag, the flag is true and the name
    // is "a:b". For "5:bob" with two flags, neither colon is found, so both flags stay false.
    for (int f = flags - 1; f >= 0; --f) {
        const size_t last = rest.rfind(':');
        if (last == std::string_view::npos) continue;
        e.flags[f] = rest.substr(last + 1) == "1";
        rest = rest.substr(0, last);
    }
    // An empty name falls back to the UIN written as digits.
    e.name = rest.empty() ? std::to_string(e.uin) : cut(rest, kNameLimit);
    return e;
}

// Calls `take` with each entry of a ';'-separated list until it returns false.
template <typename Take>
void for_entries(std::string_view list, int flags, Take take) {
    while (!list.empty()) {
        const size_t end = list.find(';');
        const std::optional<Entry> e = parse_entry(list.substr(0, end), flags);
        // Entries that fail to parse, including empty ones between ";;", are skipped, not treated
        // as the end of the list.
        if (e && !take(*e)) return;
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
}

int number(std::string_view text) {
    int value = 0;
    // The value starts at 0 and is returned whatever parse_number reports.
    text::parse_number(text, value, 0, INT_MAX);
    return value;
}

void remark_results(Messenger& m) {
    for (Result& r : m.search.results) r.in_list = contact(m, r.uin) != nullptr;
}

void on_list(Messenger& m, const dgc::Line& line) {
    if (const std::optional<int> own = parse_uin(line[1])) m.own_uin = *own;
    m.listed = true;
    std::vector<Contact> fresh;
    // The reply replaces the whole list. A repeated UIN keeps its first entry, unread counts carry
    // over from the old contact, and parsing stops at kContactLimit.
    for_entries(line[3], 1, [&](const Entry& e) {
        if (std::ranges::find(fresh, e.uin, &Contact::uin) != fresh.end()) return true;
        const Contact* before = contact(m, e.uin);
        fresh.push_back({e.uin, e.name, e.flags[0], before ? before->unread : 0});
        return fresh.size() < kContactLimit;
    });
    m.contacts = std::move(fresh);
    // The selection is cleared if its contact is gone from the new list.
    if (!contact(m, m.selected)) m.selected = 0;
    // Search results are re-marked against the new list.
    remark_results(m);
}

void on_text(Messenger& m, Host& host, const dgc::Line& line) {
    const std::optional<int> uin = parse_uin(line[1]);
    if (!uin) return;
    const std::string name = line[2].empty() ? std::to_string(*uin) : cut(line[2], kNameLimit);
    // The message is cut to kLogTextLimit here, and log_line cuts the whole "name: text" line
    // again.
    log_line(m, *uin, false, name + ": " + std::string(line[3].substr(0, kLogTextLimit)));
    if (Contact* c = contact(m, *uin)) {
        // Unread counts only when that conversation is not in view, and stops at kUnreadLimit.
        if ((m.selected != *uin || m.hidden) && c->unread < kUnreadLimit) ++c->unread;
    } else {
        // A message from someone not in the list triggers a list refresh.
        ask_list(m, host);
    }
    host.play(kSoundMessage, 0.7f);
    m.blink = kBlinkSeconds;
}

void on_found(Messenger& m, const dgc::Line& line) {
    Search& s = m.search;
    s.waiting = false;
    s.answered = true;
    s.pages = number(line[2]);
    // The page is clamped into the reported range: page 7 with 3 pages becomes 2, and with 0 pages
    // it becomes 0.
    s.page = std::clamp(number(line[1]), 0, std::max(s.pages - 1, 0));
    s.total = number(line[3]);
    s.results.clear();
    for_entries(line[4], 2, [&](const Entry& e) {
        s.results.push_back({e.uin, e.name, e.flags[0], e.flags[1]});
        return s.results.size() < kResultLimit;
    });
}

void ask_page(Messenger& m, Host& host, int page) {
    // Nothing is sent without a stored query, so waiting stays false.
    if (!host.line_up() || m.search.query.empty()) return;
    const std::string number = std::to_string(page);
    send(host, {"CQFIND", number, m.search.query});
    m.search.waiting = true;
}

} // namespace

// [Program]

void start(Messenger& m) {
    m.running = true;
    set_hidden(m, false);
}

void stop(Messenger& m, Host& host) {
    // CQOFF is sent only by a running messenger; then every field returns to its default.
    if (m.running) send(host, {"CQOFF"});
    m = Messenger{};
}

void set_hidden(Messenger& m, bool hidden) {
    m.hidden = hidden;
    // Showing the messenger again reselects the current contact, which clears its unread count.
    if (!hidden) select(m, m.selected);
}

void select(Messenger& m, int uin) {
    Contact* c = contact(m, uin);
    m.selected = c ? uin : 0;
    // Unread is cleared only while the messenger is visible.
    if (c && !m.hidden) c->unread = 0;
}

// [Frame]

void frame(Messenger& m, Host& host, double dt) {
    if (!m.running) return;
    // The blink counts down and is floored at zero.
    m.blink = std::max(0.0, m.blink - dt);
    if (!host.line_up()) {
        // With the line down, the announce and list flags are reset so that the next connection
        // announces again.
        m.announced = m.listed = false;
        m.search.waiting = false;
        return;
    }
    // The first frame on a live line only announces; the list is first asked for once kListEvery
    // seconds have passed.
    if (!m.announced) {
        m.announced = true;
        m.since_list = 0;
        send(host, {"CQON"});
        host.play(kSoundOnline, 0.2f);
        return;
    }
    m.since_list += dt;
    if (m.since_list >= kListEvery) ask_list(m, host);
}

// [Replies]

void on_reply(Messenger& m, Host& host, const dgc::Line& line) {
    if (!m.running) return;
    const std::string_view name = line.name();
    // A reply with fewer fields than its name needs is ignored.
    if (name == "CQLIST" && line.size() >= 4) {
        on_list(m, line);
    } else if (name == "CQMSG" && line.size() >= 4) {
        on_text(m, host, line);
    } else if (name == "CQSENT" && line.size() >= 3) {
        // "1" in field 2 clears the notice; any other value shows kNotListed.
        m.notice = line[2] == "1" ? "" : kNotListed;
    } else if (name == "CQFOUND" && line.size() >= 5) {
        on_found(m, line);
    } else if (name == "CQERR" && line.size() >= 2) {
        m.notice = cut(line[1], kNoticeLimit);
        m.search.waiting = false;
        host.play(kSoundError, 0.2f);
    }
}

// [Commands]

bool send_text(Messenger& m, Host& host, std::string_view text) {
    const Contact* c = contact(m, m.selected);
    if (!c || text.empty() || !host.line_up()) return false;
    // The text is cut to kMessageLimit before it is both sent and logged.
    text = text.substr(0, kMessageLimit);
    const std::string uin = std::to_string(c->uin);
    send(host, {"CQSEND", uin, text});
    log_line(m, c->uin, true, "Я: " + std::string(text));
    m.notice.clear();
    host.play(kSoundSent, 0.3f);
    return true;
}

bool add_contact(Messenger& m, Host& host, std::string_view who) {
    who = text::trim(who).substr(0, kAddLimit);
    if (who.empty() || !host.line_up()) return false;
    send(host, {"CQADD", who});
    m.notice.clear();
    return true;
}

void find(Messenger& m, Host& host, std::string_view query) {
    query = text::trim(query).substr(0, kQueryLimit);
    if (query.empty() || !host.line_up()) return;
    Search& s = m.search;
    s.query = std::string(query);
    s.answered = false;
    s.results.clear();
    // Old results and paging are cleared before page 0 is asked for.
    s.page = s.pages = s.total = 0;
    m.notice.clear();
    ask_page(m, host, 0);
}

bool can_turn(const Search& s, int step) {
    const int page = s.page + step;
    // Turning needs an answered search, no request in flight, and a target page in range: page 0
    // with step -1 gives -1, which is refused.
    return s.answered && !s.waiting && page >= 0 && page < s.pages;
}

void turn_page(Messenger& m, Host& host, int step) {
    if (can_turn(m.search, step)) ask_page(m, host, m.search.page + step);
}

// [Texts]

std::optional<int> parse_uin(std::string_view text) {
    int uin = 0;
    // A leading digit is required, so signs and spaces are rejected; zero is refused by the lower
    // bound of 1.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    if (!text::parse_number(text, uin, 1, INT_MAX)) return std::nullopt;
    return uin;
}

const Contact* find_contact(const Messenger& m, int uin) {
    return contact_in(m.contacts, uin);
}

std::string status_text(const Messenger& m, bool line_up) {
    if (!line_up) return "Не в сети";
    if (!m.listed || m.own_uin <= 0) return "Соединение...";
    return "Мой UIN: " + std::to_string(m.own_uin);
}

std::string conversation_title(const Contact& c) {
    char text[64];
    // The output is cut to fit the 64-byte buffer.
    std::snprintf(text, sizeof text, "Сообщения: %s (%d)", c.name.c_str(), c.uin);
    return text;
}

std::vector<const LogLine*> conversation(const Messenger& m, int uin) {
    std::vector<const LogLine*> out;
    // Lines come back in log order, as pointers into m.log.
    for (const LogLine& l : m.log)
        if (l.uin == uin) out.push_back(&l);
    return out;
}

std::string page_text(const Search& s) {
    char text[80];
    // The page is shown counting from 1, and pages is shown as at least 1, so an empty search
    // reads as page 1 of 1.
    std::snprintf(text, sizeof text, "Страница %d из %d (всего %d)", s.page + 1, std::max(s.pages, 1),
                  s.total);
    return text;
}

bool has_news(const Messenger& m) {
    // News means either a running blink or any contact with unread messages.
    return m.blink > 0 || std::ranges::any_of(m.contacts, [](const Contact& c) { return c.unread > 0; });
}

} // namespace cq
