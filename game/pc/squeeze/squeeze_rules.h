// The picture compressor's rules: which files it lists, how large a picture it takes, the name a
// result is saved under, the preview's size, and the texts of its sizes and saving.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace squeeze {

inline constexpr size_t kListLimit = 60;       // pictures listed
inline constexpr size_t kNameLimit = 60;       // a listed name is shorter
inline constexpr size_t kReadLimit = 1u << 20; // bytes read of a picture
inline constexpr int64_t kMaxPixels = 480'000; // width * height: 800 x 600
inline constexpr int kColourCounts[6] = {256, 128, 64, 32, 16, 8};
inline constexpr int kMinQuality = 5, kMaxQuality = 100;

inline constexpr char kCannotOpen[] = "Не удалось открыть: это не GIF, JPG или BMP.";
inline constexpr char kTooLarge[] = "Картинка больше 800x600: для сайта её лучше сначала уменьшить.";
inline constexpr char kCannotSave[] = "Не удалось сохранить.";

struct FolderItem {
    std::string name;
    bool folder = false;
};

// Files whose names are shorter than 60 characters and end (in any case) in ".gif", ".jpg", ".bmp"
// or "jpeg", sorted by name without regard to case, at most 60.
std::vector<std::string> picture_list(std::span<const FolderItem> items);

// The name a result is saved under: the name without its extension (a leading dot is not one), then
// "_s" and the format's extension; `taken` names are skipped with "_s2", "_s3" ... Empty when all
// up to "_s999" are taken.
std::string saved_name(std::string_view source, bool gif,
                       const std::function<bool(const std::string&)>& taken);

// A picture scaled into a 170 x 150 preview panel: 162 wide keeping its proportions, or 142 high
// when that would be 143 or taller; centred. Offsets are from the panel's top-left corner.
struct PreviewRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PreviewRect preview_rect(int width, int height);

// "Было: 1234 байт", or "Было:" for a size of 0.
std::string size_caption(std::string_view caption, int64_t size);

// The result against the source: "Экономия: N%" in green or "Больше на N%" in red.
struct Saving {
    std::string text;
    uint32_t colour = 0;
};
Saving saving(int64_t result_size, int64_t source_size);

// A row of the list: the name cut to 14 characters with ".." when longer.
std::string list_label(std::string_view name);

// The quality track: the thumb's left edge, and the quality a pointer at x sets (the thumb centred
// under it, within 5 ... 100).
int quality_thumb_x(int quality);
int quality_at(int pointer_x);

} // namespace squeeze
