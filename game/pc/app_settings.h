// The computer's small apps keep their settings as plain values: a lookup of a section's keys, the
// entries an app writes back, and numbers read the way the system reads them; the rules stay free of
// file I/O, which ini_section and ini_write do for the windows.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app_settings {

// A key's value in the section, or nothing when the key is missing.
using IniLookup = std::function<std::optional<std::string>(const char* key)>;

struct IniEntry {
    std::string_view key; // a literal: compared by its text, not its address
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

// The system's reading of a number: leading digits with an optional sign, anything else 0; `def`
// when the key is missing.
inline int ini_int(const IniLookup& get, const char* key, int def) {
    const std::optional<std::string> value = get(key);
    if (!value) return def;
    const long n = std::strtol(value->c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// A section of an INI file as a lookup, read when asked.
IniLookup ini_section(const std::string& file, const char* section);
// Writes the entries into the section.
void ini_write(const std::string& file, const char* section, const std::vector<IniEntry>& entries);

} // namespace app_settings
