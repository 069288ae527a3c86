#include "game/pc/html/html_tokens.h"

#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace html {
namespace {

// Longer paths are left as they are: normalise copies the path into a stack buffer of this size,
// and each segment's start must fit a uint8_t.
constexpr size_t kMaxNormalisedPath = 190;

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && text::iequals_1251(s.substr(0, prefix.size()), prefix);
}

// "scheme:" at the start: a letter, then letters, digits, '+', '-' or '.'.
bool has_scheme(std::string_view s) {
    // The scheme is whatever precedes the first colon, so "a/b:c" has none because '/' is not
    // allowed there; a leading colon or no colon also means none.
    const size_t colon = s.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(s[0])) return false;
    for (size_t i = 1; i < colon; ++i)
        if (!letter(s[i]) && !(s[i] >= '0' && s[i] <= '9') && s[i] != '+' && s[i] != '-' && s[i] != '.')
            return false;
    return true;
}

// Where the path starts in "scheme://host/path" (at its '/'), or npos without "//".
size_t path_start(std::string_view a) {
    const size_t slashes = a.find("//");
    const size_t colon = a.find(':');
    if (slashes == std::string_view::npos || colon == std::string_view::npos || slashes != colon + 1)
        return std::string_view::npos;
    return std::min(a.find('/', slashes + 2), a.size());
}

// Removes "." and ".." segments from the path of `a` (from `from`, up to any '?' or '#'), and
// lowers the host of an http address.
void normalise(Address& a, size_t from, bool lower_host) {
    const std::string_view all = a.view();
    if (lower_host) {
        // Only reached when path_start found "//", so the host runs from just after it up to the
        // path's '/'.
        const size_t host = all.find("//") + 2;
        for (size_t i = host; i < from; ++i) a.bytes[i] = text::lower_1251(a.bytes[i]);
    }
    // The query and fragment stay untouched. An address with no path (from at its end) returns
    // here.
    const size_t end = std::min(all.find_first_of("?#", from), all.size());
    if (end - from > kMaxNormalisedPath || end == from) return;
    char path[kMaxNormalisedPath];
    size_t n = 0;
    std::array<uint8_t, kMaxNormalisedPath> segment_at; // where each kept segment starts in `path`
    size_t segments = 0;
    size_t i = from;
    // Each kept segment is copied with its leading '/' and its start recorded, so a ".." cuts back
    // to it. "/a/./b/../c" gives "/a", skips ".", grows to "/a/b", drops back to "/a", and ends
    // "/a/c". A final "." or ".." leaves a trailing '/', and ".." above the root is dropped.
    while (i < end) {
        // a[i] is '/': the segment runs to the next '/'.
        const size_t next = std::min(all.find('/', i + 1), end);
        const std::string_view seg = all.substr(i + 1, next - i - 1);
        const bool last = next >= end;
        if (seg == ".") {
            if (last) path[n++] = '/';
        } else if (seg == "..") {
            if (segments > 0) n = segment_at[--segments];
            if (last) path[n++] = '/';
        } else {
            segment_at[segments++] = static_cast<uint8_t>(n);
            path[n++] = '/';
            std::memcpy(path + n, seg.data(), seg.size());
            n += seg.size();
        }
        i = next;
    }
    // The query or fragment is copied out before length is reset, because the appends below
    // overwrite the bytes it was viewed from.
    const std::string_view rest = all.substr(end);
    char tail[kMaxAddress];
    std::memcpy(tail, rest.data(), rest.size());
    a.length = static_cast<int>(from);
    a.append({path, n});
    a.append({tail, rest.size()});
}

} // namespace

// Whatever does not fit is dropped without notice, so every resolved address is cut at kMaxAddress
// bytes.
void Address::append(std::string_view s) {
    const size_t n = std::min(s.size(), static_cast<size_t>(kMaxAddress - length));
    std::memcpy(bytes.data() + length, s.data(), n);
    length += static_cast<int>(n);
}

Address resolve(std::string_view base, std::string_view href) {
    href = text::trim(href);
    Address out;
    if (href.empty()) {
        out.append(base);
    } else if (href[0] == '#') {
        out.append(base.substr(0, std::min(base.find('#'), base.size())));
        out.append(href);
    } else if (has_scheme(href)) {
        out.append(href);
    } else if (href.size() >= 2 && href[0] == '/' && href[1] == '/') {
        out.append(base.substr(0, std::min(base.find(':'), base.size())));
        out.append(":");
        out.append(href);
    } else if (href[0] == '/') {
        const size_t path = path_start(base);
        out.append(path == std::string_view::npos ? base.substr(0, base.find(':') + 1)
                                                  : base.substr(0, path));
        out.append(href);
    } else {
        // The folder is taken after cutting the query and fragment, so a '/' inside them is
        // ignored. A base with no '/' leaves the href on its own.
        const std::string_view folder = base.substr(0, std::min(base.find_first_of("?#"), base.size()));
        const size_t slash = folder.rfind('/');
        if (slash != std::string_view::npos) out.append(folder.substr(0, slash + 1));
        out.append(href);
    }
    const std::string_view v = out.view();
    const bool http = starts_with_nocase(v, "http://");
    if (http || starts_with_nocase(v, "file:///")) {
        const size_t path = path_start(v);
        if (path != std::string_view::npos) normalise(out, path, http);
    }
    return out;
}

} // namespace html
