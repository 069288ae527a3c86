/*
 * Maps texture-table indices to a size and a painter, and runs the painters on a caller's canvas.
 * paint_catalogue seeds the shared random generator, then paints each entry in array order on the
 * same canvas and hands it to the callback before the next entry reuses it, so the callback must
 * copy whatever it keeps. paint_catalogue_texture paints one entry without seeding, so a painter
 * that draws random numbers gives a result that depends on the draws made before it.
 */
#include "game/render/texture_catalogue.h"

#include "game/render/random.h"
#include "game/render/texture_painters.h"

#include <array>

namespace {

// Array order is painting order, not index order (21 and 22 follow 8, and 43 follows 28). Moving
// an entry changes the random draws of every entry after it.
constexpr std::array<CatalogueEntry, 46> kCatalogue{{
    {0, 64, 64, paint_floor_tiles},
    {1, 64, 64, paint_smooth_panel},
    {2, 64, 64, paint_ceiling_plate},
    {3, 32, 32, paint_white_tiles},
    {4, 64, 64, paint_wood_grain},
    {5, 32, 32, paint_concrete},
    {6, 32, 32, paint_glass},
    {7, 64, 16, paint_blue_band},
    {8, 32, 32, paint_white_plaster},
    {21, 32, 32, paint_flecked_grey},
    {22, 32, 32, paint_pale_cloth},
    {9, 64, 64, paint_foliage},
    {10, 64, 64, paint_road},
    {11, 64, 64, paint_dark_ground},
    {12, 64, 64, paint_rug},
    {13, 64, 64, paint_blue_checker},
    {14, 64, 64, paint_desktop_screen},
    {15, 64, 64, paint_chalkboard},
    {16, 64, 64, paint_bricks},
    {17, 64, 64, paint_beige_wallpaper},
    {18, 64, 64, paint_night_skyline},
    {19, 64, 64, paint_light_panel},
    {20, 32, 32, paint_black_panel},
    {25, 64, 64, paint_double_window},
    {26, 32, 32, paint_grey_gradient},
    {27, 64, 64, paint_streaks},
    {28, 64, 64, paint_snow},
    {43, 32, 64, paint_footprints},
    {29, 32, 32, paint_glow},
    {30, 32, 32, paint_stripes},
    {31, 64, 64, paint_parquet},
    {32, 32, 32, paint_bath_tiles},
    {33, 32, 32, paint_window_panes},
    {34, 64, 64, paint_green_boards},
    {35, 64, 64, paint_pink_wallpaper},
    {36, 64, 64, paint_planks},
    {37, 64, 64, paint_wall_carpet},
    {38, 32, 32, paint_red_checker},
    {39, 32, 32, paint_sheer_curtain},
    {40, 64, 64, paint_lattice},
    {41, 32, 32, paint_socket_plate},
    {42, 32, 32, paint_light_wall},
    {44, 32, 32, paint_small_bricks},
    {48, 4, 4, paint_scan_lines},
    {49, 64, 64, paint_clock_face},
    {50, 64, 32, paint_book_spines},
}};

void paint_entry(const CatalogueEntry& entry, Canvas& c) {
    canvas_begin(c, entry.width, entry.height);
    entry.paint(c);
}

} // namespace

void frame_shade(Canvas& c, int x, int y, int w, int h, uint32_t colour, int delta) {
    fill_shade(c, x, y, w, 1, colour, delta);
    fill_shade(c, x, y + h - 1, w, 1, colour, delta);
    fill_shade(c, x, y, 1, h, colour, delta);
    fill_shade(c, x + w - 1, y, 1, h, colour, delta);
}

void put_wrapped(Canvas& c, int x, int y, uint32_t colour, int delta) {
    // The double modulo brings negatives into range: x = -3 on a 64-wide canvas gives (-3 % 64 +
    // 64) % 64 = 61.
    put_shade(c, (x % c.width + c.width) % c.width, (y % c.height + c.height) % c.height, colour, delta);
}

std::span<const CatalogueEntry> texture_catalogue() {
    return kCatalogue;
}

bool paint_catalogue_texture(int index, Canvas& c) {
    for (const CatalogueEntry& entry : kCatalogue)
        if (entry.index == index) {
            paint_entry(entry, c);
            return true;
        }
    // Reached when no entry has the index; c is then left as it was.
    return false;
}

void paint_catalogue(Canvas& c, const std::function<void(int index, const Canvas&)>& done) {
    seed_random(kCatalogueSeed);
    for (const CatalogueEntry& entry : kCatalogue) {
        paint_entry(entry, c);
        done(entry.index, c);
    }
}
