// Names of the files and folders of a player's site, as both the FTP client and the server check
// them: ASCII letters, digits, '-', '_' and '.', web file types only, nothing a Windows disk could
// not hold, and paths of at most five folders.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace site_names {

constexpr size_t kNameLimit = 40;
constexpr size_t kPathLimit = 99; // a remote path with its leading '/'
constexpr size_t kFolderLevels = 5;

enum class Kind { File, Folder };

// The name lowered (A-Z only) when it passes the rule; nothing otherwise. A file's name ends in one
// of the web types (htm, html, txt, gif, jpg, jpeg, png, bmp, css, js, cur, ico).
std::optional<std::string> clean_name(std::string_view name, Kind kind);

enum class PathProblem { None, Name, TooDeep, TooLong };

// A path as the wire carries it: '/' and names joined by '/', the last one of `kind`, the others
// folders. On None `clean` is the lowered path without its leading '/'; "/" alone is no path.
PathProblem check_path(std::string_view path, Kind kind, std::string& clean);

} // namespace site_names
