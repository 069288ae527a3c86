// Controls help ("Управление", F1, opened by itself on the very first run), one-time tips in a yellow
// box at the bottom right, and the tooltip other heads-up panels reuse.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

struct GameState;

struct TipRecord {
    std::string key;   // at most 15 characters
    std::string title; // at most 47
    std::string text;  // at most 219
};

struct HelpState {
    bool open = false;
    int first_run_shown = -1;              // help/controls of settings.ini once read: 0 or 1
    std::array<std::string, 32> offered{}; // keys offered in this run
    int offered_count = 0;
    std::array<TipRecord, 6> queue{};
    int queued = 0;
    float tip_timer = 0; // seconds the first tip has been on screen
};

bool help_open(const GameState& game);
void open_controls_help(GameState& game);
void close_controls_help(GameState& game);
// Opens the help when settings.ini says it was never shown (a missing key counts as never).
void offer_first_run_help(GameState& game);
// Queues a tip once per settings profile, ever; cheap to call every frame.
void offer_tip(GameState& game, std::string_view key, std::string_view title, std::string_view text);
// F1, Esc and Enter for the help; the first tip's time on screen.
void tips_update(GameState& game, float dt);
void draw_help_and_tips(GameState& game);
// A tooltip at the pointer while it lies inside the rectangle.
void show_tooltip(GameState& game, int x, int y, int w, int h, std::string_view text);

// Layout rules, kept apart for tests.
struct ControlRow {
    const char* key; // a heading starts with '#'
    const char* description;
};
bool is_heading(const ControlRow& row);
std::span<const ControlRow> control_rows();
// The controls help: its size and where its two columns start (relative to its left edge), the key
// column being as wide as the widest key.
struct HelpLayout {
    int key_x = 0, description_x = 0, width = 0, height = 0;
};
HelpLayout controls_help_layout(const struct Font& key_font, const struct Font& description_font,
                                int client_width);
float tip_lifetime(std::string_view text); // characters / 25 + 10 seconds
int tip_box_x(int client_width);
int help_box_y(int client_height, int box_height);
struct TooltipPlace {
    int left, top;
};
TooltipPlace tooltip_place(int mouse_x, int mouse_y, int tip_width, int client_width, int client_height);
