// Text metrics the way the system computes them for a TrueType font at a pixel size: the line box
// comes from the font's device metrics table (VDMX) when it has a record for the size, otherwise
// from the OS/2 table's Windows ascent and descent, scaled and rounded.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <span>

namespace plat::text {

// The font-unit values the metrics are made from.
struct DesignMetrics {
    int units_per_em = 0;
    int win_ascent = 0, win_descent = 0;                          // OS/2 usWinAscent, usWinDescent
    int hhea_ascender = 0, hhea_descender = 0, hhea_line_gap = 0; // descender negative
    int average_width = 0;                                        // OS/2 xAvgCharWidth
    int bbox_width = 0;                                           // head xMax - xMin
};

// The VDMX record for a pixels-per-em size on a square-pixel device. False when the table has
// none or is malformed.
bool vdmx_lookup(std::span<const uint8_t> vdmx, int ppem, int& ascent, int& descent);

// `simulate_bold` widens the average and maximum widths by the simulation's pixel.
FontMetrics gdi_metrics(const DesignMetrics& design, std::span<const uint8_t> vdmx, int ppem,
                        bool simulate_bold);

} // namespace plat::text
