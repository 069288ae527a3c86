// The per-user data folder, settings.ini's game-wide keys and the safe video levels.
#pragma once

#include <string>

struct AppState;

// Chooses and creates the data folder: "DialgradRuvi" in the application-data folder, else the
// program's own folder.
void make_data_folder(AppState& app);
// A file in the data folder; false (and nothing cut) when the path would be too long.
bool data_path(const AppState& app, const std::string& name, std::string& out);

struct RequestedSize {
    int width, height;
};
// video/w and video/h, with video/res deciding when they are below 640 × 480, and never larger
// than the desktop.
RequestedSize resolve_requested_size(int w, int h, int res, int desktop_w, int desktop_h);

void load_settings(AppState& app);
void save_settings(const AppState& app);

// Start-up bookkeeping of the safe video level: a level set automatically by another build is set
// aside for one normal start.
void safe_video_startup(AppState& app);
// After a successful start: the normal mode worked, so the set-aside level is forgotten.
void safe_video_confirmed(AppState& app);
// Makes the next start try the next safer video mode.
void raise_safe_level(const std::string& settings_path, int level, int set_aside);
