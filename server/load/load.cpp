// dialgrad-load: scripted game clients against a server on this machine. They enter, join rooms,
// walk at the game's position rate and chat; the tool reports delivered lines per second and how
// late position batches and chat lines arrive. Loopback only, bounded in time, stops by itself.
#include "common/dgc.h"

#include <asio.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Defaults for the run; parse_options overwrites them from flag pairs and checks that crowd +
// users fits within clients. Clients take roles by index: the crowd first, then users, then idle
// ones.
struct Options {
    std::string host = "127.0.0.1";
    uint16_t port = 2001;
    // Clients beyond crowd + users are idle: they enter as guests and, since step acts only for
    // joined clients, send nothing more.
    int clients = 1000;
    int crowd = 200;        // guests in the airport, the room that is measured
    int users = 0;          // registered clients spread over the outdoor rooms
    double duration = 20;   // seconds measured
    bool move = true;       // walk at ten positions a second
    double chat_every = 0;  // seconds between one client's chat lines; 0 for none
    // schedule turns this into a cumulative target per 10 ms tick: at 400, tick 0 wants 4
    // connections and tick 9 wants 40.
    int connect_rate = 400; // new connections a second
};

// Printed when parsing fails or throws; main then exits with 2.
const char* const kUsage =
    "Usage: dialgrad-load [--server HOST:PORT] [--clients N] [--crowd N] [--users N] [--duration S]\n"
    "                     [--move 0|1] [--chat-every S] [--connect-rate N]\n"
    "  --server        the server, on this machine only (default 127.0.0.1:2001)\n"
    "  --clients       connections in all (default 1000)\n"
    "  --crowd         of them, guests who join the airport: the measured room (default 200)\n"
    "  --users         of them, registered players in yard, street, school and school yard (default 0;\n"
    "                  the server needs --reg-per-hour 0)\n"
    "  --duration      seconds measured, at most 600 (default 20)\n"
    "  --move          walk at ten positions a second (default 1)\n"
    "  --chat-every    seconds between one client's chat lines, 0 for none (default 0)\n"
    "  --connect-rate  new connections a second (default 400)\n";

// Latencies in 10 us buckets up to 2 s; later ones count in the last bucket.
class Histogram {
  public:
    // Negative values count in bucket 0. Example: 25 us gives 2.5, which truncates to bucket 2;
    // anything of 2 s or more lands in bucket 199999. max_ keeps the unbucketed value.
    void add(double seconds) {
        const auto b = static_cast<size_t>(std::max(0.0, seconds) / kBucket);
        ++buckets_[std::min(b, buckets_.size() - 1)];
        ++count_;
        max_ = std::max(max_, seconds);
    }
    // Walks the buckets until the running count reaches ceil(p * count) and returns that bucket's
    // upper edge, so results are high by up to 10 us. With 10 samples and p = 0.99, the target is
    // 10, which is the last sample. An empty histogram gives 0.
    double percentile(double p) const {
        if (count_ == 0) return 0;
        const auto target = static_cast<uint64_t>(std::ceil(p * static_cast<double>(count_)));
        uint64_t seen = 0;
        for (size_t i = 0; i < buckets_.size(); ++i)
            if ((seen += buckets_[i]) >= target) return (static_cast<double>(i) + 1) * kBucket;
        return max_;
    }
    uint64_t count() const { return count_; }
    double max() const { return max_; }

  private:
    static constexpr double kBucket = 10e-6;
    // 200000 buckets of 10 us cover 2 s.
    std::vector<uint32_t> buckets_ = std::vector<uint32_t>(200000);
    uint64_t count_ = 0;
    double max_ = 0;
};

enum class Role { Crowd, User, Idle };

// One sent position in centimetres and when it was sent. A default slot has a zero time, and
// on_batch skips such slots.
struct Sent {
    int x, z;
    Clock::time_point when;
};

// One connection and its script state. Load owns each Client through unique_ptr, so the references
// and raw pointers held by pending handlers stay valid while clients_ grows.
struct Client {
    Client(asio::io_context& io, int index_, Role role_)
        : socket(io), index(index_), role(role_), reader(98304) {}
    tcp::socket socket;
    int index;
    Role role;
    // read() reads straight into this reader's free space and treats the client as lost once the
    // reader reports overflow.
    dgc::LineReader reader;
    // A double buffer. send appends to queued; write swaps it into writing, which must stay
    // untouched while async_write runs, so only one write is in flight at a time.
    std::string queued, writing;
    bool write_active = false;
    bool entered = false;
    bool joined = false;
    // Set on connect failure or loss; send then drops new lines, and the read and write chains are
    // not re-armed.
    bool closed = false;
    // Taken from field 7 of JOINED; it is the key into Load::by_server_id_ by which other clients
    // find this one's recent positions.
    long server_id = -1;
    double x = 0, z = 0, heading = 0;
    uint32_t seq = 0;
    // Sized to 32 in connect_next. At ten moves a second this holds about the last 3.2 s of
    // positions.
    std::vector<Sent> recent; // ring of the last positions sent, to match them in batches
    size_t recent_next = 0;
    int chat_seq = 0;
    // Consecutive S lines that carry the same tick count as one batch.
    long last_tick = -1;
    uint64_t batches = 0; // distinct S times seen while measuring
};

class Load {
  public:
    // run_tag_ is random per run, so the nicks register_user makes differ from one run to the
    // next.
    Load(asio::io_context& io, const Options& o)
        : io_(io), o_(o), ticker_(io), run_tag_(std::random_device{}()) {}

    // started_ is time zero for the tick grid, the chat timestamps and the batch offsets;
    // schedule(0) fires at once.
    void start() {
        const auto address = asio::ip::make_address(o_.host);
        endpoint_ = tcp::endpoint(address, o_.port);
        started_ = Clock::now();
        schedule(0);
    }

    int report();

  private:
    double since_start(Clock::time_point t) const {
        return std::chrono::duration<double>(t - started_).count();
    }
    // Stays false until check_ready sets measure_from_; the window is half-open, [measure_from_,
    // measure_to_).
    bool measuring(Clock::time_point t) const {
        return measure_from_ && t >= *measure_from_ && t < measure_to_;
    }

    // Example: with crowd 200 and users 50, indices 0 to 199 join the airport, 200 to 249
    // register, and the rest stay idle.
    Role role_of(int i) const {
        if (i < o_.crowd) return Role::Crowd;
        if (i < o_.crowd + o_.users) return Role::User;
        return Role::Idle;
    }

    // The index is the current size of clients_, so clients connect in index order. The generator
    // is seeded by index, so each client starts at the same place and heading in every run, inside
    // the box that step keeps walkers in.
    void connect_next() {
        const int i = static_cast<int>(clients_.size());
        auto c = std::make_unique<Client>(io_, i, role_of(i));
        std::mt19937 rng(static_cast<uint32_t>(i) * 7919u + 1);
        c->x = std::uniform_real_distribution<double>(-7, 7)(rng);
        c->z = std::uniform_real_distribution<double>(-2, 17)(rng);
        c->heading = std::uniform_real_distribution<double>(-3.14, 3.14)(rng);
        c->recent.resize(32);
        Client* raw = c.get();
        clients_.push_back(std::move(c));
        // Every client from a loopback address of its own, as players come from addresses of their
        // own: the server limits connections and chat per address.
        asio::error_code ec;
        const asio::ip::address_v4 source(0x7F000000u | (2u << 16) | static_cast<uint32_t>(i + 1));
        raw->socket.open(tcp::v4(), ec);
        if (!ec) raw->socket.bind(tcp::endpoint(source, 0), ec);
        // A client that cannot open or bind counts as a failure. check_ready counts failures as
        // settled, so setup does not wait for it.
        if (ec) {
            ++failures_;
            raw->closed = true;
            return;
        }
        // After connecting, Nagle is turned off so small lines leave at once. HELLO and GUEST are
        // queued before the first read, and the two go out in order through the write chain.
        raw->socket.async_connect(endpoint_, [this, raw](asio::error_code ec) {
            if (ec) {
                ++failures_;
                raw->closed = true;
                return;
            }
            asio::error_code ignored;
            raw->socket.set_option(tcp::no_delay(true), ignored);
            send(*raw, {"HELLO", "DGC/1", "118", "load"});
            send(*raw, {"GUEST", ""});
            read(*raw);
        });
    }

    // append_line encodes the fields as one line onto queued. A write starts only if none is
    // running; otherwise the running write's handler sends what was queued.
    void send(Client& c, std::initializer_list<std::string_view> fields) {
        if (c.closed) return;
        dgc::append_line(c.queued, std::span(fields.begin(), fields.size()));
        if (!c.write_active) write(c);
    }

    void write(Client& c) {
        std::swap(c.queued, c.writing);
        c.queued.clear();
        c.write_active = true;
        // On completion the next write is started only if more lines were queued in the meantime;
        // on error the client is marked lost and the chain stops.
        asio::async_write(c.socket, asio::buffer(c.writing), [this, &c](asio::error_code ec, size_t) {
            c.write_active = false;
            c.writing.clear();
            if (ec) return lost(c);
            if (!c.queued.empty()) write(c);
        });
    }

    void read(Client& c) {
        const auto space = c.reader.space();
        c.socket.async_read_some(asio::buffer(space.data(), space.size()),
                                 [this, &c](asio::error_code ec, size_t n) {
                                     if (ec) return lost(c);
                                     c.reader.received(n);
                                     const auto now = Clock::now();
                                     std::string_view raw;
                                     while (c.reader.next(raw)) {
                                         if (measuring(now)) ++lines_;
                                         handle(c, decoder_.decode(raw), now);
                                     }
                                     if (c.reader.overflow()) return lost(c);
                                     read(c);
                                 });
    }

    // Idempotent. Losses after finish sets stopping_ are not counted, because finish closes every
    // socket itself.
    void lost(Client& c) {
        if (c.closed) return;
        c.closed = true;
        if (!stopping_) ++disconnects_;
    }

    // If from_chars fails, v stays 0, so a missing or non-numeric field reads as 0. Parsing stops
    // at the first non-digit: "123 45" gives 123.
    static long number(std::string_view s) {
        long v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    }

    // Dispatches on the line name; names not listed here are ignored. Only CHAT lines whose field
    // 4 is "say" are timed, and a refused registration for rate limiting is retried instead of
    // counted.
    void handle(Client& c, const dgc::Line& line, Clock::time_point now) {
        const std::string_view name = line.name();
        if (name == "S") {
            on_batch(c, line, now);
        } else if (name == "CHAT") {
            if (line[4] == "say") on_chat(line[3], now);
        } else if (name == "CHATERR") {
            ++chat_refused_;
        } else if (name == "OK") {
            on_entered(c, line);
        } else if (name == "ERR") {
            if (line[1] == "REG" && line[2] == "ratelimit") {
                // The timer is held by a shared_ptr copied into its own handler, so it lives until
                // the wait completes, and then registration is sent again.
                auto retry = std::make_shared<asio::steady_timer>(io_, 300ms);
                retry->async_wait([this, &c, retry](asio::error_code) { register_user(c); });
            } else {
                ++refusals_;
                std::fprintf(stderr, "client %d: ERR %s %s\n", c.index, std::string(line[1]).c_str(),
                             std::string(line[2]).c_str());
            }
        } else if (name == "JOINED") {
            c.joined = true;
            c.server_id = number(line[7]);
            by_server_id_[c.server_id] = &c;
        }
    }

    void register_user(Client& c) {
        // The nick is "ld", then a tag from 1000 to 9999, then the index: tag 1234 with index 205
        // gives "ld1234205". The password is derived from the nick.
        const std::string nick = "ld" + std::to_string(run_tag_ % 9000 + 1000) + std::to_string(c.index);
        send(c, {"REG", nick, "pw" + nick, "1", "1990", "Load", "1.0.0.0.0.0"});
    }

    // OK GUEST, taken once only: crowd clients join the airport, users go on to register, and idle
    // clients stop there. OK USER, after registration, sends a user to one of four rooms chosen by
    // index % 4, at its starting position in centimetres.
    void on_entered(Client& c, const dgc::Line& line) {
        if (line[1] == "GUEST" && !c.entered) {
            c.entered = true;
            if (c.role == Role::Crowd) send(c, {"JOIN", "airport"});
            if (c.role == Role::User) register_user(c);
        } else if (line[1] == "USER") {
            static const char* const rooms[] = {"yard", "street", "school", "syard"};
            const std::string x = std::to_string(std::lround(c.x * 100)),
                              z = std::to_string(std::lround(c.z * 100));
            send(c, {"JOIN", rooms[c.index % 4], x, z});
        }
    }

    void on_batch(Client& c, const dgc::Line& line, Clock::time_point now) {
        // Only airport clients inside the window record anything.
        if (c.role != Role::Crowd || !measuring(now)) return;
        const long tick = number(line[1]);
        // Arrival time minus the tick's nominal time on this tool's clock. A line arriving 12.345
        // s after start for tick 123 gives 0.045 s. The server's grid has another origin, so
        // report shifts all offsets by the smallest.
        const double e = since_start(now) - static_cast<double>(tick) * 0.1;
        batch_offsets_.push_back(e);
        if (tick != c.last_tick) {
            c.last_tick = tick;
            ++c.batches;
        }
        // A few receivers also match positions to when they were sent.
        if (c.index % 10 != 0) return;
        // Fields from 2 on are read as "id x z ...". Ids not in by_server_id_ are skipped, as are
        // positions that match no slot in that sender's ring; the first matching slot gives the
        // delay.
        for (size_t i = 2; i < line.size(); ++i) {
            const std::string_view f = line[i];
            const size_t a = f.find(' '), b = f.find(' ', a + 1), d = f.find(' ', b + 1);
            const auto who = by_server_id_.find(number(f.substr(0, a)));
            if (who == by_server_id_.end()) continue;
            const int x = static_cast<int>(number(f.substr(a + 1, b - a - 1)));
            const int z = static_cast<int>(number(f.substr(b + 1, d - b - 1)));
            for (const Sent& s : who->second->recent) {
                if (s.x == x && s.z == z && s.when.time_since_epoch().count() != 0) {
                    move_to_batch_.add(std::chrono::duration<double>(now - s.when).count());
                    break;
                }
            }
        }
    }

    // The sender writes the nanoseconds since its own started_; every client runs in this process
    // and shares that origin. Example: "5000000000" received at 5.0021 s gives 2.1 ms. Text that
    // does not start with "load " is ignored and not counted.
    void on_chat(std::string_view text, Clock::time_point now) {
        // "load <sender> <seq> <nanoseconds since start>"
        const size_t last = text.rfind(' ');
        if (!text.starts_with("load ") || last == std::string_view::npos) return;
        const double sent = static_cast<double>(number(text.substr(last + 1))) * 1e-9;
        ++chat_delivered_;
        chat_latency_.add(since_start(now) - sent);
    }

    // Runs for every client on every 10 ms tick, but acts only for open, joined clients. Each
    // periodic line is phased by index modulo its period, so clients do not all send in the same
    // tick.
    void step(Client& c, long tick) {
        if (c.closed || !c.joined) return;
        const auto now = Clock::now();
        // Standing players still send their position once a second, as the game does.
        const bool standing_report = !o_.move && tick % 100 == c.index % 100;
        if (standing_report)
            send(c, {"MV", std::to_string(std::lround(c.x * 100)), std::to_string(std::lround(c.z * 100)),
                     "0", "0", std::to_string(++c.seq), "0"});
        // Once every 10 ticks, which is 100 ms; 0.24 m per step gives the 2.4 m/s.
        if (o_.move && (tick % 10) == (c.index % 10)) {
            // Walk at 2.4 m/s, turning now and then and away from the edges of the hall's free part.
            c.heading += std::sin(static_cast<double>(tick) * 0.013 + c.index) * 0.25;
            double nx = c.x - std::sin(c.heading) * 0.24, nz = c.z - std::cos(c.heading) * 0.24;
            // A step that would leave the box reverses the heading by about π and keeps the old
            // position for this tick.
            if (nx < -8 || nx > 8 || nz < -3 || nz > 18) {
                c.heading += 3.14159;
                nx = c.x, nz = c.z;
            }
            c.x = nx, c.z = nz;
            const int x = static_cast<int>(std::lround(c.x * 100)),
                      z = static_cast<int>(std::lround(c.z * 100));
            // remainder wraps the heading into [-π, π]; it is sent in hundredths.
            const double yaw = std::remainder(c.heading, 2 * 3.14159265);
            // Recorded before the MV is queued, so a batch that carries it can already be matched.
            c.recent[c.recent_next++ % c.recent.size()] = Sent{x, z, now};
            send(c, {"MV", std::to_string(x), std::to_string(z), std::to_string(std::lround(yaw * 100)), "1",
                     std::to_string(++c.seq), "0"});
        }
        // Seconds become 10 ms ticks: 2.5 s gives 250. Values under 0.005 round to 0, which means
        // no chat. Chat is sent only inside the window.
        const long chat_ticks = std::lround(o_.chat_every * 100);
        if (chat_ticks > 0 && measuring(now) && tick % chat_ticks == c.index % chat_ticks) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - started_).count();
            send(c, {"SAY", "load " + std::to_string(c.index) + " " + std::to_string(++c.chat_seq) + " " +
                                std::to_string(ns)});
            ++chat_sent_;
            // Each line sent adds entered_count_, the number of clients ready when measuring
            // began, to the deliveries expected.
            chat_expected_ += static_cast<uint64_t>(entered_count_);
        }
        // A PING every 1500 ticks, that is every 15 s, per client.
        if (tick % 1500 == c.index % 1500) send(c, {"PING", std::to_string(tick)});
    }

    // Every 10 ms: connect more, start measuring once everyone is in, walk, chat, stop in the end.
    void schedule(long tick) {
        // Deadlines are absolute from started_, so ticks do not drift; a late tick fires at once
        // and the next ones catch up.
        ticker_.expires_at(started_ + tick * 10ms);
        ticker_.async_wait([this, tick](asio::error_code ec) {
            // An error means the wait was cancelled, and the chain stops there.
            if (ec) return;
            const auto now = Clock::now();
            const auto want = std::min<long>(o_.clients, (tick + 1) * o_.connect_rate / 100);
            while (static_cast<long>(clients_.size()) < want) connect_next();
            if (!measure_from_) check_ready(now);
            for (auto& c : clients_) step(*c, tick);
            // If not everyone got in within kSetupLimit, the run stops without measuring, and
            // report then returns 1.
            if (since_start(now) > kSetupLimit && !measure_from_) {
                std::fprintf(stderr, "clients did not get in within %.0f s\n", kSetupLimit);
                return finish();
            }
            // The drain after the window lets chat sent near its end still arrive; on_chat counts
            // deliveries without checking the window.
            if (measure_from_ && now > measure_to_ + kDrain) return finish();
            schedule(tick + 1);
        });
    }

    // Acts only once every connection has been attempted. A client is ready when it has entered
    // and, unless idle, has joined. Failures count as settled, but a client lost before entering
    // holds setup back until kSetupLimit. Measuring starts kWarmUp later and lasts the given
    // duration.
    void check_ready(Clock::time_point now) {
        if (static_cast<int>(clients_.size()) < o_.clients) return;
        int ready = 0;
        for (const auto& c : clients_)
            if (c->entered && (c->role == Role::Idle || c->joined)) ++ready;
        if (ready + failures_ < o_.clients) return;
        entered_count_ = ready;
        setup_seconds_ = since_start(now);
        measure_from_ = now + kWarmUp;
        measure_to_ = *measure_from_ +
                      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o_.duration));
    }

    // stopping_ is set before the sockets close so their errors do not count as disconnects;
    // io_.stop() makes run() return with pending handlers left undone.
    void finish() {
        stopping_ = true;
        for (auto& c : clients_) {
            asio::error_code ignored;
            c->socket.close(ignored);
        }
        io_.stop();
    }

    static constexpr double kSetupLimit = 120;
    static constexpr auto kWarmUp = 3s;
    static constexpr auto kDrain = 3s;

    asio::io_context& io_;
    Options o_;
    asio::steady_timer ticker_;
    uint32_t run_tag_;
    tcp::endpoint endpoint_;
    Clock::time_point started_;
    std::optional<Clock::time_point> measure_from_;
    Clock::time_point measure_to_;
    double setup_seconds_ = 0;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Client>> clients_;
    // Filled from JOINED lines and shared by all clients, so a receiver can look up the ring of
    // the client that sent a position.
    std::unordered_map<long, Client*> by_server_id_;
    dgc::Decoder decoder_;
    int entered_count_ = 0;
    int failures_ = 0;
    int disconnects_ = 0;
    int refusals_ = 0;
    uint64_t lines_ = 0;
    // Every raw offset is kept, because report needs their minimum before it can bucket them.
    std::vector<double> batch_offsets_;
    Histogram move_to_batch_;
    Histogram chat_latency_;
    uint64_t chat_sent_ = 0, chat_refused_ = 0, chat_delivered_ = 0, chat_expected_ = 0;
};

// Returns 1 if measuring never began. Otherwise it prints the figures and returns 1 if any
// connection failed or was lost, any ERR was counted, or any chat line was refused or not
// delivered.
int Load::report() {
    if (!measure_from_) return 1;
    std::printf(
        "clients %d: %d in the airport, %d registered in other rooms, %d idle; %d failed to connect\n",
        o_.clients, o_.crowd, o_.users, o_.clients - o_.crowd - o_.users, failures_);
    std::printf("setup %.1f s, measured %.0f s, lost connections %d, refusals %d\n", setup_seconds_,
                o_.duration, disconnects_, refusals_);
    std::printf("lines delivered: %llu (%.0f per second)\n", static_cast<unsigned long long>(lines_),
                static_cast<double>(lines_) / o_.duration);
    if (!batch_offsets_.empty()) {
        // Only airport clients record offsets, so when offsets exist at least one airport client
        // exists and fewest is lowered from UINT64_MAX.
        uint64_t batches = 0, fewest = UINT64_MAX;
        for (const auto& c : clients_) {
            if (c->role != Role::Crowd) continue;
            batches += c->batches;
            fewest = std::min(fewest, c->batches);
        }
        std::printf("S batches per airport client: %.2f per second (fewest %.2f)\n",
                    static_cast<double>(batches) / o_.crowd / o_.duration,
                    static_cast<double>(fewest) / o_.duration);
        // Batches are due every 100 ms on the server's grid; the earliest arrival marks the grid.
        const double base = *std::min_element(batch_offsets_.begin(), batch_offsets_.end());
        Histogram late;
        // Each offset minus the earliest one is its lateness against the grid.
        for (double e : batch_offsets_) late.add(e - base);
        std::printf("S delivery after due time: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%llu lines)\n",
                    late.percentile(0.5) * 1e3, late.percentile(0.99) * 1e3, late.max() * 1e3,
                    static_cast<unsigned long long>(late.count()));
        std::printf("MV to S (position sent to position seen by others): p50 %.1f ms, p99 %.1f ms\n",
                    move_to_batch_.percentile(0.5) * 1e3, move_to_batch_.percentile(0.99) * 1e3);
    }
    if (chat_sent_ > 0) {
        std::printf(
            "chat: %llu lines sent (%.0f per second), %llu refused, %llu of %llu deliveries arrived "
            "(%.0f per second), lost %lld\n",
            static_cast<unsigned long long>(chat_sent_), static_cast<double>(chat_sent_) / o_.duration,
            static_cast<unsigned long long>(chat_refused_), static_cast<unsigned long long>(chat_delivered_),
            static_cast<unsigned long long>(chat_expected_),
            static_cast<double>(chat_delivered_) / o_.duration,
            static_cast<long long>(chat_expected_) - static_cast<long long>(chat_delivered_));
        std::printf("chat delivery: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                    chat_latency_.percentile(0.5) * 1e3, chat_latency_.percentile(0.99) * 1e3,
                    chat_latency_.max() * 1e3);
    }
    // Without chat both counts stay 0, so nothing counts as lost.
    const bool lost = chat_delivered_ != chat_expected_ || chat_refused_ > 0;
    return disconnects_ > 0 || failures_ > 0 || refusals_ > 0 || lost ? 1 : 0;
}

// Reads flag and value pairs; an odd argc is required, so a flag without a value fails. stoi and
// stod throw on non-numbers, and main turns that into the usage text. Duration must lie in (0,
// 600].
bool parse_options(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--server") {
            const size_t colon = value.rfind(':');
            if (colon == std::string::npos) return false;
            o.host = value.substr(0, colon);
            o.port = static_cast<uint16_t>(std::stoi(value.substr(colon + 1)));
        } else if (flag == "--clients") {
            o.clients = std::stoi(value);
        } else if (flag == "--crowd") {
            o.crowd = std::stoi(value);
        } else if (flag == "--users") {
            o.users = std::stoi(value);
        } else if (flag == "--duration") {
            o.duration = std::stod(value);
        } else if (flag == "--move") {
            o.move = value != "0";
        } else if (flag == "--chat-every") {
            o.chat_every = std::stod(value);
        } else if (flag == "--connect-rate") {
            // The rate is at least 1, so the connection target in schedule keeps growing.
            o.connect_rate = std::max(1, std::stoi(value));
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && o.crowd + o.users <= o.clients && o.duration > 0 && o.duration <= 600;
}

} // namespace

// Exits with 2 on bad arguments or a host that is not loopback. A concurrency hint of 1 and a
// single run() mean every handler runs on this thread, so Load takes no locks. report() runs after
// finish stops the loop.
int main(int argc, char** argv) {
    Options o;
    try {
        if (!parse_options(argc, argv, o)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        // Load goes to this machine only.
        if (!asio::ip::make_address(o.host).is_loopback()) {
            std::fprintf(stderr, "dialgrad-load: %s is not a loopback address\n", o.host.c_str());
            return 2;
        }
    } catch (const std::exception&) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    asio::io_context io(1);
    Load load(io, o);
    load.start();
    io.run();
    return load.report();
}
