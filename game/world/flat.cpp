// The flat's frame: entry, doors, collision, sound through doors, walking and the view modes.
#include "game/world/flat.h"

#include "common/keys.h"
#include "game/app/help.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/home.h"
#include "game/net/link.h"
#include "game/world/flat_spots.h"
#include "game/world/television.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDoorReachPlayer = 1.25f, kDoorReachMother = 1.1f, kDoorHold = 1.6f;
constexpr float kDoorOpenRate = 1.8f, kDoorCloseRate = 1.4f, kDoorBlocksBelow = 0.55f;
constexpr float kDoorSoundRange = 6;
// The tired speed works out to 1.32 m/s.
constexpr float kWalkSpeed = 2.2f, kRunSpeed = 3.8f, kTiredSpeed = 0.6f * 2.2f, kGuestRunSpeed = 3.6f;
// The step length also sets the period of the head bob in walk_flat.
constexpr float kStepLength = 0.7f, kBodyRadius = 0.25f, kStuckDelay = 0.6f;
// Seconds to wait for a HOME before giving up and using defaults. The wait is longer while the
// link is connected.
constexpr float kHomeWaitLinked = 6, kHomeWaitAlone = 1;
constexpr float kPosReportGap = 15;
constexpr int kDoorSound = 25, kFootstepSound = 7, kFridgeCloseSound = 16, kSitSound = 13;
constexpr int kRoomToneLoop = 8, kTvMusicLoop = 14, kTvStaticLoop = 21;
constexpr float kTvScreenX = 7.5f; // where the set's sounds come from, at z = 0

// The door that leads into the room; -1 for the living room and the corridor, which have none.
int door_of_room(int room) {
    // Returns the first door whose plan names the room.
    for (int d = 0; d < kFlatDoors; ++d)
        if (kDoorPlans[static_cast<size_t>(d)].room == room) return d;
    return -1;
}

float door_factor(const FlatState& flat, int room) {
    const int d = door_of_room(room);
    if (d < 0) return 1;
    const float open = flat.doors[static_cast<size_t>(d)].openness;
    // Multiplier for sound passing a room's door. The kitchen door ranges from 0.62 shut to 1
    // open, other doors from 0.5 to 1, and rooms without a door always give 1.
    return d == DoorKitchen ? 0.62f + 0.38f * open : 0.5f + 0.5f * open;
}

// The door leaf as a thin rectangle along its wall.
FlatRect door_leaf(int d) {
    const FlatDoorPlan& p = kDoorPlans[static_cast<size_t>(d)];
    // The leaf runs from the hinge along x by its width in the direction of sign, 6 cm thick
    // around wall_z. It is always the shut position; flat_blocked only tests it while the door is
    // less than 0.55 open.
    const float a = p.hinge_x, b = p.hinge_x + static_cast<float>(p.sign) * p.width;
    return {std::fmin(a, b), p.wall_z - 0.03f, std::fmax(a, b), p.wall_z + 0.03f};
}

bool circle_hits(const FlatRect& r, float x, float z, float radius) {
    // Clamping the centre into the rectangle gives its nearest point. The comparison is strict, so
    // merely touching does not count as a hit.
    const float cx = std::fmax(r.x0, std::fmin(x, r.x1)), cz = std::fmax(r.z0, std::fmin(z, r.z1));
    return (x - cx) * (x - cx) + (z - cz) * (z - cz) < radius * radius;
}

void set_view(FlatState& flat, int view) {
    flat.view = view;
    // Resetting view_time matters because seconds_at_computer reports it.
    flat.view_time = 0;
}

// [Doors]

void update_doors(GameState& game, float dt) {
    FlatState& flat = game.flat;
    for (int d = 0; d < kFlatDoors; ++d) {
        FlatDoorState& door = flat.doors[static_cast<size_t>(d)];
        const FlatDoorPlan& plan = kDoorPlans[static_cast<size_t>(d)];
        const float cx = plan.centre_x(), cz = plan.wall_z;
        const bool player_near = std::hypot(flat.player.x - cx, flat.player.z - cz) < kDoorReachPlayer;
        const MotherState& m = game.mother;
        // The mother counts only once the home state is applied, outside a guest visit and while
        // she is in. She opens locked doors; the player does not.
        const bool mother_near =
            flat.home_applied && !flat.guest && !m.out && std::hypot(m.x - cx, m.z - cz) < kDoorReachMother;
        if ((player_near && !door.locked) || mother_near) door.hold = kDoorHold;
        // This is read before the decrement, so a door wanted this frame starts opening this
        // frame. It starts closing 1.6 s after the last reason.
        const bool opening = door.hold > 0;
        door.hold = std::fmax(0.0f, door.hold - dt);
        if (opening) {
            // The sound plays only when opening starts from almost shut and the player is within 6
            // m.
            if (door.openness < 0.02f && std::hypot(flat.player.x - cx, flat.player.z - cz) < kDoorSoundRange)
                play_sound(kDoorSound, flat_sound_gain(flat, cx, cz, 0.5f));
            door.openness = std::fmin(1.0f, door.openness + kDoorOpenRate * dt);
        } else {
            door.openness = std::fmax(0.0f, door.openness - kDoorCloseRate * dt);
        }
    }
}

// [Walking]

void footstep(const FlatState& flat, bool running) {
    // Indexed by floor_kind: 0 default floor, 1 corridor or kitchen, 2 bath or toilet, 3 a rug.
    static constexpr float kPitch[] = {1.0f, 1.12f, 1.3f, 0.8f};
    const float volume = flat.guest ? 0.4f : running ? 0.65f : 0.45f;
    play_sound_pitched(kFootstepSound, volume, kPitch[floor_kind(flat.player.x, flat.player.z)]);
}

void walk_flat(GameState& game, float dt) {
    FlatState& flat = game.flat;
    WalkKeys keys = read_walk_keys(game.input);
    // Vigour under 100 disables running and slows even plain walking to the tired speed of 1.32
    // m/s. Guests are never tired.
    const bool tired = !flat.guest && game.life.needs[NeedVigour] < 100;
    if (tired) keys.run = false;
    const float speed = tired      ? kTiredSpeed
                        : keys.run ? (flat.guest ? kGuestRunSpeed : kRunSpeed)
                                   : kWalkSpeed;
    mouse_look(game, flat.player.yaw, flat.player.pitch);
    // The same collision test drives both the step and the stuck recovery.
    const AllowedFn allowed = [&flat](float x, float z) { return !flat_blocked(flat, x, z, kBodyRadius); };
    const float moved = walk_step(flat.player, keys, dt, speed, allowed);
    recover_when_stuck(flat.player, flat.walk, keys, dt, allowed, kStuckDelay);
    clamp_pitch(flat.player, 1.3f);
    flat.walk.step_distance += moved;
    flat.walked += moved;
    // A footstep sounds after each 0.7 m walked. The excess beyond 0.7 m is dropped when the
    // distance resets.
    if (flat.walk.step_distance > kStepLength) {
        footstep(flat, keys.run);
        flat.walk.step_distance = 0;
    }
    // The sine completes one period every two steps, moving the eye 1.5 cm above and below 1.6 m.
    flat.eye = 1.6f + 0.015f * std::sin(kPi * flat.walked / kStepLength);
}

bool action_key(const InputState& input) {
    return key_pressed(input, 'E') || key_pressed(input, vk::Return) || input.left_clicked;
}

bool update_walking(GameState& game, float dt) {
    FlatState& flat = game.flat;
    // Esc asks for the pause menu before any walking happens this frame.
    if (key_pressed(game.input, vk::Escape)) return true;
    walk_flat(game, dt);
    if (!flat.guest && game.life.needs[NeedSatiety] < 400)
        offer_tip(
            game, "hungry", "Проголодался",
            "Поесть можно из холодильника на кухне или из рюкзака (I): чипсы и лимонад продаются в киоске "
            "во дворе.");
    // flat_pick runs before the action check, which reads gaze_spot, so an action applies to this
    // frame's gaze.
    flat_pick(game);
    if (!flat.guest && key_pressed(game.input, 'N')) toggle_needs_panel(game.life);
    if (key_pressed(game.input, 'Q')) flat_q_key(game);
    if (action_key(game.input) && flat.gaze_spot >= 0) flat_act(game, flat.gaze_spot);
    return false;
}

// [Sitting and standing]

// Stands up 0.65 m in front of the seat; where that is blocked (the desk chair faces the desk), behind it.
void stand_up_from_seat(FlatState& flat) {
    const SpotPoint p = kSpotPoints[static_cast<size_t>(flat.seat)];
    // The seat table is indexed by spot minus SpotChair, so seat spots must be numbered
    // consecutively from SpotChair.
    const float yaw = kSeats[static_cast<size_t>(flat.seat - SpotChair)].yaw;
    for (const float reach : {0.65f, -0.65f}) {
        // Forward is (sin yaw, -cos yaw); the positive reach is in front and the negative one
        // behind. If both are blocked, the player stays on the seat point.
        const float x = p.x + std::sin(yaw) * reach, z = p.z - std::cos(yaw) * reach;
        if (flat_blocked(flat, x, z, kBodyRadius)) continue;
        flat.player.x = x;
        flat.player.z = z;
        break;
    }
    flat.seat = -1;
    flat.eye = 1.6f;
    set_view(flat, ViewWalking);
}

void update_sitting(GameState& game) {
    FlatState& flat = game.flat;
    mouse_look(game, flat.player.yaw, flat.player.pitch);
    clamp_pitch(flat.player, 1.2f);
    if (key_pressed(game.input, 'Q')) flat_q_key(game);
    const InputState& in = game.input;
    // Here Esc stands the player up instead of asking for the pause menu.
    if (key_pressed(in, vk::Escape) || key_pressed(in, 'W') || key_pressed(in, 'S') || key_pressed(in, 'E'))
        stand_up_from_seat(flat);
}

// [Fridge]

void update_fridge(GameState& game, float dt) {
    FlatState& flat = game.flat;
    // The door opens at 2.5 per second. Food can only be eaten once it is past 0.9 open, about
    // 0.36 s after opening.
    flat.fridge_door = std::fmin(1.0f, flat.fridge_door + 2.5f * dt);
    const InputState& in = game.input;
    if (key_pressed(in, vk::Escape) || key_pressed(in, 'E') || key_pressed(in, 'S') || in.right_clicked) {
        play_sound(kFridgeCloseSound, 0.5f);
        set_view(flat, ViewWalking);
        return;
    }
    if (in.left_clicked && flat.fridge_food >= 0 && flat.fridge_door > 0.9f) eat_food(game, flat.fridge_food);
}

// [Television lesson]

// Each newly revealed subtitle character other than a blank is voiced.
void voice_subtitle(FlatTelevision& tv) {
    const TvSubtitle line = tv_subtitle(tv.lesson_clock);
    // A changed start or an empty line restarts the count. An empty line stores -1, so the next
    // non-empty line always counts as new.
    if (line.start != tv.subtitle_start || line.text.empty()) {
        tv.subtitle_start = line.text.empty() ? -1 : line.start;
        tv.subtitle_revealed = 0;
    }
    const int revealed = tv_subtitle_revealed(line, tv.lesson_clock);
    // Only characters revealed since the last frame are voiced, each byte passed as unsigned char
    // so bytes above 127 stay positive.
    for (int i = tv.subtitle_revealed; i < revealed; ++i)
        if (line.text[static_cast<size_t>(i)] != ' ')
            play_voice_blip(static_cast<unsigned char>(line.text[static_cast<size_t>(i)]), 0.9f, 0.45f);
    tv.subtitle_revealed = revealed;
}

bool update_lesson(GameState& game, float dt) {
    FlatState& flat = game.flat;
    flat.tv.lesson_clock += dt;
    voice_subtitle(flat.tv);
    // At the end of the programme the lesson is recorded and reported, the set switches to channel
    // 1, and the player is seated on the left of the sofa.
    if (flat.tv.lesson_clock >= kProgrammeLength) {
        game.life.lesson = 1;
        flat.tv.channel = 1;
        hact(game, {"lesson"});
        story_lesson_done(game);
        flat.seat = SpotSofaLeft;
        flat.player = {2.55f, -0.6f, kPi / 2, -0.05f};
        set_view(flat, ViewSitting);
        // The finishing frame returns false, so it never asks for a pause even when Esc is
        // pressed.
        return false;
    }
    // Esc asks for the pause menu but leaves the view in the lesson.
    return key_pressed(game.input, vk::Escape);
}

// The tune and the static, set every frame (silent with the set off).
void television_sounds(GameState& game) {
    const FlatState& flat = game.flat;
    TvSoundFacts facts;
    facts.on = flat.tv.on;
    facts.channel = flat.tv.channel;
    facts.running_time = game.world.running_time;
    facts.lesson_clock = flat_lesson_clock(flat);
    facts.advertisement_shown = flat.tv.shown == "tv_clip";
    // Gain at the screen's position with volume 1, so doors between the rooms quieten the set.
    facts.room_gain = flat_sound_gain(flat, kTvScreenX, 0, 1);
    const TvVolumes volumes = tv_sound_volumes(facts);
    set_loop_volume(kTvMusicLoop, volumes.music);
    set_loop_volume(kTvStaticLoop, volumes.noise);
}

// [Computer]

void stand_up_from_computer(GameState& game) {
    FlatState& flat = game.flat;
    pc_leave_desk(game);
    flat.player = {0.6f, -0.8f, 0, -0.1f};
    set_view(flat, ViewWalking);
}

void update_at_computer(GameState& game) {
    // Vigour under 100 ends the session with a message before the desk frame runs.
    if (game.life.needs[NeedVigour] < 100) {
        home_message(game.life, "Глаза слипаются... Буквы расплываются. Хватит на сегодня.");
        stand_up_from_computer(game);
        return;
    }
    pc_frame_at_desk(game);
    // Esc stands the player up only when the computer did not use it this frame.
    if (key_pressed(game.input, vk::Escape) && !pc_escape_used(game)) stand_up_from_computer(game);
}

// [Sleep]

void lie_down(GameState& game) {
    FlatState& flat = game.flat;
    flat.player = {-1.3f, -0.4f, 0.25f, 0.75f};
    pc_power_cut(game); // sleep cuts a running computer off
    set_view(flat, ViewAsleep);
}

void wake_and_stand(GameState& game) {
    FlatState& flat = game.flat;
    wake_up(game);
    flat.player = {-0.75f, -0.5f, kPi / 2, -0.1f};
    set_view(flat, ViewWalking);
}

bool update_asleep(GameState& game) {
    if (key_pressed(game.input, 'E') || key_pressed(game.input, vk::Return)) {
        wake_and_stand(game);
        return false;
    }
    // Here the player is stood up without calling wake_up.
    if (!game.life.asleep) { // the server woke the character ("nosleep")
        game.flat.player = {-0.75f, -0.5f, kPi / 2, -0.1f};
        set_view(game.flat, ViewWalking);
        return false;
    }
    // Automatic waking only happens while the mother's scene is SceneSchedule. The message form
    // depends on whether sex equals 2.
    if (should_wake_automatically(game) && game.mother.scene == SceneSchedule) {
        home_message(game.life, game.passport.citizen.appearance.sex == 2
                                    ? "Выспалась! Утро давно наступило."
                                    : "Выспался! Утро давно наступило.");
        wake_and_stand(game);
        return false;
    }
    if (key_pressed(game.input, 'N')) toggle_needs_panel(game.life);
    return key_pressed(game.input, vk::Escape);
}

// [Timed actions]

void update_timed(GameState& game, float dt) {
    FlatState& flat = game.flat;
    flat.timed.elapsed += dt;
    // A duration of 0 finishes on the first update.
    if (flat.timed.elapsed < flat.timed.duration) return;
    finish_timed_action(game);
    flat.timed = {};
    set_view(flat, ViewWalking);
}

// [Camera]

struct CameraTarget {
    // rate is the share of the remaining gap closed per second.
    float x, y, z, yaw, pitch, rate;
};

CameraTarget camera_target(const GameState& game) {
    const FlatState& flat = game.flat;
    const PlayerPose& p = flat.player;
    switch (flat.view) {
        case ViewDialogue: {
            if (flat.dialogue_in_bed) return {-1.55f, 0.8f, 0.2f, 0.25f, 0.75f, 3};
            const MotherState& m = game.mother;
            // When the mother is out or more than 4 m away, the camera stays first-person and
            // follows quickly.
            if (m.out || std::hypot(m.x - p.x, m.z - p.z) > 4)
                return {p.x, flat.eye, p.z, p.yaw, p.pitch, 14};
            // The direction to the mother uses the same forward convention, (sin yaw, -cos yaw).
            const float yaw = std::atan2(m.x - p.x, -(m.z - p.z));
            // Adding the wrapped difference gives the shortest turn. Example: with player yaw 6.0
            // and mother direction 0.2, remainder(-5.8, 2π) is about 0.48, so the target is 6.48
            // rather than a turn of -5.8.
            return {p.x, flat.eye, p.z, p.yaw + std::remainder(yaw - p.yaw, 2 * kPi), -0.08f, 3};
        }
        case ViewFridge:
            return {5.95f, 1.3f, 4.92f, -kPi / 2, -0.36f, 5};
        case ViewComputer:
            return {0.6f, 0.97f, -1.55f, 0, -0.02f, 6};
        case ViewAsleep:
            return {-1.55f, 0.8f, 0.2f, 0.25f, 0.75f, 3};
        case ViewTelevision: {
            const float t = flat.tv.lesson_clock;
            // The clock starts at -2.5: first a shot from the sofa, then from 0 to 3 s a move to x
            // = 4.0, then a lower shot close to the screen.
            if (t < 0) return {2.6f, 1.12f, 0, kPi / 2, -0.05f, 3};
            if (t < 3) return {4.0f, 1.12f, 0, kPi / 2, -0.03f, 0.8f};
            return {5.9f, 0.86f, 0, kPi / 2, -0.02f, 0.8f};
        }
        default:
            return {p.x, flat.eye, p.z, p.yaw, p.pitch, 14};
    }
}

void ease_camera(GameState& game, float dt) {
    FlatState& flat = game.flat;
    const CameraTarget t = camera_target(game);
    // The share is capped at 1. At rate 14 and 60 fps, about 0.23 of the gap is closed per frame.
    const float f = std::fmin(1.0f, t.rate * dt);
    FlatCamera& c = flat.camera;
    c.x += (t.x - c.x) * f;
    c.y += (t.y - c.y) * f;
    c.z += (t.z - c.z) * f;
    // Yaw eases along the shortest way round, so targets that differ by whole turns do not spin
    // the camera.
    c.yaw += std::remainder(t.yaw - c.yaw, 2 * kPi) * f;
    c.pitch += (t.pitch - c.pitch) * f;
}

// [Home state]

// The home state is known (or given up waiting for): the mother and the story take it up.
void home_arrived(GameState& game) {
    game.flat.home_applied = true;
    mother_home_arrived(game);
    story_home_arrived(game);
}

void apply_fresh_home(GameState& game, float dt) {
    FlatState& flat = game.flat;
    HomeLife& life = game.life;
    // This runs only until the first arrival of the entry, and never for a guest.
    if (flat.home_applied || flat.guest) return;
    flat.home_wait += dt;
    // Without a fresh HOME, arrival waits 6 s when connected or 1 s otherwise, keeping the
    // defaults.
    if (!life.fresh_home) {
        const bool linked = link_state(game) == LinkConnected;
        if (flat.home_wait >= (linked ? kHomeWaitLinked : kHomeWaitAlone)) home_arrived(game);
        return;
    }
    // The flag is consumed first, so one HOME is applied only once.
    life.fresh_home = false;
    home_arrived(game);
    flat.tv.on = life.tvon != 0;
    flat.tv.channel = life.tvch;
    if (life.asleep) {
        lie_down(game);
        // The camera is snapped to the bed target instead of easing there across the flat.
        flat.camera = {-1.55f, 0.8f, 0.2f, 0.25f, 0.75f};
        return;
    }
    // -99999 or below marks an unknown position. Stored values are centimetres, a blocked point
    // falls back to (0, 1.4), and yaw is restored only with a known position.
    if (life.pos_x > -99999 && life.pos_z > -99999) {
        const float x = static_cast<float>(life.pos_x) / 100, z = static_cast<float>(life.pos_z) / 100;
        const bool free = !flat_blocked(flat, x, z, kBodyRadius);
        flat.player.x = free ? x : 0;
        flat.player.z = free ? z : 1.4f;
        flat.player.yaw = static_cast<float>(life.pos_yaw) / 100;
    }
}

void report_position(GameState& game, float dt) {
    FlatState& flat = game.flat;
    // Positions are reported only while walking and once the computer has been given.
    if (flat.view != ViewWalking || !computer_given(game)) return;
    flat.pos_report += dt;
    if (flat.pos_report < kPosReportGap) return;
    flat.pos_report = 0;
    // Yaw is wrapped to [-π, π] first. Example: 7.0 becomes about 0.717 and is sent as "72".
    const float yaw = std::remainder(flat.player.yaw, 2 * kPi);
    hact(game, {"pos", std::to_string(std::lround(flat.player.x * 100)),
                std::to_string(std::lround(flat.player.z * 100)), std::to_string(std::lround(yaw * 100))});
}

Activity activity_kind(const GameState& game) {
    const FlatState& flat = game.flat;
    // Checked in order, so sleep takes precedence over the computer, and the computer over the
    // television.
    if (game.life.asleep) return Activity::Sleep;
    if (flat.view == ViewComputer && game.pc.power != PcOff) return Activity::Pc;
    if (flat.tv.on && room_at(flat.player.x, flat.player.z) == RoomLiving) return Activity::Tv;
    return Activity::Idle;
}

// Only walking, the lesson and sleep can return true; each does so on Esc.
bool run_view(GameState& game, float dt) {
    FlatState& flat = game.flat;
    switch (flat.view) {
        case ViewWalking:
            return update_walking(game, dt);
        case ViewSitting:
            update_sitting(game);
            return false;
        case ViewFridge:
            update_fridge(game, dt);
            return false;
        case ViewTelevision:
            return update_lesson(game, dt);
        case ViewComputer:
            update_at_computer(game);
            return false;
        case ViewAsleep:
            return update_asleep(game);
        case ViewTimed:
            update_timed(game, dt);
            return false;
        case ViewDialogue:
            mother_dialogue_frame(game, dt);
            return false;
        case ViewCabling:
            cabling_frame(game);
            return false;
        default:
            return false;
    }
}

} // namespace

// [Entry]

void flat_enter(GameState& game) {
    FlatState& flat = game.flat;
    // The geometry survives the reset; everything else returns to its defaults.
    FlatGeometry geometry = flat.geometry;
    flat = FlatState{};
    flat.geometry = geometry;
    pc_power_cut(game);
    flat.player = {0.2f, 1.3f, 0, -0.12f};
    // The camera starts at the player's pose at eye height 1.6, so there is no easing on the first
    // frame.
    flat.camera = {0.2f, 1.6f, 1.3f, 0, -0.12f};
    game.life.fresh_home = false; // only a HOME answering this entry's JOIN counts
    mother_enter(game);
    story_enter(game);
    set_loop_volume(kRoomToneLoop, 0.2f);
}

void flat_enter_guest(GameState& game) {
    flat_enter(game);
    game.flat.guest = true;
    // Marked applied so no wait for a HOME begins and the home-only checks stay off.
    game.flat.home_applied = true;
}

bool flat_update(GameState& game, float dt) {
    FlatState& flat = game.flat;
    flat.view_time += dt;
    flat.message.time_left = std::fmax(0.0f, flat.message.time_left - dt);
    if (!flat.guest) {
        apply_fresh_home(game, dt);
        pc_power_tick(game, dt);
        dialup_home_update(game, dt);
        home_message_update(game.life, dt);
        // Need reminders are off in dialogue, television and sleep.
        const bool reminders =
            flat.view != ViewDialogue && flat.view != ViewTelevision && flat.view != ViewAsleep;
        needs_update(game, activity_kind(game), reminders, dt);
        // Sleep set from elsewhere during an awake view puts the player to bed, except during a
        // dialogue.
        if (game.life.asleep && flat.view != ViewAsleep && flat.view != ViewDialogue) lie_down(game);
        mother_update(game, dt);
    }
    update_doors(game, dt);
    flat_update_television(game, dt);
    // The view runs after the doors and the television, and the sounds follow it, so they reflect
    // a view changed this frame.
    const bool leave = run_view(game, dt);
    television_sounds(game);
    // The fridge door swings shut at the same rate whenever the fridge view is left.
    if (flat.view != ViewFridge) flat.fridge_door = std::fmax(0.0f, flat.fridge_door - 2.5f * dt);
    ease_camera(game, dt);
    if (!flat.guest) report_position(game, dt);
    return leave;
}

// [Rules shared with the spots]

void flat_set_view(FlatState& flat, int view) {
    set_view(flat, view);
}

void flat_sit(GameState& game, int spot) {
    FlatState& flat = game.flat;
    const SeatPlan& seat = kSeats[static_cast<size_t>(spot - SpotChair)];
    const SpotPoint p = kSpotPoints[static_cast<size_t>(spot)];
    flat.seat = spot;
    flat.player.x = p.x;
    flat.player.z = p.z;
    flat.player.yaw = seat.yaw;
    flat.player.pitch = -0.05f;
    // The armchair faces the point (7.45, 0) instead of the seat's own yaw.
    if (spot == SpotArmchair) flat.player.yaw = std::atan2(7.45f - p.x, -(0 - p.z));
    flat.eye = seat.eye;
    if (flat.guest) play_sound(kSitSound, 0.5f);
    set_view(flat, ViewSitting);
}

void flat_start_timed(FlatState& flat, int kind, const char* text, float duration) {
    flat.timed = {kind, text, duration, 0};
    set_view(flat, ViewTimed);
}

void flat_begin_dialogue(GameState& game) {
    FlatState& flat = game.flat;
    // A computer or seat is left first so the dialogue starts from a standing pose. A sleeper is
    // put to bed, and dialogue_in_bed then selects the bed camera.
    if (flat.view == ViewComputer) stand_up_from_computer(game);
    if (flat.view == ViewSitting) stand_up_from_seat(flat);
    if (flat.view != ViewAsleep && game.life.asleep) lie_down(game);
    flat.dialogue_in_bed = flat.view == ViewAsleep;
    set_view(flat, ViewDialogue);
}

void flat_lie_down(GameState& game) {
    lie_down(game);
}

void flat_go_to_sleep(GameState& game) {
    if (try_sleep(game)) lie_down(game);
}

void flat_sit_at_computer(GameState& game) {
    FlatState& flat = game.flat;
    pc_power_on(game); // from off or after shutting down
    pc_reset_session(game);
    // This pose matches the computer view's camera target.
    flat.player = {0.6f, -1.55f, 0, -0.02f};
    set_view(flat, ViewComputer);
    offer_tip(game, "pc", "Компьютер",
              "Пуск -> «Справка: с чего начать» — как выйти в Интернет и что тут есть. Esc — встать из-за "
              "компьютера.");
}

void flat_start_lesson(GameState& game) {
    FlatState& flat = game.flat;
    flat.player = {2.6f, 0, kPi / 2, -0.05f};
    flat.tv.on = true;
    flat.tv.channel = 4;
    // The negative start gives the 2.5 s sofa shot before the programme.
    flat.tv.lesson_clock = -2.5f;
    set_view(flat, ViewTelevision);
}

// [Collision and sound]

bool flat_blocked(const FlatState& flat, float x, float z, float radius) {
    // The bounds are inclusive; anything outside them is blocked.
    if (x < kFlatWalkable.x0 || x > kFlatWalkable.x1 || z < kFlatWalkable.z0 || z > kFlatWalkable.z1)
        return true;
    if (obstacle_hit(flat.geometry, x, z, radius)) return true;
    for (int d = 0; d < kFlatDoors; ++d)
        if (flat.doors[static_cast<size_t>(d)].openness < kDoorBlocksBelow &&
            circle_hits(door_leaf(d), x, z, radius))
            return true;
    return false;
}

unsigned flat_visible_rooms(const FlatState& flat, float x, float z) {
    // One bit per room, so room numbers must stay below 32.
    const auto bit = [](int room) { return 1u << static_cast<unsigned>(room); };
    const int here = room_at(x, z), door = door_of_room(here);
    unsigned mask = bit(here);
    // Only a door at exactly 0 counts as shut here. Any open door, even slightly, adds its room
    // along with the corridor and the living room.
    if (door >= 0 && flat.doors[static_cast<size_t>(door)].openness <= 0) return mask;
    mask |= bit(RoomCorridor) | bit(RoomLiving);
    for (int d = 0; d < kFlatDoors; ++d)
        if (flat.doors[static_cast<size_t>(d)].openness > 0)
            mask |= bit(kDoorPlans[static_cast<size_t>(d)].room);
    return mask;
}

float flat_sound_gain(const FlatState& flat, float x, float z, float volume) {
    const float distance = std::hypot(x - flat.player.x, z - flat.player.z);
    // Gain falls linearly to 0 at 11 m: at 5.5 m a volume of 1 gives 0.5. Between rooms behind two
    // shut doors other than the kitchen's, it is further multiplied by 0.75 × 0.5 × 0.5 = 0.1875.
    float gain = std::fmax(0.0f, std::fmin(1.0f, 1 - distance / 11)) * volume;
    const int source = room_at(x, z), listener = room_at(flat.player.x, flat.player.z);
    if (source != listener) gain *= 0.75f * door_factor(flat, source) * door_factor(flat, listener);
    return gain;
}

int floor_kind(float x, float z) {
    // Rugs are checked first and override the room's floor.
    if (kRugMine.contains(x, z) || kRugLiving.contains(x, z)) return 3;
    switch (room_at(x, z)) {
        case RoomCorridor:
        case RoomKitchen:
            return 1;
        case RoomBath:
        case RoomToilet:
            return 2;
        default:
            return 0;
    }
}

// [Queries for the rest of the game]

void flat_prepare_pictures(GameState&) {}

bool player_at_computer(const GameState& game) {
    return game.flat.view == ViewComputer;
}

float seconds_at_computer(const GameState& game) {
    // Counts from the last set_view into the computer view.
    return game.flat.view == ViewComputer ? game.flat.view_time : 0;
}

bool flat_activity_uses_mouse(const GameState& game) {
    const int view = game.flat.view;
    return view == ViewFridge || view == ViewCabling || view == ViewDialogue;
}

float flat_lesson_clock(const FlatState& flat) {
    return flat.view == ViewTelevision ? flat.tv.lesson_clock : -1;
}

bool computer_given(const GameState& game) {
    return game.life.onboard != 0;
}

bool lesson_done(const GameState& game) {
    return game.life.lesson != 0;
}

bool at_kiosk_window(const GameState&) {
    return false;
}
