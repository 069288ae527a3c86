#include "platform/text/gdi_metrics.h"

#include <algorithm>

namespace plat::text {
namespace {

// VDMX layout: header (version, numRecs, numRatios), numRatios ratio records of four bytes
// (bCharSet, xRatio, yStartRatio, yEndRatio), numRatios 16-bit group offsets from the table start;
// a group is (recs, startsz, endsz) followed by recs entries (yPelHeight, yMax, yMin).
constexpr size_t kHeaderSize = 6, kRatioSize = 4, kGroupHeaderSize = 4, kEntrySize = 6;

struct Reader {
    std::span<const uint8_t> bytes;
    bool has(size_t offset, size_t size) const {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }
    int u8(size_t offset) const { return bytes[offset]; }
    int u16(size_t offset) const { return bytes[offset] << 8 | bytes[offset + 1]; }
    int s16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
};

// A ratio record covers a square-pixel device when it is the catch-all (all zero) or 1:1 lies
// between its start and end ratios.
bool covers_square_pixels(int x_ratio, int y_start, int y_end) {
    if (x_ratio == 0 && y_start == 0 && y_end == 0) return true;
    return y_start <= x_ratio && x_ratio <= y_end;
}

bool group_lookup(const Reader& in, size_t group, int ppem, int& ascent, int& descent) {
    if (!in.has(group, kGroupHeaderSize)) return false;
    const int records = in.u16(group);
    if (ppem < in.u8(group + 2) || ppem > in.u8(group + 3)) return false;
    if (!in.has(group + kGroupHeaderSize, records * kEntrySize)) return false;
    for (int i = 0; i < records; ++i) {
        const size_t entry = group + kGroupHeaderSize + i * kEntrySize;
        if (in.u16(entry) != ppem) continue;
        ascent = in.s16(entry + 2);
        descent = -in.s16(entry + 4);
        return ascent >= 0 && descent >= 0;
    }
    return false;
}

int scale(int units, int ppem, int units_per_em) {
    const int64_t scaled = static_cast<int64_t>(std::max(units, 0)) * ppem;
    return static_cast<int>((scaled + units_per_em / 2) / units_per_em);
}

} // namespace

bool vdmx_lookup(std::span<const uint8_t> vdmx, int ppem, int& ascent, int& descent) {
    const Reader in{vdmx};
    if (!in.has(0, kHeaderSize)) return false;
    const int ratios = in.u16(4);
    const size_t offsets = kHeaderSize + ratios * kRatioSize;
    if (!in.has(kHeaderSize, ratios * kRatioSize) || !in.has(offsets, ratios * 2)) return false;
    for (int i = 0; i < ratios; ++i) {
        const size_t ratio = kHeaderSize + i * kRatioSize;
        if (!covers_square_pixels(in.u8(ratio + 1), in.u8(ratio + 2), in.u8(ratio + 3))) continue;
        // The first matching ratio decides, whether or not it has the size.
        return group_lookup(in, in.u16(offsets + i * 2), ppem, ascent, descent);
    }
    return false;
}

FontMetrics gdi_metrics(const DesignMetrics& design, std::span<const uint8_t> vdmx, int ppem,
                        bool simulate_bold) {
    FontMetrics m;
    m.em = ppem;
    const int upem = std::max(design.units_per_em, 1);
    if (!vdmx_lookup(vdmx, ppem, m.ascent, m.descent)) {
        m.ascent = scale(design.win_ascent, ppem, upem);
        m.descent = scale(design.win_descent, ppem, upem);
    }
    m.height = m.ascent + m.descent;
    m.internal_leading = m.height - ppem;
    const int hhea_height = design.hhea_ascender - design.hhea_descender;
    const int win_height = design.win_ascent + design.win_descent;
    m.external_leading = scale(design.hhea_line_gap - (win_height - hhea_height), ppem, upem);
    const int widen = simulate_bold ? 1 : 0;
    m.average_width = scale(design.average_width, ppem, upem) + widen;
    m.max_width = scale(design.bbox_width, ppem, upem) + widen;
    return m;
}

} // namespace plat::text
