#pragma once

#include <cstdint>
#include <functional>

namespace vantrel {

class GameSession;
struct CharacterMenuState;
struct ItemDefinition;

// The drawings the character menu places around its list, in 640 x 360 UI
// units.

// The local map of the World Map page: the plan of the current room or
// dungeon level, or the loaded objects within 64 units outdoors, north up,
// with the player at (121, 145).
void DrawLocalSpaceMap(GameSession& session);

// One filled block of the local map, from (x0, z0) to (x1, z1) in the
// space's units around the player at (playerX, playerZ), `scale` pixels a
// unit; no side thinner than one pixel.
void DrawLocalMapBlock(float playerX, float playerZ, float x0, float z0, float x1, float z1, float scale);

// The standing figure in its worn clothes and held items on the right of
// every page, with the button that switches the Items page between the
// carried items and the equipment slots (`toggleEquipment`, run on click).
void DrawEquipmentPreview(GameSession& session, const CharacterMenuState& menu, std::function<void()> toggleEquipment);

// The small picture of an item in the icon box, chosen by its id.
void DrawItemIcon(const ItemDefinition& definition, int x, int y);

}  // namespace vantrel
