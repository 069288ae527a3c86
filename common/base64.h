// Standard base64 ("+", "/", "=" padding), as DGC/1 carries binary pieces (pictures, FTP files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base64 {

std::string encode(std::string_view bytes);
// The bytes of a text read leniently, as the game reads the server's pieces: characters outside the
// alphabet ("=", line breaks...) are skipped, and a last group too short for a byte is dropped.
std::string decode(std::string_view text);
// The bytes of a well-formed text: whole groups of four, padding only at the end; nothing otherwise
// (what the server takes from a client).
std::optional<std::string> decode_strict(std::string_view text);

} // namespace base64
