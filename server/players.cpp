#include "players.h"

#include "common/dgc.h"

#include <algorithm>

namespace {

// Lines a client may send: the game sends about eleven a second while walking.
constexpr double kLineBurst = 200, kLinesPerSecond = 60;
// Positions: ten a second, a little more for bursts after a stall.
constexpr double kMoveBurst = 30, kMovesPerSecond = 15;
// Chat: one line every 2 seconds sustained, five at once.
constexpr double kChatBurst = 5, kChatPerSecond = 0.5;
// Picture pieces (3,000 bytes each): a picture is sent whole while the bucket is not empty, so what
// a player is sent at once stays within a burst and one picture; ten times a fast modem's pace passes.
constexpr double kPictureBurst = 100, kPicturesPerSecond = 16;

} // namespace

Player::Player(ClientId id_, std::string address_, std::string address_key_, TimePoint now)
    : id(id_), address(std::move(address_)), address_key(std::move(address_key_)), connected(now),
      last_received(now), last_sent(now), lines(kLineBurst, kLinesPerSecond),
      moves(kMoveBurst, kMovesPerSecond), chat(kChatBurst, kChatPerSecond),
      web_pictures(kPictureBurst, kPicturesPerSecond) {}

bool Player::sees(const Player* other) const {
    const auto it = std::lower_bound(visible.begin(), visible.end(), other,
                                     [](const Player* a, const Player* b) { return a->id < b->id; });
    return it != visible.end() && *it == other;
}

Player& Players::add(ClientId id, std::string address, std::string address_key, TimePoint now) {
    auto& slot = players_[id];
    slot = std::make_unique<Player>(id, std::move(address), std::move(address_key), now);
    return *slot;
}

void Players::remove(ClientId id) {
    const auto it = players_.find(id);
    if (it == players_.end()) return;
    if (it->second->entered) --entered_;
    players_.erase(it);
}

Player* Players::find(ClientId id) {
    const auto it = players_.find(id);
    return it == players_.end() ? nullptr : it->second.get();
}

void Players::set_entered(Player& p) {
    if (p.entered) return;
    p.entered = true;
    p.entry_order = next_entry_++;
    ++entered_;
}

void Players::send(Player& p, std::initializer_list<std::string_view> fields) {
    scratch_.clear();
    dgc::append_line(scratch_, std::span(fields.begin(), fields.size()), dgc::kServerLimits);
    send_encoded(p, scratch_);
}

void Players::send_encoded(Player& p, std::string_view line) {
    transport_.send(p.id, line);
    p.last_sent = now_;
}

void Players::broadcast(std::initializer_list<std::string_view> fields) {
    std::string line;
    dgc::append_line(line, std::span(fields.begin(), fields.size()), dgc::kServerLimits);
    for (auto& [id, p] : players_)
        if (p->entered) send_encoded(*p, line);
}
