// Shared between Solitaire's window, its drawing, its dialogs and the trail picture.
#pragma once

#include "game/pc/solitaire/solitaire.h"

// [Window]: 330 x 350, centred at the top of the screen. The rules' x is from its left edge.
constexpr int kSolitaireW = 330, kSolitaireH = 350;
constexpr int kSolitaireX = (kPcScreenW - kSolitaireW) / 2, kSolitaireY = 2;
// The table: the status bar, when shown, takes its last 18 pixels.
constexpr int kTableX = 4, kTableY = 44, kTableW = 322;
constexpr uint32_t kTableGreen = 0x008030;

int solitaire_table_height(const solitaire::Settings& settings);

// A new game, with what it asks of the settings file.
void solitaire_deal(GameState& game);
// Every setting into settings.ini.
void solitaire_write_settings(GameState& game);

// [Drawing]
// One card at (x, y), face up or with the back design `back`; only the painter's fill and text.
void solitaire_draw_card(PcPainter& p, int x, int y, solitaire::Card card, int back);
// The table with its piles, the trail picture over them and the cards being dragged at the pointer.
void solitaire_draw_table(PcUi& ui, const SolitaireState& s);

// [Trail]
// Where a trail place's card lies, in whole pixels of the rules' coordinates.
solitaire::Point solitaire_trail_point(const solitaire::TrailPlace& place);
// The card faces' pixels, drawn once by solitaire_draw_card (36 x 50 RGBA each, card 0 first).
std::vector<uint8_t> solitaire_card_faces();

// [Dialogs]: options, card back and about, over the window; they take every click in it.
void solitaire_open_dialog(SolitaireState& s, SolitaireDialog dialog);
void solitaire_dialog_frame(GameState& game, bool active);
// "OK" or Enter.
void solitaire_dialog_confirm(GameState& game);
