/*
 * Checks the names of a player's site files and folders. clean_name lowers A-Z and accepts only
 * a-z, digits, '-', '_' and '.'. It refuses a trailing dot and Windows device names, and a file
 * must also end in one of the web types. check_path passes each '/'-separated piece through
 * clean_name, the last as the asked kind and the others as folders, then limits the depth.
 */
#include "site_names.h"

#include <algorithm>
#include <array>

namespace site_names {
namespace {

constexpr std::array<std::string_view, 12> kTypes = {"htm", "html", "txt", "gif", "jpg", "jpeg",
                                                     "png", "bmp",  "css", "js",  "cur", "ico"};

// This runs after lowering, so any byte outside these characters fails, including CP1251 or UTF-8
// letters.
bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows opens a device for these names whatever follows the first dot.
bool device_name(std::string_view lowered) {
    // Only the part before the first dot counts, so "nul.tar.gif" gives "nul"; with no dot the
    // whole name is taken.
    const std::string_view base = lowered.substr(0, lowered.find('.'));
    if (base == "con" || base == "prn" || base == "aux" || base == "nul") return true;
    // Only COM1-COM9 and LPT1-LPT9 match, so "com0" and "com10" pass.
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' &&
           base[3] <= '9';
}

} // namespace

std::optional<std::string> clean_name(std::string_view name, Kind kind) {
    if (name.empty() || name.size() > kNameLimit) return std::nullopt;
    std::string out(name.size(), ' ');
    std::transform(name.begin(), name.end(), out.begin(), lower);
    if (!std::all_of(out.begin(), out.end(), name_char)) return std::nullopt;
    // Windows drops a trailing dot, so "a." would be written as "a" (and "..." as nothing).
    if (out.back() == '.' || device_name(out)) return std::nullopt;
    if (kind == Kind::File) {
        const size_t dot = out.rfind('.');
        // rfind takes the last dot, so "a.b.gif" is typed gif. A dot at 0 leaves no base name, as
        // in ".htm".
        if (dot == std::string::npos || dot == 0) return std::nullopt;
        const std::string_view type = std::string_view(out).substr(dot + 1);
        if (std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) return std::nullopt;
    }
    return out;
}

PathProblem check_path(std::string_view path, Kind kind, std::string& clean) {
    if (path.size() > kPathLimit) return PathProblem::TooLong;
    // "" and "/" alone are refused before any piece is read.
    if (path.size() < 2 || path[0] != '/') return PathProblem::Name;
    std::string out;
    size_t folders = 0;
    for (size_t start = 1;;) {
        const size_t slash = path.find('/', start);
        const bool last = slash == std::string_view::npos;
        // An empty piece, from "//" or a trailing '/', fails clean_name and gives Name.
        const auto name = clean_name(path.substr(start, last ? std::string_view::npos : slash - start),
                                     last ? kind : Kind::Folder);
        if (!name) return PathProblem::Name;
        out += *name;
        if (last) break;
        out += '/';
        ++folders;
        start = slash + 1;
    }
    // Depth counts the folders before the last piece, plus the last piece when it is a folder:
    // "/a/b/c/d/e/f" as a folder gives 5+1 = 6 and is refused.
    if (folders + (kind == Kind::Folder ? 1 : 0) > kFolderLevels) return PathProblem::TooDeep;
    clean = std::move(out);
    return PathProblem::None;
}

} // namespace site_names
