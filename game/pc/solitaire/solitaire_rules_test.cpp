/*
 * Tests the Klondike rules through their public functions only, building tables by hand wherever a
 * case needs an exact position rather than a dealt one. Small helpers make face-up or face-down
 * cards from a rank counted from one and overwrite a pile bottom to top. A repeating script
 * replaces the random source, so shuffles and bounce speeds come out exact. position() is the
 * mid-game table most move, scoring, undo and mouse cases start from, and one_move_from_winning()
 * is the near-finished one the win and bounce cases use. Each table-driven case runs on a fresh
 * copy, so no case sees another's changes.
 */
#include "game/pc/solitaire/solitaire_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace solitaire;

// Numbered as suit() reads them, so up() and down() can build an id as suit * 13 + rank.
enum Suit { S = 0, H = 1, D = 2, C = 3 };

// Rank counts from one: up(1, H) is id 13 with the face-up bit, and up(13, S) is id 12 with it.
Card up(int rank_from_one, Suit s) {
    return static_cast<Card>((s * 13 + rank_from_one - 1) | kFaceUp);
}
Card down(int rank_from_one, Suit s) {
    return static_cast<Card>(s * 13 + rank_from_one - 1);
}

// Empties the pile first, so only the listed cards remain, the first at the bottom and the last on
// top.
void set(Game& g, int pile, std::initializer_list<Card> cards) {
    g.piles[pile] = Pile{};
    for (Card c : cards) g.piles[pile].cards[g.piles[pile].count++] = c;
}

// Pile indices: foundations 2-5 and columns 6-12, in the rules' own numbering.
constexpr int F0 = kFirstFoundation, F1 = F0 + 1, F2 = F0 + 2, F3 = F0 + 3;
constexpr int C0 = kFirstColumn, C1 = C0 + 1, C2 = C0 + 2, C3 = C0 + 3, C4 = C0 + 4, C5 = C0 + 5, C6 = C0 + 6;

// A sequence of values, repeated.
Random script(std::vector<uint32_t> values) {
    // The index wraps, so script({5, 17}) yields 5, 17, 5, 17 ... for as many calls as the code
    // makes.
    return [values = std::move(values), i = size_t{0}]() mutable { return values[i++ % values.size()]; };
}

// Everything else keeps its default, so the timer and the status bar stay on.
Settings mode(Scoring scoring, bool draw3 = true) {
    Settings s;
    s.scoring = scoring;
    s.draw3 = draw3;
    return s;
}

// Drops the face-up bit so expectations can list plain ids 0-51, bottom first.
std::vector<int> ids(const Pile& p) {
    std::vector<int> v;
    for (int i = 0; i < p.count; ++i) v.push_back(card_id(p.cards[i]));
    return v;
}

// With 5, 17, 0, 3 repeated, the first four swaps fix the last four positions for good: 5 mod 52 +
// 1 = 6 brings card 5 to position 52, 17 mod 51 + 1 = 18 brings card 17 to 51, 0 mod 50 + 1 = 1
// brings card 0 to 50, and 3 mod 49 + 1 = 4 brings card 3 to 49.
TEST(SolDeal, ShufflesFromTheEndAndLaysOutTheColumns) {
    Game g;
    Settings s;
    EXPECT_EQ(deal(g, s, script({5, 17, 0, 3})).did, Did::Dealt);
    // Columns take positions 1-28 in order, column k the next k + 1, so column 6 holds positions
    // 22-28.
    const std::vector<std::vector<int>> columns{{4},
                                                {7, 14},
                                                {1, 10, 9},
                                                {8, 11, 12, 13},
                                                {6, 15, 16, 18, 2},
                                                {19, 20, 21, 22, 23, 24},
                                                {25, 26, 27, 28, 29, 30, 31}};
    for (int k = 0; k < kColumns; ++k) {
        EXPECT_EQ(ids(g.piles[C0 + k]), columns[k]) << "column " << k;
        // Only the last card of each column may lie face up.
        for (int i = 0; i <= k; ++i) EXPECT_EQ(face_up(g.piles[C0 + k].cards[i]), i == k);
    }
    // The stock holds positions 29-52, bottom first, so the four fixed positions end it with card
    // 5 on top.
    EXPECT_EQ(ids(g.piles[kStock]), (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                                                      44, 45, 46, 47, 48, 49, 50, 51, 3,  0,  17, 5}));
    for (int i = 0; i < g.piles[kStock].count; ++i) EXPECT_FALSE(face_up(g.piles[kStock].cards[i]));
    EXPECT_EQ(g.score, 0);

    // Any source gives each card once.
    deal(g, s, [state = 99u]() mutable { return state = state * 1664525u + 1013904223u; });
    std::set<int> seen;
    for (const Pile& p : g.piles)
        for (int i = 0; i < p.count; ++i) seen.insert(card_id(p.cards[i]));
    // 52 distinct ids across all thirteen piles shows that no card was lost or doubled.
    EXPECT_EQ(seen.size(), 52u);
}

TEST(SolDeal, VegasStartsAt52DownAndCarriesOverWhenCumulative) {
    Game g;
    // Flags left over from an earlier game, which a deal must clear.
    g.undo_available = g.won = g.timer_started = true;
    Settings vegas = mode(Scoring::Vegas);
    // Plain Vegas charges the 52 but leaves the carried-over score alone, so there is nothing to
    // save.
    EXPECT_FALSE(deal(g, vegas, script({1})).save_vegas);
    EXPECT_EQ(g.score, -52);
    EXPECT_FALSE(g.undo_available || g.won || g.timer_started);

    vegas.cumulative = true;
    vegas.vegas = 100;
    // Cumulative: 100 - 52 = 48 becomes both the score and the carried-over value, which the
    // window must then save.
    EXPECT_TRUE(deal(g, vegas, script({1})).save_vegas);
    EXPECT_EQ(g.score, 48);
    EXPECT_EQ(vegas.vegas, 48);
}

// waste A♥ 3♠; foundations A♠ 2♠ | A♦ | - | -; columns: - | 9♣ 8♥ 7♠ (9♣ down) | 8♣ | 8♦ |
// 4♦ K♠ (4♦ down) | 3♥ | Q♦ 9♠ (Q♦ down).
Game position() {
    Game g;
    set(g, kWaste, {up(1, H), up(3, S)});
    set(g, F0, {up(1, S), up(2, S)});
    set(g, F1, {up(1, D)});
    set(g, C1, {down(9, C), up(8, H), up(7, S)});
    set(g, C2, {up(8, C)});
    set(g, C3, {up(8, D)});
    set(g, C4, {down(4, D), up(13, S)});
    set(g, C5, {up(3, H)});
    set(g, C6, {down(12, D), up(9, S)});
    return g;
}

TEST(SolMoves, Legality) {
    Game g = position();
    struct Case {
        const char* what;
        int from, index, to;
        bool legal;
    };
    // Index counts from the pile's bottom: C1 index 1 is the 8♥ with the 7♠ above it. The A♦ would
    // fit an empty foundation, yet coming off F1 it is refused.
    const Case cases[] = {
        {"waste top onto its suit's foundation", kWaste, 1, F0, true},
        {"a 3 onto an empty foundation", kWaste, 1, F2, false},
        {"a card under the waste's top", kWaste, 0, F2, false},
        {"a 3 onto a red 3", kWaste, 1, C5, false},
        {"foundation top onto a red 3", F0, 1, C5, true},
        {"a card from one foundation to another", F1, 0, F2, false},
        {"black 7 onto a red 8", C1, 2, C3, true},
        {"black 7 onto a black 8", C1, 2, C2, false},
        {"a run of a red 8 and a black 7 onto a black 9", C1, 1, C6, true},
        {"a red 8 onto a black 9", C3, 0, C6, true},
        {"a black 8 onto a black 9", C2, 0, C6, false},
        {"a run onto an empty column", C1, 1, C0, false},
        {"a king onto an empty column", C4, 1, C0, true},
        {"two cards onto a foundation", C1, 1, F2, false},
        {"a face-down card", C1, 0, C0, false},
        {"onto its own column", C2, 0, C2, false},
        {"from the stock", kStock, 0, F2, false},
        {"onto the waste", C5, 0, kWaste, false},
        {"an index past the pile", C5, 1, F2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_move(g, c.from, c.index, c.to), c.legal) << c.what;

    // The waste's 3♠ follows A♠ 2♠ on F0, while the K♠ on C4 fits no foundation.
    EXPECT_EQ(home_for(g, kWaste), F0);
    EXPECT_EQ(home_for(g, C4), -1);
    set(g, C5, {up(1, C)});
    // F0 and F1 hold spades and diamonds, so the search stops at F2 before reaching F3.
    EXPECT_EQ(home_for(g, C5), F2); // the first empty foundation
}

TEST(SolScoring, EachKindOfMoveInEachMode) {
    struct Case {
        const char* what;
        std::function<void(Game&)> prepare; // changes to position()
        int from, index, to;                // index -1: turn `from`'s top card
        int standard, vegas;
    };
    // Standard pays 10 to a foundation, takes 15 off one and pays 5 for waste to column and for a
    // turn; Vegas pays only foundation moves, 5 either way.
    const Case cases[] = {
        {"waste to a foundation", nullptr, kWaste, 1, F0, 10, 5},
        {"column to a foundation", [](Game& g) { set(g, C5, {up(2, D)}); }, C5, 0, F1, 10, 5},
        {"foundation to a column", nullptr, F0, 1, C5, -15, -5},
        {"waste to a column", [](Game& g) { set(g, kWaste, {up(7, C)}); }, kWaste, 0, C3, 5, 0},
        {"column to a column", nullptr, C1, 2, C3, 0, 0},
        {"a king to an empty column", nullptr, C4, 1, C0, 0, 0},
        {"turning a card", [](Game& g) { set(g, C4, {down(4, D)}); }, C4, -1, -1, 5, 0},
    };
    for (const Case& c : cases)
        for (const Scoring scoring : {Scoring::Standard, Scoring::Vegas, Scoring::None}) {
            SCOPED_TRACE(std::string(c.what) + ", scoring " + std::to_string(static_cast<int>(scoring)));
            Game g = position();
            if (c.prepare) c.prepare(g);
            // Starting at 100 keeps the -15 and -5 above the standard floor of 0, so the full
            // delta shows.
            g.score = 100;
            Settings s = mode(scoring);
            const Result r =
                c.index < 0 ? turn_card(g, s, c.from) : move_cards(g, s, c.from, c.index, c.to, 0);
            EXPECT_EQ(r.did, c.index < 0 ? Did::Turned : Did::Moved);
            const int delta = scoring == Scoring::Standard ? c.standard
                              : scoring == Scoring::Vegas  ? c.vegas
                                                           : 0;
            EXPECT_EQ(g.score, 100 + delta);
        }

    // Standard never falls below 0; Vegas does.
    Game g = position();
    g.score = 10;
    Settings s = mode(Scoring::Standard);
    // 10 - 15 would be -5; standard scoring clamps it to 0.
    move_cards(g, s, F0, 1, C5, 0);
    EXPECT_EQ(g.score, 0);
    g = position();
    g.score = 2;
    s = mode(Scoring::Vegas);
    // 2 - 5 = -3 stays negative, and the text puts the minus before the dollar sign.
    move_cards(g, s, F0, 1, C5, 0);
    EXPECT_EQ(g.score, -3);
    EXPECT_EQ(score_text(g, s), "Счёт: -$3");
}

TEST(SolStock, DrawsOneOrThreeFaceUpLastOnTop) {
    Game g;
    set(g, kStock, {down(1, S), down(2, S), down(3, S), down(4, S)});
    Settings three = mode(Scoring::Standard, true);
    // Draw three takes ids 3, 2 and 1 from the stock's top in that order, so id 1 ends on top of
    // the waste.
    EXPECT_EQ(stock_click(g, three, 5000).did, Did::Drew);
    EXPECT_EQ(ids(g.piles[kWaste]), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(face_up(g.piles[kWaste].top()));
    EXPECT_TRUE(g.timer_started);
    // The first click starts the clock at its own time; later clicks leave start_ms alone.
    EXPECT_EQ(g.start_ms, 5000u);
    stock_click(g, three, 6000); // the one card left
    EXPECT_EQ(ids(g.piles[kWaste]), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(g.start_ms, 5000u);

    // The redeal turns the waste over: the first card drawn comes first again.
    EXPECT_EQ(stock_click(g, three, 7000).did, Did::Redealt);
    EXPECT_EQ(g.piles[kWaste].count, 0);
    Settings one = mode(Scoring::Standard, false);
    // After the redeal, the stock's top is id 3 again, the card drawn first, so the waste went
    // back turned over.
    stock_click(g, one, 8000);
    EXPECT_EQ(ids(g.piles[kWaste]), (std::vector<int>{3}));

    Game empty;
    // With both piles empty there is no redeal, nothing happens and the clock stays off.
    EXPECT_EQ(stock_click(empty, one, 0).did, Did::Nothing);
    EXPECT_FALSE(empty.timer_started);
}

TEST(SolStock, RedealLimitsAndPenaltiesPerMode) {
    struct Case {
        const char* what;
        Scoring scoring;
        bool draw3;
        int start_score;
        std::vector<int> scores; // after each redeal that is allowed
        int allowed;             // redeals allowed out of six tries (6: no limit)
    };
    // Standard draw one costs 100 a redeal down to 0 (250, 150, 50, 0); draw three is free for
    // three redeals, then costs 20 each; Vegas allows none with draw one and two free ones with
    // draw three.
    const Case cases[] = {
        {"standard, draw one", Scoring::Standard, false, 250, {150, 50, 0, 0, 0, 0}, 6},
        {"standard, draw three", Scoring::Standard, true, 100, {100, 100, 100, 80, 60, 40}, 6},
        {"Vegas, draw one", Scoring::Vegas, false, -52, {}, 0},
        {"Vegas, draw three", Scoring::Vegas, true, -52, {-52, -52}, 2},
        {"no scoring", Scoring::None, false, 0, {0, 0, 0, 0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        set(g, kWaste, {up(5, H), up(6, H), up(7, H)});
        g.score = c.start_score;
        Settings s = mode(c.scoring, c.draw3);
        int redeals = 0;
        for (int attempt = 0; attempt < 6; ++attempt) {
            // Asked before each click, so the answer must match what that click then does.
            EXPECT_EQ(redeal_allowed(g, s), attempt < c.allowed);
            const Result r = stock_click(g, s, 0);
            // A refused redeal ends the tries, so `redeals` counts only those that went through.
            if (r.did != Did::Redealt) break;
            EXPECT_EQ(g.score, c.scores[redeals]) << "redeal " << redeals + 1;
            // Drawing until the stock is empty rebuilds the waste, so the next click is a redeal
            // again.
            ++redeals;
            while (!g.piles[kStock].empty()) stock_click(g, s, 0);
        }
        EXPECT_EQ(redeals, c.allowed);
        EXPECT_EQ(g.passes, c.allowed);
    }
}

TEST(SolTime, TwoPointsEveryTenSecondsInStandardWithTheTimerOn) {
    Game g = position();
    Settings s;
    g.score = 7;
    stock_click(g, s, 1000); // an empty stock with a waste: a redeal starts the clock
    ASSERT_TRUE(g.timer_started);
    // 9,999 ms after the start at 1000 is 9 whole seconds, so no penalty yet.
    tick(g, s, 10'999);
    EXPECT_EQ(g.seconds, 9);
    EXPECT_EQ(g.score, 7);
    // At 10 seconds the first step is charged: 7 - 2 = 5.
    tick(g, s, 11'000);
    EXPECT_EQ(g.score, 5);
    // At 35 seconds three steps are charged in all: 7 - 6 = 1.
    tick(g, s, 36'000);
    EXPECT_EQ(g.seconds, 35);
    EXPECT_EQ(g.score, 1);
    tick(g, s, 41'000);
    EXPECT_EQ(g.score, 0); // never below 0
    EXPECT_EQ(time_text(g), "Время: 40");

    // With the timer off nothing is taken, nor later for the time that passed.
    s.timer = false;
    g.score = 50;
    tick(g, s, 101'000);
    EXPECT_EQ(g.score, 50);
    s.timer = true;
    // At 110 seconds only the step past 100 is charged (50 - 2 = 48), so the steps reached while
    // the timer was off are never taken.
    tick(g, s, 111'000);
    EXPECT_EQ(g.score, 48);

    Settings vegas = mode(Scoring::Vegas);
    // Vegas has no time penalty, even 499 seconds in.
    tick(g, vegas, 500'000);
    EXPECT_EQ(g.score, 48);
}

// Every card home but the king of clubs, which lies on the waste.
Game one_move_from_winning() {
    Game g;
    // Here C is the clubs index 3, so only the king of clubs is left out.
    for (int f = 0; f < kFoundations; ++f)
        for (int r = 1; r <= 13; ++r)
            if (!(f == C && r == 13))
                g.piles[F0 + f].cards[g.piles[F0 + f].count++] = up(r, static_cast<Suit>(f));
    set(g, kWaste, {up(13, C)});
    // The clock runs from 1000, so a move at 1000 + played_ms has played exactly played_ms.
    g.timer_started = true;
    g.start_ms = 1000;
    g.score = 1000;
    return g;
}

TEST(SolWin, BonusUndoAndClock) {
    struct Case {
        const char* what;
        Settings settings;
        uint32_t played_ms;
        int score;
    };
    Settings timer_off;
    timer_off.timer = false;
    // At 100 s, ten steps cost 20, the king going home pays 10 and the bonus is 7000. At 25 s, two
    // steps cost 4 and the test expects no bonus. With the timer off or in Vegas, only the move's
    // points count.
    const Case cases[] = {
        {"100 seconds: 7,000 points (and 20 taken by the clock)", {}, 100'000, 1000 - 20 + 10 + 7000},
        {"25 seconds: no bonus", {}, 25'000, 1000 - 4 + 10},
        {"the timer off: no bonus", timer_off, 100'000, 1010},
        {"Vegas: no bonus", mode(Scoring::Vegas), 100'000, 1005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = one_move_from_winning();
        Settings s = c.settings;
        const Result r = move_cards(g, s, kWaste, 0, F3, 1000 + c.played_ms);
        EXPECT_TRUE(r.won);
        EXPECT_TRUE(g.won);
        EXPECT_EQ(g.score, c.score);
        EXPECT_EQ(g.seconds, static_cast<int>(c.played_ms / 1000));
        tick(g, s, 1'000'000);
        EXPECT_EQ(g.seconds, static_cast<int>(c.played_ms / 1000)); // frozen
        // After the win, undo and the stock are both refused.
        EXPECT_EQ(undo(g, s).did, Did::Nothing);
        EXPECT_EQ(stock_click(g, s, 0).did, Did::Nothing);
    }

    Game g = one_move_from_winning();
    Settings s = mode(Scoring::Vegas);
    s.cumulative = true;
    // The carried-over score starts at the game's 1000 and gains the 5 of the winning Vegas move.
    s.vegas = g.score;
    const Result r = move_cards(g, s, kWaste, 0, F3, 2000);
    EXPECT_TRUE(r.save_vegas);
    EXPECT_EQ(s.vegas, 1005);
}

TEST(SolUndo, RestoresPilesScoreAndPassesAfterEachKindOfAction) {
    struct Case {
        const char* what;
        std::function<void(Game&)> prepare; // changes to position()
        std::function<Result(Game&, Settings&)> act;
        Did did;
    };
    const Case cases[] = {
        {"a move", nullptr, [](Game& g, Settings& s) { return move_cards(g, s, C1, 1, C6, 0); }, Did::Moved},
        {"a move home", nullptr, [](Game& g, Settings& s) { return send_home(g, s, kWaste, 0); }, Did::Moved},
        {"a move off a foundation", nullptr,
         [](Game& g, Settings& s) { return move_cards(g, s, F0, 1, C5, 0); }, Did::Moved},
        {"a draw", [](Game& g) { set(g, kStock, {down(10, H)}); },
         [](Game& g, Settings& s) { return stock_click(g, s, 0); }, Did::Drew},
        {"a redeal", nullptr, [](Game& g, Settings& s) { return stock_click(g, s, 0); }, Did::Redealt},
        {"a turn", [](Game& g) { set(g, C4, {down(4, D)}); },
         [](Game& g, Settings& s) { return turn_card(g, s, C4); }, Did::Turned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = position();
        if (c.prepare) c.prepare(g);
        // A nonzero score and pass count show that undo restores them rather than resetting them.
        g.score = 200;
        g.passes = 1;
        const Piles before = g.piles;
        // Standard draw one: the redeal case costs 100 and adds a pass, and undo must take back
        // both.
        Settings s = mode(Scoring::Standard, false);
        ASSERT_EQ(c.act(g, s).did, c.did);
        ASSERT_TRUE(g.undo_available);
        EXPECT_FALSE(g.piles == before);
        EXPECT_EQ(undo(g, s).did, Did::Undone);
        EXPECT_TRUE(g.piles == before);
        EXPECT_EQ(g.score, 200);
        EXPECT_EQ(g.passes, 1);
        EXPECT_EQ(undo(g, s).did, Did::Nothing); // one level only
    }

    // In cumulative Vegas the carried-over score follows the undo.
    Game g = position();
    Settings s = mode(Scoring::Vegas);
    s.cumulative = true;
    // Vegas pays 5 for the 3♠ going home from the waste, and cumulative mode carries it into
    // s.vegas.
    EXPECT_TRUE(move_cards(g, s, kWaste, 1, F0, 0).save_vegas);
    EXPECT_EQ(s.vegas, 5);
    // Undo brings the carried-over score back to 0 and asks for it to be saved again.
    EXPECT_TRUE(undo(g, s).save_vegas);
    EXPECT_EQ(s.vegas, 0);
}

// The place of a pile's card as a press point, a few pixels into it.
Point on(const Game& g, const Settings& s, int pile, int index) {
    // The offset keeps the press inside the card's top edge, which a later card in a column does
    // not cover.
    const Point p = card_place(g, s, pile, index);
    return {p.x + 5, p.y + 3};
}

TEST(SolMouse, DoubleClickSendsTheTopCardHome) {
    Game g;
    set(g, kWaste, {up(5, C), up(1, H)});
    set(g, F0, {up(1, S)});
    Settings s;
    Drag drag;
    const Point ace = on(g, s, kWaste, 1);
    // The first press picks the ace up; the release without movement puts it back.
    EXPECT_EQ(press(g, s, drag, ace.x, ace.y, 1000).did, Did::PickedUp);
    release(g, s, drag, ace.x, ace.y, 1100);
    // 450 ms after the first press, the limit itself, still counts as a double click.
    const Result r = press(g, s, drag, ace.x, ace.y, 1450);
    EXPECT_EQ(r.did, Did::Moved);
    EXPECT_FALSE(drag.active);
    EXPECT_EQ(ids(g.piles[F1]), (std::vector<int>{13})); // the first empty foundation
    EXPECT_EQ(g.score, 10);

    // Too slow: the second press only picks the card up.
    set(g, kWaste, {up(2, S)});
    const Point two = on(g, s, kWaste, 0);
    press(g, s, drag, two.x, two.y, 2000);
    release(g, s, drag, two.x, two.y, 2000);
    // 451 ms after the last press at 2000 is past the limit.
    EXPECT_EQ(press(g, s, drag, two.x, two.y, 2451).did, Did::PickedUp);
    EXPECT_EQ(g.piles[kWaste].count, 1);
}

TEST(SolMouse, DragAndDropFollowsTheDropRules) {
    struct Case {
        const char* what;
        int target; // the column dropped on, or a foundation
        int dx;     // extra pixels moved when dropping on the source itself
        bool moved;
    };
    // Moving 3 pixels only reaches the threshold; a drag needs more than 3.
    const Case cases[] = {
        {"a black 7 with the cards above it onto a red 8", C3, 0, true},
        {"onto a black 8", C2, 0, false},
        {"onto a foundation that does not take it", F2, 0, false},
        {"three pixels: not a drag", C1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = position();
        set(g, C1, {down(9, C), up(7, S), up(6, H)});
        Settings s;
        Drag drag;
        // Grabbing the 7♠ at index 1 picks it up together with the 6♥ above it.
        const Point grab = on(g, s, C1, 1);
        ASSERT_EQ(press(g, s, drag, grab.x, grab.y, 0).did, Did::PickedUp);
        EXPECT_EQ(drag.index, 1);
        // Put the picked card's top-left where the target's next card would go.
        Point to = is_foundation(c.target) ? pile_place(c.target) : card_place(g, s, c.target, 1);
        // Dropping back on the source puts the card at its own place, shifted dx to the right.
        if (c.target == C1) to = {card_place(g, s, C1, 1).x + c.dx, card_place(g, s, C1, 1).y};
        // grab_x and grab_y are the pointer's offset within the picked card, so adding them puts
        // the card's top-left at `to`.
        const Point pointer{to.x + drag.grab_x, to.y + drag.grab_y};
        drag_to(drag, pointer.x, pointer.y);
        const Result r = release(g, s, drag, pointer.x, pointer.y, 0);
        EXPECT_EQ(r.did == Did::Moved, c.moved);
        // After a move, only the face-down 9♣ stays in C1; otherwise all three cards do.
        EXPECT_EQ(g.piles[C1].count, c.moved ? 1 : 3);
        EXPECT_FALSE(drag.active);
    }
}

TEST(SolMouse, PressesTurnAFaceDownTopCardAndClickTheStock) {
    Game g = position();
    set(g, C4, {down(4, D)});
    set(g, C6, {down(12, D), down(11, D), up(9, S)});
    Settings s;
    Drag drag;
    Point p = on(g, s, C6, 0); // a face-down card that is not on top
    EXPECT_EQ(press(g, s, drag, p.x, p.y, 0).did, Did::Nothing);
    p = on(g, s, C4, 0);
    EXPECT_EQ(press(g, s, drag, p.x, p.y, 0).did, Did::Turned);
    EXPECT_TRUE(face_up(g.piles[C4].top()));
    // Turning pays 5 under the default standard scoring.
    EXPECT_EQ(g.score, 5);
    p = on(g, s, kStock, 0);
    // position() has an empty stock beside a waste, so a stock click redeals.
    EXPECT_EQ(press(g, s, drag, p.x, p.y, 0).did, Did::Redealt);
    EXPECT_EQ(press(g, s, drag, 300, 300, 0).did, Did::Nothing); // the bare table
}

TEST(SolLayout, ColumnsSqueezeAndPressesFindTheVisibleCard) {
    Game g;
    // Six face-down cards, then thirteen face-up ones from king to ace, alternating spades and
    // hearts.
    for (int i = 0; i < 6; ++i) g.piles[C0].cards[g.piles[C0].count++] = down(i + 1, H);
    for (int r = 13; r >= 1; --r) g.piles[C0].cards[g.piles[C0].count++] = up(r, r % 2 ? S : H);
    Settings s;
    EXPECT_EQ(face_up_step(g.piles[C0], true), 11);  // (174 - 30) / 13
    EXPECT_EQ(face_up_step(g.piles[C0], false), 12); // (192 - 30) / 13
    set(g, C1, {down(1, C), up(13, S)});
    EXPECT_EQ(face_up_step(g.piles[C1], true), 13);

    // The asserts place column 0 at x 10 and y 106: index 6, the first face-up card, lies 30
    // lower, and index 7 one step of 11 below that.
    EXPECT_EQ(card_place(g, s, C0, 7), (Point{10, 106 + 30 + 11}));
    EXPECT_EQ(card_at(g, s, 12, 106 + 30 + 11), (Spot{C0, 7}));
    // A covered card answers for its 11-pixel band, 147-157; at 158 the next card takes over.
    EXPECT_EQ(card_at(g, s, 12, 106 + 30 + 11 + 10), (Spot{C0, 7}));
    EXPECT_EQ(card_at(g, s, 12, 106 + 30 + 11 + 11), (Spot{C0, 8}));
    // Face-down cards can be pressed in the narrow bands their spacing leaves; y 110 falls in the
    // first.
    EXPECT_EQ(card_at(g, s, 12, 106 + 4), (Spot{C0, 0}));
    const Point last = card_place(g, s, C0, 18);
    EXPECT_EQ(card_at(g, s, 45, last.y + 49), (Spot{C0, 18})); // the top card is 50 high
    // The card is 36 wide, covering x 10-45, so x 46 misses.
    EXPECT_EQ(card_at(g, s, 46, last.y + 10), Spot{});

    // Draw three fans the last three waste cards; the top one is pressed at its own place.
    set(g, kWaste, {up(1, D), up(2, D), up(3, D), up(4, D)});
    // The waste stands at x 54, y 48; the fourth card is the third one shown, two steps of 12
    // along.
    EXPECT_EQ(card_place(g, s, kWaste, 3), (Point{54 + 24, 48}));
    EXPECT_EQ(card_at(g, s, 54 + 24 + 1, 50), (Spot{kWaste, 3}));
    // x 55 lies on the first fanned card, which cannot be pressed in draw three.
    EXPECT_EQ(card_at(g, s, 55, 50), Spot{});
    s.draw3 = false;
    // In draw one, the top card lies at the waste's own place.
    EXPECT_EQ(card_at(g, s, 55, 50), (Spot{kWaste, 3}));

    // Centre 160 is 18 right of x 142, which F0 and column 3 share. Top 32 lands on the
    // foundation, top 94 is below its range and goes to the column, and top 89 is in both ranges
    // and goes to the foundation, which is checked first.
    EXPECT_EQ(drop_target(142 + 18, 32), F0);
    EXPECT_EQ(drop_target(142 + 18, 94), C3);
    EXPECT_EQ(drop_target(142 + 18, 89), F0);
    // x 5 is left of column 0's range, which begins at 10 - 4.
    EXPECT_EQ(drop_target(5, 120), -1);
}

TEST(SolBounce, CardsFallBounceAndLeaveTheirTrail) {
    Game g = one_move_from_winning();
    Settings s;
    move_cards(g, s, kWaste, 0, F3, 5000);
    ASSERT_TRUE(g.won);
    const Random slow_left = script({0, 0, 0}); // speed 3, to the left, no lift
    bounce_step(g, s, slow_left);
    const Bounce& b = g.bounce;
    EXPECT_TRUE(b.flying);
    EXPECT_EQ(card_id(b.card), card_id(up(13, S)));
    EXPECT_EQ(g.piles[F0].count, 12);
    // F0 stands at x 142 and y 48: one frame moves the card 3 to the left, and gravity adds 0.6 to
    // a vertical speed of 0.
    EXPECT_FLOAT_EQ(b.x, 139.0f);
    EXPECT_FLOAT_EQ(b.y, 48.6f);
    EXPECT_FLOAT_EQ(b.vy, 0.6f);

    float lowest = 0;
    bool bounced = false;
    int frames = 1;
    while (b.flying) {
        const float vy = b.vy;
        bounce_step(g, s, slow_left);
        lowest = std::max(lowest, b.y);
        // A bounce is the frame where the vertical speed turns from downward to upward.
        if (b.vy < 0 && vy > 0) {
            bounced = true;
            EXPECT_FLOAT_EQ(b.y, 278.0f);
            // The frame's gravity is added before the reversal at 0.75, and the card is set on the
            // floor at 278.
            EXPECT_FLOAT_EQ(b.vy, -0.75f * (vy + 0.6f));
        }
        ++frames;
    }
    EXPECT_TRUE(bounced);
    EXPECT_LE(lowest, 278.0f);
    // 142 - 3 * 59 = -35 is still inside the range, so the 60th frame is the first outside.
    EXPECT_EQ(frames, 60); // the first x below -36: 142 - 3 * 60
    // One trail place per frame, and far fewer than 700, so none has been dropped yet.
    EXPECT_EQ(b.trail_count, frames);

    bounce_step(g, s, script({3, 1, 4})); // the next card: from the second foundation, right, lifted
    EXPECT_EQ(card_id(b.card), card_id(up(13, H)));
    // F1 stands 44 right of F0. 3, 1, 4 give a speed of 6 to the right and a lift of 4, less one
    // frame's 0.6 of gravity.
    EXPECT_FLOAT_EQ(b.x, 186.0f + 6.0f);
    EXPECT_FLOAT_EQ(b.vy, -3.4f);

    while (!b.done()) bounce_step(g, s, script({2, 1, 3}));
    // done() waited for all 52 cards to start and none to be flying; the trail stopped growing at
    // 700.
    EXPECT_EQ(b.started, 52);
    EXPECT_EQ(b.trail_count, kTrailLimit);
    for (int f = F0; f <= F3; ++f) EXPECT_TRUE(g.piles[f].empty());
}

IniLookup lookup(const std::map<std::string, std::string>& ini) {
    // A key missing from the map reads as absent.
    return [ini](const char* key) -> std::optional<std::string> {
        const auto it = ini.find(key);
        return it == ini.end() ? std::nullopt : std::optional(it->second);
    };
}

TEST(SolSettings, ReadWriteAndOptions) {
    // An empty lookup gives every default.
    const Settings d = read_settings(lookup({}));
    EXPECT_TRUE(d.draw3 && d.timer && d.status_bar);
    EXPECT_FALSE(d.cumulative);
    EXPECT_EQ(d.scoring, Scoring::Standard);
    EXPECT_EQ(d.back, 0);
    EXPECT_EQ(d.vegas, 0);

    const Settings odd =
        read_settings(lookup({{"draw3", "0"}, {"scoring", "5"}, {"back", "6"}, {"vegas", "-300"}}));
    EXPECT_FALSE(odd.draw3);
    EXPECT_EQ(odd.scoring, Scoring::Standard);
    EXPECT_EQ(odd.back, 2);
    EXPECT_EQ(odd.vegas, -300);

    Settings s;
    s.draw3 = false;
    s.scoring = Scoring::Vegas;
    s.timer = s.status_bar = false;
    s.cumulative = true;
    s.back = 3;
    s.vegas = -1234;
    std::map<std::string, std::string> ini;
    // Writing every key and reading them back must give the same settings.
    for (const IniEntry& e : settings_entries(s)) ini[std::string(e.key)] = e.value;
    const Settings back = read_settings(lookup(ini));
    EXPECT_EQ(back.draw3, s.draw3);
    EXPECT_EQ(back.scoring, s.scoring);
    EXPECT_EQ(back.timer, s.timer);
    EXPECT_EQ(back.status_bar, s.status_bar);
    EXPECT_EQ(back.cumulative, s.cumulative);
    EXPECT_EQ(back.back, s.back);
    EXPECT_EQ(back.vegas, s.vegas);
    EXPECT_EQ(vegas_entry(s), (IniEntry{"vegas", "-1234"}));

    // Only the draw mode and the scoring deal again.
    Settings chosen = s;
    chosen.timer = chosen.status_bar = true;
    chosen.back = 0;
    // Timer and status bar are taken without a new deal.
    EXPECT_FALSE(apply_options(s, chosen));
    EXPECT_TRUE(s.timer && s.status_bar);
    EXPECT_EQ(s.back, 3); // the card back is its own dialog's
    chosen.draw3 = true;
    // A changed draw mode, and then a changed scoring, each asks for a new deal.
    EXPECT_TRUE(apply_options(s, chosen));
    chosen.scoring = Scoring::None;
    EXPECT_TRUE(apply_options(s, chosen));

    Game g;
    g.score = 40;
    EXPECT_EQ(score_text(g, mode(Scoring::Standard)), "Счёт: 40");
    EXPECT_EQ(score_text(g, mode(Scoring::Vegas)), "Счёт: $40");
    EXPECT_EQ(score_text(g, mode(Scoring::None)), "");
    // Ranks here count from 0, unlike in up() and down().
    EXPECT_STREQ(rank_label(0), "Т");
    EXPECT_STREQ(rank_label(9), "10");
    EXPECT_STREQ(rank_label(12), "К");
}

} // namespace
