#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// One decoration prop or wilderness plant sprite. Plain data: the three texts
// point at compiled-in constants that live for the whole program, so rows may
// be copied freely (the scatter copies a row to scale it).
struct DecorationAsset {
    const char* id;            // "decor/...": unique; also the name of the row's texture
    const char* texture_path;  // PNG below the executable's folder, "decorations/<size word>/..."
    const char* category;      // dressing category, e.g. "town_inn_clutter", "wilderness_trees"
    bool on_surface;           // stands on tables and shelves rather than on the floor or ground
    bool free_placement;       // the scatter always jitters it around its anchor, never into a grid cell
    float width;               // world width of the sprite quad at scale 1, in units (metres)
    float height;              // world height at scale 1; equal to the width (square sprites)
    float pivot_x;             // foot point, fraction of the picture width from the left
    float pivot_y;             // ground line, fraction of the picture height from the top
    float placement_radius;    // ground footprint radius for spacing, units at scale 1
    bool common;               // listed twice among scatter candidates
    int32_t size_class;        // 0 fixed size (props), 1 small, 2 medium, 3 big
    float base_size;           // nominal size in units (a tree's height); scale = rolled / base
    float size_variation;      // relative spread of the size roll
    float min_size;            // clamps of the rolled size, in units
    float max_size;
    bool can_be_giant;         // may roll a giant size when the caller allows it
    bool dry_only;             // flora only where the dry roll succeeded
    int32_t pick_weight;       // weight in the flora choice
    int32_t density_classes;   // bit 0 dense, bit 1 medium, bit 2 sparse vegetation
    float giant_min_size;      // giant size range, in units
    float giant_max_size;

    // Relative scale of one placement from its seed: 1 for size class 0,
    // otherwise the rolled size over the base size (see decoration_lookup.cpp).
    float RollScale(uint64_t seed, bool allow_giant) const;

    // Whether the scatter admits this row to a requested dressing category:
    // its own category, and for "dungeon_mine" and "dungeon_crypt" the
    // cave-like rocks and a few borrowed props (decoration_asset_category.cpp).
    bool BelongsToCategory(std::string_view requested) const;
};

// Every decoration row in table order (396 rows). Built on first call from
// compiled constants and never changed; rows never move, so callers may keep
// pointers to them until the program ends. Safe to call from any thread.
const std::vector<DecorationAsset>& DecorationCatalogue();

}  // namespace vantrel
