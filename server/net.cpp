#include "net.h"

#include "address.h"
#include "log.h"
#include "worker_pool.h"

#include "common/dgc.h"

#include <asio.hpp>

#include <algorithm>
#include <csignal>
#include <deque>
#include <memory>
#include <unordered_map>

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

// The kernel's share of a client's backlog, fixed so a stalled client cannot tie up megabytes there.
constexpr int kSocketSendBuffer = 128 * 1024;
constexpr auto kCloseGrace = 5s; // to send what is queued and see the client close
constexpr auto kTickPeriod = 100ms;
constexpr auto kHttpFirstLineTimeout = 3s; // to send the request line
constexpr auto kHttpTimeout = 10s;         // to send the whole request head
constexpr auto kHttpSendTimeout = 120s;
constexpr size_t kHttpHeadLimit = 8192;
constexpr auto kFlushGap = 2ms;   // from a quiet spell to the first sends
constexpr size_t kFlushTurn = 16; // clients served between two looks at the input
constexpr size_t kHttpConnections = 256;
constexpr size_t kHttpPerAddress = 8;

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

// The key per-address limits count by.
std::string peer_key(const tcp::socket& socket) {
    asio::error_code ec;
    const asio::ip::address a = socket.remote_endpoint(ec).address();
    if (ec) return "?";
    if (a.is_v4()) {
        const auto bytes = a.to_v4().to_bytes();
        return address_key(bytes);
    }
    const auto bytes = a.to_v6().to_bytes();
    return address_key(bytes);
}

// Counts open connections per address key.
class AddressCounts {
  public:
    explicit AddressCounts(size_t limit) : limit_(limit) {}
    // Counts one more unless the key is at its limit.
    bool take(const std::string& key) {
        size_t& n = counts_[key];
        if (n >= limit_) return false;
        ++n;
        return true;
    }
    void give_back(const std::string& key) {
        const auto it = counts_.find(key);
        if (it != counts_.end() && --it->second == 0) counts_.erase(it);
    }

  private:
    size_t limit_;
    std::unordered_map<std::string, size_t> counts_;
};

// Writes a last line to a connection that is not taken on, then closes it.
void refuse_connection(tcp::socket socket, const char* text) {
    struct Refusal {
        tcp::socket socket;
        std::string line;
    };
    auto r = std::make_shared<Refusal>(Refusal{std::move(socket), dgc::encode_line({"BYE", "busy", text})});
    asio::async_write(r->socket, asio::buffer(r->line), [r](asio::error_code, size_t) {
        asio::error_code ignored;
        r->socket.shutdown(tcp::socket::shutdown_both, ignored);
        r->socket.close(ignored);
    });
}

struct GameLimits {
    size_t max_clients;
    size_t per_address;
    size_t max_queued;          // bytes waiting for one client before it counts as not reading
    size_t send_budget;         // bytes waiting for all clients together
    std::chrono::seconds stall; // a client that takes nothing for this long does not read
};

// Game connections: one Session each, lines in, queued bytes out.
class GameNetwork final : public Transport {
  public:
    GameNetwork(asio::io_context& io, const GameLimits& limits)
        : io_(io), acceptor_(io), sweep_timer_(io), limits_(limits), per_address_(limits.per_address),
          flush_timer_(io) {}

    void attach(GameServer& server) { server_ = &server; }
    bool listen(const Endpoint& where) {
        if (!open_acceptor(io_, acceptor_, where, "DGC/1")) return false;
        accept();
        sweep();
        return true;
    }
    void stop_accepting() {
        asio::error_code ignored;
        acceptor_.close(ignored);
        sweep_timer_.cancel();
    }

    void send(ClientId id, std::string_view bytes) override {
        const auto it = sessions_.find(id);
        if (it == sessions_.end()) return;
        Session& s = *it->second;
        if (s.closing) return;
        if (s.pending() + bytes.size() > limits_.max_queued) {
            LOG_WARN("client %u does not read: disconnected", id);
            end(it->second, true);
            return;
        }
        s.queued.append(bytes);
        queued_total_ += bytes.size();
        if (!s.write_active && !s.in_flush_list) {
            s.in_flush_list = true;
            flush_list_.push_back(it->second);
            schedule_flush();
        }
        if (queued_total_ > limits_.send_budget) shed();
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
        Session(tcp::socket socket_, ClientId id_, std::string key_)
            : socket(std::move(socket_)), id(id_), key(std::move(key_)), reader(kClientLineLimit),
              close_timer(socket.get_executor()) {}
        size_t pending() const { return queued.size() + writing.size() - written; }

        tcp::socket socket;
        ClientId id;
        std::string key; // address key
        dgc::LineReader reader;
        std::string queued;         // lines not yet handed to the socket
        std::string writing;        // the bytes of the write in progress
        size_t written = 0;         // of `writing`
        uint64_t sent = 0;          // bytes the socket has taken, in all
        uint64_t sent_at_sweep = 0; // as the last sweep saw it
        int stalled_sweeps = 0;     // sweeps in a row that saw data waiting and none taken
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
            std::string key = peer_key(socket);
            if (sessions_.size() >= limits_.max_clients) {
                LOG_WARN("connection from %s refused: %zu clients", peer_address(socket).c_str(),
                         sessions_.size());
                refuse_connection(std::move(socket), "Сервер переполнен. Попробуйте подключиться позже.");
            } else if (!per_address_.take(key)) {
                LOG_DEBUG("connection from %s refused: too many from %s", peer_address(socket).c_str(),
                          key.c_str());
                refuse_connection(std::move(socket), "С вашего адреса открыто слишком много подключений.");
            } else {
                socket.set_option(tcp::no_delay(true), ec);
                socket.set_option(asio::socket_base::send_buffer_size(kSocketSendBuffer), ec);
                socket.non_blocking(true, ec);
                const ClientId id =
                    ids_.take([this](ClientId c) { return sessions_.count(c) || server_->has_client(c); });
                auto s = std::make_shared<Session>(std::move(socket), id, std::move(key));
                sessions_.emplace(id, s);
                server_->on_connect(id, peer_address(s->socket), s->key, Clock::now());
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

    // Lines queued for a client go out together. The clients with something queued wait their
    // turn in one queue, served a few at a time so that input is read between the sends: a line
    // that arrives meanwhile still reaches the clients whose turn has not come, and each client
    // gets one send of all its lines per pass. After a quiet spell the first pass waits kFlushGap,
    // so a burst of lines also goes out as one send.
    void schedule_flush() {
        if (flush_scheduled_) return;
        flush_scheduled_ = true;
        const TimePoint due = last_drained_ + kFlushGap;
        if (Clock::now() >= due) {
            asio::post(io_, [this] { flush(); });
        } else {
            flush_timer_.expires_at(due);
            flush_timer_.async_wait([this](asio::error_code ec) {
                if (!ec) flush();
            });
        }
    }

    void flush() {
        for (size_t i = 0; i < kFlushTurn && !flush_list_.empty(); ++i) {
            const std::shared_ptr<Session> s = std::move(flush_list_.front());
            flush_list_.pop_front();
            s->in_flush_list = false;
            if (!s->dead && !s->write_active) write(s);
        }
        if (flush_list_.empty()) {
            flush_scheduled_ = false;
            last_drained_ = Clock::now();
        } else {
            asio::post(io_, [this] { flush(); });
        }
    }

    // Hands the socket what it takes now; when it takes no more, waits until it can take some.
    // Writing directly, rather than through an asynchronous write per send, keeps a fan-out to a
    // thousand clients at one system call each.
    void write(const std::shared_ptr<Session>& s) {
        for (;;) {
            if (s->written == s->writing.size()) {
                s->writing.clear();
                s->written = 0;
                if (s->queued.empty()) {
                    if (s->closing) {
                        // All sent: tell the client we are done and wait for its close (or the timer).
                        asio::error_code ignored;
                        s->socket.shutdown(tcp::socket::shutdown_send, ignored);
                    }
                    return;
                }
                std::swap(s->queued, s->writing);
            }
            asio::error_code ec;
            const size_t n = s->socket.write_some(
                asio::buffer(s->writing.data() + s->written, s->writing.size() - s->written), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) break;
            if (ec) {
                end(s, !s->closing);
                return;
            }
            s->written += n;
            s->sent += n;
            queued_total_ -= n;
        }
        s->write_active = true;
        s->socket.async_wait(tcp::socket::wait_write, [this, s](asio::error_code ec) {
            s->write_active = false;
            if (s->dead) return;
            if (ec) {
                end(s, !s->closing);
                return;
            }
            write(s);
        });
    }

    // Over the budget for all queues: the clients with the longest queues go first, until a quarter
    // of the budget is free again.
    void shed() {
        std::vector<std::shared_ptr<Session>> backlog;
        for (const auto& [id, s] : sessions_)
            if (s->pending() > 0 && !s->closing) backlog.push_back(s);
        std::sort(backlog.begin(), backlog.end(),
                  [](const auto& a, const auto& b) { return a->pending() > b->pending(); });
        for (const auto& s : backlog) {
            if (queued_total_ <= limits_.send_budget / 4 * 3) break;
            LOG_WARN("client %u does not read (%zu bytes waiting, send budget full): disconnected", s->id,
                     s->pending());
            end(s, true);
        }
    }

    // Once a second: a client whose data has not moved for a while does not read.
    void sweep() {
        sweep_timer_.expires_after(1s);
        sweep_timer_.async_wait([this](asio::error_code ec) {
            if (ec) return;
            std::vector<std::shared_ptr<Session>> stalled;
            for (const auto& [id, s] : sessions_) {
                const bool stuck = s->pending() > 0 && s->sent == s->sent_at_sweep && !s->closing;
                s->stalled_sweeps = stuck ? s->stalled_sweeps + 1 : 0;
                s->sent_at_sweep = s->sent;
                if (s->stalled_sweeps > limits_.stall.count()) stalled.push_back(s);
            }
            for (const auto& s : stalled) {
                LOG_WARN("client %u does not read (nothing taken for %lld s): disconnected", s->id,
                         static_cast<long long>(limits_.stall.count()));
                end(s, true);
            }
            sweep();
        });
    }

    // Closes at once. `tell_server` when the server does not know yet. Takes its own reference: the
    // caller's may be the one in `sessions_`, which goes with the erase.
    void end(std::shared_ptr<Session> s, bool tell_server) {
        if (s->dead) return;
        s->dead = true;
        queued_total_ -= s->pending();
        asio::error_code ignored;
        s->socket.close(ignored);
        s->close_timer.cancel();
        sessions_.erase(s->id);
        per_address_.give_back(s->key);
        if (tell_server && !s->closing)
            asio::post(io_, [this, id = s->id] { server_->on_disconnect(id, Clock::now()); });
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    asio::steady_timer sweep_timer_;
    GameLimits limits_;
    AddressCounts per_address_;
    size_t queued_total_ = 0;
    GameServer* server_ = nullptr;
    ClientIds ids_;
    std::unordered_map<ClientId, std::shared_ptr<Session>> sessions_;
    std::deque<std::shared_ptr<Session>> flush_list_;
    asio::steady_timer flush_timer_;
    bool flush_scheduled_ = false;
    TimePoint last_drained_{};
};

// The HTTP file service: read one request head, answer, close.
class HttpService {
  public:
    HttpService(asio::io_context& io, const FileStore& files)
        : io_(io), acceptor_(io), files_(files), per_address_(kHttpPerAddress) {}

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
        Connection(tcp::socket s, asio::io_context& io, std::string key_)
            : socket(std::move(s)), key(std::move(key_)), accepted(Clock::now()), timer(io) {}
        tcp::socket socket;
        std::string key;
        TimePoint accepted;
        asio::steady_timer timer;
        bool first_line = false;
        std::string received;
        char chunk[1024];
        HttpResponse response;
    };

    void accept() {
        acceptor_.async_accept([this](asio::error_code ec, tcp::socket socket) {
            if (!acceptor_.is_open()) return;
            if (ec) {
                auto pause = std::make_shared<asio::steady_timer>(io_, 100ms);
                pause->async_wait([this, pause](asio::error_code) { accept(); });
                return;
            }
            std::string key = peer_key(socket);
            if (open_ < kHttpConnections && per_address_.take(key)) {
                auto c = std::make_shared<Connection>(std::move(socket), io_, std::move(key));
                ++open_;
                close_at(c, c->accepted + kHttpFirstLineTimeout);
                read(c);
            } else {
                asio::error_code ignored;
                socket.close(ignored);
            }
            accept();
        });
    }

    // The connection is closed at `deadline` unless it has ended before.
    static void close_at(const std::shared_ptr<Connection>& c, TimePoint deadline) {
        c->timer.expires_at(deadline);
        c->timer.async_wait([c](asio::error_code e) {
            if (!e) c->socket.close(e);
        });
    }

    void read(const std::shared_ptr<Connection>& c) {
        c->socket.async_read_some(asio::buffer(c->chunk), [this, c](asio::error_code ec, size_t n) {
            if (ec) return finish(c);
            c->received.append(c->chunk, n);
            if (!c->first_line && c->received.find('\n') != std::string::npos) {
                // A real client sends its request line at once; the rest of the head may take longer.
                c->first_line = true;
                close_at(c, c->accepted + kHttpTimeout);
            }
            const size_t end = http_head_end(c->received);
            if (end == 0 && c->received.size() < kHttpHeadLimit) return read(c);
            c->response = http_respond(std::string_view(c->received).substr(0, end), files_);
            // The head came in time; the answer may take longer on a slow line.
            close_at(c, Clock::now() + kHttpSendTimeout);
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
        per_address_.give_back(c->key);
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    const FileStore& files_;
    size_t open_ = 0;
    AddressCounts per_address_;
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
    GameNetwork network(io, GameLimits{static_cast<size_t>(config.max_clients),
                                       static_cast<size_t>(config.max_per_address),
                                       static_cast<size_t>(config.send_queue_kib) << 10,
                                       static_cast<size_t>(config.send_budget_mib) << 20,
                                       std::chrono::seconds(config.send_stall_s)});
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
