#pragma once

namespace vantrel {

struct ItemDefinition;
struct SpellDefinition;

// The HUD's two small icons, drawn with untextured quads in UI units.

// A 16 x 21 glyph coloured by the spell's school (grey without a spell).
void DrawSpellIcon(const SpellDefinition* spell, int x, int y);

// The equipped item at scale s: a shield, a torch, a bow or a blade by what
// the definition is; a fist without one.
void DrawEquippedItemIcon(const ItemDefinition* definition, int x, int y, int s);

}  // namespace vantrel
