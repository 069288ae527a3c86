// Test controls of the headless backend.
#pragma once

#include "platform/platform.h"

namespace plat::null_control {

void set_desktop(const DisplayMode& desktop, const std::vector<DisplayMode>& modes);
void set_minimised(bool minimised);
void set_foreground(bool foreground);
bool cursor_visible();
void reset();

// Audio. Without a fake device (the default) audio_open fails, as on a machine with no sound.
// Setting one (present or not) also forgets everything the previous one was given.
void audio_set_device(bool present);
bool audio_is_open();
// The fake device plays the oldest written block: marks it done and hands its samples out.
// False when nothing is queued.
bool audio_play_block(std::vector<int16_t>& samples);
// Blocks written since the device was opened.
int audio_writes();

} // namespace plat::null_control
