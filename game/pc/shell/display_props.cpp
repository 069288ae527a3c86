// The wallpaper setting and its placement, and the display properties dialog.
//
// Index: [Setting] [Placement] [Folders] [Browse] [Dialog]
#include "game/pc/shell/display_props.h"

#include "common/text.h"
#include "game/pc/fs/pcfs.h"
#include "platform/platform.h"

#include <algorithm>
#include <functional>

namespace {

// Keeps the desktop wallpaper and its placement mode, and draws the display properties dialog that
// edits them. The saved pair (wall, mode) is read lazily from the settings file by load and
// written back by store. The dialog works on a separate working pair (work_path, work_mode) that
// OK and Apply copy into the saved pair. The picture list and the Browse window read folders only
// below the documents root, and any folder function gives up when that root is empty.
// wallpaper::layout turns a picture, a mode and a scale into rectangles. The desktop and the
// dialog's small monitor both draw through it.
constexpr int kDialogW = 400, kDialogH = 360;
constexpr int kMaxPictures = 48, kMaxBrowse = 80, kMaxBrowseName = 126;
// The folder scan stops after this many entries, so very large folders show only what falls inside
// the limit.
constexpr size_t kMaxScan = 4096; // entries read from a folder to find the first ones by name
constexpr int kListRows = 6, kBrowseRows = 8, kRowH = 16;
// A second click on the same Browse row within this many seconds of ui.in.time opens it.
constexpr double kDoubleClick = 0.5;
constexpr std::string_view kModeNames[3] = {"По центру", "Замостить", "Растянуть"};

// [Setting]

void load(DisplayProps& props, const DisplayEnv& env) {
    // Loading happens once per DisplayProps. Every reader and store go through it, so the settings
    // file is read before anything is changed.
    if (props.loaded) return;
    props.loaded = true;
    props.wall = plat::ini_get(env.settings_path, "desktop", "wall");
    // A stored path longer than wallpaper::kMaxPath is dropped, which leaves no wallpaper. An
    // out-of-range mode falls back to Centre through valid_mode.
    if (props.wall.size() > wallpaper::kMaxPath) props.wall.clear();
    props.mode = wallpaper::valid_mode(plat::ini_get_int(env.settings_path, "desktop", "mode", 0));
}

void store(DisplayProps& props, const DisplayEnv& env, const std::string& path, int mode) {
    load(props, env);
    // A path that is too long is refused without touching the saved pair or the file.
    if (path.size() > wallpaper::kMaxPath) return;
    props.wall = path;
    props.mode = wallpaper::valid_mode(mode);
    plat::ini_set(env.settings_path, "desktop", "wall", props.wall);
    plat::ini_set(env.settings_path, "desktop", "mode", std::to_string(props.mode));
}

} // namespace

DisplayEnv display_env(const std::string& settings_path) {
    DisplayEnv env{settings_path, {}};
    // When pcfs_root fails, the documents root is cleared. Every folder function below treats an
    // empty root as having nothing to list or join.
    if (!pcfs_root(env.documents_root)) env.documents_root.clear();
    return env;
}

const std::string& wallpaper_current(DisplayProps& props, const DisplayEnv& env) {
    load(props, env);
    return props.wall;
}

int wallpaper_mode(DisplayProps& props, const DisplayEnv& env) {
    load(props, env);
    return props.mode;
}

bool wallpaper_set(DisplayProps& props, const DisplayEnv& env, const std::string& path) {
    if (path.size() > wallpaper::kMaxPath) return false;
    // The path changes but the mode is kept. wallpaper_mode loads first, so the mode is the one
    // from the file when nothing was loaded yet.
    store(props, env, path, wallpaper_mode(props, env));
    return true;
}

// [Placement]

namespace wallpaper {

int valid_mode(int mode) {
    // Every value other than Tile or Stretch becomes Centre, so callers may index three-entry
    // tables with the result.
    return mode == Tile || mode == Stretch ? mode : Centre;
}

bool is_picture_name(std::string_view name) {
    const size_t dot = name.find_last_of('.');
    // A name with no dot or only a leading dot, such as ".gif", is not a picture. The extension is
    // lowered, so "Photo.JPG" passes as ".jpg".
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string ext = text::lower_1251(name.substr(dot));
    return ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

std::vector<Rect> layout(int area_w, int area_h, Size picture, int mode, int num, int den) {
    // A zero or negative scale part falls back to 1:1. The picture size is scaled in 64-bit and
    // kept at least 1 pixel, so tiling always advances.
    if (num <= 0 || den <= 0) num = den = 1;
    const int w = std::max(1, static_cast<int>(static_cast<int64_t>(picture.w) * num / den));
    const int h = std::max(1, static_cast<int>(static_cast<int64_t>(picture.h) * num / den));
    std::vector<Rect> out;
    if (area_w <= 0 || area_h <= 0) return out;
    switch (valid_mode(mode)) {
        case Stretch:
            out.push_back({0, 0, area_w, area_h});
            break;
        case Tile: {
            // At scale 1 the last row and column are cut by the caller; scaled, only whole tiles.
            const bool whole = num != den;
            // Example: a 100x50 picture at 1:2 becomes 50x25. In a 132x78 area it tiles only whole
            // tiles, at x 0 and 50 and y 0, 25 and 50, which gives six tiles. At 1:1 in the same
            // area the loops give x 0 and 100 and y 0 and 50, and the outer tiles run past the
            // area.
            for (int ty = 0; whole ? ty + h <= area_h : ty < area_h; ty += h)
                for (int tx = 0; whole ? tx + w <= area_w : tx < area_w; tx += w)
                    out.push_back({tx, ty, w, h});
            break;
        }
        default: {
            // Centring crops the size to the area. A 200x50 picture in 132x78 becomes {0, 14, 132,
            // 50}.
            const int cw = std::min(w, area_w), ch = std::min(h, area_h);
            out.push_back({(area_w - cw) / 2, (area_h - ch) / 2, cw, ch});
            break;
        }
    }
    return out;
}

} // namespace wallpaper

void wallpaper_draw(PcUi& ui, int x, int y, int w, int h, const PcImage* picture, int mode, int scale_num,
                    int scale_den, int hidden_top) {
    PcPainter& p = *ui.painter;
    // hidden_top hides that many rows at the top. The fill and the clip start below it, and when
    // it covers the whole height nothing more is drawn.
    hidden_top = std::clamp(hidden_top, 0, h);
    p.fill(x, y + hidden_top, w, h - hidden_top, pc_colour::desktop);
    if (!picture || picture->width <= 0 || picture->height <= 0 || hidden_top == h) return;
    // The clip cuts the tiles that run past the edge at 1:1.
    p.clip(x, y + hidden_top, w, h - hidden_top);
    for (const wallpaper::Rect& r :
         wallpaper::layout(w, h, {picture->width, picture->height}, mode, scale_num, scale_den))
        p.image(*picture, x + r.x, y + r.y, r.w, r.h);
    p.unclip();
}

// [Folders]

namespace {

// Every entry of a folder below the documents root, in the order the scan returns them; links and
// anything else that is neither a file nor a folder are never seen.
void each_entry(const DisplayEnv& env, const std::string& folder,
                const std::function<void(const plat::RootEntry&)>& visit) {
    std::vector<plat::RootEntry> found;
    // An empty root or a failed listing visits nothing, so callers get an empty result instead of
    // an error.
    if (env.documents_root.empty() || !plat::root_list(env.documents_root, folder, found, kMaxScan)) return;
    for (const plat::RootEntry& entry : found) visit(entry);
}

// A name that stays inside the folder it is joined to.
bool plain_name(std::string_view name) {
    // Names with either slash, or "." and "..", are rejected, so a joined path cannot leave the
    // folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/") == std::string_view::npos;
}

// The folder below the root as a whole path; false when it cannot be one.
bool browse_path(const DisplayEnv& env, const std::string& folder, std::string& out) {
    if (env.documents_root.empty()) return false;
    if (folder.empty()) {
        out = env.documents_root;
        return true;
    }
    return plat::path_join(out, env.documents_root, folder);
}

bool same_path(std::string_view a, std::string_view b) {
    return text::iequals_1251(a, b);
}

// "(нет)", the pictures of "Картинки" and of the desktop folder, then the current wallpaper and
// a picture picked in Browse when missing and there is room. The picked picture always gets a
// row, taking the last one when the list is full, so that the selected row is what "OK" applies.
void build_pictures(DisplayProps& props, const DisplayEnv& env, const std::string& picked) {
    // Entry 0 is an empty path, standing for "(нет)", that is for no wallpaper. The list grows to
    // at most kMaxPictures entries.
    props.pictures.assign(1, std::string());
    for (const char* name : {pcfs::kPicturesFolder, pcfs::kDesktopFolder}) {
        std::string folder;
        // A folder whose path can't be joined is skipped. The other folder is still scanned.
        if (env.documents_root.empty() || !plat::path_join(folder, env.documents_root, name)) continue;
        each_entry(env, name, [&](const plat::RootEntry& found) {
            std::string path;
            if (static_cast<int>(props.pictures.size()) < kMaxPictures && !found.folder &&
                wallpaper::is_picture_name(found.name) && plat::path_join(path, folder, found.name))
                props.pictures.push_back(std::move(path));
        });
    }
    // Index 0 doubles as "not found", which is the same row as "(нет)". An empty or unlisted path
    // therefore selects "(нет)".
    const auto index_of = [&](const std::string& path) {
        for (size_t i = 1; i < props.pictures.size(); ++i)
            if (same_path(props.pictures[i], path)) return static_cast<int>(i);
        return 0;
    };
    // The current wallpaper comes first, then the picked picture. Each is added only if it is not
    // empty, not yet listed (compared case-insensitively) and there is room.
    for (const std::string* extra : {static_cast<const std::string*>(&props.wall), &picked})
        if (!extra->empty() && index_of(*extra) == 0 &&
            static_cast<int>(props.pictures.size()) < kMaxPictures)
            props.pictures.push_back(*extra);
    // When the list was already full, the picked picture takes the last row.
    if (!picked.empty() && index_of(picked) == 0) props.pictures.back() = picked;
    // The selection follows work_path, so callers must set work_path before rebuilding.
    props.selected = index_of(props.work_path);
}

} // namespace

// [Browse]

std::vector<BrowseEntry> browse_list(const DisplayEnv& env, const std::string& folder) {
    std::vector<BrowseEntry> out;
    std::vector<BrowseEntry> folders, pictures;
    each_entry(env, folder, [&](const plat::RootEntry& found) {
        // Hidden dot names, names over kMaxBrowseName bytes and names that are not plain are left
        // out. Files that are not pictures are dropped too.
        if (found.name.empty() || found.name[0] == '.' || found.name.size() > kMaxBrowseName ||
            !plain_name(found.name))
            return;
        if (found.folder)
            folders.push_back({BrowseKind::Folder, found.name});
        else if (wallpaper::is_picture_name(found.name))
            pictures.push_back({BrowseKind::Picture, found.name});
    });
    const auto by_name = [](const BrowseEntry& a, const BrowseEntry& b) {
        const std::string la = text::lower_1251(a.name), lb = text::lower_1251(b.name);
        // Names are compared lowercased first, and ties are broken by their exact bytes, so the
        // order does not depend on the order of the scan.
        return la != lb ? la < lb : a.name < b.name;
    };
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(pictures.begin(), pictures.end(), by_name);
    // The parent row appears only below the root, and it counts toward the kMaxBrowse limit along
    // with folders (first) and pictures.
    if (!folder.empty()) out.push_back({BrowseKind::Parent, ".. (вверх)"});
    for (auto* group : {&folders, &pictures})
        for (auto& entry : *group)
            if (static_cast<int>(out.size()) < kMaxBrowse) out.push_back(std::move(entry));
    return out;
}

bool browse_step(std::string& folder, const BrowseEntry& entry) {
    if (entry.kind == BrowseKind::Parent) {
        if (folder.empty()) return false; // the root has no parent here
        // Going up cuts at the last backslash: "A\B" becomes "A", and "A" becomes the root "".
        const size_t cut = folder.find_last_of('\\');
        folder.erase(cut == std::string::npos ? 0 : cut);
        return true;
    }
    if (entry.kind != BrowseKind::Folder || !plain_name(entry.name)) return false;
    if (folder.empty()) {
        folder = entry.name;
        return true;
    }
    // Going into a folder appends the name to folder. When the join fails the result is false.
    return plat::path_join(folder, folder, entry.name);
}

std::string browse_label(const PcPainter& painter, const std::string& folder) {
    std::string label = "Папка: Мои документы\\Dialgrad Veve";
    if (!folder.empty()) label += "\\" + folder;
    // One byte is removed from the middle until the text is narrower than 301 pixels, which keeps
    // both the start and the current folder's end.
    while (label.size() > 1 && pc_text_width(painter, PcFont::Normal, label) >= 301)
        label.erase(label.size() / 2, 1);
    return label;
}

namespace {

void browse_show(DisplayProps::Browse& browse, const DisplayEnv& env, std::string folder) {
    browse.folder = std::move(folder);
    browse.entries = browse_list(env, browse.folder);
    // Each folder change drops the selection, the scroll position and the double-click timer, so a
    // click in the old listing can't open a row of the new one.
    browse.selected = -1;
    browse.first_row = 0;
    browse.last_click = -1;
}

void browse_open(DisplayProps& props, const DisplayEnv& env) {
    plat::RootEntry pictures;
    // Browse starts in the pictures folder when it exists and is a folder, and in the root
    // otherwise.
    const bool has_pictures = !env.documents_root.empty() &&
                              plat::root_stat(env.documents_root, pcfs::kPicturesFolder, pictures) &&
                              pictures.folder;
    browse_show(props.browse, env, has_pictures ? pcfs::kPicturesFolder : "");
    props.browse.open = true;
}

void browse_activate(DisplayProps& props, const DisplayEnv& env, const BrowseEntry& entry) {
    DisplayProps::Browse& browse = props.browse;
    std::string path;
    if (entry.kind == BrowseKind::Picture) {
        std::string folder;
        // A picture is taken only if its full path can be built and fits in wallpaper::kMaxPath.
        // Otherwise nothing happens and Browse stays open.
        if (!plain_name(entry.name) || !browse_path(env, browse.folder, folder) ||
            !plat::path_join(path, folder, entry.name) || path.size() > wallpaper::kMaxPath)
            return;
        props.work_path = path;
        browse.open = false;
        build_pictures(props, env, path);
        // The list scrolls so the picked row is the last one visible: selected 9 with 6 rows gives
        // first_row 4, showing rows 4 to 9.
        props.first_row = std::max(0, props.selected - kListRows + 1);
        return;
    }
    std::string folder = browse.folder;
    // The step is tried on a copy and shown only when a full path can be formed, so a failing step
    // leaves Browse where it was.
    if (browse_step(folder, entry) && browse_path(env, folder, path)) browse_show(browse, env, folder);
}

// [Dialog]

// One row of a list: an icon and a label, navy when selected.
void list_row(PcUi& ui, int x, int y, int w, int icon, std::string_view label, bool selected) {
    PcPainter& p = *ui.painter;
    if (selected) p.fill(x, y, w, kRowH, pc_colour::select);
    pc_icon(ui, icon, x + 2, y, false, false);
    p.text(PcFont::Normal, x + 22, p.center_y(PcFont::Normal, y, kRowH),
           pc_fit_text(p, PcFont::Normal, label, w - 24), selected ? pc_colour::white : pc_colour::black);
}

std::string_view file_name(std::string_view path) {
    const size_t cut = path.find_last_of('\\');
    // With no backslash the whole path is the name.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

void close_dialog(DisplayProps& props) {
    props.open = false;
    props.browse.open = false;
    props.placement_open = false;
}

void apply(DisplayProps& props, const DisplayEnv& env) {
    // OK and Apply write the working pair, and store refuses a path that is too long.
    store(props, env, props.work_path, props.work_mode);
}

void monitor(PcUi& ui, DisplayProps& props, const DisplayEnv& env, int x, int y, const PcImage* picture) {
    PcPainter& p = *ui.painter;
    pc_bevel(ui, x + 120, y + 56, 160, 104, Bevel::Raised);
    p.fill(x + 130, y + 65, 140, 86, pc_colour::black);
    // The preview is 132 pixels wide, so the picture is scaled by 132/kPcScreenW to match its size
    // on the desktop. Its mode is the working one on the background tab and the saved one
    // elsewhere.
    wallpaper_draw(ui, x + 134, y + 69, 132, 78, picture,
                   props.tab == 0 ? props.work_mode : wallpaper_mode(props, env), 132, kPcScreenW);
    p.fill(x + 170, y + 160, 60, 6, 0xA0A0A0);
    pc_ring(ui, x + 156, y + 166, 88, 6, pc_colour::shadow, pc_colour::shadow);
    p.fill(x + 157, y + 167, 86, 4, pc_colour::face);
}

void background_tab(PcUi& ui, DisplayProps& props, const DisplayEnv& env, int x, int y, bool enabled) {
    PcPainter& p = *ui.painter;
    p.text(PcFont::Normal, x + 16, y + 176, "Выберите фоновый рисунок:", pc_colour::black);
    pc_bevel(ui, x + 16, y + 194, 252, 112, Bevel::SunkenWhite);
    const int count = static_cast<int>(props.pictures.size());
    const bool bar = count > kListRows;
    // The scroll bar is handled first and may move first_row. The clamp then keeps at least
    // kListRows rows shown whenever the list is that long.
    if (bar) pc_scroll_bar(ui, props.first_row, true, x + 250, y + 196, 108, count, kListRows, 1, enabled);
    props.first_row = std::clamp(props.first_row, 0, std::max(0, count - kListRows));
    const int row_w = bar ? 232 : 248;
    for (int r = 0; r < kListRows && props.first_row + r < count; ++r) {
        const int i = props.first_row + r, ry = y + 196 + r * kRowH;
        list_row(ui, x + 18, ry, row_w, i == 0 ? 24 : 22, i == 0 ? "(нет)" : file_name(props.pictures[i]),
                 i == props.selected);
        if (enabled && ui.in.left_click && ui.in.in(x + 18, ry, row_w, kRowH)) {
            ui.in.left_click = false;
            // A click on row 0 sets work_path to the empty path, which means no wallpaper.
            props.selected = i;
            props.work_path = props.pictures[i];
        }
    }
    if (pc_dialog_button(ui, x + 280, y + 194, 104, "Обзор...", true, enabled)) browse_open(props, env);

    p.text(PcFont::Normal, x + 280, y + 228, "Расположение:", pc_colour::black);
    pc_bevel(ui, x + 280, y + 246, 104, 21, Bevel::SunkenWhite);
    // work_mode indexes the three names directly. Outside the placement list it comes from the
    // saved mode, which load and store pass through valid_mode.
    p.text(PcFont::Normal, x + 284, p.center_y(PcFont::Normal, y + 246, 21), kModeNames[props.work_mode],
           pc_colour::black);
    pc_bevel(ui, x + 365, y + 248, 17, 17, Bevel::Raised);
    pc_arrow(ui, x + 373, y + 256, Arrow::Down, pc_colour::black);
    if (enabled && ui.in.left_click && ui.in.in(x + 280, y + 246, 104, 21)) {
        ui.in.left_click = false;
        props.placement_open = true;
    }
}

// The dropped placement list takes any click: a row chooses, anything else closes it.
void placement_list(PcUi& ui, DisplayProps& props, int x, int y) {
    PcPainter& p = *ui.painter;
    const int lx = x + 280, ly = y + 267;
    // Three 16-pixel rows plus a 1-pixel border each side fill the 50-pixel box exactly.
    p.fill(lx, ly, 104, 50, pc_colour::black);
    p.fill(lx + 1, ly + 1, 102, 48, pc_colour::white);
    for (int i = 0; i < 3; ++i) {
        const int ry = ly + 1 + i * kRowH;
        const bool hover = ui.in.in(lx + 1, ry, 102, kRowH);
        if (hover) p.fill(lx + 1, ry, 102, kRowH, pc_colour::select);
        p.text(PcFont::Normal, lx + 4, p.center_y(PcFont::Normal, ry, kRowH), kModeNames[i],
               hover ? pc_colour::white : pc_colour::black);
        // The hovered row is chosen on the click, but the click is left set, so the check below
        // also folds the list.
        if (hover && ui.in.left_click) props.work_mode = i;
    }
    if (ui.in.left_click || ui.in.right_click) props.placement_open = false;
}

void settings_tab(PcUi& ui, int x, int y) {
    PcPainter& p = *ui.painter;
    p.text(PcFont::Normal, x + 16, y + 176, "Экран:", pc_colour::black);
    p.text(PcFont::Normal, x + 16, y + 194, "Стандартный монитор на «S3 Trio64V+»", pc_colour::black);
    pc_group_box(ui, x + 16, y + 222, 176, 54, "Цветовая палитра");
    pc_bevel(ui, x + 26, y + 242, 156, 21, Bevel::Sunken);
    p.text(PcFont::Normal, x + 30, p.center_y(PcFont::Normal, y + 242, 21), "256 цветов", pc_colour::shadow);
    pc_group_box(ui, x + 208, y + 222, 176, 54, "Область экрана");
    const std::string_view area = "640 на 480 точек";
    p.text(PcFont::Normal, x + 208 + (176 - pc_text_width(p, PcFont::Normal, area)) / 2,
           p.center_y(PcFont::Normal, y + 242, 21), area, pc_colour::black);
    pc_text_wrapped(ui, PcFont::Normal, x + 16, y + 284, 368, 13,
                    "Монитор DialTron 14\" и видеокарта с 1 МБ памяти: больше 640x480 и 256 цветов они не "
                    "умеют.",
                    pc_colour::muted);
}

void browse_dialog(PcUi& ui, DisplayProps& props, const DisplayEnv& env, int x, int y) {
    DisplayProps::Browse& browse = props.browse;
    PcPainter& p = *ui.painter;
    const int bx = x + 40, by = y + 40, bw = 320, bh = 250;
    pc_window_frame(ui, bx, by, bw, bh, "Обзор", true);
    if (pc_close_box_clicked(ui, bx, by, bw)) {
        browse.open = false;
        return;
    }
    p.text(PcFont::Normal, x + 52, y + 72, browse_label(p, browse.folder), pc_colour::black);
    pc_bevel(ui, x + 52, y + 92, 296, 136, Bevel::SunkenWhite);
    const int count = static_cast<int>(browse.entries.size());
    const bool bar = count > kBrowseRows;
    if (bar) pc_scroll_bar(ui, browse.first_row, true, x + 330, y + 94, 132, count, kBrowseRows, 1, true);
    browse.first_row = std::clamp(browse.first_row, 0, std::max(0, count - kBrowseRows));
    const int row_w = bar ? 276 : 292;
    for (int r = 0; r < kBrowseRows && browse.first_row + r < count; ++r) {
        const int i = browse.first_row + r, ry = y + 94 + r * kRowH;
        const BrowseEntry& entry = browse.entries[static_cast<size_t>(i)];
        list_row(ui, x + 54, ry, row_w, entry.kind == BrowseKind::Picture ? 22 : 15, entry.name,
                 i == browse.selected);
        if (!ui.in.left_click || !ui.in.in(x + 54, ry, row_w, kRowH)) continue;
        ui.in.left_click = false;
        // A double click needs the same row twice within kDoubleClick seconds. A first click on a
        // row only selects it and starts the timer.
        if (i == browse.selected && ui.in.time - browse.last_click <= kDoubleClick) {
            browse_activate(props, env, BrowseEntry(entry)); // the listing may be replaced
            return;
        }
        browse.selected = i;
        browse.last_click = ui.in.time;
    }
    p.text(PcFont::Normal, x + 50, y + 236, "Тип файлов: рисунки (GIF, JPG, BMP)", pc_colour::muted);
    const bool chosen = browse.selected >= 0 && browse.selected < count;
    // Open is enabled only when the selection indexes the current listing, which keeps the index
    // below inside range.
    if (pc_dialog_button(ui, x + 192, y + 257, 75, "Открыть", chosen, true)) {
        browse_activate(props, env, BrowseEntry(browse.entries[static_cast<size_t>(browse.selected)]));
    } else if (pc_dialog_button(ui, x + 274, y + 257, 75, "Отмена", true, true)) {
        browse.open = false;
    }
}

} // namespace

void display_props_open(DisplayProps& props, const DisplayEnv& env) {
    load(props, env);
    props.open = true;
    props.tab = 0;
    // The working pair starts as a copy of the saved pair, and an open Browse window is discarded.
    props.work_path = props.wall;
    props.work_mode = props.mode;
    props.first_row = 0;
    props.placement_open = false;
    props.browse = {};
    build_pictures(props, env, {});
}

bool display_props_is_open(const DisplayProps& props) {
    return props.open;
}

void display_props_close(DisplayProps& props) {
    // Closing takes two steps: an open Browse window closes first, and only the next close shuts
    // the whole dialog.
    if (props.browse.open)
        props.browse.open = false;
    else
        close_dialog(props);
}

bool display_props_can_apply(DisplayProps& props, const DisplayEnv& env) {
    // Apply is possible only on the background tab, and only when the working path differs
    // ignoring case or the mode differs.
    return props.tab == 0 &&
           (!same_path(props.work_path, wallpaper_current(props, env)) || props.work_mode != props.mode);
}

const std::string& display_props_miniature(DisplayProps& props, const DisplayEnv& env) {
    return props.tab == 0 ? props.work_path : wallpaper_current(props, env);
}

bool display_props_draw(PcUi& ui, DisplayProps& props, const DisplayEnv& env, const PcImage* picture) {
    if (!props.open) return false;
    const int x = (kPcScreenW - kDialogW) / 2, y = 0;
    // Whether the click landed on the dialog is decided from the untouched input. Every return
    // clears such a click, so windows underneath don't react.
    const bool took = (ui.in.left_click || ui.in.right_click) && ui.in.in(x, y, kDialogW, kDialogH);
    const auto finish = [&] {
        if (took) ui.in.left_click = ui.in.right_click = false;
        return took;
    };
    // While Browse or the placement list is up, only they react.
    const bool popup = props.browse.open || props.placement_open;
    const PcInput input = ui.in;
    // The clicks are hidden from the main dialog while a popup is up, and the saved input gives
    // them back to the popup after the main dialog has been drawn.
    if (popup) ui.in.left_click = ui.in.right_click = false;

    pc_window_frame(ui, x, y, kDialogW, kDialogH, "Свойства: Экран", ui.modal == ModalKind::None);
    if (pc_close_box_clicked(ui, x, y, kDialogW)) {
        close_dialog(props);
        return finish();
    }
    constexpr std::string_view kTabs[2] = {"Фон", "Параметры"};
    const int tab_w[2] = {pc_text_width(*ui.painter, PcFont::Normal, kTabs[0]) + 16,
                          pc_text_width(*ui.painter, PcFont::Normal, kTabs[1]) + 16};
    const int tab_x[2] = {x + 8, x + 8 + tab_w[0] + 2};
    const int panel_y = y + 46;
    pc_bevel(ui, x + 6, panel_y, 388, 274, Bevel::Raised);
    for (int t = 0; t < 2; ++t) {
        // Inactive tabs are drawn first and the selected one after the loop, so it overlaps its
        // neighbours. The click area is the 24 pixels above the panel.
        if (t != props.tab) pc_tab(ui, tab_x[t], panel_y, tab_w[t], kTabs[t], false);
        if (ui.in.left_click && ui.in.in(tab_x[t], panel_y - 24, tab_w[t], 24)) {
            ui.in.left_click = false;
            if (t != props.tab) pc_play(ui, pc_sound::click, 0.3f);
            props.tab = t;
        }
    }
    pc_tab(ui, tab_x[props.tab], panel_y, tab_w[props.tab], kTabs[props.tab], true);
    monitor(ui, props, env, x, y, picture);
    if (props.tab == 0)
        background_tab(ui, props, env, x, y, !popup);
    else
        settings_tab(ui, x, y);

    // Apply's state is computed before the buttons, so it reflects any row or placement picked
    // earlier in this frame.
    const bool can_apply = display_props_can_apply(props, env);
    if (pc_dialog_button(ui, x + 150, y + 327, 75, "OK", true, !popup)) {
        apply(props, env);
        close_dialog(props);
        return finish();
    }
    if (pc_dialog_button(ui, x + 232, y + 327, 75, "Отмена", true, !popup)) {
        close_dialog(props);
        return finish();
    }
    if (pc_dialog_button(ui, x + 314, y + 327, 75, "Применить", can_apply, !popup)) apply(props, env);

    if (popup) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
        // The popups are drawn last so they lie over the dialog, and they receive the clicks held
        // back above.
        if (props.placement_open) placement_list(ui, props, x, y);
        if (props.browse.open) browse_dialog(ui, props, env, x, y);
    }
    // The result tells the caller whether this frame's click belonged to the dialog.
    return finish();
}
