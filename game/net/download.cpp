/*
 * Downloads files over plain HTTP on one background worker and saves each only when its size and
 * FNV-1a hash match what was asked for. enqueue checks the path and name, starts the worker on
 * first use and puts the job in the first free slot; the worker takes queued slots in slot order,
 * fetches each with the lock released and marks it Done or Failed. The game polls status and calls
 * release to read a finished slot and free it. All slot state lives in Shared under one mutex,
 * kept alive by the worker thread.
 */
#include "game/net/download.h"

#include "common/fnv1a.h"
#include "game/game_state.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kConnectTimeoutMs = 10000, kIdleWaitMs = 2000;
constexpr uint32_t kReceiveTimeoutMs = 15000;
// The whole-download limit: 30 s, plus a second for every 16 KiB. The largest file (4 MiB) gets
// 286 s, which any line faster than 128 kbit/s meets; a server that drips bytes just inside the
// per-receive timeout is cut off instead of holding the one worker and every download queued
// behind it.
constexpr uint32_t kBaseTimeLimitMs = 30000, kSlowestBytesPerSecond = 16384;
// kHeaderRoom is the space left in the receive buffer beyond the expected body, for the status
// line and headers.
constexpr size_t kMaxPath = 95, kMaxName = 100, kHeaderRoom = 4096;

// A path that can stand in the request line as it is: no spaces, no control characters.
bool plain_request_path(const std::string& path) {
    // The path must start with a slash, be at most 95 bytes long and hold no byte at or below
    // space, nor 127.
    if (path.empty() || path.size() > kMaxPath || path[0] != '/') return false;
    return std::none_of(path.begin(), path.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F;
    });
}

bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, alone or before an extension, in any case.
bool device_name(std::string_view name) {
    // The stem runs to the first dot, so "com3.txt" is checked as "com3"; lengths must be equal,
    // so "console" is no device.
    const std::string_view stem = name.substr(0, name.find('.'));
    for (const std::string_view device : {"con", "prn", "aux", "nul"})
        if (same_letters(stem, device)) return true;
    return stem.size() == 4 &&
           (same_letters(stem.substr(0, 3), "com") || same_letters(stem.substr(0, 3), "lpt")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

bool send_all(plat::Socket socket, const std::string& data) {
    for (size_t sent = 0; sent < data.size();) {
        const int64_t n = plat::socket_send(socket, data.data() + sent, data.size() - sent);
        // A send of zero or less ends the attempt; partial sends loop until the whole request is
        // out.
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool fetch(const std::string& host, uint16_t port, const DownloadSlot& slot) {
    uint32_t address = 0;
    if (!plat::net_resolve(host, address)) return false;
    const plat::Socket socket = plat::tcp_connect(address, port, kConnectTimeoutMs);
    if (socket == plat::kNoSocket) return false;
    const std::string request = "GET " + slot.path + " HTTP/1.0\r\nHost: " + host +
                                "\r\nUser-Agent: DialgradRuvi/118\r\nConnection: close\r\n\r\n";
    // A response longer than the body plus header room fills the buffer, reception stops, and the
    // size check below fails.
    std::vector<char> buffer(slot.size + kHeaderRoom);
    const auto receive = [socket](char* data, size_t size, int timeout_ms) -> int64_t {
        if (!plat::socket_set_receive_timeout(socket, timeout_ms)) return plat::kSocketError;
        return plat::socket_recv(socket, data, size);
    };
    size_t got = 0;
    if (send_all(socket, request)) got = receive_response(receive, buffer, download_time_limit_ms(slot.size));
    plat::socket_close(socket);
    size_t offset = 0, body = 0;
    if (!http_response_body(std::span<const char>(buffer.data(), got), offset, body)) return false;
    const char* content = buffer.data() + offset;
    // The body must have exactly the expected size and hash to the expected value before anything
    // is written.
    if (body != slot.size || fnv1a(content, body) != slot.hash) return false;
    return plat::save_file_bytes(slot.file, content, body);
}

} // namespace

uint32_t download_time_limit_ms(uint32_t size) {
    // Integer division drops the partial block: 100,000 bytes make 6 whole 16 KiB blocks, so the
    // limit is 36,000 ms.
    return kBaseTimeLimitMs + size / kSlowestBytesPerSecond * 1000;
}

size_t receive_response(const ResponseReceiver& receive, std::span<char> buffer, uint32_t limit_ms) {
    const uint32_t start = plat::ticks_ms();
    size_t got = 0;
    while (got < buffer.size()) {
        const uint32_t elapsed = plat::ticks_ms() - start;
        if (elapsed >= limit_ms) break;
        // Each receive waits at most 15 s, and less as the overall limit runs out.
        const auto wait = static_cast<int>(std::min<uint32_t>(kReceiveTimeoutMs, limit_ms - elapsed));
        const int64_t n = receive(buffer.data() + got, buffer.size() - got, wait);
        // A result of zero or less ends the loop, and whatever arrived so far is returned.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

bool plain_file_name(std::string_view name) {
    // A name must be 1 to 100 bytes, neither start nor end with a space or dot, hold none of the
    // bytes rejected below, and not be a device name.
    if (name.empty() || name.size() > kMaxName) return false;
    for (const char c : {name.front(), name.back()})
        if (c == ' ' || c == '.') return false;
    const bool odd_character = std::any_of(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || b == 0x98 ||
               std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
    return !odd_character && !device_name(name);
}

bool http_response_body(std::span<const char> data, size_t& body_offset, size_t& body_size) {
    const std::string_view text(data.data(), data.size());
    const size_t blank = text.find("\r\n\r\n");
    // The blank line must exist and the response must be at least 12 bytes long before bytes 9 to
    // 11 are read as the status code, as in "HTTP/1.0 200".
    if (blank == std::string_view::npos || text.size() < 12 || text.substr(9, 3) != "200") return false;
    body_offset = blank + 4;
    body_size = text.size() - body_offset;
    return true;
}

struct DownloadQueue::Shared {
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool signalled = false, stopping = false, worker_running = false;
    std::string host = "127.0.0.1";
    uint16_t port = 80;
    std::string folder;
    std::array<DownloadSlot, kSlots> slots{};
    int used = 0;

    // The next queued slot, marked Fetching, with the host to fetch it from; false when none.
    bool take_next(DownloadSlot& job, int& index, std::string& from, uint16_t& from_port) {
        for (index = 0; index < used; ++index) {
            DownloadSlot& slot = slots[static_cast<size_t>(index)];
            if (slot.status != DownloadStatus::Queued) continue;
            slot.status = DownloadStatus::Fetching;
            // The job, host and port are copied under the lock, so the fetch can run unlocked
            // without a later configure or enqueue changing them underneath.
            job = slot;
            from = host;
            from_port = port;
            return true;
        }
        return false;
    }

    static void run(std::shared_ptr<Shared> self) {
        std::unique_lock lock(self->mutex);
        while (!self->stopping) {
            DownloadSlot job;
            int index = 0;
            std::string from;
            uint16_t from_port = 0;
            if (!self->take_next(job, index, from, from_port)) {
                // Waits up to 2 s or until signalled, then looks again; stopping is checked only
                // between fetches, so a fetch in progress runs to its end.
                self->wake.wait_for(lock, std::chrono::milliseconds(kIdleWaitMs),
                                    [&] { return self->signalled; });
                self->signalled = false;
                continue;
            }
            lock.unlock();
            const bool good = fetch(from, from_port, job);
            lock.lock();
            // The slot cannot have been reused in the meantime, because release frees only Done or
            // Failed slots and enqueue takes only Free ones.
            self->slots[static_cast<size_t>(index)].status =
                good ? DownloadStatus::Done : DownloadStatus::Failed;
        }
    }

    bool start_worker() {
        if (worker_running) return true;
        try {
            // The thread gets its own shared_ptr to Shared, so the block outlives the
            // DownloadQueue.
            std::thread(run, std::shared_ptr<Shared>(self_ref)).detach();
        } catch (const std::system_error&) {
            return false;
        }
        // worker_running is set only after the thread has started, so a failed start is tried
        // again on the next enqueue.
        worker_running = true;
        return true;
    }

    std::weak_ptr<Shared> self_ref;
};

DownloadQueue::DownloadQueue() : shared_(std::make_shared<Shared>()) {
    shared_->self_ref = shared_;
}

DownloadQueue::~DownloadQueue() {
    std::lock_guard lock(shared_->mutex);
    // The worker sees stopping when its wait returns or after its current fetch, and then exits.
    shared_->stopping = true;
    shared_->signalled = true;
    shared_->wake.notify_all();
}

void DownloadQueue::configure(const std::string& host, uint16_t port, const std::string& folder) {
    std::lock_guard lock(shared_->mutex);
    shared_->host = host;
    shared_->port = port;
    shared_->folder = folder;
}

int DownloadQueue::enqueue(const std::string& path, const std::string& name, uint32_t size, uint32_t hash) {
    // Rejects sizes of 0 or above kMaxSize, and any path or name that could not be sent or saved
    // as it stands.
    if (size < 1 || size > kMaxSize || !plain_request_path(path) || !plain_file_name(name)) return -1;
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    std::string file;
    if (s.folder.empty() || !plat::path_join(file, s.folder, name)) return -1;
    if (!s.start_worker()) return -1;
    int index = 0;
    while (index < s.used && s.slots[static_cast<size_t>(index)].status != DownloadStatus::Free) ++index;
    if (index == s.used) {
        if (s.used == kSlots) return -1;
        ++s.used;
    }
    s.slots[static_cast<size_t>(index)] = DownloadSlot{path, file, size, hash, DownloadStatus::Queued};
    // signalled makes the worker's wait return at once instead of after its idle timeout.
    s.signalled = true;
    s.wake.notify_one();
    return index;
}

DownloadStatus DownloadQueue::status(int slot) const {
    if (slot < 0 || slot >= kSlots) return DownloadStatus::Failed;
    std::lock_guard lock(shared_->mutex);
    return shared_->slots[static_cast<size_t>(slot)].status;
}

DownloadSlot DownloadQueue::release(int slot) {
    if (slot < 0 || slot >= kSlots) return {};
    std::lock_guard lock(shared_->mutex);
    DownloadSlot& s = shared_->slots[static_cast<size_t>(slot)];
    const DownloadSlot record = s;
    // Queued and Fetching slots are returned as they are but stay taken.
    if (s.status == DownloadStatus::Done || s.status == DownloadStatus::Failed)
        s.status = DownloadStatus::Free;
    return record;
}

int download_enqueue(GameState& game, const std::string& path, const std::string& name, uint32_t size,
                     uint32_t hash) {
    if (!game.link.sockets_ready) return -1;
    return game.link.downloads.enqueue(path, name, size, hash);
}

DownloadStatus download_status(const GameState& game, int slot) {
    return game.link.downloads.status(slot);
}

DownloadSlot download_release(GameState& game, int slot) {
    return game.link.downloads.release(slot);
}
