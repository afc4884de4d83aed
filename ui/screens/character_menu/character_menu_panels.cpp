// The local map, the equipment preview and the item icons of the character
// menu.
#include "ui/screens/character_menu/character_menu_panels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/resources/render_resources.h"
#include "render/text/bitmap_font.h"
#include "rules/items/item_definition.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_layout.h"
#include "ui/screens/character_menu/character_menu_state.h"
#include "ui/widgets/item_icons.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

// Everything here is built from filled rectangles at fixed places in the menu's 640 by 360
// picture, with no state kept between frames. The local map centres on the player at (121, 145)
// and picks a dungeon plan, a building plan or markers for nearby objects, depending on where the
// player is. The equipment preview layers a figure from back to front and takes its colours and
// hand icons from what is worn. In all of these, later rectangles cover earlier ones, so the order
// of the calls is part of the picture.
struct PanelColour {
    float r, g, b;
};

constexpr PanelColour kBrown{0.47f, 0.28f, 0.15f};
constexpr PanelColour kBone{0.80f, 0.77f, 0.61f};
constexpr PanelColour kSteel{0.58f, 0.64f, 0.63f};
constexpr PanelColour kMeat{0.60f, 0.22f, 0.18f};
constexpr PanelColour kDarkHide{0.30f, 0.18f, 0.10f};
constexpr PanelColour kEctoplasm{0.35f, 0.65f, 0.57f};

// The trees of the far landscape stand in the preview's backdrop.
constexpr size_t kFarTreeLayer = 3;

void FillBetween(int x0, int y0, int x1, int y1, PanelColour c) { FillRect(x0, y0, x1 - x0, y1 - y0, c.r, c.g, c.b); }

// A shape of an item icon: x-range by y-range from (x, y), ends exclusive.
void Shape(int x, int y, int left, int right, int top, int bottom, PanelColour c) {
    FillBetween(x + left, y + top, x + right, y + bottom, c);
}

void Text(float x, float y, const std::string& text) {
    DrawBitmapText(TheUiFonts().medium, x, y, 0.91f, 0.86f, 0.70f, text);
}

// The cast cuts toward zero, so both 0.7 and -0.7 give 0, and offsets on either side of the player
// round inward.
int Pixels(float value) { return static_cast<int>(value); }

void DrawDungeonPlan(const DungeonLayout& layout, const WorldPosition& player) {
    const int32_t k = layout.ModuleIndexAt(player);
    // A player outside all modules has no level to show, so no plan is drawn.
    if (k < 0) return;
    const int32_t level = layout.modules[static_cast<size_t>(k)].level;
    const float px = static_cast<float>(player.WorldX());
    const float pz = static_cast<float>(player.WorldZ());
    for (const DungeonModule& module : layout.modules) {
        // Modules of other levels would overlap this one in a plan seen from above.
        if (module.level != level) continue;
        for (const FloorRect& rect : layout.ModuleFloorRects(module)) {
            // Two opposite corners are enough to carry the rectangle through the rotation. The
            // height is 0 because the plan is flat, but the rotation takes all three coordinates.
            float ax = rect.minX, ay = 0.0f, az = rect.minZ;
            float bx = rect.maxX, by = 0.0f, bz = rect.maxZ;
            RotateQuarterTurns(ax, ay, az, module.rotation);
            RotateQuarterTurns(bx, by, bz, module.rotation);
            ax += module.x - px;
            az += module.z - pz;
            bx += module.x - px;
            bz += module.z - pz;
            // A quarter turn can swap which corner holds the smaller value, so the ends are sorted
            // again; DrawLocalMapBlock needs them in rising order. The corners are already
            // relative to the player, which is why the player's place is given as 0, 0. At a scale
            // of 3, a floor starting 10 units along x begins at pixel 151.
            DrawLocalMapBlock(0.0f, 0.0f, std::min(ax, bx), std::min(az, bz), std::max(ax, bx), std::max(az, bz), 3.0f);
        }
    }
}

void DrawBuildingPlan(const InteriorSpace& space, const WorldPosition& player) {
    const BuildingInterior& plan = space.interior;
    // The longer side of the building is fitted to 180 pixels: a depth of 36 gives 5 pixels per
    // unit. The floor of 20 stops small buildings from growing past 9 pixels per unit, and also
    // rules out a division by zero.
    const float scale = 180.0f / std::max({plan.width, plan.depth, 20.0f});
    const float px = static_cast<float>(player.WorldX());
    const float pz = static_cast<float>(player.WorldZ());
    for (const InteriorRect& rect : plan.floors) DrawLocalMapBlock(px, pz, rect.minX, rect.minZ, rect.maxX, rect.maxZ, scale);
    // An interior without a height function counts as having its floor at 0.
    const float floor = space.world.groundHeight ? space.world.groundHeight(player) : 0.0f;
    for (const InteriorBox& box : plan.boxes) {
        const float base = box.centre.y - 0.5f * box.size.y;
        // Keeps boxes whose underside is above the player's floor by less than 3 units. With the
        // floor at 0, a box of height 1 centred at 1 has its base at 0.5 and is drawn. Both limits
        // are exclusive, so a base exactly at floor height is left out.
        if (!(floor < base && base < floor + 3.0f)) continue;
        // Thin boxes keep at least one pixel, so they do not vanish at small scales.
        const int w = std::max(1, Pixels(box.size.x * scale));
        const int h = std::max(1, Pixels(box.size.z * scale));
        // Boxes are stored by centre, so half the pixel size is taken off to get the corner that
        // FillRect expects.
        const int x = 121 + Pixels((box.centre.x - px) * scale) - w / 2;
        const int y = 145 + Pixels((box.centre.z - pz) * scale) - h / 2;
        FillRect(x, y, w, h, 0.55f, 0.53f, 0.40f);
    }
}

void DrawNearbyObjects(const World& world, const Entity& player) {
    for (const std::unique_ptr<Entity>& held : world.Entities()) {
        if (held == nullptr) continue;
        const Entity& entity = *held;
        // Creatures are left out of the map, and the player is skipped because DrawLocalSpaceMap
        // draws a separate marker.
        if (entity.retired || entity.type == EntityType::Creature || entity.id == player.id) continue;
        Vec3 delta;
        // An entity for which no offset can be given is skipped, since delta would then have no
        // usable value.
        if (!player.position.DeltaTo(entity.position, delta)) continue;
        // The distance is measured level, so height does not matter. At 1.5 pixels per unit the
        // limit of 64 comes to 96 pixels, which stays inside the map window.
        if (std::hypot(delta.x, delta.z) > 64.0f) continue;
        // The marker is 4 pixels wide and starts 2 before the map's centre, so it is centred on
        // the object's position.
        FillRect(119 + Pixels(1.5f * delta.x), 143 + Pixels(1.5f * delta.z), 4, 4, 0.50f, 0.52f, 0.35f);
    }
}

}  // namespace

// The point (121, 145) is the middle of the map window, and the player's position is mapped onto
// it. Larger z lies further down the picture. The ends must come in rising order, because a
// negative width or height would shrink to one pixel.
void DrawLocalMapBlock(float playerX, float playerZ, float x0, float z0, float x1, float z1, float scale) {
    int w = Pixels((x1 - x0) * scale);
    int h = Pixels((z1 - z0) * scale);
    // Sizes of 0 and 1 both become 1, so narrow strips of floor remain visible.
    if (w < 2) w = 1;
    if (h < 2) h = 1;
    FillRect(121 + Pixels((x0 - playerX) * scale), 145 + Pixels((z0 - playerZ) * scale), w, h, 0.33f, 0.37f, 0.31f);
}

void DrawLocalSpaceMap(GameSession& session) {
    DrawPanel(12, 40, 218, 210);
    const InteriorSpace* inside = session.currentInterior.get();
    // World and player id must come from the same side. Inside an interior both belong to that
    // interior; looking up one side's id in the other side's world could find nothing or a
    // different entity.
    const World& world = inside != nullptr ? inside->world : session.world;
    const Entity* player = world.FindEntity(inside != nullptr ? inside->playerId : session.playerId);
    // Without a player there is no centre for the map, so just the empty panel is left.
    if (player != nullptr) {
        // The map window in target pixels (origin bottom left): UI 14..228 by 42..248.
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts rows from the bottom, so the window's lower edge at y 248 from the top
        // becomes 112. Plans may reach beyond the window, and the scissor cuts them off at its
        // border.
        glScissor(14, 360 - 42 - 206, 214, 206);
        // An interior with a layout is drawn as a dungeon; one without falls to the building plan.
        if (inside != nullptr && inside->layout) {
            DrawDungeonPlan(*inside->layout, player->position);
        } else if (inside != nullptr) {
            DrawBuildingPlan(*inside, player->position);
        } else {
            DrawNearbyObjects(world, *player);
        }
        // Drawn after the plan so that no floor or object covers the player's marker.
        FillRect(118, 142, 7, 7, 0.94f, 0.72f, 0.31f);
        // Must be turned off before the texts, which lie partly outside the window; left on, it
        // would also clip the rest of the menu.
        glDisable(GL_SCISSOR_TEST);
        Text(20.0f, 59.0f, "N");
        DrawWrappedText(241, 62, 190, inside != nullptr ? "Current local space" : "Nearby loaded objects", 99);
        DrawWrappedText(241, 111, 190, "Gold: you\nNorth is up\nNo fast travel", 99);
        DrawWrappedText(241, 190, 190,
                        inside != nullptr ? "Current room plan; no stored exploration map."
                                          : "64 metre radius; no stored exploration map.",
                        3);
    }
}

void DrawEquipmentPreview(GameSession& session, const CharacterMenuState& menu, std::function<void()> toggleEquipment) {
    DrawPanel(448, 35, 184, 162);
    FillBetween(450, 37, 630, 194, {0.10f, 0.15f, 0.16f});
    FillBetween(450, 143, 630, 194, {0.16f, 0.19f, 0.14f});
    // Only the trees the far landscape has loaded: a list shorter than two
    // leaves the backdrop without the missing ones.
    const std::vector<GLuint>& trees = TheRenderResources().FoliageList(kFarTreeLayer);
    if (trees.size() > 0) DrawTexturedRect(trees[0], 451, 47, 52, 105);
    if (trees.size() > 1) DrawTexturedRect(trees[1], 584, 42, 44, 100);
    FillBetween(481, 180, 599, 187, {0.27f, 0.29f, 0.23f});
    FillBetween(506, 178, 574, 183, {0.055f, 0.07f, 0.065f});

    const ItemDefinition* body = session.EquippedItemDefinition(kEquipmentSlotBody);
    const bool robe = body != nullptr && body->armsStyle == "robe";
    PanelColour clothes{0.40f, 0.43f, 0.32f};
    // Armour type decides before the robe does, so a robe that counts as light armour gets the
    // light armour colour but keeps its long shape further down.
    if (body != nullptr && body->armorType == kArmorTypeHeavy) {
        clothes = {0.49f, 0.55f, 0.57f};
    } else if (body != nullptr && body->armorType == kArmorTypeLight) {
        clothes = {0.39f, 0.27f, 0.17f};
    } else if (robe) {
        clothes = {0.29f, 0.27f, 0.42f};
    }
    constexpr PanelColour kSkin{0.65f, 0.53f, 0.37f};
    constexpr PanelColour kHair{0.22f, 0.16f, 0.11f};
    constexpr PanelColour kLeather{0.16f, 0.13f, 0.10f};
    const bool female = session.profile.gender == 1;
    // The cape comes before the body, so the figure covers its middle and just the edges and the
    // part between the legs show.
    if (session.EquippedItemDefinition(kEquipmentSlotCape) != nullptr) FillBetween(516, 92, 565, 170, {0.25f, 0.20f, 0.30f});
    FillBetween(531, 64, 550, 87, kSkin);
    if (female) {
        FillBetween(529, 61, 552, 71, kHair);
        FillBetween(529, 69, 532, 89, kHair);
        FillBetween(549, 69, 552, 89, kHair);
    } else {
        FillBetween(529, 61, 552, 67, kHair);
    }
    FillBetween(536, 86, 545, 93, kSkin);
    FillBetween(521, 93, 560, 142, clothes);
    FillBetween(514, 95, 522, 136, clothes);
    FillBetween(560, 95, 568, 136, clothes);
    FillBetween(514, 136, 522, 146, kSkin);
    FillBetween(560, 136, 568, 146, kSkin);
    FillBetween(524, 142, 537, 176, clothes);
    FillBetween(544, 142, 557, 176, clothes);
    // Painted over the upper legs to form a skirt down to y 168, leaving the last stretch of the
    // legs and the shoes visible.
    if (robe) FillBetween(521, 133, 560, 168, clothes);
    FillBetween(521, 175, 538, 181, kLeather);
    FillBetween(543, 175, 560, 181, kLeather);
    // The belt follows the robe, which starts at y 133 and would otherwise cover most of it.
    FillBetween(521, 132, 560, 137, kLeather);

    if (const ItemDefinition* main = session.EquippedItemDefinition(kEquipmentSlotMainHand)) {
        DrawEquippedItemIcon(main, 495, 121, 2);
    }
    // A two-handed weapon occupies both hands, so nothing is drawn for the off hand.
    if (!session.equipment.TwoHanded()) {
        if (const ItemDefinition* off = session.EquippedItemDefinition(kEquipmentSlotOffHand)) {
            DrawEquippedItemIcon(off, 567, 123, 2);
        }
    }
    Text(456.0f, 55.0f, "Preview placeholder");
    UiListButton(448, 201, 184, 23, menu.equipmentView ? "< Back to items" : "Equipment (7 slots)",
                 [toggle = std::move(toggleEquipment)](Application&) {
                     if (toggle) toggle();
                 },
                 false, true);
    Text(453.0f, 242.0f, session.profile.gender == 0 ? "Male / standing" : "Female / standing");
}

// The first match wins. Items with a shape of their own are recognised by id, food is a general
// case in the middle of the chain, and whatever remains gets the equipment icon. The hides and
// bone items stand before the food test, so they keep their own shapes even with a food value.
void DrawItemIcon(const ItemDefinition& definition, int x, int y) {
    const std::string& id = definition.id;
    if (id == "arrow") {
        Shape(x, y, 10, 12, 2, 25, kBrown);
        Shape(x, y, 8, 14, 0, 5, kSteel);
        Shape(x, y, 6, 10, 20, 25, kBone);
        Shape(x, y, 12, 16, 20, 25, kBone);
    } else if (id == "bonemeal" || id == "bat_teeth") {
        Shape(x, y, 3, 21, 17, 22, kBrown);
        Shape(x, y, 4, 7, 9, 17, kBone);
        Shape(x, y, 8, 11, 12, 20, kBone);
        Shape(x, y, 12, 15, 9, 17, kBone);
        Shape(x, y, 16, 19, 12, 20, kBone);
    } else if (id == "bear_hide" || id == "hide" || id == "wolf_hide") {
        Shape(x, y, 3, 21, 3, 24, kBrown);
        Shape(x, y, 0, 6, 0, 7, kBrown);
        Shape(x, y, 18, 24, 0, 7, kBrown);
        Shape(x, y, 0, 6, 19, 26, kBrown);
        Shape(x, y, 18, 24, 19, 26, kBrown);
        Shape(x, y, 7, 17, 6, 20, kDarkHide);
    } else if (definition.foodRestore > 0.0f) {
        Shape(x, y, 3, 21, 8, 21, kMeat);
        Shape(x, y, 1, 7, 10, 18, kBone);
        Shape(x, y, 9, 19, 6, 9, kMeat);
    } else if (id == "quest_papers") {
        Shape(x, y, 3, 22, 1, 25, kBone);
        for (const int line : {5, 9, 13, 17}) Shape(x, y, 6, 18, line, line + 1, kBrown);
        // Laid over the text lines, hiding part of those at 13 and 17.
        Shape(x, y, 10, 17, 11, 18, kMeat);
    } else if (id == "quest_relic") {
        Shape(x, y, 3, 23, 3, 9, kBone);
        Shape(x, y, 6, 20, 9, 16, kSteel);
        Shape(x, y, 10, 15, 16, 23, kBone);
        Shape(x, y, 5, 21, 23, 26, kSteel);
    } else if (id == "quest_proof") {
        Shape(x, y, 5, 20, 1, 22, kSteel);
        Shape(x, y, 8, 17, 22, 25, kSteel);
        Shape(x, y, 11, 14, 4, 19, kBrown);
        Shape(x, y, 7, 18, 11, 14, kBrown);
    } else if (id == "ectoplasm") {
        Shape(x, y, 7, 20, 3, 9, kEctoplasm);
        Shape(x, y, 3, 22, 9, 22, kEctoplasm);
        Shape(x, y, 8, 11, 7, 10, kBone);
        Shape(x, y, 16, 19, 7, 10, kBone);
    } else {
        // Shifted by 3 and 2 pixels to sit within the area the shapes above use, and drawn at 1
        // where the preview passes 2.
        DrawEquippedItemIcon(&definition, x + 3, y + 2, 1);
    }
}

}  // namespace vantrel
