/*
 * Checks a saved game step by step and stops at the first broken rule, leaving the reason in the
 * caller's message. One Checker carries state through the steps: Items fills the item store and
 * the set of ids that have a place, WildlifeChange indexes creature changes by key, and Container
 * reads both and adds the ids it holds. The order in SavedGame::Validate therefore matters: items
 * before stats and spells, creature changes before containers, and the count of items without a
 * place after the last container. Quests comes last and looks its items up in the same store.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "actors/creatures/creature_kind.h"
#include "rules/character/character_validation.h"
#include "rules/items/item_registry.h"
#include "rules/magic/spells.h"
#include "session/records/record_identities.h"
#include "session/records/saved_game.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/settlement/population/settlement_population.h"
#include "town/services/merchant_stock.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// These numbers are what a creature record stores in its kind field, so changing one would make
// existing saves read as another creature. Kinds not named here still pass the range test, up to
// and including kMaxCreatureKind.
constexpr uint8_t kKindDeer = 0;
constexpr uint8_t kKindWolf = 1;
constexpr uint8_t kKindHuman = 3;
constexpr uint8_t kKindRabbit = 4;
constexpr uint8_t kKindRat = 5;
constexpr uint8_t kKindBear = 8;
constexpr uint8_t kMaxCreatureKind = 15;

// Returns false in every case, so a check can set its reason and leave in one return statement.
bool Fail(std::string& message, std::string text) {
    message = std::move(text);
    return false;
}

// Validation state shared by the per-record checks.
struct Checker {
    // The references belong to the caller of Validate, so a Checker must not outlive that call.
    const SavedGame& game;
    const ItemRegistry& items;
    std::string& message;
    // Filled by Items from the saved item list. Stats, Spells, Container and Quests look items up
    // here, so they must run after it.
    ItemStore store;
    // Ids that have a place: carried, lying in the world or inside a container. Its size is
    // compared with the store's at the end.
    std::unordered_set<uint64_t> located;
    // The player's own items, kept apart from located because equipment and quest parcels must be
    // carried, not merely exist somewhere.
    std::unordered_set<uint64_t> inventoryIds;
    // Points at the records inside the saved game itself, which is const here, so the pointers
    // hold while the Checker lives.
    std::unordered_map<uint64_t, const CreatureStateRecord*> changes;

    bool Header();
    bool Player();
    bool Creatures();
    bool Items();
    bool Stats();
    bool Spells();
    bool WildlifeChange(const CreatureStateRecord& c);
    bool Container(const SavedContainer& c, std::unordered_set<uint64_t>& containerIds);
    bool Quests();
};

bool Checker::Header() {
    const RefinementState& r = game.refinement;
    if (r.horse.mounted && game.spaceKind != kSpaceOutdoors) return Fail(message, "Mounted horse cannot be indoors");
    // A campsite's map key can be worked out again from the world seed and its number, so a key
    // that differs means the entry belongs to another world or number.
    for (const auto& [key, site] : r.camps.campsites) {
        if (key != CampsiteKey(game.seed, site.number) || !MacroMapUV(site.position))
            return Fail(message, "Invalid campsite identity or world position");
    }
    if (!RefinementState::IsValid(r)) return Fail(message, "Invalid refinement state");
    // The save and world generation versions must match exactly, while the macro world and the
    // dungeon layout accept a range of 1 to 5 and 1 to 3.
    if (game.saveVersion != kSaveVersion) return Fail(message, "Unsupported save version");
    if (game.macroWorldVersion < 1 || game.macroWorldVersion > 5) return Fail(message, "Unsupported macro world version");
    if (game.dungeonLayoutVersion < 1 || game.dungeonLayoutVersion > 3)
        return Fail(message, "Unsupported dungeon layout version");
    if (game.worldGenerationVersion != kWorldGenerationVersion)
        return Fail(message, "Unsupported world generation version");
    return true;
}

bool Checker::Player() {
    // The id is 0 exactly when the player is outdoors: a building with id 0 fails, and so does
    // outdoors with id 9.
    if (game.spaceKind > kSpaceDungeon || (game.spaceId == 0) != (game.spaceKind == kSpaceOutdoors))
        return Fail(message, "Invalid space identity");
    const WorldPosition& p = game.playerPosition;
    if (game.spaceKind == kSpaceBuilding && (p.tileX != 0 || p.tileZ != 0))
        return Fail(message, "Interior player must use local space coordinates");
    // The range is half open: -64 passes and 64 fails. The height is only tested for being finite
    // here; its bound follows further down.
    if (!std::isfinite(p.localX) || !std::isfinite(p.localY) || !std::isfinite(p.localZ) ||
        !(p.localX >= -64.0f && p.localX < 64.0f && p.localZ >= -64.0f && p.localZ < 64.0f)) {
        return Fail(message, "Invalid player local position");
    }
    TileCoord scratch;
    // Two opposite corners are enough: if the tiles at -1, -1 and 1, 1 both fit the coordinate
    // type, so do the other neighbours. The sums themselves are not used.
    if (!TileCoord::CheckedAdd(p.Tile(), {-1, -1}, scratch) || !TileCoord::CheckedAdd(p.Tile(), {1, 1}, scratch))
        return Fail(message, "Player tile cannot contain a full neighborhood");
    // Only tiles whose centre lies on the map are ever loaded, so a player
    // on any other tile could never be stood on ground again.
    WorldPosition tileCentre;
    // The local offsets keep their defaults, so the map test is made for the tile and not for the
    // exact spot where the player stands.
    tileCentre.tileX = p.tileX;
    tileCentre.tileZ = p.tileZ;
    if (!MacroMapUV(tileCentre)) return Fail(message, "Player tile outside the continent");
    if (std::fabs(p.localY) > kMaxPlayerHeight) return Fail(message, "Player height outside any ground");
    // NaN compares false with any limit, so the bounds alone would let it through; the isfinite
    // tests are what refuse it.
    if (!std::isfinite(game.playerYaw) || std::fabs(game.playerYaw) > kMaxPlayerYawDegrees ||
        !std::isfinite(game.playerPitch) || std::fabs(game.playerPitch) > 85.0f)
        return Fail(message, "Invalid player orientation");
    if (game.worldState.size() > kMaxWorldStateOverrides) return Fail(message, "Too many overrides");
    for (const auto& [key, state] : game.worldState) {
        if (key == 0 || state.kind < 1 || state.kind > 3) return Fail(message, "Invalid override record");
    }
    return true;
}

bool Checker::Creatures() {
    if (game.creaturePlacements.size() > SavedGame::kMaxCreaturePlacements)
        return Fail(message, "Too many creature states");
    // Insertion fails for a key already seen, which turns the set into the duplicate test. The
    // size limit above comes first, so an oversized list is refused before the set grows.
    std::unordered_set<uint64_t> seen;
    for (const CreaturePlacement& c : game.creaturePlacements) {
        if (c.key == 0 || !seen.insert(c.key).second) return Fail(message, "Invalid or duplicate creature ID");
        if (!c.position.IsValidPlacement()) return Fail(message, "Invalid creature position");
        if (!std::isfinite(c.yaw)) return Fail(message, "Invalid creature yaw");
    }
    return true;
}

bool Checker::Items() {
    // The store must be restored first, because the inventory, the world items and the equipment
    // below all refer to its instances by id.
    if (!store.Restore(game.items, game.nextItemId, items, message)) return false;
    Inventory inventory(store);
    if (!inventory.Restore(game.inventory, message)) return false;
    if (game.worldItems.size() > SavedGame::kMaxWorldItems) return Fail(message, "Too many world items");
    for (const InventoryEntry& entry : game.inventory) {
        located.insert(entry.id);
        inventoryIds.insert(entry.id);
    }
    for (const WorldItemRecord& item : game.worldItems) {
        // The insert fails when the id is already carried or already lies elsewhere in the world.
        // An item 42 found both in the inventory and in this list is refused here.
        if (store.Find(item.id) == nullptr || !located.insert(item.id).second || !item.position.IsValidPlacement())
            return Fail(message, "Invalid, duplicate or multiply located world item");
    }
    Equipment equipment;
    if (!equipment.Assign(game.equipment, store, items, message)) return false;
    for (const EquipmentEntry& entry : game.equipment) {
        // Equipment adds nothing to located: a worn item already has its place through its
        // inventory entry and must not be counted as a second one.
        if (!inventoryIds.contains(entry.id)) return Fail(message, "Equipped item must belong to player inventory");
    }
    return true;
}

bool Checker::Stats() {
    if (game.clockDay < 0 || game.clockSecond > kSecondsPerDay - 1) return Fail(message, "Invalid game time");
    if (game.factionMembership > SavedGame::kMaxFactionMembership)
        return Fail(message, "Invalid faction hostility flags");
    if (!game.economy.IsValid()) return Fail(message, "Invalid economic or survival state");
    // Looks at carried items only. Gold lying in the world or in a container may still be an item.
    for (const InventoryEntry& entry : game.inventory) {
        const ItemInstance* item = store.Find(entry.id);
        if (item != nullptr && item->definitionId == "gold") return Fail(message, "Player Gold must be a stat");
    }
    if (game.hasCharacter && !ValidateCharacterProfile(game.character, message, false)) return false;
    const PlayerVitals& v = game.vitals;
    // A pool may be empty but its maximum may not be 0: 0 of 50 and 50 of 50 pass, 51 of 50 and 0
    // of 0 fail.
    auto pool = [](int32_t current, int32_t maximum) {
        return maximum >= 1 && maximum <= 1000000 && current >= 0 && current <= maximum;
    };
    auto legacy = [](int32_t value) { return value >= 1 && value <= 1109; };
    if (!pool(v.mana, v.maxMana) || !pool(v.fatigue, v.maxFatigue) || !pool(v.health, v.maxHealth) ||
        !legacy(v.strength) || !legacy(v.endurance) || !legacy(v.agility)) {
        return Fail(message, "Invalid player stats");
    }
    return true;
}

bool Checker::Spells() {
    const auto isPower = [](uint32_t id) {
        return id == static_cast<uint32_t>(kSecondLifePowerSpellId) || id == static_cast<uint32_t>(kOpenPowerSpellId);
    };
    // Tested on the saved list before the copy below is extended, since that copy may rightly hold
    // the powers.
    if (std::any_of(game.spellbook.begin(), game.spellbook.end(), isPower))
        return Fail(message, "Powers cannot be learned spells");
    // A working copy of what the player can cast, learned or not. The selected spell may be a
    // power or come from a worn item, so it is checked against this copy; the saved spellbook
    // stays as it is.
    std::vector<uint32_t> book = game.spellbook;
    auto add = [&book](uint32_t id) {
        // IsValidSpellbook refuses duplicates, so an id already present is skipped. Without this,
        // a player who learned spell 8 and also wears a healing_use item would fail.
        if (std::find(book.begin(), book.end(), id) == book.end()) book.push_back(id);
    };
    if (game.hasCharacter) {
        if (game.character.power == 7) add(static_cast<uint32_t>(kSecondLifePowerSpellId));
        if (game.character.power == 4) add(static_cast<uint32_t>(kOpenPowerSpellId));
    }
    // Items grant their spells through their enchantment, as casting does.
    for (const EquipmentEntry& entry : game.equipment) {
        const ItemInstance* item = store.Find(entry.id);
        if (item == nullptr) continue;
        if (item->enchantmentId == "healing_use") add(8);
        if (item->enchantmentId == "opening_use") add(9);
    }
    if (!IsValidSpellbook(book, game.selectedSpell)) return Fail(message, "Invalid spellbook");
    return true;
}

// Deer and rabbits have 30 at any tier; other kinds take their health from the profile of that
// level. The kind is cast unchecked, so the caller must have tested its range, as WildlifeChange
// does.
int32_t FullHealth(uint8_t kind, int32_t tier) {
    if (kind == kKindDeer || kind == kKindRabbit) return 30;
    return CreatureProfileAtLevel(static_cast<CreatureKind>(kind), tier).health;
}

// The accepted slots come in separate ranges and the gaps between them are refused: 7 passes and 8
// fails, 515 passes and 516 fails.
bool SpawnIndexOfHuman(uint32_t slot) {
    return slot <= 7 || (slot >= 256 && slot <= 257) || (slot >= 512 && slot <= 515) ||
           (slot >= 4096 && slot <= 65535);
}

bool Checker::WildlifeChange(const CreatureStateRecord& c) {
    // The emplace stands last so that a record enters the index only after its other basic tests
    // have passed. It also fails on a key that an earlier record has used.
    if (c.key == 0 || !c.position.IsValidPlacement() || !std::isfinite(c.yaw) || c.health < 0 ||
        c.kind > kMaxCreatureKind || !changes.emplace(c.key, &c).second) {
        return Fail(message, "Invalid creature change");
    }
    if (c.level < 0 || c.level > 5 || !std::isfinite(c.strengthPercentage) || c.strengthPercentage < 0.0f ||
        c.strengthPercentage > 100.0f) {
        return Fail(message, "Invalid creature health");
    }
    const int32_t full = FullHealth(c.kind, c.level);
    // At level 0 full health is refused as well: a level 0 deer passes with 29 and fails with 30,
    // while a level 1 deer passes with 30.
    if (c.health > full || (c.level == 0 && c.health == full)) return Fail(message, "Invalid creature health");

    const uint64_t building = c.spaceId;
    // A dungeon creature also has spaceId 0 and space kind 0 here; dungeonId alone tells where it
    // is.
    if (c.kind != kKindHuman && building == 0 && c.spaceKind != 0) return Fail(message, "Unexpected creature space");
    if (c.kind == kKindHuman) {
        // The key is made from the home and not from the building the person is in now, so someone
        // recorded away from home keeps the same identity. Without a home, the present building
        // stands in for it.
        const uint64_t home = c.homeBuilding != 0 ? c.homeBuilding : building;
        // A boat operator's or carriage driver's key comes from its travel
        // stop, which a saved game does not hold: as person 0 of its home
        // with an odd key it passes here, and the load checks it against the
        // world's population.
        const bool operatorKey = c.slot == 0 && (c.key & 1u) != 0;
        // A human needs a building id even with space kind 0. Container relies on this when it
        // works out where the corpse must lie.
        if (building == 0 || c.dungeonId != 0 || c.dungeonEncounterNumber != 0 || !SpawnIndexOfHuman(c.slot) ||
            (c.key != HumanIdentityHash(home, c.slot) && !operatorKey) || c.spaceKind > 1) {
            return Fail(message, "Invalid human identity or space");
        }
        return true;
    }
    if (building == 0 && c.dungeonId == 0) {
        // Each kind has its own base, 256 apart, so two kinds on one tile never hash the same
        // number. Rabbit slot 5 becomes 773, and slot 6 is over the limit. A kind without a case
        // keeps limit 0 and is refused.
        uint64_t base = 0;
        uint32_t limit = 0;
        switch (c.kind) {
            case kKindDeer: base = 256, limit = 6; break;
            case kKindWolf: base = 512, limit = 2; break;
            case kKindRabbit: base = 768, limit = 6; break;
            case kKindBear: base = 1024, limit = 1; break;
            case kKindRat: base = 1280, limit = 2; break;
            default: break;
        }
        // The tile comes from the recorded position, so that position must lie on the tile the key
        // was made for.
        if (limit == 0 || c.dungeonEncounterNumber != 0 || c.slot >= limit ||
            c.key != WildlifeCreatureKey(game.seed, c.position.Tile(), c.slot + base)) {
            return Fail(message, "Invalid exterior creature identity");
        }
        return true;
    }
    // Here dungeonId is not 0, as the case with neither building nor dungeon has returned above.
    if (building == 0) {
        if (c.dungeonEncounterNumber < 1 || c.dungeonEncounterNumber > 16384 || c.slot > 3 ||
            c.key != GhostCreatureId(c.dungeonId, c.dungeonEncounterNumber, c.slot)) {
            return Fail(message, "Invalid dungeon creature identity: id=" + std::to_string(c.key) +
                                     " dungeon=" + std::to_string(c.dungeonId) +
                                     " module=" + std::to_string(c.dungeonEncounterNumber) +
                                     " slot=" + std::to_string(c.slot));
        }
        return true;
    }
    // What remains is a creature other than a human inside a building. It is accepted only if a
    // guild basement quest aimed at that building names its key. The quests have not been
    // validated yet at this point, so they are only searched.
    bool listed = false;
    for (const Quest& quest : game.quests.quests) {
        if (quest.kind != kContractGuildBasement || quest.targetId != building) continue;
        const auto& keys = quest.designatedCreatures;
        if (std::find(keys.begin(), keys.end(), c.key) != keys.end()) {
            listed = true;
            break;
        }
    }
    if (!listed || c.dungeonId != 0 || c.dungeonEncounterNumber != 0 || c.slot != 0 || c.spaceKind != 1)
        return Fail(message, "Invalid basement encounter");
    return true;
}

bool Checker::Container(const SavedContainer& c, std::unordered_set<uint64_t>& containerIds) {
    if (c.id == 0 || !containerIds.insert(c.id).second || c.kind > kContainerMerchant ||
        !c.position.IsValidPlacement() || c.spaceKind > kSpaceDungeon || (c.spaceId == 0) != (c.spaceKind == 0)) {
        return Fail(message, "Invalid container identity or space");
    }
    // A chest's owner has the same range, 1 to 16384, as a dungeon creature's encounter number.
    if (c.kind == kContainerChest && (c.spaceKind != kSpaceDungeon || c.owner < 1 || c.owner > 16384))
        return Fail(message, "Invalid treasure ownership");
    // The id is derived from the owner and ids may not repeat, so one owner cannot have two
    // stocks.
    if (c.kind == kContainerMerchant &&
        (c.spaceKind != kSpaceBuilding || c.owner == 0 || c.id != MerchantStockKey(c.owner))) {
        return Fail(message, "Invalid merchant identity");
    }
    // The owner is looked up among the creature changes, so those must have been indexed before
    // the first container is checked.
    if (c.kind == kContainerCorpse) {
        const auto it = changes.find(c.owner);
        const CreatureStateRecord* creature = it == changes.end() ? nullptr : it->second;
        bool ok = creature != nullptr && creature->health == 0 && c.id == CorpseContainerId(c.owner);
        if (ok) {
            const uint64_t building = creature->spaceId;
            // Works out the corpse's space from the creature. With building 7 and space kind 1 it
            // is kind 1, id 7; with building 7 and space kind 0 it is kind 0, id 0; with no
            // building and dungeon 12 it is kind 2, id 12.
            const uint8_t spaceKind = building != 0 ? creature->spaceKind : (creature->dungeonId != 0 ? 2 : 0);
            const uint64_t spaceId =
                building != 0 ? (creature->spaceKind == 1 ? building : 0) : creature->dungeonId;
            const WorldPosition& a = c.position;
            const WorldPosition& b = creature->position;
            // The positions are compared without tolerance: the container must carry the very
            // coordinates of the creature record.
            ok = c.spaceKind == spaceKind && c.spaceId == spaceId && a.tileX == b.tileX && a.tileZ == b.tileZ &&
                 a.localX == b.localX && a.localY == b.localY && a.localZ == b.localZ;
        }
        if (!ok) return Fail(message, "Invalid corpse ownership");
    }
    Inventory contents(store);
    if (!contents.Restore(c.contents, message)) return false;
    // An id found here is already carried, lying in the world or held by an earlier container. The
    // ids are added in a second loop, so a refused container leaves located unchanged.
    for (const InventoryEntry& entry : c.contents) {
        if (located.contains(entry.id)) return Fail(message, "Multiply owned container item");
    }
    for (const InventoryEntry& entry : c.contents) located.insert(entry.id);
    return true;
}

bool Checker::Quests() {
    if (!game.quests.Validate(message)) return false;
    // The quantity must be exactly 1, so a stack never counts as a quest object.
    auto isItem = [this](uint64_t id, std::string_view definition) {
        const ItemInstance* item = store.Find(id);
        return item != nullptr && item->definitionId == definition && item->quantity == 1;
    };
    for (const Quest& quest : game.quests.quests) {
        for (const QuestStage& stage : quest.stages) {
            for (const QuestObjective& objective : stage.objectives) {
                if (items.Find(objective.itemId) == nullptr) return Fail(message, "Unknown quest item definition");
                // A parcel must be in the player's inventory; one left in a container or on the
                // ground fails, even if the item itself is right.
                if (objective.carriedItemId != 0) {
                    if (!inventoryIds.contains(objective.carriedItemId) ||
                        !isItem(objective.carriedItemId, "quest_parcel")) {
                        return Fail(message, "Missing owned quest parcel");
                    }
                } else if (objective.kind == kObjectiveDeliver && !objective.done &&
                           quest.state == QuestState::Active) {
                    return Fail(message, "Active delivery missing parcel");
                }
            }
        }
    }
    // Proofs and bound objects need not be carried: they must exist in the store with the right
    // definition, wherever they lie.
    for (const Quest& quest : game.quests.quests) {
        for (const auto& [proof, creature] : quest.issuedProofs) {
            if (!isItem(proof, "quest_proof")) return Fail(message, "Missing bound bounty proof");
        }
        // An id of 0 means nothing is bound. A temple relic contract needs a quest_relic, any
        // other kind quest_papers.
        if (quest.boundItemId != 0 &&
            !isItem(quest.boundItemId, quest.kind == kContractTempleRelic ? "quest_relic" : "quest_papers")) {
            return Fail(message, "Missing bound quest object");
        }
    }
    return true;
}

}  // namespace

// Spells passes a book extended with granted spells, so those count towards the size limit too.
// Selecting 0 is accepted with any valid book, even an empty one.
bool IsValidSpellbook(const std::vector<uint32_t>& spells, uint32_t selected) {
    if (spells.size() > SavedGame::kMaxSpellbook) return false;
    std::set<uint32_t> seen;
    for (uint32_t id : spells) {
        // The upper bound must be tested before the cast, as a larger id would not fit the signed
        // type that FindSpell takes.
        if (id > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
            FindSpell(static_cast<int32_t>(id)) == nullptr || !seen.insert(id).second) {
            return false;
        }
    }
    return selected == 0 || seen.contains(selected);
}

bool SavedGame::Validate(std::string& message, const ItemRegistry& items) const {
    // The values follow the order of Checker's members; the four empty ones are the store, the two
    // id sets and the creature index.
    Checker check{*this, items, message, {}, {}, {}, {}};
    if (!check.Header() || !check.Player() || !check.Creatures() || !check.Items() || !check.Stats() ||
        !check.Spells()) {
        return false;
    }
    if (creatureStates.size() > kMaxCreatureStates || containers.size() > kMaxContainers)
        return Fail(message, "Too many wildlife or container changes");
    for (const CreatureStateRecord& change : creatureStates)
        if (!check.WildlifeChange(change)) return false;
    std::unordered_set<uint64_t> containerIds;
    for (const SavedContainer& container : containers)
        if (!check.Container(container, containerIds)) return false;
    // Container made sure that a corpse belongs to a dead creature; this is the other direction. A
    // creature with nothing left to loot still needs its container record.
    for (const CreatureStateRecord& change : creatureStates) {
        if (change.health == 0 && !containerIds.contains(CorpseContainerId(change.key)))
            return Fail(message, "Dead creature missing corpse container");
    }
    // An id counts once in located however it was placed, so 10 stored items against 9 located ids
    // leave one that lies nowhere.
    if (check.store.Size() != check.located.size()) return Fail(message, "Orphan item has no location");
    if (!check.Quests()) return false;
    // Removes text the caller may have left in the string, so an empty message goes with success.
    message.clear();
    return true;
}

}  // namespace vantrel
