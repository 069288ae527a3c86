#include "game/audio/sound.h"

void sound_open(GameState&) {}
void sound_close(GameState&) {}
void sound_pump(GameState&) {}
void play_sound(int, float) {}
