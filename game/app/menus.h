// The game's own menus on the real window: the title screen, the pause menu, the settings screen
// and the confirmation of a changed display mode.
#pragma once

#include <cstdint>
#include <string>

struct GameState;

enum SettingsScreen { SettingsClosed, SettingsOpen, SettingsConfirmMode };

struct PendingSettings {
    int mode_index = 0;
    bool full_screen = false, sound = true, mouse_look = true, show_fps = false, fast = false, vsync = true;
    int safe_level = 0;
};

struct MenuState {
    int settings = SettingsClosed;
    bool pause_open = false;
    PendingSettings pending;
    int revert_width = 0, revert_height = 0;
    bool revert_full_screen = false;
    uint32_t changed_at = 0;
    bool partial = false;
    int colour_bits = -1, depth_bits = 0; // of the frame buffer, read on first use
    int started_safe_level = 0;           // the level this run started with
    bool started_fast = false;            // the graphics choice the renderer started with
};

// [Widgets of the real window]
bool screen_button(GameState& game, int x, int y, int w, int h, const std::string& label, bool enabled);
bool window_close_clicked(GameState& game, int x, int y, int w);

void open_pause_menu(GameState& game);
bool pause_menu_open(const GameState& game);
bool settings_screen_open(const GameState& game);
void open_settings_screen(GameState& game);
// Makes the pending settings the ones in effect and saves them; a changed display mode is applied and
// waits for confirmation.
void apply_settings(GameState& game);
// Steps a row of the settings screen ("<" -1, ">" +1).
void step_settings_row(GameState& game, int row, int direction);
void end_mode_confirmation(GameState& game, bool keep);
// Esc while a settings screen is open (the confirmation reverts the mode).
void settings_escape(GameState& game);

void draw_title_screen(GameState& game);
void draw_pause_menu(GameState& game);
void draw_settings_screen(GameState& game);
void draw_mode_confirmation(GameState& game);
// The pause menu when open and no settings screen is, then the open settings screen.
void draw_pause_and_settings(GameState& game);

// The warning that the game is slow for want of a graphics driver: only on the software renderer and
// only while the frame rate measured over the last second is below the graphics report's verdict
// threshold (a software renderer on a fast processor may well keep up).
bool slow_renderer_warning(bool driverless, int measured_fps);

// The pending display-mode index for a requested size: the equal entry, else the last entry not
// larger in area, else 0.
int pending_mode_index(const struct DisplayModeList& modes, int width, int height);
// Renderer names are shortened to fit: at most 64 characters, then two at a time into "..".
std::string shorten_renderer(const std::string& name, const struct Font& font, int max_width);
