// Wave output on SDL2. SDL's audio thread only copies from the ring of written blocks and marks
// them done; the mixing stays with the program's frame loop. SDL's own device buffer is kept small
// so that the ring's done flags say how much is really still to be heard.
#include "platform/audio_ring.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_local.h"

#include <dlfcn.h>

namespace plat {
namespace {

// Samples of SDL's device buffer: 23 ms at 22050 Hz, a fraction of one block.
constexpr Uint16 kDeviceBufferFrames = 512;

struct Output {
    SDL_AudioDeviceID device = 0;
    AudioRing ring;
};
Output g_output;

void SDLCALL feed_device(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    const int copied = g_output.ring.read(out, count);
    std::fill(out + copied, out + count, int16_t{0}); // an underrun is heard as silence
}

extern "C" void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing card on standard error, from inside SDL's probing; the player's terminal
// should not show that. libasound is the same instance that SDL loads, so its handler applies.
void quieten_alsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(ignore_alsa_message);
}

} // namespace

bool audio_open(const AudioFormat& format, int block_frames, int block_count) {
    if (g_output.device || format.bits_per_sample != 16 || format.channels < 1 || block_frames < 1 ||
        block_count < 1)
        return false;
    quieten_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = format.sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kDeviceBufferFrames;
    want.callback = feed_device;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the device wants from exactly this format.
    g_output.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_output.device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_output.ring.open(block_frames * format.channels, block_count);
    SDL_PauseAudioDevice(g_output.device, 0);
    return true;
}

bool audio_block_done(int index) {
    if (!g_output.device) return false;
    SDL_LockAudioDevice(g_output.device);
    const bool done = g_output.ring.done(index);
    SDL_UnlockAudioDevice(g_output.device);
    return done;
}

void audio_write(int index, const int16_t* samples) {
    if (!g_output.device) return;
    SDL_LockAudioDevice(g_output.device);
    g_output.ring.write(index, samples);
    SDL_UnlockAudioDevice(g_output.device);
}

void audio_close() {
    if (!g_output.device) return;
    SDL_CloseAudioDevice(g_output.device);
    g_output.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace plat
