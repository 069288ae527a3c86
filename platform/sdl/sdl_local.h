// Shared state of the SDL backend's files.
#pragma once

#include <SDL.h>

namespace plat::sdl {

extern SDL_Window* g_window;

} // namespace plat::sdl
