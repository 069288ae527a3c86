// CP1251 is the program's text encoding; these convert at its boundaries
// (UTF-8 for files on disk, the server link and the window system, UTF-16 where a peer wants it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp1251 {

// The Unicode character of a CP1251 byte (every byte has one).
char32_t to_unicode(uint8_t byte);
// The CP1251 byte of a Unicode character, or -1 when it has none.
int from_unicode(char32_t ch);

std::string to_utf8(std::string_view text);
// Characters with no CP1251 form, and bytes that are not valid UTF-8, become `replacement`.
std::string from_utf8(std::string_view utf8, char replacement = '?');
// Fails (returns false) on invalid UTF-8 or a character with no CP1251 form.
bool from_utf8_strict(std::string_view utf8, std::string& out);

std::u16string to_utf16(std::string_view text);
std::string from_utf16(std::u16string_view utf16, char replacement = '?');

// Appends the UTF-8 form of one character.
void append_utf8(std::string& out, char32_t ch);
// Decodes one UTF-8 character at `pos`, advancing it; returns U+FFFD for a malformed sequence.
char32_t next_utf8(std::string_view utf8, size_t& pos);

} // namespace cp1251
