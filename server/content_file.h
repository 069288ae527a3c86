// Reading the server's content files: a whole file, and the INI form the settings files share.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The file's bytes; false when it cannot be read.
bool read_content_file(const std::string& path, std::string& text);

// One `key = value` line under `section` (both trimmed); false with `why` set refuses it.
using IniEntry = std::function<bool(std::string_view section, std::string_view key, std::string_view value,
                                    std::string& why)>;
// Walks INI text: `[section]` lines, `key = value` lines, comments from ';' or '#' to the line's end.
// Stops at the first bad line with "line N: ..." in `error`.
bool read_ini(std::string_view text, const IniEntry& entry, std::string& error);
