// The download worker's HTTP response: what the game server's host sent back for a file, its
// status and head checked before the body is hashed and written.
#include "fuzz/fuzz_check.h"
#include "game/net/download.h"

#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const char> response(reinterpret_cast<const char*>(data), size);
    size_t offset = 0, body = 0;
    if (!http_response_body(response, offset, body)) return 0;
    const std::string_view text(response.data(), response.size());
    FUZZ_CHECK(offset >= 4 && offset <= size && offset + body == size);
    FUZZ_CHECK(text.substr(offset - 4, 4) == "\r\n\r\n" && text.substr(9, 3) == "200");
    return 0;
}
