// Diagnostics: the graphics report gfx.txt, the tours' demo log and screenshots, and the audit run.
#pragma once

#include "game/app/app.h"

#include <string>

struct GameState;

// The audit run's text: the emitters and the places append to it while `on` is set.
struct AuditState {
    bool on = false;
    int tag = 0; // printed on every geometry line; the audit run sets it per group
    std::string text;
};
void audit_append(GameState& game, const std::string& text);
// An "NPC" line: the upper-body box of a person standing with the feet at (x, y, z).
void audit_person(GameState& game, const std::string& name, float x, float y, float z);
void write_audit(GameState& game);

// Below this many frames a second the graphics report calls a place slow.
inline constexpr int kSlowFps = 25;

// What the graphics report needs to know of the run.
struct GraphicsFacts {
    std::string renderer, vendor, version, pixel_format_line;
    int width = 0, height = 0, desktop_width = 0, desktop_height = 0, depth_bits = 0;
    bool full_screen = false, fast = false, software = false;
};
std::string graphics_report_text(const GraphicsFacts& facts, const std::array<LocationStats, 7>& stats);
// gfx.txt in the data folder and a copy in the in-game documents folder.
void write_graphics_report(GameState& game);

// Writes the client area from the back buffer as a 24-bit BMP into the data folder.
void demo_screenshot(GameState& game, const std::string& file_name);
// One timing line in the diagnostic log, which is then written out as demo.log.
void demo_log_step(GameState& game, const std::string& name);
void diag_log_line(GameState& game, const std::string& text);
void tour_shot(GameState& game, const std::string& file_name);
// Types the text into the game's own window, character by character, through the normal input path.
void tour_type(const std::string& text);
// A key press as the keyboard delivers it: down, the character it types (Enter gives 13), up.
void tour_key(int code);

// The home tour ("/demohome"): signs in a fresh citizen while on the title and connecting screens,
// then photographs the flat.
void home_tour_step(GameState& game, float dt);
void errand_tour_step(GameState& game, float dt);
void computer_tour_step(GameState& game, float dt);
// Registers a fresh citizen once the link is up (tours that need a home on the server).
void tour_register_citizen(GameState& game);
// The arrival card the tours register with: a fresh nick, the demo password and a fixed look.
struct ArrivalCard tour_card(const GameState& game);

// The airport tour's director (demo mode 1), run by the main loop every frame.
struct TourState {
    int step = 0;
    float step_time = 0;
    bool repeated = false;    // step 5 runs twice
    float enter_in = -1;      // seconds until a delayed Enter is posted; negative: none
    bool signed_in = false;   // the home tour has sent its registration
    float condition_time = 0; // seconds a step's condition has held
};
void airport_tour_step(GameState& game, float dt);

// The audit run: the self-checks of the built places and audit.txt.
void run_audit(GameState& game);
