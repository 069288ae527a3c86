// INI files (settings.ini, which the player may edit): the input is the file's contents, read
// through the platform's profile functions for the keys the game uses. Writing one key must leave
// every other key's value as it was and read back as written.
#include "fuzz/fuzz_check.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// The file lives in memory where there is a tmpfs: every write is fsynced.
struct Folder {
    std::string native, file;
    Folder() {
        char shm[] = "/dev/shm/dgfuzzXXXXXX", tmp[] = "/tmp/dgfuzzXXXXXX";
        const char* made = mkdtemp(shm);
        if (!made) made = mkdtemp(tmp);
        FUZZ_CHECK(made && plat::from_native_path(made, file));
        native = made;
        file += "\\settings.ini";
    }
    ~Folder() { std::filesystem::remove_all(native); }
};

constexpr std::pair<const char*, const char*> kKeys[] = {
    {"net", "host"},   {"net", "httpport"}, {"session", "nick"},  {"session", "token"},
    {"video", "safe"}, {"crash", "new"},    {"help", "controls"}, {"passport", "legacysalt"},
};
constexpr size_t kKeyCount = std::size(kKeys);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string& file = folder.file;
    if (!plat::save_file_bytes(file, data, size)) return 0;

    std::array<std::string, kKeyCount> before;
    for (size_t i = 0; i < kKeyCount; ++i) {
        const auto [section, key] = kKeys[i];
        before[i] = plat::ini_get(file, section, key, "\x01");
        FUZZ_CHECK(plat::ini_has(file, section, key) == (before[i] != "\x01"));
        plat::ini_get_int(file, section, key, -1);
    }

    FUZZ_CHECK(plat::ini_set(file, "net", "port", "2001"));
    FUZZ_CHECK(plat::ini_get_int(file, "NET", "Port", 0) == 2001);
    for (size_t i = 0; i < kKeyCount; ++i)
        FUZZ_CHECK(plat::ini_get(file, kKeys[i].first, kKeys[i].second, "\x01") == before[i]);

    plat::ini_delete_key(file, "video", "safe");
    return 0;
}
