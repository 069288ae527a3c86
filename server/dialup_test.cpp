/*
 * Tests the dial-up code at four levels: the shipped provider file and refusals of broken edits of
 * it, the night-tariff arithmetic of billable_seconds, a Dialup over a real Homes whose in-memory
 * storage can be made to fail, and the whole server through its messages. The Exchange fixture
 * builds each citizen straight in storage and dials through Dialup::dial. Its advance ticks once
 * per simulated second, so settlements and cuts come at the seconds the server would make them.
 * stored reads storage directly, which is how the tests tell committed card time from time only
 * settled in memory.
 */
#include "server/content_file.h"
#include "server/dialup.h"
#include "server/failing_storage.h"
#include "server/presence.h"
#include "server/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kDay = 86400, kHour = 3600;

// Game seconds at a day and hour; the hour may be fractional, so at(81, 7.5) is 81 days plus 27000
// seconds.
double at(int64_t day, double hour) {
    return static_cast<double>(day) * kDay + hour * kHour;
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Content files are UTF-8, the test's own literals CP1251.
std::string utf8(std::u8string_view text) {
    // Reinterprets the UTF-8 code units as bytes with no conversion, giving text that matches the
    // content file.
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// [the file]

std::string file_text(const std::string& name) {
    std::string text;
    // A missing file fails the test and returns empty text.
    EXPECT_TRUE(read_content_file(std::string(DIALGRAD_SERVER_CONTENT) + "/" + name, text)) << name;
    return text;
}

TEST(DialupFile, TheShippedProvidersAnswerTheNumbersTheGameDials) {
    DialupTable table;
    std::string error;
    ASSERT_TRUE(parse_dialup(file_text("dialup.ini"), table, error)) << error;
    struct Expected {
        std::string_view number;
        int card;
        int slowest, fastest;
    };
    // Each shipped number with its card and the allowed range of speeds; only the free provider
    // has kNoCard.
    const Expected expected[] = {
        {"8-800-200-20-01", 0, 9600, 46000}, {"232323", 1, 9600, 19200},        {"555501", 2, 9600, 31200},
        {"88007770000", 3, 9600, 46000},     {"52-00-52", kNoCard, 300, 19200},
    };
    for (const Expected& e : expected) {
        const DialProvider* p = table.by_number(e.number);
        ASSERT_TRUE(p) << e.number;
        EXPECT_EQ(p->card, e.card) << e.number;
        ASSERT_FALSE(p->speeds.empty());
        EXPECT_GE(*std::min_element(p->speeds.begin(), p->speeds.end()), e.slowest) << e.number;
        EXPECT_LE(*std::max_element(p->speeds.begin(), p->speeds.end()), e.fastest) << e.number;
        // Only the free provider is limited to a zone, and that zone is ".free".
        EXPECT_EQ(p->zone, e.card == kNoCard ? ".free" : "") << e.number;
    }
    const DialProvider& kometa = *table.by_number("232323");
    EXPECT_EQ(kometa.name, "Комета-Телеком"); // read as UTF-8, kept as CP1251
    // Relative checks, so the test holds as long as the shipped values keep these orders.
    EXPECT_GT(kometa.busy, table.by_number("555501")->busy);
    EXPECT_EQ(table.by_number("88007770000")->busy, 0);
    const DialProvider& free = *table.by_number("52-00-52");
    EXPECT_GT(free.lines, 0);
    EXPECT_GT(free.session_limit, 0);
}

TEST(DialupFile, ABrokenFileIsRefusedWhole) {
    const std::string good = file_text("dialup.ini");
    DialupTable table;
    std::string error;
    ASSERT_TRUE(parse_dialup(good, table, error));
    const size_t providers = table.providers.size();
    // Each edit must find its text in the shipped file; if it does not, EXPECT_NE fails and the
    // unedited text is returned.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // One fault per edit: busy above 1, an unknown key, an empty speed, a speed that is not a
    // number, a shared number, a card taken twice, a card above 3, a missing required key, a zone
    // without its dot, a section repeated, a name that is not UTF-8, a key before any section, and
    // a key given twice.
    const std::string broken[] = {
        replaced("busy = 0.35", "busy = 1.5"),
        replaced("busy = 0.35", "bussy = 0.3"),
        replaced("speeds = 9600, 12000", "speeds = 9600,, 12000"),
        replaced("speeds = 9600, 12000", "speeds = fast"),
        replaced("number = 555501", "number = 232323"), // two providers on one number
        replaced("card = 2", "card = 1"),               // card 1 twice, card 2 without a provider
        replaced("card = 3", "card = 4"),
        replaced("number = 88007770000\n", ""), // a provider without its number
        replaced("reach = .free", "reach = free"),
        replaced("[splus]", "[kometa]"),                                 // a section repeated
        replaced(utf8(u8"name = Сеть-Плюс"), "name = \xD1\xE5\xF2\xFC"), // not UTF-8
        "speeds = 9600\n" + good,                                        // a key outside any provider
        replaced("lines = 8", "lines = 8\nlines = 9"),
    };
    for (const std::string& text : broken) {
        // Each parse goes into a copy of the good table, so the size check shows that a refused
        // file leaves the table as it was.
        DialupTable unchanged = table;
        error.clear();
        EXPECT_FALSE(parse_dialup(text, unchanged, error)) << text.substr(0, 80);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(unchanged.providers.size(), providers);
    }
    // An unreadable path fails in load_dialup before any parsing.
    EXPECT_FALSE(load_dialup("/nonexistent/dialup.ini", table, error));
}

// [billing rules]

TEST(DialupBilling, TheNightTariffFreesExactlyTheHoursFromOneToEight) {
    struct Case {
        const char* label;
        int card;
        double night_until;
        double from, to, real;
        double billable;
    };
    // With the tariff ending at 4:00, only 3 of the 15 hours are free: 1500 × 12/15 = 1200. Over
    // three whole days, 21 of 72 game hours are free: 72 × 51/72 = 51. From 7:30 to 8:30, half the
    // hour is free: 180 of 360. A stopped clock bills all or nothing, by its start.
    const Case cases[] = {
        // 23:00 to 14:00: 15 game hours, 7 of them free.
        {"across the night", 2, at(90, 0), at(80, 23), at(81, 14), 1500, 800},
        {"tariff ends at 4:00", 2, at(81, 4), at(80, 23), at(81, 14), 1500, 1200},
        {"tariff ended before", 2, at(80, 12), at(80, 23), at(81, 14), 1500, 1500},
        {"the trial card pays", 0, at(90, 0), at(80, 23), at(81, 14), 1500, 1500},
        {"all within the night", 1, at(90, 0), at(81, 2), at(81, 3), 360, 0},
        {"from 7:30 to 8:30", 3, at(90, 0), at(81, 7.5), at(81, 8.5), 360, 180},
        {"three whole days", 2, at(90, 0), at(81, 0), at(84, 0), 72, 51},
        {"clock stopped at night", 2, at(90, 0), at(81, 2), at(81, 2), 30, 0},
        {"clock stopped by day", 2, at(90, 0), at(81, 12), at(81, 12), 30, 30},
    };
    for (const Case& c : cases) {
        // Every card gets the same tariff end, so the card-0 case shows that the trial card
        // ignores night_until.
        CardBalances cards;
        cards.night_until = {static_cast<int64_t>(c.night_until), static_cast<int64_t>(c.night_until),
                             static_cast<int64_t>(c.night_until)};
        EXPECT_NEAR(billable_seconds(cards, c.card, c.from, c.to, c.real), c.billable, 1e-6) << c.label;
    }
}

// [the exchange] A Dialup over a real Homes, its storage able to fail, with a clock the test moves.

class Exchange : public ::testing::Test {
  protected:
    // rate is game seconds per real second; by default each real second moves the clock 10 game
    // seconds, starting from 12:00 of day 80.
    explicit Exchange(double start = at(80, 12), double rate = 10)
        : clock_(start, rate, now_), homes_(players_, db_, clock_, HomeEconomy{}),
          dialup_(players_, homes_, clock_, table_) {
        log_set_level(LogLevel::Error);
        std::string error;
        const std::u8string_view file = ServerHarness::kTestDialup;
        // The numbers, keys and speeds expected below come from this text, not from the shipped
        // file.
        EXPECT_TRUE(parse_dialup({reinterpret_cast<const char*>(file.data()), file.size()}, table_, error));
        home_.kind = RoomKind::Home;
        yard_.kind = RoomKind::Yard;
        players_.set_now(now_);
    }

    // A citizen with these cards, in his flat, his modem on the telephone line.
    Player& citizen(const CardBalances& cards, StoryState story = {.modem = 2, .line = 2}) {
        // Each call takes a fresh nick and client id from next_id_, saves the home with the given
        // cards and story, and logs the player into homes_.
        Account account;
        account.nick = "Dialer" + std::to_string(next_id_);
        account.password_hash = "-";
        EXPECT_EQ(db_.real().create_account(account, account.nick, TokenGrant{account.nick, 1, 2}),
                  StoreResult::Ok);
        HomeState home = first_day_home(HomeEconomy{}, clock_.seconds(now_));
        home.cards = cards;
        home.story = story;
        EXPECT_EQ(db_.real().save_home(account.id, home), StoreResult::Ok);
        Player& p = players_.add(next_id_++, "10.0.0.1", "10.0.0.1", now_);
        p.user = true;
        p.account = account.id;
        p.room = &home_;
        EXPECT_TRUE(homes_.log_in(p, account));
        return p;
    }
    std::vector<Fields> dial(Player& p, std::string_view number) {
        // A WDIAL line with the number as its second field; the helper returns what the client was
        // sent.
        dgc::Line line;
        line.fields[0] = "WDIAL";
        line.fields[1] = number;
        line.count = 2;
        dialup_.dial(p, line);
        return take(p);
    }
    // Time passes; the server ticks the lines every second.
    void advance(double seconds) {
        // Whole seconds only: each moves now_, updates Players and ticks once, as the server does
        // every second.
        for (int i = 0; i < static_cast<int>(std::lround(seconds)); ++i) {
            now_ += std::chrono::seconds(1);
            players_.set_now(now_);
            dialup_.tick();
        }
    }
    std::vector<Fields> take(const Player& p) {
        // Moves the client's messages out and clears them, so each take sees only what came after
        // the last one.
        auto lines = std::move(transport_.received[p.id]);
        transport_.received[p.id].clear();
        return lines;
    }
    CardBalances stored(const Player& p) {
        HomeState home;
        // Reads storage directly, so only committed card time shows.
        EXPECT_EQ(db_.real().load_home(p.account, home), StoreResult::Ok);
        return home.cards;
    }
    static std::vector<std::string> names(const std::vector<Fields>& lines) {
        std::vector<std::string> out;
        for (const Fields& l : lines) out.push_back(l.at(0));
        return out;
    }

    // Declared before clock_, which is given now_, because members are built in declaration order.
    TimePoint now_ = TimePoint{} + std::chrono::hours(1);
    RecordingTransport transport_;
    Players players_{transport_};
    // In-memory SQLite wrapped by FailingStorage, whose saves a test can make fail.
    FailingStorage db_{[] {
        std::string error;
        return open_sqlite_storage(":memory:", error);
    }()};
    GameClock clock_;
    Homes homes_;
    DialupTable table_;
    Dialup dialup_;
    Room home_, yard_;
    ClientId next_id_ = 1;
};

// 36000 seconds is ten hours.
constexpr int64_t kHours = 36000; // ten hours on a card

TEST_F(Exchange, EveryDialIsAnsweredUpOrRefusedWithTheReason) {
    // 8:00 of day 90 is still ahead of the day-80 noon start, so the tariff is valid while its
    // night window is closed.
    const int64_t tariff = static_cast<int64_t>(at(90, 8));
    struct Case {
        const char* label;
        CardBalances cards;
        bool home;
        std::string_view number;
        Fields up; // the WUP expected; empty: a WFAIL containing `why`
        std::string_view why;
    };
    // The cards aggregate gives the trial seconds, then the seconds of cards 1-3, then their
    // night_until. Each case gets a fresh citizen, and lines that go up stay up.
    const Case cases[] = {
        {"a card with time", {0, {0, kHours, 0}, {}}, true, "555501", {"WUP", "splus", "31200"}, ""},
        {"the trial card", {60, {}, {}}, true, "8-800-200-20-01", {"WUP", "trial", "28800"}, ""},
        {"the free provider", {}, true, "52-00-52", {"WUP", "frinet", "14400"}, ""},
        {"unknown number", {60, {kHours, kHours, kHours}, {}}, true, "5550100", {}, "никто не отвечает"},
        {"not at home", {0, {0, kHours, 0}, {}}, false, "555501", {}, "только из дома"},
        {"busy", {0, {kHours, 0, 0}, {}}, true, "232323", {}, "Занято"},
        {"trial card used up", {0, {kHours, kHours, kHours}, {}}, true, "8-800-200-20-01", {}, "пробной"},
        {"card used up", {60, {0, 0, 0}, {}}, true, "555501", {}, "на карточке «Сеть-Плюс» закончилось"},
        {"night card by day", {0, {0, 0, 0}, {0, tariff, 0}}, true, "555501", {}, "Дождись ночи"},
    };
    for (const Case& c : cases) {
        Player& p = citizen(c.cards);
        if (!c.home) p.room = &yard_;
        const auto answer = dial(p, c.number);
        // Exactly one reply, WUP or WFAIL: no earlier line was up to be settled and stored.
        ASSERT_EQ(answer.size(), 1u) << c.label;
        const LineReach reach = dialup_.line_reach(p.account);
        if (!c.up.empty()) {
            EXPECT_EQ(answer[0], c.up) << c.label;
            EXPECT_NE(reach.reach, Reach::None) << c.label;
            EXPECT_EQ(reach.speed, std::stoi(c.up[2])) << c.label;
        } else {
            ASSERT_EQ(answer[0].size(), 2u) << c.label;
            EXPECT_EQ(answer[0][0], "WFAIL") << c.label;
            EXPECT_TRUE(contains(answer[0][1], c.why)) << c.label << ": " << answer[0][1];
            EXPECT_EQ(reach.reach, Reach::None) << c.label;
        }
        // Storage keeps the citizen's cards exactly as created.
        EXPECT_EQ(stored(p), c.cards) << c.label << ": a dial bills nothing";
    }
    // The free provider's one line is taken now; a guest has no line at all.
    EXPECT_TRUE(contains(dial(citizen({}), "52-00-52").at(0)[1], "Занято"));
    // Without an account the player has no home cards, so dial refuses him as a guest.
    Player& guest = players_.add(99, "10.0.0.9", "10.0.0.9", now_);
    guest.room = &home_;
    EXPECT_EQ(dial(guest, "52-00-52").at(0)[0], "WFAIL");
}

TEST_F(Exchange, ADialNeedsTheModemConnectedAndTheTelephoneWireInIt) {
    struct Case {
        int modem, line;
        std::string why; // empty: the line goes up
    };
    const Case cases[] = {
        {0, 0, "Модем не найден. Модем продаётся в компьютерном магазине «Бит и Байт»."},
        {1, 0, "Модем не отвечает. Он ещё в коробке: подключи его к компьютеру."},
        {2, 0, "Нет гудка в линии. Провод от телефонной розетки (она в зале) не подключён к модему."},
        {2, 1, "Нет гудка в линии. Телефонный провод лежит на полу — воткни его в модем, в гнездо LINE."},
        {2, 2, ""},
    };
    for (const Case& c : cases) {
        // The trial card has 60 seconds, so only the modem and line decide.
        Player& p =
            citizen({60, {}, {}}, {.onboard = true, .lesson = true, .modem = c.modem, .line = c.line});
        const auto answer = dial(p, "8-800-200-20-01");
        ASSERT_EQ(answer.size(), 1u);
        if (c.why.empty()) {
            EXPECT_EQ(answer[0][0], "WUP");
        } else {
            EXPECT_EQ(answer[0], (Fields{"WFAIL", c.why})) << c.modem << " " << c.line;
        }
    }
}

TEST_F(Exchange, TheFreeLineReachesOnlyTheFreeZoneAndACardLineTheWholeWeb) {
    Player& poor = citizen({});
    Player& rich = citizen({0, {0, kHours, 0}, {}});
    // No line yet, so no reach.
    EXPECT_EQ(dialup_.line_reach(poor.account).reach, Reach::None);
    dial(poor, "52-00-52");
    dial(rich, "555501");
    const LineReach free = dialup_.line_reach(poor.account), web = dialup_.line_reach(rich.account);
    ASSERT_EQ(free.reach, Reach::Zone);
    EXPECT_EQ(free.zone, ".free");
    struct Case {
        std::string_view host;
        bool free;
    };
    // Letter case and a trailing dot are ignored; the bare zone, a host without the dot before the
    // zone, and the zone in the middle are refused.
    const Case hosts[] = {
        {"www.frinet.free", true}, {"WWW.FRINET.FREE", true}, {"frinet.free.", true},
        {"www.start.net", false},  {"free", false},           {".free", false},
        {"www.notfree", false},    {"free.net", false},
    };
    for (const Case& h : hosts) {
        EXPECT_EQ(reaches(free, h.host), h.free) << h.host;
        EXPECT_TRUE(reaches(web, h.host)) << h.host;
        // A default LineReach has Reach::None and reaches nothing.
        EXPECT_FALSE(reaches(LineReach{}, h.host)) << h.host;
    }
    // Hanging up erases the line, so its reach drops back to None.
    dialup_.hang_up(poor);
    EXPECT_EQ(dialup_.line_reach(poor.account).reach, Reach::None);
}

class NightExchange : public Exchange {
  protected:
    // 23:30, a game hour every real second.
    NightExchange() : Exchange(at(80, 23.5), 3600) {}
};

TEST_F(NightExchange, OneSettlementAcrossTheNightBillsOnlyTheDaytime) {
    struct Case {
        double tariff_hours; // from the dial at 23:30 to the tariff's end; 0: none
        int64_t billed;      // of the 15 real seconds from 23:30 to 14:30
    };
    // A dial at 23:30 followed by 15 real seconds ends at 14:30 the next day: 15 game hours, 7 of
    // them night. A 1000-hour tariff frees all 7 and bills 8; one ending at 4:00 frees 3 and bills
    // 12; no tariff frees none and bills 15.
    const Case cases[] = {{1000, 8}, {4.5, 12}, {0, 15}};
    for (const Case& c : cases) {
        // until 0 means no tariff, since night_valid fails for any positive game time.
        const auto until =
            static_cast<int64_t>(c.tariff_hours ? clock_.seconds(now_) + c.tariff_hours * kHour : 0);
        Player& p = citizen({0, {0, 10000, 0}, {0, until, 0}});
        ASSERT_EQ(dial(p, "555501").at(0)[0], "WUP");
        // 14 ticks stay under kSettleGap, so nothing is charged or sent yet.
        advance(Dialup::kSettleGap - 1);
        EXPECT_EQ(stored(p).seconds[1], 10000) << "one settlement, at its time";
        EXPECT_TRUE(take(p).empty());
        // The 15th tick settles the whole span at once, so the night's share is worked out over a
        // single period.
        advance(1);
        EXPECT_EQ(stored(p).seconds[1], 10000 - c.billed) << c.tariff_hours;
        // The fresh HOME carries the stored balance.
        const auto home = take(p);
        // The commit after the settlement is expected to send exactly one HOME.
        ASSERT_EQ(names(home), std::vector<std::string>{"HOME"});
        const std::string cards =
            "cards=0:0," + std::to_string(10000 - c.billed) + ":" + std::to_string(until) + ",0:0";
        EXPECT_NE(std::find(home[0].begin(), home[0].end(), cards), home[0].end()) << cards;
        dialup_.hang_up(p);
        // After 15 + 9 = 24 real seconds, 24 game hours have passed, so the next case dials at
        // 23:30 again.
        advance(9); // 23:30 again
    }
}

TEST_F(NightExchange, AFreeNightOnAnEmptyCardEndsAtEight) {
    // Card 2 is empty but its tariff runs to day 90, so the line lives only while night_free
    // holds.
    Player& p = citizen({0, {0, 0, 0}, {0, static_cast<int64_t>(at(90, 0)), 0}});
    // Two real seconds are two game hours: 1:30, within the night.
    advance(2); // 1:30
    ASSERT_EQ(dial(p, "555501").at(0)[0], "WUP");
    advance(6); // 7:30
    EXPECT_TRUE(take(p).empty());
    // At 8:30 the night is over and the empty card is cut. settle charges nothing here, yet HOME
    // comes before WDOWN because cut commits first.
    advance(1); // 8:30
    const auto lines = take(p);
    ASSERT_EQ(names(lines), (std::vector<std::string>{"HOME", "WDOWN"}));
    EXPECT_EQ(lines[1],
              (Fields{"WDOWN", "-", "Ночной тариф «Сеть-Плюс» кончился в 8:00 — связь разорвана."}));
    EXPECT_EQ(dialup_.line_reach(p.account).reach, Reach::None);
}

TEST_F(Exchange, ACardThatRunsOutIsStoredEmptyBeforeTheLineIsCut) {
    // 20 seconds on card 2 by day, so every real second is billed.
    Player& p = citizen({0, {0, 20, 0}, {}});
    ASSERT_EQ(dial(p, "555501").at(0)[0], "WUP");
    // The first settlement, at 15 seconds, leaves 5.
    advance(Dialup::kSettleGap);
    EXPECT_EQ(stored(p).seconds[1], 5);
    EXPECT_EQ(names(take(p)), std::vector<std::string>{"HOME"});
    // At 19 seconds, 5 − 4 still leaves one second, so there is no cut.
    advance(4);
    EXPECT_TRUE(take(p).empty());
    // At 20 seconds the 5 owed meets the balance; cut stores 0 and then sends WDOWN.
    advance(1);
    EXPECT_EQ(stored(p).seconds[1], 0);
    const auto lines = take(p);
    ASSERT_EQ(names(lines), (std::vector<std::string>{"HOME", "WDOWN"}));
    EXPECT_EQ(lines[1],
              (Fields{"WDOWN", "-",
                      "Время на карточке «Сеть-Плюс» закончилось. Новые карточки — в киоске во дворе."}));
    EXPECT_EQ(dialup_.line_reach(p.account).reach, Reach::None);

    // The trial card, and a card whose empty balance cannot be stored: the line is cut all the same,
    // but the client is not told of a card that storage does not hold.
    Player& trial = citizen({5, {}, {}});
    // The trial card's 5 seconds run out at tick 5 while storage still works; the card-3 line's 8
    // seconds run out at tick 8, after SaveHome is made to fail.
    Player& unlucky = citizen({0, {0, 0, 8}, {}});
    dial(trial, "8-800-200-20-01");
    dial(unlucky, "88007770000");
    advance(5);
    db_.fail(FailingStorage::SaveHome);
    advance(3);
    EXPECT_EQ(take(trial).back(), (Fields{"WDOWN", "-",
                                          "Время на пробной карточке закончилось. Новые карточки — в "
                                          "киоске во дворе."}));
    const auto cut = take(unlucky);
    // The failed commit sends no HOME, and WDOWN carries the server-fault text instead of the card
    // text.
    ASSERT_EQ(names(cut), std::vector<std::string>{"WDOWN"});
    EXPECT_FALSE(contains(cut[0][2], "закончилось"));
    // Storage still holds the 8 seconds, the balance the client was never told had changed.
    EXPECT_EQ(stored(unlucky).seconds[2], 8);
    EXPECT_EQ(dialup_.line_reach(unlucky.account).reach, Reach::None);
}

TEST_F(Exchange, ARedialEndsTheOldLineBilledAndFindsItsOwnLineFree) {
    Player& p = citizen({0, {0, 100, 0}, {}});
    dial(p, "555501");
    // Seven real seconds, none settled yet since they are under kSettleGap.
    advance(7);
    // release settles 7 seconds and commits, so HOME comes before the new WUP: 100 − 7 = 93.
    EXPECT_EQ(names(dial(p, "555501")), (std::vector<std::string>{"HOME", "WUP"}));
    EXPECT_EQ(stored(p).seconds[1], 93);
    // The old line was erased before the new one went in.
    EXPECT_EQ(dialup_.lines_on(*table_.by_number("555501")), 1u);
    // A redial that is refused has still ended the line it replaced.
    advance(4);
    // The trial card is empty, so the dial is refused, but only after release has billed 4 more
    // seconds: 93 − 4 = 89.
    EXPECT_EQ(names(dial(p, "8-800-200-20-01")), (std::vector<std::string>{"HOME", "WFAIL"}));
    EXPECT_EQ(stored(p).seconds[1], 89);
    EXPECT_EQ(dialup_.line_reach(p.account).reach, Reach::None);

    // The free provider's only line is the redialler's own: not busy for him.
    Player& q = citizen({});
    dial(q, "52-00-52");
    advance(3);
    // release erased q's own line before lines_on was counted.
    EXPECT_EQ(dial(q, "52-00-52"), (std::vector<Fields>{{"WUP", "frinet", "14400"}}));
}

TEST_F(Exchange, TheFreeProviderCutsALineHeldTooLongAndItIsFreeForTheNext) {
    Player& p = citizen({});
    Player& next = citizen({});
    dial(p, "52-00-52");
    // This test's free provider is expected to cut at 3600 real seconds; at 3599 the line still
    // holds, and its only line refuses the next caller.
    advance(3599);
    EXPECT_TRUE(take(p).empty());
    EXPECT_EQ(dial(next, "52-00-52").at(0)[0], "WFAIL");
    advance(1);
    const auto cut = take(p);
    ASSERT_EQ(names(cut), std::vector<std::string>{"WDOWN"});
    EXPECT_EQ(cut[0][1], "-");
    EXPECT_TRUE(contains(cut[0][2], "Фринет разорвал связь")) << cut[0][2];
    // The cut erased the line, so the next citizen gets it.
    EXPECT_EQ(dial(next, "52-00-52").at(0)[0], "WUP");
}

// [through the server] The line's messages, the client's own report and the end of the session.

TEST(DialupServer, HangingUpAndLeavingSettleTheLineAndTheClientsReportChangesNothing) {
    ServerHarness h;
    const ClientId first = h.guest();
    // In the OK reply, the third field is the account id and the eleventh the token used to log
    // back in.
    h.line(first, {"REG", "Modem", "secret1", "1", "1990", "Омск", "1.0.0.0.0.0"});
    const Fields ok = ServerHarness::named(h.take(first), "OK").back();
    ASSERT_EQ(ok.size(), 11u);
    const int64_t account = std::stoll(ok[2]);
    auto stored = [&] {
        HomeState home;
        EXPECT_EQ(h.storage->load_home(account, home), StoreResult::Ok);
        return home;
    };
    // A card bought while away (the kiosk is not on the server yet).
    h.server->on_disconnect(first, h.now);
    HomeState home = stored();
    home.cards.seconds[1] = 100;
    // Card 2 gets 100 seconds, and the modem and line are connected.
    home.story.modem = home.story.line = 2;
    ASSERT_EQ(h.storage->save_home(account, home), StoreResult::Ok);

    const ClientId a = h.connect();
    h.line(a, {"HELLO", "DGC/1", "118", "win32"});
    h.line(a, {"TOKEN", ok[10]});
    h.line(a, {"WDIAL", "555501"});
    // After TOKEN the player is not at home, so the dial is refused.
    EXPECT_EQ(ServerHarness::named(h.take(a), "WFAIL").size(), 1u) << "in the airport, not at home";
    h.line(a, {"JOIN", "home"});
    const auto entered = ServerHarness::named(h.take(a), "HOME");
    ASSERT_EQ(entered.size(), 1u);
    // The HOME sent on entry carries the edited balance.
    EXPECT_NE(std::find(entered[0].begin(), entered[0].end(), "cards=0:0,100:0,0:0"), entered[0].end());
    h.line(a, {"WDIAL", "555501"});
    EXPECT_EQ(h.take(a), (std::vector<Fields>{{"WUP", "splus", "31200"}}));
    // Ten real seconds, under kSettleGap, are settled only by WHANG: 100 − 10 = 90. A hang-up
    // sends no WDOWN.
    h.advance(10);
    h.take(a);
    h.line(a, {"WHANG"});
    EXPECT_EQ(stored().cards.seconds[1], 90);
    EXPECT_EQ(ServerHarness::named(h.take(a), "WDOWN").size(), 0u);

    h.line(a, {"WDIAL", "555501"});
    h.advance(5);
    h.take(a);
    // The client's own report of time on-line is accepted but not billed from; storage keeps 90
    // while five seconds stay unsettled.
    h.line(a, {"HACT", "online", "30", "2"});
    EXPECT_TRUE(h.take(a).empty()) << "accepted without an answer";
    EXPECT_EQ(stored().cards.seconds[1], 90);
    h.line(a, {"WCLUB"});
    const auto club = ServerHarness::named(h.take(a), "WFAIL");
    ASSERT_EQ(club.size(), 1u);
    EXPECT_TRUE(contains(club[0][1], "клуба")) << club[0][1];
    // WCLUB releases the line and charges those five seconds: 85.
    EXPECT_EQ(stored().cards.seconds[1], 85) << "joining the club ended the home line";

    h.line(a, {"WDIAL", "555501"});
    h.advance(3);
    // The disconnect ends the session, and the line's 3 seconds are settled and saved: 82.
    h.server->on_disconnect(a, h.now);
    EXPECT_EQ(stored().cards.seconds[1], 82);
}

} // namespace
