// The server link: one TCP connection to the game server carrying DGC/1 lines. A short-lived thread
// resolves and connects each attempt; everything else (receiving, dispatching, sending, pings,
// the silence rule, back-off) runs on the main thread from the game update.
#pragma once

#include "common/dgc.h"
#include "game/net/download.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct GameState;

enum LinkState { LinkOffline, LinkConnecting, LinkConnected, LinkRetryWait };

// Where a connect thread leaves its socket. The attempt's generation travels with the socket, so the
// result of an attempt that a newer one (or a stop) has superseded is closed, never taken.
class LinkHandover {
  public:
    // Starts a new attempt and returns its generation; a result an older attempt left is handed back
    // in `stale` for closing.
    uint32_t begin_attempt(plat::Socket& stale);
    // Supersedes the attempt in flight without starting another (same `stale` rule).
    void cancel(plat::Socket& stale);
    // The connect thread's result (kNoSocket for a failure). False when the attempt has been
    // superseded: the caller closes its socket itself.
    bool publish(uint32_t generation, plat::Socket socket);
    // The current attempt's result once it is in: true, with `socket` set (kNoSocket: it failed).
    bool take(plat::Socket& socket);

  private:
    std::mutex mutex_;
    uint32_t generation_ = 0;
    bool done_ = false;
    plat::Socket socket_ = plat::kNoSocket;
};

// The socket work of the link; unit tests put a scripted fake in its place.
class LinkTransport {
  public:
    virtual ~LinkTransport() = default;
    // Runs one connect attempt in the background, ending with handover->publish(generation, ...).
    // False when the attempt could not be started.
    virtual bool start_connect(std::shared_ptr<LinkHandover> handover, uint32_t generation,
                               const std::string& host, uint16_t port) = 0;
    virtual bool set_nonblocking(plat::Socket socket) = 0;
    virtual int64_t send(plat::Socket socket, const char* data, size_t size) = 0;
    virtual int64_t recv(plat::Socket socket, char* buffer, size_t size) = 0;
    virtual void close(plat::Socket socket) = 0;
    // The system's millisecond tick, sent with PING.
    virtual uint32_t ticks_ms() = 0;
};
// Real sockets; connect attempts run on their own thread and give up after 10 s.
LinkTransport& system_transport();

struct UpdateOffer {
    std::string version; // at most 15 characters
    int build = 0;
    bool must_update = false;
    std::string address; // at most 95 characters
    std::string notes;   // at most 1,599 characters
    bool pending = false, already_tried = false;
};

struct ServerLink {
    std::vector<std::string> unhandled_seen; // names of lines no part of the game takes yet
    static constexpr size_t kReceiveBuffer = 98304, kDecodedLine = 65536, kSendQueue = 65536;
    // What one frame takes from the server at most: a receive buffer's worth of bytes (about 6 MB/s
    // at 60 frames) and 256 lines (a room's entries and chat history, the largest burst the server
    // sends at once, fit).
    static constexpr size_t kReceivePerFrame = kReceiveBuffer;
    static constexpr int kLinesPerFrame = 256;

    // Configuration (settings.ini, section net).
    std::string host = "127.0.0.1"; // at most 63 characters
    uint16_t port = 2001, http_port = 80;
    LinkTransport* transport = nullptr; // the system's when null
    bool sockets_ready = false;

    LinkState state = LinkOffline;
    plat::Socket socket = plat::kNoSocket;
    std::shared_ptr<LinkHandover> handover = std::make_shared<LinkHandover>();
    double backoff = 1, retry_countdown = 0;
    int failures = 0;
    double silence = 0, ping_timer = 0;
    dgc::LineReader reader{kReceiveBuffer};
    dgc::Decoder decoder{kDecodedLine};
    std::string send_queue; // encoded lines the socket has not taken yet
    std::array<char, dgc::kClientLimits.line_bytes> line_buffer{};

    // What the game-wide messages leave for the rest of the game.
    std::string last_server_text; // the last BYE's text, at most 199 characters
    int players_online = -1;      // -1 until the server says
    int own_id = -1;
    UpdateOffer update;
    double loss_time = -1; // running time when the link was lost; -1 while connected
    bool loss_announced = false;
    double last_correction = -1e9; // running time of the last accepted CORR
    long correction_threshold = 0;

    DownloadQueue downloads;

    // The banner.
    bool banner_collapsed = false;
    double banner_since = -1; // running time the banner first showed, -1 while not showing
};

// Reads section net of settings.ini: host, port and httpport.
void link_configure(ServerLink& link, const std::string& settings_path);
// Configures the link from the game's settings and starts the first attempt.
void link_start(GameState& game);
// The per-frame service: pumps the socket, dispatching the received lines within the frame's
// budget, then announces a loss.
void link_service(GameState& game, float dt);
void link_pump(GameState& game, double dt);

LinkState link_state(const GameState& game);
// Connected: requests may be sent.
bool link_up(const GameState& game);
int link_failures(const GameState& game);
size_t queued_bytes(const GameState& game);
// Only while offline or waiting to retry: starts an attempt at once with a 1 s back-off.
void link_reconnect(GameState& game);
// Stops for good: a connect in flight is discarded and nothing is retried.
void link_stop(GameState& game);

// Queues one line; dropped without notice while not connected or when the queue is full.
void send_message(GameState& game, std::initializer_list<std::string_view> fields);
void send_fields(GameState& game, std::span<const std::string_view> fields);

// After the server accepted a log-in or a guest entry: crash report, address, rejoin the room.
void after_entry(GameState& game);

// The full banner panel is up (the cursor stays visible for its buttons).
bool link_notice_showing(const GameState& game);
// Players on-line as the server last reported them; -1 while unknown.
int players_online(const GameState& game);
void draw_link_banner(GameState& game);

// [Internal: shared by the link's sources]
// Routes one received line to the handler of its message name.
void link_dispatch(GameState& game, const dgc::Line& line);
// A "Система" line in the chat in this colour.
inline constexpr uint32_t kSystemOrange = 0xFFA040, kSystemGreen = 0x60E060;
