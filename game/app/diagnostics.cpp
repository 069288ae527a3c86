/*
 * Collects diagnostic output for a game session. An audit text is built in GameState and saved as
 * audit.txt. A graphics report is built from OpenGL strings and per-location frame statistics. For
 * scripted demos and tours there are per-step timing lines, screenshots and synthetic input.
 * Reports are composed as strings first and only then saved as host text into the data folder.
 * demo_log_step both reads and resets the demo counters in AppState, so each line covers only the
 * frames since the previous one.
 */
#include "game/app/diagnostics.h"

#include "common/keys.h"
#include "game/app/screenshot.h"
#include "game/app/settings.h"
#include "game/game_state.h"
#include "game/pc/fs/pcfs.h"
#include "game/world/airport.h"
#include "game/world/flat_geometry.h"

#include <GL/gl.h>
#include <cstdio>

namespace {

constexpr size_t kReportMax = 4096;
// Indexed by location number 1 to 6; entry 0 is empty and never printed, matching the loops in
// graphics_report_text.
constexpr const char* kLocationNames[] = {"",     "Аэропорт Dialgrad", "Квартира",  "Подъезд",
                                          "Двор", "Улица Строителей",  "Школа № 12"};

std::string format(const char* pattern, auto... values) {
    char line[512];
    // Lines longer than 511 bytes are cut by snprintf; the pattern must match the argument types.
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

std::string gl_text(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // Null or empty text from glGetString becomes "?".
    return s && *s ? s : "?";
}

} // namespace

void audit_append(GameState& game, const std::string& text) {
    game.audit.text += text;
}

void audit_person(GameState& game, const std::string& name, float x, float y, float z) {
    // Converts metres to whole centimetres, truncated toward zero.
    const auto cm = [](float v) { return static_cast<int>(v * 100); };
    // Writes a box around the position, prefixed by the current audit tag. x and z are widened by
    // 0.21 and 0.12 either side, and y runs from 0.95 to 1.75 above the position.
    audit_append(game, format("NPC %d %d %d %d %d %d %d %s\n", game.audit.tag, cm(x - 0.21f), cm(y + 0.95f),
                              cm(z - 0.12f), cm(x + 0.21f), cm(y + 1.75f), cm(z + 0.12f), name.c_str()));
}

void write_audit(GameState& game) {
    std::string path;
    // Nothing is written when data_path fails; the text stays in game.audit.
    if (data_path(game.app, "audit.txt", path)) plat::save_host_text_file(path, game.audit.text);
}

std::string graphics_report_text(const GraphicsFacts& facts, const std::array<LocationStats, 7>& stats) {
    std::string text =
        "Dialgrad Veve — отчёт о графике (gfx.txt)\r\n"
        "Если игра тормозит: поиграйте несколько минут в медленных местах, выйдите из игры\r\n"
        "и пришлите этот файл целиком разработчикам (раздел «Поддержка» на сайте игры).\r\n\r\n";
    text += format("Dialgrad Veve %s, build %d\r\n", kGameVersion, kGameBuild);
    text += "renderer: " + facts.renderer + "\r\nvendor: " + facts.vendor + "\r\nversion: " + facts.version;
    text += format("\r\n%s\r\nwindow %dx%d %s, desktop %dx%d, depth bits %d, graphics %s\r\n\r\n",
                   facts.pixel_format_line.c_str(), facts.width, facts.height,
                   facts.full_screen ? "fullscreen" : "windowed", facts.desktop_width, facts.desktop_height,
                   facts.depth_bits, facts.fast ? "fast" : "full");
    text += "Место: кадров в секунду | мс на кадр: игра+рисование / ожидание видеокарты | вершин в кадре\r\n";
    int slowest = -1;
    int64_t slowest_fps = 0;
    // Location 0 is skipped, and locations with 10 frames or fewer are left out of the table.
    for (int i = 1; i <= 6; ++i) {
        const LocationStats& s = stats[static_cast<size_t>(i)];
        if (s.frames <= 10) continue;
        // Example: 300 frames over 10000 ms give 30 fps. With whole_ms 6000 and swap_ms 3000, that
        // is 10 ms waiting for the card and 20 - 10 = 10 ms of game and drawing per frame.
        const int64_t fps = s.interval_ms > 0 ? s.frames * 1000 / s.interval_ms : 0;
        const int64_t wait = s.swap_ms / s.frames;
        text += format("%s: %d fps | %d / %d мс | %d\r\n", kLocationNames[i], static_cast<int>(fps),
                       static_cast<int>(s.whole_ms / s.frames - wait), static_cast<int>(wait),
                       static_cast<int>(s.vertices / s.frames));
        // The slowest location is the one with the lowest fps below 999. A zero interval counts as
        // 0 fps and so can be picked.
        if (fps < 999 && (slowest < 0 || fps < slowest_fps)) slowest = i, slowest_fps = fps;
    }
    bool listed = false;
    // Uses the same frame threshold as the table, so the no-data conclusion matches an empty
    // table.
    for (int i = 1; i <= 6; ++i) listed = listed || stats[static_cast<size_t>(i)].frames > 10;
    text += "\r\nВывод: ";
    // Conclusions go in priority order: software rendering first, then no data, then a slow
    // location, otherwise normal speed.
    if (facts.software) {
        text +=
            "у видеокарты нет драйвера OpenGL — Windows рисует игру процессором («GDI Generic»), отсюда 2–5 "
            "кадров.\r\nУстановите драйвер видеокарты с сайта производителя (Intel/NVIDIA/AMD или ноутбука), "
            "не из "
            "Центра обновления.\r\n";
    } else if (!listed) {
        text += "мест с замером пока нет — погуляйте по игре минуту-другую.\r\n";
    } else if (slowest >= 0 && slowest_fps < kSlowFps) {
        const LocationStats& s = stats[static_cast<size_t>(slowest)];
        // The card is the bottleneck when the per-frame swap wait is more than half the whole
        // frame time. Continuing the example, 20 < 2 x 10 is false, so the frame-preparation
        // advice is given.
        if (s.whole_ms / s.frames < 2 * (s.swap_ms / s.frames))
            text += "видеокарта не успевает рисовать (ждём её дольше, чем считаем сами). Помогает: «Графика: "
                    "Быстрая» "
                    "и меньшее разрешение (800 x 600).\r\n";
        else
            text += "долго готовится кадр (драйвер или процессор). Помогает «Графика: Быстрая».\r\n";
    } else {
        text += "скорость нормальная.\r\n";
    }
    // Caps the report at 4096 bytes.
    if (text.size() > kReportMax) text.resize(kReportMax);
    return text;
}

void write_graphics_report(GameState& game) {
    const AppState& app = game.app;
    GraphicsFacts facts;
    facts.renderer = gl_text(GL_RENDERER);
    facts.vendor = gl_text(GL_VENDOR);
    facts.version = gl_text(GL_VERSION);
    facts.pixel_format_line = app.pixel_format_line;
    facts.width = app.width, facts.height = app.height;
    facts.desktop_width = app.desktop_width, facts.desktop_height = app.desktop_height;
    facts.depth_bits = plat::gl_depth_bits();
    facts.full_screen = app.full_screen;
    facts.fast = app.fast_graphics > 0;
    facts.software = app.driverless;
    const std::string text = graphics_report_text(facts, app.location_stats);
    std::string path;
    if (data_path(app, "gfx.txt", path)) plat::save_host_text_file(path, text);
    std::string root;
    // Saved a second time under the pcfs root when one is known, reusing path after the first
    // save.
    if (pcfs_root(root) && plat::path_join(path, root, "gfx.txt")) plat::save_host_text_file(path, text);
}

void demo_screenshot(GameState& game, const std::string& file_name) {
    const AppState& app = game.app;
    std::string path;
    // No screenshot is taken for a zero or negative size or without a data path.
    if (app.width <= 0 || app.height <= 0 || !data_path(app, file_name, path)) return;
    const std::vector<uint8_t> file =
        bmp_file(app.width, app.height, read_back_buffer(app.width, app.height));
    plat::save_file_bytes(path, file.data(), file.size());
}

void diag_log_line(GameState& game, const std::string& text) {
    diag_log_append(game.app, text + "\r\n");
}

void demo_log_step(GameState& game, const std::string& name) {
    AppState& app = game.app;
    // Timing covers only the span since the previous step, whose end the last lines of this
    // function record.
    const double seconds = game.world.running_time - app.demo_last_line_time;
    // Example: 120 frames over 2.0 s give 60 fps; a zero span gives 0.
    const int fps = seconds > 0 ? static_cast<int>(static_cast<double>(app.demo_frames) / seconds) : 0;
    const auto per_frame = [&](int64_t sum) {
        return app.demo_frames > 0 ? static_cast<int>(sum / app.demo_frames) : 0;
    };
    // The step name is cut to 119 characters.
    diag_log_append(app, format("%s: %d fps, %d ms/frame work, %d ms before swap, %d verts/frame\r\n",
                                name.substr(0, 119).c_str(), fps, per_frame(app.demo_whole_ms),
                                per_frame(app.demo_work_ms), per_frame(app.demo_vertices)));
    std::string path;
    // Rewrites the whole log on every step.
    if (data_path(app, "demo.log", path)) plat::save_host_text_file(path, app.diag_log);
    // The cullcheck line is appended after the save, so it reaches demo.log with the next step's
    // save.
    if (app.command_line.has("/cullcheck"))
        diag_log_append(app, format("  cullcheck: %d frustums, %d with CPU/GL matrix mismatch\r\n",
                                    game.geometry.frustums_checked, game.geometry.frustum_mismatches));
    // Reset after logging so the next step counts from zero.
    app.demo_frames = app.demo_whole_ms = app.demo_work_ms = app.demo_vertices = 0;
    app.demo_last_line_time = game.world.running_time;
}

void tour_shot(GameState& game, const std::string& file_name) {
    // The log line is written before the screenshot, with the file name prefixed by @.
    demo_log_step(game, "@" + file_name);
    demo_screenshot(game, file_name);
}

void tour_type(const std::string& text) {
    // Each byte becomes a Char event only, without key down or up; bytes above 127 pass as their
    // unsigned value.
    for (char c : text) {
        plat::Event e;
        e.type = plat::EventType::Char;
        e.ch = static_cast<uint8_t>(c);
        plat::post_event(e);
    }
}

// A key press as the keyboard delivers it: down, the character it types (Enter gives 13, Tab 9), up.
void tour_key(int code) {
    plat::Event e;
    e.type = plat::EventType::KeyDown;
    e.vk = code;
    plat::post_event(e);
    if (code == vk::Return || code == vk::Tab) {
        plat::Event ch;
        ch.type = plat::EventType::Char;
        ch.ch = static_cast<uint8_t>(code);
        plat::post_event(ch);
    }
    e.type = plat::EventType::KeyUp;
    plat::post_event(e);
}

void run_audit(GameState& game) {
    // Set before the checks, so any audit_person lines from this pass carry tag 2.
    game.audit.tag = 2;
    flat_build(game);
    hall_check_paths(game);
    write_audit(game);
}
