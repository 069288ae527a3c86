// The picture compressor "Пиксель-Сжим 2000": a picture of the pictures folder shown beside its GIF
// or JPEG version with both sizes, recompressed on every change of the settings and saved next to
// the source under a new name. The rules are in squeeze_rules.h.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameState;
struct PcApp;

enum class SqueezeFormat : uint8_t { Gif, Jpeg };

struct SqueezeState {
    bool shown = false, minimised = false;
    std::vector<std::string> pictures; // names in the pictures folder
    int first_row = 0;                 // the list's first visible row
    int selected = -1;                 // the chosen row
    std::string name;                  // the chosen picture's name
    // The decoded source, 0x00BBGGRR rows from the top; empty when none is loaded.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    int64_t source_size = 0;
    PcImage source_preview;
    SqueezeFormat format = SqueezeFormat::Jpeg;
    int quality = 60;
    int colour_step = 0; // into the colour counts 256 ... 8
    bool dither = true;
    std::vector<uint8_t> result;
    PcImage result_preview; // empty when the result cannot be decoded
    std::string message;    // the status line; empty: the hint
};

// The row of the compressor in the table of programs.
const PcApp& squeeze_app();
// Shows the window, not minimised, with the picture list read again.
void squeeze_open(GameState& game);
