/*
 * Klondike's rules over plain data: dealing, drawing from the stock, moves checked by can_move,
 * scoring in three modes, the clock, the layout that turns piles and card indices into points, the
 * mouse's press, drag and release, the won game's bouncing card and the settings file's keys. Each
 * player action (draw, redeal, move, turn) first saves a one-step undo copy of the piles, score
 * and passes, then changes the game and ends in finish, which keeps the carried-over Vegas total
 * equal to the score and flags when it must be saved. press sits over these and picks between a
 * stock click, turning a card, a double-click send home and starting a drag; release hands the
 * drop to move_cards. Callers pass the time in milliseconds and a Random used for the shuffle and
 * the animation.
 */
#include "game/pc/solitaire/solitaire_rules.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace solitaire {

using app_settings::ini_int;

namespace {

constexpr int kStandardLimit = 174; // a column's length with the status bar shown
// Extra column room when the status bar is hidden, the same 18 pixels the table gains.
constexpr int kNoStatusExtra = 18;
// Vertical offsets between cards in a column; face-up cards may be squeezed below kFaceUpStep by
// face_up_step.
constexpr int kFaceDownStep = 5, kFaceUpStep = 13;
// Horizontal offset between the fanned waste cards with draw three.
constexpr int kWasteFan = 12;
constexpr int kTopY = 48, kColumnY = 106;

// Appends on top without a size check; can_move checks kMaxPileCards before a move.
void push(Pile& pile, Card card) {
    pile.cards[pile.count++] = card;
}

// Standard never drops below zero (score 10 with -15 gives 0); Vegas may go negative; None ignores
// both amounts.
void add_score(Game& game, const Settings& settings, int standard, int vegas) {
    switch (settings.scoring) {
        case Scoring::Standard:
            game.score = std::max(0, game.score + standard);
            break;
        case Scoring::Vegas:
            game.score += vegas;
            break;
        case Scoring::None:
            break;
    }
}

// One level only: each save overwrites the previous copy.
void save_undo(Game& game) {
    game.undo_available = true;
    game.undo_piles = game.piles;
    game.undo_score = game.score;
    game.undo_passes = game.passes;
}

// Only the game's first action starts the clock; later calls return at once.
void start_timer(Game& game, uint32_t now) {
    if (game.timer_started) return;
    game.timer_started = true;
    game.start_ms = now;
    game.seconds = 0;
    game.time_penalties = 0;
}

int foundation_cards(const Game& game) {
    int n = 0;
    for (int f = kFirstFoundation; f < kFirstColumn; ++f) n += game.piles[f].count;
    return n;
}

// After every action: the carried-over Vegas score follows the score.
Result finish(Game& game, Settings& settings, Did did) {
    // save_vegas is set only when the stored Vegas total actually changed, so the file is written
    // no more than needed.
    Result result{did};
    if (cumulative_vegas(settings) && settings.vegas != game.score) {
        settings.vegas = game.score;
        result.save_vegas = true;
    }
    return result;
}

// Only a move fills the foundations: the clock stops, the bonus and the animation follow.
bool check_win(Game& game, const Settings& settings, uint32_t now) {
    // tick runs before won is set, since tick returns once won: the final seconds and last time
    // penalty are counted first.
    if (foundation_cards(game) != kCards) return false;
    tick(game, settings, now);
    game.won = true;
    game.undo_available = false;
    game.bounce = Bounce{};
    // The time bonus is 700000 / seconds, e.g. 100 seconds gives 7000; games under 30 seconds get
    // none, which also keeps the division off zero.
    if (settings.scoring == Scoring::Standard && settings.timer && game.seconds >= 30)
        game.score += 700000 / game.seconds;
    return true;
}

// Half-open box: card width across, the given height down.
bool inside(int x, int y, Point place, int height) {
    return x >= place.x && x < place.x + kCardWidth && y >= place.y && y < place.y + height;
}

} // namespace

// [Cards]

const char* rank_label(int rank) {
    static constexpr const char* kLabels[13] = {"Т", "2", "3",  "4", "5", "6", "7",
                                                "8", "9", "10", "В", "Д", "К"};
    // Ranks are zero-based from the ace; anything out of range gives an empty label.
    return rank >= 0 && rank < 13 ? kLabels[rank] : "";
}

// [Settings]

bool cumulative_vegas(const Settings& settings) {
    return settings.scoring == Scoring::Vegas && settings.cumulative;
}

bool apply_options(Settings& settings, const Settings& chosen) {
    // Changing the draw mode or the scoring asks for a new deal; the timer, status bar and
    // cumulative flag take effect in place; back and vegas are left alone.
    const bool redeal = settings.draw3 != chosen.draw3 || settings.scoring != chosen.scoring;
    settings.draw3 = chosen.draw3;
    settings.scoring = chosen.scoring;
    settings.timer = chosen.timer;
    settings.status_bar = chosen.status_bar;
    settings.cumulative = chosen.cumulative;
    return redeal;
}

// [Game]

Result deal(Game& game, Settings& settings, const Random& random) {
    // One-based so the shuffle's random() % i + 1 indexes directly; index 0 is unused.
    std::array<Card, kCards + 1> order; // positions 1-52
    for (int i = 1; i <= kCards; ++i) order[i] = static_cast<Card>(i - 1);
    // Fisher-Yates from the top: position i swaps with a random position in 1..i.
    for (uint32_t i = kCards; i >= 2; --i) std::swap(order[i], order[random() % i + 1]);

    game = Game{};
    int next = 1;
    // Column k gets k + 1 cards with only the last face up: 1 + 2 + ... + 7 = 28, leaving 24 for
    // the stock.
    for (int k = 0; k < kColumns; ++k)
        for (int n = 0; n <= k; ++n) {
            const Card card = order[next++];
            push(game.piles[kFirstColumn + k], n == k ? static_cast<Card>(card | kFaceUp) : card);
        }
    while (next <= kCards) push(game.piles[kStock], order[next++]);

    Result result{Did::Dealt};
    // A Vegas deal costs 52; with cumulative it comes off the carried total, e.g. 30 becomes -22,
    // which is also the game's score.
    if (settings.scoring == Scoring::Vegas) {
        game.score = -52;
        if (settings.cumulative) {
            settings.vegas -= 52;
            game.score = settings.vegas;
            result.save_vegas = true;
        }
    }
    return result;
}

// [Moves]

bool redeal_allowed(const Game& game, const Settings& settings) {
    if (settings.scoring != Scoring::Vegas) return true;
    // Draw one allows no redeal in Vegas; draw three allows it at passes 0 and 1, so three passes
    // through the stock in all.
    return game.passes + 1 < (settings.draw3 ? 3 : 1);
}

Result stock_click(Game& game, Settings& settings, uint32_t now) {
    if (game.won) return {};
    Pile& stock = game.piles[kStock];
    Pile& waste = game.piles[kWaste];
    if (!stock.empty()) {
        save_undo(game);
        // Draw three takes up to three, fewer when the stock runs low; cards come off the stock's
        // top and land face up.
        const int n = settings.draw3 ? std::min(3, stock.count) : 1;
        for (int i = 0; i < n; ++i) push(waste, static_cast<Card>(stock.cards[--stock.count] | kFaceUp));
        start_timer(game, now);
        return finish(game, settings, Did::Drew);
    }
    // With both piles empty or no redeal allowed nothing happens and no undo is saved.
    if (waste.empty() || !redeal_allowed(game, settings)) return {};
    save_undo(game);
    while (!waste.empty()) push(stock, static_cast<Card>(waste.cards[--waste.count] & ~kFaceUp));
    ++game.passes;
    // Standard penalties: every redeal costs 100 with draw one; with draw three the first three
    // are free, then 20 each.
    if (!settings.draw3)
        add_score(game, settings, -100, 0);
    else if (game.passes > 3)
        add_score(game, settings, -20, 0);
    start_timer(game, now);
    return finish(game, settings, Did::Redealt);
}

bool can_move(const Game& game, int from, int index, int to) {
    // Sources are the waste, foundations and columns; targets only foundations and columns; the
    // stock is never moved from.
    if (from == to || from <= kStock || from >= kPiles || to < kFirstFoundation || to >= kPiles) return false;
    if (is_foundation(from) && is_foundation(to)) return false;
    const Pile& source = game.piles[from];
    const Pile& target = game.piles[to];
    if (index < 0 || index >= source.count || !face_up(source.cards[index])) return false;
    const int moving = source.count - index;
    // Only a column may move several cards at once, from the chosen card to its top.
    if (!is_column(from) && moving != 1) return false;
    if (target.count + moving > kMaxPileCards) return false;
    const Card card = source.cards[index];
    if (is_foundation(to)) {
        if (moving != 1) return false;
        if (target.empty()) return rank(card) == kAce;
        // A foundation takes an ace when empty, otherwise the same suit one rank up.
        return suit(target.top()) == suit(card) && rank(target.top()) + 1 == rank(card);
    }
    if (target.empty()) return rank(card) == kKing;
    const Card top = target.top();
    // A column takes a king when empty, otherwise the other colour one rank down on a face-up
    // card.
    return face_up(top) && red(top) != red(card) && rank(top) == rank(card) + 1;
}

Result move_cards(Game& game, Settings& settings, int from, int index, int to, uint32_t now) {
    if (game.won || !can_move(game, from, index, to)) return {};
    save_undo(game);
    Pile& source = game.piles[from];
    for (int i = index; i < source.count; ++i) push(game.piles[to], source.cards[i]);
    source.count = index;
    start_timer(game, now);
    // To a foundation +10 (Vegas +5); waste to column +5; foundation back to column -15 (Vegas
    // -5); column to column nothing.
    if (is_foundation(to))
        add_score(game, settings, 10, 5);
    else if (from == kWaste)
        add_score(game, settings, 5, 0);
    else if (is_foundation(from))
        add_score(game, settings, -15, -5);
    const bool won = check_win(game, settings, now);
    Result result = finish(game, settings, Did::Moved);
    result.won = won;
    return result;
}

Result turn_card(Game& game, Settings& settings, int column) {
    if (game.won || !is_column(column)) return {};
    Pile& pile = game.piles[column];
    if (pile.empty() || face_up(pile.top())) return {};
    save_undo(game);
    // Only a face-down top card of a column turns, worth 5 in Standard.
    pile.cards[pile.count - 1] |= kFaceUp;
    add_score(game, settings, 5, 0);
    return finish(game, settings, Did::Turned);
}

// The first foundation that takes the pile's top card, or -1 for the stock, a bad index or an
// empty pile.
int home_for(const Game& game, int pile) {
    if (pile <= kStock || pile >= kPiles || game.piles[pile].empty()) return -1;
    for (int f = kFirstFoundation; f < kFirstColumn; ++f)
        if (can_move(game, pile, game.piles[pile].count - 1, f)) return f;
    return -1;
}

Result send_home(Game& game, Settings& settings, int pile, uint32_t now) {
    const int to = home_for(game, pile);
    if (to < 0) return {};
    return move_cards(game, settings, pile, game.piles[pile].count - 1, to, now);
}

Result undo(Game& game, Settings& settings) {
    // Once won, undo is refused; clearing undo_available makes a second undo do nothing.
    if (!game.undo_available || game.won) return {};
    game.piles = game.undo_piles;
    game.score = game.undo_score;
    game.passes = game.undo_passes;
    game.undo_available = false;
    return finish(game, settings, Did::Undone);
}

// [Score and time]

void tick(Game& game, const Settings& settings, uint32_t now) {
    if (!game.timer_started || game.won) return;
    // Unsigned subtraction still gives the right span when the millisecond counter wraps.
    game.seconds = static_cast<int>((now - game.start_ms) / 1000);
    // Two points per full ten seconds: at 35 seconds due is 3, and with 1 already charged 4 points
    // go.
    const int due = game.seconds / 10;
    // Time that passed with the timer off or another scoring is never charged later.
    if (settings.scoring == Scoring::Standard && settings.timer && due > game.time_penalties)
        add_score(game, settings, -2 * (due - game.time_penalties), 0);
    // Advanced even when nothing was charged, so uncharged time is skipped for good.
    game.time_penalties = due;
}

std::string score_text(const Game& game, const Settings& settings) {
    char text[48];
    switch (settings.scoring) {
        case Scoring::Standard:
            std::snprintf(text, sizeof text, "Счёт: %d", game.score);
            break;
        case Scoring::Vegas:
            if (game.score < 0)
                std::snprintf(text, sizeof text, "Счёт: -$%lld", -static_cast<long long>(game.score));
            else
                std::snprintf(text, sizeof text, "Счёт: $%d", game.score);
            break;
        case Scoring::None:
            // No scoring gives empty text.
            return {};
    }
    return text;
}

std::string time_text(const Game& game) {
    return "Время: " + std::to_string(game.seconds);
}

// [Layout]

Point pile_place(int pile) {
    if (pile == kStock) return {10, kTopY};
    if (pile == kWaste) return {54, kTopY};
    // Foundations 44 pixels apart from x 142 on the top row; columns 44 apart from x 10 at y 106.
    if (is_foundation(pile)) return {142 + (pile - kFirstFoundation) * 44, kTopY};
    return {10 + (pile - kFirstColumn) * 44, kColumnY};
}

// Face-down cards count from the bottom up to the first face-up one. Example: 3 down, 14 up, limit
// 174: 15 + 182 = 197 > 174, so the step is (174 - 15) / 14 = 11.
int face_up_step(const Pile& column, bool status_bar) {
    int down = 0;
    while (down < column.count && !face_up(column.cards[down])) ++down;
    const int up = column.count - down;
    const int limit = kStandardLimit + (status_bar ? 0 : kNoStatusExtra);
    if (up > 0 && kFaceDownStep * down + kFaceUpStep * up > limit) return (limit - kFaceDownStep * down) / up;
    return kFaceUpStep;
}

Point card_place(const Game& game, const Settings& settings, int pile, int index) {
    Point place = pile_place(pile);
    const Pile& p = game.piles[pile];
    if (pile == kWaste && settings.draw3) {
        // With 5 cards first_shown is 2, so card 4 sits 24 pixels right and cards 0 to 2 lie at
        // the base.
        const int first_shown = p.count - std::min(3, p.count);
        place.x += kWasteFan * std::max(0, index - first_shown);
    } else if (is_column(pile)) {
        const int step = face_up_step(p, settings.status_bar);
        // A card's y is the sum of the steps of every card under it.
        for (int i = 0; i < index; ++i) place.y += face_up(p.cards[i]) ? step : kFaceDownStep;
    }
    return place;
}

Spot card_at(const Game& game, const Settings& settings, int x, int y) {
    // Only the top card of the waste and foundations can be hit; the stock is left to press.
    for (int pile = kWaste; pile < kFirstColumn; ++pile) {
        const int top = game.piles[pile].count - 1;
        if (top >= 0 && inside(x, y, card_place(game, settings, pile, top), kCardHeight)) return {pile, top};
    }
    for (int pile = kFirstColumn; pile < kPiles; ++pile) {
        const Pile& column = game.piles[pile];
        const int step = face_up_step(column, settings.status_bar);
        // Scanned from the top card down so the card lying over wins; each lower card's hit area
        // is only its visible strip.
        for (int i = column.count - 1; i >= 0; --i) {
            const int height = i == column.count - 1      ? kCardHeight
                               : face_up(column.cards[i]) ? step
                                                          : kFaceDownStep;
            if (inside(x, y, card_place(game, settings, pile, i), height)) return {pile, i};
        }
    }
    return {};
}

// Tested with the dragged card's centre x and top y; foundations come first and need the top
// between 32 and 93, columns only a top below 89.
int drop_target(int center_x, int top) {
    for (int pile = kFirstFoundation; pile < kFirstColumn; ++pile) {
        const int x = pile_place(pile).x;
        if (center_x >= x - 6 && center_x <= x + 41 && top >= 32 && top <= 32 + 61) return pile;
    }
    for (int pile = kFirstColumn; pile < kPiles; ++pile) {
        const int x = pile_place(pile).x;
        if (center_x >= x - 4 && center_x <= x + 39 && top > 89) return pile;
    }
    return -1;
}

// [Mouse]

Result press(Game& game, Settings& settings, Drag& drag, int x, int y, uint32_t now) {
    // Any press ends an earlier drag, even one that goes nowhere.
    drag.active = false;
    if (game.won) return {};
    if (inside(x, y, pile_place(kStock), kCardHeight)) return stock_click(game, settings, now);
    const Spot spot = card_at(game, settings, x, y);
    if (spot.pile < 0) return {};

    // A double click is a second press on the same card within kDoubleClickMs.
    const bool again = drag.pressed_before && drag.last_pile == spot.pile && drag.last_index == spot.index &&
                       now - drag.last_press_ms <= kDoubleClickMs;
    drag.pressed_before = true;
    drag.last_press_ms = now;
    drag.last_pile = spot.pile;
    drag.last_index = spot.index;

    const Pile& pile = game.piles[spot.pile];
    const bool top = spot.index == pile.count - 1;
    // A face-down card turns only when it is the top; deeper ones do nothing.
    if (!face_up(pile.cards[spot.index])) return top ? turn_card(game, settings, spot.pile) : Result{};
    if (again && top && home_for(game, spot.pile) >= 0) {
        // Cleared so a third quick click does not count as another double click.
        drag.pressed_before = false;
        return send_home(game, settings, spot.pile, now);
    }
    const Point place = card_place(game, settings, spot.pile, spot.index);
    drag.active = true;
    drag.pile = spot.pile;
    drag.index = spot.index;
    drag.press_x = x;
    drag.press_y = y;
    // The grab offset keeps the card under the pointer at the point where it was taken.
    drag.grab_x = x - place.x;
    drag.grab_y = y - place.y;
    drag.moved = false;
    return {Did::PickedUp};
}

void drag_to(Drag& drag, int x, int y) {
    // Manhattan distance past the threshold marks a real drag; once set it stays set.
    if (drag.active && std::abs(x - drag.press_x) + std::abs(y - drag.press_y) > kDragThreshold)
        drag.moved = true;
}

Point dragged_place(const Drag& drag, int x, int y) {
    return {x - drag.grab_x, y - drag.grab_y};
}

Result release(Game& game, Settings& settings, Drag& drag, int x, int y, uint32_t now) {
    if (!drag.active) return {};
    drag_to(drag, x, y);
    drag.active = false;
    // A press and release without moving does nothing, so a plain click never tries a move.
    if (!drag.moved) return {};
    const Point place = dragged_place(drag, x, y);
    const int to = drop_target(place.x + kCardWidth / 2, place.y);
    if (to < 0) return {};
    return move_cards(game, settings, drag.pile, drag.index, to, now);
}

// [Win animation]

void bounce_step(Game& game, const Settings& settings, const Random& random) {
    Bounce& b = game.bounce;
    if (!game.won || b.done()) return;
    if (!b.flying) {
        // Foundations give up cards in turn; an empty one uses up its turn and the step returns
        // without moving anything.
        const int foundation = kFirstFoundation + b.started % kFoundations;
        Pile& pile = game.piles[foundation];
        ++b.started;
        if (pile.empty()) return;
        b.card = static_cast<Card>(pile.top() | kFaceUp);
        --pile.count;
        const Point place = pile_place(foundation);
        b.x = static_cast<float>(place.x);
        b.y = static_cast<float>(place.y);
        // Horizontal speed 3 to 6 either way; vertical start 0 to 4 upward.
        const float speed = static_cast<float>(3 + random() % 4);
        b.vx = random() % 2 ? speed : -speed;
        b.vy = -static_cast<float>(random() % 5);
        b.flying = true;
    }
    // Gravity of 0.6 per step; at the floor the card bounces back with three quarters of its
    // speed.
    b.vy += 0.6f;
    b.x += b.vx;
    b.y += b.vy;
    const float floor = settings.status_bar ? 278.0f : 296.0f;
    if (b.y > floor) {
        b.y = floor;
        b.vy *= -0.75f;
    }
    const TrailPlace place{b.x, b.y, b.card};
    // A ring of the last kTrailLimit places: once full the oldest is overwritten and trail_first
    // moves on.
    if (b.trail_count < kTrailLimit) {
        b.trail[(b.trail_first + b.trail_count++) % kTrailLimit] = place;
    } else {
        b.trail[b.trail_first] = place;
        b.trail_first = (b.trail_first + 1) % kTrailLimit;
    }
    // Leaving the table sideways ends the flight; the next step launches the next card.
    if (b.x < -36.0f || b.x > 330.0f) b.flying = false;
}

// [Settings file]

Settings read_settings(const IniLookup& get) {
    Settings s;
    // Defaults: draw three, Standard, timer and status bar on, cumulative off, back 0, Vegas total
    // 0.
    s.draw3 = ini_int(get, "draw3", 1) != 0;
    const int scoring = ini_int(get, "scoring", 0);
    // An out-of-range scoring value falls back to Standard; back is masked to 0 to 3.
    s.scoring = scoring >= 0 && scoring <= 2 ? static_cast<Scoring>(scoring) : Scoring::Standard;
    s.timer = ini_int(get, "time", 1) != 0;
    s.status_bar = ini_int(get, "status", 1) != 0;
    s.cumulative = ini_int(get, "cumulative", 0) != 0;
    s.back = ini_int(get, "back", 0) & 3;
    s.vegas = ini_int(get, "vegas", 0);
    return s;
}

std::vector<IniEntry> settings_entries(const Settings& settings) {
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    // Keys match read_settings, so a write then a read gives the same settings; vegas_entry gives
    // the vegas entry on its own as well.
    return {{"draw3", flag(settings.draw3)},
            {"scoring", std::to_string(static_cast<int>(settings.scoring))},
            {"time", flag(settings.timer)},
            {"status", flag(settings.status_bar)},
            {"cumulative", flag(settings.cumulative)},
            {"back", std::to_string(settings.back & 3)},
            vegas_entry(settings)};
}

IniEntry vegas_entry(const Settings& settings) {
    return {"vegas", std::to_string(settings.vegas)};
}

} // namespace solitaire
