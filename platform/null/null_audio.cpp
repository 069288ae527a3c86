// Headless audio: no output unless a test sets a fake device, which plays a block when told to.
#include "platform/audio_ring.h"
#include "platform/null/null_control.h"
#include "platform/platform.h"

namespace plat {
namespace {
// The state of the single fake device. `present` lets audio_open succeed, and `writes` counts only
// the blocks audio_write accepted.
struct FakeDevice {
    bool present = false;
    bool open = false;
    int writes = 0;
    AudioRing ring;
};
FakeDevice g_device;
} // namespace

namespace null_control {
void audio_set_device(bool present) {
    // Assigning a fresh device clears the ring and the open flag, so setting a device while audio
    // is open leaves it closed.
    g_device = FakeDevice{};
    g_device.present = present;
}
bool audio_is_open() {
    return g_device.open;
}
bool audio_play_block(std::vector<int16_t>& samples) {
    if (!g_device.open) return false;
    // It asks for exactly one block's samples, so each call plays one whole written block. Zeroing
    // first keeps any unfilled part silent.
    samples.assign(static_cast<size_t>(g_device.ring.block_samples()), 0);
    return g_device.ring.read(samples.data(), g_device.ring.block_samples()) > 0;
}
int audio_writes() {
    return g_device.writes;
}
} // namespace null_control

bool audio_open(const AudioFormat& format, int block_frames, int block_count) {
    if (!g_device.present || g_device.open || format.bits_per_sample != 16 || format.channels < 1 ||
        block_frames < 1 || block_count < 1)
        return false;
    // The ring counts samples, not frames: 256 frames of stereo make 512-sample blocks.
    g_device.ring.open(block_frames * format.channels, block_count);
    g_device.writes = 0;
    return g_device.open = true;
}

bool audio_block_done(int index) {
    return g_device.open && g_device.ring.done(index);
}

void audio_write(int index, const int16_t* samples) {
    if (!g_device.open || !g_device.ring.done(index)) return;
    g_device.ring.write(index, samples);
    ++g_device.writes;
}

void audio_close() {
    // Only the flag drops. The ring and the write count stay until the next open or
    // audio_set_device.
    g_device.open = false;
}

} // namespace plat
