// The story tour ("/demoerrand"): a fresh citizen comes home to the mother's surprise, is given the
// computer, watches the lesson, gets the modem, cables it (a wrong socket first), pulls the line,
// boots the computer, is sent to bed, caught at night, and searches for the cable by night.
#include "common/keys.h"
#include "game/app/diagnostics.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/world/flat_spots.h"
#include "game/world/television.h"

namespace {

// The actions a step can perform when it fires. Nothing only moves on to the next step, and End
// stops the run.
enum Act {
    Nothing,
    FaceDoor,
    AnswerChain, // the surprise's answers, the first each time
    WatchLesson,
    EndLesson,
    AnswerFirst,
    TalkToHer,
    AnswerTalk,
    OpenCabling,
    WrongSocket,
    RightSockets,
    PullLine,
    WireIn,
    BootComputer,
    Bedtime,
    IgnoreHer,
    Night,
    CaughtAnswers,
    CheckAgain,
    CheckNow,
    MakeNoise,
    Search,
    End,
};

// What a step waits for before firing. Time waits only for the step's seconds.
enum Wait { Time, Dialogue, SurpriseOver, ModemBought, LineOne, SearchOpens, NoDialogue };

// When a step fires, its screenshot, if any, is taken before its act is performed.
struct ErrandStep {
    Wait until;
    float wait; // seconds after the condition holds (or the longest wait for it)
    const char* shot;
    Act act;
};

// The steps run strictly in order. Each Dialogue step needs her dialogue to be open, so the
// answers must follow the story's dialogues one by one.
constexpr ErrandStep kSteps[] = {
    {Time, 0.5f, nullptr, FaceDoor},
    {Time, 4, "shot120_surprise_wait.bmp", Nothing},
    {Dialogue, 2.5f, "shot121_gift.bmp", AnswerChain},
    {SurpriseOver, 1.5f, "shot122_given.bmp", WatchLesson},
    {Time, 2.5f, "shot123_lesson.bmp", EndLesson},
    {ModemBought, 0.5f, nullptr, Nothing},
    {Dialogue, 3, "shot124_modem_back.bmp", AnswerFirst},
    {Dialogue, 1.5f, nullptr, AnswerFirst},
    {Time, 1, nullptr, TalkToHer},
    {Dialogue, 1.5f, "shot125_talk_menu.bmp", AnswerTalk},
    {Dialogue, 2.5f, "shot126_how_are_you.bmp", AnswerFirst},
    {Time, 1, nullptr, OpenCabling},
    {Time, 1, nullptr, WrongSocket},
    {Time, 0.6f, "shot127_cabling_hint.bmp", RightSockets},
    {Time, 1, nullptr, PullLine},
    {LineOne, 0.5f, nullptr, WireIn},
    {Time, 1.5f, "shot128_wire.bmp", BootComputer},
    {Time, 2.5f, "shot129_booting.bmp", Bedtime},
    {Dialogue, 2.5f, "shot130_bedtime.bmp", IgnoreHer},
    {Dialogue, 1, nullptr, AnswerFirst},
    {Time, 1, nullptr, Night},
    {Dialogue, 2, "shot131_caught.bmp", CaughtAnswers},
    {Dialogue, 1, nullptr, AnswerFirst},
    {Time, 3, nullptr, CheckAgain},
    {Time, 1.5f, nullptr, CheckNow},
    {Dialogue, 1, nullptr, CaughtAnswers},
    {Dialogue, 1, nullptr, AnswerFirst},
    {SearchOpens, 1, nullptr, MakeNoise},
    {Time, 1.5f, "shot132_search.bmp", Search},
    {NoDialogue, 3, "shot133_searched.bmp", End},
};
constexpr int kStepCount = sizeof kSteps / sizeof kSteps[0];
// A condition step fires anyway once 40 seconds of step time have passed, so a stuck story still
// reaches its end.
constexpr float kLongestWait = 40;

bool condition_holds(const GameState& game, Wait until) {
    switch (until) {
        case Dialogue:
            return game.mother.dialogue.open;
        case SurpriseOver:
            return !surprise_running(game);
        case ModemBought:
            // The modem has been bought and she is back home.
            return game.life.modem >= 1 && !game.mother.out;
        case LineOne:
            return game.life.line == 1;
        case SearchOpens:
            return search_open(game);
        case NoDialogue:
            return !game.mother.dialogue.open;
        default:
            return true;
    }
}

// Switches to the walking view and puts the player and the camera on the same spot, with the
// camera 1.6 up and the same yaw and pitch.
void stand(GameState& game, float x, float z, float yaw, float pitch) {
    FlatState& flat = game.flat;
    flat_set_view(flat, ViewWalking);
    flat.player = {x, z, yaw, pitch};
    flat.camera = {x, 1.6f, z, yaw, pitch};
}

void answer(GameState& game, int index) {
    HomeDialogue& d = game.mother.dialogue;
    if (!d.open) return;
    // Marks the whole text as revealed before answering.
    d.revealed = static_cast<float>(d.text.size());
    mother_answer(game, index);
}

// Drops the plug at the centre of the socket's box; the socket value indexes kSocketPlans.
void drop_on(GameState& game, int plug, int socket) {
    const PanelBox& b = kSocketPlans[static_cast<size_t>(socket)].box;
    cabling_drop(game, plug, b.x + b.w / 2, b.y + b.h / 2);
}

// Staged like the camera: the hour is pinned, and her check is due at once.
void night_check_now(GameState& game) {
    // Setting check_at to the current clock time makes her check due immediately.
    game.clock.hour_override = 23.5f;
    game.story.check_at = clock_seconds(game);
}

void act(GameState& game, Act a) {
    switch (a) {
        case FaceDoor:
            return stand(game, 0.2f, -0.2f, 0.45f, -0.12f);
        case AnswerChain:
            while (game.mother.dialogue.open && game.mother.dialogue.id == TalkSurprise) answer(game, 0);
            return stand(game, 0.6f, -0.6f, 0.1f, -0.35f);
        case WatchLesson:
            flat_start_lesson(game);
            // 40 starts the lesson partway through. EndLesson later sets the clock to
            // kProgrammeLength to finish it.
            game.flat.tv.lesson_clock = 40;
            game.flat.camera = {5.9f, 0.86f, 0, 1.5708f, -0.02f};
            return;
        case EndLesson:
            game.flat.tv.lesson_clock = kProgrammeLength;
            return;
        case AnswerFirst:
            return answer(game, 0);
        case TalkToHer: // beside her on the sofa, facing her
            stand(game, game.mother.x + 1.1f, game.mother.z + 0.3f, -1.3f, -0.2f);
            return mother_talk(game);
        case AnswerTalk:
            return answer(game, 1); // "Как дела, мам?"
        case OpenCabling:
            stand(game, 0.6f, -1.2f, 0, -0.3f);
            // The same flat_act on SpotComputer is used again by WireIn and BootComputer, and what
            // it does depends on the flat's state at that moment.
            return flat_act(game, SpotComputer);
        case WrongSocket:
            // The COM plug goes to the LPT socket first, so the next step's screenshot, 0.6 s
            // later, catches the cabling hint.
            return drop_on(game, PlugCom, SocketLpt);
        case RightSockets:
            drop_on(game, PlugCom, SocketCom1);
            return drop_on(game, PlugPower, SocketModemPower);
        case PullLine:
            stand(game, 3.0f, -1.4f, 0, -0.5f);
            return flat_act(game, SpotSocket);
        case WireIn:
            stand(game, 0.6f, -1.2f, 0, -0.3f);
            flat_act(game, SpotComputer);
            return drop_on(game, PlugWire, SocketLine);
        case BootComputer:
            return flat_act(game, SpotComputer);
        case Bedtime: // up from the desk; she comes at ten
            // Escape goes through the normal key path to get up from the desk, and 22.02 puts the
            // hour just past ten.
            tour_key(vk::Escape);
            game.clock.hour_override = 22.02f;
            return;
        case IgnoreHer:
            return answer(game, 1);
        case Night:
            stand(game, 0.3f, 0.8f, 0.5f, -0.05f);
            return night_check_now(game);
        case CaughtAnswers:
            return answer(game, 0);
        case CheckAgain: // the first night is forgiven: warned again, a second check catches him
            return hact(game, {"warn", "ignore"});
        case CheckNow:
            return night_check_now(game);
        case MakeNoise:
            stand(game, 4.6f, 0.6f, 1.2f, -0.35f);
            // Adds to the distance walked without moving the player.
            game.flat.walked += 8; // a few steps across the living room
            return;
        case Search:
            return flat_act(game, SpotFirstHidingPlace); // under the rug
        default:
            return;
    }
}

} // namespace

// Registers the citizen on every call, then acts only at home, with the home applied and a valid
// step. A Time step fires once its step time reaches its wait. A condition step fires when the
// condition has held without a break for its wait, because condition_time is zeroed each frame it
// fails, or when the step time reaches 40 s. For example, a Dialogue step with a 2.5 s wait whose
// dialogue opens at 3 s fires at 5.5 s.
void errand_tour_step(GameState& game, float dt) {
    TourState& tour = game.tour;
    tour_register_citizen(game);
    if (game.world.scene != SceneHome || tour.step < 0 || tour.step >= kStepCount || !game.flat.home_applied)
        return;
    // Mid-morning: she watches television, and nothing of her day comes between the story's steps.
    if (tour.step == 0 && tour.step_time == 0) game.clock.hour_override = 10.5f;
    const ErrandStep& step = kSteps[tour.step];
    tour.step_time += dt;
    if (step.until != Time) {
        if (!condition_holds(game, step.until)) {
            tour.condition_time = 0;
            if (tour.step_time < kLongestWait) return;
            // Logged only when the condition still fails at the 40 s mark. The step then fires on
            // this same frame, because the step time check below passes.
            demo_log_step(game, "gave up waiting");
        }
        tour.condition_time += dt;
        if (tour.condition_time < step.wait && tour.step_time < kLongestWait) return;
    } else if (tour.step_time < step.wait) {
        return;
    }
    // Both timers are zeroed before the shot and the act, so the next step counts from this frame.
    tour.step_time = 0;
    tour.condition_time = 0;
    if (step.shot) tour_shot(game, step.shot);
    if (step.act == End) {
        diag_log_append(game.app, "story of " + game.passport.citizen.nick + "\r\n");
        demo_log_step(game, "end");
        // -1 lifts the hour pin, and running = false ends the main loop. step = -1 makes any later
        // call return at the guard.
        game.clock.hour_override = -1;
        game.app.running = false;
        tour.step = -1;
        return;
    }
    act(game, step.act);
    ++tour.step;
}
