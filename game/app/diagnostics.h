// Diagnostics: the graphics report, tour screenshots and the tour directors.
#pragma once

#include <string>

struct GameState;

// The audit run's text: the emitters and the places append to it while `on` is set.
struct AuditState {
    bool on = false;
    int tag = 0; // printed on every geometry line; the audit run sets it per group
    std::string text;
};
void audit_append(GameState& game, const std::string& text);

// Writes the client area from the back buffer as a 24-bit BMP into the data folder.
void demo_screenshot(GameState& game, const std::string& file_name);

// Still to come (the stubs do nothing): the graphics report, the airport tour's director and the
// audit run's self-checks and audit.txt.
void write_graphics_report(GameState& game);
void airport_tour_step(GameState& game, float dt);
void run_audit(GameState& game);
