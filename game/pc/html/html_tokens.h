// The HTML engine's reading side: the page text cut to its limit, the token table, attribute
// lookup, entity decoding into the decoded-text pool, and colour values. Plain data, no allocation
// after the page is stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace html {

constexpr int kMaxPageBytes = 65535;
constexpr int kMaxTokens = 3000;
constexpr int kPoolBytes = 65535;
// Long enough for every tag the engine knows ("blockquote" is 10); a longer name is kept cut and
// then matches nothing.
constexpr int kTagNameMax = 15;

// The tags the engine acts on; everything else is Tag::unknown.
enum class Tag : uint8_t {
    unknown,
    text,
    a,
    area,
    b,
    big,
    blockquote,
    body,
    br,
    center,
    dd,
    div,
    dl,
    dt,
    em,
    font,
    form,
    h1,
    h2,
    h3,
    h4,
    h5,
    h6,
    head,
    hr,
    i,
    img,
    input,
    li,
    map,
    marquee,
    meta,
    ol,
    option,
    p,
    pre,
    script,
    select,
    small,
    strong,
    style,
    sub,
    sup,
    table,
    td,
    textarea,
    th,
    title,
    tr,
    tt,
    u,
    ul,
};
Tag tag_of(std::string_view lowered_name);

struct Token {
    int32_t offset = 0; // where the token starts in the page text
    // A tag's attribute text (between its name and '>'), or a text token's raw text.
    int32_t start = 0, length = 0;
    Tag tag = Tag::text;
    bool closing = false;
    char name[kTagNameMax + 1] = {}; // lowered A-Z, other bytes unchanged
};

struct Tokens {
    std::array<Token, kMaxTokens> list;
    int count = 0;
};

// The page as the engine keeps it: at most kMaxPageBytes, and when cut, never ending inside a tag,
// a comment or an entity (the cut moves back to before it).
std::string cut_page(std::string_view html);
void tokenize(std::string_view text, Tokens& out);
inline std::string_view token_text(std::string_view text, const Token& t) {
    return text.substr(static_cast<size_t>(t.start), static_cast<size_t>(t.length));
}

// Attribute `name` (case-insensitive) in a tag's attribute text: the value as written, without its
// quotes; empty for a name without '='; nullopt when absent.
std::optional<std::string_view> attribute(std::string_view attrs, std::string_view name);
// The attribute as a decimal number (leading digits, optional sign), or `fallback`. Clamped to
// +-1,000,000 so that sums of a few never overflow.
int attribute_int(std::string_view attrs, std::string_view name, int fallback);

// Entity decoding: `collapse` turns runs of space, tab, CR and LF into one space. Writes at most
// `cap` bytes to `out` and returns how many.
size_t decode(std::string_view raw, bool collapse, char* out, size_t cap);

struct Span {
    int32_t start = 0, length = 0;
};
// The decoded-text pool: decoded text is appended, items refer to it by Span. When full, what
// does not fit is cut.
struct Pool {
    std::array<char, kPoolBytes> bytes;
    int32_t used = 0;
    Span add(std::string_view raw, bool collapse);
    Span add_raw(std::string_view text);
    std::string_view view(Span s) const { return {bytes.data() + s.start, static_cast<size_t>(s.length)}; }
};

// An address resolved against the page's, kept in place: at most kMaxAddress characters.
constexpr int kMaxAddress = 199;
struct Address {
    std::array<char, kMaxAddress> bytes;
    int length = 0;
    std::string_view view() const { return {bytes.data(), static_cast<size_t>(length)}; }
    void append(std::string_view s);
};
// `href` resolved against the page address `base`: empty gives the page, "#x" the page without its
// fragment plus "#x", "scheme:" is absolute, "//host/..." takes the page's scheme, "/path" its scheme
// and host, anything else is relative to the page's folder (up to its last '/' before any '?').
// For http:// and file:/// addresses "." and ".." segments are removed (never above the root) and an
// http host is lowered; a path longer than 190 characters is left as it was.
Address resolve(std::string_view base, std::string_view href);

// RGB 0xRRGGBB from a colour name or hex digits (with or without '#'); `fallback` otherwise.
uint32_t parse_colour(std::string_view value, uint32_t fallback);
constexpr uint32_t kNoColour = 0xFF000000;

} // namespace html
