// Files fetched over HTTP/1.0 from the game server's host by one background worker: up to 16 queued
// requests, each checked against its expected size and FNV-1a hash before the file is written into
// the one folder the queue writes to (the cache folder), under a name checked before it is used.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

struct GameState;

enum class DownloadStatus { Queued, Fetching, Done, Failed, Free };

struct DownloadSlot {
    std::string path; // the request path, at most 95 characters
    std::string file; // where the content goes: the queue's folder and the name; at most 259 characters
    uint32_t size = 0, hash = 0;
    DownloadStatus status = DownloadStatus::Free;
};

class DownloadQueue {
  public:
    static constexpr int kSlots = 16;
    static constexpr uint32_t kMaxSize = 4194304;

    DownloadQueue();
    // The worker ends after the fetch it is doing; the queue never waits for it.
    ~DownloadQueue();
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;

    // The server to fetch from and the folder the files go into.
    void configure(const std::string& host, uint16_t port, const std::string& folder);
    // A slot number 0..15, or -1 when the request is not acceptable (among others a `name` that is
    // not a plain file name) or every slot is busy.
    int enqueue(const std::string& path, const std::string& name, uint32_t size, uint32_t hash);
    DownloadStatus status(int slot) const;
    // Frees a Done or Failed slot and returns its record (a Queued or Fetching one is left alone).
    DownloadSlot release(int slot);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// A name a server gives for a file it sends, fit to become one component of a path here and on
// Windows: 1..100 characters, no control characters, no separators or other characters Windows
// refuses in names (\\ / : * ? " < > |), no space or dot at either end (which also rules out "." and
// ".."), and not a device name (CON, NUL, COM1...). Anything else could leave the folder or name
// another file.
bool plain_file_name(std::string_view name);

// [Fetching, kept apart for tests]
// How long the download of a file of this size may take as a whole, in milliseconds.
uint32_t download_time_limit_ms(uint32_t size);
// One receive of at most `size` bytes that waits at most `timeout_ms`: the byte count, 0 when the
// peer has closed, negative on an error or when nothing came in time.
using ResponseReceiver = std::function<int64_t(char* data, size_t size, int timeout_ms)>;
// Receives into `buffer` until the peer closes, a receive fails or times out (15 s), the buffer is
// full, or `limit_ms` have passed (plat::ticks_ms); no receive waits past the limit. Returns the bytes
// received.
size_t receive_response(const ResponseReceiver& receive, std::span<char> buffer, uint32_t limit_ms);

// The body of a whole HTTP response in `data`: true with its offset and length when the status is 200.
bool http_response_body(std::span<const char> data, size_t& body_offset, size_t& body_size);

// The game's queue (section link), writing into the cache folder: -1 as well while sockets are not
// ready.
int download_enqueue(GameState& game, const std::string& path, const std::string& name, uint32_t size,
                     uint32_t hash);
DownloadStatus download_status(const GameState& game, int slot);
DownloadSlot download_release(GameState& game, int slot);
