// DGC/1 receiving: the line reader cuts a byte stream that arrives in chunks, the decoder decodes every
// line. The reader must give exactly the stream's lines until one is longer than its buffer, and a
// decoded line must come back unchanged through the encoder and the decoder.
#include "common/dgc.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check_decoded(const dgc::Line& line) {
    FUZZ_CHECK(line.size() >= 1 && line.size() <= dgc::kMaxFields);
    const std::vector<std::string> fields(line.fields.begin(), line.fields.begin() + line.count);
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    std::string wire;
    dgc::append_line(wire, views, dgc::kServerLimits);
    FUZZ_CHECK(!wire.empty() && wire.back() == '\n');
    dgc::Decoder again;
    const dgc::Line& back = again.decode(std::string_view(wire).substr(0, wire.size() - 1));
    FUZZ_CHECK(back.size() == fields.size());
    for (size_t i = 0; i < fields.size(); ++i) FUZZ_CHECK(back[i] == fields[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the reader's capacity, the size of the chunks the stream arrives
    // in and the buffer of a second, small decoder that cuts long lines.
    const size_t capacity = 16 + data[0] * 4;
    const size_t chunk = 1 + data[1] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    dgc::LineReader reader(capacity);
    dgc::Decoder decoder, small(1 + data[1] % 32);
    size_t fed = 0, expected_at = 0;
    for (;;) {
        std::string_view line;
        while (reader.next(line)) {
            const size_t lf = stream.find('\n', expected_at);
            FUZZ_CHECK(lf != std::string_view::npos && lf < fed);
            std::string_view want = stream.substr(expected_at, lf - expected_at);
            if (!want.empty() && want.back() == '\r') want.remove_suffix(1);
            FUZZ_CHECK(line == want);
            expected_at = lf + 1;
            check_decoded(decoder.decode(line));
            FUZZ_CHECK(small.decode(line).size() >= 1);
        }
        FUZZ_CHECK(reader.pending() == fed - expected_at);
        const std::span<char> space = reader.space();
        if (reader.overflow()) {
            // A line longer than the buffer: the link drops the connection here.
            FUZZ_CHECK(space.empty() && fed - expected_at == capacity);
            FUZZ_CHECK(stream.substr(expected_at, capacity).find('\n') == std::string_view::npos);
            return 0;
        }
        if (fed == stream.size()) return 0;
        FUZZ_CHECK(!space.empty());
        const size_t n = std::min({chunk, space.size(), stream.size() - fed});
        std::memcpy(space.data(), stream.data() + fed, n);
        reader.received(n);
        fed += n;
    }
}
