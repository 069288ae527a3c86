// The catalogue of generated surface textures: every world texture is painted by code, from the
// shared random generator with a fixed seed, so the pictures are the same on every run.
#pragma once

#include "game/render/canvas.h"

#include <cstdint>
#include <functional>
#include <span>

inline constexpr uint32_t kCatalogueSeed = 1977;

struct CatalogueEntry {
    int index; // in the texture table
    int width, height;
    void (*paint)(Canvas&); // paints on a canvas begun at the entry's size
};

// The entries in painting order, which matters: they draw from one random sequence.
std::span<const CatalogueEntry> texture_catalogue();
// Paints one entry on a new canvas of its size; false for an index outside the catalogue.
bool paint_catalogue_texture(int index, Canvas& c);
// Seeds the shared generator and paints every entry in order, handing each picture to `done`.
void paint_catalogue(Canvas& c, const std::function<void(int index, const Canvas&)>& done);
