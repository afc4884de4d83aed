/*
 * Checks that material names map to sound classes by the words they contain, with stone as the
 * fallback.
 */
#include "core/world/sound_cue.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SurfaceSoundClass, FirstMatchingWordWins) {
    // Words match inside longer ones, so bedding sounds like wood. Case counts, so Wood falls
    // through to stone, as does the empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"oak_planks", "wood"},       {"chain_mail", "metal"}, {"tiled_floor", "tile"}, {"rock", "stone"},
        {"wood_and_iron", "wood"},    {"mud_path", "mud"},     {"dirt_road", "dirt"},   {"grass_01", "grass"},
        {"beach_sand", "sand"},       {"Wood", "stone"},       {"", "stone"},           {"bedding", "wood"},
    };
    for (const auto& [material, sound] : cases) EXPECT_EQ(SurfaceSoundClass(material), sound) << material;
    CueSink("ui.open");  // takes any key and does nothing
}

}  // namespace
}  // namespace vantrel
