// Klondike's rules as plain functions over plain data: the cards and piles, the deal, the stock and
// its redeals, move legality, scoring in every mode with the timer's penalty and the win bonus,
// one-level undo, the table's layout and the mouse (press, double click, drag and drop), the
// bouncing cards after a win, and the settings.ini keys. Nothing here draws, reads files or plays
// sounds: results tell the window what happened, and the random source is the caller's.
//
// Positions: x from the window's left edge, y from the screen's top (the window stands at y 2).
//
// Index: [Cards] [Piles] [Settings] [Game] [Moves] [Score and time] [Layout] [Mouse] [Win animation]
//        [Settings file]
#pragma once

#include "game/pc/app_settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solitaire {

// Any uniform generator of 32-bit values (the program's shared one in the game).
using Random = std::function<uint32_t()>;

// [Cards]
// A byte per card: bits 0-5 the card 0-51, bit 6 set when it lies face up.
using Card = uint8_t;
constexpr int kCards = 52;
constexpr Card kFaceUp = 0x40;
constexpr int kAce = 0, kKing = 12;

constexpr int card_id(Card c) {
    return c & 0x3F;
}
constexpr bool face_up(Card c) {
    return (c & kFaceUp) != 0;
}
// 0 spades, 1 hearts, 2 diamonds, 3 clubs.
constexpr int suit(Card c) {
    return card_id(c) / 13;
}
// 0 ace ... 12 king.
constexpr int rank(Card c) {
    return card_id(c) % 13;
}
constexpr bool red(Card c) {
    return suit(c) == 1 || suit(c) == 2;
}
// "Т", "2" ... "10", "В", "Д", "К".
const char* rank_label(int rank);

// [Piles]
constexpr int kStock = 0, kWaste = 1, kFirstFoundation = 2, kFirstColumn = 6, kPiles = 13;
constexpr int kFoundations = 4, kColumns = 7;
constexpr int kMaxPileCards = 60;

constexpr bool is_foundation(int pile) {
    return pile >= kFirstFoundation && pile < kFirstColumn;
}
constexpr bool is_column(int pile) {
    return pile >= kFirstColumn && pile < kPiles;
}

struct Pile {
    std::array<Card, kMaxPileCards> cards{};
    int count = 0;

    bool empty() const { return count == 0; }
    Card top() const { return cards[count - 1]; } // not on an empty pile
    bool operator==(const Pile&) const = default;
};
using Piles = std::array<Pile, kPiles>;

// [Settings]
enum class Scoring : uint8_t { Standard = 0, Vegas = 1, None = 2 };

struct Settings {
    bool draw3 = true;
    Scoring scoring = Scoring::Standard;
    bool timer = true;
    bool status_bar = true;
    bool cumulative = false; // Vegas score carried over deals
    int back = 0;            // card back design 0-3
    int vegas = 0;           // the carried-over Vegas score
};

// Vegas scoring with the score carried over deals.
bool cumulative_vegas(const Settings& settings);

// The options dialog's "OK": takes the draw mode, scoring, timer, status bar and cumulative flag
// from `chosen`. Returns whether the draw mode or the scoring changed, which deals a new game.
bool apply_options(Settings& settings, const Settings& chosen);

// [Win animation]
constexpr int kTrailLimit = 700;

struct TrailPlace {
    float x = 0, y = 0;
    Card card = 0;
};

struct Bounce {
    bool flying = false;
    Card card = 0;
    float x = 0, y = 0, vx = 0, vy = 0; // pixels and pixels per frame
    int started = 0;                    // cards that have started flying
    std::array<TrailPlace, kTrailLimit> trail{};
    int trail_first = 0, trail_count = 0; // a ring: the oldest place first

    const TrailPlace& trail_at(int i) const { return trail[(trail_first + i) % kTrailLimit]; }
    bool done() const { return started == kCards && !flying; }
};

// [Game]
struct Game {
    Piles piles{};
    int score = 0;
    int passes = 0; // redeals made in this deal

    bool timer_started = false;
    uint32_t start_ms = 0;
    int seconds = 0;        // shown; frozen at the win
    int time_penalties = 0; // ten-second steps already charged

    bool won = false;

    // One-level undo: the piles, score and passes before the last action.
    bool undo_available = false;
    Piles undo_piles{};
    int undo_score = 0, undo_passes = 0;

    Bounce bounce; // after the win
};

// What an action did, for the window's sounds: Drew, Redealt, Turned and Undone play the click at
// 0.2, Moved at 0.25, a win sound 36. `save_vegas`: the carried-over Vegas score changed.
enum class Did : uint8_t { Nothing, PickedUp, Drew, Redealt, Turned, Moved, Undone, Dealt };

struct Result {
    Did did = Did::Nothing;
    bool won = false;
    bool save_vegas = false;
};

// A new game: cards 0-51 shuffled Fisher-Yates from the end (positions 1-52, position i swapped
// with random mod i + 1); column k takes the next k + 1 cards, column 0 first, its last face up;
// the other 24 go to the stock face down. Score 0, or -52 in Vegas; in cumulative Vegas the
// carried-over score is lowered by 52 and becomes the score.
Result deal(Game& game, Settings& settings, const Random& random);

// [Moves]
// A click on the stock: draws one card, or up to three, face up onto the waste (the last one drawn
// on top); an empty stock takes the waste back face down when a redeal is allowed. Starts the timer.
Result stock_click(Game& game, Settings& settings, uint32_t now);
// Whether the empty stock may take the waste back: always in standard and no scoring; in Vegas
// never with draw one and twice with draw three.
bool redeal_allowed(const Game& game, const Settings& settings);

// Whether the cards from `index` up in pile `from` may go onto pile `to`. The source is the waste's
// or a foundation's top card, or any face-up card of a column (with those above it). A foundation
// takes a single card: an ace when empty, else the same suit one rank higher. A column takes a
// king when empty, else a card of the other colour one rank lower than its face-up top. A card
// never goes from one foundation to another (nothing in the game would make that worth points).
bool can_move(const Game& game, int from, int index, int to);
// Makes a legal move: undo copy, timer, score, win check. Nothing when the move is not legal.
Result move_cards(Game& game, Settings& settings, int from, int index, int to, uint32_t now);
// Turns a column's face-down top card face up (the timer waits for a move or a stock click).
Result turn_card(Game& game, Settings& settings, int column);
// The first foundation (in order) that takes the face-up top card of `pile`, or -1.
int home_for(const Game& game, int pile);
// Sends that card there (a double click).
Result send_home(Game& game, Settings& settings, int pile, uint32_t now);
// Restores the copy taken before the last action (piles, score, passes); not after the win.
Result undo(Game& game, Settings& settings);

// [Score and time]
// The clock every frame: the seconds since the first move; in standard scoring with the timer on,
// 2 points for every full 10 seconds. Frozen at the win.
void tick(Game& game, const Settings& settings, uint32_t now);
// The status bar's score: "Счёт: %d" (standard), "Счёт: $%d" or "Счёт: -$%d" (Vegas), nothing
// without scoring.
std::string score_text(const Game& game, const Settings& settings);
// "Время: %d".
std::string time_text(const Game& game);

// [Layout]
constexpr int kCardWidth = 36, kCardHeight = 50;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The place of a pile (of a column: of its first card).
Point pile_place(int pile);
// The spacing after face-up cards in a column: 13 pixels, less when the column would pass 174
// pixels (192 without the status bar).
int face_up_step(const Pile& column, bool status_bar);
// Where a pile's card lies. The waste shows its last three cards (draw three) fanned 12 pixels
// apart, or its top card only; cards below those lie under them.
Point card_place(const Game& game, const Settings& settings, int pile, int index);

struct Spot {
    int pile = -1, index = -1;
    bool operator==(const Spot&) const = default;
};
// The card under a press: the waste's top card, a foundation's top card, or a column's card from
// the top down (the top card 50 pixels high, the others as high as their spacing).
Spot card_at(const Game& game, const Settings& settings, int x, int y);
// Where cards dropped with this centre x and top y would go: a foundation when the centre is within
// its x - 6 ... x + 41 and the top within 32 ... 93; else a column when the centre is within its
// x - 4 ... x + 39 and the top below 89; else -1.
int drop_target(int center_x, int top);

// [Mouse]
struct Drag {
    bool active = false; // cards picked up, the left button held
    int pile = -1, index = -1;
    int press_x = 0, press_y = 0;
    int grab_x = 0, grab_y = 0; // the pointer minus the first picked card's place
    bool moved = false;         // more than 3 pixels (x and y distances added) from the press
    // The last press on a card, for double clicks.
    bool pressed_before = false;
    uint32_t last_press_ms = 0;
    int last_pile = -1, last_index = -1;
};

constexpr uint32_t kDoubleClickMs = 450;
constexpr int kDragThreshold = 3;

// A left press (nothing after the win): the stock's rectangle clicks the stock; a face-down top
// card of a column turns; a second press on the same face-up top card within 450 ms sends it home
// when a foundation takes it; otherwise a face-up card is picked up with the cards above it.
Result press(Game& game, Settings& settings, Drag& drag, int x, int y, uint32_t now);
// The pointer while the button stays held.
void drag_to(Drag& drag, int x, int y);
// Where the picked cards are drawn (the first one; the rest 13 pixels apart below it).
Point dragged_place(const Drag& drag, int x, int y);
// The button released: after a real drag the cards go where drop_target and can_move allow;
// otherwise they go back.
Result release(Game& game, Settings& settings, Drag& drag, int x, int y, uint32_t now);

// [Win animation]
// One frame of the bouncing cards, once the game is won. With no card flying, the next starts
// from the top of the foundations in turn, at the foundation's place, with a horizontal speed of
// 3-6 pixels per frame either way and a vertical one of 0-4 upwards. The flying card falls (0.6 per
// frame), bounces off the floor (y 278, or 296 without the status bar) at 0.75 of its speed, and
// each of its places joins the trail (the last 700 kept); it is done once it leaves x -36 ... 330.
void bounce_step(Game& game, const Settings& settings, const Random& random);

// [Settings file]
inline constexpr char kSection[] = "kosynka";

using app_settings::IniEntry;
using app_settings::IniLookup;
// Numbers read as the system reads them (leading digits with a sign, anything else 0); `scoring`
// outside 0-2 is standard; `back` keeps its two low bits; flags are on when not 0.
Settings read_settings(const IniLookup& get);

// Every key, written together when the options or the card back are confirmed.
std::vector<IniEntry> settings_entries(const Settings& settings);
// The carried-over Vegas score alone, written whenever it changes.
IniEntry vegas_entry(const Settings& settings);

} // namespace solitaire
