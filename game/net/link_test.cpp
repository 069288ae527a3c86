/*
 * Drives the server link through a scripted transport, with no real sockets or threads. The Link
 * fixture gives each test a fresh GameState wired to FakeTransport. Tests publish connect results
 * by hand, feed bytes through inbox, advance time with link_pump and read outbox, link state and
 * game state. Together they pin down the retry back-off, greeting, keepalive and timeout, line
 * framing and per-frame budgets, the send queue, escaping, and how several server messages change
 * game, session and passport state.
 */
#include "game/net/link.h"

#include "game/game_state.h"
#include "game/net/dispatch.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Scripted sockets: connect attempts wait for the test to publish a result; received bytes come
// from `inbox`, sent bytes go to `outbox`.
class FakeTransport final : public LinkTransport {
  public:
    // Records the attempt and hands back threads_work. false stands for a connect thread that
    // could not start.
    bool start_connect(std::shared_ptr<LinkHandover> h, uint32_t generation, const std::string& host,
                       uint16_t port) override {
        handover = std::move(h);
        last_generation = generation;
        last_host = host;
        last_port = port;
        ++attempts;
        return threads_work;
    }
    bool set_nonblocking(plat::Socket) override { return true; }
    int64_t send(plat::Socket, const char* data, size_t size) override {
        // Refusing writes makes the link keep lines in its send queue.
        if (send_blocked) return plat::kSocketWouldBlock;
        outbox.append(data, size);
        return static_cast<int64_t>(size);
    }
    int64_t recv(plat::Socket, char* buffer, size_t size) override {
        // An empty inbox reads as an orderly close (0) once peer_closed is set, and as would-block
        // otherwise.
        if (inbox.empty()) return peer_closed ? 0 : plat::kSocketWouldBlock;
        const size_t n = std::min(size, inbox.size());
        inbox.copy(buffer, n);
        inbox.erase(0, n);
        return static_cast<int64_t>(n);
    }
    void close(plat::Socket socket) override { closed.push_back(socket); }
    // The fixed tick count is what shows up in the PING line.
    uint32_t ticks_ms() override { return 4242; }

    // Finishes the attempt in flight.
    bool finish(plat::Socket socket) { return handover->publish(last_generation, socket); }

    std::shared_ptr<LinkHandover> handover;
    uint32_t last_generation = 0;
    std::string last_host;
    uint16_t last_port = 0;
    int attempts = 0;
    bool threads_work = true, send_blocked = false, peer_closed = false;
    std::string inbox, outbox;
    std::vector<plat::Socket> closed;
};

class Link : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh GameState per test. fake is a fixture member, so tests that call SetUp again
        // keep its counters.
        game = std::make_unique<GameState>();
        game->link.transport = &fake;
    }
    ServerLink& link() { return game->link; }
    void pump(double dt = 0.02) { link_pump(*game, dt); }
    // Starts and connects, then drops the greeting from the outbox.
    void connect() {
        link_start(*game);
        // Two pumps after the socket is published, the same as the greeting test, so both greeting
        // lines are sent before the outbox is cleared.
        fake.finish(7);
        pump();
        pump();
        ASSERT_EQ(link_state(*game), LinkConnected);
        fake.outbox.clear();
    }
    // Delivers lines and pumps them through the dispatcher.
    void receive(const std::string& bytes) {
        fake.inbox += bytes;
        pump();
    }

    FakeTransport fake;
    std::unique_ptr<GameState> game;
};

TEST_F(Link, FailedAttemptsWaitOneTwoFourEightEight) {
    link_start(*game);
    EXPECT_EQ(link_state(*game), LinkConnecting);
    // The wait doubles after each failure and stops growing at 8 s.
    const double waits[] = {1, 2, 4, 8, 8};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(fake.finish(plat::kNoSocket));
        pump();
        ASSERT_EQ(link_state(*game), LinkRetryWait);
        EXPECT_DOUBLE_EQ(link().retry_countdown, waits[i]) << i;
        EXPECT_EQ(link_failures(*game), i + 1);
        const int attempts = fake.attempts;
        // 0.05 s short of the wait there is no new attempt, and another 0.1 s triggers one.
        pump(waits[i] - 0.05);
        EXPECT_EQ(fake.attempts, attempts) << "retried too early after failure " << i;
        pump(0.1);
        EXPECT_EQ(fake.attempts, attempts + 1);
        EXPECT_EQ(link_state(*game), LinkConnecting);
    }
    fake.finish(9);
    pump();
    EXPECT_EQ(link_state(*game), LinkConnected);
    // A successful connection resets both the failure count and the back-off.
    EXPECT_EQ(link_failures(*game), 0);
    EXPECT_DOUBLE_EQ(link().backoff, 1);
}

TEST_F(Link, ThreadThatCannotStartRetriesAfterFiveSeconds) {
    fake.threads_work = false;
    link_start(*game);
    EXPECT_EQ(link_state(*game), LinkRetryWait);
    // A connect thread that cannot start waits a fixed 5 s instead of using the back-off.
    EXPECT_DOUBLE_EQ(link().retry_countdown, 5);
}

TEST_F(Link, GreetsWithGuestIdOrSavedToken) {
    for (const std::string token : {"", "abc123"}) {
        // Re-runs SetUp for a fresh GameState on each pass. fake.attempts keeps counting, but only
        // the outbox is checked.
        SetUp();
        fake.outbox.clear();
        game->app.session_guest = "g-77";
        game->app.session_token = token;
        link_start(*game);
        fake.finish(7);
        pump();
        pump();
        // A non-empty saved token replaces the GUEST line after HELLO.
        const std::string second = token.empty() ? "GUEST\tg-77\n" : "TOKEN\tabc123\n";
        EXPECT_EQ(fake.outbox, "HELLO\tDGC/1\t118\twin32\n" + second);
    }
}

TEST_F(Link, SupersededAttemptNeverPublishesItsSocket) {
    link_start(*game);
    const uint32_t first = fake.last_generation;
    link_stop(*game);
    // link_stop must make the attempt's generation stale, so its socket can no longer be adopted.
    EXPECT_FALSE(fake.handover->publish(first, 5));
    EXPECT_EQ(link_state(*game), LinkOffline);

    link_reconnect(*game);
    const uint32_t second = fake.last_generation;
    // Each new attempt gets a new generation, and a late publish from the stopped attempt is
    // refused.
    EXPECT_NE(first, second);
    EXPECT_FALSE(fake.handover->publish(first, 5)); // a late result of the old attempt
    pump();
    EXPECT_EQ(link_state(*game), LinkConnecting);
    fake.finish(8);
    pump();
    EXPECT_EQ(link_state(*game), LinkConnected);
    EXPECT_EQ(link().socket, 8);
}

TEST_F(Link, SilenceOfHundredSecondsDropsAndPingsGoEveryFifteen) {
    connect();
    // 160 frames of 0.1 s make 16 s of silence, which is one 15-second keepalive interval and so
    // exactly one PING.
    for (int i = 0; i < 160; ++i) pump(0.1); // 16 s
    EXPECT_EQ(fake.outbox, "PING\t4242\n");
    receive("ONLINE\t3\n");
    EXPECT_DOUBLE_EQ(link().silence, 0.02); // received bytes reset it, then the frame counts
    // After 99 more seconds the silence is about 99.02 s and the link holds. The 1.5 s step pushes
    // it past 100 s, which closes socket 7 and counts a failure.
    for (int i = 0; i < 99; ++i) pump(1);
    EXPECT_EQ(link_state(*game), LinkConnected);
    pump(1.5);
    EXPECT_EQ(link_state(*game), LinkRetryWait);
    EXPECT_EQ(fake.closed, std::vector<plat::Socket>{7});
    EXPECT_EQ(link_failures(*game), 1);
}

TEST_F(Link, ServerCloseDropsWithRetryAndMarksTheLoss) {
    // Room 1 before the drop must become 3, with running_time recorded as loss_time.
    game->world.presence_room = 1;
    game->world.running_time = 50;
    connect();
    fake.peer_closed = true;
    pump();
    EXPECT_EQ(link_state(*game), LinkRetryWait);
    EXPECT_EQ(game->world.presence_room, 3);
    EXPECT_DOUBLE_EQ(link().loss_time, 50);
    // Lines still queued for the old socket are discarded.
    EXPECT_EQ(queued_bytes(*game), 0u);
}

TEST_F(Link, StoppingByeWaitsForManualReconnect) {
    connect();
    pump(); // the back-off has been reset by the connection
    receive("BYE\tother_login\tSee you\n");
    EXPECT_EQ(link_state(*game), LinkOffline);
    EXPECT_EQ(link().last_server_text, "See you");
    for (int i = 0; i < 20; ++i) pump(1);
    EXPECT_EQ(link_state(*game), LinkOffline);
    const int attempts = fake.attempts;
    link_reconnect(*game);
    EXPECT_EQ(fake.attempts, attempts + 1);
    EXPECT_EQ(link_state(*game), LinkConnecting);
    fake.finish(plat::kNoSocket);
    pump();
    EXPECT_DOUBLE_EQ(link().retry_countdown, 1);
    // link_reconnect starts at once from Offline and from RetryWait, but is ignored while an
    // attempt is in flight.
    link_reconnect(*game); // from RetryWait too
    EXPECT_EQ(fake.attempts, attempts + 2);
    link_reconnect(*game); // not while connecting
    EXPECT_EQ(fake.attempts, attempts + 2);
}

TEST_F(Link, ByeQuitKeepsRetrying) {
    connect();
    receive("BYE\tquit\n");
    EXPECT_EQ(link_state(*game), LinkConnected);
    // BYE quit carries no text, so the default line is stored. The link stays up until the peer
    // actually closes.
    EXPECT_EQ(link().last_server_text, "Сервер закрыл соединение.");
    fake.peer_closed = true;
    pump();
    EXPECT_EQ(link_state(*game), LinkRetryWait);
}

TEST_F(Link, LinesSplitAcrossReadsAndCrLfArriveWhole) {
    connect();
    // A line without its newline yet is held and not dispatched, so the count keeps its initial
    // -1.
    fake.inbox = "WELCOME\t-\t-\t1";
    pump();
    EXPECT_EQ(players_online(*game), -1);
    // "\r\n" ends a line just like "\n". The first completed line is "WELCOME\t-\t-\t12", then
    // ONLINE 5 overrides it.
    receive("2\r\nONLINE\t5\nONLINE\n");
    EXPECT_EQ(players_online(*game), 5); // the bare ONLINE has too few fields
    EXPECT_EQ(game->airport.players_online, 5);
}

TEST_F(Link, LineLongerThanTheReceiveBufferDrops) {
    connect();
    // No newline fits in the receive buffer, so the link drops and waits to retry.
    fake.inbox.assign(ServerLink::kReceiveBuffer + 10, 'x');
    pump();
    EXPECT_EQ(link_state(*game), LinkRetryWait);
}

TEST_F(Link, AFloodOfLinesIsDispatchedAFramesBudgetAtATimeInOrder) {
    connect();
    constexpr int kPerFrame = ServerLink::kLinesPerFrame;
    const int total = 3 * kPerFrame + 10;
    // The counts rise from 1, so after each frame players_online shows how many lines were
    // dispatched so far.
    for (int i = 1; i <= total; ++i) fake.inbox += "ONLINE\t" + std::to_string(i) + "\n";
    for (int frame = 1; frame <= 3; ++frame) {
        pump();
        EXPECT_EQ(players_online(*game), frame * kPerFrame) << frame;
    }
    // The fourth frame dispatches the last 10 lines and empties the inbox.
    pump();
    EXPECT_EQ(players_online(*game), total);
    EXPECT_EQ(link_state(*game), LinkConnected);
    EXPECT_TRUE(fake.inbox.empty());
}

TEST_F(Link, AStreamingServerGivesEachFrameAtMostItsByteBudget) {
    connect();
    // Long lines, so that the byte budget ends a frame before the line budget does.
    const std::string padding(4000, 'x');
    const int total = 200;
    // Each line is about 4,000 bytes, so the byte budget per frame ends a frame before the line
    // budget would.
    for (int i = 1; i <= total; ++i) fake.inbox += "ONLINE\t" + std::to_string(i) + "\t" + padding + "\n";
    const size_t line_size = fake.inbox.size() / total;
    int frames = 0, last = 0;
    // The 100-frame bound ends the loop if reading stalls.
    while (!fake.inbox.empty() && frames < 100) {
        const size_t before = fake.inbox.size();
        pump();
        ++frames;
        const size_t taken = before - fake.inbox.size();
        EXPECT_GT(taken, 0u);
        // Every frame reads some bytes but never more than kReceivePerFrame.
        EXPECT_LE(taken, ServerLink::kReceivePerFrame);
        EXPECT_GE(players_online(*game), last); // never out of order
        last = players_online(*game);
    }
    // One more pump dispatches any whole lines already read in the last frame.
    pump();
    EXPECT_EQ(players_online(*game), total);
    // The frame count is at least the total bytes divided by the per-frame byte budget.
    EXPECT_GE(frames, static_cast<int>(total * line_size / ServerLink::kReceivePerFrame));
    EXPECT_EQ(link_state(*game), LinkConnected);
}

TEST_F(Link, LinesSentWhileNotConnectedOrOverTheQueueAreDropped) {
    // While the link is not connected, send_message queues nothing.
    send_message(*game, {"SAY", "hello"});
    EXPECT_EQ(queued_bytes(*game), 0u);
    connect();
    fake.send_blocked = true;
    const std::string big(6000, 'a');
    size_t queued = 0;
    // Each SAY line is 6,005 bytes. With writes blocked, lines are queued until one no longer
    // fits.
    for (int i = 0; i < 20; ++i) send_message(*game, {"SAY", big});
    queued = queued_bytes(*game);
    EXPECT_LE(queued, ServerLink::kSendQueue);
    // The queue ends less than one line short of its limit, so lines are kept whole or dropped
    // whole and are never cut.
    EXPECT_GT(queued, ServerLink::kSendQueue - 6010);
    fake.send_blocked = false;
    pump();
    EXPECT_EQ(queued_bytes(*game), 0u);
    // One pump after writes are unblocked sends the whole queue, byte for byte.
    EXPECT_EQ(fake.outbox.size(), queued);
}

TEST_F(Link, FieldsTravelEscapedAndInUtf8) {
    connect();
    send_message(*game, {"SAY", "а\tб\\"});
    pump();
    // In the line sent, the tab inside the field is written as backslash-t, the backslash is
    // doubled, and the text is UTF-8.
    EXPECT_EQ(fake.outbox, "SAY\t\xD0\xB0\\t\xD0\xB1\\\\\n");
}

TEST_F(Link, WeatherCapsSnowCoverOutsideWinter) {
    connect();
    struct Case {
        int day;
        int snow;
    };
    // 15 July, 15 December, 15 and 16 March, 31 October and 1 November.
    const Case cases[] = {{317, 150}, {105, 400}, {195, 400}, {196, 150}, {60, 150}, {61, 400}};
    for (const Case& c : cases) {
        game->clock.synced = true;
        // Rate 0 freezes the game clock at sync_game_seconds, which is one hour into day c.day.
        game->clock.rate = 0;
        game->clock.sync_game_seconds = c.day * 86400.0 + 3600;
        // The fourth value (400) is the one capped outside winter. The fifth value (-50) must pass
        // unchanged in every case.
        receive("WEATHER\tsnow\t1\t2\t3\t400\t-50\t7\n");
        EXPECT_EQ(game->weather.kind, WeatherSnow);
        EXPECT_EQ(game->weather.values[3], c.snow) << c.day;
        EXPECT_EQ(game->weather.values[4], -50);
    }
    // An unknown weather name falls back to cloudy.
    receive("WEATHER\thail\t1\t2\t3\t4\t5\t6\n");
    EXPECT_EQ(game->weather.kind, WeatherCloudy);
}

TEST_F(Link, ClockAndJoinedAreTakenOver) {
    connect();
    game->world.running_time = 12;
    receive("CLOCK\t-\t7000000\t20\n");
    EXPECT_TRUE(game->clock.synced);
    EXPECT_DOUBLE_EQ(game->clock.sync_game_seconds, 7000000);
    EXPECT_DOUBLE_EQ(game->clock.rate, 20);
    // 150 and -1200 hundredths place the player at (1.5, -12), and field 7 gives own_id 31.
    receive("JOINED\tairport\t150\t-1200\t-\t-\t-\t31\n");
    EXPECT_EQ(link().own_id, 31);
    EXPECT_FLOAT_EQ(game->airport.player.x, 1.5f);
    EXPECT_FLOAT_EQ(game->airport.player.z, -12);
    receive("JOINED\thome\t0\t0\t-\t-\t-\t99\n");
    EXPECT_EQ(link().own_id, 31);
}

TEST_F(Link, CorrectionsWithinOneAndAHalfSecondsAreIgnored) {
    connect();
    game->world.running_time = 100;
    receive("CORR\t200\t300\n");
    // The correction fields record what was passed to hall_correct_position, in units after the
    // /100 scaling.
    EXPECT_FLOAT_EQ(game->airport.correction_x, 2);
    EXPECT_FLOAT_EQ(game->airport.correction_z, 3);
    game->world.running_time = 101;
    receive("CORR\t500\t500\n");
    EXPECT_FLOAT_EQ(game->airport.correction_x, 2);
    game->world.running_time = 101.6;
    receive("CORR\t500\t600\n");
    EXPECT_FLOAT_EQ(game->airport.correction_z, 6);
}

TEST_F(Link, RefusedTokenFallsBackToGuest) {
    const std::string folder = ::testing::TempDir() + "dg_link_session";
    plat::fs_make_folder(folder);
    // The backslash path separator matches the one the test uses for crash.txt.
    const std::string session = folder + "\\session.ini";
    plat::ini_set(session, "session", "token", "old");
    game->app.data_folder = folder;
    game->app.session_token = "old";
    // The nick is stored so the test can check that the refusal empties it as well.
    plat::ini_set(session, "session", "nick", "Vasya");
    game->app.session_guest = "g1";
    game->passport.citizen.registered = true;
    connect();
    receive("ERR\tTOKEN\texpired\n");
    EXPECT_TRUE(game->app.session_token.empty());
    EXPECT_FALSE(game->passport.citizen.registered);
    EXPECT_EQ(plat::ini_get(session, "session", "token", "unset"), "");
    EXPECT_EQ(plat::ini_get(session, "session", "nick", "unset"), "");
    pump();
    // On the next pump the guest greeting goes out with the saved guest id.
    EXPECT_EQ(fake.outbox, "GUEST\tg1\n");
}

TEST_F(Link, AcceptedGuestEntryJoinsTheAirport) {
    connect();
    // An accepted guest entry runs after_entry, which sends JOIN for the airport and records room
    // 1.
    receive("OK\tGUEST\tg1\tГость\n");
    pump();
    EXPECT_EQ(fake.outbox, "JOIN\tairport\n");
    EXPECT_EQ(game->world.presence_room, 1);
}

TEST_F(Link, TheCrashReportIsReadInTheHostsEncodingAndSentOnceAfterEntry) {
    const std::string folder = ::testing::TempDir() + "dg_link_crash";
    plat::fs_make_folder(folder);
    game->app.data_folder = folder;
    game->app.crash_report_state = 1;
    // The handler's file: the renderer's name has Cyrillic letters, one "?" each in the report.
    ASSERT_TRUE(plat::save_host_text_file(folder + "\\crash.txt", "crash\r\nvideo Мир 3D\r\n"));
    connect();
    receive("OK\tGUEST\tg1\tГость\n");
    pump();
    EXPECT_EQ(fake.outbox.substr(0, fake.outbox.find('\n') + 1), "CRASH\tcrash|video ??? 3D|\n");
    EXPECT_EQ(game->app.crash_report_state, 2);
    fake.outbox.clear();
    // The state is now 2, so a second accepted entry sends no report.
    receive("OK\tGUEST\tg1\tГость\n");
    pump();
    EXPECT_EQ(fake.outbox.find("CRASH"), std::string::npos);
}

TEST(CrashReport, OneLineOfPrintableAscii) {
    EXPECT_EQ(crash_report_text("a\r\nb\tc\xC0"), "a|b?c?");
    // Any longer input is cut to kCrashTextMax characters.
    EXPECT_EQ(crash_report_text(std::string(2000, 'x')).size(), 1496u);
}

} // namespace
