// The game's own link code against the real server on a loopback port.
#include "server_harness.h"

#include "common/fnv1a.h"
#include "game/game_state.h"
#include "game/net/download.h"
#include "game/net/link.h"
#include "server/crypto.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named after the test, a freshly started server with one content
// file, and a GameState pointed at the server's two ports.
class LinkAgainstServer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(crypto_start());
        folder =
            fs::path(::testing::TempDir()) /
            ("dialgrad_link_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        file_name = prepare_server_folder(folder, content, ".bin");
        server = std::make_unique<ServerProcess>(folder.string(), (folder / "content").string());
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        game = std::make_unique<GameState>();
        game->link.port = server->port();
        game->link.http_port = server->http_port();
    }
    void TearDown() override {
        // The link is stopped before the server goes away, and on failure the server's log is
        // written to stderr.
        if (game) link_stop(*game);
        if (HasFailure()) std::fprintf(stderr, "server log:\n%s\n", server->log().c_str());
        server.reset();
        fs::remove_all(folder);
    }

    // Runs frames of 20 ms until the condition holds; false after 10 s.
    bool run_until(const std::function<bool()>& done) {
        // 500 frames of 20 ms give the 10 s limit; the game's running time advances by the same
        // step that is passed to link_service.
        for (int i = 0; i < 500; ++i) {
            game->world.running_time += 0.02;
            link_service(*game, 0.02f);
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    DownloadStatus fetch(const std::string& path, uint32_t size, uint32_t hash, const std::string& name) {
        const int slot = download_enqueue(*game, path, name, size, hash);
        // A refused enqueue is reported as Free, which no case expects.
        if (slot < 0) return DownloadStatus::Free;
        DownloadStatus status = DownloadStatus::Queued;
        // Polls the status only, for up to 10 s, and releases the slot whether or not the download
        // ended.
        for (int i = 0; i < 500; ++i) {
            status = download_status(*game, slot);
            if (status == DownloadStatus::Done || status == DownloadStatus::Failed) break;
            std::this_thread::sleep_for(20ms);
        }
        download_release(*game, slot);
        return status;
    }

    fs::path folder;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameState> game;
    const std::string content = "picture bytes \x01\x02\x03 and more";
    std::string file_name;
};

TEST_F(LinkAgainstServer, GuestEntryBringsClockWeatherCountAndOwnId) {
    link_start(*game);
    // Connected comes first, then own_id turning non-negative marks the joined state.
    ASSERT_TRUE(run_until([&] { return link_state(*game) == LinkConnected; }));
    ASSERT_TRUE(run_until([&] { return game->link.own_id >= 0; })) << "no JOINED after the guest entry";
    EXPECT_TRUE(game->clock.synced);
    EXPECT_GT(game->clock.sync_game_seconds, 6976799.0);
    EXPECT_EQ(players_online(*game), 1);
    EXPECT_EQ(game->airport.players_online, 1);
    EXPECT_EQ(game->world.presence_room, 1);

    // A second player's arrival is counted, and the link survives a stop of the server with a retry.
    TestClient other(server->port());
    // The guest entry's OK line has four fields.
    ASSERT_EQ(other.enter_as_guest().size(), 4u);
    other.send({"JOIN", "airport"});
    EXPECT_TRUE(run_until([&] { return players_online(*game) == 2; }));
    // After SIGTERM the link must reach its retry wait with a non-empty last_server_text.
    server->stop(SIGTERM);
    EXPECT_TRUE(run_until([&] { return link_state(*game) == LinkRetryWait; }));
    EXPECT_FALSE(game->link.last_server_text.empty());
}

TEST_F(LinkAgainstServer, DownloadsAreCheckedBySizeAndHash) {
    // This test never calls link_start, so the socket flag is set directly and the downloader is
    // configured by hand.
    game->link.sockets_ready = true;
    game->link.downloads.configure("127.0.0.1", server->http_port(), folder.string());
    const uint32_t size = static_cast<uint32_t>(content.size()), hash = fnv1a(content);
    const std::string path = "/files/" + file_name;
    struct Case {
        const char* what;
        std::string path;
        uint32_t size, hash;
        DownloadStatus status;
    };
    // The missing case has a name shaped like a SHA-256 hex name plus extension, yet no such file
    // was written.
    const Case cases[] = {
        {"good", path, size, hash, DownloadStatus::Done},
        {"wrong size", path, size + 1, hash, DownloadStatus::Failed},
        {"wrong hash", path, size, hash ^ 1, DownloadStatus::Failed},
        {"missing", "/files/" + std::string(64, 'a') + ".bin", size, hash, DownloadStatus::Failed},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("got_") + c.what;
        EXPECT_EQ(fetch(c.path, c.size, c.hash, name), c.status) << c.what;
        // A failed download must leave no file under its name.
        EXPECT_EQ(fs::exists(folder / name), c.status == DownloadStatus::Done) << c.what;
    }
    // The good download's bytes must equal the content the server was given.
    std::ifstream in(folder / "got_good", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

} // namespace
