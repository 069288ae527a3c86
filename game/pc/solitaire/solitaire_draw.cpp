// Solitaire's table: the cards (faces and the four backs), the empty places, the stock's marks, the
// columns, the waste's fan, the trail picture and the cards being dragged.
#include "game/pc/solitaire/solitaire_local.h"

#include <algorithm>

using namespace solitaire;

namespace {

constexpr uint32_t kRed = 0xD00000, kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr uint32_t kPlaceRim = 0x60B080, kCrossRed = 0xC00000;

// The suits' 7 x 7 figures: spades, hearts, diamonds, clubs.
constexpr const char* kSuitFigures[4][7] = {
    {"...#...", "..###..", ".#####.", "#######", "#######", "...#...", "..###.."},
    {".##.##.", "#######", "#######", ".#####.", "..###..", "...#...", "......."},
    {"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."},
    {"..###..", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."},
};

// Each run of '#' in a row becomes one horizontal fill, e.g. "..###.." is one 3-pixel fill from
// column 2.
void suit_figure(PcPainter& p, int x, int y, int suit, uint32_t colour) {
    for (int row = 0; row < 7; ++row) {
        const char* line = kSuitFigures[suit][row];
        for (int col = 0; col < 7;) {
            if (line[col] != '#') {
                ++col;
                continue;
            }
            int end = col;
            while (end < 7 && line[end] == '#') ++end;
            p.fill(x + col, y + row, end - col, 1, colour);
            col = end;
        }
    }
}

// The back's 30 x 44 area at (x, y).
void card_back(PcPainter& p, int x, int y, int back) {
    // Only the low two bits pick the design, so any int gives one of the four.
    switch (back & 3) {
        case 0:
            p.fill(x, y, 30, 44, 0x2040A0);
            for (int ly = 2; ly < 44; ly += 4) p.fill(x + 1, y + ly, 28, 1, 0x5070C8);
            break;
        case 1:
            p.fill(x, y, 30, 44, 0xA02020);
            for (int col = 1; col < 30; col += 2)
                for (int ly = (col / 2) % 2 * 2; ly < 44; ly += 4) p.fill(x + col, y + ly, 1, 2, 0xD05050);
            break;
        case 2:
            p.fill(x, y, 30, 44, 0x207040);
            for (int lx = 2; lx < 30; lx += 4) p.fill(x + lx, y + 1, 1, 42, 0x40A060);
            break;
        default:
            p.fill(x, y, 30, 44, 0x806020);
            // A lighter 20 x 30 block with a darker 14 x 24 inside leaves a 3-pixel light frame.
            p.fill(x + 5, y + 7, 20, 30, 0xC0A040);
            p.fill(x + 8, y + 10, 14, 24, 0x806020);
            break;
    }
}

void empty_place(PcPainter& p, int x, int y) {
    // The rim colour is covered by green inset 2 pixels, leaving a 2-pixel outline.
    p.fill(x, y, kCardWidth, kCardHeight, kPlaceRim);
    p.fill(x + 2, y + 2, kCardWidth - 4, kCardHeight - 4, kTableGreen);
}

// The empty stock: a recycle mark while the waste may be turned over again, else a red cross.
void stock_mark(PcPainter& p, int x, int y, bool redeal) {
    if (redeal) {
        // A 16 x 16 square with a 10 x 10 hole makes a 3-pixel ring; the cross is two 2-pixel
        // bars.
        p.fill(x + 10, y + 17, 16, 16, kPlaceRim);
        p.fill(x + 13, y + 20, 10, 10, kTableGreen);
    } else {
        p.fill(x + 8, y + 24, 20, 2, kCrossRed);
        p.fill(x + 17, y + 15, 2, 20, kCrossRed);
    }
}

bool dragged(const Drag& drag, int pile, int index) {
    // A drag takes the grabbed card and all on it, so every index from drag.index up counts.
    return drag.active && drag.pile == pile && index >= drag.index;
}

// The pile's cards from `first` on, leaving out those being dragged.
void pile_cards(PcPainter& p, const SolitaireState& s, int pile, int first) {
    const Pile& cards = s.game.piles[static_cast<size_t>(pile)];
    for (int i = first; i < cards.count; ++i) {
        // Every later card is dragged too, so the loop can stop.
        if (dragged(s.drag, pile, i)) break;
        const Point at = card_place(s.game, s.settings, pile, i);
        solitaire_draw_card(p, kSolitaireX + at.x, at.y, cards.cards[static_cast<size_t>(i)],
                            s.settings.back);
    }
}

} // namespace

int solitaire_table_height(const Settings& settings) {
    // The status bar's 18 pixels come off the table: 304 - 18 = 286.
    return settings.status_bar ? 286 : 304;
}

void solitaire_draw_card(PcPainter& p, int x, int y, Card card, int back) {
    p.fill(x, y, kCardWidth, kCardHeight, kBlack);
    p.fill(x + 1, y + 1, kCardWidth - 2, kCardHeight - 2, kWhite);
    if (!face_up(card)) {
        // The back sits 3 pixels inside the card's edge, inside the white border.
        card_back(p, x + 3, y + 3, back);
        return;
    }
    const uint32_t colour = red(card) ? kRed : kBlack;
    p.text(PcFont::Bold, x + 3, y + 1, rank_label(rank(card)), colour);
    suit_figure(p, x + 26, y + 4, suit(card), colour);
    suit_figure(p, x + 14, y + 24, suit(card), colour);
    if (rank(card) >= 10) { // jack, queen and king
        p.fill(x + 8, y + 18, 20, 1, colour);
        p.fill(x + 8, y + 38, 20, 1, colour);
    }
}

void solitaire_draw_table(PcUi& ui, const SolitaireState& s) {
    PcPainter& p = *ui.painter;
    const Game& game = s.game;
    const int table_h = solitaire_table_height(s.settings);
    p.fill(kSolitaireX + kTableX, kTableY, kTableW, table_h, kTableGreen);

    const Point stock = pile_place(kStock);
    // An empty stock shows its place and mark; otherwise only its top card is drawn, since its
    // cards lie on one spot.
    if (game.piles[kStock].empty()) {
        empty_place(p, kSolitaireX + stock.x, stock.y);
        stock_mark(p, kSolitaireX + stock.x, stock.y, redeal_allowed(game, s.settings));
    } else {
        pile_cards(p, s, kStock, game.piles[kStock].count - 1);
    }
    for (int pile = kWaste; pile < kPiles; ++pile) {
        const Pile& cards = game.piles[static_cast<size_t>(pile)];
        const Point at = pile_place(pile);
        // The waste never shows an empty place; the others do when empty or when the whole pile,
        // from index 0, is being dragged.
        if (pile != kWaste && (cards.empty() || dragged(s.drag, pile, 0)))
            empty_place(p, kSolitaireX + at.x, at.y);
        // The waste shows its last three cards with draw three, else its top card; a foundation its
        // top card. The card under one being dragged shows in its place.
        int shown = cards.count;
        if (pile == kWaste) shown = s.settings.draw3 ? 3 : 1;
        if (is_foundation(pile)) shown = 1;
        // With the top being dragged one more card is included: a draw-three waste of 5 gives
        // first 1, so cards 1 to 3 show and card 4 is skipped as dragged; columns give 0 or -1,
        // clamped to 0.
        const int first = cards.count - shown - (dragged(s.drag, pile, cards.count - 1) ? 1 : 0);
        pile_cards(p, s, pile, std::max(0, first));
    }

    // The trail shows only once won, with places made and its picture allocated; the clip keeps
    // its lower rows off the status bar, as the picture is 304 high and the table may be 286.
    if (game.won && game.bounce.trail_count > 0 && !s.trail.picture.rgba.empty()) {
        p.clip(kSolitaireX + kTableX, kTableY, kTableW, table_h);
        p.image(s.trail.picture, kSolitaireX + kTableX, kTableY, kSolitaireTrailW, kSolitaireTrailH);
        p.unclip();
    }

    if (s.drag.active) {
        const Pile& from = game.piles[static_cast<size_t>(s.drag.pile)];
        // The pointer's x is turned into the rules' x; dragged cards follow 13 pixels apart
        // whatever squeeze their column had.
        const Point at = dragged_place(s.drag, ui.in.x - kSolitaireX, ui.in.y);
        for (int i = s.drag.index; i < from.count; ++i)
            solitaire_draw_card(p, kSolitaireX + at.x, at.y + (i - s.drag.index) * 13,
                                from.cards[static_cast<size_t>(i)], s.settings.back);
    }
}
