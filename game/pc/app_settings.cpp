/*
 * Binds the settings lookups to the platform's INI calls: ini_section returns a closure that
 * queries the file on every call, and ini_write stores each entry in order.
 */
#include "game/pc/app_settings.h"

#include "platform/platform.h"

namespace app_settings {

IniLookup ini_section(const std::string& file, const char* section) {
    return [file, section](const char* key) -> std::optional<std::string> {
        if (!plat::ini_has(file, section, key)) return std::nullopt;
        return plat::ini_get(file, section, key);
    };
}

void ini_write(const std::string& file, const char* section, const std::vector<IniEntry>& entries) {
    for (const IniEntry& entry : entries)
        plat::ini_set(file, section, std::string(entry.key).c_str(), entry.value);
}

} // namespace app_settings
