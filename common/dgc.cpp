#include "dgc.h"

#include "cp1251.h"

#include <algorithm>
#include <cstring>

namespace dgc {
namespace {

// The wire form of one CP1251 byte; 0x98, which has no character, travels as a space.
char32_t wire_char(uint8_t byte) {
    return byte == 0x98 ? U' ' : cp1251::to_unicode(byte);
}

// UTF-8 bytes of `ch` (at most three: every CP1251 character lies in the basic plane).
size_t utf8_bytes(char32_t ch, char* out) {
    if (ch < 0x80) {
        out[0] = static_cast<char>(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = static_cast<char>(0xC0 | (ch >> 6));
        out[1] = static_cast<char>(0x80 | (ch & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
}

char escape_letter(char c) {
    switch (c) {
        case '\\':
            return '\\';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        default:
            return 0;
    }
}

// Writes encoded lines into any byte sink with a fixed capacity (a std::string or a span).
template <typename Sink>
size_t encode_into(Sink& sink, std::span<const std::string_view> fields, const EncodeLimits& limits) {
    // Escaping stops 4 bytes before the limit: a character adds at most 3 bytes, the LF one.
    const size_t escape_stop = limits.line_bytes >= 4 ? limits.line_bytes - 4 : 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            if (sink.size() >= escape_stop) break;
            sink.put('\t');
        }
        size_t produced = 0;
        for (char c : fields[i]) {
            if (produced >= limits.field_utf8 || sink.size() >= escape_stop) break;
            char bytes[3];
            const size_t n = utf8_bytes(wire_char(static_cast<uint8_t>(c)), bytes);
            produced += n;
            if (const char letter = n == 1 ? escape_letter(bytes[0]) : 0) {
                sink.put('\\');
                sink.put(letter);
            } else {
                for (size_t k = 0; k < n; ++k) sink.put(bytes[k]);
            }
        }
    }
    sink.put('\n');
    return sink.size();
}

struct StringSink {
    std::string& out;
    size_t base;
    size_t size() const { return out.size() - base; }
    void put(char c) { out.push_back(c); }
};

struct SpanSink {
    std::span<char> out;
    size_t used = 0;
    size_t size() const { return used; }
    void put(char c) { out[used++] = c; }
};

// The CP1251 byte of a code point received on the wire.
char received_char(char32_t cp) {
    if (cp < 0x20 && cp != '\t') return ' ';
    if (cp == 0x98) return '?'; // the table's hole keeps no character
    const int b = cp1251::from_unicode(cp);
    return b < 0 ? '?' : static_cast<char>(b);
}

// Converts raw UTF-8 to CP1251 the lenient way the game always has: continuation bytes are not
// checked, a four-byte sequence is one '?', and a broken lead byte is one '?'.
size_t utf8_to_1251(std::string_view raw, char* out, size_t capacity) {
    size_t n = 0;
    const size_t size = raw.size();
    for (size_t i = 0; i < size && n < capacity;) {
        const auto b0 = static_cast<uint8_t>(raw[i]);
        const auto cont = [&](size_t k) {
            return static_cast<char32_t>(static_cast<uint8_t>(raw[i + k]) & 0x3F);
        };
        char32_t cp;
        if (b0 < 0x80) {
            cp = b0;
            i += 1;
        } else if ((b0 & 0xE0) == 0xC0 && i + 1 < size) {
            cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | cont(1);
            i += 2;
        } else if ((b0 & 0xF0) == 0xE0 && i + 2 < size) {
            cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
            i += 3;
        } else {
            i += (b0 & 0xF8) == 0xF0 && i + 3 < size ? 4 : 1;
            out[n++] = '?';
            continue;
        }
        out[n++] = received_char(cp);
    }
    return n;
}

// Undoes the escapes of one field in place; returns its new length.
size_t unescape(char* field, size_t size) {
    size_t w = 0;
    for (size_t r = 0; r < size; ++r) {
        char c = field[r];
        if (c == '\\' && r + 1 < size) {
            c = field[++r];
            c = c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        field[w++] = c;
    }
    return w;
}

} // namespace

size_t append_line(std::string& out, std::span<const std::string_view> fields, const EncodeLimits& limits) {
    StringSink sink{out, out.size()};
    return encode_into(sink, fields, limits);
}

std::string encode_line(std::initializer_list<std::string_view> fields, const EncodeLimits& limits) {
    std::string out;
    append_line(out, std::span(fields.begin(), fields.size()), limits);
    return out;
}

size_t encode_line(std::span<const std::string_view> fields, std::span<char, kClientLimits.line_bytes> out) {
    SpanSink sink{out};
    return encode_into(sink, fields, kClientLimits);
}

Decoder::Decoder(size_t buffer_bytes) : buffer_(std::max<size_t>(buffer_bytes, 1)) {}

const Line& Decoder::decode(std::string_view raw) {
    char* text = buffer_.data();
    const size_t size = utf8_to_1251(raw, text, buffer_.size());

    line_.count = 0;
    size_t start = 0;
    while (line_.count < kMaxFields) {
        const void* tab = std::memchr(text + start, '\t', size - start);
        const size_t end = tab ? static_cast<size_t>(static_cast<const char*>(tab) - text) : size;
        line_.fields[line_.count++] = std::string_view(text + start, unescape(text + start, end - start));
        if (!tab) break;
        start = end + 1;
    }
    return line_;
}

LineReader::LineReader(size_t capacity) : buffer_(std::max<size_t>(capacity, 1)) {}

std::span<char> LineReader::space() {
    if (start_ > 0 && end_ == buffer_.size()) compact();
    return std::span<char>(buffer_).subspan(end_);
}

void LineReader::received(size_t bytes) {
    end_ = std::min(end_ + bytes, buffer_.size());
}

bool LineReader::next(std::string_view& line) {
    const char* data = buffer_.data();
    const void* lf = std::memchr(data + scanned_, '\n', end_ - scanned_);
    if (!lf) {
        scanned_ = end_;
        compact();
        return false;
    }
    const auto at = static_cast<size_t>(static_cast<const char*>(lf) - data);
    size_t stop = at;
    if (stop > start_ && data[stop - 1] == '\r') --stop;
    line = std::string_view(data + start_, stop - start_);
    start_ = scanned_ = at + 1;
    return true;
}

void LineReader::compact() {
    if (start_ == 0) return;
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    scanned_ -= start_;
    start_ = 0;
}

} // namespace dgc
