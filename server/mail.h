// The free provider's mail: one mailbox per account at nick@frinet.free, kept in the database. The
// game's mail client hands over its outgoing letters (MSEND, answered with MSENT or MERR) and reads
// its mailbox in a session (POPOPEN, POPGET, POPDEL and POPQUIT, answered with POPLS, POPMSG or
// POPERR). Every command logs in with the connection's own nick and password, over a line that is up.
#pragma once

#include "accounts.h"
#include "dialup.h"
#include "players.h"
#include "storage.h"
#include "world_clock.h"

#include "common/dgc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class Mail {
  public:
    static constexpr size_t kSubjectLimit = 79; // characters
    static constexpr size_t kBodyLimit = 3000;
    static constexpr size_t kNameLimit = 39;
    static constexpr size_t kToLimit = 63;
    static constexpr size_t kMailboxLetters = 200;
    static constexpr int64_t kMailboxBytes = 600000; // of Letter::size()

    Mail(Players& players, Storage& storage, Accounts& accounts, const Dialup& dialup, const GameClock& clock)
        : players_(players), storage_(storage), accounts_(accounts), dialup_(dialup), clock_(clock) {}

    // MSEND, or a line whose name begins with POP.
    void command(Player& p, const dgc::Line& line);
    // The client's account, line or connection has ended: so has what it logged in to.
    void end_session(const Player& p) { sessions_.erase(p.id); }
    // Once a second: the sessions of lines that went down end.
    void tick();

    // Which client answers: the sending of letters (MERR) or the mailbox (POPERR).
    enum class Protocol { Smtp, Pop };

  private:
    struct Session {
        int64_t account = 0;
        // The digest of the password last verified on this connection: the client sends it with every
        // letter, and each need not cost a hash and an attempt of the log-in limits.
        std::string password_digest;
        bool pop = false; // a POPOPEN has opened the mailbox
    };
    // What MSEND carries past the log-in, kept while the password is checked.
    struct Outgoing {
        std::string to, subject, body, name;
    };

    // Checks the line, the server's name, the login and the password of a command that names them
    // (fields 1-3), then calls `then` with the client, at once or once the password is verified.
    void log_in(Player& p, Protocol protocol, const dgc::Line& line, std::function<void(Player&)> then);
    void send(Player& p, const Outgoing& out);
    void open(Player& p);
    void get(Player& p, std::string_view number);
    void remove(Player& p, std::string_view number);
    bool line_up(const Player& p) const;
    void refuse(Player& p, Protocol protocol, std::string_view text);
    void refuse_log_in(Player& p, Protocol protocol, Accounts::PasswordCheck verdict);

    Players& players_;
    Storage& storage_;
    Accounts& accounts_;
    const Dialup& dialup_;
    const GameClock& clock_;
    std::unordered_map<ClientId, Session> sessions_;
};

// The address in a recipient field: "addr" or "Name <addr>", spaces trimmed.
std::string_view mail_address(std::string_view to);
