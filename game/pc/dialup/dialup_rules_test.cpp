/*
 * Tests the dial-up rules as pure functions on plain values. Each test builds Cards, Entry or
 * Modem values directly and drives them with dial, on_line, server_session and hang_up. run_until
 * steps time through frame in 50-ms frames and reports when an expected effect appears. Timings
 * are therefore checked only to within about one frame. Incoming lines are either built as
 * LineEvent values or made from field lists with make_line and passed through parse_line. Billing,
 * pacing and tray tests call their functions at chosen game times and compare balances and texts.
 */
#include "game/pc/dialup/dialup_rules.h"

#include "game/net/line_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace dialup;

// With kDay this builds game-clock times: 10 * kDay + 12 * kHour is noon of day 10.
constexpr double kHour = 3600;
// Card 0 is the trial card and cards 1 and 2 are sold cards. The free entry's card number plays no
// part.
const Entry kTrial{Kind::Card, 0}, kKometa{Kind::Card, 1}, kSetPlus{Kind::Card, 2}, kFreeEntry{Kind::Free, 0};

// Only the first e.sends of the two slots count. Keeping them in order lets a test compare, for
// example, WHANG before WCLUB.
std::vector<std::string_view> sent(const Effects& e) {
    std::vector<std::string_view> names;
    for (int i = 0; i < e.sends; ++i) names.push_back(e.send[i].name);
    return names;
}

// Runs the modem in 50-ms frames until `until`, calling `at` before each frame; returns the time of
// the first frame whose effects satisfy `seen` (negative when none did) and those effects.
struct Outcome {
    // Stays -1 when no frame satisfied the check, which tests compare below zero.
    double time = -1;
    Effects effects;
};
// Frames count from 1, so the returned time is the end of the matching frame, measured from this
// call and not from the dial: a deadline at 14.5 s shows as 14.5 or 14.55. The 1e-6 slack keeps
// the last frame despite float rounding of i * kDt. `at` gets the frame's start time, so a line
// injected "at 3" is handled before the frame ending at 3.05. `link` is passed on as frame's
// link_connected.
Outcome run_until(Modem& m, double until, const std::function<bool(const Effects&)>& seen,
                  const std::function<void(double)>& at = {}, bool link = true) {
    constexpr float kDt = 0.05f;
    for (int i = 1; i * kDt <= until + 1e-6; ++i) {
        if (at) at((i - 1) * kDt);
        Effects e = frame(m, kDt, link);
        if (seen(e)) return {i * kDt, e};
    }
    return {};
}

bool any_connect(const Effects& e) {
    return e.connected;
}
// The busy tone alone is neither an end nor a connection; only the connection or an error window
// ends a dial.
bool any_end(const Effects& e) {
    return e.connected || e.error_title != nullptr;
}

// Builds a received WUP without parse_line. A speed of -1 imitates a WUP whose speed field had no
// digits.
LineEvent up(int speed) {
    return {LineKind::Up, speed, {}};
}
// An empty text imitates a WFAIL without field 1.
LineEvent fail(std::string_view text = {}) {
    return {LineKind::Fail, -1, text};
}

TEST(DialupChecks, TheFirstFailingCheckInOrderRefusesTheDial) {
    // `trial_left` holds 600 s on the trial card only. With `none`, the trial card is refused as
    // used up, but only once the seat, modem and cable checks have passed.
    const Cards none{}, trial_left{600, {}, {}};
    struct Case {
        DialSetting setting;
        Entry entry;
        const Cards* cards;
        Refusal expected;
    } cases[] = {
        {{Seat::ClubComputer, 0, 0, false}, kTrial, &none, Refusal::ClubComputer},
        {{Seat::ClubLaptop, 0, 0, false}, kTrial, &none, Refusal::ClubLaptop},
        {{Seat::Home, 1, 0, false}, kTrial, &none, Refusal::ModemInBox},
        {{Seat::Home, 0, 2, true}, kFreeEntry, &none, Refusal::NoModem},
        {{Seat::Home, 2, 1, false}, kTrial, &none, Refusal::CableOnFloor},
        {{Seat::Home, 2, 0, true}, kFreeEntry, &none, Refusal::CableNotPlugged},
        {{Seat::Home, 2, 2, false}, kTrial, &none, Refusal::TrialUsedUp},
        {{Seat::Home, 2, 2, false}, kTrial, &trial_left, Refusal::NoServer},
        {{Seat::Home, 2, 2, false}, kFreeEntry, &none, Refusal::NoServer},
        {{Seat::Home, 2, 2, true}, kTrial, &trial_left, Refusal::None},
        {{Seat::Home, 2, 2, true}, kFreeEntry, &none, Refusal::None},
    };
    // Rows run down the check order. A missing modem wins over a plugged cable, and the free entry
    // never meets the trial check. Both entries reach NoServer while the server link is down.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.expected));
        EXPECT_EQ(check_dial(c.setting, c.entry, *c.cards), c.expected);
    }
    EXPECT_STREQ(refusal_text(Refusal::CableOnFloor),
                 "Нет гудка в линии. Телефонный провод лежит на полу — воткни его в модем, в гнездо LINE.");
    EXPECT_STREQ(refusal_text(Refusal::None), "");
}

TEST(DialupList, CardsWithTimeOrAValidNightTariffAndTheTrialOnlyWithoutThem) {
    // Noon lies outside the 1:00-8:00 night, so a tariff counts here only by whether it has ended.
    const double now = 10 * kDay + 12 * kHour;
    struct Case {
        Cards cards;
        std::vector<Entry> expected;
    } cases[] = {
        {{}, {kTrial, kFreeEntry}},
        {{0, {0, 90, 0}, {}}, {kSetPlus, kFreeEntry}},
        {{300, {0, 90, 0}, {}}, {kTrial, kSetPlus, kFreeEntry}},
        {{0, {0, 0, 0}, {now + kDay, 0, 0}}, {kKometa, kFreeEntry}},
        {{0, {0, 0, 0}, {now - 1, 0, 0}}, {kTrial, kFreeEntry}},
    };
    // Expected order: the trial first, then cards by number, the free entry last. The trial is
    // listed when it has time or when no card qualifies, even at 0 s. A card with 0 s stays listed
    // while its tariff runs, and drops out one second after the tariff ends.
    for (const Case& c : cases) {
        const EntryList list = connection_list(c.cards, now);
        EXPECT_EQ(std::vector<Entry>(list.items.begin(), list.items.begin() + list.count), c.expected);
    }
    EXPECT_EQ(free_provider_note(),
              "Без логина и пароля. Только сайты зоны .free, линий мало — могут отключить.");
    // The dialled number is the shown one without its dashes.
    EXPECT_STREQ(number_dialled(kKometa), "232323");
    EXPECT_STREQ(number_shown(kKometa), "23-23-23");
}

TEST(DialupList, CardBalancesAreReadFromTheHomeStateAndWhatCannotBeReadIsZero) {
    struct Case {
        int card;
        std::string_view list;
        int trial;
        std::array<int, 3> seconds;
        std::array<double, 3> night;
    } cases[] = {
        {3600, "600:0,0:1209600,90:5", 3600, {600, 0, 90}, {0, 1209600, 5}},
        {0, "", 0, {0, 0, 0}, {0, 0, 0}},
        {-5, "x:y,,7", 0, {0, 0, 7}, {0, 0, 0}},
        {7, "99999999999999:2,3:4,5:6,7:8", 7, {1'000'000'000, 3, 5}, {2, 4, 6}},
    };
    // Row 3: a trial of -5 reads as 0, "x:y" and the empty item read as zeros, and a lone "7"
    // gives 7 s with no night end. Row 4: an oversized second count is capped at 1'000'000'000,
    // and a fourth pair is ignored.
    for (const Case& c : cases) {
        const Cards cards = read_cards(c.card, c.list);
        EXPECT_EQ(cards.trial, c.trial) << c.card;
        EXPECT_EQ(cards.seconds, c.seconds) << c.list;
        EXPECT_EQ(cards.night_until, c.night) << c.list;
    }
}

TEST(DialupList, BalanceLinesRoundMinutesUpAndCountNightsFromTheTariffsEnd) {
    const double now = 10 * kDay + 12 * kHour;
    const double ends = 12 * kDay + 8 * kHour; // two nights to come
    // Card 1 has 61 s and a tariff, card 2 a tariff only, and card 3 nothing at all.
    const Cards cards{0, {61, 0, 0}, {ends, ends, 0}};
    // 61 s rounds up to 2 minutes. The free-night suffix is added while the tariff is still valid.
    EXPECT_EQ(balance_line(cards, 1, now).text, "На карточке: 2 мин  ·  ночь 01–08 бесплатно");
    EXPECT_EQ(balance_line(cards, 2, now).text, "Ночной тариф: с 01:00 до 08:00, ещё 2 ноч.");
    // At 3:00 of day 12 the night in progress is the last one, so one is left.
    EXPECT_EQ(balance_line(cards, 2, 12 * kDay + 3 * kHour).text,
              "Ночной тариф: с 01:00 до 08:00, ещё 1 ноч.");
    EXPECT_FALSE(balance_line(cards, 2, now).empty);
    const BalanceLine gone = balance_line(cards, 3, now);
    EXPECT_EQ(gone.text, "На карточке: 0 мин");
    EXPECT_TRUE(gone.empty);
    // At the very second the tariff ends it no longer counts, so the end is exclusive.
    EXPECT_EQ(balance_line(cards, 1, ends).text, "На карточке: 2 мин");
}

TEST(DialupDialling, WupBeforeTheHandshakeEndsConnectsAtFourteenAndAHalfSeconds) {
    Modem m;
    // The dial starts the handshake sound at 0.7 and sends one WDIAL with the dialled number, not
    // the shown one.
    const Effects start = dial(m, kKometa);
    EXPECT_EQ(start.play, kSoundHandshake);
    EXPECT_FLOAT_EQ(start.volume, 0.7f);
    ASSERT_EQ(start.sends, 1);
    EXPECT_EQ(start.send[0], wdial("232323"));

    // The WUP arrives at 3 s, long before the handshake ends. The connection still waits for the
    // clock to reach kHandshake.
    const Outcome r = run_until(m, 30, any_end, [&](double t) {
        if (std::abs(t - 3) < 0.01) on_line(m, up(28800), Seat::Home);
    });
    EXPECT_NEAR(r.time, 14.5, 0.06);
    EXPECT_TRUE(r.effects.connected);
    EXPECT_EQ(r.effects.play, kSoundConnected);
    EXPECT_EQ(m.state, State::Connected);
    EXPECT_EQ(speed_line(m), "Соединено на скорости 28800 бит/с");
    // A card connection opens kStartPage.
    EXPECT_EQ(start_page(m.kind), kStartPage);
}

TEST(DialupDialling, BusyPlaysTheNoiseToTwoPointNineThenTheBusyToneThenTheServersText) {
    // An empty server text falls back to "Нет ответа.".
    for (const std::string_view text : {std::string_view("Занято"), std::string_view()}) {
        Modem m;
        dial(m, kKometa);
        // The WFAIL arrives at 1 s, but the busy tone waits until 2.9 s. The same effects stop the
        // handshake sound.
        const Outcome tone = run_until(
            m, 30, [](const Effects& e) { return e.play == kSoundBusy; },
            [&](double t) {
                if (std::abs(t - 1) < 0.01) on_line(m, fail(text), Seat::Home);
            });
        EXPECT_NEAR(tone.time, 2.9, 0.06);
        EXPECT_TRUE(tone.effects.stop_handshake);
        // Measured from the busy tone, so the error window comes about 5.7 s into the dial.
        const Outcome end = run_until(m, 30, any_end);
        EXPECT_NEAR(end.time, 2.8, 0.06);
        EXPECT_TRUE(end.effects.stop_busy);
        EXPECT_STREQ(end.effects.error_title, kErrorTitle);
        EXPECT_EQ(end.effects.error_text, text.empty() ? "Нет ответа." : text);
        EXPECT_EQ(m.state, State::Offline);
    }
}

TEST(DialupDialling, NoWupByFourPointFourOrNoSpeedByTwentyPointFiveFails) {
    const std::string no_answer =
        "Удалённый компьютер не отвечает. Нет связи с сервером провайдера: попробуй позже.";
    // With no WUP at all, the dial gives up at 4.4 s.
    Modem silent;
    dial(silent, kSetPlus);
    const Outcome r1 = run_until(silent, 30, any_end);
    EXPECT_NEAR(r1.time, 4.4, 0.06);
    EXPECT_TRUE(r1.effects.stop_handshake);
    EXPECT_EQ(r1.effects.error_text, no_answer);

    Modem letters;
    dial(letters, kSetPlus);
    const std::vector<std::string> fields{"WUP", "1", "fast"}; // the line's views point into these
    const dgc::Line wup = make_line(fields);
    // The WUP parses with speed -1. A WUP without a speed does not connect: the dial runs on and
    // fails at 20.5 s with the no-answer sound.
    on_line(letters, parse_line(wup), Seat::Home);
    const Outcome r2 = run_until(letters, 30, any_end);
    EXPECT_NEAR(r2.time, 20.5, 0.06);
    EXPECT_FALSE(r2.effects.connected);
    EXPECT_EQ(r2.effects.play, kSoundNoAnswer);
    EXPECT_EQ(r2.effects.error_text, no_answer);
}

TEST(DialupDialling, ABusySignalAfterWupIsNotAConnection) {
    Modem m;
    dial(m, kKometa);
    // The WUP is already in, yet a WFAIL at 14.3 s, just before the handshake ends, still turns
    // the dial into a busy failure.
    on_line(m, up(19200), Seat::Home);
    const Outcome r = run_until(m, 30, any_end, [&](double t) {
        if (std::abs(t - 14.3) < 0.01) on_line(m, fail("Занято"), Seat::Home);
    });
    EXPECT_FALSE(r.effects.connected);
    EXPECT_EQ(r.effects.error_text, "Занято");
    // 14.3 + 0.05 is the end of the frame that takes the fail, and the error follows 2.8 s later.
    // The tolerance spans two frames.
    EXPECT_NEAR(r.time, 14.3 + 0.05 + 2.8, 0.11);
}

TEST(DialupDialling, TheClubNetworkSkipsTheBusyAndNoAnswerStepsAndConnectsAtFourteenAndAHalf) {
    Modem m;
    // Without the server link, turning the club network on sends nothing and leaves the modem
    // off-line.
    EXPECT_EQ(sent(club_network(m, true, false)), std::vector<std::string_view>{});
    EXPECT_EQ(m.state, State::Offline);
    const Effects on = club_network(m, true, true);
    EXPECT_EQ(sent(on), std::vector<std::string_view>{"WCLUB"});
    // The clock jumps to kClubStart, so it reaches kHandshake 1.2 s later, past the busy and
    // no-answer deadlines.
    EXPECT_FLOAT_EQ(m.clock, 13.3f);
    const Outcome r = run_until(m, 10, any_end, [&](double t) {
        if (std::abs(t - 0.5) < 0.01) on_line(m, up(100000), Seat::ClubComputer);
    });
    EXPECT_NEAR(r.time, 1.2, 0.06);
    EXPECT_TRUE(r.effects.connected);
    // Turning the network on while connected hangs up first and then sends WCLUB again. Turning it
    // off sends only WHANG.
    EXPECT_EQ(sent(club_network(m, true, true)), (std::vector<std::string_view>{"WHANG", "WCLUB"}));
    EXPECT_EQ(sent(club_network(m, false, true)), std::vector<std::string_view>{"WHANG"});
    EXPECT_EQ(m.state, State::Offline);
}

TEST(DialupDialling, WindowTextsFollowTheClock) {
    Modem m;
    dial(m, kKometa);
    EXPECT_STREQ(window_title(m), "Подключение к Интернету");
    EXPECT_EQ(stage_line(m), "Набор номера 23-23-23...");
    // The clock is set directly to jump between stages without running frames.
    m.clock = 7.6f;
    EXPECT_EQ(stage_line(m), "Проверка имени пользователя и пароля...");
    m.clock = 12.8f;
    EXPECT_EQ(stage_line(m), "Регистрация компьютера в сети...");
    // By 29 s the progress bar is full.
    m.clock = 29;
    EXPECT_FLOAT_EQ(progress(m), 1);
    hang_up(m, "");
    EXPECT_STREQ(window_title(m), "Удалённый доступ");
    // The free entry changes both the window title and the number shown.
    dial(m, kFreeEntry);
    EXPECT_STREQ(window_title(m), "Подключение к Фринету");
    EXPECT_EQ(stage_line(m), "Набор номера 52-00-52...");
}

// Dials, feeds the WUP at once, and runs until the connection, giving up after 15 s. Callers
// assert the state where it matters.
Modem connected(const Entry& entry) {
    Modem m;
    dial(m, entry);
    on_line(m, up(33600), Seat::Home);
    run_until(m, 15, any_connect);
    return m;
}

TEST(DialupRedial, AServerReconnectRedialsQuietlyAndTwoFailuresDropTheLine) {
    Modem m = connected(kKometa);
    ASSERT_EQ(m.state, State::Connected);
    // A reconnect while connected sends nothing at once. The quiet WDIAL follows 4 s later.
    EXPECT_TRUE(sent(server_session(m)).empty());
    const auto dialled = [](const Effects& e) { return e.sends == 1 && e.send[0].name == "WDIAL"; };
    Outcome r = run_until(m, 10, dialled);
    EXPECT_NEAR(r.time, 4, 0.06);
    EXPECT_EQ(r.effects.send[0].number, "232323");
    // The redial's WUP clears the pending redial, and the state stays Connected throughout.
    on_line(m, up(33600), Seat::Home);
    EXPECT_FALSE(m.redial_pending());
    EXPECT_EQ(m.state, State::Connected);

    server_session(m);
    run_until(m, 10, dialled);
    // The first failed redial sends nothing and schedules another, which comes 5 s later.
    EXPECT_TRUE(sent(on_line(m, fail(), Seat::Home)).empty());
    r = run_until(m, 10, dialled);
    EXPECT_NEAR(r.time, 5, 0.06);
    // The second failure drops the line with WHANG and leaves a notice that take_notice hands out
    // once.
    const Effects drop = on_line(m, fail(), Seat::Home);
    EXPECT_EQ(sent(drop), std::vector<std::string_view>{"WHANG"});
    EXPECT_EQ(m.state, State::Offline);
    EXPECT_EQ(take_notice(m), "Связь разорвана.");
    EXPECT_EQ(take_notice(m), "");
}

TEST(DialupRedial, WithoutTheServerLinkTheRedialWaitsThreeSeconds) {
    Modem m = connected(kTrial);
    server_session(m);
    // With the server link down, the redial count reaches 1 at 4 s, yet no WDIAL is sent.
    const Outcome waited = run_until(
        m, 10, [&](const Effects&) { return m.redial_count == 1; }, {}, false);
    EXPECT_NEAR(waited.time, 4, 0.06);
    EXPECT_EQ(waited.effects.sends, 0);
    // Once the link is back, the WDIAL follows 3 s later, with the trial card's dialled number.
    const Outcome r = run_until(m, 10, [](const Effects& e) { return e.sends > 0; });
    EXPECT_NEAR(r.time, 3, 0.06);
    EXPECT_EQ(r.effects.send[0], wdial("8-800-200-20-01"));
}

TEST(DialupRedial, AReconnectWhileDiallingHangsUpAndHangingUpForgetsTheRedial) {
    Modem dialling;
    dial(dialling, kFreeEntry);
    // A reconnect during a dial does not redial. It hangs up at once and leaves a lost-carrier
    // notice.
    EXPECT_EQ(sent(server_session(dialling)), std::vector<std::string_view>{"WHANG"});
    EXPECT_EQ(take_notice(dialling), "Связь разорвана: модем потерял несущую.");

    Modem m = connected(kFreeEntry);
    server_session(m);
    hang_up(m, "");
    // hang_up forgets a pending redial.
    EXPECT_FALSE(m.redial_pending());
    dial(m, kFreeEntry);
    on_line(m, up(33600), Seat::Home);
    ASSERT_TRUE(run_until(m, 15, any_connect).time > 0);
    // After a fresh dial and connection, nothing is sent for 10 s, so the forgotten redial never
    // fires.
    EXPECT_TRUE(run_until(m, 10, [](const Effects& e) { return e.sends > 0; }).time < 0);
}

TEST(DialupLine, DropsAndPagesWithoutTheLine) {
    Modem home = connected(kKometa);
    // At home a WDOWN opens no error window and only leaves a notice.
    const Effects down = on_line(home, {LineKind::Down, -1, {}}, Seat::Home);
    EXPECT_EQ(down.error_title, nullptr);
    EXPECT_EQ(take_notice(home), "Связь разорвана.");

    Modem club = connected(kFreeEntry);
    // On the club laptop a WDOWN opens an error window with the club title and the server's text.
    const Effects club_down = on_line(club, {LineKind::Down, -1, "Время вышло"}, Seat::ClubLaptop);
    EXPECT_STREQ(club_down.error_title, kClubErrorTitle);
    EXPECT_EQ(club_down.error_text, "Время вышло");

    Modem m = connected(kFreeEntry);
    server_session(m);
    // While a redial is pending, a WPAGE without its page is swallowed and the line is kept.
    EXPECT_FALSE(on_line(m, {LineKind::PageGone, -1, {}}, Seat::Home).pass_on);
    EXPECT_EQ(m.state, State::Connected);
    // After the redial's WUP, the same line hangs up with WHANG and a notice.
    on_line(m, up(33600), Seat::Home);
    EXPECT_EQ(sent(on_line(m, {LineKind::PageGone, -1, {}}, Seat::Home)),
              std::vector<std::string_view>{"WHANG"});
    EXPECT_EQ(take_notice(m), "Связь с провайдером потеряна: сервер больше не держит линию. Позвони заново.");
    // Once off-line, page lines, including those without their page, go on to the browser.
    EXPECT_TRUE(on_line(m, {LineKind::PageGone, -1, {}}, Seat::Home).pass_on);
    EXPECT_TRUE(on_line(m, {LineKind::Page, -1, {}}, Seat::Home).pass_on);
}

TEST(DialupLine, ParsesTheLineMessagesAndRefusesMalformedFields) {
    const std::string long_text(300, 'x');
    struct Case {
        std::vector<std::string> fields;
        LineKind kind;
        int speed;
        std::string text;
    } cases[] = {
        {{"WUP", "1", "28800"}, LineKind::Up, 28800, ""},
        {{"WUP", "1", "33600bps", "x"}, LineKind::Up, 33600, ""},
        {{"WUP", "1", "fast"}, LineKind::Up, -1, ""},
        {{"WUP", "1", ""}, LineKind::Up, -1, ""},
        {{"WUP", "1", "-9600"}, LineKind::Up, -1, ""},
        {{"WUP", "1", "99999999999"}, LineKind::Up, -1, ""},
        {{"WUP", "28800"}, LineKind::Other, -1, ""},
        {{"WFAIL"}, LineKind::Fail, -1, ""},
        {{"WFAIL", "Занято"}, LineKind::Fail, -1, "Занято"},
        {{"WFAIL", long_text}, LineKind::Fail, -1, long_text.substr(0, 199)},
        {{"WDOWN", "Занято"}, LineKind::Down, -1, ""},
        {{"WDOWN", "", "Линия отключена"}, LineKind::Down, -1, "Линия отключена"},
        {{"WPAGE", "1", "http://a/", "0"}, LineKind::PageGone, -1, ""},
        {{"WPAGE", "1", "http://a/", "00"}, LineKind::Page, -1, ""},
        {{"WPAGE", "1", "0"}, LineKind::Page, -1, ""},
        {{"HOME"}, LineKind::Other, -1, ""},
    };
    // Field 0 is the line's name. WUP takes leading digits of field 2: "33600bps" gives 33600,
    // while no digits, an empty field, a minus sign or too many digits give -1. A WUP with only
    // two fields is Other. WFAIL's text is field 1 cut to 199 characters; WDOWN's is field 2, so
    // text in field 1 is dropped. WPAGE is PageGone only when field 3 is exactly "0".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[0] + " " + (c.fields.size() > 1 ? c.fields.back().substr(0, 20) : ""));
        const dgc::Line line = make_line(c.fields);
        const LineEvent e = parse_line(line);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.speed, c.speed);
        EXPECT_EQ(e.text, c.text);
    }

    // A WUP without a speed keeps the speed of the earlier one.
    Modem m;
    dial(m, kKometa);
    on_line(m, up(9600), Seat::Home);
    on_line(m, up(-1), Seat::Home); // no digits: the speed stays
    EXPECT_EQ(m.speed, 9600);
}

TEST(DialupLine, SentLinesCarryTheirFields) {
    std::array<std::string_view, 2> f;
    // Encoded, WDIAL's two fields are tab-separated and end with a newline. An empty Outgoing has
    // no fields.
    ASSERT_EQ(wdial("555501").fields(f), 2u);
    EXPECT_EQ(dgc::encode_line({f[0], f[1]}), "WDIAL\t555501\n");
    ASSERT_EQ(whang().fields(f), 1u);
    EXPECT_EQ(f[0], "WHANG");
    ASSERT_EQ(wclub().fields(f), 1u);
    EXPECT_EQ(f[0], "WCLUB");
    EXPECT_EQ(Outgoing{}.fields(f), 0u);
}

TEST(DialupBilling, ANightTariffBillsUntilOneOClockAcrossMidnightAndNothingAtNight) {
    constexpr double kRate = 10; // game seconds per real second
    // 23:50 on day 0. Card 1 has an hour of time and a tariff until 8:00 of day 2.
    const double start = 0 * kDay + 23 * kHour + 50 * 60;
    Cards cards{0, {3600, 0, 0}, {2 * kDay + 8 * kHour, 0, 0}};
    Billing billing;
    int reports = 0;
    // 10 real minutes from 23:50: the periods end at 23:55, 00:00 ... 01:30 of game time.
    for (int s = 1; s <= 600; ++s) reports += bill(billing, cards, 1, start + s * kRate, 1).report;
    // 600 real seconds make 20 periods of 30 s, and each settled period reports.
    EXPECT_EQ(reports, 20);
    // The periods ending 23:55 through 00:55 are 13 paid ones of 30 s, or 390 s. The 7 from 01:00
    // are free. Billing's accumulation carries on across the following loops.
    EXPECT_EQ(cards.seconds[0], 3600 - 13 * 30); // 23:55 to 00:55 paid, 01:00 on free

    // Ten minutes within the night do not change the balance; after 8:00 they do again.
    const int before = cards.seconds[0];
    for (int s = 1; s <= 600; ++s) bill(billing, cards, 1, kDay + 2 * kHour + s, 1);
    EXPECT_EQ(cards.seconds[0], before);
    // From 8:00 on day 1, game and real seconds match: 20 periods of 30 s take 600 s.
    for (int s = 1; s <= 600; ++s) bill(billing, cards, 1, kDay + 8 * kHour + s, 1);
    EXPECT_EQ(cards.seconds[0], before - 600);
    // The tariff has ended: the next night is paid.
    for (int s = 1; s <= 60; ++s) bill(billing, cards, 1, 3 * kDay + 2 * kHour + s, 1);
    EXPECT_EQ(cards.seconds[0], before - 660);

    Modem m;
    m.state = State::Connected;
    m.kind = Kind::Card;
    m.card = 1;
    m.online = 75;
    // 75 s shows as 1:15. At night on a valid tariff, the line names the provider's tariff; at
    // noon it shows the remaining minutes rounded up.
    EXPECT_EQ(online_line(m, cards, kDay + 2 * kHour), "На связи: 1:15   ·   Комета-Телеком, ночной тариф");
    EXPECT_EQ(online_line(m, cards, kDay + 12 * kHour),
              "На связи: 1:15   ·   на карточке: " + std::to_string((before - 660 + 59) / 60) + " мин");
}

TEST(DialupBilling, WarningsAndTheEndOfACardNeverGoBelowZero) {
    struct Case {
        Cards cards;
        int card;
        double now;
        std::string message;
        std::string hang_text;
        int left;
    } cases[] = {
        {{0, {320, 0, 0}, {}},
         1,
         0,
         "На карточке осталось 5 мин. Когда время кончится, модем положит трубку.",
         "",
         290},
        {{0, {0, 80, 0}, {}},
         2,
         0,
         "На карточке осталось 1 мин. Когда время кончится, модем положит трубку.",
         "",
         50},
        {{0, {0, 250, 0}, {}}, 2, 0, "", "", 220},
        {{20, {}, {}},
         0,
         0,
         "",
         "Время на пробной карточке закончилось. Новые карточки — в киоске во дворе.",
         0},
        {{0, {0, 30, 0}, {}},
         2,
         0,
         "",
         "Время на карточке «Сеть-Плюс» закончилось. Новые карточки — в киоске во дворе.",
         0},
        {{0, {10, 0, 0}, {kDay, 0, 0}},
         1,
         12 * kHour,
         "",
         "Ночной тариф «Комета-Телеком» кончился в 8:00 — связь разорвана.",
         0},
    };
    // 29.5 s plus 0.5 s completes exactly one period, and only the second call reports. 290 s
    // warns 5 min, 50 s warns 1 min, and 220 s gives no message. A balance of 20 or 30 s ends at 0
    // and hangs up. In the last row the tariff has not ended, but noon is paid, and the hang text
    // names the tariff.
    for (Case& c : cases) {
        Billing billing;
        EXPECT_FALSE(bill(billing, c.cards, c.card, c.now, 29.5f).report);
        const BillResult r = bill(billing, c.cards, c.card, c.now, 0.5f);
        EXPECT_TRUE(r.report);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.hang, !c.hang_text.empty());
        EXPECT_EQ(r.hang_text, c.hang_text);
        EXPECT_EQ(c.cards.left(c.card), c.left);
    }
}

TEST(DialupPace, TransfersGoAtATenthOfTheBitRateLessFifteenPercent) {
    // 28800 / 10 = 2880 bytes/s, and 85 % of it is 2448.
    EXPECT_DOUBLE_EQ(bytes_per_second(28800), 2448);
    EXPECT_DOUBLE_EQ(bytes_per_second(0), 0);
    EXPECT_DOUBLE_EQ(bytes_per_second(-9600), 0);

    Pacer pacer;
    int64_t total = 0;
    // 600 frames of 1/60 s make 10 s at 33600 bit/s: 3360 × 0.85 × 10 = 28560. The carried
    // fraction keeps the sum within one byte.
    for (int i = 0; i < 600; ++i) total += pacer.release(1.0 / 60, 33600);
    EXPECT_NEAR(static_cast<double>(total), 28560, 1);
    // A negative dt or a zero speed releases nothing.
    EXPECT_EQ(pacer.release(-1, 33600), 0);
    EXPECT_EQ(pacer.release(1, 0), 0);

    // 9600 bit/s gives 816 bytes/s, so the total is 5 s of data, or 50 frames of 0.1 s.
    Download d{1, 0, 816 * 5};
    int frames = 0;
    while (advance_download(d, 0.1f, true, 9600) == DownloadStep::None && frames < 1000) ++frames;
    EXPECT_EQ(d.state, 2);
    // `frames` counts only the None steps, and the +1 is the frame that returned Done.
    EXPECT_EQ(frames + 1, 50);
    Download cut{1, 10, 100};
    // Without the connection, a running download breaks on its next step.
    EXPECT_EQ(advance_download(cut, 0.1f, false, 9600), DownloadStep::Broken);
    EXPECT_EQ(cut.state, 3);
}

TEST(DialupTray, TheIconShowsWhileOnLineAndBlinksWhenConnected) {
    Modem m;
    EXPECT_FALSE(tray_icon(m, 0).shown);
    dial(m, kFreeEntry);
    EXPECT_TRUE(tray_icon(m, 0).shown);
    // While dialling the icon shows, but no monitor is lit.
    EXPECT_EQ(tray_icon(m, 0).lit, -1);
    m = connected(kFreeEntry);
    // The lit monitor alternates every fifth of a second, so 10.05, 10.25 and 10.45 fall in
    // consecutive fifths.
    EXPECT_EQ(tray_icon(m, 10.05).lit, 0);
    EXPECT_EQ(tray_icon(m, 10.25).lit, 1);
    EXPECT_EQ(tray_icon(m, 10.45).lit, 0);
}

} // namespace
