#include "game/net/download.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(HttpResponse, OnlyStatus200WithAHeaderEndGivesABody) {
    struct Case {
        std::string response;
        bool ok;
        std::string body;
    };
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

TEST(DownloadQueue, RefusesBadRequestsAndFreesOnlyFinishedSlots) {
    DownloadQueue queue;
    queue.configure("", 80); // no host to resolve: every fetch fails without touching the network
    EXPECT_EQ(queue.enqueue("/files/a", "a.bin", 0, 1), -1);
    EXPECT_EQ(queue.enqueue("/files/a", "a.bin", DownloadQueue::kMaxSize + 1, 1), -1);
    EXPECT_EQ(queue.enqueue("/files/a HTTP/1.0\r\nX: y", "a.bin", 10, 1), -1);
    EXPECT_EQ(queue.enqueue("files/a", "a.bin", 10, 1), -1);
    EXPECT_EQ(queue.status(16), DownloadStatus::Failed);
    const int slot = queue.enqueue("/files/a", "a.bin", 10, 1);
    ASSERT_EQ(slot, 0);
    EXPECT_NE(queue.status(slot), DownloadStatus::Free);
    while (queue.status(slot) != DownloadStatus::Failed) std::this_thread::yield();
    EXPECT_EQ(queue.release(slot).path, "/files/a");
    EXPECT_EQ(queue.status(slot), DownloadStatus::Free);
    EXPECT_EQ(queue.enqueue("/files/b", "b.bin", 10, 1), 0); // the freed slot is taken again
}

} // namespace
