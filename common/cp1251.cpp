/*
 * Converts between CP1251 bytes and Unicode characters, one character at a time in each direction:
 * bytes 0xC0..0xFF follow a fixed offset and bytes 0x80..0xBF come from kUpper. The UTF-8 and
 * UTF-16 string converters chain these per character. On the way back, a character with no byte,
 * or malformed UTF-8 (read as U+FFFD, which has no byte), becomes the replacement or makes the
 * strict form fail.
 */
#include "cp1251.h"

#include <array>

namespace cp1251 {
namespace {

// 0x80..0xBF; 0x98 has no character and keeps its C1 control code, as the Windows tables do.
constexpr std::array<char16_t, 64> kUpper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

char32_t to_unicode(uint8_t byte) {
    if (byte < 0x80) return byte;
    // Maps 0xC0..0xFF onto the 64 consecutive code points from U+0410, so 0xC5 gives 0x0415.
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kUpper[byte - 0x80];
}

int from_unicode(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    // The inverse offset comes first, so the table scan runs only for the other characters; 0x0415
    // gives back 0xC5.
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<int>(0xC0 + (ch - 0x0410));
    for (size_t i = 0; i < kUpper.size(); ++i)
        if (kUpper[i] == ch) return static_cast<int>(0x80 + i);
    // U+FFFD also ends here, so a malformed UTF-8 sequence becomes a replacement or a strict
    // failure.
    return -1;
}

void append_utf8(std::string& out, char32_t ch) {
    // Uses one to four bytes by range; 0x0410 becomes 0xD0 0x90 (0xC0 | 0x10, then 0x80 | 0x10).
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

char32_t next_utf8(std::string_view s, size_t& pos) {
    constexpr char32_t kBad = 0xFFFD;
    // pos must be below s.size() on entry; the lead byte is always consumed, so a caller looping
    // on pos always advances.
    const auto lead = static_cast<uint8_t>(s[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t ch;
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, ch = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, ch = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, ch = lead & 0x07, min = 0x10000;
    } else {
        return kBad;
    }
    for (int i = 0; i < extra; ++i) {
        // A missing or non-continuation byte is not consumed and is read again as the next lead,
        // so "\xFF\xC3" gives two U+FFFD.
        if (pos >= s.size() || (static_cast<uint8_t>(s[pos]) & 0xC0) != 0x80) return kBad;
        ch = (ch << 6) | (static_cast<uint8_t>(s[pos++]) & 0x3F);
    }
    // "\xC0\x80" decodes to 0, which is below the minimum 0x80, so both bytes yield a single
    // U+FFFD.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return kBad;
    return ch;
}

std::string to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) append_utf8(out, to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string from_utf8(std::string_view utf8, char replacement) {
    std::string out;
    // Each output byte consumes at least one input byte, so the reserve is never exceeded.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const int b = from_unicode(next_utf8(utf8, pos));
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

bool from_utf8_strict(std::string_view utf8, std::string& out) {
    // On failure, out keeps the bytes converted before the bad character.
    out.clear();
    for (size_t pos = 0; pos < utf8.size();) {
        const int b = from_unicode(next_utf8(utf8, pos));
        if (b < 0) return false;
        out += static_cast<char>(b);
    }
    return true;
}

std::u16string to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // One char16_t per byte suffices because every value to_unicode returns lies below 0x10000.
    for (char c : text) out += static_cast<char16_t>(to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string from_utf16(std::u16string_view utf16, char replacement) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t ch = utf16[i];
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, which has no byte and becomes one replacement; a lone surrogate
        // is replaced on its own.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        }
        const int b = from_unicode(ch);
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

} // namespace cp1251
