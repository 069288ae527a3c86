/*
 * Accepts chat lines only from entered players. It refuses a repeat inside 30 seconds, and a line
 * over the player's own budget or over the budget shared by one address. Accepted lines are
 * broadcast and kept for history. Per-player state lives on Player; the address limiter and the
 * history belong to Chat.
 */
#include "chat.h"

#include "common/dgc.h"
#include "common/text.h"

#include <algorithm>

namespace {

constexpr double kRepeatWindow = 30; // seconds in which the same text is not accepted again
constexpr size_t kRecentKept = 3;
const char* const kSystemName = "Система";
// Lines from one address: a family or a club behind one address chats more than one player, a
// crowd of connections from it no faster than this.
constexpr double kAddressBurst = 20, kAddressPerSecond = 2;
const char* const kTooFastText = "Не так быстро! Подождите пару секунд перед следующим сообщением.";

} // namespace

Chat::Chat(Players& players) : players_(players), by_address_(kAddressBurst, kAddressPerSecond) {}

std::string clean_chat_text(std::string_view text) {
    // Cuts to twice the limit first so a huge input is not scanned in full, then cuts again after
    // trimming.
    std::string out(text.substr(0, kChatTextLimit * 2));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    out = std::string(text::trim(out));
    if (out.size() > kChatTextLimit) out.resize(kChatTextLimit);
    return out;
}

void Chat::say(Player& p, std::string_view raw, TimePoint now) {
    if (!p.entered) return;
    const std::string text = clean_chat_text(raw);
    if (text.empty()) return;
    const bool repeated = std::any_of(p.recent_chat.begin(), p.recent_chat.end(), [&](const Player::Said& s) {
        return seconds_between(s.when, now) < kRepeatWindow && text::iequals_1251(s.text, text);
    });
    if (repeated) {
        players_.send(p, {"CHATERR", "Вы это уже писали. Не повторяйтесь, пожалуйста."});
        return;
    }
    // The player's budget is only checked here and taken below, so a line the address limiter
    // refuses costs the player's own budget nothing.
    if (!p.chat.available(now) || !by_address_.take(p.address_key, now)) {
        players_.send(p, {"CHATERR", kTooFastText});
        return;
    }
    p.chat.take(now);
    // Keeps at most kRecentKept lines for the repeat check, dropping the oldest.
    if (p.recent_chat.size() == kRecentKept) p.recent_chat.erase(p.recent_chat.begin());
    p.recent_chat.push_back({text, now});

    players_.broadcast({"CHAT", std::to_string(p.id), p.nick, text, "say"});
    history_.push_back({p.nick, text});
    if (history_.size() > kHistoryLines) history_.pop_front();
}

void Chat::send_history(Player& p) {
    for (const Line& line : history_) players_.send(p, {"CHAT", "0", line.name, line.text, "hist"});
}

void Chat::notice(Player& p, std::string_view text) {
    players_.send(p, {"CHAT", "0", kSystemName, text, "sys"});
}
