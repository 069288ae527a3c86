// Sound output (still to come: the stubs below do nothing).
#pragma once

struct GameState;

void sound_open(GameState& game);
void sound_close(GameState& game);
void sound_pump(GameState& game);
void play_sound(int id, float volume);
