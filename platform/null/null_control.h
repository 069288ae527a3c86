// Test controls of the headless backend.
#pragma once

#include "platform/platform.h"

namespace plat::null_control {

void set_desktop(const DisplayMode& desktop, const std::vector<DisplayMode>& modes);
void set_minimised(bool minimised);
void set_foreground(bool foreground);
bool cursor_visible();
void reset();

} // namespace plat::null_control
