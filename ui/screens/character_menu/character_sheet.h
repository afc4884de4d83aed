#pragma once

namespace vantrel {

class GameSession;
struct CharacterProfile;

// The one-page character sheet in the 1100 x 700 menu space: identity,
// attributes (base / current, without timed bonuses), skills with their
// governing attribute, and the derived values; with a session also gold,
// hunger, sleep, mana, fatigue and the weapon and armour values. Without a
// session health reads maximum / maximum and the carried weight 0. The
// character menu's Stats page shows the same facts; no screen routes here.
void DrawCharacterSheet(const CharacterProfile& profile, GameSession* session);

}  // namespace vantrel
