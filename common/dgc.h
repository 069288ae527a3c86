// DGC/1, the line protocol between the game and its server: one message per line, fields joined by
// TAB, the line ended by LF. Fields are CP1251 inside both programs and UTF-8 on the wire, with
// backslash escapes for TAB, LF, CR and the backslash itself.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dgc {

// Fields kept from one received line; the rest of a longer line is ignored.
constexpr size_t kMaxFields = 48;

// How much of an outgoing line the encoder may produce.
struct EncodeLimits {
    size_t line_bytes; // the whole line, separators and LF included
    size_t field_utf8; // UTF-8 bytes of one field before escaping (the last character may pass it by 2)
};
// What the game sends: its line-build buffer is 8,192 bytes.
constexpr EncodeLimits kClientLimits{8192, 6140};
// What the server sends: every line fits the game's 65,536-byte decoded-line buffer.
constexpr EncodeLimits kServerLimits{65536, 65536};

// Appends one encoded line to `out`. Fields that no longer fit are left out; a field is cut at a
// character boundary. Returns the number of bytes appended.
size_t append_line(std::string& out, std::span<const std::string_view> fields,
                   const EncodeLimits& limits = kClientLimits);
std::string encode_line(std::initializer_list<std::string_view> fields,
                        const EncodeLimits& limits = kClientLimits);
// Writes one encoded line into a caller's buffer (the game's fixed 8,192-byte line buffer).
size_t encode_line(std::span<const std::string_view> fields, std::span<char, kClientLimits.line_bytes> out);

// One decoded line: CP1251 fields. Views point into the decoder's buffer.
struct Line {
    std::array<std::string_view, kMaxFields> fields{};
    size_t count = 0;

    // A missing field reads as empty.
    std::string_view operator[](size_t i) const { return i < count ? fields[i] : std::string_view{}; }
    size_t size() const { return count; }
    std::string_view name() const { return (*this)[0]; }
};

// Decodes received lines into a buffer allocated once. A line whose CP1251 form is longer than the
// buffer is cut at its end.
class Decoder {
  public:
    static constexpr size_t kGameBuffer = 65536;
    explicit Decoder(size_t buffer_bytes = kGameBuffer);

    // `raw` is one line as LineReader gives it: without its LF and the CR before it. The result
    // stays valid until the next call.
    const Line& decode(std::string_view raw);

  private:
    std::vector<char> buffer_;
    Line line_;
};

// Cuts a received byte stream into lines in a buffer of fixed capacity.
class LineReader {
  public:
    explicit LineReader(size_t capacity);

    // Where to receive the next bytes; empty when one unfinished line fills the whole buffer.
    std::span<char> space();
    void received(size_t bytes);
    // Forgets everything received (a new connection starts empty).
    void clear() { start_ = scanned_ = end_ = 0; }
    // The next complete line without its LF and without one CR directly before it. The view stays
    // valid until the next call of any member. False when no complete line is left.
    bool next(std::string_view& line);
    // Bytes of the unfinished line at the end of the buffer.
    size_t pending() const { return end_ - start_; }
    // The buffer is full and holds no line end: the peer sent a line longer than the capacity.
    bool overflow() const { return start_ == 0 && end_ == buffer_.size() && scanned_ == end_; }

  private:
    void compact();

    std::vector<char> buffer_;
    size_t start_ = 0;   // first byte not yet returned as a line
    size_t scanned_ = 0; // bytes before this one hold no LF (from start_)
    size_t end_ = 0;
};

} // namespace dgc
