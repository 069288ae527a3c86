// Standard base64 (RFC 4648 alphabet, "=" padding), as the protocol's binary pieces travel.
#pragma once

#include <string>
#include <string_view>

namespace base64 {

std::string encode(std::string_view bytes);
// Characters outside the alphabet ("=", line breaks...) are skipped; a trailing partial group that
// makes no whole byte is dropped.
std::string decode(std::string_view text);

} // namespace base64
