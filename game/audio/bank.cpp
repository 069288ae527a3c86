/*
 * Builds every sound of the game from a table, indexed by id, that pairs each clip's length in
 * milliseconds with the recipe that renders it. build_sound_bank sizes each clip from its length,
 * zero-fills it and hands the samples to the recipe. sound_playable and sound_length_ms answer
 * per-id questions from the bank and from the table.
 */
#include "game/audio/bank.h"

#include "game/audio/recipes.h"

namespace {

struct BankEntry {
    int length_ms;
    Recipe render;
};

// Gives each vowel and consonant pair its own one-argument function, so the blips fit the recipe
// column of the constant table.
template <int Vowel, bool Consonant>
void render_blip_of(std::span<int16_t> clip) {
    render_blip(clip, Vowel, Consonant);
}

// Every sound by id: its length and its recipe.
constexpr BankEntry kBank[kSoundCount] = {
    {2000, render_room_tone},
    {2600, render_chime},
    {450, render_stamp},
    {25, render_key_tick},
    {30, render_click},
    {900, render_clatter},
    {14600, render_dial_up},
    {90, render_step},
    {2000, render_quiet_hum},
    {70, render_chirp},
    {110, render_thud},
    {80, render_puff},
    {60, render_metal_click},
    {100, render_knock},
    {6860, render_chiptune},
    {3000, render_electric_bell},
    {350, render_thump},
    {2000, render_mains_hum},
    {2600, render_running_water},
    {2000, render_outdoors},
    {700, render_bursts},
    {1000, render_static},
    {600, render_switch_on},
    {2000, render_set_hum},
    {1200, render_rattle},
    {600, render_creak},
    {400, render_swish},
    {2000, render_random_beeps},
    {1100, render_buzz},
    {3200, render_gated_buzz},
    {1200, render_rustle},
    {300, render_drop},
    {250, render_beep},
    {15, render_tick},
    {3400, render_startup_jingle},
    {350, render_bell_pair},
    {300, render_success},
    {4000, render_square_tune},
    {450, render_falling_buzz},
    {350, render_noise_burst},
    {2000, render_traffic},
    {2200, render_passing_car},
    {2000, render_engine},
    {900, render_double_bell},
    {3000, render_school_bell},
    {2000, render_hum_and_rumble},
    {6600, render_dial_up_short},
    {2400, render_shutdown_jingle},
    {550, render_minor_chord},
    {800, render_arpeggio},
    {2800, render_busy_tone},
    {85, render_blip_of<0, false>},
    {85, render_blip_of<1, false>},
    {85, render_blip_of<2, false>},
    {85, render_blip_of<3, false>},
    {85, render_blip_of<4, false>},
    {85, render_blip_of<0, true>},
    {85, render_blip_of<1, true>},
    {85, render_blip_of<2, true>},
    {85, render_blip_of<3, true>},
    {85, render_blip_of<4, true>},
};

} // namespace

// The range check comes before indexing; slots 61-63 exist in the bank but are refused, and so is
// any clip with no samples.
bool sound_playable(const SoundBank& bank, int id) {
    return id >= 0 && id < kSoundCount && bank.clips[static_cast<size_t>(id)].count > 0;
}

int sound_length_ms(int id) {
    return id >= 0 && id < kSoundCount ? kBank[id].length_ms : 0;
}

void build_sound_bank(SoundBank& bank) {
    for (int id = 0; id < kSoundCount; ++id) {
        SoundClip& clip = bank.clips[static_cast<size_t>(id)];
        // Recipes render in place over zeroed samples, in id order; since their noise comes from
        // the shared generator, reordering the table changes the noise of later clips.
        clip.count = samples_for_ms(kBank[id].length_ms);
        clip.samples.assign(static_cast<size_t>(clip.count), 0);
        kBank[id].render(clip.samples);
    }
}
