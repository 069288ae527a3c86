// What the messenger's program row and its window share.
#pragma once

#include "game/game_state.h"
#include "game/pc/messenger/messenger.h"

namespace cq_window {

constexpr int kX = 56, kY = 12, kW = 400, kH = 330;
constexpr char kTitle[] = "DialCQ 99b";

inline MessengerState& state(GameState& game) {
    return game.pc.messenger;
}
inline const MessengerState& state(const GameState& game) {
    return game.pc.messenger;
}
bool line_up(const GameState& game);

// The line and the sounds as the rules use them.
class GameHost final : public cq::Host {
  public:
    explicit GameHost(GameState& game) : game_(game) {}
    void send(std::span<const std::string_view> fields) override;
    void play(int sound, float volume) override;
    bool line_up() const override;

  private:
    GameState& game_;
};

// The add line's Enter or its button: CQADD, and the line closes; without the line it stays open
// with its text.
void submit_add(GameState& game);

// [Window], in messenger_window.cpp
// A six-petal flower around a yellow centre at (cx, cy): green on-line, red off-line.
void draw_flower(PcPainter& p, float cx, float cy, bool online);
// Everything inside the frame: the status, the contact list, the conversation, the message line,
// the buttons, the notice and the search dialog.
void draw_body(GameState& game, bool active);

} // namespace cq_window
