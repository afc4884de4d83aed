#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// The sound name of a spell-effect kind, for "magic.<name>.<phase>" cues:
// 1 "fire", 2 "heal", 3 "open", 6 "lightning", 7 "frost", else "alteration".
std::string SpellSchoolSoundName(int32_t effectKind);

}  // namespace vantrel
