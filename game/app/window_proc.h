#pragma once

#include "platform/platform.h"

#include <string>

struct GameState;

// Turns one window message into the per-frame input record and the window state.
void window_proc(GameState& game, const plat::Event& event);
// Some time after the game lost the foreground: pause and, in full screen, give the desktop back.
void handle_deactivation(GameState& game);
// A screen-capture tool in front must not make the game pause or leave full screen.
bool capture_tool_in_front(const std::string& window_class, const std::string& process_path);
