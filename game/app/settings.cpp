/*
 * Keeps the game-wide settings in the ini file at app.settings_path and picks the per-user data
 * folder. load_settings reads each key with a default and treats only the value 1 as true, while
 * save_settings writes booleans back as 0 or 1. The safe video level spans several keys.
 * safe_video_startup decides at start whether a stored level is kept or set aside,
 * safe_video_confirmed drops a set-aside level after a good start, and raise_safe_level writes the
 * level the next start should try.
 */
#include "game/app/settings.h"

#include "game/app/app.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

// Application-data roots longer than this are skipped; the data-folder test accepts 239 characters
// and falls back at 240.
constexpr int kMaxAppDataLength = 239;

int get(const AppState& app, const char* section, const char* key, int def) {
    return plat::ini_get_int(app.settings_path, section, key, def);
}

void put(const std::string& path, const char* section, const char* key, int value) {
    plat::ini_set(path, section, key, std::to_string(value));
}

} // namespace

void make_data_folder(AppState& app) {
    std::string root;
    // A failed, empty or over-long root goes straight to the program-folder fallback.
    if (plat::fs_app_data_folder(root) && !root.empty() && root.size() <= kMaxAppDataLength) {
        std::string folder;
        if (plat::path_join(folder, root, "DialgradRuvi")) {
            plat::fs_make_folder(folder, true);
            const int64_t attributes = plat::fs_attributes(folder);
            // The folder is accepted only if it exists as a directory after the create call,
            // whether it was just made or already there.
            if (attributes >= 0 && (attributes & plat::kAttrDirectory)) {
                app.data_folder = folder;
                return;
            }
        }
    }
    app.data_folder = app.program_folder;
    // One trailing backslash is dropped unless it is the whole string, so "\program\" becomes
    // "\program".
    if (app.data_folder.size() > 1 && app.data_folder.back() == '\\') app.data_folder.pop_back();
}

bool data_path(const AppState& app, const std::string& name, std::string& out) {
    return plat::path_join(out, app.data_folder, name);
}

// The stored size is kept unless w or h is below 640 × 480. Then res 0 to 2 picks a fixed mode,
// and any other res, including the -1 used when the key is absent, picks the desktop. The desktop
// caps the result as a whole: 1280 × 600 on a 1024 × 768 desktop becomes 1024 × 768, not 1024 ×
// 600.
RequestedSize resolve_requested_size(int w, int h, int res, int desktop_w, int desktop_h) {
    RequestedSize size{w, h};
    if (w < 640 || h < 480) {
        switch (res) {
            case 0:
                size = {640, 480};
                break;
            case 1:
                size = {800, 600};
                break;
            case 2:
                size = {1024, 768};
                break;
            default:
                size = {desktop_w, desktop_h};
                break;
        }
    }
    if (desktop_w < size.width || desktop_h < size.height) size = {desktop_w, desktop_h};
    return size;
}

void load_settings(AppState& app) {
    const RequestedSize size =
        resolve_requested_size(get(app, "video", "w", 0), get(app, "video", "h", 0),
                               get(app, "video", "res", -1), app.desktop_width, app.desktop_height);
    app.requested_width = size.width;
    app.requested_height = size.height;
    app.full_screen = get(app, "video", "fullscreen", 0) == 1;
    app.show_fps = get(app, "video", "fps", 0) == 1;
    app.vsync = get(app, "video", "vsync", 1) == 1;
    const int fast = get(app, "video", "fast", -1);
    // Three states: -1 when the key is absent, 1 for any positive value, 0 otherwise.
    // save_settings writes -1 back as 0.
    app.fast_graphics = fast < 0 ? -1 : fast > 0 ? 1 : 0;
    app.sound_on = get(app, "audio", "sound", 1) == 1;
    if (get(app, "input", "mlook84", 0) == 0) {
        // A one-time change of the default: mouse look on, also for those who had turned it off.
        app.mouse_look = true;
        // mlook84 is the marker. Once it reads 1, the else branch takes mouselook as stored,
        // defaulting to on.
        put(app.settings_path, "input", "mouselook", 1);
        put(app.settings_path, "input", "mlook84", 1);
    } else {
        app.mouse_look = get(app, "input", "mouselook", 1) == 1;
    }
}

void save_settings(const AppState& app) {
    const std::string& path = app.settings_path;
    put(path, "video", "w", app.requested_width);
    put(path, "video", "h", app.requested_height);
    put(path, "video", "fullscreen", app.full_screen ? 1 : 0);
    put(path, "audio", "sound", app.sound_on ? 1 : 0);
    put(path, "input", "mouselook", app.mouse_look ? 1 : 0);
    put(path, "video", "fps", app.show_fps ? 1 : 0);
    put(path, "video", "vsync", app.vsync ? 1 : 0);
    put(path, "video", "fast", app.fast_graphics > 0 ? 1 : 0);
}

void safe_video_startup(AppState& app) {
    int level = get(app, "video", "safe", 0);
    // safe_back from an earlier start is read even when no level is stored, so a level set aside
    // before is still known.
    app.safe_set_aside = get(app, "video", "safe_back", 0);
    if (level != 0) {
        const int user = get(app, "video", "safe_user", 0);
        const int build = get(app, "video", "safe_build", 0);
        // A stored level stays only if the player chose it in build 112 or later, or if this build
        // wrote it. Otherwise it moves to safe_back and this start runs at level 0: safe 1 written
        // by build 111 with no safe_user becomes safe 0 and safe_back 1.
        if (!((user != 0 && build >= 112) || build == kGameBuild)) {
            put(app.settings_path, "video", "safe_back", level);
            app.safe_set_aside = level;
            level = 0;
            put(app.settings_path, "video", "safe", 0);
        }
    }
    // Levels outside 0 to 2 are clamped. Any nonzero level forces windowed mode and overrides the
    // fullscreen key, so load_settings must run before this.
    app.safe_level = std::clamp(level, 0, 2);
    if (app.safe_level != 0) app.full_screen = false;
}

void safe_video_confirmed(AppState& app) {
    // With nothing set aside the ini file is left alone.
    if (app.safe_set_aside == 0) return;
    plat::ini_delete_key(app.settings_path, "video", "safe_back");
    app.safe_set_aside = 0;
}

void raise_safe_level(const std::string& settings_path, int level, int set_aside) {
    int next = set_aside;
    // The next level is the set-aside one when it is higher, else one above the current level,
    // capped at 2. Level 0 with set-aside 1 gives 1, level 1 gives 2, and level 2 stays 2.
    if (level >= next) next = level + 1;
    put(settings_path, "video", "safe", std::min(next, 2));
    // Stamping this build and deleting safe_user makes safe_video_startup keep the level on the
    // next start even though the player did not choose it. safe_back goes because the level is
    // back in safe.
    put(settings_path, "video", "safe_build", kGameBuild);
    plat::ini_delete_key(settings_path, "video", "safe_back");
    plat::ini_delete_key(settings_path, "video", "safe_user");
}
