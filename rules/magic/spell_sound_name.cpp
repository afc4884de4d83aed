// Sound names of spell effects.
#include "rules/magic/spell_sound_name.h"

#include "rules/magic/spell_effects.h"

namespace vantrel {

// Chosen by effect kind, not by school: Summon, Ward and Invisibility belong to three other
// schools yet share the "alteration" fallback with unknown kinds.
std::string SpellSchoolSoundName(int32_t effectKind) {
    switch (effectKind) {
        case kEffectKindFireball: return "fire";
        case kEffectKindHeal: return "heal";
        case kEffectKindOpen: return "open";
        case kEffectKindLightning: return "lightning";
        case kEffectKindFrost: return "frost";
        default: return "alteration";
    }
}

}  // namespace vantrel
