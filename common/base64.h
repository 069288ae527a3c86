// Standard base64 ("+", "/", "=" padding), as DGC/1 carries binary pieces (pictures, FTP files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base64 {

std::string encode(std::string_view bytes);
// The bytes of a well-formed text: whole groups of four, padding only at the end; nothing otherwise.
std::optional<std::string> decode(std::string_view text);

} // namespace base64
