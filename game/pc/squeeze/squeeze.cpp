// The picture compressor's session: the pictures folder listed, a chosen picture read and checked
// for its size before it is decoded, the result made with the settings and decoded again for its
// preview, and saved under a name not yet taken; and the row in the table of programs. The window
// is drawn in squeeze_window.cpp.
//
// Index: [Session] [Row] [Public]
#include "game/pc/apps.h"
#include "game/pc/encoders/gif_encoder.h"
#include "game/pc/encoders/jpeg_encoder.h"
#include "game/pc/fs/fs_rules.h"
#include "game/pc/squeeze/squeeze_local.h"
#include "game/pc/squeeze/squeeze_rules.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace squeeze {

namespace {

constexpr size_t kFolderEntries = 1024; // read from the pictures folder before the filter
constexpr int kPreviewSide = 256;       // previews are kept no larger (they are drawn within 162 x 142)
constexpr int kSavedSound = 36;

std::string picture_path(std::string_view name) {
    return std::string(pcfs::kPicturesFolder) + "\\" + std::string(name);
}

PcImage preview_of(plat::Picture&& picture) {
    PcImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.rgba = std::move(picture.rgba);
    image.id = pc_new_image_id();
    if (PcImage shrunk = pc_image_shrunk(image, kPreviewSide); shrunk.width > 0) return shrunk;
    return image;
}

void drop_picture(SqueezeState& s) {
    s.pixels = {};
    s.width = s.height = 0;
    s.source_size = 0;
    s.source_preview = {};
    s.result = {};
    s.result_preview = {};
}

} // namespace

// [Session]

void read_list(GameState& game) {
    SqueezeState& s = state(game);
    std::vector<plat::RootEntry> entries;
    plat::root_list(game.pc.disk.root(), pcfs::kPicturesFolder, entries, kFolderEntries);
    std::vector<FolderItem> items;
    for (plat::RootEntry& e : entries) items.push_back({std::move(e.name), e.folder});
    s.pictures = picture_list(items);
    const auto at = std::ranges::find(s.pictures, s.name);
    s.selected = s.name.empty() || at == s.pictures.end() ? -1 : static_cast<int>(at - s.pictures.begin());
    s.first_row = std::clamp(s.first_row, 0, std::max(0, static_cast<int>(s.pictures.size()) - 1));
}

void choose(GameState& game, int row) {
    SqueezeState& s = state(game);
    s.selected = row;
    s.name = s.pictures[static_cast<size_t>(row)];
    drop_picture(s);
    std::string bytes;
    int64_t width = 0, height = 0;
    if (!plat::root_load(game.pc.disk.root(), picture_path(s.name), bytes, kReadLimit) || bytes.empty() ||
        !plat::picture_size(bytes, width, height)) {
        s.message = kCannotOpen;
        return;
    }
    // The size is known from the header: a picture too large is refused before any pixel is made.
    s.source_size = static_cast<int64_t>(bytes.size());
    if (width * height > kMaxPixels) {
        s.message = kTooLarge;
        return;
    }
    plat::Picture picture;
    constexpr int kSide = static_cast<int>(kMaxPixels);
    if (!plat::decode_picture(bytes, picture, {kSide, kSide, static_cast<size_t>(kMaxPixels)})) {
        s.source_size = 0;
        s.message = kCannotOpen;
        return;
    }
    s.width = picture.width;
    s.height = picture.height;
    // The encoders' words: red in the lowest byte.
    s.pixels.resize(picture.rgba.size() / 4);
    for (size_t i = 0; i < s.pixels.size(); ++i) {
        const uint8_t* p = &picture.rgba[i * 4];
        s.pixels[i] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    }
    s.source_preview = preview_of(std::move(picture));
    s.message.clear();
    compress(game);
}

void compress(GameState& game) {
    SqueezeState& s = state(game);
    if (s.pixels.empty()) return;
    s.result.clear();
    if (s.format == SqueezeFormat::Jpeg)
        jpeg::encode(s.result, s.pixels.data(), s.width, s.height, s.quality);
    else
        gif::encode(s.result, s.pixels.data(), s.width, s.height, kColourCounts[s.colour_step], s.dither);
    plat::Picture decoded;
    const std::string_view bytes(reinterpret_cast<const char*>(s.result.data()), s.result.size());
    s.result_preview = plat::decode_picture(bytes, decoded) ? preview_of(std::move(decoded)) : PcImage{};
}

void save(GameState& game) {
    SqueezeState& s = state(game);
    if (s.result.empty()) return;
    const std::string& root = game.pc.disk.root();
    const std::string name =
        saved_name(s.name, s.format == SqueezeFormat::Gif, [&](const std::string& candidate) {
            plat::RootEntry entry;
            return plat::root_stat(root, picture_path(candidate), entry);
        });
    // A file that appears under the name meanwhile is not replaced either: the write fails.
    const std::string_view bytes(reinterpret_cast<const char*>(s.result.data()), s.result.size());
    if (name.empty() || !plat::root_create_file(root, picture_path(name), bytes)) {
        s.message = kCannotSave;
        return;
    }
    s.message = "Сохранено: " + picture_path(name) + " (" + std::to_string(s.result.size()) + " байт)";
    pc_play(game.pc.ui, kSavedSound, 0.3f);
    read_list(game);
}

} // namespace squeeze

namespace {

using namespace squeeze;

constexpr char kTitle[] = "Пиксель-Сжим 2000";
constexpr int kIcon = 11;

// [Row]

bool row_is_open(const GameState& game) {
    return state(game).shown && !state(game).minimised;
}

bool row_contains(const GameState& game, int x, int y) {
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
}

void row_frame(GameState& game, bool active) {
    if (!row_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    SqueezeState& s = state(game);
    pc_window_frame(ui, kX, kY, kW, kH, kTitle, active);
    if (pc_minimise_box(ui, kX + kW - 39, kY + 5, active)) {
        s.minimised = true;
        return;
    }
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        s.shown = false;
        return;
    }
    draw_body(game, active);
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = false;
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    if (!state(game).shown) return;
    out.push_back({KindCompressor, 0, kIcon, kTitle,
                   row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindCompressor});
}

void row_task_click(GameState& game, const TaskButton& button) {
    state(game).minimised = button.pressed;
}

const PcApp kRow{row_is_open, row_contains, nullptr,          row_frame,     nullptr,
                 nullptr,     nullptr,      row_task_buttons, row_task_click};

} // namespace

// [Public]

const PcApp& squeeze_app() {
    return kRow;
}

void squeeze_open(GameState& game) {
    SqueezeState& s = state(game);
    s.shown = true;
    s.minimised = false;
    read_list(game);
}
