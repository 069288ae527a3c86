/*
 * Runs the server link as a state machine driven by `link_pump` each frame: Offline, Connecting,
 * Connected and RetryWait. `start_attempt` has the transport connect on a detached thread, which
 * leaves its socket in the shared `LinkHandover` under a generation number. Each frame in
 * Connecting, `finish_attempt` polls the handover and on success greets the server. While
 * connected, `pump_connected` receives and dispatches within a frame budget, sends pings, drops
 * the link after a long silence, and flushes the send queue. `drop` closes everything and
 * schedules a retry after a back-off that doubles up to 8 s.
 */
#include "game/net/link.h"

#include "game/app/settings.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

namespace {

// The back-off runs 1, 2, 4, 8, 8… seconds. A connect thread that cannot be started is retried
// after a fixed 5 s instead.
constexpr double kMaxBackoff = 8, kThreadRetrySeconds = 5;
constexpr double kPingSeconds = 15, kSilenceSeconds = 100, kLossAnnounceSeconds = 10;
constexpr int kConnectTimeoutMs = 10000;

class SystemTransport final : public LinkTransport {
  public:
    // The thread holds its own copy of the `shared_ptr`, so the handover outlives the link if the
    // thread is still connecting when the link goes away.
    bool start_connect(std::shared_ptr<LinkHandover> handover, uint32_t generation, const std::string& host,
                       uint16_t port) override {
        try {
            std::thread([handover, generation, host, port] {
                uint32_t address = 0;
                plat::Socket socket = plat::kNoSocket;
                if (plat::net_resolve(host, address))
                    socket = plat::tcp_connect(address, port, kConnectTimeoutMs);
                // A result the handover refuses belongs to a superseded attempt, so the thread
                // closes that socket itself.
                if (!handover->publish(generation, socket)) plat::socket_close(socket);
            }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    bool set_nonblocking(plat::Socket socket) override { return plat::socket_set_nonblocking(socket); }
    int64_t send(plat::Socket socket, const char* data, size_t size) override {
        return plat::socket_send(socket, data, size);
    }
    int64_t recv(plat::Socket socket, char* buffer, size_t size) override {
        return plat::socket_recv(socket, buffer, size);
    }
    void close(plat::Socket socket) override { plat::socket_close(socket); }
    uint32_t ticks_ms() override { return plat::ticks_ms(); }
};

LinkTransport& io(ServerLink& link) {
    return link.transport ? *link.transport : system_transport();
}

// The handle is reset, so a second call on the same handle does nothing.
void close_socket(ServerLink& link, plat::Socket& socket) {
    if (socket != plat::kNoSocket) io(link).close(socket);
    socket = plat::kNoSocket;
}

// Raising the generation makes any older thread's result be refused. A socket that an older
// attempt published but nobody took comes back as `stale` and is closed here.
void start_attempt(ServerLink& link) {
    plat::Socket stale = plat::kNoSocket;
    const uint32_t generation = link.handover->begin_attempt(stale);
    close_socket(link, stale);
    link.state = LinkConnecting;
    if (io(link).start_connect(link.handover, generation, link.host, link.port)) return;
    link.state = LinkRetryWait;
    link.retry_countdown = kThreadRetrySeconds;
    ++link.failures;
}

// Setting `loss_time` starts the 10 s wait before the loss is announced in the chat.
void on_disconnect(GameState& game) {
    clear_players(game);
    passport_forget_request(game);
    game.link.loss_announced = false;
    game.link.loss_time = game.world.running_time;
    if (game.world.presence_room == 1) game.world.presence_room = 3;
}

// The LinkConnected check must come before the state changes. A failed connect, still in
// Connecting, therefore skips the disconnect handling, which runs only for a link that was up.
// With retry, the wait uses the current back-off, and the back-off then doubles.
void drop(GameState& game, bool retry) {
    ServerLink& link = game.link;
    close_socket(link, link.socket);
    link.reader.clear();
    link.send_queue.clear();
    if (link.state == LinkConnected) on_disconnect(game);
    if (!retry) {
        link.state = LinkOffline;
        return;
    }
    link.state = LinkRetryWait;
    link.retry_countdown = link.backoff;
    link.backoff = std::min(2 * link.backoff, kMaxBackoff);
    ++link.failures;
}

void greet(GameState& game) {
    game.app.last_announced_at_pc = -1;
    const std::string build = std::to_string(kGameBuild);
    send_message(game, {"HELLO", "DGC/1", build, "win32"});
    if (!game.app.session_token.empty())
        send_message(game, {"TOKEN", game.app.session_token});
    else
        send_message(game, {"GUEST", game.app.session_guest});
    dialup_on_server_session(game);
}

// While the thread has not published, `take` is false and the link stays in Connecting for the
// next frame. A failed connect (kNoSocket) and a socket that cannot be made non-blocking are both
// retried with back-off.
void finish_attempt(GameState& game) {
    ServerLink& link = game.link;
    plat::Socket socket = plat::kNoSocket;
    if (!link.handover->take(socket)) return;
    if (socket == plat::kNoSocket || !io(link).set_nonblocking(socket)) {
        close_socket(link, socket);
        drop(game, true);
        return;
    }
    link.socket = socket;
    link.reader.clear();
    link.send_queue.clear();
    link.silence = link.ping_timer = 0;
    link.failures = 0;
    // The state must be Connected before `greet`, because `send_fields` drops lines on any other
    // state.
    link.state = LinkConnected;
    link.backoff = 1;
    greet(game);
}

// Dispatches the lines already received, then reads and dispatches more, within this frame's
// budget of lines and bytes: a server that streams without pause cannot hold the frame, and what is
// left waits in the buffer or the socket for the next frame. False when the link is no longer
// connected.
bool receive_some(GameState& game) {
    ServerLink& link = game.link;
    size_t bytes_left = ServerLink::kReceivePerFrame;
    int lines_left = ServerLink::kLinesPerFrame;
    for (;;) {
        std::string_view raw;
        while (lines_left > 0 && link.reader.next(raw)) {
            --lines_left;
            link_dispatch(game, link.decoder.decode(raw));
            // A handler can drop or stop the link, so the state is checked after every line.
            if (link.state != LinkConnected) return false;
        }
        if (link.reader.overflow()) {
            drop(game, true);
            return false;
        }
        if (lines_left == 0 || bytes_left == 0) return true;
        const std::span<char> space = link.reader.space();
        // A full buffer with no complete line in it counts as an error and drops the link. Each
        // recv is capped by the bytes left, so one frame never takes more than `kReceivePerFrame`.
        const int64_t got =
            space.empty() ? plat::kSocketError
                          : io(link).recv(link.socket, space.data(), std::min(space.size(), bytes_left));
        if (got == plat::kSocketWouldBlock) return true;
        // 0 means the peer closed. Like an error, it drops the link and retries.
        if (got <= 0) {
            drop(game, true);
            return false;
        }
        link.reader.received(static_cast<size_t>(got));
        bytes_left -= static_cast<size_t>(got);
        link.silence = 0;
    }
}

// A partial send removes only the bytes taken. On would-block the rest waits for the next frame.
void flush(GameState& game) {
    ServerLink& link = game.link;
    while (!link.send_queue.empty()) {
        const int64_t sent = io(link).send(link.socket, link.send_queue.data(), link.send_queue.size());
        if (sent == plat::kSocketWouldBlock) return;
        if (sent <= 0) {
            drop(game, true);
            return;
        }
        link.send_queue.erase(0, static_cast<size_t>(sent));
    }
}

void pump_connected(GameState& game, double dt) {
    ServerLink& link = game.link;
    // False means the link was dropped, so the timers and the flush are skipped.
    if (!receive_some(game)) return;
    // `silence` grows every frame and is reset in `receive_some` only when bytes arrive. After 100
    // s with no bytes the link is dropped.
    link.silence += dt;
    link.ping_timer += dt;
    if (link.ping_timer > kPingSeconds) {
        link.ping_timer = 0;
        // 16 bytes hold any 32-bit tick in decimal (at most 10 digits) plus the terminator.
        char tick[16];
        std::snprintf(tick, sizeof tick, "%u", static_cast<unsigned>(io(link).ticks_ms()));
        send_message(game, {"PING", tick});
    }
    if (link.silence > kSilenceSeconds) {
        drop(game, true);
        return;
    }
    // The ping is queued before the flush, so it goes out in the same frame.
    flush(game);
}

void announce_loss(GameState& game) {
    ServerLink& link = game.link;
    // The loss is announced once, only after a connection was lost and only while the link is
    // still down. `on_disconnect` clears the flag for the next loss.
    if (link.loss_time < 0 || link.loss_announced || link.state == LinkConnected) return;
    if (game.world.running_time - link.loss_time <= kLossAnnounceSeconds) return;
    add_system_chat_line(game, "Нет связи с сервером. Переподключаемся сами — можно играть дальше.",
                         kSystemOrange);
    link.loss_announced = true;
}

} // namespace

uint32_t LinkHandover::begin_attempt(plat::Socket& stale) {
    cancel(stale);
    std::lock_guard lock(mutex_);
    return generation_;
}

// A published socket nobody took is handed back in `stale`. Any thread of an older generation then
// has its `publish` refused.
void LinkHandover::cancel(plat::Socket& stale) {
    std::lock_guard lock(mutex_);
    ++generation_;
    stale = done_ ? socket_ : plat::kNoSocket;
    done_ = false;
    socket_ = plat::kNoSocket;
}

bool LinkHandover::publish(uint32_t generation, plat::Socket socket) {
    std::lock_guard lock(mutex_);
    // Only the first result of the current generation is kept.
    if (generation != generation_ || done_) return false;
    socket_ = socket;
    done_ = true;
    return true;
}

bool LinkHandover::take(plat::Socket& socket) {
    std::lock_guard lock(mutex_);
    // `take` clears `done_`, so each result is taken at most once.
    if (!done_) return false;
    socket = socket_;
    done_ = false;
    socket_ = plat::kNoSocket;
    return true;
}

LinkTransport& system_transport() {
    static SystemTransport transport;
    return transport;
}

void link_configure(ServerLink& link, const std::string& settings_path) {
    // The host is cut to 63 characters. A port outside 1..65535, such as 0 or 70000, falls back to
    // the default.
    link.host = plat::ini_get(settings_path, "net", "host", "127.0.0.1").substr(0, 63);
    const auto port_setting = [&](const char* key, int fallback) {
        const int value = plat::ini_get_int(settings_path, "net", key, fallback);
        return static_cast<uint16_t>(value > 0 && value < 65536 ? value : fallback);
    };
    link.port = port_setting("port", 2001);
    link.http_port = port_setting("httpport", 80);
}

void link_start(GameState& game) {
    ServerLink& link = game.link;
    if (!game.app.settings_path.empty()) link_configure(link, game.app.settings_path);
    link.send_queue.reserve(ServerLink::kSendQueue);
    link.sockets_ready = true; // POSIX sockets need no start-up
    std::string cache;
    // Without a data folder the cache path stays empty, and the download queue then refuses every
    // request.
    if (!game.app.data_folder.empty()) data_path(game.app, "cache", cache);
    // This runs after `link_configure`, so downloads use the configured host with the HTTP port.
    link.downloads.configure(link.host, link.http_port, cache);
    link.backoff = 1;
    link.failures = 0;
    start_attempt(link);
}

void link_service(GameState& game, float dt) {
    link_pump(game, dt);
    announce_loss(game);
}

void link_pump(GameState& game, double dt) {
    ServerLink& link = game.link;
    switch (link.state) {
        case LinkConnecting:
            finish_attempt(game);
            break;
        case LinkRetryWait:
            link.retry_countdown -= dt;
            // The countdown starts at the back-off or at 5 s. The next attempt starts on the first
            // frame it reaches zero or below.
            if (link.retry_countdown <= 0) start_attempt(link);
            break;
        case LinkConnected:
            pump_connected(game, dt);
            break;
        case LinkOffline:
            break;
    }
}

LinkState link_state(const GameState& game) {
    return game.link.state;
}

bool link_up(const GameState& game) {
    return game.link.state == LinkConnected;
}

int link_failures(const GameState& game) {
    return game.link.failures;
}

size_t queued_bytes(const GameState& game) {
    return game.link.state == LinkConnected ? game.link.send_queue.size() : 0;
}

// This is ignored while connecting or connected. `failures` is kept; only the back-off is reset.
void link_reconnect(GameState& game) {
    ServerLink& link = game.link;
    if (!link.sockets_ready || (link.state != LinkOffline && link.state != LinkRetryWait)) return;
    link.backoff = 1;
    start_attempt(link);
}

void link_stop(GameState& game) {
    ServerLink& link = game.link;
    plat::Socket stale = plat::kNoSocket;
    // Cancelling first makes a thread still connecting have its result refused, so nothing
    // reconnects after the stop.
    link.handover->cancel(stale);
    close_socket(link, stale);
    drop(game, false);
}

void send_fields(GameState& game, std::span<const std::string_view> fields) {
    ServerLink& link = game.link;
    if (link.state != LinkConnected) return;
    const size_t size = dgc::encode_line(fields, link.line_buffer);
    // A line that does not fit in the 65536-byte queue is dropped whole, never queued in part.
    if (link.send_queue.size() + size > ServerLink::kSendQueue) return;
    link.send_queue.append(link.line_buffer.data(), size);
}

void send_message(GameState& game, std::initializer_list<std::string_view> fields) {
    // The span points into the initializer list, which lives only for this call.
    send_fields(game, std::span(fields.begin(), fields.size()));
}

int players_online(const GameState& game) {
    return game.link.players_online;
}
