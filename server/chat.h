// The one chat everyone on the server shares: SAY in, CHAT out, with flood limits and a short
// history for new arrivals.
#pragma once

#include "players.h"

#include <deque>
#include <string>
#include <string_view>

// Longest chat line kept, in characters (the game's input takes 300).
constexpr size_t kChatTextLimit = 300;

// Control characters become spaces, the ends are trimmed, the text is cut to the limit.
std::string clean_chat_text(std::string_view text);

class Chat {
  public:
    static constexpr size_t kHistoryLines = 20;

    explicit Chat(Players& players);

    void say(Player& p, std::string_view text, TimePoint now);
    // The last lines, marked as history, to a new arrival.
    void send_history(Player& p);
    // A server notice to one client.
    void notice(Player& p, std::string_view text);
    // Forgets address budgets that have refilled.
    void prune(TimePoint now) { by_address_.prune(now); }

  private:
    struct Line {
        std::string name;
        std::string text;
    };

    Players& players_;
    // Every connection has its own budget; all connections from one address share this one too.
    KeyedLimiter by_address_;
    std::deque<Line> history_;
};
