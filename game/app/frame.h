// What one frame shows: the computer, or the world of the scene with its overlays.
#pragma once

struct GameState;

// The computer full screen while the player sits at it; false when the world is drawn instead.
bool draw_computer_frame(GameState& game);
void draw_world(GameState& game);
void draw_scene_overlays(GameState& game);
void draw_common_overlays(GameState& game);
void draw_screenshot_notice(GameState& game);
