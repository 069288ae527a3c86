// Runs the real dialgrad-server on a free loopback port with a temporary database, and talks to it
// like the game does: DGC/1 lines through the shared codec, every wait bounded by a timeout.
#pragma once

#include "common/dgc.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Fields = std::vector<std::string>;
using namespace std::chrono_literals;

// A fresh folder for one test's server: content/ with the reserved nicks and the home economy, and
// content/files/ holding `bytes` under the SHA-256 of its contents plus `extension`. Returns that
// file name.
std::string prepare_server_folder(const std::filesystem::path& folder, const std::string& bytes,
                                  const std::string& extension);

class ServerProcess {
  public:
    // `folder` holds the database and the log; the content folder is passed as given.
    ServerProcess(std::string folder, std::string content);
    ~ServerProcess(); // kills a server still running

    // Starts the server and waits until it listens; false (with the log in `error`) otherwise.
    bool start(std::string& error);
    // Options added to the command line of the next start.
    void set_extra_args(std::vector<std::string> args) { extra_args_ = std::move(args); }
    // Sends the signal and waits for the exit; returns the exit status, or -1 when it did not end.
    int stop(int signal, std::chrono::milliseconds timeout = 10s);
    uint16_t port() const { return port_; }
    uint16_t http_port() const { return http_port_; }
    std::string log() const;

  private:
    std::string folder_, content_;
    std::vector<std::string> extra_args_;
    int pid_ = -1;
    uint16_t port_ = 0, http_port_ = 0;
};

class TestClient {
  public:
    // A receive buffer size other than 0 is set before connecting. `source` is the loopback address
    // to connect from: the server limits connections per address, and all of 127.0.0.0/8 is local.
    explicit TestClient(uint16_t port, int receive_buffer = 0, const std::string& source = "127.0.0.1");
    ~TestClient();

    bool connected() const;
    void send(const Fields& fields);
    void send_raw(const std::string& bytes);
    // The next line, or nothing when none came in time or the server closed the connection.
    std::optional<Fields> next(std::chrono::milliseconds timeout = 3s);
    // The next line with this name; lines before it are skipped. Empty when none came in time.
    Fields expect(const std::string& name, std::chrono::milliseconds timeout = 5s);
    // Every line that arrives within the time.
    std::vector<Fields> collect(std::chrono::milliseconds time);
    // True once the server has closed the connection (lines before the close are dropped).
    bool closed_by_server(std::chrono::milliseconds timeout = 5s);
    // HELLO, then GUEST; returns the OK GUEST line.
    Fields enter_as_guest();

  private:
    bool receive(std::chrono::milliseconds timeout);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    dgc::LineReader reader_{1 << 17};
    dgc::Decoder decoder_;
    std::deque<Fields> lines_;
    bool eof_ = false;
};

// One HTTP exchange with the server from `source`; the whole answer as received.
std::string http_exchange(uint16_t port, const std::string& request, const std::string& source = "127.0.0.1");
