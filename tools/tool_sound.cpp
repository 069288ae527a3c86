// dialgrad-tool sound: writes clips of the sound bank as WAV files (22050 Hz, mono, 16-bit).
#include "tools/tool.h"

#include "game/audio/bank.h"
#include "game/audio/synth.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// WAV fields are little-endian, so the low byte goes first.
void put_u16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& out, uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// The 44-byte header describes 16-bit mono PCM. For 22050 samples, the data is 44100 bytes and the
// RIFF size is 36 + 44100 = 44136.
std::string wav_file(const SoundClip& clip) {
    const uint32_t data_bytes = static_cast<uint32_t>(clip.count) * 2;
    std::string out = "RIFF";
    put_u32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 1); // mono
    put_u32(out, kSampleRate);
    // Byte rate is the sample rate times 2 bytes for one 16-bit channel.
    put_u32(out, kSampleRate * 2);
    put_u16(out, 2);  // block alignment
    put_u16(out, 16); // bits per sample
    out += "data";
    put_u32(out, data_bytes);
    // Each signed sample is written as its two's-complement 16-bit pattern.
    for (int16_t s : clip.samples) put_u16(out, static_cast<uint16_t>(s));
    return out;
}

// `native` is the path as given on the command line (UTF-8, '/').
bool write_clip(const SoundClip& clip, const std::string& native) {
    const std::string bytes = wav_file(clip);
    std::string path;
    if (plat::from_native_path(native, path) && plat::save_file_bytes(path, bytes.data(), bytes.size()))
        return true;
    std::fprintf(stderr, "sound: cannot write %s\n", native.c_str());
    return false;
}

// Rejects empty text, trailing characters such as "3x", negative values and values of kSoundCount
// or more. strtol skips leading whitespace, so " 3" is accepted.
bool parse_id(const std::string& text, int& id) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value >= kSoundCount) return false;
    id = static_cast<int>(value);
    return true;
}

int run(const ToolArgs& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: dialgrad-tool sound ID FILE.wav | sound all DIR\n");
        return 2;
    }
    int id = 0;
    const bool all = args[0] == "all";
    if (!all && !parse_id(args[0], id)) {
        std::fprintf(stderr, "sound: the id must be 0-%d or \"all\"\n", kSoundCount - 1);
        return 2;
    }
    const auto bank = std::make_unique<SoundBank>();
    build_sound_bank(*bank);
    // A single clip needs no folder, so it is written straight to the given file name.
    if (!all) return write_clip(bank->clips[static_cast<size_t>(id)], args[1]) ? 0 : 1;
    std::string folder;
    // A failure to create the folder is not reported here; the first clip that cannot be written
    // reports it and stops the loop.
    if (plat::from_native_path(args[1], folder)) plat::fs_make_folder(folder);
    for (id = 0; id < kSoundCount; ++id) {
        char name[32];
        // Appended to the argument as given: id 7 gives "DIR/sound_07.wav".
        std::snprintf(name, sizeof name, "/sound_%02d.wav", id);
        if (!write_clip(bank->clips[static_cast<size_t>(id)], args[1] + name)) return 1;
    }
    return 0;
}

const ToolCommand kCommand("sound", "ID FILE.wav | all DIR   (a clip of the sound bank as WAV)", run);

} // namespace
