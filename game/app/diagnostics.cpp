#include "game/app/diagnostics.h"

#include "game/app/screenshot.h"
#include "game/app/settings.h"
#include "game/game_state.h"

void demo_screenshot(GameState& game, const std::string& file_name) {
    const AppState& app = game.app;
    std::string path;
    if (app.width <= 0 || app.height <= 0 || !data_path(app, file_name, path)) return;
    const std::vector<uint8_t> file =
        bmp_file(app.width, app.height, read_back_buffer(app.width, app.height));
    plat::save_file_bytes(path, file.data(), file.size());
}

void audit_append(GameState& game, const std::string& text) { game.audit.text += text; }

void write_graphics_report(GameState&) {}
void airport_tour_step(GameState&, float) {}
void run_audit(GameState&) {}
