/*
 * Turns 0x00BBGGRR pixels into a GIF89a file in three stages that encode runs in order. median_cut
 * builds the palette from a 32x32x32 histogram of the top five bits of each channel. map_pixels
 * turns every pixel into a palette index through a Nearest search, plainly or with error
 * diffusion. lzw compresses those indexes through a BitWriter and a hashed StringTable. The 15-bit
 * cell number (red in the top five bits, blue in the low five) is shared by the histogram, the
 * boxes, the Nearest lists and the plain-mapping cache.
 */
#include "game/pc/encoders/gif_encoder.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace gif {

namespace {

// Each axis has 32 slices of 8 levels, so there are 32768 histogram cells.
constexpr int kSide = 32, kCells = kSide * kSide * kSide;

// Axis 0 is red (the lowest byte), 1 is green and 2 is blue.
int channel(uint32_t pixel, int axis) {
    return static_cast<int>((pixel >> (8 * axis)) & 0xFF);
}

// Example: 0x00FF8040 has red 64, green 128 and blue 255, giving slices 8, 16 and 31, so the cell
// is 8*1024 + 16*32 + 31 = 8735.
int cell_of(uint32_t pixel) {
    return (channel(pixel, 0) >> 3) * 1024 + (channel(pixel, 1) >> 3) * 32 + (channel(pixel, 2) >> 3);
}

// The bounds are inclusive slice numbers per axis, and the default covers the whole cube. count is
// the number of pixels inside, set when the box is made or split.
struct Box {
    std::array<int, 3> lo{0, 0, 0}, hi{kSide - 1, kSide - 1, kSide - 1};
    int64_t count = 0;
};

// Calls visit(cell, r, g, b) for every histogram cell inside the box.
template <typename Visit>
void each_cell(const Box& box, Visit visit) {
    // Cell numbers are built with the same formula as cell_of, so they index the same histogram.
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) visit(r * 1024 + g * 32 + b, r, g, b);
}

// Splits one box at the median of its widest axis; false when no box can be split any more.
bool split_one(std::vector<Box>& boxes, const std::vector<uint32_t>& histogram) {
    // Only boxes holding pixels are considered. Because the comparison is strict and widest starts
    // at 0, a box one slice wide on every axis is never chosen, and ties go to the earlier box and
    // the lower axis.
    int chosen = -1, axis = 0, widest = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].count < 1) continue;
        for (int a = 0; a < 3; ++a)
            if (boxes[i].hi[a] - boxes[i].lo[a] > widest) {
                widest = boxes[i].hi[a] - boxes[i].lo[a];
                chosen = static_cast<int>(i);
                axis = a;
            }
    }
    // Every box with pixels is down to a single cell, which ends median_cut's loop.
    if (chosen < 0) return false;
    Box& box = boxes[static_cast<size_t>(chosen)];
    // Indexed by absolute slice along the chosen axis, so slices outside the box stay zero.
    std::array<int64_t, kSide> sums{};
    int64_t total = 0;
    each_cell(box, [&](int cell, int r, int g, int b) {
        const int at[3] = {r, g, b};
        sums[static_cast<size_t>(at[axis])] += histogram[static_cast<size_t>(cell)];
        total += histogram[static_cast<size_t>(cell)];
    });
    // A box whose cells are all empty is only marked empty, so it is never chosen again; true
    // keeps median_cut splitting the others.
    if (total == 0) {
        box.count = 0;
        return true;
    }
    int64_t running = 0;
    // The cut is the first slice where the running count reaches half the total. It is capped at
    // hi - 1 so the upper part keeps at least one slice; widest > 0 guarantees hi - 1 >= lo.
    int cut = box.lo[axis];
    for (; cut <= box.hi[axis]; ++cut) {
        running += sums[static_cast<size_t>(cut)];
        // Example: a box spanning slices 0..31 with 10 pixels at slice 3 and 10 at slice 20 has
        // total 20. Running reaches 10 at slice 3, so the box keeps 0..3 and the new box gets
        // 4..31, 10 pixels each.
        if (running >= total / 2 || cut == box.hi[axis] - 1) break;
    }
    // The chosen box is narrowed in place and the upper part is appended, so one split adds
    // exactly one palette entry.
    Box upper = box;
    upper.lo[axis] = cut + 1;
    upper.count = total - running;
    box.hi[axis] = cut;
    box.count = running;
    boxes.push_back(upper);
    return true;
}

// The colour is the pixel-weighted mean slice per axis, widened back to 8 bits.
uint32_t box_colour(const Box& box, const std::vector<uint32_t>& histogram) {
    int64_t n = 0, sum[3] = {0, 0, 0};
    each_cell(box, [&](int cell, int r, int g, int b) {
        const int64_t count = histogram[static_cast<size_t>(cell)];
        n += count;
        sum[0] += count * r;
        sum[1] += count * g;
        sum[2] += count * b;
    });
    uint32_t colour = 0;
    for (int a = 0; a < 3; ++a) {
        // (2*sum + n) / (2n) rounds the mean half up. An empty box takes the middle slice of its
        // range instead.
        const int v = n > 0 ? static_cast<int>((2 * sum[a] + n) / (2 * n)) : (box.lo[a] + box.hi[a]) / 2;
        // Repeating the top bits in the low three maps slice 31 to 248 | 7 = 255 and slice 16 to
        // 128 | 4 = 132.
        colour |= static_cast<uint32_t>((v << 3) | (v >> 2)) << (8 * a);
    }
    return colour;
}

// The nearest palette entry by the weighted distance, the lowest index on ties. Each 15-bit cell
// keeps, made on first use, the few entries that can be nearest to some colour inside it: those no
// farther from the cell than the best entry's farthest point of it. Every nearest entry, ties
// included, is among them.
class Nearest {
  public:
    // Only a reference to the palette is kept, so the palette must outlive this object. -1 in
    // first_ marks a cell whose list is not built yet.
    explicit Nearest(const std::vector<uint32_t>& palette) : palette_(palette), first_(kCells, -1) {}

    int find(int r, int g, int b) {
        const int cell = (r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3);
        int& first = first_[static_cast<size_t>(cell)];
        // A list is built on the first query of its cell and reused for every later query there.
        if (first < 0) first = make_list(cell);
        const int count = lists_[static_cast<size_t>(first)];
        int best = -1;
        int64_t best_d = 0;
        for (int k = 1; k <= count; ++k) {
            const int i = lists_[static_cast<size_t>(first + k)];
            const uint32_t p = palette_[static_cast<size_t>(i)];
            const int dr = r - channel(p, 0), dg = g - channel(p, 1), db = b - channel(p, 2);
            // The same weights as kWeights. Squares of differences up to 255 fit easily in int
            // before the sum widens.
            const int64_t d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            // Lists hold indexes in increasing order, so the first entry at the minimum distance
            // wins.
            if (best < 0 || d < best_d || (d == best_d && i < best)) best = i, best_d = d;
        }
        return best;
    }

  private:
    static constexpr int kWeights[3] = {3, 4, 2};

    // Where the list of the cell starts in lists_: its length, then the entries in index order.
    int make_list(int cell) {
        // The low corner of the cell in 8-bit levels; the cell spans lo to lo + 7 on each axis.
        const int lo[3] = {(cell >> 10) * 8, ((cell >> 5) & 31) * 8, (cell & 31) * 8};
        const size_t n = palette_.size();
        std::vector<int64_t> nearest_d(n);
        int64_t bound = -1;
        for (size_t i = 0; i < n; ++i) {
            int64_t near = 0, far = 0;
            for (int a = 0; a < 3; ++a) {
                const int v = channel(palette_[i], a), l = lo[a], h = lo[a] + 7;
                // in is the per-axis gap from the entry to the cell (0 when inside), and out is
                // the gap to the cell's farther face. Since the weighted distance is a sum over
                // axes, near and far are the exact minimum and maximum distances to any colour of
                // the cell.
                const int in = v < l   ? l - v
                               : v > h ? v - h
                                       : 0,
                          out = std::max(std::abs(v - l), std::abs(v - h));
                near += kWeights[a] * in * in;
                far += kWeights[a] * out * out;
            }
            nearest_d[i] = near;
            // bound is the smallest worst-case distance over all entries. An entry whose best case
            // exceeds it can never be nearest anywhere in the cell.
            if (bound < 0 || far < bound) bound = far;
        }
        const int start = static_cast<int>(lists_.size());
        // A length slot comes first and is counted up as entries are appended.
        lists_.push_back(0);
        for (size_t i = 0; i < n; ++i)
            if (nearest_d[i] <= bound) {
                // Indexes are stored as uint16_t, which holds any palette this file builds (at
                // most 256 entries).
                lists_.push_back(static_cast<uint16_t>(i));
                ++lists_[static_cast<size_t>(start)];
            }
        return start;
    }

    const std::vector<uint32_t>& palette_;
    // Per cell, the start of its list in lists_, or -1.
    std::vector<int> first_;
    // Every built list, back to back: a length followed by that many palette indexes.
    std::vector<uint16_t> lists_;
};

void map_plain(const uint32_t* pixels, size_t count, Nearest& nearest, std::vector<uint8_t>& out) {
    // One slot per cell. The index found for the first pixel met in a cell is reused for every
    // later pixel of the same cell.
    std::vector<int16_t> cache(kCells, -1);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        int16_t& hit = cache[static_cast<size_t>(cell_of(p))];
        if (hit < 0) hit = static_cast<int16_t>(nearest.find(channel(p, 0), channel(p, 1), channel(p, 2)));
        out[i] = static_cast<uint8_t>(hit);
    }
}

void map_dithered(const uint32_t* pixels, int width, int height, const std::vector<uint32_t>& palette,
                  Nearest& nearest, std::vector<uint8_t>& out) {
    // Two error rows, each padded by one pixel on both sides, so the left and right neighbours of
    // the edge pixels can be written without bounds checks; pixel x uses slot x + 1.
    const size_t row_size = (static_cast<size_t>(width) + 2) * 3;
    std::vector<int> rows(row_size * 2, 0);
    for (int y = 0; y < height; ++y) {
        // The rows alternate: the current row's error is read from here and the next row's is
        // gathered in below.
        int* here = rows.data() + (y % 2) * row_size;
        int* below = rows.data() + ((y + 1) % 2) * row_size;
        // below still holds the errors from two rows up, so it is zeroed before this row spreads
        // into it.
        std::fill(below, below + row_size, 0);
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            int corrected[3];
            for (int a = 0; a < 3; ++a)
                corrected[a] = std::clamp(channel(pixels[at], a) + here[(x + 1) * 3 + a] / 16, 0, 255);
            const int index = nearest.find(corrected[0], corrected[1], corrected[2]);
            out[at] = static_cast<uint8_t>(index);
            for (int a = 0; a < 3; ++a) {
                // The error is measured from the clamped value, so clamped overshoot is not
                // carried further. It goes 7/16 right, 3/16 below-left, 5/16 below and 1/16
                // below-right.
                const int e = corrected[a] - channel(palette[static_cast<size_t>(index)], a);
                here[(x + 2) * 3 + a] += 7 * e;
                below[x * 3 + a] += 3 * e;
                below[(x + 1) * 3 + a] += 5 * e;
                below[(x + 2) * 3 + a] += e;
            }
        }
    }
}

// Codes packed least significant bit first.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // Assumes code fits in width bits. Whole bytes leave at once, so fewer than 8 bits stay
    // pending and a code of up to 12 bits fits in bits_.
    void put(int code, int width) {
        bits_ |= static_cast<uint32_t>(code) << filled_;
        filled_ += width;
        for (; filled_ >= 8; filled_ -= 8, bits_ >>= 8) out_.push_back(static_cast<uint8_t>(bits_ & 0xFF));
    }
    // The last partial byte is padded with zero bits in its high end.
    void flush() {
        if (filled_ > 0) out_.push_back(static_cast<uint8_t>(bits_ & 0xFF));
        bits_ = 0;
        filled_ = 0;
    }

  private:
    std::vector<uint8_t>& out_;
    uint32_t bits_ = 0;
    int filled_ = 0;
};

// The string table: (prefix code, next index) -> code, open addressing.
class StringTable {
  public:
    // Only keys are zeroed. A slot's code is read only after its key matches, and insert sets
    // both.
    void clear() { std::ranges::fill(keys_, 0); }
    // The code of the string, or -1 (with `slot` set for an insertion).
    int find(int prefix, int index, size_t& slot) const {
        // The 1 added keeps every real key non-zero, since 0 marks a free slot; with prefix below
        // 4096 the key fits easily in 32 bits.
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(index)) + 1;
        // Multiplicative hashing: the wrapped 32-bit product's top 14 bits pick one of 16384
        // slots.
        slot = (key * 2654435761u) >> (32 - kBits);
        // Linear probing. At most 4096 - 258 entries live in 16384 slots, so a free slot is always
        // reached.
        while (keys_[slot] != 0) {
            if (keys_[slot] == key) return codes_[slot];
            slot = (slot + 1) & (kSize - 1);
        }
        return -1;
    }
    void insert(size_t slot, int prefix, int index, int code) {
        keys_[slot] = (static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(index)) + 1;
        codes_[slot] = static_cast<int16_t>(code);
    }

  private:
    static constexpr int kBits = 14;
    static constexpr size_t kSize = size_t{1} << kBits;
    std::vector<uint32_t> keys_ = std::vector<uint32_t>(kSize, 0);
    std::vector<int16_t> codes_ = std::vector<int16_t>(kSize, 0);
};

// GIF stores 16-bit fields low byte first.
void put_le16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

} // namespace

std::vector<uint32_t> median_cut(const uint32_t* pixels, int width, int height, int colours) {
    // One pixel count per cell. Pixels are read row by row through pixels[0..width*height).
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> histogram(kCells, 0);
    for (size_t i = 0; i < count; ++i) ++histogram[static_cast<size_t>(cell_of(pixels[i]))];
    std::vector<Box> boxes(1);
    boxes[0].count = static_cast<int64_t>(count);
    // Splitting stops at the requested count or when nothing is left to split, whichever comes
    // first.
    while (boxes.size() < static_cast<size_t>(colours) && split_one(boxes, histogram)) {}
    std::vector<uint32_t> palette;
    // One entry per box, in box creation order.
    for (const Box& box : boxes) palette.push_back(box_colour(box, histogram));
    return palette;
}

std::vector<uint8_t> map_pixels(const uint32_t* pixels, int width, int height,
                                const std::vector<uint32_t>& palette, bool dither) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> out(count);
    // The Nearest lists are shared by every pixel of this call and dropped afterwards.
    Nearest nearest(palette);
    if (dither)
        map_dithered(pixels, width, height, palette, nearest, out);
    else
        map_plain(pixels, count, nearest, out);
    return out;
}

std::vector<uint8_t> lzw(const std::vector<uint8_t>& indexes, int min_code_size) {
    std::vector<uint8_t> out;
    BitWriter bits(out);
    StringTable table;
    // Root codes are 0..clear-1, so every index must be below 1 << min_code_size.
    const int clear = 1 << min_code_size, end = clear + 1;
    // New strings get codes from clear + 2 upward.
    int width = min_code_size + 1, next = clear + 2;
    // Writes a code; the width grows when the code to be assigned next no longer fits.
    const auto put = [&](int code) {
        bits.put(code, width);
        if (next >= (1 << width) && width < 12) ++width;
    };
    // Written directly, not through put, so the width is not checked yet: next = clear + 2 still
    // fits in min_code_size + 1 bits.
    bits.put(clear, width);
    if (indexes.empty()) {
        bits.put(end, width);
        bits.flush();
        return out;
    }
    // prefix is the code of the longest string matched so far; it starts as the first index's root
    // code.
    int prefix = indexes[0];
    for (size_t i = 1; i < indexes.size(); ++i) {
        const int index = indexes[i];
        size_t slot = 0;
        const int code = table.find(prefix, index, slot);
        // The string extended by this index is known, so the match keeps growing.
        if (code >= 0) {
            prefix = code;
            continue;
        }
        put(prefix);
        // Example with min_code_size 2: codes 6 and 7 are assigned at width 3, and writing the
        // next code finds next = 8, so later codes use 4 bits. This is the same point at which a
        // decoder widens.
        if (next < 4096) {
            table.insert(slot, prefix, index, next++);
        } else {
            // At 4096 the table is full. A clear code at the current width (12) restarts both
            // sides with only the root codes.
            bits.put(clear, width);
            table.clear();
            width = min_code_size + 1;
            next = clear + 2;
        }
        prefix = index;
    }
    // The pending string is always written, followed by the end code.
    put(prefix);
    put(end);
    bits.flush();
    return out;
}

void encode(std::vector<uint8_t>& out, const uint32_t* pixels, int width, int height, int colours,
            bool dither) {
    // Sides must be positive and fit in GIF's 16-bit fields; otherwise nothing is appended.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    const std::vector<uint32_t> palette = median_cut(pixels, width, height, std::clamp(colours, 2, 256));
    // bits is the smallest power of two covering the palette, with at least 2 because GIF's
    // minimum code size can't be 1. Example: 5 entries give bits 3 and an 8-entry table.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
    if (bits == 1) bits = 2;
    // The global colour table flag, colour resolution bits - 1 and table size bits - 1 (2^bits
    // entries). Background index 0 and aspect 0 follow.
    const uint8_t packed = static_cast<uint8_t>(0x80 | (bits - 1) << 4 | (bits - 1));
    for (const char c : {'G', 'I', 'F', '8', '9', 'a'}) out.push_back(static_cast<uint8_t>(c));
    put_le16(out, width);
    put_le16(out, height);
    out.insert(out.end(), {packed, 0, 0});
    for (int i = 0; i < (1 << bits); ++i) {
        // Unused slots of the power-of-two table are filled with black.
        const uint32_t colour = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        for (int a = 0; a < 3; ++a) out.push_back(static_cast<uint8_t>(channel(colour, a)));
    }
    // The image descriptor: origin 0,0, the full size, and flags 0 (no local table, not
    // interlaced).
    out.push_back(0x2C);
    put_le16(out, 0);
    put_le16(out, 0);
    put_le16(out, width);
    put_le16(out, height);
    out.push_back(0);
    // The LZW minimum code size, the same bits as the colour table.
    out.push_back(static_cast<uint8_t>(bits));
    const std::vector<uint8_t> data = lzw(map_pixels(pixels, width, height, palette, dither), bits);
    // Sub-blocks of at most 255 bytes, each preceded by its length: 600 bytes go out as 255, 255
    // and 90.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<ptrdiff_t>(at),
                   data.begin() + static_cast<ptrdiff_t>(at + n));
    }
    // The zero-length block ends the image data; 0x3B is the trailer.
    out.push_back(0);
    out.push_back(0x3B);
}

} // namespace gif
