// What the game logic needs from the network: queue bytes for a client, close a client.
#pragma once

#include <cstdint>
#include <string_view>

using ClientId = uint32_t;

class Transport {
  public:
    virtual ~Transport() = default;
    // Queues encoded lines. A client whose queue outgrows its bound is disconnected; the loop learns
    // of it later through on_disconnect, never from inside this call. Unknown ids are ignored.
    virtual void send(ClientId client, std::string_view bytes) = 0;
    // Closes the connection once what is queued has been sent. No on_disconnect follows.
    virtual void close(ClientId client) = 0;
};
