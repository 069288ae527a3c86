// Lines from the server, as the game receives them: the input arrives on the socket of a connected
// link and goes through link_pump's line reader and decoder to the dispatcher and every handler.
// A few frames of the players' table follow. The first byte sets what the answers may depend on:
// the passport request waiting for its answer and the room the server was last told.
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/net/players.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// A socket that connects at once, takes everything sent and gives the input to read.
class InputSocket final : public LinkTransport {
  public:
    explicit InputSocket(std::string_view input) : input_(input) {}

    bool start_connect(std::shared_ptr<LinkHandover> handover, uint32_t generation, const std::string&,
                       uint16_t) override {
        return handover->publish(generation, 7);
    }
    bool set_nonblocking(plat::Socket) override { return true; }
    int64_t send(plat::Socket, const char*, size_t size) override { return static_cast<int64_t>(size); }
    int64_t recv(plat::Socket, char* buffer, size_t size) override {
        if (input_.empty()) return plat::kSocketWouldBlock;
        const size_t n = std::min(size, input_.size());
        std::copy_n(input_.data(), n, buffer);
        input_.remove_prefix(n);
        return static_cast<int64_t>(n);
    }
    void close(plat::Socket) override {}
    uint32_t ticks_ms() override { return 0; }

  private:
    std::string_view input_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr int kRooms[] = {0, 1, 2, 9}; // none, the airport, home, a visited flat
    InputSocket socket(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const auto game = std::make_unique<GameState>();
    game->passport.pending = static_cast<PendingRequest>(data[0] % 4);
    game->world.presence_room = kRooms[data[0] / 4 % 4];
    game->link.transport = &socket;
    link_start(*game);
    // The first pump takes the connection, the second receives (and stops at a BYE or an overlong
    // line, as the link does).
    link_pump(*game, 0.02);
    link_pump(*game, 0.02);
    // A few frames of the players' table: interpolation works on the positions received.
    for (int frame = 0; frame < 3; ++frame) players_service(*game, 0.05f);
    return 0;
}
