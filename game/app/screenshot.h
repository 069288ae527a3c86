// Screenshots: the back buffer as a 24-bit BMP, on the clipboard and in "Снимки экрана".
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameState;

// Bytes per row of a 24-bit BMP: three per pixel, padded to a multiple of four.
inline size_t bmp_stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}
// The 40-byte information header followed by `rows` (blue, green, red; bottom row first).
std::vector<uint8_t> bmp_dib(int width, int height, const std::vector<uint8_t>& rows);
// A whole BMP file: the 14-byte file header, then the DIB.
std::vector<uint8_t> bmp_file(int width, int height, const std::vector<uint8_t>& rows);
// Reads the client area from the GL back buffer as BMP rows.
std::vector<uint8_t> read_back_buffer(int width, int height);

std::string screenshot_file_name(const plat::LocalTime& t);
// The Print Screen screenshot: clipboard, file and the notice that tells which worked.
void take_screenshot(GameState& game);
