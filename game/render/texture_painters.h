// The painters of the texture catalogue, one per texture, and the little helpers they share.
#pragma once

#include "game/render/canvas.h"
#include "game/render/random.h"

#include <cstdint>
#include <numbers>

inline constexpr double kPi = std::numbers::pi;

// A random integer in 0..n-1 from the shared generator.
inline int random_below(int n) {
    return static_cast<int>(next_random() % static_cast<uint32_t>(n));
}

// put_shade with both coordinates wrapped around the canvas, for motifs that cross its edges.
void put_wrapped(Canvas& c, int x, int y, uint32_t colour, int delta);
// A one-pixel outline of the rectangle.
void frame_shade(Canvas& c, int x, int y, int w, int h, uint32_t colour, int delta);
// Calls paint(x, y) for every pixel, row by row.
template <typename F>
void each_pixel(const Canvas& c, F paint) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) paint(x, y);
}

// Walls, floors, ceilings, tiles and panels (texture_catalogue_rooms.cpp).
void paint_floor_tiles(Canvas& c);   // 0
void paint_smooth_panel(Canvas& c);  // 1
void paint_ceiling_plate(Canvas& c); // 2
void paint_white_tiles(Canvas& c);   // 3
void paint_concrete(Canvas& c);      // 5
void paint_glass(Canvas& c);         // 6
void paint_blue_band(Canvas& c);     // 7
void paint_white_plaster(Canvas& c); // 8
void paint_light_panel(Canvas& c);   // 19
void paint_black_panel(Canvas& c);   // 20
void paint_flecked_grey(Canvas& c);  // 21
void paint_pale_cloth(Canvas& c);    // 22
void paint_double_window(Canvas& c); // 25
void paint_grey_gradient(Canvas& c); // 26
void paint_stripes(Canvas& c);       // 30
void paint_bath_tiles(Canvas& c);    // 32
void paint_window_panes(Canvas& c);  // 33
void paint_red_checker(Canvas& c);   // 38
void paint_socket_plate(Canvas& c);  // 41
void paint_light_wall(Canvas& c);    // 42
void paint_scan_lines(Canvas& c);    // 48

// Wood, cloth, wallpaper and things in the rooms (texture_catalogue_decor.cpp).
void paint_wood_grain(Canvas& c);      // 4
void paint_rug(Canvas& c);             // 12
void paint_blue_checker(Canvas& c);    // 13
void paint_desktop_screen(Canvas& c);  // 14
void paint_chalkboard(Canvas& c);      // 15
void paint_beige_wallpaper(Canvas& c); // 17
void paint_glow(Canvas& c);            // 29
void paint_parquet(Canvas& c);         // 31
void paint_green_boards(Canvas& c);    // 34
void paint_pink_wallpaper(Canvas& c);  // 35
void paint_planks(Canvas& c);          // 36
void paint_wall_carpet(Canvas& c);     // 37
void paint_sheer_curtain(Canvas& c);   // 39
void paint_lattice(Canvas& c);         // 40
void paint_clock_face(Canvas& c);      // 49
void paint_book_spines(Canvas& c);     // 50

// Outdoors: road, ground, plants, bricks, sky and weather (texture_catalogue_outdoor.cpp).
void paint_foliage(Canvas& c);       // 9
void paint_road(Canvas& c);          // 10
void paint_dark_ground(Canvas& c);   // 11
void paint_bricks(Canvas& c);        // 16
void paint_night_skyline(Canvas& c); // 18
void paint_streaks(Canvas& c);       // 27
void paint_snow(Canvas& c);          // 28
void paint_footprints(Canvas& c);    // 43
void paint_small_bricks(Canvas& c);  // 44
