/*
 * Test-side control of a real server process, plus a line client for it. ServerProcess spawns the
 * binary with its stderr in server.log, learns both ports by reading that log, and reaps the child
 * in stop or the destructor. TestClient wraps one socket and an io_context; each wait runs the
 * context for a bounded time and then drains it. Received bytes pass through the shared line
 * reader and decoder into a queue that next, expect, collect and closed_by_server consume.
 */
#include "server_harness.h"

#include <asio.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/crypto.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fstream>

std::string prepare_server_folder(const std::filesystem::path& folder, const std::string& bytes,
                                  const std::string& extension) {
    namespace fs = std::filesystem;
    // Anything left from an earlier run is removed first, so copy_file never meets an existing
    // file.
    fs::remove_all(folder);
    fs::create_directories(folder / "content" / "files");
    for (const char* file : {"reserved_nicks.txt", "home_economy.ini", "dialup.ini"})
        fs::copy_file(fs::path(DIALGRAD_SERVER_CONTENT) / file, folder / "content" / file);
    // The file is named by the SHA-256 hex of its bytes, and that name is returned so callers can
    // request it.
    const std::string name = sha256_hex(bytes) + extension;
    std::ofstream(folder / "content" / "files" / name, std::ios::binary) << bytes;
    return name;
}

extern char** environ;

namespace {

using asio::ip::tcp;

uint16_t find_port(const std::string& log, const std::string& what) {
    const std::string marker = what + " listening on 127.0.0.1:";
    const size_t at = log.find(marker);
    if (at == std::string::npos) return 0;
    return static_cast<uint16_t>(std::atoi(log.c_str() + at + marker.size()));
}

} // namespace

ServerProcess::ServerProcess(std::string folder, std::string content)
    : folder_(std::move(folder)), content_(std::move(content)) {}

ServerProcess::~ServerProcess() {
    // A server still running at destruction is killed outright, with 5 s to be reaped.
    if (pid_ > 0) stop(SIGKILL, 5s);
}

std::string ServerProcess::log() const {
    std::ifstream in(folder_ + "/server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ServerProcess::start(std::string& error) {
    const std::string log_path = folder_ + "/server.log", db = folder_ + "/game.db";
    // Port 0 lets the system choose free ports; the real ones appear only in the log.
    std::vector<std::string> args = {DIALGRAD_SERVER_BIN,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--http-listen",
                                     "127.0.0.1:0",
                                     "--db",
                                     db,
                                     "--content",
                                     content_,
                                     "--pwhash-mem",
                                     "8"};
    args.insert(args.end(), extra_args_.begin(), extra_args_.end());
    std::vector<char*> argv;
    // argv points into the strings of `args`, which must stay alive until posix_spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stderr becomes a fresh server.log, where find_port looks; stdout is discarded.
    posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        error = "cannot start " + args[0];
        return false;
    }
    // Up to 200 checks 50 ms apart, about 10 s; a child that has already exited ends the wait
    // early, and clearing pid_ keeps stop and the destructor from signalling it.
    for (int i = 0; i < 200; ++i) {
        const std::string text = log();
        port_ = find_port(text, "DGC/1");
        http_port_ = find_port(text, "HTTP");
        if (port_ && http_port_) return true;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    error = "the server did not start:\n" + log();
    return false;
}

int ServerProcess::stop(int signal, std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // Polls every 20 ms for the exit and returns the raw waitpid status.
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return status;
        }
        std::this_thread::sleep_for(20ms);
    }
    // Past the timeout the process is killed and reaped with a blocking wait, and -1 is returned.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

struct TestClient::Impl {
    asio::io_context io;
    tcp::socket socket{io};
    bool connected = false;
};

namespace {

// Opens a socket bound to `source` and connects it to the server on the loopback.
bool connect_from(tcp::socket& socket, const std::string& source, uint16_t port, int receive_buffer = 0) {
    // Each step runs only if the previous one left `ec` clear, so a failed buffer option also
    // fails the connection; binding to port 0 of `source` gives an ephemeral local port.
    asio::error_code ec;
    socket.open(tcp::v4(), ec);
    if (receive_buffer > 0) socket.set_option(asio::socket_base::receive_buffer_size(receive_buffer), ec);
    if (!ec) socket.bind(tcp::endpoint(asio::ip::make_address(source, ec), 0), ec);
    if (!ec) socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    return !ec;
}

} // namespace

TestClient::TestClient(uint16_t port, int receive_buffer, const std::string& source)
    : impl_(std::make_unique<Impl>()) {
    impl_->connected = connect_from(impl_->socket, source, port, receive_buffer);
}

TestClient::~TestClient() = default;

bool TestClient::connected() const {
    return impl_->connected;
}

void TestClient::send_raw(const std::string& bytes) {
    asio::error_code ec;
    asio::write(impl_->socket, asio::buffer(bytes), ec);
}

void TestClient::send(const Fields& fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    std::string line;
    dgc::append_line(line, views);
    send_raw(line);
}

bool TestClient::receive(std::chrono::milliseconds timeout) {
    if (eof_ || !impl_->connected) return false;
    bool done = false;
    asio::error_code error;
    size_t got = 0;
    const auto space = reader_.space();
    // One read goes straight into the reader's free space; received(got) later records how many
    // bytes arrived.
    impl_->socket.async_read_some(asio::buffer(space.data(), space.size()),
                                  [&](asio::error_code ec, size_t n) {
                                      done = true;
                                      error = ec;
                                      got = n;
                                  });
    impl_->io.restart();
    impl_->io.run_for(timeout);
    if (!done) {
        // The handler captures locals by reference, so after a cancel the context runs until the
        // handler has fired before returning.
        impl_->socket.cancel();
        impl_->io.restart();
        impl_->io.run();
        return false;
    }
    if (error) {
        // Any read error, end of stream included, marks the connection finished for good.
        eof_ = true;
        return false;
    }
    reader_.received(got);
    std::string_view raw;
    // A read may hold several lines or part of one; each complete line is decoded and its first
    // `count` fields are copied into the queue.
    while (reader_.next(raw)) {
        const dgc::Line& line = decoder_.decode(raw);
        lines_.emplace_back(line.fields.begin(), line.fields.begin() + line.count);
    }
    return true;
}

std::optional<Fields> TestClient::next(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (lines_.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // The loop may need several reads when one brings only part of a line; the remaining time
        // shrinks each round.
        if (left <= 0ms || !receive(left)) break;
    }
    if (lines_.empty()) return std::nullopt;
    Fields line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

Fields TestClient::expect(const std::string& name, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left <= 0ms) return {};
        const auto line = next(left);
        if (!line) return {};
        // Lines with other names, and empty lines, are consumed and dropped.
        if (!line->empty() && (*line)[0] == name) return *line;
    }
}

std::vector<Fields> TestClient::collect(std::chrono::milliseconds time) {
    std::vector<Fields> out;
    const auto until = std::chrono::steady_clock::now() + time;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left <= 0ms) break;
        auto line = next(left);
        // Stops at the deadline or when a read fails, including a close by the server.
        if (!line) break;
        out.push_back(std::move(*line));
    }
    return out;
}

bool TestClient::closed_by_server(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!eof_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left <= 0ms) return false;
        // Buffered lines are dropped on each round; only the end of the stream matters here.
        lines_.clear();
        receive(left);
    }
    return true;
}

Fields TestClient::enter_as_guest() {
    send({"HELLO", "DGC/1", "118", "win32"});
    // The second field is empty; expect returns an empty Fields when no OK arrives within 5 s.
    send({"GUEST", ""});
    return expect("OK");
}

std::string http_exchange(uint16_t port, const std::string& request, const std::string& source) {
    asio::io_context io;
    tcp::socket socket(io);
    asio::error_code ec;
    if (!connect_from(socket, source, port)) return {};
    asio::write(socket, asio::buffer(request), ec);
    std::string answer;
    char buf[4096];
    for (;;) {
        bool done = false;
        size_t got = 0;
        socket.async_read_some(asio::buffer(buf), [&](asio::error_code e, size_t n) {
            done = true;
            got = e ? 0 : n;
        });
        io.restart();
        io.run_for(5s);
        if (!done) {
            socket.cancel();
            io.restart();
            io.run();
            break;
        }
        // Zero bytes stands for an error or the server's close, which ends the answer; 5 s of
        // silence ends it too.
        if (got == 0) break;
        answer.append(buf, got);
    }
    return answer;
}
