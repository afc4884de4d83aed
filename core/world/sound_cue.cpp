// Surface sound classes.
#include "core/world/sound_cue.h"

#include <initializer_list>

namespace vantrel {

std::string SurfaceSoundClass(std::string_view material) {
    struct Rule {
        std::initializer_list<std::string_view> words;
        const char* sound;
    };
    static const Rule kRules[] = {
        {{"wood", "timber", "oak", "plank", "bedding"}, "wood"},
        {{"metal", "iron", "steel", "bronze", "chain"}, "metal"},
        {{"tile"}, "tile"},
        {{"mud"}, "mud"},
        {{"dirt"}, "dirt"},
        {{"grass"}, "grass"},
        {{"sand"}, "sand"},
    };
    // Rule order settles names holding several words: "wood_tile" is "wood" because that rule
    // comes before "tile". Words match anywhere in the name, so "sandstone" gives "sand", while an
    // empty name matches nothing and falls through to "stone".
    for (const Rule& rule : kRules) {
        for (std::string_view word : rule.words) {
            if (material.find(word) != std::string_view::npos) return rule.sound;
        }
    }
    return "stone";
}

}  // namespace vantrel
