// Drives a GameServer without a network: a transport that records what each client was sent, a
// worker pool that runs its jobs when asked, a database in memory and a clock the test moves.
#pragma once

#include "server/log.h"
#include "server/server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using Fields = std::vector<std::string>;

class RecordingTransport final : public Transport {
  public:
    // The server sends whole lines, never a CR.
    void send(ClientId client, std::string_view bytes) override {
        for (size_t lf; (lf = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(lf + 1)) {
            const dgc::Line& line = decoder_.decode(bytes.substr(0, lf));
            received[client].emplace_back(line.fields.begin(), line.fields.begin() + line.count);
        }
    }
    void close(ClientId client) override { closed.insert(client); }

    std::map<ClientId, std::vector<Fields>> received;
    std::set<ClientId> closed;

  private:
    dgc::Decoder decoder_;
};

class QueuedRunner final : public AsyncRunner {
  public:
    bool run(std::function<void()> work, std::function<void()> done) override {
        jobs.push_back({std::move(work), std::move(done)});
        return true;
    }
    std::vector<std::pair<std::function<void()>, std::function<void()>>> jobs;
};

class ServerHarness {
  public:
    explicit ServerHarness(ServerSettings settings = test_settings()) {
        log_set_level(LogLevel::Warn);
        reserved.add("Админ*");
        std::string error;
        storage = open_sqlite_storage(":memory:", error);
        EXPECT_TRUE(storage) << error;
        server = std::make_unique<GameServer>(transport, *storage, runner, reserved, settings, now);
    }

    static ServerSettings test_settings() {
        ServerSettings s;
        s.accounts.cost = PasswordHashCost{1, 1u << 20}; // cheap hashes: tests need speed, not strength
        std::string error;
        const std::u8string_view file = kTestDialup; // content files are UTF-8
        EXPECT_TRUE(parse_dialup({reinterpret_cast<const char*>(file.data()), file.size()}, s.dialup, error))
            << error;
        // The free provider's portal and guest book in the free zone, the start page and its search
        // outside it; the guest book and the search are templates the server fills in.
        for (const auto& [host, path, page] :
             {std::tuple{"www.frinet.free", "index.htm", u8"<html>Фринет</html>\n"},
              std::tuple{"www.start.net", "index.htm", u8"<html>Старт</html>\n"},
              std::tuple{"www.start.net", "search", u8"<title>Поиск</title><!--#query--><!--#results-->"},
              std::tuple{"gb.frinet.free", "index.htm",
                         u8"<title>Книга</title><!--#message--><b><!--#nick--></b><form method=post><input "
                         u8"name=t value=\"<!--#token-->\"><textarea><!--#text--></textarea></form>"
                         u8"<table><!--#entries--></table>"}}) {
            const std::u8string_view text = page;
            EXPECT_TRUE(
                s.web.add(host, path, {reinterpret_cast<const char*>(text.data()), text.size()}, error))
                << error;
        }
        EXPECT_TRUE(s.web.add_picture("www.frinet.free", "logo.gif", "GIF89a\x01\x00\x01\x00", error))
            << error;
        return s;
    }
    // Providers whose chances are certain: Комета always busy, the others never; one speed each;
    // one free line, cut after an hour.
    static constexpr const char8_t* kTestDialup = u8R"(
[trial]
name = Пробный час
number = 8-800-200-20-01
card = 0
speeds = 28800
[kometa]
name = Комета-Телеком
number = 232323
card = 1
speeds = 9600
busy = 1
[splus]
name = Сеть-Плюс
number = 555501
card = 2
speeds = 31200
[elitnet]
name = ЭлитНет
number = 88007770000
card = 3
speeds = 46000
[frinet]
name = Фринет
number = 52-00-52
card = none
speeds = 14400
lines = 1
limit = 60
reach = .free
)";

    ClientId connect(const std::string& address = "10.0.0.1") {
        const ClientId id = next_id++;
        server->on_connect(id, address, address, now);
        return id;
    }
    void line(ClientId id, std::initializer_list<std::string_view> fields) {
        queue_line(id, fields);
        finish_jobs();
    }
    // The line, leaving its password check waiting: requests sent in parallel.
    void queue_line(ClientId id, std::initializer_list<std::string_view> fields) {
        const std::string wire = dgc::encode_line(fields);
        server->on_line(id, std::string_view(wire).substr(0, wire.size() - 1), now);
    }
    void finish_jobs() {
        while (!runner.jobs.empty()) {
            auto job = std::move(runner.jobs.front());
            runner.jobs.erase(runner.jobs.begin());
            job.first();
            server->on_completion(job.second, now);
        }
    }
    ClientId guest(const std::string& address = "10.0.0.1") {
        const ClientId id = connect(address);
        line(id, {"HELLO", "DGC/1", "118", "win32"});
        line(id, {"GUEST", ""});
        return id;
    }
    // A registered citizen, connected again with the token and at home, whose modem is on the
    // telephone line and whose card 2 holds an hour.
    ClientId citizen(const std::string& nick, int64_t* account = nullptr) {
        const ClientId first = guest();
        line(first, {"REG", nick, "secret1", "1", "1990", "Омск", "1.0.0.0.0.0"});
        const Fields ok = named(take(first), "OK").back();
        server->on_disconnect(first, now);
        HomeState home;
        const int64_t id = std::stoll(ok.at(2));
        EXPECT_EQ(storage->load_home(id, home), StoreResult::Ok);
        home.cards.seconds[1] = 3600;
        home.story.modem = home.story.line = 2;
        EXPECT_EQ(storage->save_home(id, home), StoreResult::Ok);
        if (account) *account = id;
        const ClientId client = connect();
        line(client, {"HELLO", "DGC/1", "118", "win32"});
        line(client, {"TOKEN", ok.at(10)});
        line(client, {"JOIN", "home"});
        take(client);
        return client;
    }
    // The account on a new connection after a log-in by password, at home.
    ClientId log_in(const std::string& nick) {
        const ClientId id = connect();
        line(id, {"HELLO", "DGC/1", "118", "win32"});
        line(id, {"LOGIN", nick, "secret1"});
        line(id, {"JOIN", "home"});
        EXPECT_EQ(named(take(id), "OK").size(), 1u) << nick;
        return id;
    }
    // A new server over the database file, as a restart makes it: the old one is gone without a goodbye.
    void restart(const std::string& file, const ServerSettings& settings = test_settings()) {
        server.reset();
        storage.reset();
        std::string error;
        storage = open_sqlite_storage(file, error);
        ASSERT_TRUE(storage) << error;
        server = std::make_unique<GameServer>(transport, *storage, runner, reserved, settings, now);
    }
    // Moves time on, ticking every 100 ms as the network does.
    void advance(double seconds) {
        const auto steps = static_cast<int>(std::lround(seconds * 10));
        for (int i = 0; i < steps; ++i) {
            now += std::chrono::milliseconds(100);
            server->on_tick(++tick, now);
        }
    }
    // Everything the client was sent since the last call.
    std::vector<Fields> take(ClientId id) {
        auto lines = std::move(transport.received[id]);
        transport.received[id].clear();
        return lines;
    }
    static std::vector<Fields> named(const std::vector<Fields>& lines, const std::string& name) {
        std::vector<Fields> out;
        for (const auto& l : lines)
            if (!l.empty() && l[0] == name) out.push_back(l);
        return out;
    }

    RecordingTransport transport;
    QueuedRunner runner;
    ReservedNicks reserved;
    std::unique_ptr<Storage> storage;
    TimePoint now = TimePoint{} + std::chrono::hours(1);
    std::unique_ptr<GameServer> server;
    ClientId next_id = 1;
    uint64_t tick = 0;
};
