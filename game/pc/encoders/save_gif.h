// A picture written as a new GIF file below the documents root.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Encodes without dithering into a new file: false when nothing was produced, the name is taken or
// the write failed (a failed write leaves no file).
bool save_gif(const std::string& root, std::string_view path, const uint32_t* pixels, int width, int height,
              int colours);
