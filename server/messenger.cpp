/*
 * A small instant messenger over CQ lines: a client goes on-line with CQON, and while it has a
 * session and a line up it can list its contacts, add one, message a UIN and search users by nick.
 * sessions_ maps each connection to its UIN and contact list, clients_ maps each on-line UIN back
 * to its connection, and on and end change both together. A contact is shown on-line to a viewer
 * only when that contact is on-line and lists the viewer. Messages to someone not on-line wait in
 * storage and are handed over at his next CQON. Each coming and going sends a fresh list to every
 * on-line contact who lists the one who moved.
 */
#include "messenger.h"

#include "log.h"
#include "nick.h"

#include "common/text.h"

#include <algorithm>
#include <limits>

namespace {

const char* const kOffline = "Нет соединения с Интернетом.";
const char* const kFailed = "Ошибка на сервере. Попробуй ещё раз чуть позже.";
const char* const kNoSuchUser = "Нет такого UIN или ника.";
const char* const kSelf = "Это ты сам :)";
const char* const kListed = "Уже в списке.";
const char* const kListFull = "Список полон: 60 контактов.";
const char* const kAddedYou =
    "Добавил(а) тебя в свой список контактов. Добавь в ответ — и вы увидите друг друга в сети.";
const char* const kTooLong = "Сообщение слишком длинное.";
const char* const kNoUin = "Нет такого UIN.";
const char* const kBoxFull = "У друга переполнен ящик: сообщение не принято.";
const char* const kShortQuery = "Впиши хотя бы две буквы ника.";

// The contact lists and the search results fit one line easily: 60 entries of at most 40 bytes.
static_assert(Messenger::kContactLimit * 40 < dgc::kServerLimits.line_bytes);

std::string num(int64_t v) {
    return std::to_string(v);
}

// The entries of a listing are joined by ';'.
void append(std::string& list, const std::string& entry) {
    // Entries are separated by ';' with none at either end: "a", then "a;b".
    if (!list.empty()) list += ';';
    list += entry;
}

bool has(const std::vector<MessengerUser>& list, int64_t uin) {
    return std::any_of(list.begin(), list.end(), [&](const MessengerUser& u) { return u.uin == uin; });
}

// A UIN as a client writes it; 0 when the text is none.
int64_t parse_uin(std::string_view text) {
    int64_t uin = 0;
    // Only whole numbers from 1 up count as UINs; callers treat any result above 0 as a UIN and 0
    // as a nick or nothing.
    text::parse_number(text, uin, int64_t{1}, std::numeric_limits<int64_t>::max());
    return uin;
}

} // namespace

// Only CQON and CQOFF work without a session. The other four need a session and a line still up; a
// line found down ends the session here, so contacts learn of it at once rather than at the next
// tick.
void Messenger::command(Player& p, const dgc::Line& line) {
    const std::string_view name = line.name();
    if (name == "CQON") return on(p);
    if (name == "CQOFF") return end_session(p);
    if (name != "CQLIST" && name != "CQADD" && name != "CQSEND" && name != "CQFIND")
        return LOG_DEBUG("client %u: unknown CQ line ignored", p.id);
    const auto it = sessions_.find(p.id);
    if (it == sessions_.end()) return error(p, kOffline);
    if (!line_up(p)) {
        end_session(p);
        return error(p, kOffline);
    }
    // The iterator is still valid: end_session is reached only on the branch that returns.
    Session& s = it->second;
    if (name == "CQLIST")
        send_list(p, s);
    else if (name == "CQADD")
        add(p, s, line[1]);
    else if (name == "CQSEND")
        send(p, s, line[1], line[2]);
    else
        find(p, s, line[1], line[2]);
}

void Messenger::end_session(const Player& p) {
    end(p.id);
}

// The session is moved out before erase destroys it, and clients_ is cleared before tell_contacts,
// so the lists the contacts get already show him off-line.
void Messenger::end(ClientId id) {
    const auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    const Session s = std::move(it->second);
    sessions_.erase(it);
    clients_.erase(s.uin);
    tell_contacts(s);
}

void Messenger::tick() {
    // Ids are gathered first and ended after, since end erases from sessions_ and would break the
    // loop over it.
    std::vector<ClientId> gone;
    for (const auto& [id, s] : sessions_) {
        const Player* p = players_.find(id);
        if (!p || !line_up(*p)) gone.push_back(id);
    }
    for (ClientId id : gone) end(id);
}

bool Messenger::line_up(const Player& p) const {
    // A client with no user never counts as on-line, whatever its line.
    return p.user && dialup_.line_reach(p.account).reach != Reach::None;
}

void Messenger::error(Player& p, std::string_view text) {
    players_.send(p, {"CQERR", text});
}

// Goes from the UIN through clients_ to the connection, then requires that it still has a session,
// still exists and has its line up; client is filled only on success.
Messenger::Session* Messenger::online(int64_t uin, Player** client) {
    const auto it = clients_.find(uin);
    if (it == clients_.end()) return nullptr;
    const auto s = sessions_.find(it->second);
    Player* p = players_.find(it->second);
    // A line that has just gone down ends the session at the next tick; until then he is off-line.
    if (s == sessions_.end() || !p || !line_up(*p)) return nullptr;
    if (client) *client = p;
    return &s->second;
}

// Presence is one-sided: A sees B on-line only if B has A in his list. If A lists B but B does not
// list A, A's list shows B with :0 even while B is on-line.
bool Messenger::shows_online(int64_t viewer, int64_t uin) {
    const Session* s = online(uin);
    return s && has(s->contacts, viewer);
}

void Messenger::send_list(Player& p, const Session& s) {
    std::string list;
    for (const MessengerUser& c : s.contacts)
        append(list, num(c.uin) + ":" + c.nick + (shows_online(s.uin, c.uin) ? ":1" : ":0"));
    // CQLIST carries the client's own UIN, an empty field and the entries.
    players_.send(p, {"CQLIST", num(s.uin), "", list});
}

void Messenger::tell_contacts(const Session& s) {
    for (const MessengerUser& c : s.contacts) {
        Player* client = nullptr;
        const Session* other = online(c.uin, &client);
        // Only contacts who are on-line and list him back get a fresh list, since only they can
        // see his presence change.
        if (other && has(other->contacts, s.uin)) send_list(*client, *other);
    }
}

void Messenger::on(Player& p) {
    if (!line_up(p)) return error(p, kOffline);
    int64_t uin = 0;
    std::vector<MessengerUser> contacts;
    std::vector<MessengerNote> notes;
    // All three loads must succeed before any state is touched, so a storage failure leaves an
    // earlier session as it was.
    if (storage_.messenger_uin(p.account, uin) != StoreResult::Ok ||
        storage_.load_contacts(uin, contacts) != StoreResult::Ok ||
        storage_.load_messenger_notes(uin, notes) != StoreResult::Ok)
        return error(p, kFailed);
    // A repeated CQON on the same connection reloads the session in place; only the first one logs
    // and tells the contacts.
    const bool came = !sessions_.contains(p.id);
    Session& s = sessions_[p.id];
    s = Session{uin, std::move(contacts)};
    clients_[uin] = p.id;
    if (came) LOG_INFO("client %u: on-line in the messenger as %lld", p.id, static_cast<long long>(uin));
    send_list(p, s);
    // Sent before they are deleted: a failure here brings them again rather than losing them.
    for (const MessengerNote& note : notes)
        players_.send(p, {"CQMSG", num(note.from_uin), note.from_nick, note.text});
    // One call deletes every note up to the last one's id.
    if (!notes.empty() && storage_.delete_messenger_notes(uin, notes.back().id) != StoreResult::Ok)
        LOG_WARN("client %u: delivered messages not deleted; they will come again", p.id);
    if (came) tell_contacts(s);
}

void Messenger::add(Player& p, Session& s, std::string_view who) {
    // An empty field is not found without asking storage; a UIN is looked up as such, anything
    // else by the nick's key.
    who = text::trim(who);
    const int64_t uin = parse_uin(who);
    MessengerUser user;
    const StoreResult found = who.empty() ? StoreResult::NotFound
                              : uin > 0   ? storage_.find_messenger_user(uin, user)
                                          : storage_.find_messenger_nick(nick_key(who), user);
    if (found == StoreResult::NotFound) return error(p, kNoSuchUser);
    if (found != StoreResult::Ok) return error(p, kFailed);
    // These checks use the list in memory; add_contact may still answer Taken or Full from
    // storage, and those map to the same refusals.
    if (user.uin == s.uin) return error(p, kSelf);
    if (has(s.contacts, user.uin)) return error(p, kListed);
    if (s.contacts.size() >= kContactLimit) return error(p, kListFull);
    switch (storage_.add_contact(s.uin, user.uin, kContactLimit)) {
        case StoreResult::Ok:
            break;
        case StoreResult::Taken:
            return error(p, kListed);
        case StoreResult::Full:
            return error(p, kListFull);
        default:
            return error(p, kFailed);
    }
    s.contacts.push_back(user);
    send_list(p, s);

    // The one added learns of it, unless he has the adder already: then they see each other from now.
    Player* client = nullptr;
    // The other side's list comes from his session when he is on-line, otherwise from storage; if
    // that load fails, the added contact stands and no note is sent.
    const Session* other = online(user.uin, &client);
    std::vector<MessengerUser> theirs;
    if (!other && storage_.load_contacts(user.uin, theirs) != StoreResult::Ok) return;
    // Both now list each other, so they see each other's presence from now on: an on-line other
    // gets a fresh list, and no note is sent.
    if (has(other ? other->contacts : theirs, s.uin)) {
        if (other) send_list(*client, *other);
        return;
    }
    // A note that was not kept is only logged; the contact was already added and the adder is not
    // told.
    const Delivery note = deliver(s, p.nick, user, kAddedYou);
    if (note == Delivery::Full || note == Delivery::Failed)
        LOG_INFO("client %u: the note of a new contact was not kept", p.id);
}

Messenger::Delivery Messenger::deliver(const Session& from, const std::string& from_nick,
                                       const MessengerUser& to, std::string_view text) {
    Player* client = nullptr;
    // On-line here is the same test as in online: such a recipient gets CQMSG at once and nothing
    // is stored. Otherwise the note goes to storage with kWaitingLimit, and a Full answer from
    // there becomes Delivery::Full.
    if (online(to.uin, &client)) {
        players_.send(*client, {"CQMSG", num(from.uin), from_nick, text});
        return Delivery::Now;
    }
    switch (storage_.store_messenger_note(to.uin, from.uin, text, kWaitingLimit)) {
        case StoreResult::Ok:
            return Delivery::Kept;
        case StoreResult::Full:
            return Delivery::Full;
        default:
            return Delivery::Failed;
    }
}

void Messenger::send(Player& p, Session& s, std::string_view to, std::string_view text) {
    // An empty message is dropped with no answer at all; the length limit counts bytes.
    if (text.empty()) return;
    if (text.size() > kTextLimit) return error(p, kTooLong);
    // Only a UIN is accepted here, not a nick; any other text gets the no-such-UIN refusal.
    const int64_t uin = parse_uin(to);
    MessengerUser user;
    switch (uin > 0 ? storage_.find_messenger_user(uin, user) : StoreResult::NotFound) {
        case StoreResult::Ok:
            break;
        case StoreResult::NotFound:
            return error(p, kNoUin);
        default:
            return error(p, kFailed);
    }
    switch (deliver(s, p.nick, user, text)) {
        case Delivery::Now:
            // The third CQSENT field tells whether the message arrived now (1) or waits in storage
            // (0).
            return players_.send(p, {"CQSENT", "", "1"});
        case Delivery::Kept:
            return players_.send(p, {"CQSENT", "", "0"});
        case Delivery::Full:
            return error(p, kBoxFull);
        case Delivery::Failed:
            return error(p, kFailed);
    }
}

void Messenger::find(Player& p, Session& s, std::string_view page_text, std::string_view query) {
    const std::string key = nick_key(text::trim(query));
    // The key needs at least two bytes.
    if (key.size() < 2) return error(p, kShortQuery);
    // A page past the end is the last one.
    int64_t page = 0;
    text::parse_number(page_text, page, int64_t{0}, std::numeric_limits<int64_t>::max());
    // Capped at 2^40 before it is multiplied by kPageSize into the search offset.
    page = std::min(page, int64_t{1} << 40);
    std::vector<MessengerUser> users;
    size_t total = 0;
    const auto search = [&] {
        return storage_.search_messenger_users(key, static_cast<size_t>(page) * kPageSize, kPageSize, users,
                                               total) == StoreResult::Ok;
    };
    if (!search()) return error(p, kFailed);
    // Pages are total over kPageSize rounded up, at least 1. With a page size of 10, 25 users make
    // 3 pages, and page 7 asked becomes page 2 and is searched again; 0 users make 1 page, and
    // page 0 needs no second search.
    const auto pages = static_cast<int64_t>(std::max<size_t>(1, (total + kPageSize - 1) / kPageSize));
    if (page >= pages) {
        page = pages - 1;
        if (total > 0 && !search()) return error(p, kFailed);
    }
    std::string list;
    for (const MessengerUser& u : users) {
        const bool listed = has(s.contacts, u.uin);
        // Each entry is uin:nick:online:listed, and online is 1 only for users in the searcher's
        // own list who are on-line and list him back.
        append(list, num(u.uin) + ":" + u.nick + (listed && shows_online(s.uin, u.uin) ? ":1" : ":0") +
                         (listed ? ":1" : ":0"));
    }
    // CQFOUND carries the page actually shown, the page count, the total and the entries.
    players_.send(p, {"CQFOUND", num(page), num(pages), num(static_cast<int64_t>(total)), list});
}
