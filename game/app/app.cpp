/*
 * Names start-up stages for crash reports and appends text to the diagnostic log without letting
 * it grow past its cap.
 */
#include "game/app/app.h"

const char* startup_stage_name(int stage) {
    static constexpr const char* kNames[] = {
        "start", "settings", "window",      "pixel format", "GL context", "GL setup",  "textures",
        "fonts", "network",  "first scene", "home",         "sound",      "main loop", "running"};
    return stage >= 0 && stage <= StageRunning ? kNames[stage] : "start";
}

void diag_log_append(AppState& app, const std::string& text) {
    if (app.diag_log.size() >= kDiagLogMax) return;
    // Only what still fits is copied: with 16380 bytes held, a 10-byte text keeps its first 4.
    app.diag_log.append(text, 0, kDiagLogMax - app.diag_log.size());
}
