// A text file opened in Notepad, then edited: the first byte n says how many of the next bytes are
// editing steps (keys, typing, pastes, searches, clicks); the rest is the file. After every step the
// document and its display lines must stay consistent.
#include "common/keys.h"
#include "fuzz/fuzz_check.h"
#include "game/pc/notepad/notepad_rules.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace notepad;

// Checks what every step must keep: the text within kMaxText with no '\r' or NUL, caret and anchor
// inside the text (or no anchor), display lines starting at 0 with strictly rising starts, and the
// caret's line starting at or before the caret.
void check(const Document& doc, const Lines& lines) {
    const int n = static_cast<int>(doc.text.size());
    FUZZ_CHECK(doc.text.size() <= kMaxText);
    // The explicit length 2 keeps the NUL in the set; a plain "\r\0" would end at the NUL and
    // search only for '\r'.
    FUZZ_CHECK(doc.text.find_first_of(std::string_view("\r\0", 2)) == std::string::npos);
    FUZZ_CHECK(doc.caret >= 0 && doc.caret <= n);
    FUZZ_CHECK(doc.anchor == kNoAnchor || (doc.anchor >= 0 && doc.anchor <= n));
    FUZZ_CHECK(lines.count() >= 1 && lines.count() <= kMaxLines && lines.start[0] == 0);
    for (int i = 1; i < lines.count(); ++i) {
        const int start = lines.start[static_cast<size_t>(i)];
        FUZZ_CHECK(start > lines.start[static_cast<size_t>(i - 1)] && start <= n);
    }
    const int line = lines.line_of(doc.caret);
    FUZZ_CHECK(lines.start[static_cast<size_t>(line)] <= doc.caret);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Clamped to the bytes after the first, so the script and the file never overrun the input;
    // with size 4 and data[0] 200, three steps run on an empty file.
    const size_t steps = std::min<size_t>(data[0], size - 1);
    const std::string_view script(reinterpret_cast<const char*>(data + 1), steps);
    const std::string_view file(reinterpret_cast<const char*>(data + 1 + steps), size - 1 - steps);

    Advance advance;
    // Entry i gets width i % 23, so entries 0, 23, 46… are zero-width.
    for (size_t i = 0; i < advance.size(); ++i) advance[i] = static_cast<uint8_t>(i % 23);
    const bool wrap = steps % 2 == 0;
    const View view{advance, wrap, 7};
    Document doc;
    load(doc, file);
    Lines lines;
    build_lines(doc.text, advance, wrap, lines);
    check(doc, lines);

    static constexpr int kKeys[] = {vk::Left, vk::Right, vk::Up,     vk::Down, vk::Prior, vk::Next,
                                    vk::Home, vk::End,   vk::Delete, vk::Back, 'A',       'Z'};
    const std::string_view sample = file.substr(0, 8);
    for (const char step : script) {
        const auto b = static_cast<uint8_t>(step);
        // The low three bits pick the action; b / 8 parameterizes it.
        switch (b % 8) {
            case 0:
            case 1:
                press_key(doc, Key{kKeys[(b / 8) % 12], (b & 0x80) != 0, (b / 8) % 12 >= 10}, view);
                break;
            case 2:
                // For b = 8k + 2, k 0 types a newline and k 1..31 types characters 33..63; b = 10
                // types '!'.
                type_char(doc, static_cast<char>(b / 8 == 0 ? '\n' : b / 8 + 32));
                break;
            case 3:
                // The offset is clamped to the file's size, so substr never throws.
                paste(doc, file.substr(std::min<size_t>(b / 8, file.size())));
                break;
            case 4:
                // The needle is 1 to 4 bytes of the sample (b / 64 + 1).
                find_next(doc, Search{sample.substr(0, b / 64 + 1), (b & 8) != 0, (b & 16) != 0});
                break;
            case 5:
                replace_all(doc, Search{sample.substr(0, b / 64 + 1), (b & 8) != 0, true},
                            file.substr(0, b / 8));
                break;
            case 6:
                go_to_line(doc, std::to_string(b / 8));
                break;
            default:
                click(doc, position_at(doc.text, lines, advance, b / 16, b * 3), (b & 8) != 0);
                break;
        }
        // Lines are rebuilt after every edit so check and the next click see the current text.
        build_lines(doc.text, advance, wrap, lines);
        check(doc, lines);
    }
    return 0;
}
