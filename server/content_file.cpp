/*
 * Reads a content file whole, and walks INI text line by line. Each key = value under the current
 * section goes to a callback, and the walk stops at the first line that the callback or the parser
 * refuses.
 */
#include "content_file.h"
#include "common/text.h"

#include <fstream>
#include <sstream>

bool read_content_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    // An empty file still counts as read; only a stream error fails.
    return !in.bad();
}

bool read_ini(std::string_view text, const IniEntry& entry, std::string& error) {
    std::string section;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // Comments are cut before trimming, so a ; or # inside a value also ends it. Line numbers
        // count every line, blank ones included.
        line = text::trim(line.substr(0, line.find_first_of(";#")));
        if (line.empty()) continue;
        std::string why;
        if (line.front() == '[') {
            if (line.back() == ']') {
                section = text::trim(line.substr(1, line.size() - 2));
                continue;
            }
            why = "bad section";
        } else if (const size_t eq = line.find('='); eq == std::string_view::npos) {
            why = "no '=' in " + std::string(line);
        } else if (entry(section, text::trim(line.substr(0, eq)), text::trim(line.substr(eq + 1)), why)) {
            continue;
        }
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    return true;
}
