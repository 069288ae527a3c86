/*
 * Tests for the home life simulation: message slots and their timers, need changes by activity,
 * local accidents and reminders, activity reports over the link, eating, friend calls, sleep, the
 * piggy bank, and the parsing of HOME and HEV server lines. Each test gets a fresh GameState from
 * the fixture. It drives free functions such as home_message, needs_update, eat_food and
 * on_home_message. It then checks HomeLife fields, the four message slots and the text waiting on
 * the link's send queue. Table-driven tests call SetUp again for each case, so no case sees state
 * left by the one before.
 */
#include "game/life/home.h"

#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/line_test_util.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture that owns one GameState per test; its helpers reach straight into the life, link and
// passport parts of that state.
class Home : public ::testing::Test {
  protected:
    void SetUp() override { game = std::make_unique<GameState>(); }
    HomeLife& life() { return game->life; }
    // Tests that expect outgoing lines or server-side handling call this first; without it the
    // code under test takes its offline path, as the accident and piggy bank tests show.
    void connect() { game->link.state = LinkConnected; }
    // Sets the appearance value that the tests use to get the feminine forms of the messages.
    void girl() { game->passport.citizen.appearance.sex = 2; }
    // Every line sent so far, then forgets them.
    std::string sent() {
        std::string out;
        // Swapping with an empty string drains the queue in one step, so the next call returns
        // only lines queued after this one.
        out.swap(game->link.send_queue);
        return out;
    }
    // The text of an occupied message slot; empty for a free one.
    std::string shown(size_t slot = 0) {
        const HomeMessageSlot& m = life().messages[slot];
        return m.timer > 0 ? m.text : std::string();
    }
    // A free slot reads as zero or below; waiting lines hold 1 and the shown line holds its
    // remaining seconds.
    float timer(size_t slot) { return life().messages[slot].timer; }
    // Builds a line from the given fields and hands it to on_home_message, as if the server had
    // sent it.
    void receive(const std::vector<std::string>& fields) { on_home_message(*game, make_line(fields)); }

    std::unique_ptr<GameState> game;
};

// [Message line]

TEST_F(Home, MessageQueueDropsDuplicatesAndTheOldestWaitingLine) {
    home_message(life(), "A");
    // With nothing waiting, the shown line runs at the normal rate: 6.5 s at the start, less 4.5,
    // leaves 2.
    home_message_update(life(), 4.5f); // A has 2 s left
    // A repeat of the shown line queues no copy; instead it raises that line's timer to 3, here
    // from 2.
    home_message(life(), "A");
    EXPECT_FLOAT_EQ(timer(0), 3);
    home_message(life(), "A"); // already at 3: unchanged, nothing queued
    EXPECT_FLOAT_EQ(timer(0), 3);
    // Slot 1 is still free, which shows that the repeats queued nothing.
    EXPECT_LE(timer(1), 0);

    // Slots 1 to 3 hold waiting lines. The second B repeats a waiting line and adds nothing, so
    // when E arrives all three waiting slots are taken.
    for (const char* t : {"B", "C", "D", "B", "E"}) home_message(life(), t);
    const char* expected[] = {"A", "C", "D", "E"}; // B, the oldest waiting line, was dropped
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(shown(i), expected[i]) << i;
    // Waiting lines sit at a timer of 1: they count as occupied but do not run.
    for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(timer(i), 1) << i;

    // The waiting slots are full again, so C, now the oldest, is dropped. The long line goes into
    // slot 3, cut to 159 characters.
    home_message(life(), std::string(300, 'x'));
    EXPECT_EQ(shown(3).size(), 159u);
}

TEST_F(Home, MessageShownLineRunsDoubleWhileOthersWaitThenTheyMoveUp) {
    // A new shown line starts at 6.5 s, so one second later it reads 5.5.
    home_message(life(), "A");
    home_message_update(life(), 1);
    EXPECT_FLOAT_EQ(timer(0), 5.5f);
    home_message(life(), "B");
    home_message(life(), "C");
    // With B and C waiting, the shown line runs at double rate: 5.5 − 2·1 = 3.5.
    home_message_update(life(), 1);
    EXPECT_FLOAT_EQ(timer(0), 3.5f);
    EXPECT_FLOAT_EQ(timer(1), 1); // waiting lines do not run
    // Two more seconds at double rate take 4 s off 3.5, so A expires. B moves to slot 0 with a
    // full 6.5 s, and C moves to slot 1.
    home_message_update(life(), 2);
    EXPECT_EQ(shown(0), "B");
    EXPECT_FLOAT_EQ(timer(0), 6.5f);
    EXPECT_EQ(shown(1), "C");
    EXPECT_LE(timer(2), 0);
    EXPECT_LE(timer(3), 0);
}

// [Needs]

TEST_F(Home, NeedsFollowTheActivityAndTirednessScalesOnlyVigoursFall) {
    // Each row gives the expected change of all six needs, by need index, over 36 real seconds.
    struct Case {
        Activity kind;
        int tiredness;
        float change[kNeedCount]; // over a tenth of a game hour
    };
    // Tv and Pc raise index 4 (+15 and +12) where Idle lowers it. Doubling tiredness from 100 to
    // 200 changes only the Idle vigour fall, from −5 to −10; the Sleep row stays the same.
    const Case cases[] = {
        {Activity::Idle, 100, {-5.5f, -5, -3, -6.5f, -4.5f, -3.5f}},
        {Activity::Tv, 100, {-5.5f, -4, -3, -6.5f, 15, -3.5f}},
        {Activity::Sleep, 100, {-2, 100, -1.2f, -2.5f, 0, -0.8f}},
        {Activity::Pc, 100, {-5.5f, -6, -3, -6.5f, 12, -2}},
        {Activity::Idle, 200, {-5.5f, -10, -3, -6.5f, -4.5f, -3.5f}},
        {Activity::Sleep, 200, {-2, 100, -1.2f, -2.5f, 0, -0.8f}},
    };
    for (const Case& c : cases) {
        HomeLife l;
        l.needs.fill(500);
        l.tiredness = c.tiredness;
        advance_needs(l, c.kind, 36); // 36 real seconds = 0.1 game hour
        for (size_t i = 0; i < kNeedCount; ++i)
            EXPECT_NEAR(l.needs[i], 500 + c.change[i], 1e-3) << activity_name(c.kind) << " need " << i;
    }
    HomeLife l;
    l.needs = {10, 990, 10, 10, 10, 10};
    // A full game hour of sleep, 360 seconds: vigour would reach 990 + 1000 and satiety 10 − 20,
    // so both are clamped to the 0..1000 range.
    advance_needs(l, Activity::Sleep, 360);
    EXPECT_FLOAT_EQ(l.needs[NeedVigour], 1000);
    EXPECT_FLOAT_EQ(l.needs[NeedSatiety], 0);
}

TEST_F(Home, AccidentHappensLocallyOnlyWithoutTheLink) {
    struct Case {
        bool linked, is_girl;
        const char* message;
    };
    const Case cases[] = {
        {false, false, "Ой... Не добежал. Срочно в ванную!"},
        {false, true, "Ой... Не добежала. Срочно в ванную!"},
        {true, false, ""},
    };
    for (const Case& c : cases) {
        // SetUp replaces the whole GameState, so each case starts with a new link, passport and
        // needs.
        SetUp();
        if (c.linked) connect();
        if (c.is_girl) girl();
        life().needs[NeedToilet] = 1;
        life().needs[NeedHygiene] = 700;
        // Idle lowers toilet by 6.5 over 36 s, so 1 goes below zero. Offline, the accident runs
        // here: toilet goes to 1000 and hygiene from 697 to 97. Linked, toilet is only clamped to
        // 0 and no text is shown.
        needs_update(*game, Activity::Idle, false, 36);
        EXPECT_EQ(shown(), c.message);
        EXPECT_FLOAT_EQ(life().needs[NeedToilet], c.linked ? 0 : 1000);
        EXPECT_FLOAT_EQ(life().needs[NeedHygiene], c.linked ? 697 : 97);
    }
}

TEST_F(Home, EatingLeavesTheToiletAtOneAndTheAccidentComesWithTime) {
    life().needs[NeedToilet] = 50;
    life().fridge[food_index("soda")] = 1;
    ASSERT_TRUE(eat_food(*game, food_index("soda")));
    // Eating does not cause the accident itself; it leaves toilet at 1.
    EXPECT_FLOAT_EQ(life().needs[NeedToilet], 1);
    // A zero-length update does not lower the need, so no accident line joins the eating line.
    needs_update(*game, Activity::Idle, false, 0);
    EXPECT_EQ(shown(1), ""); // nothing but the eating line
    // Ten seconds of Idle lower toilet by about 1.8, taking it below zero; with no link, the local
    // accident sets it back to 1000.
    needs_update(*game, Activity::Idle, false, 10);
    EXPECT_FLOAT_EQ(life().needs[NeedToilet], 1000);
}

TEST_F(Home, RemindersDependOnTheLevelAndTheHour) {
    struct Case {
        Need need;
        float value, hour;
        const char* message;
    };
    // Toilet 200 gives the mild reminder and 100 the urgent one. Vigour at 100 sends to bed at
    // 23:00 but only gives a warning at noon. At 150 no reminder is given.
    const Case cases[] = {
        {NeedToilet, 200, 12, "Надо бы в туалет..."},
        {NeedToilet, 100, 12, "Ой-ой-ой! Срочно в туалет!!!"},
        {NeedVigour, 100, 23, "Глаза слипаются. Пора в кровать."},
        {NeedVigour, 100, 12, "Глаза слипаются... Спать можно только с 22:00."},
        {NeedVigour, 150, 12, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        // All other needs are set high so that no second reminder competes for slot 0.
        life().needs.fill(900);
        life().needs[c.need] = c.value;
        game->clock.hour_override = c.hour;
        // With the third argument false, reminders are not allowed even when a need is low.
        needs_update(*game, Activity::Idle, false, 0);
        EXPECT_EQ(shown(), ""); // not allowed
        needs_update(*game, Activity::Idle, true, 0);
        EXPECT_EQ(shown(), c.message) << c.need << " " << c.value;
    }
}

TEST_F(Home, RemindersWaitForTheirCooldowns) {
    life().needs = {900, 900, 900, 100, 900, 900};
    needs_update(*game, Activity::Idle, true, 1);
    EXPECT_EQ(shown(), "Ой-ой-ой! Срочно в туалет!!!");
    home_message_update(life(), 10);
    // Eleven seconds after the first reminder it does not repeat, but at 12.5 s it does. The
    // cooldown therefore lies between those two times, while toilet, still near 100, stays urgent.
    needs_update(*game, Activity::Idle, true, 11);
    EXPECT_EQ(shown(), "");
    needs_update(*game, Activity::Idle, true, 1.5f);
    EXPECT_EQ(shown(), "Ой-ой-ой! Срочно в туалет!!!");
}

TEST_F(Home, ActivityChangesAreReportedAfterAPauseExceptSleep) {
    connect();
    // A new activity is not reported at once: one second is not enough, but 1.5 s in total sends
    // the tab-separated line.
    needs_update(*game, Activity::Tv, false, 1);
    EXPECT_EQ(sent(), "");
    needs_update(*game, Activity::Tv, false, 0.5f);
    EXPECT_EQ(sent(), "HACT\tact\ttv\n");
    // Sleep is never reported, however long it lasts; the change back to Idle is.
    needs_update(*game, Activity::Sleep, false, 2);
    EXPECT_EQ(sent(), "");
    needs_update(*game, Activity::Idle, false, 2);
    EXPECT_EQ(sent(), "HACT\tact\tidle\n");
}

// [Actions]

TEST_F(Home, EatingIsRefusedWhenFullOrEmpty) {
    struct Case {
        float satiety;
        int count;
        bool is_girl;
        const char* message;
    };
    // Satiety 960 counts as full, with wording by sex. A count of zero for the food is refused
    // whatever the satiety.
    const Case cases[] = {
        {960, 3, false, "Я не голоден. В меня больше не влезет!"},
        {960, 3, true, "Я не голодна. В меня больше не влезет!"},
        {100, 0, false, "Это уже кончилось."},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.is_girl) girl();
        life().needs[NeedSatiety] = c.satiety;
        // Fridge index 4 is used directly; the refusal must leave its count unchanged.
        life().fridge[4] = c.count;
        EXPECT_FALSE(eat_food(*game, 4));
        EXPECT_EQ(shown(), c.message);
        EXPECT_EQ(life().fridge[4], c.count);
    }
}

TEST_F(Home, EatingChangesTheNeedsAndReportsTheFood) {
    connect();
    life().needs = {900, 500, 10, 500, 500, 500};
    life().fridge[food_index("sgush")] = 2;
    ASSERT_TRUE(eat_food(*game, food_index("sgush")));
    EXPECT_EQ(life().fridge[food_index("sgush")], 1);
    // From 900 the food's +20% would pass 1000, so satiety is clamped there. Toilet falls 20, fun
    // rises 60, and hygiene goes from 10 to 0, clamped at the bottom.
    EXPECT_FLOAT_EQ(life().needs[NeedSatiety], 1000);
    EXPECT_FLOAT_EQ(life().needs[NeedToilet], 480);
    EXPECT_FLOAT_EQ(life().needs[NeedFun], 560);
    EXPECT_FLOAT_EQ(life().needs[NeedHygiene], 0);
    EXPECT_EQ(shown(), "Ням! Сгущёнка: Сытость +20%");
    EXPECT_EQ(sent(), "HACT\teat\tsgush\n");
}

TEST_F(Home, FriendChatsWithinAGameHourGiveLess) {
    game->world.running_time = 1000;
    home_call_friend(*game, 2);
    // Running time is scaled here so that 300 units equal 3000 game seconds, which is within one
    // game hour of the first call.
    game->world.running_time += 300; // 3000 game seconds
    life().needs[NeedSocial] = 500;
    home_call_friend(*game, 2);
    // The second chat inside the hour gives +40, which the message shows as 4%. The text is in
    // slot 1 because the first call's line still holds slot 0.
    EXPECT_FLOAT_EQ(life().needs[NeedSocial], 540);
    EXPECT_EQ(shown(1), "Поболтали ещё немного. Общение +4%");
}

TEST_F(Home, SleepOnlyAtNight) {
    connect();
    game->clock.hour_override = 15.5f;
    life().needs[NeedVigour] = 50;
    EXPECT_FALSE(try_sleep(*game));
    // Hour 15.5 is printed as 15:30. Low vigour adds a second line, which waits in slot 1.
    EXPECT_EQ(shown(0), "Сейчас не время спать. Сейчас 15:30, спать можно с 22:00.");
    EXPECT_EQ(shown(1), "Сил нет... Но можно посидеть, поесть или посмотреть телевизор.");
    game->clock.hour_override = 23;
    EXPECT_TRUE(try_sleep(*game));
    EXPECT_TRUE(life().asleep);
    EXPECT_EQ(sent(), "HACT\tsleep\n");

    const struct {
        float hour;
        bool wakes;
    } hours[] = {{6.5f, false}, {8.9f, false}, {9, true}, {21, true}, {21.5f, false}};
    for (const auto& h : hours) {
        game->clock.hour_override = h.hour;
        EXPECT_EQ(should_wake_automatically(*game), h.wakes) << h.hour;
    }
}

TEST_F(Home, PiggyBankNeedsTheLinkAndMoneyInThePocket) {
    life().pocket = 25;
    piggy_in(*game);
    EXPECT_EQ(shown(), "Нет связи с сервером.");
    // Without the link nothing is put aside: only the message is shown and no request is marked
    // pending.
    EXPECT_FALSE(life().piggy_pending);

    connect();
    life().pocket = 0;
    life().piggy = 40;
    EXPECT_EQ(piggy_prompt(life()), "Копилка: там 40 р.   [Q] Достать всё");
    piggy_in(*game);
    // Slot 1, because the offline message still fills slot 0; nothing goes to the server with an
    // empty pocket.
    EXPECT_EQ(shown(1), "Класть нечего: в кармане пусто.");
    EXPECT_EQ(sent(), "");

    life().pocket = 25;
    // With 25 in the pocket the offer is 10, and the request sent carries that amount.
    EXPECT_EQ(piggy_prompt(life()), "[E] Положить в копилку 10 р.   [Q] Достать всё (там 40 р.)");
    piggy_in(*game);
    EXPECT_EQ(sent(), "HACT\tpiggy\tin\t10\n");
    // While a request is pending the prompt offers no keys.
    EXPECT_EQ(piggy_prompt(life()), "Копилка...");
    // An ERR reply for HACT clears the pending flag and shows the server's own text.
    receive({"ERR", "HACT", "busy", "Подожди."});
    EXPECT_FALSE(life().piggy_pending);
    EXPECT_EQ(shown(2), "Подожди.");
}

// [Server messages]

TEST_F(Home, HomeStateTakesEveryKindOfValue) {
    // One HOME line with one key=value token per field.
    receive({"HOME", "needs=1,2,3,4,5,1200", "money=15", "piggy=30", "fridge=milk:2,cake:1,pie:4", "sleep=1",
             "tired=150", "mood=70", "clubpm=-1", "grades=" + std::string(1300, '5'),
             "date=" + std::string(80, 'd'), "clueroom=kitchen-cupboard", "tvch=3", "pos=120,-250,157",
             "bag=chips:2", "mban=1", "colour=red"});
    const HomeLife& l = life();
    const float needs[] = {1, 2, 3, 4, 5, 1200}; // clamped only by the next update
    for (size_t i = 0; i < kNeedCount; ++i) EXPECT_FLOAT_EQ(l.needs[i], needs[i]);
    EXPECT_EQ(l.pocket, 15);
    EXPECT_EQ(l.piggy, 30);
    EXPECT_EQ(l.fridge[food_index("milk")], 2);
    EXPECT_EQ(l.fridge[food_index("cake")], 1);
    EXPECT_TRUE(l.asleep);
    EXPECT_EQ(l.tiredness, 150);
    EXPECT_EQ(l.mood, 70);
    EXPECT_EQ(l.clubpm, -1);
    // Values longer than the field limits are cut: grades to 1200 characters, date to 64 and
    // clueroom to 12.
    EXPECT_EQ(l.grades.size(), 1200u);
    EXPECT_EQ(l.date.size(), 64u);
    EXPECT_EQ(l.clueroom, "kitchen-cupb");
    EXPECT_EQ(l.tvch, 3);
    EXPECT_EQ(l.pos_x, 120);
    EXPECT_EQ(l.pos_z, -250);
    EXPECT_EQ(l.pos_yaw, 157);
    EXPECT_EQ(l.bag, "chips:2");
    EXPECT_TRUE(l.fresh_home);

    // A fridge token replaces the whole fridge, so foods it does not list go back to zero.
    receive({"HOME", "fridge=kefir:3"}); // the whole fridge: foods not listed are gone
    EXPECT_EQ(l.fridge[food_index("milk")], 0);
    EXPECT_EQ(l.fridge[food_index("kefir")], 3);
}

TEST_F(Home, HomeStateIgnoresMalformedTokens) {
    const std::vector<std::string> tokens = {
        "money",
        "=5",
        "money=5x",
        "money=",
        "needs=1,2,3,4,5",
        "needs=1,2,3,4,5,6,7",
        "needs=1,2,a,4,5,6",
        "fridge=milk:2,kefir",
        "fridge=milk:x",
        "pos=1,2",
        "tired=99999999999",
    };
    for (const std::string& token : tokens) {
        SetUp();
        // Each malformed token must leave every checked field as it was: wrong count, a bad
        // number, a missing key or value, or a number too large.
        const HomeLife before = life();
        receive({"HOME", token});
        EXPECT_EQ(life().pocket, before.pocket) << token;
        EXPECT_EQ(life().needs, before.needs) << token;
        EXPECT_EQ(life().fridge, before.fridge) << token;
        EXPECT_EQ(life().pos_x, before.pos_x) << token;
        EXPECT_EQ(life().tiredness, before.tiredness) << token;
    }
    const struct {
        const char* token;
        int channel;
    } channels[] = {{"tvch=0", 1}, {"tvch=6", 1}, {"tvch=5", 5}, {"tvch=x", 4}};
    for (const auto& c : channels) {
        // No SetUp here; the channel is put back to 4 before each token instead.
        life().tvch = 4;
        receive({"HOME", c.token});
        EXPECT_EQ(life().tvch, c.channel) << c.token;
    }
}

TEST_F(Home, EventsShowTheirTexts) {
    struct Case {
        std::vector<std::string> fields;
        bool is_girl;
        const char* message;
    };
    // For woke, a first argument of 0 means full recovery and reports the hours slept. A nonzero
    // one is shown as a percent loss: 250 gives 25%. A piggy amount of 0 on putting in shows
    // nothing, while 0 on taking out has its own text.
    const Case cases[] = {
        {{"HEV", "woke", "0", "8"}, false, "Поспал 8 ч. Бодрость восстановлена."},
        {{"HEV", "woke", "0", "7"}, true, "Поспала 7 ч. Бодрость восстановлена."},
        {{"HEV", "woke", "250", "5"}, false, "Поздно лёг: бодрость не восстановилась полностью (-25%)."},
        {{"HEV", "woke", "400", "5"}, true, "Поздно легла: бодрость не восстановилась полностью (-40%)."},
        {{"HEV", "nosleep", "15:30"}, false, "Сейчас не время спать: на часах 15:30. Спать можно с 22:00."},
        {{"HEV", "piggy", "in", "10"}, false, "Дзынь! 10 р. в копилке. Дома они целее, чем в кармане."},
        {{"HEV", "piggy", "in", "0"}, false, ""},
        {{"HEV", "piggy", "out", "35"}, false, "Вытряс из копилки 35 р. Теперь они в кармане."},
        {{"HEV", "piggy", "out", "0"}, false, "Копилка пустая — только пыль внутри."},
        {{"HEV", "pay", "Мама", "50"}, false, "Мама: +50 р."},
        {{"HEV", "accident", "1"}, true, "Ой... Не добежала. Срочно в ванную!"},
        {{"HEV", "accident"}, false, ""}, // no argument
        {{"HEV", "restock", "1"}, false, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.is_girl) girl();
        // Both flags start true so that the checks below show which events clear them: only
        // nosleep clears asleep, and only piggy clears the pending request.
        life().asleep = true;
        life().piggy_pending = true;
        receive(c.fields);
        EXPECT_EQ(shown(), c.message) << c.fields[1];
        EXPECT_EQ(life().asleep, c.fields[1] != "nosleep") << c.fields[1];
        EXPECT_EQ(life().piggy_pending, c.fields[1] != "piggy") << c.fields[1];
    }
}

} // namespace
