/*
 * Drives a ServerHarness through JOIN, MV, REG, ACT and disconnects, and checks what each client
 * is sent: ENTER and LEAVE for who it is shown, S batches of moved positions, CORR for impossible
 * airport moves, ERR for refused rooms, then NAME and WHO. h.take drains a client's received
 * lines, so each check sees only what arrived since the previous take. Time moves either by
 * h.advance, which also runs the ticks that send batches, or by adding to h.now directly.
 */
#include "server/test_support.h"

#include <algorithm>
#include <set>

namespace {

using H = ServerHarness;

// Returns the new guest without draining his lines, so the caller still sees his JOINED and ENTER
// lines.
ClientId in_airport(H& h) {
    const ClientId id = h.guest();
    h.line(id, {"JOIN", "airport"});
    return id;
}

// seq is the last-but-one field and comes back as the last field of any CORR for this move.
void move(H& h, ClientId id, int x, int z, int seq = 1) {
    h.line(id, {"MV", std::to_string(x), std::to_string(z), "0", "1", std::to_string(seq), "0"});
}

// Who the client has been told is in its room: ENTER minus LEAVE.
std::set<std::string> shown(const std::vector<Fields>& lines) {
    // Replays the lines in order, so an ENTER after a LEAVE for the same id counts again.
    std::set<std::string> ids;
    for (const auto& l : lines) {
        if (l[0] == "ENTER") ids.insert(l[1]);
        if (l[0] == "LEAVE") ids.erase(l[1]);
    }
    return ids;
}

TEST(Presence, TwoPlayersSeeEachOtherMoveAndLeave) {
    H h;
    const ClientId a = in_airport(h);
    auto lines = h.take(a);
    const auto joined = H::named(lines, "JOINED");
    // JOINED carries the room at field 1, the airport spawn point at fields 3 and 4 and the
    // client's own id at field 7; the first arrival has nobody to be told of.
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0][1], "airport");
    EXPECT_EQ(joined[0][3] + "," + joined[0][4], "0,1840");
    EXPECT_EQ(joined[0][7], std::to_string(a));
    EXPECT_TRUE(H::named(lines, "ENTER").empty());

    const ClientId b = in_airport(h);
    const auto enters_b = H::named(h.take(b), "ENTER");
    ASSERT_EQ(enters_b.size(), 1u);
    EXPECT_EQ(enters_b[0][1], std::to_string(a)); // never himself
    EXPECT_EQ(enters_b[0][2], "guest");
    const auto enters_a = H::named(h.take(a), "ENTER");
    ASSERT_EQ(enters_a.size(), 1u);
    EXPECT_EQ(enters_a[0][1], std::to_string(b));

    // Only a moved, so one 100 ms tick gives b a single S line stamped with the tick count and
    // holding one entry; the next tick finds nothing moved and sends nothing.
    move(h, a, 150, 1700);
    h.advance(0.1);
    const auto batch = H::named(h.take(b), "S");
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0], (Fields{"S", std::to_string(h.tick), std::to_string(a) + " 150 1700 0 1"}));
    EXPECT_TRUE(H::named(h.take(a), "S").empty()); // nobody else moved
    h.advance(0.1);
    EXPECT_TRUE(H::named(h.take(b), "S").empty()); // no change, no batch

    h.server->on_disconnect(a, h.now);
    EXPECT_EQ(H::named(h.take(b), "LEAVE"), (std::vector<Fields>{{"LEAVE", std::to_string(a)}}));
}

TEST(Presence, GuestsStayInTheAirportAndFlatsNeedAnInvitation) {
    H h;
    const ClientId g = in_airport(h);
    const ClientId watcher = in_airport(h);
    h.take(g), h.take(watcher);
    // A home and an outdoor room with a valid position are both refused to a guest with "guest" in
    // field 2. Each line is encoded with append_line and handed to on_line less its last
    // character, the line terminator.
    for (const auto& room : std::vector<Fields>{{"JOIN", "home"}, {"JOIN", "yard", "100", "200"}}) {
        std::vector<std::string_view> f(room.begin(), room.end());
        std::string wire;
        dgc::append_line(wire, f);
        h.server->on_line(g, std::string_view(wire).substr(0, wire.size() - 1), h.now);
        const auto lines = h.take(g);
        ASSERT_EQ(H::named(lines, "ERR").size(), 1u);
        EXPECT_EQ(H::named(lines, "ERR")[0][2], "guest");
        EXPECT_TRUE(H::named(lines, "JOINED").empty());
    }
    // Having left for a room he may not enter, the guest is gone from the airport too.
    EXPECT_EQ(H::named(h.take(watcher), "LEAVE").size(), 1u);
    // Registered, the watcher is a citizen, and a flat he was not invited to is refused with
    // "visit".
    h.line(watcher, {"REG", "Gena", "secret1", "1", "1990", "Omsk", "1.0.0.0.0.0"});
    h.line(watcher, {"JOIN", "flat", "12", "53"});
    EXPECT_EQ(H::named(h.take(watcher), "ERR")[0][2], "visit");
}

TEST(Presence, ImpossibleMovesInTheAirportAreCorrected) {
    H h;
    const ClientId a = in_airport(h);
    move(h, a, 200, 1500, 1); // first position after joining: anywhere walkable
    h.take(a);
    struct Case {
        int x, z;
        bool corrected;
        int after_ms; // since the previous MV; corrections go out at most once a second
    };
    // Positions are hundredths of metres: z = -7 m lies past the partition at -5.2 m and x = 20 m
    // beyond the wall at 9.78 m. A correction leaves the last good position where it was, so the
    // last case is a step from (230, 900).
    const Case cases[] = {
        {220, 1480, false, 100},  // a step
        {220, -700, true, 1100},  // behind the passport booth
        {2000, 1480, true, 1100}, // through the wall
        {230, 1490, false, 1100}, // a step from the last good position
        {230, 900, false, 100},   // six metres at once: a relocation (the rescue key, a tour)
        {230, 1490, true, 100},   // a second jump straight after
        {250, 920, false, 100},
    };
    int seq = 2;
    for (const Case& c : cases) {
        h.now += std::chrono::milliseconds(c.after_ms);
        move(h, a, c.x, c.z, seq);
        const auto corr = H::named(h.take(a), "CORR");
        if (c.corrected) {
            ASSERT_EQ(corr.size(), 1u) << c.x << "," << c.z;
            EXPECT_EQ(corr[0], (Fields{"CORR", corr[0][1], corr[0][2], std::to_string(seq)}));
        } else {
            EXPECT_TRUE(corr.empty()) << c.x << "," << c.z;
        }
        ++seq;
    }
    // The correction names the last good position.
    h.now += std::chrono::milliseconds(1100);
    move(h, a, 250, -900, seq);
    const auto corr = H::named(h.take(a), "CORR");
    ASSERT_EQ(corr.size(), 1u);
    EXPECT_EQ(corr[0][1] + "," + corr[0][2], "250,920");
}

TEST(Presence, CrowdedRoomShowsAtMost63OthersAndBatchesAtMost46PerLine) {
    H h;
    std::vector<ClientId> ids;
    // 80 guests stand on a 16 by 5 grid one metre apart, so each could see 79 but is shown 63; a
    // full second passes because sight is worked out once a second.
    for (int i = 0; i < 80; ++i) ids.push_back(in_airport(h));
    for (size_t i = 0; i < ids.size(); ++i)
        move(h, ids[i], static_cast<int>(i % 16) * 100 - 800, 100 * static_cast<int>(i / 16) + 200);
    h.advance(1.0);
    for (ClientId id : ids) {
        // Read without take, so these are all lines since the client connected.
        const auto lines = h.transport.received[id];
        const auto seen = shown(lines);
        EXPECT_EQ(seen.size(), 63u) << id;
        EXPECT_FALSE(seen.count(std::to_string(id)));
        for (const auto& s : H::named(lines, "S")) EXPECT_LE(s.size(), 48u);
    }
    // Everyone moves once: each client gets the 63 it sees, in lines of 46 and 17.
    for (ClientId id : ids) h.take(id);
    for (size_t i = 0; i < ids.size(); ++i)
        move(h, ids[i], static_cast<int>(i % 16) * 100 - 790, 100 * static_cast<int>(i / 16) + 210, 2);
    // 63 entries at 46 per line: the first S holds its name, the time and 46 entries, the second
    // its name, the time and 17.
    h.advance(0.1);
    const auto batches = H::named(h.take(ids[5]), "S");
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 48u);
    EXPECT_EQ(batches[1].size(), 2u + 17u);
}

TEST(Presence, RejoiningTheSameRoomRepeatsItsOccupantsOnlyToTheJoiner) {
    H h;
    const ClientId a = in_airport(h), b = in_airport(h);
    h.take(a), h.take(b);
    // b joins the room he is already in.
    h.line(b, {"JOIN", "airport"});
    EXPECT_EQ(H::named(h.take(b), "ENTER").size(), 1u);
    const auto to_a = h.take(a);
    EXPECT_TRUE(H::named(to_a, "ENTER").empty());
    EXPECT_TRUE(H::named(to_a, "LEAVE").empty());
}

TEST(Presence, LogInShowsTheNewNameToTheRoomAndTheRosterPlacesEveryone) {
    H h;
    const ClientId a = in_airport(h), b = in_airport(h);
    h.line(a, {"REG", "Kolya", "secret1", "1", "1990", "Omsk", "1.1.1.1.1.0"});
    const auto name = H::named(h.take(b), "NAME");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0], (Fields{"NAME", std::to_string(a), "user", "Kolya", "1.1.1.1.1.0"}));

    // WHO entries are id|name|place in arrival order, so b comes first; a's place is his ACT
    // argument, and the two-second advance lets tick_roster send the changed roster.
    h.line(a, {"JOIN", "home"});
    h.line(a, {"ACT", "pc"});
    h.take(b);
    h.advance(2);
    const auto who = H::named(h.take(b), "WHO");
    ASSERT_FALSE(who.empty());
    EXPECT_EQ(who.back(),
              (Fields{"WHO", "2", std::to_string(b) + "|Гость|airport", std::to_string(a) + "|Kolya|pc"}));
}

} // namespace
