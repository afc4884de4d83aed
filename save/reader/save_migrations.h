#pragma once

#include <cstdint>
#include <string>

#include "session/records/saved_game.h"

namespace vantrel {

// Brings a record read from a file of `version` (below 36) to the meaning of
// the current version, in order: equipped items held in the inventory (21),
// the spells of 31 and 32, the skill roster of 31, the character sheet and
// its growth (33). False with the reason when the old record cannot be
// brought forward; the record may then be part-way changed.
bool MigrateSavedGame(uint32_t version, SavedGame& game, std::string& message);

// The skills that versions below 19 and 28 lacked, added at level 5 where
// missing. Runs while the character block is read, before the migrations.
void AddMissingLegacySkills(uint32_t version, CharacterProfile& profile);

}  // namespace vantrel
