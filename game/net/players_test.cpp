/*
 * Unit tests for the players module: the server clock, the table of other players fed by ENTER, S
 * and NAME lines, snapshot interpolation and following, bubble placement, throttling of the own
 * position report, chat typing, history and receiving, and roster parsing and ordering. Protocol
 * lines are built from field vectors with make_line and passed straight to the parsing functions.
 * The Table fixture holds a bare PlayersState, while the Chat fixture holds a whole GameState, as
 * on_chat takes the whole game state.
 */
#include "game/net/players.h"

#include "game/app/input.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/line_test_util.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// An ENTER line for a registered player: kind u, an appearance code, and position fields that put
// him at (1, -2), as the nearby test shows, so positions travel in hundredths.
std::vector<std::string> enter_fields(int id, std::string kind = "u", std::string name = "Петя") {
    return {"ENTER", std::to_string(id), kind, name, "2.1.1.1.1.1", "100", "-200", "0", "0"};
}

// [Table and clock]

TEST(ServerClock, FirstSampleSetsOffsetLateOnesRaiseJitterEarlyOnesResetOffset) {
    // The offset is local minus server time: 10 - 50 = -40. A sample 0.2 s late moves the offset
    // by only 1% of the lateness and sets the jitter; a sample earlier than any before (11.0 -
    // 51.1 = -40.1) takes the offset outright and decays the jitter by 0.995.
    ServerClock clock;
    clock.local = 10;
    clock_sample(clock, 50);
    EXPECT_TRUE(clock.synced);
    EXPECT_FLOAT_EQ(clock.offset, -40);
    EXPECT_FLOAT_EQ(clock.jitter, 0);

    clock.local = 10.7f; // 0.2 s later than the server's 0.5 s step
    clock_sample(clock, 50.5f);
    EXPECT_NEAR(clock.offset, -40 + 0.2f * 0.01f, 1e-4);
    EXPECT_NEAR(clock.jitter, 0.198f, 1e-4);

    clock.local = 11.0f; // 0.1 s earlier than ever: the offset drops to it, jitter decays
    clock_sample(clock, 51.1f);
    EXPECT_NEAR(clock.offset, -40.1f, 1e-4);
    EXPECT_NEAR(clock.jitter, 0.198f * 0.995f, 1e-4);
}

// Local 100 with offset 40 is server time 60; render time lies behind it by 0.15 at zero jitter,
// 0.22 at jitter 0.1, and at most 1.0.
TEST(ServerClock, RenderDelayIsJitterPlusMarginClamped) {
    const struct { float jitter, delay; } cases[] = {{0, 0.15f}, {0.1f, 0.22f}, {2, 1.0f}};
    for (const auto& c : cases) {
        ServerClock clock{100, 40, c.jitter, true};
        EXPECT_NEAR(render_time(clock), 60 - c.delay, 1e-4) << c.jitter;
    }
}

class Table : public ::testing::Test {
  protected:
    void enter(int id) {
        const auto fields = enter_fields(id);
        player_enter(players, make_line(fields));
    }
    OtherPlayer& slot_of(int id) { return players.slots[find_player(players, id)]; }
    PlayersState players;
};

// Fields are id, x, z, yaw, flags, elevation: 150 and -250 are hundredths, 314 is 3.14, 40 gives
// 0.8, and batch time 123 gives 12.3. ENTER supplies the first snapshot, so one more makes two. Id
// 9 has too few numbers, id 3 is the own id passed in, and unknown 44 is dropped.
TEST_F(Table, PositionBatchAppendsKnownPlayersOnly) {
    enter(7);
    enter(9);
    enter(3); // the player himself, as the server announced him
    const std::vector<std::string> s = {"S",     "123",       "7 150 -250 314 1 40",
                                        "9 1 2", "3 5 5 5 0", "44 1 1 1 0"};
    positions_batch(players, make_line(s), 3);
    const OtherPlayer& p = slot_of(7);
    ASSERT_EQ(p.snapshot_count, 2);
    const Snapshot& last = p.snapshots[1];
    EXPECT_FLOAT_EQ(last.time, 12.3f);
    EXPECT_FLOAT_EQ(last.x, 1.5f);
    EXPECT_FLOAT_EQ(last.z, -2.5f);
    EXPECT_FLOAT_EQ(last.yaw, 3.14f);
    EXPECT_EQ(last.flags, 1u);
    EXPECT_FLOAT_EQ(last.elevation, 0.8f);
    EXPECT_EQ(slot_of(9).snapshot_count, 1); // too few numbers
    EXPECT_EQ(slot_of(3).snapshot_count, 1); // own id
}

// ENTER's snapshot plus two batches is three; the repeated time is nudged 0.001 later.
TEST_F(Table, SameServerTimeGivesStrictlyIncreasingSnapshots) {
    enter(7);
    const std::vector<std::string> s = {"S", "500", "7 0 0 0 0"};
    positions_batch(players, make_line(s), -1);
    positions_batch(players, make_line(s), -1);
    const OtherPlayer& p = slot_of(7);
    ASSERT_EQ(p.snapshot_count, 3);
    EXPECT_FLOAT_EQ(p.snapshots[2].time, p.snapshots[1].time + 0.001f);
}

// 20 million ticks of 0.1 s: 23 days of server uptime, where a float resolves only 0.125 s.
TEST_F(Table, OnALongRunningServerInterpolationLandsBetweenTheRightSnapshots) {
    enter(7);
    players.clock.local = 86400; // a day of play on this side too
    // ENTER's snapshot plus eight batches is nine, so the cap of eight drops the ENTER one and all
    // eight left are the walk, x = 0.1k at time 2,000,000 + 0.1k.
    const long first = 20'000'000;
    for (long k = 0; k < 8; ++k) { // walking along x at 1 m/s: 10 cm a tick
        players.clock.local += 0.1;
        const std::vector<std::string> s = {"S", std::to_string(first + k),
                                            "7 " + std::to_string(10 * k) + " 0 0 1"};
        positions_batch(players, make_line(s), -1);
    }
    const OtherPlayer& p = slot_of(7);
    ASSERT_EQ(p.snapshot_count, 8);
    const double start = static_cast<double>(first) / 10;
    EXPECT_NEAR(p.snapshots[7].time - p.snapshots[6].time, 0.1, 1e-9);
    // Between snapshots k and k + 1 at fraction f: x = (k + f) / 10.
    const struct {
        double at;
        float x;
    } cases[] = {{0.025, 0.025f}, {0.05, 0.05f}, {0.175, 0.175f}, {0.29, 0.29f}, {0.61, 0.61f}};
    // Each at is an offset from start, and x should equal it, since the walk runs at 1 m/s from x
    // 0 at start.
    for (const auto& c : cases) EXPECT_NEAR(interpolation_target(p, start + c.at).x, c.x, 1e-4) << c.at;

    // Frame by frame the figure's target moves on by 1/60 m, neither standing nor jumping.
    for (int frame = 0; frame < 25; ++frame) {
        const double now = render_time(players.clock);
        // Render time moves with the local clock, and the target should track it to within 1e-4 at
        // 1 m/s.
        EXPECT_NEAR(interpolation_target(p, now).x, now - start, 1e-4) << frame;
        players.clock.local += 1.0 / 60;
    }
}

// ENTER plus ten batches is eleven snapshots; the newest eight hold x 3 to 10 hundredths.
TEST_F(Table, EighthSnapshotOnwardsDropsTheOldest) {
    enter(7);
    for (int i = 1; i <= 10; ++i) {
        const std::vector<std::string> s = {"S", std::to_string(i * 10), "7 " + std::to_string(i) + " 0 0 0"};
        positions_batch(players, make_line(s), -1);
    }
    const OtherPlayer& p = slot_of(7);
    EXPECT_EQ(p.snapshot_count, 8);
    EXPECT_FLOAT_EQ(p.snapshots[0].x, 0.03f);
    EXPECT_FLOAT_EQ(p.snapshots[7].x, 0.10f);
}

// Entering 7 twice leaves one active slot; 7 and ids 100 to 162 fill all 64 slots, so 163 onwards
// are ignored.
TEST_F(Table, EnterForKnownIdReplacesTheSlotAndAFullTableIgnoresMore) {
    enter(7);
    enter(7);
    int active = 0;
    for (const OtherPlayer& p : players.slots) active += p.active;
    EXPECT_EQ(active, 1);
    for (int id = 100; id < 200; ++id) enter(id);
    EXPECT_EQ(find_player(players, 163), -1); // 64 slots: 7 and ids 100..162
    EXPECT_GE(find_player(players, 162), 0);
}

// Kind g drops the name; the unreadable appearance code falls back to sex 1, face 0.
TEST_F(Table, GuestsHaveNoNameAndBadAppearanceFallsBack) {
    const auto fields = std::vector<std::string>{"ENTER", "5", "g", "Петя", "x.1", "0", "0", "0", "0"};
    player_enter(players, make_line(fields));
    const OtherPlayer& p = slot_of(5);
    EXPECT_FALSE(p.named);
    EXPECT_TRUE(p.name.empty());
    EXPECT_EQ(p.appearance.sex, 1);
    EXPECT_EQ(p.appearance.face, 0);
}

// The five numbers 2, 7, 5, 9, 11 read as 2, 3, 1, 4, 5 with the sixth 0. A NAME with a
// three-number code leaves the appearance and reports no change; one with seven numbers is taken.
TEST_F(Table, AppearanceCodesAreReadIntoRangeAndABadNameCodeChangesNothing) {
    auto fields = enter_fields(6);
    fields[4] = "2.7.5.9.11"; // five numbers, each reduced into its range
    player_enter(players, make_line(fields));
    EXPECT_EQ(slot_of(6).appearance, (Appearance{2, 3, 1, 4, 5, 0}));

    bool changed = true;
    player_rename(players, make_line({"NAME", "6", "u", "Петя", "9.9.9"}), changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(slot_of(6).appearance, (Appearance{2, 3, 1, 4, 5, 0}));
    player_rename(players, make_line({"NAME", "6", "u", "Петя", "1.1.1.1.1.1.1"}), changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(slot_of(6).appearance, (Appearance{1, 1, 1, 1, 1, 1}));
}

TEST(Pose, FirstBitInPriorityOrderWins) {
    EXPECT_EQ(pose_from_flags(0), 0);
    EXPECT_EQ(pose_from_flags(0x10 | 0x80), 4);
    EXPECT_EQ(pose_from_flags(0x200 | 0x20), 2);
    EXPECT_EQ(pose_from_flags(0x400 | kFlagWalking), 6);
}

// Player 7 is at (1, -2), so the test point 0.5 away is within 0.6 but not 0.4; hidden 8 is never
// counted. From the origin 7 is 2.24 away, inside 3; once the mapping puts him at height 3 he is
// 3.74 away and out of reach, until the query rises to height 1.
TEST_F(Table, NearbyCountsVisiblePlayersByWorldPosition) {
    enter(7); // at (1, -2)
    enter(8);
    slot_of(8).flags = kFlagHidden;
    EXPECT_TRUE(player_near(players, 1.5f, -2, 0.6f));
    EXPECT_FALSE(player_near(players, 1.5f, -2, 0.4f));

    std::array<NearbyPlayer, 8> found{};
    ASSERT_EQ(players_nearby(players, 0, 0, 0, 3, found), 1);
    EXPECT_EQ(found[0].id, 7);
    EXPECT_EQ(found[0].name, "Петя");
    // A mapping that lifts the reported position three metres (a floor up) puts it out of reach.
    players.mapping = [](float x, float z, float& wx, float& wy, float& wz) {
        wx = x;
        wy = 3;
        wz = z;
    };
    EXPECT_EQ(players_nearby(players, 0, 0, 0, 3, found), 0);
    EXPECT_EQ(players_nearby(players, 0, 1, 0, 3, found), 1);
}

// [Interpolation]

OtherPlayer with_snapshots(std::initializer_list<Snapshot> snapshots) {
    // Starts the drawn position and yaw at the first snapshot, where follow_target moves from.
    OtherPlayer p;
    p.active = true;
    for (const Snapshot& s : snapshots) append_snapshot(p, s);
    p.x = p.snapshots[0].x;
    p.z = p.snapshots[0].z;
    p.yaw = p.snapshots[0].yaw;
    return p;
}

TEST(Interpolation, BetweenSnapshotsIsLinearWithLaterFlags) {
    // Snapshot fields are time, x, z, yaw, elevation, flags. At 1.25, a quarter of the way, each
    // number is a quarter of the step, while flags come whole from the later snapshot.
    const OtherPlayer p = with_snapshots({{1, 0, 0, 0, 0, 0}, {2, 2, 4, 0, 1, kFlagWalking}});
    const Snapshot t = interpolation_target(p, 1.25f);
    EXPECT_FLOAT_EQ(t.x, 0.5f);
    EXPECT_FLOAT_EQ(t.z, 1);
    EXPECT_FLOAT_EQ(t.elevation, 0.25f);
    EXPECT_EQ(t.flags, kFlagWalking);
    EXPECT_FLOAT_EQ(interpolation_target(p, 0.5f).x, 0); // before the oldest: the oldest
}

TEST(Interpolation, YawTurnsTheShortWayRound) {
    // Yaw 3 to -3 is 0.28 rad through pi but 6 rad through 0; the midpoint lies at pi.
    const OtherPlayer p = with_snapshots({{1, 0, 0, 3.0f, 0, 0}, {2, 0, 0, -3.0f, 0, 0}});
    const float mid = interpolation_target(p, 1.5f).yaw;
    EXPECT_NEAR(std::fabs(wrap_angle(mid)), 3.14159f, 1e-3); // through pi, not through 0
}

TEST(Interpolation, ExtrapolationStopsAfterThreeTenths) {
    // 1 m in 0.5 s is 2 m/s: 0.1 s past the last snapshot gives 1.2, 0.3 s gives 1.6, and it stops
    // there however late. A pair a whole second apart is not extrapolated, so x stays 1.
    const OtherPlayer p = with_snapshots({{1, 0, 0, 0, 0, 0}, {1.5f, 1, 0, 0, 0, 0}}); // 2 m/s
    EXPECT_NEAR(interpolation_target(p, 1.6f).x, 1.2f, 1e-4);
    EXPECT_NEAR(interpolation_target(p, 1.8f).x, 1.6f, 1e-4);
    EXPECT_NEAR(interpolation_target(p, 5.0f).x, 1.6f, 1e-4);
    // Snapshots too far apart are not extrapolated at all.
    const OtherPlayer slow = with_snapshots({{1, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(interpolation_target(slow, 2.2f).x, 1);
}

TEST(Interpolation, AJumpOverThreeMetresSnapsWithoutWalking) {
    OtherPlayer p = with_snapshots({{1, 0, 0, 0, 0, 0}});
    // 3.5 m in one step exceeds three metres, so the figure is placed there with walking reset; a
    // 1 m step with dt 0.02 only eases to 0.3 and animates.
    follow_target(p, Snapshot{2, 3.5f, 0, 0, 0, 0}, 0.02f);
    EXPECT_FLOAT_EQ(p.x, 3.5f);
    EXPECT_FLOAT_EQ(p.walk_phase, 0);
    EXPECT_FLOAT_EQ(p.walk_blend, 0);

    OtherPlayer q = with_snapshots({{1, 0, 0, 0, 0, 0}});
    follow_target(q, Snapshot{2, 1, 0, 0, 0, 0}, 0.02f); // a step: eased, animated
    EXPECT_NEAR(q.x, 0.3f, 1e-5);
    EXPECT_GT(q.walk_phase, 0);
    EXPECT_GT(q.walk_blend, 0);
}

// [Bubbles]

TEST(Bubbles, AnOverlappingBubbleMovesAboveThoseAlreadyPlaced) {
    // The new rect overlaps the first, is lifted into the second, and lifted again clear of both;
    // the far-off rect keeps its y.
    const std::array<BubbleRect, 2> placed = {BubbleRect{100, 200, 80, 30}, BubbleRect{120, 168, 80, 30}};
    BubbleRect r{110, 210, 60, 22};
    EXPECT_TRUE(place_bubble(placed, r));
    for (const BubbleRect& b : placed) EXPECT_TRUE(r.y + r.h <= b.y || r.y >= b.y + b.h) << r.y;
    BubbleRect apart{400, 210, 60, 22};
    EXPECT_FALSE(place_bubble(placed, apart));
    EXPECT_EQ(apart.y, 210);
}

// [Own position]

TEST(PositionSender, GateAndSkipRule) {
    PositionSender sender;
    // x is reported in hundredths, so 1.234 becomes 123. The first call is too early and the
    // second is held back by a queue of 600; the third goes out and raises the sequence.
    const PositionReport here = make_position_report(1.234f, -2, 0.5f, 0, 0);
    EXPECT_FALSE(position_report_due(sender, here, 0.05f, 0));   // not 0.1 s yet
    EXPECT_FALSE(position_report_due(sender, here, 0.05f, 600)); // queue too full
    EXPECT_TRUE(position_report_due(sender, here, 0.05f, 0));
    EXPECT_EQ(sender.last.x, 123);
    EXPECT_EQ(sender.sequence, 1u);

    const struct {
        PositionReport report;
        bool due;
    } cases[] = {
        {here, false},
        {PositionReport{here.x, here.z, here.yaw + 2, 0, 0}, false},
        {PositionReport{here.x, here.z, here.yaw + 3, 0, 0}, true},
        {PositionReport{here.x + 1, here.z, here.yaw, 0, 0}, true},
        {PositionReport{here.x, here.z, here.yaw, kFlagTyping, 0}, true},
        {PositionReport{here.x, here.z, here.yaw, 0, 1}, true},
    };
    // Each case starts from a copy of the sent state with 0.2 s passed: the same report or a yaw
    // change of 2 units is skipped, while a yaw change of 3, one hundredth of x, a new flag or a
    // new elevation is sent.
    for (const auto& c : cases) {
        PositionSender s = sender;
        EXPECT_EQ(position_report_due(s, c.report, 0.2f, 0), c.due) << c.report.yaw << " " << c.report.flags;
    }
    // An unchanged report is held at 0.5 s and resent once another 0.5 s makes a second.
    PositionSender idle = sender;
    EXPECT_FALSE(position_report_due(idle, here, 0.5f, 0));
    EXPECT_TRUE(position_report_due(idle, here, 0.5f, 0)); // a second has passed: resent anyway
}

TEST(PositionSender, ReportNormalisesYawAndClampsElevation) {
    // Yaw 4 rad wraps to 4 - 2π = -2.28, sent as -228; elevation is clamped to 0..2000.
    const PositionReport r = make_position_report(0, 0, 4.0f, 0, 50);
    EXPECT_EQ(r.yaw, -228);
    EXPECT_EQ(r.elevation, 2000);
    EXPECT_EQ(make_position_report(0, 0, 0, 0, -1).elevation, 0);
}

// [Chat]

TEST(ChatInputTyping, EditsWithinTheLimitAndStopsAtEnter) {
    ChatInput input;
    InputState typed;
    // Backspace (8) removes b, 127 and 31 change nothing, and Enter (13) ends the reading, so d is
    // not added and changed counts the four edits a, b, backspace, c.
    for (const int c : {int{'a'}, int{'b'}, 8, 127, 31, int{'c'}, 13, int{'d'}}) push_char(typed, c);
    int changed = 0;
    EXPECT_EQ(chat_type(input, typed, changed), ChatKeySend);
    EXPECT_EQ(input.text, "ac");
    EXPECT_EQ(changed, 4);

    // At the 300-byte limit y is refused, and Esc (27) reports a close.
    input.text.assign(300, 'x');
    InputState more;
    push_char(more, 'y');
    push_char(more, 27);
    EXPECT_EQ(chat_type(input, more, changed), ChatKeyClose);
    EXPECT_EQ(input.text.size(), 300u);
}

TEST(ChatHistoryLines, KeepsTheNewestForty) {
    ChatHistory chat;
    // 41 adds keep the newest forty, dropping 0.
    for (int i = 0; i < 41; ++i) chat_add(chat, "n", std::to_string(i), 0, i);
    EXPECT_EQ(chat.count, 40);
    EXPECT_EQ(chat.lines[0].text, "1");
    EXPECT_EQ(chat.lines[39].text, "40");
}

class Chat : public ::testing::Test {
  protected:
    void SetUp() override { game = std::make_unique<GameState>(); }
    void receive(const std::string& id, const std::string& name, const std::string& text,
                 const std::string& kind) {
        const std::vector<std::string> f = {"CHAT", id, name, text, kind};
        on_chat(*game, make_line(f));
    }
    const ChatLine& last() { return game->players.chat.lines[game->players.chat.count - 1]; }
    std::unique_ptr<GameState> game;
};

// An echo is dropped when its text equals last_sent within twenty seconds of sent_time: 10 - 5 = 5
// is suppressed and clears last_sent, 31 - 10 = 21 is not. A different text from the same id is
// added as its own line.
TEST_F(Chat, OwnEchoIsSuppressedOnlyWithinTwentySecondsAndForTheSameText) {
    ChatInput& input = game->players.input; // a guest: the chat name is empty
    input.last_sent = "привет";
    input.sent_time = 5;
    game->world.running_time = 10;
    receive("8", "", "другое", "say"); // another guest
    EXPECT_EQ(game->players.chat.count, 1);
    EXPECT_EQ(last().name, "Гость");
    receive("8", "", "привет", "say"); // the echo
    EXPECT_EQ(game->players.chat.count, 1);
    EXPECT_TRUE(input.last_sent.empty());

    input.last_sent = "снова";
    input.sent_time = 10;
    game->world.running_time = 31;
    receive("8", "", "снова", "say");
    EXPECT_EQ(game->players.chat.count, 2);
}

TEST_F(Chat, HistoryLinesAreNotRepeatedAndOwnIdIsIgnored) {
    game->world.running_time = 500;
    // A repeated hist line is added once and stamped 400 at running time 500; a line from
    // link.own_id is ignored.
    receive("1", "Маша", "всем привет", "hist");
    receive("1", "Маша", "всем привет", "hist");
    EXPECT_EQ(game->players.chat.count, 1);
    EXPECT_DOUBLE_EQ(last().time, 400);
    game->link.own_id = 4;
    receive("4", "Я", "моё", "say");
    EXPECT_EQ(game->players.chat.count, 1);
}

TEST_F(Chat, LiveLineSetsTheSpeakersBubble) {
    const auto fields = enter_fields(8);
    player_enter(game->players, make_line(fields));
    OtherPlayer& p = game->players.slots[find_player(game->players, 8)];
    p.flags = kFlagTyping;
    // A 400-byte line gives a bubble of 163 bytes shown for 8.5 s and clears the speaker's typing
    // flag.
    receive("8", "Петя", std::string(400, 'a'), "say");
    EXPECT_EQ(p.bubble.size(), 163u);
    EXPECT_EQ(p.flags & kFlagTyping, 0u);
    EXPECT_FLOAT_EQ(p.bubble_time, 8.5f);
}

TEST_F(Chat, SendingOfflineLeavesASystemNotice) {
    // With no server link the message is not sent: the box closes and a system line says so.
    chat_open(*game);
    game->players.input.text = "эй";
    chat_send(*game);
    EXPECT_FALSE(chat_input_open(*game));
    EXPECT_EQ(last().name, "Система");
    EXPECT_EQ(last().text, "Нет связи с сервером — сообщение не отправлено.");
}

// [Roster]

TEST(RosterList, KeepsFortySixOwnPlaceFirstAndCountsTheRestFromTheTotal) {
    // 60 entries id|name|place against a total of 75: multiples of 3 alternate home and pc, the
    // rest are yard. Only the first 46 are kept.
    std::vector<std::string> f = {"WHO", "75"};
    for (int i = 0; i < 60; ++i)
        f.push_back(std::to_string(i) + "|p" + std::to_string(i) + "|" +
                    (i % 3   ? "yard"
                     : i % 2 ? "pc"
                             : "home"));
    Roster roster;
    roster_parse(roster, make_line(f));
    EXPECT_EQ(roster.total, 75);
    EXPECT_EQ(roster.count, 46);
    EXPECT_EQ(roster.entries[1].name, "p1");
    EXPECT_EQ(roster.entries[1].place, place_index("yard"));

    std::array<int, Roster::kEntries> order{};
    ASSERT_EQ(roster_order(roster, place_of_room(2), order), 46);
    // Home and the computer count as one place, first and in arrival order: p0, p3 (pc), p6 ...
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 3);
    EXPECT_EQ(order[2], 6);
    EXPECT_EQ(order[16], 1); // then the others
    const int rows = corner_rows(roster.count, 768);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(corner_rows(roster.count, 500), 4);
    EXPECT_EQ(roster_more_line(roster.total, rows), "...и ещё 68 (Tab — все)");
    EXPECT_EQ(roster_more_line(7, 7), "");
}

TEST(RosterList, MalformedEntriesHaveNoPlace) {
    // An entry without separators or with an unknown place gets place 9, which draws with the
    // empty label.
    const std::vector<std::string> f = {"WHO", "2", "noplace", "3|Оля|nowhere"};
    Roster roster;
    roster_parse(roster, make_line(f));
    ASSERT_EQ(roster.count, 2);
    EXPECT_EQ(roster.entries[0].place, 9);
    EXPECT_EQ(roster.entries[1].name, "Оля");
    EXPECT_EQ(roster.entries[1].place, 9);
}

} // namespace
