/*
 * Reads a page's HTML into flat, fixed-size tables without building a tree. cut_page trims the
 * text to kMaxPageBytes at a point outside any tag, comment or entity. tokenize splits that text
 * into tag and text tokens that refer back to it by offset and length, and attribute and
 * attribute_int read values out of a tag token's attribute text. decode turns raw text into
 * display bytes, replacing entities through entity_at and optionally collapsing blanks, and Pool
 * appends those results into one buffer that later items address by Span. Tokens and spans only
 * mean something while the page text and pool they index stay unchanged.
 */
#include "game/pc/html/html_tokens.h"

#include "common/cp1251.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace html {
namespace {

// tag_of scans this table linearly with exact, case-sensitive comparison, so keys are lower case
// to match the names tokenize has already lowered; any name not listed, including one cut at
// kTagNameMax, gives Tag::unknown.
constexpr std::pair<std::string_view, Tag> kTags[] = {
    {"a", Tag::a},
    {"area", Tag::area},
    {"b", Tag::b},
    {"big", Tag::big},
    {"blockquote", Tag::blockquote},
    {"body", Tag::body},
    {"br", Tag::br},
    {"center", Tag::center},
    {"dd", Tag::dd},
    {"div", Tag::div},
    {"dl", Tag::dl},
    {"dt", Tag::dt},
    {"em", Tag::em},
    {"font", Tag::font},
    {"form", Tag::form},
    {"h1", Tag::h1},
    {"h2", Tag::h2},
    {"h3", Tag::h3},
    {"h4", Tag::h4},
    {"h5", Tag::h5},
    {"h6", Tag::h6},
    {"head", Tag::head},
    {"hr", Tag::hr},
    {"i", Tag::i},
    {"img", Tag::img},
    {"input", Tag::input},
    {"li", Tag::li},
    {"map", Tag::map},
    {"marquee", Tag::marquee},
    {"meta", Tag::meta},
    {"ol", Tag::ol},
    {"option", Tag::option},
    {"p", Tag::p},
    {"pre", Tag::pre},
    {"script", Tag::script},
    {"select", Tag::select},
    {"small", Tag::small},
    {"strong", Tag::strong},
    {"style", Tag::style},
    {"sub", Tag::sub},
    {"sup", Tag::sup},
    {"table", Tag::table},
    {"td", Tag::td},
    {"textarea", Tag::textarea},
    {"th", Tag::th},
    {"title", Tag::title},
    {"tr", Tag::tr},
    {"tt", Tag::tt},
    {"u", Tag::u},
    {"ul", Tag::ul},
};

// Only these four bytes split names and values and count for collapsing; other control bytes stay
// as text.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Lowers A-Z only; bytes above 0x7F pass unchanged, so case-insensitive name matching elsewhere
// goes through text::iequals_1251.
char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct Entity {
    std::string_view name;
    char byte;
};
// Each named entity decodes to exactly one byte; names match case-sensitively and only with a
// closing ';', so "&AMP;" or "&amp" is kept as written.
constexpr Entity kEntities[] = {
    {"nbsp", '\xA0'},  {"lt", '<'},        {"gt", '>'},        {"amp", '&'},      {"quot", '"'},
    {"copy", '\xA9'},  {"laquo", '\xAB'},  {"raquo", '\xBB'},  {"mdash", '\x97'}, {"deg", '\xB0'},
    {"ndash", '\x96'}, {"hellip", '\x85'}, {"middot", '\xB7'},
};

// The byte an entity at `s` (which starts with '&') stands for, and its length; 0 when it is none.
size_t entity_at(std::string_view s, char& byte) {
    // Decimal form "&#digits;" only; "&#x" has no digit at index 2 and so stays literal.
    if (s.size() >= 3 && s[1] == '#') {
        // At most 7 digits: a longer number is no character and stays as written.
        size_t i = 2;
        uint32_t code = 0;
        while (i < s.size() && i < 9 && s[i] >= '0' && s[i] <= '9') code = code * 10 + (s[i++] - '0');
        // Rejects no digits, digits running to the end, an eighth digit or a missing ';'. Example
        // "&#65;": digits stop at index 4 on ';', so the entity is 5 bytes long.
        if (i == 2 || i >= s.size() || s[i] != ';') return 0;
        const int b = cp1251::from_unicode(code);
        // A code point with no single byte (from_unicode below 0) and "&#0;" both stay as written.
        if (b < 0 || code == 0) return 0;
        byte = static_cast<char>(b);
        return i + 1;
    }
    // The first name in table order that fits wins; the size test keeps s[size + 1] inside the
    // text.
    for (const auto& e : kEntities) {
        if (s.size() >= e.name.size() + 2 && s.substr(1, e.name.size()) == e.name &&
            s[e.name.size() + 1] == ';') {
            byte = e.byte;
            return e.name.size() + 2;
        }
    }
    return 0;
}

} // namespace

Tag tag_of(std::string_view name) {
    for (const auto& [n, t] : kTags)
        if (n == name) return t;
    return Tag::unknown;
}

// A page within the limit comes back whole. Otherwise the three checks run in order, each on the
// text the previous one left, so the cut can move back more than once. Example: the kept text ends
// in "<a href=x>&nbs"; the tag is closed, but the '&' is under 12 bytes from the end with no ';'
// after it, so the page ends before '&'.
std::string cut_page(std::string_view html) {
    if (html.size() <= static_cast<size_t>(kMaxPageBytes)) return std::string(html);
    size_t end = kMaxPageBytes;
    const std::string_view kept = html.substr(0, end);
    // Back off an unfinished comment, tag or entity at the cut.
    const size_t comment = kept.rfind("<!--");
    // Only the last "<!--" is checked, and it counts as finished if a "-->" follows it anywhere in
    // the kept text.
    if (comment != std::string_view::npos && kept.find("-->", comment + 4) == std::string_view::npos)
        end = comment;
    const size_t open = kept.substr(0, end).rfind('<');
    // A '<' with no '>' after it means the cut fell inside a tag, so the page ends before it.
    if (open != std::string_view::npos && kept.substr(0, end).find('>', open) == std::string_view::npos)
        end = open;
    const size_t amp = kept.substr(0, end).rfind('&');
    // Only an '&' fewer than 12 bytes before the current end counts; an earlier '&' without ';' is
    // treated as plain text and kept.
    if (amp != std::string_view::npos && end - amp < 12 &&
        kept.substr(0, end).find(';', amp) == std::string_view::npos)
        end = amp;
    return std::string(html.substr(0, end));
}

// Every call starts from zero tokens; once kMaxTokens are stored the rest of the text gets no
// tokens.
void tokenize(std::string_view s, Tokens& out) {
    out.count = 0;
    size_t i = 0;
    while (i < s.size() && out.count < kMaxTokens) {
        // Comments give no token; one with no "-->" takes the rest of the text.
        if (s.compare(i, 4, "<!--") == 0) {
            const size_t end = s.find("-->", i + 4);
            i = end == std::string_view::npos ? s.size() : end + 3;
            continue;
        }
        Token& t = out.list[out.count];
        // Reset to defaults so a text token keeps Tag::text, closing false and an empty name.
        t = Token{};
        t.offset = static_cast<int32_t>(i);
        if (s[i] == '<') {
            size_t j = i + 1;
            if (j < s.size() && s[j] == '/') {
                t.closing = true;
                ++j;
            }
            size_t n = 0;
            // The name runs to a blank or '>' and only its first kTagNameMax bytes are stored; the
            // rest of a long name is skipped, not kept as attributes. The name array is one byte
            // longer than the cap and zero-filled, so tag_of sees a terminated string.
            while (j < s.size() && !blank(s[j]) && s[j] != '>') {
                if (n < static_cast<size_t>(kTagNameMax)) t.name[n++] = lower_ascii(s[j]);
                ++j;
            }
            const size_t close = s.find('>', j);
            // With no '>' the tag takes the rest of the text as its attribute text and tokenizing
            // ends there.
            const size_t attr_end = close == std::string_view::npos ? s.size() : close;
            t.start = static_cast<int32_t>(j);
            t.length = static_cast<int32_t>(attr_end - j);
            t.tag = tag_of(t.name);
            i = close == std::string_view::npos ? s.size() : close + 1;
        } else {
            // A text token runs to the next '<' or the end; s[i] is not '<' in this branch, so the
            // search can begin at i + 1.
            const size_t end = std::min(s.find('<', i + 1), s.size());
            t.start = static_cast<int32_t>(i);
            t.length = static_cast<int32_t>(end - i);
            i = end;
        }
        ++out.count;
    }
}

// Walks name[=value] pairs left to right and returns at the first matching name, so a repeated
// attribute gives its first value. Example ` href = "a b" target=_top`: the blanks around '=' are
// skipped, href gives "a b", and a lookup of target walks past it and gives "_top".
std::optional<std::string_view> attribute(std::string_view a, std::string_view name) {
    size_t i = 0;
    while (i < a.size()) {
        while (i < a.size() && blank(a[i])) ++i;
        const size_t name_start = i;
        while (i < a.size() && !blank(a[i]) && a[i] != '=' && a[i] != '>') ++i;
        const std::string_view n = a.substr(name_start, i - name_start);
        std::string_view value;
        while (i < a.size() && blank(a[i])) ++i;
        if (i < a.size() && a[i] == '=') {
            ++i;
            while (i < a.size() && blank(a[i])) ++i;
            if (i < a.size() && (a[i] == '"' || a[i] == '\'')) {
                const char q = a[i++];
                // An unclosed quote takes the rest as the value; i then passes a.size() and the
                // loop ends.
                const size_t end = std::min(a.find(q, i), a.size());
                value = a.substr(i, end - i);
                i = end + 1;
            } else {
                const size_t start = i;
                while (i < a.size() && !blank(a[i]) && a[i] != '>') ++i;
                value = a.substr(start, i - start);
            }
        }
        if (!n.empty() && text::iequals_1251(n, name)) return value;
        if (n.empty() && i == name_start) ++i; // a stray '=' or '>': step over it
    }
    return std::nullopt;
}

// Example "  -12px": blanks skipped, '-' read, digits 12, suffix ignored, giving -12; "px", "-" or
// an empty value give fallback.
int attribute_int(std::string_view attrs, std::string_view name, int fallback) {
    const auto v = attribute(attrs, name);
    if (!v) return fallback;
    size_t i = 0;
    while (i < v->size() && blank((*v)[i])) ++i;
    bool negative = false;
    if (i < v->size() && ((*v)[i] == '-' || (*v)[i] == '+')) negative = (*v)[i++] == '-';
    if (i >= v->size() || (*v)[i] < '0' || (*v)[i] > '9') return fallback;
    int n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i)
        n = std::min(n * 10 + ((*v)[i] - '0'), 1000000);
    return negative ? -n : n;
}

// Stops as soon as cap bytes are written, even in mid-input. With collapse, "a \r\n b&lt;" becomes
// "a b<", 4 bytes, since a run of blanks writes one space; without it blanks are copied unchanged.
size_t decode(std::string_view raw, bool collapse, char* out, size_t cap) {
    size_t n = 0;
    for (size_t i = 0; i < raw.size() && n < cap;) {
        const char c = raw[i];
        if (collapse && blank(c)) {
            out[n++] = ' ';
            while (i < raw.size() && blank(raw[i])) ++i;
            continue;
        }
        char byte = 0;
        // An '&' that starts no known entity is copied as one '&' and scanning resumes on the next
        // byte.
        const size_t len = c == '&' ? entity_at(raw.substr(i), byte) : 0;
        out[n++] = len ? byte : c;
        i += len ? len : 1;
    }
    return n;
}

Span Pool::add(std::string_view raw, bool collapse) {
    // Decodes straight into the free tail; the span starts at used and its length is what fitted,
    // so a full pool gives zero-length spans.
    const Span s{used, static_cast<int32_t>(decode(raw, collapse, bytes.data() + used, bytes.size() - used))};
    used += s.length;
    return s;
}

Span Pool::add_raw(std::string_view t) {
    // Copied as is, with no entity decoding or collapsing, cut to the space left.
    const Span s{used, static_cast<int32_t>(std::min(t.size(), bytes.size() - used))};
    std::memcpy(bytes.data() + used, t.data(), static_cast<size_t>(s.length));
    used += s.length;
    return s;
}

// Names are tried first after trimming, case-insensitively; then an optional '#' is dropped and
// only 3 or 6 characters are read, any other length giving fallback.
uint32_t parse_colour(std::string_view v, uint32_t fallback) {
    static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
        {"white", 0xFFFFFF},  {"black", 0x000000},  {"red", 0xFF0000},    {"green", 0x008000},
        {"blue", 0x0000FF},   {"yellow", 0xFFFF00}, {"navy", 0x000080},   {"gray", 0x808080},
        {"silver", 0xC0C0C0}, {"maroon", 0x800000}, {"orange", 0xFFA500}, {"lime", 0x00FF00},
        {"purple", 0x800080}, {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"fuchsia", 0xFF00FF},
    };
    v = text::trim(v);
    for (const auto& [n, rgb] : kNames)
        if (text::iequals_1251(v, n)) return rgb;
    if (!v.empty() && v[0] == '#') v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 3) return fallback;
    // A character that is not a hex digit reads as 0 rather than rejecting the value.
    auto digit = [](char c) -> uint32_t {
        c = lower_ascii(c);
        if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
        return 0;
    };
    uint32_t rgb = 0;
    // Six digits shift in 4 bits each; three shift in 8 bits each, with each digit times 17.
    // Example "#f80": 15*17 = 0xFF, 8*17 = 0x88, 0, giving 0xFF8800.
    for (char c : v) rgb = v.size() == 6 ? rgb << 4 | digit(c) : rgb << 8 | digit(c) * 17;
    return rgb;
}

} // namespace html
