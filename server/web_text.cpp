/*
 * Text helpers for the server's web pages: escaping three markup characters, reading one field of
 * form data, and filling `<!--#name-->` markers in a page template. Each is a pure function over
 * string views with no shared state.
 */
#include "web_text.h"

std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string form_decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
            // Only a `%` followed by two hex digits is decoded, and `i` then skips both digits;
            // `%4` at the end or `%zz` stays literal.
            out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
            i += 2;
        } else {
            out += s[i]; // a lone '%' stays as it is
        }
    }
    return out;
}

} // namespace

std::optional<std::string> form_field(std::string_view data, std::string_view name) {
    while (true) {
        const size_t amp = data.find('&');
        const std::string_view pair = data.substr(0, amp);
        const size_t eq = pair.find('=');
        // The name is decoded too, so `a+b=1` matches the name `a b`; a pair without `=` counts as
        // present with an empty value.
        if (form_decode(pair.substr(0, eq)) == name)
            return eq == std::string_view::npos ? std::string() : form_decode(pair.substr(eq + 1));
        if (amp == std::string_view::npos) return std::nullopt;
        data.remove_prefix(amp + 1);
    }
}

std::string fill_template(std::string_view page,
                          std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    constexpr std::string_view kOpen = "<!--#", kClose = "-->";
    std::string out;
    out.reserve(page.size());
    while (true) {
        const size_t open = page.find(kOpen);
        const size_t close =
            open == std::string_view::npos ? std::string_view::npos : page.find(kClose, open + kOpen.size());
        // An opening with no later `-->` ends the scan, and the rest, opening included, is copied
        // unchanged.
        if (close == std::string_view::npos) break;
        out += page.substr(0, open);
        const std::string_view name = page.substr(open + kOpen.size(), close - open - kOpen.size());
        // Each pair with this marker appends its text; an unknown marker adds nothing, so
        // `a<!--#x-->b` without `x` gives `ab`.
        for (const auto& [marker, text] : values)
            if (marker == name) out += text;
        page.remove_prefix(close + kClose.size());
    }
    out += page;
    return out;
}
