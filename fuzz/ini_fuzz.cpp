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
constexpr size_t kKeyCount = std::size(kKeys), kVideoSafe = 4;

struct Value {
    bool present = false;
    std::string text;
    bool operator==(const Value&) const = default;
};

std::array<Value, kKeyCount> read_all(const std::string& file) {
    std::array<Value, kKeyCount> values;
    for (size_t i = 0; i < kKeyCount; ++i) {
        const auto [section, key] = kKeys[i];
        values[i] = {plat::ini_has(file, section, key), plat::ini_get(file, section, key)};
        if (!values[i].present) FUZZ_CHECK(values[i].text.empty());
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string& file = folder.file;
    if (!plat::save_file_bytes(file, data, size)) return 0;
    const std::array<Value, kKeyCount> before = read_all(file);
    plat::ini_get_int(file, "net", "port", 2001);

    FUZZ_CHECK(plat::ini_set(file, "net", "port", "2001"));
    FUZZ_CHECK(plat::ini_get_int(file, "NET", "Port", 0) == 2001);
    FUZZ_CHECK(read_all(file) == before);

    // Deleting a key may uncover a second one of the same name; every other key stays.
    FUZZ_CHECK(plat::ini_delete_key(file, "video", "safe"));
    const std::array<Value, kKeyCount> after = read_all(file);
    for (size_t i = 0; i < kKeyCount; ++i)
        if (i != kVideoSafe) FUZZ_CHECK(after[i] == before[i]);
    return 0;
}
