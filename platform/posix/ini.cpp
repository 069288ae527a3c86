// Profile ("INI") files with the Windows semantics, kept as lines so that a rewrite changes only the
// line concerned and keeps comments and the order of everything else.
#include "platform/platform.h"

#include "common/text.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace plat {
namespace {

// Size cap passed to load_file when a profile is read: 1 << 20 bytes.
constexpr size_t kMaxIniSize = 1 << 20;

// Holds one entry per line of the file, with line endings removed. Lookups and edits work on
// indexes into this vector, and save writes it back whole.
struct IniLines {
    std::vector<std::string> lines;

    static IniLines load(const std::string& file) {
        IniLines ini;
        std::string content;
        // A file that cannot be loaded gives no lines, so reads return their defaults and ini_set
        // starts a new file.
        if (!load_file(file, content, kMaxIniSize)) return ini;
        size_t start = 0;
        // Accepts "\n" and "\r\n" endings. For example, "a\r\nb\n" gives "a" and "b": start
        // reaches the size right after the last "\n", so no empty line is added.
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            if (end == std::string::npos) end = content.size();
            std::string line = content.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ini.lines.push_back(std::move(line));
            start = end + 1;
        }
        return ini;
    }

    bool save(const std::string& file, bool private_to_user) const {
        std::string content;
        // Every line gets "\r\n", the last one included, whatever endings the file had before.
        for (const auto& line : lines) content += line + "\r\n";
        return save_file_bytes(file, content.data(), content.size(), private_to_user);
    }

    static std::optional<std::string_view> section_name(std::string_view line) {
        line = text::trim(line);
        // A line is a header only when its trimmed text starts with '[' and contains a ']'. Text
        // after the ']' is ignored.
        if (line.size() < 2 || line.front() != '[') return std::nullopt;
        const auto close = line.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For example, "[ Video ]x" gives "Video".
        return text::trim(line.substr(1, close - 1));
    }

    // Key part of a "key=value" line (nullopt for comments, sections and other lines).
    static std::optional<std::string_view> key_name(std::string_view line) {
        const std::string_view trimmed = text::trim(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
        // The key is the untrimmed text before the first '=', trimmed afterwards, so " W = 1024 "
        // gives "W".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        return text::trim(line.substr(0, eq));
    }

    // [first, end) line range of the section's body; first == npos when the section is missing.
    std::pair<size_t, size_t> section_range(std::string_view section) const {
        // The first matching header opens the range, and the next header of any name closes it.
        // Later sections with the same name are never searched.
        size_t first = std::string::npos;
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto name = section_name(lines[i]);
            if (!name) continue;
            if (first != std::string::npos) return {first, i};
            // Names are compared with text::iequals_1251; the tests find "[video]" when asked for
            // "VIDEO".
            if (text::iequals_1251(*name, section)) first = i + 1;
        }
        return {first, lines.size()};
    }

    std::optional<size_t> find_key(std::string_view section, std::string_view key) const {
        const auto [first, end] = section_range(section);
        if (first == std::string::npos) return std::nullopt;
        // When a key appears twice in its section, the first one wins.
        for (size_t i = first; i < end; ++i) {
            const auto name = key_name(lines[i]);
            if (name && text::iequals_1251(*name, key)) return i;
        }
        return std::nullopt;
    }
};

std::string value_of(std::string_view line) {
    // The callers pass only lines that key_name accepted, so '=' is always found. One pair of
    // matching quotes is removed: "\"quoted value\"" becomes quoted value, while mismatched quotes
    // are kept.
    std::string_view value = text::trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace

std::string ini_get(const std::string& file, const char* section, const char* key, const char* def) {
    const IniLines ini = IniLines::load(file);
    const auto at = ini.find_key(section, key);
    return at ? value_of(ini.lines[*at]) : std::string(def);
}

bool ini_has(const std::string& file, const char* section, const char* key) {
    return IniLines::load(file).find_key(section, key).has_value();
}

int ini_get_int(const std::string& file, const char* section, const char* key, int def) {
    const IniLines ini = IniLines::load(file);
    const auto at = ini.find_key(section, key);
    if (!at) return def;
    const std::string value = value_of(ini.lines[*at]);
    // Leading decimal digits with an optional sign; anything else reads as 0, as the system does.
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool ini_set(const std::string& file, const char* section, const char* key, const std::string& value,
             bool private_to_user) {
    IniLines ini = IniLines::load(file);
    // Built from the caller's spelling of the key, with no spaces around "=".
    const std::string line = std::string(key) + "=" + value;
    if (const auto at = ini.find_key(section, key)) {
        // The line keeps its position but takes the caller's spelling, so setting "W" replaces a
        // line "w=800" with "W=1024".
        ini.lines[*at] = line;
    } else {
        auto [first, end] = ini.section_range(section);
        // A missing section is appended at the end of the file, header first, spelled as the
        // caller gave it.
        if (first == std::string::npos) {
            std::string header = "[";
            header.append(section).push_back(']');
            ini.lines.push_back(std::move(header));
            ini.lines.push_back(line);
        } else {
            while (end > first && text::trim(ini.lines[end - 1]).empty()) --end;
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(end), line);
        }
    }
    return ini.save(file, private_to_user);
}

bool ini_delete_key(const std::string& file, const char* section, const char* key) {
    IniLines ini = IniLines::load(file);
    const auto at = ini.find_key(section, key);
    // A key that is not there counts as deleted, and the file is not rewritten.
    if (!at) return true;
    ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return ini.save(file, false);
}

} // namespace plat
