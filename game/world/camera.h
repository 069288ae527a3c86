// The first-person camera of every 3D pass, its zoom, and the interaction prompt.
#pragma once

#include <cstdint>
#include <string>

struct GameState;
struct InputState;

// The 3D pass: state reset, clear, perspective with the zoom's field of view, the view rotations and
// translation, and the processor copy of the matrices for culling.
void setup_camera(GameState& game, uint32_t clear_colour, float x, float eye_y, float z, float yaw,
                  float pitch);
// Vertical field of view for a zoom factor: 2 atan(tan 30 degrees / factor).
float zoom_fov_degrees(float factor);

// One frame of zoom. `allowed`: zooming is possible this frame; `keep_target`: the scene keeps its
// target while zooming is not possible (otherwise the target returns to 1).
void update_zoom(float& zoom, float& target, const InputState& input, float dt, bool allowed,
                 bool keep_target);

// The interaction prompt for this frame ("[E] " and the action), drawn with the overlays.
void show_prompt(GameState& game, const std::string& text);
// Where the prompt's panel goes before it is stacked with the other panels: one line when it fits,
// otherwise wrapped to the client width less 44 px.
struct PromptLayout {
    int x, y, width, height, lines;
};
// A chat box taller than 66 px at the bottom left (right edge and height; 0 when there is none)
// pushes the prompt beside it, or above it when the space beside is too narrow.
PromptLayout prompt_layout(const struct Font& font, const std::string& text, int client_w, int client_h,
                           int chat_right = 0, int chat_height = 0);
void draw_prompt(GameState& game);
// A place's message panel, a third of the way down the screen.
void draw_place_message(GameState& game, const struct PlaceMessage& message);
