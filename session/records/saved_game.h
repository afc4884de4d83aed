#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "rules/character/character_profile.h"
#include "rules/character/player_vitals.h"
#include "rules/items/equipment.h"
#include "rules/items/inventory.h"
#include "rules/items/item_store.h"
#include "session/records/actor_records.h"
#include "session/records/refinement_state.h"
#include "session/records/saved_container.h"
#include "session/records/world_item_record.h"
#include "town/quests/quest_log.h"
#include "town/services/economy_state.h"

namespace vantrel {

class ItemRegistry;

inline constexpr uint32_t kSaveVersion = 36;
inline constexpr uint32_t kWorldGenerationVersion = 7;

// Where the player is: outdoors, inside a building or inside a dungeon.
inline constexpr uint8_t kSpaceOutdoors = 0;
inline constexpr uint8_t kSpaceBuilding = 1;
inline constexpr uint8_t kSpaceDungeon = 2;

// A saved player's height (local y) lies within this of sea level: no ground,
// no dungeon floor and no levitation comes near it, and a body far beyond it
// falls for ever, or no longer moves at all in float arithmetic.
inline constexpr float kMaxPlayerHeight = 10000.0f;
// A saved player's yaw lies within this many degrees of 0: the game keeps a
// turn or less, and a hundred turns leave room for whatever older saves did;
// beyond it an angle is a hand edit, and near 3e38 a turn of the mouse no
// longer changes it.
inline constexpr float kMaxPlayerYawDegrees = 36000.0f;

// The remembered state of one lock or door, keyed by its object key. A lock
// the player opened is {2, true}; a door whose flag is set starts open.
struct WorldStateOverride {
    uint8_t kind = 0;  // 1 to 3
    bool flag = false;

    friend bool operator==(const WorldStateOverride&, const WorldStateOverride&) = default;
};

inline constexpr size_t kMaxWorldStateOverrides = 10000;
// The mark under a lock's id that says the lock was opened.
inline constexpr WorldStateOverride kOpenedLockMark{2, true};

// The spells every new character knows, in book order. 8 and 9 are cast from
// the healing and opening items, 65001 and 65002 are the lunar powers.
inline const std::vector<uint32_t>& DefaultSpellbook() {
    static const std::vector<uint32_t> spells = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14};
    return spells;
}

// The whole-game record: what a save slot stores and every session is built
// from. A default record is what a new game starts from; the new-game flow
// fills in the seed, the character and full vitals.
struct SavedGame {
    uint32_t saveVersion = kSaveVersion;
    uint32_t worldGenerationVersion = kWorldGenerationVersion;
    uint64_t seed = 1;
    uint8_t macroWorldVersion = 5;
    uint8_t dungeonLayoutVersion = 3;
    WorldPosition playerPosition{0, 0, 0.0f, 1.65f, -2.7f};
    float playerYaw = 0.0f;    // degrees
    float playerPitch = 0.0f;  // degrees
    uint8_t spaceKind = kSpaceOutdoors;
    uint64_t spaceId = 0;  // building or dungeon id; 0 outdoors
    std::map<uint64_t, WorldStateOverride> worldState;
    std::vector<CreaturePlacement> creaturePlacements;
    std::vector<CreatureStateRecord> creatureStates;
    std::vector<SavedContainer> containers;
    std::vector<ItemInstance> items;
    std::vector<InventoryEntry> inventory;
    std::vector<WorldItemRecord> worldItems;
    std::vector<EquipmentEntry> equipment;
    PlayerVitals vitals;
    CharacterProfile character;
    bool hasCharacter = false;
    std::vector<uint32_t> spellbook = DefaultSpellbook();
    uint32_t selectedSpell = 0;  // 0: none
    bool weaponDrawn = false;
    int64_t clockDay = 0;
    uint32_t clockSecond = 28800;  // 08:00
    EconomyState economy;
    QuestLog quests;
    RefinementState refinement;
    uint16_t factionMembership = 0;  // bit i: member of main faction i (0 to 9)
    uint64_t nextItemId = 1;

    // Limits of the record as a whole.
    static constexpr size_t kMaxCreaturePlacements = 256;
    static constexpr size_t kMaxCreatureStates = 4096;
    static constexpr size_t kMaxContainers = 4096;
    static constexpr size_t kMaxWorldItems = 10000;
    static constexpr size_t kMaxSpellbook = 256;
    static constexpr uint16_t kMaxFactionMembership = 1023;

    // Whether the whole record is consistent: identities match the seeded
    // hashes that made them, every position lies in its tile, every list is
    // within its bound and every item instance has exactly one place. True
    // with `message` cleared, or false with the first broken rule's message.
    // Rebuilds a throw-away item store against `items`; changes nothing.
    bool Validate(std::string& message, const ItemRegistry& items) const;

    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// At most 256 spells, each a known spell, none twice, and a nonzero
// selection among them.
bool IsValidSpellbook(const std::vector<uint32_t>& spells, uint32_t selected);

}  // namespace vantrel
