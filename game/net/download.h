// Files fetched over HTTP/1.0 from the game server's host by one background worker: up to 16 queued
// requests, each checked against its expected size and FNV-1a hash before the file is written.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

struct GameState;

enum class DownloadStatus { Queued, Fetching, Done, Failed, Free };

struct DownloadSlot {
    std::string path; // the request path, at most 95 characters
    std::string file; // where the content goes, at most 259 characters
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

    void configure(const std::string& host, uint16_t port);
    // A slot number 0..15, or -1 when the request is not acceptable or every slot is busy.
    int enqueue(const std::string& path, const std::string& file, uint32_t size, uint32_t hash);
    DownloadStatus status(int slot) const;
    // Frees a Done or Failed slot and returns its record (a Queued or Fetching one is left alone).
    DownloadSlot release(int slot);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The body of a whole HTTP response in `data`: true with its offset and length when the status is 200.
bool http_response_body(std::span<const char> data, size_t& body_offset, size_t& body_size);

// The game's queue (section link): -1 as well while sockets are not ready.
int download_enqueue(GameState& game, const std::string& path, const std::string& file, uint32_t size,
                     uint32_t hash);
DownloadStatus download_status(const GameState& game, int slot);
DownloadSlot download_release(GameState& game, int slot);
