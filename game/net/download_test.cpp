/*
 * Unit tests for the download code: the HTTP response parser, the rules `DownloadQueue` applies
 * before it accepts a request, the file-name check, and the receive loop's time limits. The queue
 * tests configure an empty host, so every fetch fails with no network use. The receive tests run
 * `receive_response` against `FakeServer`, which installs a fake clock for `plat::ticks_ms` and
 * moves it forward by the time each receive waits.
 */
#include "game/net/download.h"

#include "platform/platform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(HttpResponse, OnlyStatus200WithAHeaderEndGivesABody) {
    struct Case {
        std::string response;
        bool ok;
        std::string body;
    };
    // The accepted cases show that an HTTP/1.1 status line also passes and that a 200 with nothing
    // after the blank line gives an empty body. A non-200 status, a header without its closing
    // blank line, or a cut-off status line gives no body.
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", true, "abc"},
        {"HTTP/1.1 200 OK\r\n\r\n", true, ""},
        {"HTTP/1.0 404 Not Found\r\n\r\nmissing", false, ""},
        {"HTTP/1.0 200 OK\r\nno blank line", false, ""},
        {"HTTP/1.0 2", false, ""},
    };
    for (const Case& c : cases) {
        size_t offset = 0, size = 0;
        const bool ok =
            http_response_body(std::span<const char>(c.response.data(), c.response.size()), offset, size);
        ASSERT_EQ(ok, c.ok) << c.response;
        if (ok) {
            EXPECT_EQ(c.response.substr(offset, size), c.body);
        }
    }
}

// The refused requests are, in order: a zero size, a size over kMaxSize, a path with a space or
// line break in it, a path not starting with '/', and a name with a separator.
TEST(DownloadQueue, RefusesBadRequestsAndFreesOnlyFinishedSlots) {
    DownloadQueue queue;
    queue.configure("", 80, "cache"); // no host to resolve: every fetch fails without touching the network
    EXPECT_EQ(queue.enqueue("/files/a", "a.bin", 0, 1), -1);
    EXPECT_EQ(queue.enqueue("/files/a", "a.bin", DownloadQueue::kMaxSize + 1, 1), -1);
    EXPECT_EQ(queue.enqueue("/files/a HTTP/1.0\r\nX: y", "a.bin", 10, 1), -1);
    EXPECT_EQ(queue.enqueue("files/a", "a.bin", 10, 1), -1);
    EXPECT_EQ(queue.enqueue("/files/a", "..\\a.bin", 10, 1), -1);
    // A slot number out of range reads as Failed, not Free.
    EXPECT_EQ(queue.status(16), DownloadStatus::Failed);
    const int slot = queue.enqueue("/files/a", "a.bin", 10, 1);
    ASSERT_EQ(slot, 0);
    EXPECT_NE(queue.status(slot), DownloadStatus::Free);
    while (queue.status(slot) != DownloadStatus::Failed) std::this_thread::yield();
    const DownloadSlot record = queue.release(slot);
    EXPECT_EQ(record.path, "/files/a");
    // The record's file is the folder, a backslash and the name.
    EXPECT_EQ(record.file, "cache\\a.bin");
    EXPECT_EQ(queue.status(slot), DownloadStatus::Free);
    EXPECT_EQ(queue.enqueue("/files/b", "b.bin", 10, 1), 0); // the freed slot is taken again
}

TEST(DownloadQueue, WithoutAFolderNothingIsQueued) {
    DownloadQueue queue;
    queue.configure("", 80, "");
    EXPECT_EQ(queue.enqueue("/files/a", "a.bin", 10, 1), -1);
}

TEST(DownloadQueue, OnlyPlainFileNamesBecomePaths) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"0123456789abcdef.dga", true},
        {"got_wrong size", true},
        {"Снимок экрана 1.bmp", true},
        {"a..b", true},
        {"conference.txt", true},
        {"com0", true},
        {"com10.txt", true},
        {std::string(100, 'a'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},
        {"a.", false},
        {"a ", false},
        {" a", false},
        {".hidden", false},
        {"..a", false},
        {std::string(101, 'a'), false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc/passwd", false},
        {"\\x.dga", false},
        {"..\\..\\settings.ini", false},
        {"../x", false},
        {"C:x", false},
        {"C:\\x", false},
        {"file.txt:stream", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a\nb", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
        {"a\x7F", false},
        {"a\x98", false},
        {"con", false},
        {"CON.txt", false},
        {"Nul.dga", false},
        {"aux", false},
        {"prn.x.y", false},
        {"com1", false},
        {"LPT9.bin", false},
    };
    for (const Case& c : cases) EXPECT_EQ(plain_file_name(c.name), c.ok) << c.name;
}

// A server on the fake clock: sends `chunk` bytes every `interval_ms`, `total` bytes in all, then
// closes. A receive whose timeout ends before the next chunk reports nothing.
class FakeServer {
  public:
    // The clock starts at 5000, not 0. Tests measure time as differences from `now`, so the
    // starting value does not matter.
    FakeServer(uint32_t interval_ms, size_t chunk, size_t total)
        : interval_ms_(interval_ms), chunk_(chunk), left_(total) {
        plat::set_fake_clock(&now);
    }
    ~FakeServer() { plat::set_fake_clock(nullptr); }

    ResponseReceiver receiver() {
        // Every receive records the timeout it was given. A timeout shorter than the interval
        // costs the whole timeout and delivers nothing. Otherwise the receive costs one interval
        // and delivers the smallest of the room offered, the chunk size and what is left. Once
        // everything has been sent, each receive returns 0, as if the peer had closed.
        return [this](char* data, size_t size, int timeout_ms) -> int64_t {
            longest_wait = std::max(longest_wait, timeout_ms);
            if (left_ == 0) return 0;
            if (static_cast<uint32_t>(timeout_ms) < interval_ms_) {
                now += static_cast<uint32_t>(timeout_ms);
                return plat::kSocketWouldBlock;
            }
            now += interval_ms_;
            const size_t n = std::min({size, chunk_, left_});
            std::fill_n(data, n, 'x');
            left_ -= n;
            return static_cast<int64_t>(n);
        };
    }

    uint32_t now = 5000;
    int longest_wait = 0;

  private:
    uint32_t interval_ms_;
    size_t chunk_, left_;
};

TEST(DownloadTime, ADrippingServerIsCutOffAtTheWholeDownloadLimit) {
    const uint32_t size = DownloadQueue::kMaxSize;
    const uint32_t limit = download_time_limit_ms(size);
    std::vector<char> buffer(size + 4096);
    FakeServer drip(14000, 1, size); // a byte every 14 s, inside the per-receive timeout
    const uint32_t start = drip.now;
    // After k bytes the clock stands at k × 14000 ms. Each receive may wait the lesser of 15000 ms
    // and the time left before the limit. Once that time drops below 14000 ms, the receive times
    // out and uses it up. The clock then lands exactly on the limit, one byte having come per
    // whole 14 s.
    const size_t got = receive_response(drip.receiver(), buffer, limit);
    EXPECT_EQ(drip.now - start, limit); // the last receive waited only for what was left
    EXPECT_EQ(got, limit / 14000);
    EXPECT_EQ(drip.longest_wait, 15000);
}

TEST(DownloadTime, ASlowSteadyLineFinishesTheLargestFile) {
    const uint32_t size = DownloadQueue::kMaxSize;
    const size_t response = size + 200; // the body and a header
    std::vector<char> buffer(size + 4096);
    FakeServer line(1000, 16384, response); // 128 kbit/s
    // 4194504 bytes at 16384 per second take 257 one-second chunks, so the limit for kMaxSize must
    // allow at least 257 s. The buffer is larger than the response, so the peer's close is what
    // ends the loop.
    EXPECT_EQ(receive_response(line.receiver(), buffer, download_time_limit_ms(size)), response);
}

TEST(DownloadTime, AServerSilentForTheReceiveTimeoutEndsTheDownload) {
    std::vector<char> buffer(1000);
    FakeServer stalled(16000, 10, 500);
    const uint32_t start = stalled.now;
    // A 16 s gap is longer than the 15 s receive timeout. The first receive therefore times out
    // with nothing, and the loop ends after exactly 15000 ms.
    EXPECT_EQ(receive_response(stalled.receiver(), buffer, download_time_limit_ms(500)), 0u);
    EXPECT_EQ(stalled.now - start, 15000u);
}

} // namespace
