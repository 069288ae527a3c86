// The computer tour ("/demoui" and the other computer switches): registers a fresh citizen, puts
// the computer on the desk (the story that gives it is staged), sits down, boots, and photographs
// the BIOS, the desktop, the start menu, the context menus, Run with its error box and the date
// and time dialog and the display properties; then stands up to photograph the monitor in the room.
#include "common/keys.h"
#include "game/app/diagnostics.h"
#include "game/game_state.h"
#include "game/world/flat_spots.h"

#include <cstdio>

namespace {

enum Action {
    SitDown,
    ReleaseBoot,
    ClickStart,
    PointAtPrograms,
    ClickDesktop,
    RightClickDesktop,
    PointAtCreate,
    OpenRun,
    PressEnter,
    PressEscape,
    ClickClock,
    StandUp,
    End,
};

struct Step {
    float wait;       // seconds after the previous step
    const char* shot; // taken first, of what the previous steps set up
    Action action;
    int x = -1, y = -1; // where the pointer goes on the computer's screen, if anywhere
};

constexpr Step kSteps[] = {
    {1, nullptr, SitDown},
    {2.6f, "shot60_bios.bmp", ReleaseBoot},
    {5, "shot61_desktop.bmp", ClickStart, 20, 370},
    {0.5f, nullptr, PointAtPrograms, 100, 166},
    {1, "shot62_start.bmp", ClickDesktop, 300, 120},
    {0.5f, nullptr, RightClickDesktop, 300, 120},
    {0.5f, nullptr, PointAtCreate, 330, 226},
    {1, "shot63_context.bmp", OpenRun, 450, 330},
    {1, "shot64_run.bmp", PressEnter},
    {1, "shot65_runerror.bmp", PressEnter},
    {0.5f, nullptr, ClickClock, 488, 370},
    {1, "shot66_datetime.bmp", ClickClock, 488, 370},
    {0.5f, nullptr, RightClickDesktop, 300, 120},
    {0.5f, nullptr, ClickDesktop, 330, 254}, // "Свойства"
    {1.5f, "shot67_display.bmp", PressEscape},
    {1, "shot68_desktop2.bmp", StandUp},
    {3, "shot69_room.bmp", End},
};

void point(GameState& game, int x, int y) {
    float rx = 0, ry = 0;
    pc_point_at(game, x, y, rx, ry);
    game.input.mouse_x = static_cast<int>(rx);
    game.input.mouse_y = static_cast<int>(ry);
}

void act(GameState& game, Action action) {
    switch (action) {
        case SitDown:
            // Staged: the mother's surprise and the television lesson put the computer here.
            game.life.onboard = 1;
            game.life.lesson = 1;
            game.pc.hold_boot = true;
            flat_sit_at_computer(game);
            break;
        case ReleaseBoot:
            game.pc.hold_boot = false;
            break;
        case ClickStart:
        case ClickDesktop:
        case ClickClock:
            game.input.left_clicked = true;
            break;
        case RightClickDesktop:
            game.input.right_clicked = true;
            break;
        case OpenRun:
            tour_key(vk::Escape); // closes the menu
            shell_open_run(game);
            tour_type("pinball");
            break;
        case PressEnter:
            tour_key(vk::Return);
            break;
        case PressEscape:
            tour_key(vk::Escape);
            break;
        case StandUp: {
            char line[96];
            const RoomMonitorCost cost = pc_measure_room_monitor(game, 40);
            std::snprintf(line, sizeof line, "room monitor: picture %.2f ms, change check %.2f ms\r\n",
                          cost.picture_ms, cost.check_ms);
            diag_log_append(game.app, line);
            tour_key(vk::Escape);
            break;
        }
        case PointAtPrograms:
        case PointAtCreate:
        case End:
            break;
    }
}

} // namespace

void computer_tour_step(GameState& game, float dt) {
    TourState& tour = game.tour;
    tour_register_citizen(game);
    if (game.world.scene != SceneHome || tour.step < 0 || !game.flat.home_applied) return;
    const Step& step = kSteps[tour.step];
    tour.step_time += dt;
    if (tour.step_time < step.wait) return;
    tour.step_time = 0;
    if (step.shot) tour_shot(game, step.shot);
    if (step.x >= 0) point(game, step.x, step.y);
    act(game, step.action);
    if (step.action == End) {
        diag_log_append(game.app, "computer of " + game.passport.citizen.nick + "\r\n");
        demo_log_step(game, "end");
        game.app.running = false;
        tour.step = -1;
        return;
    }
    ++tour.step;
}
