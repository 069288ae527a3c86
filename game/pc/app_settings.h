// The computer's small apps keep their settings as plain values: a lookup of a section's keys, the
// entries an app writes back, and numbers read the way the system reads them. The caller does the
// file I/O.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

} // namespace app_settings
