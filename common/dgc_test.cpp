/*
 * Tests the DGC/1 codec end to end: escaping and CP1251-to-UTF-8 conversion on encode, the lenient
 * decode back, the field and line limits, the fixed-buffer encoder, and LineReader's cutting of a
 * byte stream. Tests hand the decoder lines without their LF, as LineReader would, and valid_utf8
 * checks encoder output with the strict decoder from cp1251.
 */
#include "common/cp1251.h"
#include "common/dgc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string u8s(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

std::vector<std::string> decode(std::string_view raw) {
    // A fresh decoder with the default 65,536-byte buffer is made per call; fields are copied into
    // strings because their views point into that buffer and die with it.
    dgc::Decoder decoder;
    const dgc::Line& line = decoder.decode(raw);
    return std::vector<std::string>(line.fields.begin(), line.fields.begin() + line.count);
}

std::string encode(std::vector<std::string_view> fields,
                   const dgc::EncodeLimits& limits = dgc::kClientLimits) {
    std::string out;
    dgc::append_line(out, fields, limits);
    return out;
}

// Strict UTF-8 check: the encoder never sends a broken character.
bool valid_utf8(std::string_view s) {
    for (size_t pos = 0; pos < s.size();)
        if (cp1251::next_utf8(s, pos) == 0xFFFD) return false;
    return true;
}

TEST(DgcEncode, EscapesAndConvertsFields) {
    struct Case {
        std::vector<std::string_view> fields;
        std::string wire;
    };
    const Case cases[] = {
        {{"SAY", "a\tb"}, "SAY\ta\\tb\n"},
        {{"SAY", "1\n2\r3"}, "SAY\t1\\n2\\r3\n"},
        {{"SAY", "C:\\dir\\"}, "SAY\tC:\\\\dir\\\\\n"},
        {{"SAY", "\xCF\xF0\xE8\xE2\xE5\xF2"}, "SAY\t" + u8s(u8"Привет") + "\n"},
        {{"SAY", "\xA8\xB8"}, "SAY\t" + u8s(u8"Ёё") + "\n"},
        {{"SAY", "\xB9\x88\x97"}, "SAY\t" + u8s(u8"№€—") + "\n"},
        {{"SAY", "a\x98z"}, "SAY\ta z\n"}, // the table's hole travels as a space
        {{"A", "", "B", ""}, "A\t\tB\t\n"},
        {{"PING"}, "PING\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode(c.fields), c.wire);
}

TEST(DgcDecode, UndoesEscapesAndConverts) {
    struct Case {
        std::string raw;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"SAY\ta\\tb\\nc\\rd\\\\e", {"SAY", "a\tb\nc\rd\\e"}},
        {"SAY\t\\q\\\\\\", {"SAY", "q\\\\"}}, // unknown escape gives the letter; a final backslash stays
        {"OK\tUS\rER", {"OK", "US ER"}},      // a raw CR inside a line is a control like any other
        {"", {""}},
        {"A\t\t", {"A", "", ""}},
        {"SAY\t" + u8s(u8"Привет, Ёжик"), {"SAY", "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6\xE8\xEA"}},
        {"SAY\t" + u8s(u8"ә中"), {"SAY", "??"}},  // characters CP1251 has no form for
        {"SAY\t" + u8s(u8"a😀b"), {"SAY", "a?b"}}, // a four-byte sequence is one '?'
        {"SAY\ta\xF0\x9F", {"SAY", "a??"}},       // a cut four-byte sequence: one '?' per byte
        {"SAY\ta\xE2\x82", {"SAY", "a??"}},       // a cut three-byte sequence
        {"SAY\t\x80\xFF", {"SAY", "??"}},         // stray continuation and invalid lead
        {"SAY\t\xC2\x98", {"SAY", "?"}},          // U+0098 is not the table's hole
        {std::string("SAY\ta\x01\x7F\0b", 9), {"SAY", "a \x7F b"}}, // controls other than TAB become spaces
        {"SAY\t\xC0\x80", {"SAY", " "}}, // overlong NUL decodes leniently to a space
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.raw), c.fields) << c.raw;
}

TEST(DgcDecode, KeepsFirst48FieldsWhereThe48thEndsAtTheNextTab) {
    std::string raw = "X";
    for (int i = 1; i < 60; ++i) {
        raw += '\t';
        raw += std::to_string(i);
    }
    // The 59 tabs give 60 fields, but the loop stops after storing the 48th, so that field runs
    // only to the tab after "47" and the rest of the line is dropped.
    const auto fields = decode(raw);
    ASSERT_EQ(fields.size(), 48u);
    EXPECT_EQ(fields[47], "47");
}

TEST(DgcDecode, CutsALineLongerThanTheBuffer) {
    dgc::Decoder decoder(16);
    // The input is cut at the 16-byte buffer: "SAY", TAB and 12 letters make 16, so the second
    // field keeps 12.
    const dgc::Line& line = decoder.decode("SAY\t" + std::string(100, 'a'));
    ASSERT_EQ(line.count, 2u);
    EXPECT_EQ(line[1], std::string(12, 'a'));
    EXPECT_EQ(line[5], ""); // absent fields read as empty
}

TEST(Dgc, EveryByteRoundTripsExceptTheTableHole) {
    for (int b = 0; b < 256; ++b) {
        const std::string field(1, static_cast<char>(b));
        // TAB, LF and CR are escaped and come back intact; only the bytes the decoder turns into
        // spaces differ.
        const std::string wire = encode({"SAY", field});
        ASSERT_EQ(wire.back(), '\n');
        const auto fields = decode(std::string_view(wire).substr(0, wire.size() - 1));
        ASSERT_EQ(fields.size(), 2u) << b;
        // NUL and other controls are not escaped: they arrive as spaces, like 0x98.
        const bool control = b < 0x20 && b != '\t' && b != '\n' && b != '\r';
        const std::string expected = b == 0x98 || control ? std::string(" ") : field;
        EXPECT_EQ(fields[1], expected) << b;
    }
}

TEST(DgcEncode, FieldStopsAfter6140Utf8Bytes) {
    struct Case {
        char byte;
        size_t utf8_per_char;
    };
    // The limit is checked before each character, so the last one may pass it: 'a' stops at
    // exactly 6,140 bytes, two-byte characters at 3,070 = 6,140 and three-byte ones at 2,047 =
    // 6,141, none of them split.
    for (const Case c : {Case{'a', 1}, Case{'\xE0', 2}, Case{'\x88', 3}}) {
        const std::string field(7000, c.byte);
        const std::string wire = encode({"X", field});
        const size_t body = wire.size() - 3; // "X", TAB and LF
        EXPECT_GE(body, 6140u);
        EXPECT_LE(body, 6142u);
        EXPECT_EQ(body % c.utf8_per_char, 0u) << "a character was cut";
    }
}

TEST(DgcEncode, LineNeverExceeds8192BytesAndEndsOnACharacter) {
    const std::string slashes(5000, '\\');
    const std::string cyrillic(3000, '\xD1');
    const std::string euros(2500, '\x88');
    const std::vector<std::vector<std::string_view>> lines = {
        {"X", slashes, slashes},
        {"X", cyrillic, cyrillic, cyrillic},
        {"X", euros, euros, euros, euros},
        {"X", std::string_view(cyrillic).substr(0, 1), slashes, euros, cyrillic},
    };
    for (const auto& fields : lines) {
        // Escaping stops once the line holds 8,188 bytes: for the slashes, "X", TAB and 4,093
        // two-byte escape pairs reach 8,188, and the LF makes 8,189.
        const std::string wire = encode(fields);
        EXPECT_LE(wire.size(), 8192u);
        EXPECT_GE(wire.size(), 8188u);
        EXPECT_EQ(wire.back(), '\n');
        EXPECT_TRUE(valid_utf8(wire));
        // No escape pair is split: every field decodes to a prefix of what was sent.
        const auto got = decode(std::string_view(wire).substr(0, wire.size() - 1));
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_LT(i, fields.size());
            EXPECT_EQ(std::string_view(fields[i]).substr(0, got[i].size()), got[i]);
        }
    }
}

TEST(DgcEncode, ServerLimitsFitTheGamesDecodedLineBuffer) {
    const std::string big(100000, 'a');
    // Server limits stop escaping at 65,532 bytes: "WPAGE", TAB and 65,526 letters, then the LF,
    // make 65,533, and the line without its LF fits the decoder's default buffer.
    const std::string wire = encode({"WPAGE", big}, dgc::kServerLimits);
    EXPECT_LE(wire.size(), dgc::kServerLimits.line_bytes);
    dgc::Decoder decoder;
    const auto& line = decoder.decode(std::string_view(wire).substr(0, wire.size() - 1));
    EXPECT_EQ(line[1].size(), wire.size() - 7); // nothing of it was cut by the decoder
}

TEST(DgcEncode, FixedBufferFormMatchesStringForm) {
    std::array<char, 8192> buffer;
    const std::vector<std::string_view> fields = {"REG", "\xC8\xE2\xE0\xED", "pa\\ss", "1"};
    // The std::array converts to the fixed-extent span; this overload always uses kClientLimits,
    // which encode also uses by default.
    const size_t n = dgc::encode_line(fields, buffer);
    EXPECT_EQ(std::string(buffer.data(), n), encode(fields));
}

std::vector<std::string> drain(dgc::LineReader& reader) {
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

void feed(dgc::LineReader& reader, std::string_view bytes) {
    auto space = reader.space();
    ASSERT_GE(space.size(), bytes.size());
    std::memcpy(space.data(), bytes.data(), bytes.size());
    reader.received(bytes.size());
}

TEST(DgcLineReader, CutsLinesAtLfAndDropsOneCr) {
    dgc::LineReader reader(64);
    feed(reader, "A\r\nB\n\r\r\nC");
    // In "\r\r\n" only the CR right before the LF is dropped, so the third line is one CR; "C" has
    // no LF yet and stays pending until "D\n" completes "CD".
    EXPECT_EQ(drain(reader), (std::vector<std::string>{"A", "B", "\r"}));
    EXPECT_EQ(reader.pending(), 1u);
    feed(reader, "D\n");
    EXPECT_EQ(drain(reader), (std::vector<std::string>{"CD"}));
    EXPECT_EQ(reader.pending(), 0u);
}

TEST(DgcLineReader, ReusesSpaceAndReportsALineLongerThanTheBuffer) {
    dgc::LineReader reader(8);
    for (int i = 0; i < 10; ++i) {
        feed(reader, "123456\n");
        // After each line is taken, the next call finds no LF and compacts, moving the empty
        // remainder to the front, so seven bytes fit again in the 8-byte buffer every round.
        EXPECT_EQ(drain(reader), (std::vector<std::string>{"123456"}));
    }
    feed(reader, "1234567\n"); // a line that fills the buffer exactly still fits
    EXPECT_EQ(drain(reader), (std::vector<std::string>{"1234567"}));
    feed(reader, "12345");
    // Five and then three bytes fill all 8 with no LF. next marks everything scanned, and compact
    // has nothing to move because the line starts at 0, so overflow holds and space is empty.
    feed(reader, "678");
    EXPECT_TRUE(drain(reader).empty());
    EXPECT_TRUE(reader.overflow());
    EXPECT_TRUE(reader.space().empty());
}

} // namespace
