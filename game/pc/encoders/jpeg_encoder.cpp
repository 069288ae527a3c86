/*
 * Writes a baseline JPEG from 0x00BBGGRR pixels in one interleaved scan, where each 8x8 region of
 * the picture is coded as a Y, a Cb and a Cr block in turn. encode converts each region to the
 * three planes, transform applies the 2-D DCT, and code_block quantises, zig-zags and
 * Huffman-codes the result through a byte-stuffing BitWriter. quant_table scales the two base
 * tables by quality, and the same tables go into the headers and into every block. Cb and Cr share
 * tables, but each component keeps its own DC predictor, which must persist in scan order from
 * block to block.
 */
#include "game/pc/encoders/jpeg_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace jpeg {

namespace {

// Base tables in natural row order; quant_table scales them.
constexpr uint8_t kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint8_t kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                      24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The natural index of each zig-zag position.
constexpr uint8_t kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// counts[i] is the number of codes of length i + 1; symbols lists the symbols in code order, as
// stored in a DHT segment.
struct HuffmanTable {
    uint8_t counts[16];
    std::vector<uint8_t> symbols;
};

const HuffmanTable kDcLuminance{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanTable kDcChrominance{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanTable kAcLuminance{
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
     0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33,
     0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34,
     0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55,
     0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76,
     0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96,
     0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5,
     0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4,
     0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1,
     0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA}};
const HuffmanTable kAcChrominance{
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13,
     0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0, 0x15, 0x62,
     0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26, 0x27, 0x28, 0x29,
     0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54,
     0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75,
     0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94,
     0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3,
     0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2,
     0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA,
     0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA}};

// Codes assigned canonically from the counts of each length.
struct HuffmanCodes {
    // Codes count up within a length and are doubled when moving to the next length. Example: one
    // symbol of length 2 gets 00, and the code becomes 1, then 2, so two symbols of length 3 get
    // 010 and 011.
    explicit HuffmanCodes(const HuffmanTable& table) {
        int code = 0;
        size_t k = 0;
        for (int length = 1; length <= 16; ++length, code <<= 1)
            for (int i = 0; i < table.counts[length - 1]; ++i, ++code, ++k) {
                codes[table.symbols[k]] = static_cast<uint16_t>(code);
                lengths[table.symbols[k]] = static_cast<uint8_t>(length);
            }
    }
    // Indexed by symbol; symbols absent from the table keep length 0.
    uint16_t codes[256] = {};
    uint8_t lengths[256] = {};
};

// Bits packed most significant first, a 0 byte after every 0xFF.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void put(uint32_t bits, int count) {
        // Only the low count bits of the value are used. After each put fewer than 8 bits stay
        // pending, so codes up to 16 bits fit in the 64-bit accumulator.
        bits_ = (bits_ << count) | (bits & ((1u << count) - 1));
        filled_ += count;
        while (filled_ >= 8) {
            filled_ -= 8;
            // The oldest pending bits sit just above the remaining filled_ bits.
            byte(static_cast<uint8_t>((bits_ >> filled_) & 0xFF));
        }
    }
    void flush() {
        // The last byte is padded with 1 bits.
        if (filled_ > 0) put(0x7F, 8 - filled_);
    }

  private:
    void byte(uint8_t b) {
        out_.push_back(b);
        // The stuffed zero keeps an 0xFF data byte from being read as a marker.
        if (b == 0xFF) out_.push_back(0);
    }
    std::vector<uint8_t>& out_;
    uint64_t bits_ = 0;
    int filled_ = 0;
};

// The percentage the base tables are scaled by; quality is effectively clamped to 5..100. Example:
// quality 75 gives 50 (half the base values), and 25 gives 200.
int scale_of(int quality) {
    if (quality < 5) return 1000;
    if (quality > 100) return 0;
    return quality >= 50 ? 200 - 2 * quality : 5000 / quality;
}

// C(k)/2 * cos((2n + 1) k pi / 16): one row-or-column pass of the direct transform.
struct CosineTable {
    // With C(0) = 1/sqrt(2) and 1 otherwise. Applying the table along rows and then columns yields
    // C(u)C(v)/4 times the double cosine sum, the 2-D DCT.
    CosineTable() {
        for (int k = 0; k < 8; ++k)
            for (int n = 0; n < 8; ++n)
                c[k][n] = static_cast<float>((k == 0 ? std::numbers::sqrt2 / 2 : 1.0) / 2 *
                                             std::cos((2 * n + 1) * k * std::numbers::pi / 16));
    }
    float c[8][8];
};

// The transform of one 8 x 8 block (rows from the top), coefficients in natural order.
void transform(const float* block, float* out) {
    // Built on the first call only.
    static const CosineTable table;
    float rows[64];
    // First pass: each row's horizontal frequencies u, stored in row y.
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            float sum = 0;
            for (int x = 0; x < 8; ++x) sum += table.c[u][x] * block[y * 8 + x];
            rows[y * 8 + u] = sum;
        }
    // Second pass: along each column of the first pass's output, giving vertical frequency v;
    // out[v*8 + u].
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            float sum = 0;
            for (int y = 0; y < 8; ++y) sum += table.c[v][y] * rows[y * 8 + u];
            out[v * 8 + u] = sum;
        }
}

// The JPEG size category: 5 gives 3, -1 gives 1 and 0 gives 0.
int magnitude_bits(int value) {
    int bits = 0;
    for (int v = std::abs(value); v > 0; v >>= 1) ++bits;
    return bits;
}

// Shared tables by reference; only the DC predictor is per component.
struct Component {
    const std::array<uint8_t, 64>& quant;
    const HuffmanCodes& dc;
    const HuffmanCodes& ac;
    int previous_dc = 0;
};

void code_block(BitWriter& bits, Component& c, const float* coefficients) {
    int quantised[64];
    // Entry i is the coefficient at zig-zag position i, divided by its quantiser and rounded to
    // the nearest integer.
    for (int i = 0; i < 64; ++i) {
        const int natural = kZigZag[i];
        quantised[i] =
            static_cast<int>(std::lround(coefficients[natural] / c.quant[static_cast<size_t>(natural)]));
    }
    const auto value_bits = [&](int value, int size) {
        // Negative values are sent as value + 2^size - 1: with size 2, 3 becomes 11 and -3 becomes
        // 00.
        bits.put(static_cast<uint32_t>(value < 0 ? value + (1 << size) - 1 : value), size);
    };
    // The DC is coded as the difference from this component's previous block, which starts at 0.
    const int diff = quantised[0] - c.previous_dc;
    c.previous_dc = quantised[0];
    const int dc_size = magnitude_bits(diff);
    bits.put(c.dc.codes[dc_size], c.dc.lengths[dc_size]);
    if (dc_size > 0) value_bits(diff, dc_size);
    int run = 0;
    for (int i = 1; i < 64; ++i) {
        // Clamped so an AC size never exceeds 10.
        const int value = std::clamp(quantised[i], -1023, 1023);
        if (value == 0) {
            ++run;
            continue;
        }
        // Runs of 16 or more zeros before a value are cut into 16-zero pieces with symbol 0xF0.
        // Example: 20 zeros become one 0xF0 and then a run of 4.
        for (; run > 15; run -= 16) bits.put(c.ac.codes[0xF0], c.ac.lengths[0xF0]);
        const int size = magnitude_bits(value);
        // The high nibble is the zero run (0..15) and the low nibble is the size.
        const int symbol = run << 4 | size;
        bits.put(c.ac.codes[symbol], c.ac.lengths[symbol]);
        value_bits(value, size);
        run = 0;
    }
    // Trailing zeros are replaced by the end-of-block symbol 0; a block ending in a non-zero
    // coefficient has none.
    if (run > 0) bits.put(c.ac.codes[0], c.ac.lengths[0]);
}

void put_be16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

// A segment's length counts its own two bytes but not the marker.
void marker(std::vector<uint8_t>& out, uint8_t code, int length) {
    out.push_back(0xFF);
    out.push_back(code);
    put_be16(out, length);
}

void write_headers(std::vector<uint8_t>& out, int width, int height, const std::array<uint8_t, 64>& luma,
                   const std::array<uint8_t, 64>& chroma) {
    // Start of image.
    out.insert(out.end(), {0xFF, 0xD8});
    marker(out, 0xE0, 16);
    // JFIF identifier, version 1.1, no density units, 1 x 1 density, no thumbnail.
    out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // 132 = 2 + 2 * (1 + 64): tables 0 and 1 with 8-bit entries.
    marker(out, 0xDB, 132);
    for (int id = 0; id < 2; ++id) {
        out.push_back(static_cast<uint8_t>(id));
        // Stored in zig-zag order, the order code_block uses to read them.
        for (int i = 0; i < 64; ++i) out.push_back((id == 0 ? luma : chroma)[kZigZag[i]]);
    }
    // Baseline frame, 17 = 8 + 3 * 3, 8-bit samples.
    marker(out, 0xC0, 17);
    out.push_back(8);
    put_be16(out, height);
    put_be16(out, width);
    // Three components, ids 1..3, each sampled 1 x 1; Y uses quant table 0 and both chroma
    // components use table 1.
    out.insert(out.end(), {3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    // The high nibble is the class (0 DC, 1 AC) and the low nibble is the table id.
    const std::pair<uint8_t, const HuffmanTable*> tables[] = {
        {0x00, &kDcLuminance}, {0x10, &kAcLuminance}, {0x01, &kDcChrominance}, {0x11, &kAcChrominance}};
    for (const auto& [id, table] : tables) {
        // 2 length bytes + 1 id byte + 16 counts + the symbols.
        marker(out, 0xC4, 19 + static_cast<int>(table->symbols.size()));
        out.push_back(id);
        out.insert(out.end(), std::begin(table->counts), std::end(table->counts));
        out.insert(out.end(), table->symbols.begin(), table->symbols.end());
    }
    marker(out, 0xDA, 12);
    // Component 1 uses DC and AC tables 0 and components 2 and 3 use tables 1. The full spectral
    // range 0..63 and no approximation follow; entropy-coded data starts right after.
    out.insert(out.end(), {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
}

} // namespace

std::array<uint8_t, 64> quant_table(int quality, bool chroma) {
    const int scale = scale_of(quality);
    std::array<uint8_t, 64> table{};
    for (size_t i = 0; i < 64; ++i) {
        const int t = scale * (chroma ? kChrominance : kLuminance)[i];
        // t is scale times base; dividing by 100 and rounding gives the entry, kept within 1..255.
        // Example: quality 75 and base 16 give 800, then 850 / 100 = 8; quality 100 makes every
        // entry 1.
        table[i] = static_cast<uint8_t>(t < 50 ? 1 : t > 25549 ? 255 : (t + 50) / 100);
    }
    return table;
}

void encode(std::vector<uint8_t>& out, const uint32_t* pixels, int width, int height, int quality) {
    // Sides must be positive and fit the frame header's 16-bit fields; otherwise nothing is
    // appended.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    // Built once and shared by all later calls.
    static const HuffmanCodes dc_luma(kDcLuminance), ac_luma(kAcLuminance), dc_chroma(kDcChrominance),
        ac_chroma(kAcChrominance);
    const std::array<uint8_t, 64> luma = quant_table(quality, false), chroma = quant_table(quality, true);
    write_headers(out, width, height, luma, chroma);
    // Cb and Cr get separate Component objects so their DC predictors don't mix.
    Component components[3] = {
        {luma, dc_luma, ac_luma}, {chroma, dc_chroma, ac_chroma}, {chroma, dc_chroma, ac_chroma}};
    BitWriter bits(out);
    float planes[3][64], coefficients[64];
    // Regions in row order, left to right, matching the single interleaved scan.
    for (int by = 0; by < height; by += 8)
        for (int bx = 0; bx < width; bx += 8) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Beyond the right or bottom edge the last column or row is repeated.
                    const size_t sx = static_cast<size_t>(std::min(bx + x, width - 1));
                    const size_t sy = static_cast<size_t>(std::min(by + y, height - 1));
                    const uint32_t p = pixels[sy * static_cast<size_t>(width) + sx];
                    const float r = static_cast<float>(p & 0xFF), g = static_cast<float>((p >> 8) & 0xFF),
                                b = static_cast<float>((p >> 16) & 0xFF);
                    // Y is level-shifted by -128. Cb and Cr are computed without their +128
                    // offset, so they are already centred on zero.
                    planes[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128;
                    planes[1][y * 8 + x] = -0.1687f * r - 0.3313f * g + 0.5f * b;
                    planes[2][y * 8 + x] = 0.5f * r - 0.4187f * g - 0.0813f * b;
                }
            for (int c = 0; c < 3; ++c) {
                transform(planes[c], coefficients);
                code_block(bits, components[c], coefficients);
            }
        }
    // Pads the last byte before the end-of-image marker.
    bits.flush();
    out.insert(out.end(), {0xFF, 0xD9});
}

} // namespace jpeg
