// Which catalogue rows a dressing category admits. The two dungeon lists have
// no rows of their own: they borrow cave-like rocks and a few named props.
#include <array>
#include <span>
#include <string_view>

#include "content/catalogue/decoration_asset.h"

namespace vantrel {
namespace {

// Fragments searched for inside row ids, not whole ids: "frayed_rope_hank" finds
// "decor/forts_fort_decorations_medium_frayed_rope_hank_01". Renaming a row in the table can
// therefore drop it from the mine without any compile error.
constexpr std::array<std::string_view, 7> kMineBorrowed = {
    "frayed_rope_hank",  "patched_canvas_roll", "fort_supply_bundle", "rusty_rivet_cluster",
    "lidded_ash_bucket", "wooden_spare_wheel",  "old_cart_hub",
};
// Matched by the same substring rule as the mine list; "ceramic_jar_trio", for instance, admits a
// castle clutter row to the crypt.
constexpr std::array<std::string_view, 5> kCryptBorrowed = {
    "temple_censer_pedestal",  "votive_candle_stand",   "ceramic_jar_trio",
    "bronze_ceremonial_basin", "marble_display_plinth",
};

// Case-sensitive substring test. An empty part is found in every text, so an empty entry in a
// borrowed list would admit the whole catalogue.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Accepts a row in one of two ways: as a low, bare wilderness rock, or by a name fragment whatever
// its category and height.
bool IsCaveLike(const DecorationAsset& row) {
    const std::string_view id = row.id;
    // The limit is strict and applies to the height at scale 1: the flat granite slab group at
    // 1.1713 passes, while the blunt granite wedge at 1.21 does not. The name tests keep overgrown
    // stones out even if their height would allow them.
    if (std::string_view(row.category) == "wilderness_rocks" && row.height < 1.2f && !Contains(id, "lichen") &&
        !Contains(id, "moss")) {
        return true;
    }
    // These fragments bring in two rows of the caves_cave_rocks category, the breccia chip and the
    // dripstone shelf chunk. The dripstone button does not match, since the fragment includes
    // "shelf".
    return Contains(id, "breccia_chip") || Contains(id, "dripstone_shelf");
}

}  // namespace

// Tests run from the plain category match to the borrowed names, and the first success decides.
// The result depends only on the row and the requested text, so a row can belong to several
// categories, such as a small rock to wilderness_rocks and both dungeon lists.
bool DecorationAsset::BelongsToCategory(std::string_view requested) const {
    // Compares the characters and not the pointers, because requested is a string_view. The match
    // is exact: "town_exterior" does not admit the "town_exterior_farmland" rows.
    if (requested == category) return true;
    const bool mine = requested == "dungeon_mine";
    // Any other category, including an unknown or empty one, stops here, so borrowing happens for
    // the two dungeon lists alone. Past this line, mine being false means the crypt.
    if (!mine && requested != "dungeon_crypt") return false;
    if (IsCaveLike(*this)) return true;
    // The two arrays have different lengths and so different types; turning both into spans gives
    // the conditional one common type. The spans only view the constant arrays and copy nothing.
    for (std::string_view name :
         mine ? std::span<const std::string_view>(kMineBorrowed) : std::span<const std::string_view>(kCryptBorrowed)) {
        if (Contains(id, name)) return true;
    }
    return false;
}

}  // namespace vantrel
