// The server's HTTP file service: the bytes a client sent, cut at the end of the request head as the
// network does and answered from a FileStore holding one content-addressed file. Only a GET of that
// file's exact name may get it.
#include "fuzz/fuzz_check.h"
#include "server/crypto.h"
#include "server/http.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;
const std::string kContent = "GIF89a\x01\x00\x01\x00\x00\x00\x00;"s;

struct Files {
    std::string name = sha256_hex(kContent) + ".gif";
    FileStore store;

    Files() {
        char folder[] = "/tmp/dgfuzzXXXXXX";
        FUZZ_CHECK(mkdtemp(folder));
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << kContent;
        FUZZ_CHECK(store.load(folder) == 1);
        std::filesystem::remove_all(folder);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Files files;
    const std::string_view received(reinterpret_cast<const char*>(data), size);
    const size_t end = http_head_end(received);
    FUZZ_CHECK(end <= size && (end == 0 || received[end - 1] == '\n'));
    const std::string_view head = received.substr(0, end);
    const HttpResponse response = http_respond(head, files.store);
    FUZZ_CHECK(response.head.starts_with("HTTP/1.0 ") && response.head.ends_with("\r\n\r\n"));
    FUZZ_CHECK(response.body != nullptr);
    const std::string length = "Content-Length: " + std::to_string(response.body->size()) + "\r\n";
    FUZZ_CHECK(response.head.find(length) != std::string::npos);
    if (response.head.starts_with("HTTP/1.0 200 ")) {
        FUZZ_CHECK(*response.body == kContent);
        FUZZ_CHECK(head.starts_with("GET /files/" + files.name + " HTTP/"));
    }
    return 0;
}
