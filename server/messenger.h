// The messenger of the in-game computer: every citizen who comes on-line in it (CQON) has a UIN,
// a contact list, presence while his line is up, messages delivered at once or kept until he comes
// on-line again, and a search of the others by nick. Answers are CQLIST, CQMSG, CQSENT, CQFOUND and
// CQERR. Presence is shown only between mutual contacts: A sees B on-line only when B has A too.
#pragma once

#include "dialup.h"
#include "players.h"
#include "storage.h"

#include "common/dgc.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Messenger {
  public:
    static constexpr size_t kContactLimit = 60;
    static constexpr size_t kWaitingLimit = 100; // off-line messages per receiver
    static constexpr size_t kTextLimit = 190;    // characters
    static constexpr size_t kPageSize = 10;

    Messenger(Players& players, Storage& storage, const Dialup& dialup)
        : players_(players), storage_(storage), dialup_(dialup) {}

    // A line whose name begins with CQ.
    void command(Player& p, const dgc::Line& line);
    // The client is off-line in the messenger (CQOFF, its line or connection gone, another account):
    // the contacts who saw him are told.
    void end_session(const Player& p);
    // Once a second: those whose lines went down go off-line.
    void tick();

  private:
    // A client on-line in the messenger. His contact list is kept here while he is: only he changes it.
    struct Session {
        int64_t uin = 0;
        std::vector<MessengerUser> contacts;
    };

    enum class Delivery { Now, Kept, Full, Failed };

    void on(Player& p);
    void end(ClientId id);
    void add(Player& p, Session& s, std::string_view who);
    void send(Player& p, Session& s, std::string_view to, std::string_view text);
    void find(Player& p, Session& s, std::string_view page, std::string_view query);
    // A message from `from` to `to`: at once when `to` is on-line, else kept until he is.
    Delivery deliver(const Session& from, const std::string& from_nick, const MessengerUser& to,
                     std::string_view text);
    void send_list(Player& p, const Session& s);
    // Fresh lists to the contacts on-line who see `s` (its presence changed).
    void tell_contacts(const Session& s);
    // The session of a UIN on-line, with its client; null when off-line.
    Session* online(int64_t uin, Player** client = nullptr);
    // Whether the viewer sees `uin` on-line: on-line with the viewer in his list.
    bool shows_online(int64_t viewer, int64_t uin);
    bool line_up(const Player& p) const;
    void error(Player& p, std::string_view text);

    Players& players_;
    Storage& storage_;
    const Dialup& dialup_;
    std::unordered_map<ClientId, Session> sessions_;
    std::unordered_map<int64_t, ClientId> clients_; // by UIN: who is on-line
};
