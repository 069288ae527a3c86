// The rules every walkable place shares: walking and running with sliding collision, the F8 rescue
// and stuck recovery, footsteps, mouse look, the pitch limits and the place message.
#pragma once

#include <functional>
#include <string>

struct GameState;
struct InputState;

struct PlayerPose {
    float x = 0, z = 0;
    float yaw = 0, pitch = 0; // yaw 0 looks toward -z and grows to the right; pitch > 0 looks up
};

inline constexpr float kEyeHeight = 1.62f;
inline constexpr float kWalkSpeed = 2.4f, kRunSpeed = 4.2f;
inline constexpr float kStepLength = 0.75f; // one footstep sound per this many metres

// A place's collision test: may a standing player be at (x, z)?
using AllowedFn = std::function<bool(float x, float z)>;

struct WalkKeys {
    float forward = 0, side = 0; // -1, 0 or 1 each; scaled by 0.7071 when both are held
    float turn = 0, look = 0;    // -1, 0 or 1: Left/Right arrows, Page Up/Page Down
    bool run = false;
};
WalkKeys read_walk_keys(const InputState& input);

struct WalkState {
    float step_distance = 0; // metres since the last footstep
    float stuck_time = 0;    // seconds spent trying to move from a point that is not allowed
};

// One frame of walking: turning, looking, the step split into its x and z parts (each applied only
// where allowed, so the player slides along walls) and the footsteps at `step_volume`. Returns the
// distance moved.
float walk(PlayerPose& pose, WalkState& state, const WalkKeys& keys, float dt, const AllowedFn& allowed,
           float step_volume);
// The same without footsteps, at `speed` metres per second: turning, looking and the sliding step.
float walk_step(PlayerPose& pose, const WalkKeys& keys, float dt, float speed, const AllowedFn& allowed);
void clamp_pitch(PlayerPose& pose, float limit);

// The nearest allowed point around the pose (searched in rings out to `max_radius` metres); false
// when none was found.
bool nearest_free_spot(const PlayerPose& pose, const AllowedFn& allowed, float max_radius, float& x,
                       float& z);
// While the player tries to move from a point that is not allowed, after `delay` seconds the player
// is moved to the nearest free spot. Returns true when it moved the player.
bool recover_when_stuck(PlayerPose& pose, WalkState& state, const WalkKeys& keys, float dt,
                        const AllowedFn& allowed, float delay);

// A message a place shows for a while; cut short when the player walks away from where it was shown.
struct PlaceMessage {
    std::string text;
    float time_left = 0;
    float x = 0, z = 0;
};
void show_place_message(PlaceMessage& message, const std::string& text, const PlayerPose& pose,
                        float lifetime = 6);
void update_place_message(PlaceMessage& message, const PlayerPose& pose, float dt);
// F8: moves a stuck player to the nearest free spot; either way the message says what happened.
void f8_rescue(PlayerPose& pose, const AllowedFn& allowed, PlaceMessage& message, float lifetime = 6);

// Mouse look for the caller's view. With the mouse-look setting the cursor is held at the window's
// centre and every offset turns the view; otherwise the view turns only while the right button is held.
struct LookState {
    int last_x = 0, last_y = 0;
    int64_t last_frame = -10;
};
void mouse_look(GameState& game, float& yaw, float& pitch);
