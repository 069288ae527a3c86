// The arrival hall's static geometry, compiled into three display lists: the opaque shell with its
// furniture, the alpha-tested cut-outs (foliage and lettering) and the blended glass.
#pragma once

struct GameState;

// Built in the hall's own light set: ambient, a faint sun and the ceiling panels.
void build_hall(GameState& game, unsigned shell, unsigned cutouts, unsigned glass);
