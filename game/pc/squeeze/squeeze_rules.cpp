/*
 * Pure rules behind the picture compressor: filtering and ordering a folder's picture files,
 * finding a free name for a saved result, fitting a preview into its panel, building the size and
 * saving texts, and mapping between quality and the slider's pixel position. None of these
 * functions keep state between calls. The window code calls the layout and text rules while it
 * draws.
 */
#include "game/pc/squeeze/squeeze_rules.h"

#include "common/text.h"

#include <algorithm>
#include <cstdio>

namespace squeeze {

namespace {

// Same size as the window's preview panels, so preview_rect's offsets are measured from a panel's
// top-left corner.
constexpr int kPanelW = 170, kPanelH = 150;
// The thumb's left edge moves 196 pixels from x 226 as quality goes from 0 to 100. Quality 60
// gives 226 + 11760/100 = 343.
constexpr int kTrackX = 226, kTrackTravel = 196, kThumbW = 8;
constexpr int kLastCopy = 999;

bool picture_name(std::string_view name) {
    // kNameLimit is 60, so names of 60 or more characters are dropped, and a name shorter than 4
    // characters cannot hold any of the endings. "jpeg" is matched without a dot, so "photojpeg"
    // passes.
    if (name.size() >= kNameLimit || name.size() < 4) return false;
    const std::string end = text::lower_1251(name.substr(name.size() - 4));
    return end == ".gif" || end == ".jpg" || end == ".bmp" || end == "jpeg";
}

} // namespace

std::vector<std::string> picture_list(std::span<const FolderItem> items) {
    std::vector<std::string> names;
    for (const FolderItem& item : items)
        if (!item.folder && picture_name(item.name)) names.push_back(item.name);
    // Names are compared case-insensitively first, and ties are broken by their exact bytes. The
    // order is fixed even for "A.gif" and "a.gif".
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        const std::string la = text::lower_1251(a), lb = text::lower_1251(b);
        return la != lb ? la < lb : a < b;
    });
    // Sorting happens before the cut, so the 60 names kept are the first 60 in name order, not the
    // first 60 in the folder.
    if (names.size() > kListLimit) names.resize(kListLimit);
    return names;
}

std::string saved_name(std::string_view source, bool gif,
                       const std::function<bool(const std::string&)>& taken) {
    const size_t dot = source.rfind('.');
    // A dot at position 0 is not an extension: ".gif" stays whole and becomes ".gif_s.jpg".
    const std::string base(dot == std::string_view::npos || dot == 0 ? source : source.substr(0, dot));
    const char* extension = gif ? ".gif" : ".jpg";
    for (int copy = 1; copy <= kLastCopy; ++copy) {
        // Copy 1 has no number ("photo_s.gif"), then "_s2", "_s3"... GIF and JPEG names are
        // searched separately because their extensions differ.
        std::string name = base + "_s" + (copy > 1 ? std::to_string(copy) : "") + extension;
        if (!taken(name)) return name;
    }
    // Returned only after all 999 candidates were reported taken.
    return {};
}

PreviewRect preview_rect(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // The width is fixed at 162 and the height is scaled in 64 bits so that height * 162 cannot
    // overflow. For 800 x 600, 600*162/800 = 121.
    int64_t w = 162, h = int64_t{height} * 162 / width;
    // Too tall, so the height is fixed at 142 and the width is scaled instead. For 100 x 100, h
    // would be 162, so the result is 142 x 142.
    if (h >= 143) {
        h = 142;
        w = int64_t{width} * 142 / height;
    }
    PreviewRect r;
    // Extreme ratios keep at least one pixel. For 1 x 1000, w = 142/1000 = 0, which becomes 1.
    r.w = static_cast<int>(std::max<int64_t>(w, 1));
    r.h = static_cast<int>(std::max<int64_t>(h, 1));
    // The picture is centred by integer halving: (170 - 162)/2 = 4 and (150 - 121)/2 = 14.
    r.x = (kPanelW - r.w) / 2;
    r.y = (kPanelH - r.h) / 2;
    return r;
}

std::string size_caption(std::string_view caption, int64_t size) {
    std::string out(caption);
    out += ':';
    // For zero or a negative size, only the caption and colon are returned.
    if (size > 0) {
        out += ' ';
        out += std::to_string(size);
        out += " байт";
    }
    return out;
}

Saving saving(int64_t result_size, int64_t source_size) {
    // d is the result as a truncated percentage of the source, and 0 when the source has no size.
    // For 1 of 3, d is 33, which shows "Экономия: 67%". For 2999 of 1000, d is 299, which shows
    // "Больше на 199%".
    const int64_t d = source_size > 0 ? result_size * 100 / source_size : 0;
    char text[40];
    // Equal sizes take the saving branch and show 0%.
    if (result_size > source_size) {
        std::snprintf(text, sizeof text, "Больше на %lld%%", static_cast<long long>(d - 100));
        return {text, 0xC00000};
    }
    std::snprintf(text, sizeof text, "Экономия: %lld%%", static_cast<long long>(100 - d));
    return {text, 0x008000};
}

std::string list_label(std::string_view name) {
    // Names of 15 or more characters keep 14 and get "..".
    return name.size() > 14 ? std::string(name.substr(0, 14)) + ".." : std::string(name);
}

int quality_thumb_x(int quality) {
    // Integer division truncates toward the track's start.
    return kTrackX + quality * kTrackTravel / 100;
}

int quality_at(int pointer_x) {
    // Half the thumb's width is taken off so a pointer at the thumb's centre maps back to its
    // quality. Adding half the travel rounds to the nearest quality: pointer 347 gives (11700 +
    // 98)/196 = 60.
    const int travelled = pointer_x - kTrackX - kThumbW / 2;
    // Pointer 222 gives -702/196 = -3, which is clamped to 5. Pointer 431 gives 103, which is
    // clamped to 100.
    return std::clamp((travelled * 100 + kTrackTravel / 2) / kTrackTravel, kMinQuality, kMaxQuality);
}

} // namespace squeeze
