/*
 * Runs the whole program in a fixed order, writing each start-up stage into app.startup_stage
 * before that stage's work, so that a crash can be named by stage. The program folder, data folder
 * and settings path come first, because later steps build names from them. User files are read
 * before the switches are applied, so a tour can clear the loaded session and override the
 * requested size. The window and GL context come before textures, fonts, scenes and sound. An
 * audit run returns after the audit, and any other run goes through the main loop and then
 * shut_down.
 */
#include "game/app/app_main.h"

#include "game/app/crash.h"
#include "game/app/diagnostics.h"
#include "game/app/main_loop.h"
#include "game/app/settings.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/render/gl_state.h"
#include "game/render/random.h"
#include "game/render/text.h"
#include "game/render/textures.h"
#include "game/world/flat.h"

#include <GL/gl.h>
#include <cstdio>
#include <memory>

namespace {

void find_program_folder(AppState& app) {
    std::string module;
    // Keeps the module path through its last backslash, so "D:\Game\run.exe" gives "D:\Game\".
    // With no backslash, npos + 1 wraps to 0, the folder is empty and the next line falls back to
    // ".\".
    if (plat::fs_module_path(module)) app.program_folder = module.substr(0, module.find_last_of('\\') + 1);
    if (app.program_folder.empty()) app.program_folder = ".\\";
}

// A downloaded updater waits as roziva.new until the game is not running it.
void swap_in_new_updater(const AppState& app) {
    const std::string fresh = app.program_folder + "roziva.new", current = app.program_folder + "roziva.exe";
    // Nothing is swapped when roziva.new is absent, which negative attributes signal. Otherwise
    // the old roziva.exe is deleted before the move gives the new file that name.
    if (plat::fs_attributes(fresh) < 0) return;
    plat::fs_delete(current);
    plat::fs_move(fresh, current);
}

std::string session_value(const AppState& app, const char* key) {
    std::string path;
    if (!data_path(app, "session.ini", path)) return {};
    // An empty string comes back when the data path can't be built. Values are cut to 39
    // characters.
    return plat::ini_get(path, "session", key).substr(0, 39);
}

// The session token and guest loaded here can be cleared later by apply_switches when a tour
// doesn't keep the session.
void read_user_files(AppState& app) {
    crash_apply_marker(app);
    load_settings(app);
    app.session_token = session_value(app, "token");
    app.session_guest = session_value(app, "guest");
    std::string profile;
    if (data_path(app, "profile.dat", profile)) app.legacy_passport = read_profile(profile);
}

void apply_switches(AppState& app) {
    const CommandLine& line = app.command_line;
    if (line.has("/fps")) app.show_fps = true;
    if (line.has("/fast")) app.fast_graphics = 1;
    app.demo = resolve_demo(line);
    // Without a tour the window keeps its loaded settings. A tour forces a windowed run at its own
    // size, which is 800x600 unless /r640 or /r1280 changed it.
    if (app.demo.mode == 0) return;
    app.full_screen = false;
    app.requested_width = app.demo.width;
    app.requested_height = app.demo.height;
    if (app.demo.wide_mode) add_display_mode(app.modes, app.demo.width, app.demo.height);
    // Tours that keys_session doesn't list run without the token and guest read from session.ini.
    if (!app.demo.keeps_session) {
        app.session_token.clear();
        app.session_guest.clear();
    }
}

bool start_gl(AppState& app) {
    // The stage is set before the format is chosen, so a crash there reports "pixel format" rather
    // than "window".
    app.startup_stage = StagePixelFormat;
    const PixelFormatChoice format =
        choose_pixel_format(app.safe_level, app.command_line.has("/z16"), app.desktop_bits);
    app.pixel_format_line = format.line;
    crash_handler_note_video(app);
    app.startup_stage = StageGlContext;
    // A zero format number, or a failure to set the format, create the context or make it current,
    // each fall through to the messages, because && stops at the first false step.
    if (format.number > 0 && plat::pixel_format_set(format.number) && plat::gl_create_context() &&
        plat::gl_make_current())
        return true;
    // Below level 2 the safe level is raised through the settings file, so the next start tries
    // safer graphics. At level 2, where app_main asks for software GL, only the driver advice is
    // left.
    if (app.safe_level < 2) {
        raise_safe_level(app.settings_path, app.safe_level, app.safe_set_aside);
        plat::message_box("Не удалось включить OpenGL с этим режимом видеокарты. Запустите игру ещё раз: она "
                          "попробует безопасный режим графики.",
                          kGameTitle, plat::kMbOk | plat::kMbIconError);
    } else {
        plat::message_box("Не удалось включить OpenGL. Обновите драйвер видеокарты.", kGameTitle,
                          plat::kMbOk | plat::kMbIconError);
    }
    return false;
}

std::string gl_string(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString can return null, and mapping that to empty keeps the concatenations below valid.
    return s ? s : "";
}

void set_up_gl(GameState& game) {
    AppState& app = game.app;
    app.startup_stage = StageGlSetup;
    const std::string renderer = gl_string(GL_RENDERER);
    // The renderer is cut to 99 characters, joined with the vendor, and the whole line is cut to
    // the 159 characters app.h allows.
    app.renderer_line = (renderer.substr(0, 99) + " / " + gl_string(GL_VENDOR)).substr(0, 159);
    // Called a second time, now that the renderer line is known. The first call, in start_gl, had
    // only the pixel format line.
    crash_handler_note_video(app);
    apply_display_mode(app);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The swap interval is set only at safe level 0 and only where the driver offers swap control:
    // vsync on gives 1 and off gives 0.
    if (app.safe_level == 0 && plat::gl_has_swap_control()) plat::gl_set_swap_interval(app.vsync ? 1 : 0);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    const auto* renderer_now = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    app.driverless = is_software_renderer(renderer_now, app.pixel_format_line);
    gl_note_software_renderer(app.driverless);
    // The automatic value -1 is resolved here: a software renderer gives fast (1) and any other
    // gives full (0). A /fast switch has already set 1, so it is left as it is.
    if (app.fast_graphics < 0) app.fast_graphics = app.driverless ? 1 : 0;
    const GLenum hint = app.fast_graphics > 0 ? GL_FASTEST : GL_NICEST;
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, hint);
    glHint(GL_FOG_HINT, hint);
    if (app.fast_graphics > 0) glDisable(GL_DITHER);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthFunc(GL_LEQUAL);
    // Only tour runs log the GL details, with the renderer first and then the depth bits, the mode
    // count and the desktop size.
    if (app.demo.mode != 0) {
        char line[160];
        std::snprintf(line, sizeof line, "\r\ndepth bits: %d, modes: %d, desktop %dx%d\r\n",
                      plat::gl_depth_bits(), app.modes.count, app.desktop_width, app.desktop_height);
        diag_log_append(app, renderer + line + app.pixel_format_line + "\r\n");
    }
}

void shut_down(GameState& game) {
    // The report and the sound are closed before the context and window are destroyed. The desktop
    // mode is restored only if the run was full screen.
    write_graphics_report(game);
    sound_close(game);
    if (game.app.full_screen) plat::display_restore_desktop();
    plat::gl_delete_context();
    plat::window_destroy();
}

} // namespace

int app_main(const std::string& command_line) {
    // The record is large and lives for the whole run.
    static auto game_holder = std::make_unique<GameState>();
    GameState& game = *game_holder;
    AppState& app = game.app;
    app.command_line.text = command_line;
    crash_handler_install(app);

    app.startup_stage = StageStart;
    find_program_folder(app);
    make_data_folder(app);
    data_path(app, "settings.ini", app.settings_path);
    crash_handler_set_folder(app);

    app.startup_stage = StageSettings;
    swap_in_new_updater(app);
    scan_display_modes(app);
    read_user_files(app);
    safe_video_startup(app);
    offer_crash_report(app);
    apply_switches(app);
    // The OR with 1 keeps the seed odd, and so nonzero, even when ticks_ms reads 0.
    seed_random(plat::ticks_ms() | 1u);

    app.startup_stage = StageWindow;
    // Software GL is requested before the window exists, at the highest safe level that start_gl
    // handles.
    if (app.safe_level >= 2) plat::gl_request_software();
    // A failure to create the window or start GL ends the process with exit code 1.
    if (!plat::window_create(kGameTitle, 800, 600)) return 1;
    app.unicode_window = plat::window_is_unicode();
    if (!start_gl(app)) return 1;
    set_up_gl(game);
    game.menus.started_safe_level = app.safe_level;
    game.menus.started_fast = app.fast_graphics > 0;

    app.startup_stage = StageTextures;
    generate_textures(game);
    app.startup_stage = StageFonts;
    make_fonts(game);
    app.startup_stage = StageNetwork;
    std::string cache;
    if (data_path(app, "cache", cache)) plat::fs_make_folder(cache);
    link_start(game);
    if (app.command_line.has("/cdtest")) sitecd_install(game);
    const bool audit = app.command_line.has("/audit");
    // The audit tag is 1 while the airport is built and 2 while the flat is built.
    game.audit.on = audit;
    game.audit.tag = 1;

    app.startup_stage = StageFirstScene;
    build_location(game, LocationAirport, false);
    app.startup_stage = StageHome;
    // Only an audit run builds the flat at this point.
    if (audit) {
        game.audit.tag = 2;
        build_location(game, LocationFlat, false);
    }
    flat_prepare_pictures(game);
    if (audit) {
        run_audit(game);
        // The audit exits with code 0 without opening sound, entering the main loop or calling
        // shut_down.
        return 0;
    }
    if (app.demo.mode != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "static vertices (hall+outside+room): %lld\r\n",
                      static_cast<long long>(game.geometry.total_vertices));
        diag_log_append(app, line);
    }

    app.startup_stage = StageSound;
    sound_open(game);
    set_loop_volume(0, 0.4f);
    app.startup_stage = StageMainLoop;
    // Both timers start from one tick, so the first frame and the first fps second are measured
    // from the loop's start.
    app.frame_started = app.second_started = plat::ticks_ms();
    run_main_loop(game);
    shut_down(game);
    return 0;
}
