/*
 * Draws two small glyphs from flat rectangles, picking colours and shapes from a spell's school or
 * an item's definition. Later rectangles cover earlier ones, so the order of the fills is part of
 * each picture. Null definitions have glyphs of their own.
 */
#include "ui/widgets/item_icons.h"

#include "app/primitives/ui_draw.h"
#include "rules/items/item_definition.h"
#include "rules/magic/spells.h"

namespace vantrel {

namespace {

struct Colour {
    float r, g, b;
};

constexpr Colour kBrown{0.50f, 0.31f, 0.16f};
constexpr Colour kSteel{0.69f, 0.75f, 0.75f};

// A quad given as (left, top, right, bottom) in units of s from (x, y).
void Cell(int x, int y, int s, int left, int top, int right, int bottom, Colour c) {
    // Edges become a size here: with s = 2, the cell (4, 6, 14, 15) starts at (x + 8, y + 12) and
    // measures 20 x 18.
    FillRect(x + left * s, y + top * s, (right - left) * s, (bottom - top) * s, c.r, c.g, c.b);
}

}  // namespace

void DrawSpellIcon(const SpellDefinition* spell, int x, int y) {
    // Orange stays for a spell whose school is neither 1 nor 2.
    Colour c{0.96f, 0.49f, 0.22f};
    if (spell == nullptr) {
        c = {0.32f, 0.35f, 0.35f};
    } else if (spell->school == 1) {
        c = {0.53f, 0.83f, 0.50f};  // Restoration
    } else if (spell->school == 2) {
        c = {0.67f, 0.56f, 0.93f};  // Alteration
    }
    FillRect(x + 7, y, 5, 6, c.r, c.g, c.b);
    FillRect(x + 3, y + 5, 13, 11, c.r, c.g, c.b);
    FillRect(x + 7, y + 16, 5, 5, c.r, c.g, c.b);
    // Has to come last: it is the dark hole in the middle of the body drawn above.
    FillRect(x + 7, y + 7, 5, 6, 0.075f, 0.085f, 0.095f);
}

void DrawEquippedItemIcon(const ItemDefinition* def, int x, int y, int s) {
    if (def == nullptr) {
        Cell(x, y, s, 4, 6, 14, 15, {0.70f, 0.54f, 0.34f});
        Cell(x, y, s, 6, 2, 9, 8, {0.70f, 0.54f, 0.34f});
        return;
    }
    if (def->offHandKind == kOffHandShield) {
        Cell(x, y, s, 2, 1, 16, 15, kBrown);
        Cell(x, y, s, 5, 15, 13, 18, kBrown);
        Cell(x, y, s, 8, 4, 11, 14, kSteel);
        return;
    }
    if (def->offHandKind == kOffHandTorch) {
        Cell(x, y, s, 7, 7, 11, 20, kBrown);
        Cell(x, y, s, 4, 0, 14, 8, {0.95f, 0.52f, 0.14f});
        return;
    }
    // Bows are the weapons held two-handed at range.
    if (def->weaponProfile && def->weaponProfile->handedness == kHandednessTwoHandedRanged) {
        Cell(x, y, s, 4, 0, 6, 20, kSteel);
        Cell(x, y, s, 7, 0, 10, 3, kBrown);
        Cell(x, y, s, 10, 3, 13, 17, kBrown);
        Cell(x, y, s, 7, 17, 10, 20, kBrown);
        return;
    }
    // Whatever matched no earlier case ends here, including an item without a weapon profile.
    Cell(x, y, s, 8, 0, 11, 13, kSteel);
    Cell(x, y, s, 3, 12, 16, 15, kBrown);
    Cell(x, y, s, 8, 15, 11, 21, kBrown);
}

}  // namespace vantrel
