#include "net.h"

#include "log.h"
#include "worker_pool.h"

#include "common/dgc.h"

#include <asio.hpp>

#include <csignal>
#include <memory>
#include <unordered_map>

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

// The kernel's share of a client's backlog, fixed so a stalled client cannot tie up megabytes there.
constexpr int kSocketSendBuffer = 128 * 1024;
constexpr auto kCloseGrace = 5s; // to send what is queued and see the client close
constexpr auto kTickPeriod = 100ms;
constexpr auto kHttpTimeout = 10s; // to send the request head
constexpr auto kHttpSendTimeout = 120s;
constexpr size_t kHttpHeadLimit = 8192;
constexpr size_t kHttpConnections = 256;

bool open_acceptor(asio::io_context& io, tcp::acceptor& acceptor, const Endpoint& where, const char* what) {
    asio::error_code ec;
    tcp::resolver resolver(io);
    const auto found = resolver.resolve(where.host, std::to_string(where.port),
                                        tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) {
        LOG_ERROR("%s: cannot resolve %s: %s", what, where.host.c_str(), ec.message().c_str());
        return false;
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        LOG_ERROR("%s: cannot listen on %s:%u: %s", what, where.host.c_str(), where.port,
                  ec.message().c_str());
        return false;
    }
    const tcp::endpoint bound = acceptor.local_endpoint(ec);
    LOG_INFO("%s listening on %s:%u", what, bound.address().to_string().c_str(), bound.port());
    return true;
}

std::string peer_address(const tcp::socket& socket) {
    asio::error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    return ec ? std::string("?") : peer.address().to_string();
}

// Game connections: one Session each, lines in, queued bytes out.
class GameNetwork final : public Transport {
  public:
    GameNetwork(asio::io_context& io, size_t max_clients, size_t max_queued)
        : io_(io), acceptor_(io), max_clients_(max_clients), max_queued_(max_queued) {}

    void attach(GameServer& server) { server_ = &server; }
    bool listen(const Endpoint& where) {
        if (!open_acceptor(io_, acceptor_, where, "DGC/1")) return false;
        accept();
        return true;
    }
    void stop_accepting() {
        asio::error_code ignored;
        acceptor_.close(ignored);
    }

    void send(ClientId id, std::string_view bytes) override {
        const auto it = sessions_.find(id);
        if (it == sessions_.end()) return;
        const std::shared_ptr<Session>& s = it->second;
        if (s->closing) return;
        if (s->queued.size() + s->writing.size() + bytes.size() > max_queued_) {
            LOG_WARN("client %u does not read: disconnected", id);
            end(std::shared_ptr<Session>(s), true);
            return;
        }
        s->queued.append(bytes);
        if (!s->write_active && !s->in_flush_list) {
            s->in_flush_list = true;
            flush_list_.push_back(s);
            if (!flush_posted_) {
                flush_posted_ = true;
                asio::post(io_, [this] { flush(); });
            }
        }
    }

    void close(ClientId id) override {
        const auto it = sessions_.find(id);
        if (it == sessions_.end() || it->second->closing) return;
        const std::shared_ptr<Session> s = it->second;
        s->closing = true;
        s->close_timer.expires_after(kCloseGrace);
        s->close_timer.async_wait([this, s](asio::error_code ec) {
            if (!ec) end(s, false);
        });
        if (!s->write_active && !s->in_flush_list) write(s);
    }

  private:
    struct Session {
        Session(tcp::socket socket_, ClientId id_)
            : socket(std::move(socket_)), id(id_), reader(kClientLineLimit),
              close_timer(socket.get_executor()) {}
        tcp::socket socket;
        ClientId id;
        dgc::LineReader reader;
        std::string queued;  // lines not yet handed to the socket
        std::string writing; // the bytes of the write in progress
        bool write_active = false;
        bool in_flush_list = false;
        bool closing = false; // the server is done with it: send what is queued, then close
        bool dead = false;
        asio::steady_timer close_timer;
    };

    void accept() {
        acceptor_.async_accept([this](asio::error_code ec, tcp::socket socket) {
            if (!acceptor_.is_open()) return;
            if (ec) {
                LOG_WARN("accept failed: %s", ec.message().c_str());
                // Out of descriptors: wait a little instead of spinning.
                auto pause = std::make_shared<asio::steady_timer>(io_, 100ms);
                pause->async_wait([this, pause](asio::error_code) { accept(); });
                return;
            }
            if (sessions_.size() >= max_clients_) {
                LOG_WARN("connection from %s refused: %zu clients", peer_address(socket).c_str(),
                         sessions_.size());
            } else {
                socket.set_option(tcp::no_delay(true), ec);
                socket.set_option(asio::socket_base::send_buffer_size(kSocketSendBuffer), ec);
                const ClientId id = next_id_++;
                auto s = std::make_shared<Session>(std::move(socket), id);
                sessions_.emplace(id, s);
                server_->on_connect(id, peer_address(s->socket), Clock::now());
                read(s);
            }
            accept();
        });
    }

    void read(const std::shared_ptr<Session>& s) {
        const std::span<char> space = s->reader.space();
        s->socket.async_read_some(
            asio::buffer(space.data(), space.size()), [this, s](asio::error_code ec, size_t n) {
                if (s->dead) return;
                if (ec) {
                    if (!s->closing) LOG_DEBUG("client %u: %s", s->id, ec.message().c_str());
                    end(s, !s->closing);
                    return;
                }
                if (s->closing) {
                    // The server is done with it: what the client still sends is dropped.
                    s->reader = dgc::LineReader(64);
                    read(s);
                    return;
                }
                s->reader.received(n);
                const TimePoint now = Clock::now();
                std::string_view line;
                while (s->reader.next(line)) {
                    server_->on_line(s->id, line, now);
                    if (s->dead || s->closing) {
                        if (!s->dead) read(s);
                        return;
                    }
                }
                if (s->reader.overflow()) {
                    LOG_WARN("client %u sent a line longer than %zu bytes: disconnected", s->id,
                             kClientLineLimit);
                    end(s, true);
                    return;
                }
                read(s);
            });
    }

    void flush() {
        flush_posted_ = false;
        std::vector<std::shared_ptr<Session>> list;
        list.swap(flush_list_);
        for (const auto& s : list) {
            s->in_flush_list = false;
            if (!s->dead && !s->write_active) write(s);
        }
    }

    void write(const std::shared_ptr<Session>& s) {
        if (s->queued.empty()) {
            if (s->closing) {
                // All sent: tell the client we are done and wait for its close (or the timer).
                asio::error_code ignored;
                s->socket.shutdown(tcp::socket::shutdown_send, ignored);
            }
            return;
        }
        std::swap(s->queued, s->writing);
        s->write_active = true;
        asio::async_write(s->socket, asio::buffer(s->writing), [this, s](asio::error_code ec, size_t) {
            s->write_active = false;
            s->writing.clear();
            if (s->dead) return;
            if (ec) {
                end(s, !s->closing);
                return;
            }
            write(s);
        });
    }

    // Closes at once. `tell_server` when the server does not know yet.
    void end(const std::shared_ptr<Session>& s, bool tell_server) {
        if (s->dead) return;
        s->dead = true;
        asio::error_code ignored;
        s->socket.close(ignored);
        s->close_timer.cancel();
        sessions_.erase(s->id);
        if (tell_server && !s->closing)
            asio::post(io_, [this, id = s->id] { server_->on_disconnect(id, Clock::now()); });
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    size_t max_clients_;
    size_t max_queued_; // bytes waiting for one client before it counts as not reading
    GameServer* server_ = nullptr;
    ClientId next_id_ = 1;
    std::unordered_map<ClientId, std::shared_ptr<Session>> sessions_;
    std::vector<std::shared_ptr<Session>> flush_list_;
    bool flush_posted_ = false;
};

// The HTTP file service: read one request head, answer, close.
class HttpService {
  public:
    HttpService(asio::io_context& io, const FileStore& files) : io_(io), acceptor_(io), files_(files) {}

    bool listen(const Endpoint& where) {
        if (!open_acceptor(io_, acceptor_, where, "HTTP")) return false;
        accept();
        return true;
    }
    void stop() {
        asio::error_code ignored;
        acceptor_.close(ignored);
    }

  private:
    struct Connection {
        Connection(tcp::socket s, asio::io_context& io) : socket(std::move(s)), timer(io, kHttpTimeout) {}
        tcp::socket socket;
        asio::steady_timer timer;
        std::string received;
        char chunk[1024];
        HttpResponse response;
    };

    void accept() {
        acceptor_.async_accept([this](asio::error_code ec, tcp::socket socket) {
            if (!acceptor_.is_open()) return;
            if (!ec && open_ < kHttpConnections) {
                auto c = std::make_shared<Connection>(std::move(socket), io_);
                ++open_;
                c->timer.async_wait([c](asio::error_code e) {
                    if (!e) c->socket.close(e);
                });
                read(c);
            } else if (ec) {
                auto pause = std::make_shared<asio::steady_timer>(io_, 100ms);
                pause->async_wait([this, pause](asio::error_code) { accept(); });
                return;
            }
            accept();
        });
    }

    void read(const std::shared_ptr<Connection>& c) {
        c->socket.async_read_some(asio::buffer(c->chunk), [this, c](asio::error_code ec, size_t n) {
            if (ec) return finish(c);
            c->received.append(c->chunk, n);
            const size_t end = http_head_end(c->received);
            if (end == 0 && c->received.size() < kHttpHeadLimit) return read(c);
            c->response = http_respond(std::string_view(c->received).substr(0, end), files_);
            // The head came in time; the answer may take longer on a slow line.
            c->timer.expires_after(kHttpSendTimeout);
            c->timer.async_wait([c](asio::error_code e) {
                if (!e) c->socket.close(e);
            });
            LOG_DEBUG("http: %s from %s", c->response.head.substr(9, 3).c_str(),
                      peer_address(c->socket).c_str());
            std::vector<asio::const_buffer> buffers{asio::buffer(c->response.head)};
            if (c->response.body) buffers.push_back(asio::buffer(*c->response.body));
            asio::async_write(c->socket, buffers, [this, c](asio::error_code, size_t) { finish(c); });
        });
    }

    // Every connection ends here exactly once: after its answer, an error, or the timer.
    void finish(const std::shared_ptr<Connection>& c) {
        asio::error_code ignored;
        if (c->socket.is_open()) {
            c->socket.shutdown(tcp::socket::shutdown_both, ignored);
            c->socket.close(ignored);
        }
        c->timer.cancel();
        --open_;
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    const FileStore& files_;
    size_t open_ = 0;
};

// Calls the server every 100 ms on a fixed grid; a late tick is caught up, not repeated.
class Ticker {
  public:
    Ticker(asio::io_context& io, GameServer& server) : timer_(io), server_(server), start_(Clock::now()) {}
    void start() { schedule(); }
    void stop() { timer_.cancel(); }

  private:
    void schedule() {
        timer_.expires_at(start_ + tick_ * kTickPeriod);
        timer_.async_wait([this](asio::error_code ec) {
            if (ec) return;
            const TimePoint now = Clock::now();
            tick_ = std::max<uint64_t>(tick_, static_cast<uint64_t>((now - start_) / kTickPeriod));
            server_.on_tick(tick_, now);
            ++tick_;
            schedule();
        });
    }

    asio::steady_timer timer_;
    GameServer& server_;
    TimePoint start_;
    uint64_t tick_ = 1;
};

} // namespace

int run_server(const Config& config, const ServerSettings& settings, Storage& storage,
               const ReservedNicks& reserved, const FileStore& files) {
    asio::io_context io(1);
    GameNetwork network(io, static_cast<size_t>(config.max_clients),
                        static_cast<size_t>(config.send_queue_kib) << 10);
    GameServer* server_ptr = nullptr;
    WorkerPool pool(static_cast<size_t>(config.workers), 64, [&io, &server_ptr](std::function<void()> done) {
        asio::post(io,
                   [&server_ptr, done = std::move(done)] { server_ptr->on_completion(done, Clock::now()); });
    });
    GameServer server(network, storage, pool, reserved, settings, Clock::now());
    server_ptr = &server;
    network.attach(server);

    HttpService http(io, files);
    if (!network.listen(config.listen)) return 1;
    if (config.http_listen && !http.listen(*config.http_listen)) return 1;
    Ticker ticker(io, server);
    ticker.start();

    asio::signal_set signals(io, SIGINT, SIGTERM);
    asio::steady_timer stop_timer(io);
    signals.async_wait([&](asio::error_code ec, int signal) {
        if (ec) return;
        LOG_INFO("signal %d: stopping", signal);
        network.stop_accepting();
        http.stop();
        ticker.stop();
        server.shutdown(Clock::now());
        // Give the goodbyes a moment to leave; a second signal stops at once.
        stop_timer.expires_after(1500ms);
        stop_timer.async_wait([&io](asio::error_code) { io.stop(); });
        signals.async_wait([&io](asio::error_code e, int) {
            if (!e) io.stop();
        });
    });

    LOG_INFO("server started: game clock %.0f s at rate %g", server.game_seconds(Clock::now()),
             settings.clock_rate);
    io.run();
    LOG_INFO("server stopped");
    return 0;
}
