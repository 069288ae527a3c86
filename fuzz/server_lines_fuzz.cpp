// Lines from a client, as the server receives them: the input arrives on a connection whose line
// reader (as the network's) hands every line to the GameServer of the unit tests' harness (in-memory
// database, cheap password hashes, the tests' dial-up providers, jobs run at once). Another player stands in
// the airport to see what the client does. The first byte picks what the client has already said, so that
// the greeting, the entered state and a citizen on-line are all fuzzed.
#include "server/test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ServerHarness h;
    log_set_level(LogLevel::Error);
    const ClientId other = h.guest("10.0.0.2");
    h.line(other, {"JOIN", "airport"});

    const int preamble = data[0] % 5;
    ClientId id = 0;
    if (preamble == 4) {
        // A citizen at home whose line is up: the on-line features of the computer, FTP, mail and the
        // messenger among them; a friend is on-line in the messenger (UIN 100001) for contacts and messages.
        const ClientId friend_id = h.citizen("Friend");
        h.line(friend_id, {"WDIAL", "555501"});
        h.line(friend_id, {"CQON"});
        id = h.citizen("Fuzzer");
        h.line(id, {"WDIAL", "555501"});
    } else {
        id = h.connect("10.0.0.1");
        if (preamble >= 1) h.line(id, {"HELLO", "DGC/1", "118", "win32"});
        if (preamble == 2) {
            h.line(id, {"GUEST", ""});
            h.line(id, {"JOIN", "airport"});
        } else if (preamble == 3) {
            h.line(id, {"REG", "Fuzzer", "secret1", "2", "1990", "Omsk", "2.1.2.3.4.1"});
            h.line(id, {"JOIN", "home"});
        }
    }

    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    dgc::LineReader reader(kClientLineLimit);
    for (size_t fed = 0; fed < input.size();) {
        const std::span<char> space = reader.space();
        const size_t n = std::min(space.size(), input.size() - fed);
        std::memcpy(space.data(), input.data() + fed, n);
        reader.received(n);
        fed += n;
        std::string_view line;
        while (reader.next(line)) {
            h.server->on_line(id, line, h.now);
            h.finish_jobs();
            if (h.transport.closed.count(id)) return 0;
            h.advance(0.1);
        }
        if (reader.overflow()) return 0; // the network drops such a client
    }
    // Time passes with the client connected, then its connection ends.
    h.advance(1);
    h.server->on_disconnect(id, h.now);
    h.finish_jobs();
    h.advance(1);
    return 0;
}
