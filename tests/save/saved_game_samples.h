/*
 * Builds the SavedGame values that the save tests write, read and compare. TypicalSave is the
 * base: it makes its items in an ItemStore, spreads them over inventory, world and containers, and
 * adds SampleRefinement. NearLimitSave enlarges that game, and SaveForVersion trims it to what an
 * older format holds, taking the character sheet from LegacyCharacter. Records refer to one
 * another by ids and derived keys, so a change to a seed, slot or tile has to be carried to the
 * places that use it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "actors/creatures/creature_kind.h"
#include "rules/items/item_registry.h"
#include "session/records/record_identities.h"
#include "session/records/saved_game.h"
#include "town/services/merchant_stock.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/settlement/population/settlement_population.h"
#include "tests/rules/item_test_support.h"
#include "tests/town/quests/quest_test_support.h"

namespace vantrel::testing {

// The seed goes into campsite and wildlife keys and into the discovery and standing records. The
// building and dungeon ids likewise recur in creature, container and item records, so they are
// shared here and not written out again.
inline constexpr uint64_t kSampleSeed = 0x5EED1234ABCDull;
inline constexpr uint64_t kSampleBuilding = 4242;
inline constexpr uint64_t kSampleDungeon = 777;

// Creates an instance in `store` and returns its id; fails the test program
// loudly when the catalogue refuses it.
inline uint64_t AddItem(ItemStore& store, const std::string& definition, uint32_t quantity = 1) {
    std::string error;
    // An id of 0 means that the catalogue refused the item, and `error` then holds the reason.
    // Throwing keeps a bad sample from turning up later as a puzzling parse failure.
    const uint64_t id = store.Create(GameItems(), definition, quantity, error);
    if (id == 0) throw std::runtime_error("sample item " + definition + ": " + error);
    return id;
}

// A refinement state with every section filled, valid for kSampleSeed.
inline RefinementState SampleRefinement(uint64_t seed = kSampleSeed) {
    RefinementState r;
    r.verticalSpeed = -3.25f;
    r.levitationTimer = 2.5f;
    r.slowfallTimer = 1.0f;
    r.alarmTimer = 3.0f;
    r.alarmBuilding = kSampleBuilding;
    r.alarmSettlement = 3;
    r.actorVitals[0xAC7] = {2.0f, 3.5f, 0.5f, 50.0f, 7};
    r.actorVitals[0xAC8] = {0.0f, 1.0f, 0.25f, 100.0f, 0};
    r.dispatchedGuards[0x6A1] = {kSampleBuilding, true, {1, -2, 3.5f, 4.0f, -5.5f}};
    r.fleeingCivilians = {9, 10};
    r.civilianAppearances[9] = "townsman_a";
    r.horse.stable = kSampleBuilding;
    r.horse.index = 1;
    // The horse's id is computed from its stable and index, so both must be set first.
    r.horse.id = StableHorseId(r.horse.stable, r.horse.index);
    r.horse.position = {1, 1, 3.0f, 2.0f, 4.0f};
    r.horse.yaw = 90.0f;
    Campsite camp;
    camp.number = 1;
    camp.position = {2, 2, 10.0f, 3.0f, -7.0f};
    camp.startDay = 4;
    camp.startSecond = 80000;
    camp.endDay = 5;
    // The camp lasts twelve hours and runs past midnight: 80000 + 43200 = 123200, less the 86400
    // seconds of a day, is second 36800 of day 5.
    camp.endSecond = 80000 + 43200 - 86400;
    // The map key comes from the seed and the camp's number, so it has to be built with the same
    // number as camp.number. The next id, 2, stays above the one already given out.
    r.camps.campsites[CampsiteKey(seed, 1)] = camp;
    r.camps.nextCampsiteId = 2;
    r.camps.campBeds = {77};
    r.discovery.seed = seed;
    r.discovery.discovered = {101, 102};
    r.standing.header = seed;
    r.standing.joinedOrganisations = {1};
    r.standing.organisationReputation = {{1, 12}, {2, -4}};
    r.standing.personReputation = {{5001, 30}};
    r.standing.actorLimitedAttacks = {{6001, 3}};
    r.standing.harvestedFlowers = {7001, 7002};
    r.stance.sneaking = true;
    r.stance.eyeHeight = 1.2f;
    r.breathAndUtility.waterBreathingSeconds = 10.0f;
    r.breathAndUtility.wardMagnitude = 5.0f;
    r.breathAndUtility.wardSeconds = 30.0f;
    RefinementValues& v = r.values;
    v.migrated = true;
    v.allySeconds = 30.5f;
    v.allyStrength = 5;
    v.merchantRestock[31] = {1234.5, 2};
    // 0.1 has no exact binary form. A text form that drops digits would bring back a slightly
    // different number.
    v.chestRenewal[32] = {0.1, 1};
    v.flowerRegrowth[33] = 98765.4321;
    v.dungeonVisits[34] = {-1.0, 0};
    v.storedQuantities[35] = 4;
    v.contractSiteRenewals[36] = 0;
    v.jail.cases[3] = {JailCaseState::Resisted, 2, 0, 4};
    v.jail.nextCaseSerial = 5;
    v.jail.peakSkillLevels[12] = 40;
    v.effectTimers.timers[0] = {true, false, 0.75};
    r.signs.readyTime = 1000.5;
    r.signs.runSeconds = 4.0f;
    r.signs.bonusPoints = 2;
    r.signs.temporaryHealth = 10;
    return r;
}

// A game as play leaves it: a character with a healing ring worn, items in
// the inventory, the world and three kinds of container, remembered
// creatures of every identity kind, an active delivery, an economy and a
// filled refinement state. Passes SavedGame::Validate.
inline SavedGame TypicalSave() {
    SavedGame g;
    g.seed = kSampleSeed;
    g.playerPosition = {2, 3, 10.0f, 5.0f, -20.0f};
    g.playerYaw = 45.0f;
    g.playerPitch = -10.0f;
    g.worldState = {{11, {1, false}}, {12, {2, true}}, {13, {3, false}}};
    g.creaturePlacements = {{0xBEEF, {4, 4, 1.0f, 2.0f, 3.0f}, 270.0f}, {0xBEF0, {-4, 4, -1.0f, 2.0f, 3.0f}, 0.5f}};

    // The store hands out the ids that the rest of the save refers to. Its contents are taken over
    // with Snapshot once the ten items exist, and NextId keeps later ids clear of them.
    ItemStore store;
    const uint64_t sword = AddItem(store, "iron_sword");
    const uint64_t ring = AddItem(store, "ring_healing");
    const uint64_t potions = AddItem(store, "health_potion", 3);
    const uint64_t key = AddItem(store, "lock_key");
    const uint64_t parcel = AddItem(store, "quest_parcel");
    const uint64_t bread = AddItem(store, "bread", 5);
    const uint64_t amulet = AddItem(store, "amulet");
    const uint64_t hide = AddItem(store, "wolf_hide");
    const uint64_t gem = AddItem(store, "gem", 2);
    const uint64_t goblet = AddItem(store, "goblet");
    g.items = store.Snapshot();
    // Create takes no key number, so it is set on the snapshot.
    for (ItemInstance& item : g.items)
        if (item.id == key) item.keyNumber = 0x10C4;
    g.nextItemId = store.NextId();
    // Slots 3 and 4 are left empty on purpose of the sample: entries carry their own slot number,
    // and a gap must survive. Sword and ring are listed here and again as equipment, both by the
    // same id.
    g.inventory = {{0, sword}, {1, ring}, {2, potions}, {5, key}, {6, parcel}};
    g.equipment = {{kEquipmentSlotMainHand, sword}, {kEquipmentSlotRing, ring}};
    // Bread lies in the open with space key 0, the amulet inside the sample building. Hide, gem
    // and goblet go into the containers further down, so each item has one resting place.
    g.worldItems = {{bread, {0, 1, 2.0f, 0.5f, 3.0f}, 0}, {amulet, {0, 0, -3.0f, 1.0f, 2.0f}, kSampleBuilding}};

    const WorldPosition deerAt{3, -4, 12.0f, 7.0f, 8.0f};
    CreatureStateRecord deer;
    // The key is derived from the seed, the tile and a number made of the slot plus a multiple of
    // 256: 2 + 256 = 258 here, 1 + 512 = 513 for the wolf. Moving the animal to another tile or
    // slot means deriving it again.
    deer.key = WildlifeCreatureKey(kSampleSeed, deerAt.Tile(), 2 + 256);
    deer.slot = 2;
    deer.position = deerAt;
    deer.yaw = 12.0f;
    deer.health = 20;
    CreatureStateRecord wolf;
    wolf.position = {5, 5, -12.0f, 6.0f, 1.0f};
    // Reads the wolf's position, so the position has to be assigned first.
    wolf.key = WildlifeCreatureKey(kSampleSeed, wolf.position.Tile(), 1 + 512);
    wolf.kind = 1;
    wolf.slot = 1;
    wolf.health = 0;
    CreatureStateRecord ghost;
    ghost.kind = 2;
    ghost.dungeonId = kSampleDungeon;
    ghost.dungeonEncounterNumber = 3;
    ghost.slot = 1;
    // Dungeon, encounter number and slot repeat the fields set above and must match them.
    ghost.key = GhostCreatureId(kSampleDungeon, 3, 1);
    ghost.position = {0, 0, 4.0f, -2.0f, 4.0f};
    ghost.health = 10;
    ghost.level = 2;
    ghost.strengthPercentage = 80.0f;
    CreatureStateRecord townsman;
    townsman.kind = 3;
    townsman.spaceId = kSampleBuilding;
    townsman.spaceKind = 1;
    townsman.slot = 2;
    // A townsman is identified by building and slot, the same values as spaceId and slot above.
    townsman.key = HumanIdentityHash(kSampleBuilding, 2);
    townsman.position = {0, 0, 1.0f, 0.0f, 1.0f};
    townsman.health = 5;
    g.creatureStates = {deer, wolf, ghost, townsman};

    SavedContainer corpse;
    // The wolf has health 0, and this is its body: the container's id and owner both come from the
    // wolf's key, and it lies where the wolf died.
    corpse.id = CorpseContainerId(wolf.key);
    corpse.kind = kContainerCorpse;
    corpse.owner = wolf.key;
    corpse.position = wolf.position;
    corpse.contents = {{0, hide}};
    SavedContainer chest;
    chest.id = 0xC4E57;
    chest.kind = kContainerChest;
    chest.owner = 5;
    chest.spaceKind = 2;
    chest.spaceId = kSampleDungeon;
    chest.position = {0, 0, 6.0f, -2.0f, 6.0f};
    chest.contents = {{3, gem}};
    SavedContainer stock;
    stock.kind = kContainerMerchant;
    stock.owner = 99;
    // The id is derived from the owner, so 99 has to be the same in both lines.
    stock.id = MerchantStockKey(99);
    stock.spaceKind = 1;
    stock.spaceId = kSampleBuilding;
    stock.contents = {{0, goblet}};
    g.containers = {corpse, chest, stock};

    g.vitals = {80, 110, 12, 11, 10, 60, 90, 70, 95};
    g.character.name = "Ysolde";
    g.character.gender = 1;
    g.character.identitySign = 2;
    g.character.power = 7;
    g.character.attributes = {14, 12, 10, 11, 10, 13};
    g.character.skills[kSkillRunning].practice = 3.25f;
    g.character.attributeCredits[1] = 0.5f;
    g.character.earnedGrowth = 3;
    g.character.runningRemainder = 12.5f;
    g.hasCharacter = true;
    g.selectedSpell = 8;
    g.weaponDrawn = true;
    g.clockDay = 12;
    g.clockSecond = 50000;
    g.economy.gold = 1234;
    g.economy.hunger = 80.0f;
    g.economy.sleep = 70.5f;
    g.economy.carryCapacity = 80.0f;
    g.economy.starvationRemainder = 0.25f;
    g.economy.bedRentals[555] = {3, 100};
    Quest delivery = DeliveryQuest();
    g.quests.Add(delivery);
    // Accept finds the quest by id, so Add must come first. The parcel is then written into the
    // log's own quest, because `delivery` was just the source for Add; the id names the parcel in
    // inventory slot 6.
    g.quests.Accept(1, {10, 400});
    g.quests.quests[0].stages[0].objectives[0].carriedItemId = parcel;
    g.refinement = SampleRefinement();
    g.factionMembership = 5;
    g.macroWorldVersion = 4;
    g.dungeonLayoutVersion = 2;
    return g;
}

// TypicalSave grown toward the format's limits where a real game grows: a
// faction standing of megabytes (every harvested flower and remembered
// person), flower regrowth for every flower, and thousands of items lying
// in the world.
inline SavedGame NearLimitSave() {
    SavedGame g = TypicalSave();
    FactionStanding& standing = g.refinement.standing;
    // The old entries go first. Flowers 7001 and 7002 and person 5001 are not among the ids made
    // below, so keeping them would push the sets past their maximum.
    standing.harvestedFlowers.clear();
    standing.personReputation.clear();
    g.refinement.values.flowerRegrowth.clear();
    // Multiplying by a constant spreads the ids out and keeps them distinct, so the set ends up
    // with exactly the maximum number of entries.
    for (uint64_t i = 1; i <= FactionStanding::kMaxHarvestedFlowers; ++i) standing.harvestedFlowers.insert(i * 7919);
    // Reputations run from -100 to 100 and start over: i = 1 gives -99, i = 200 gives 100 and i =
    // 201 gives -100.
    for (uint64_t i = 1; i <= FactionStanding::kMaxPersonReputations; ++i)
        standing.personReputation[i * 104729] = static_cast<int32_t>(i % 201) - 100;
    // The times step by an eighth of a second from 1000000.125 on, which a double holds exactly.
    // The flower ids follow the same rule as in the standing above.
    for (uint64_t i = 1; i <= 262144; ++i) g.refinement.values.flowerRegrowth[i * 7919] = 1e6 + i * 0.125;
    ItemStore store;
    std::string error;
    // The fresh store takes over the existing items and the next id, so the new bread gets ids
    // that no older record uses.
    store.Restore(g.items, g.nextItemId, GameItems(), error);
    for (int i = 0; i < 9000; ++i) {
        // Stack sizes cycle through 1 to 20, and i % 50 with i / 50 gives each stack a tile of its
        // own.
        const uint64_t id = AddItem(store, "bread", 1 + i % 20);
        g.worldItems.push_back({id, {i % 50, i / 50, 1.0f, 2.0f, 3.0f}, 0});
    }
    g.items = store.Snapshot();
    // The list was replaced by the new snapshot, so the key gets the number that TypicalSave gave
    // it once more.
    for (ItemInstance& item : g.items)
        if (item.definitionId == "lock_key") item.keyNumber = 0x10C4;
    g.nextItemId = store.NextId();
    return g;
}

}  // namespace vantrel::testing

namespace vantrel::testing {

// A character sheet as a save of `version` holds it: the skills that
// version's roster had (1 to 13 with the legacy 6 and 7, then 14 to 17, 18
// to 21 from 19, 22 from 28, the roster of 31 after that), at level 5 with a
// little practice.
inline CharacterProfile LegacyCharacter(uint32_t version) {
    CharacterProfile p;
    p.skills.clear();
    // Both ends are included: add(22, 22) adds one skill.
    auto add = [&p](SkillId first, SkillId last) {
        for (SkillId id = first; id <= last; ++id) p.skills[id] = {5, 1.5f};
    };
    add(1, 17);
    if (version >= 19) add(18, 21);
    if (version >= 28) add(22, 22);
    if (version >= 31) {
        // From 31 on these three skills are kept apart as legacy ones. They are copied before
        // being erased, and 21 is there because the step for 19 has run. The roster left after
        // adding 23 and 24 is 1 to 5, 8 to 20 and 22 to 24, 21 skills in all.
        for (SkillId id : {SkillId{6}, SkillId{7}, SkillId{21}}) {
            p.legacySkills[id] = p.skills[id];
            p.skills.erase(id);
        }
        add(23, 24);
    }
    p.attributes = {14, 12, 10, 11, 10, 13};
    p.power = 7;
    // Growth is carried in one of two ways: as a running remainder before 33, as earned growth
    // marked by growthProvenance from 33 on. The other form is left at zero.
    p.runningRemainder = version >= 33 ? 0.0f : 12.5f;
    p.earnedGrowth = version >= 33 ? 8 : 0;
    p.growthProvenance = version >= 33;
    p.name = version >= 36 ? "Ysolde" : "Adventurer";
    return p;
}

// TypicalSave cut down to what a file of `version` can carry: no remembered
// creatures or containers the version cannot identify, no enchanted item
// before the magic block, equipped items outside the inventory before 21,
// and the character sheet of its time.
inline SavedGame SaveForVersion(uint32_t version) {
    SavedGame g = TypicalSave();
    // Removes the item and what refers to it in inventory, equipment and world. Container contents
    // are not touched, so the callers that drop contents remove the container as well. The next
    // item id stays as it was.
    auto dropItem = [&g](uint64_t id) {
        std::erase_if(g.items, [id](const ItemInstance& i) { return i.id == id; });
        std::erase_if(g.inventory, [id](const InventoryEntry& e) { return e.id == id; });
        std::erase_if(g.equipment, [id](const EquipmentEntry& e) { return e.id == id; });
        std::erase_if(g.worldItems, [id](const WorldItemRecord& w) { return w.id == id; });
    };
    // The thresholds add up, as an older version passes through the newer steps too. Version 12
    // loses just the townsman, version 11 also wolf, ghost and corpse, and version 10 the
    // remaining deer, chest and stock.
    if (version < 13) std::erase_if(g.creatureStates, [](const CreatureStateRecord& c) { return c.kind == 3; });
    if (version < 12) {
        std::erase_if(g.creatureStates, [](const CreatureStateRecord& c) { return c.kind != 0; });
        for (const SavedContainer& c : g.containers)
            if (c.kind == kContainerCorpse)
                for (const InventoryEntry& e : c.contents) dropItem(e.id);
        std::erase_if(g.containers, [](const SavedContainer& c) { return c.kind == kContainerCorpse; });
    }
    if (version < 11) {
        g.creatureStates.clear();
        for (const SavedContainer& c : g.containers)
            for (const InventoryEntry& e : c.contents) dropItem(e.id);
        g.containers.clear();
    }
    if (version < 9) {
        for (WorldItemRecord& w : g.worldItems) w.spaceKey = 0;
    }
    if (version < 33) {
        for (CreatureStateRecord& c : g.creatureStates) {
            c.level = 0;
            c.strengthPercentage = 100.0f;
        }
    }
    if (version < 19) {
        // Loops over a copy, because dropItem erases from g.items while the loop runs.
        for (const ItemInstance& item : std::vector<ItemInstance>(g.items))
            if (!item.enchantmentId.empty()) dropItem(item.id);
        for (ItemInstance& item : g.items) item.keyNumber = 0;
        g.selectedSpell = 0;
        // Readers of version 18 refuse override kind 2, so the kinds are brought down to 1.
        for (auto& entry : g.worldState) entry.second.kind = 1;
    }
    if (version < 20) g.refinement = RefinementState();
    if (version < 18) g.quests = QuestLog();
    if (version < 14) g.economy = EconomyState();
    if (version < 15) g.factionMembership = 0;
    if (version < 16) {
        g.hasCharacter = false;
        g.character = CharacterProfile();
    } else {
        g.character = LegacyCharacter(version);
    }
    if (version < 21) {
        // The equipped sword thus leaves inventory slot 0 and stays in the equipment list, still
        // backed by its entry in g.items.
        for (const EquipmentEntry& e : g.equipment)
            std::erase_if(g.inventory, [&e](const InventoryEntry& i) { return i.id == e.id; });
    }
    if (version < 7) {
        g.spellbook = DefaultSpellbook();
        g.selectedSpell = 0;
        g.vitals.mana = g.vitals.maxMana = g.vitals.fatigue = g.vitals.maxFatigue = 100;
    }
    if (version < 8) g.weaponDrawn = false;
    // The spells that 31 and 32 added, missing from the older books.
    if (version < 31) g.spellbook = {1, 2, 3, 4, 5, 6, 7};
    else if (version < 32) g.spellbook = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13};
    if (version < 26) g.dungeonLayoutVersion = 1;
    if (version < 27) g.macroWorldVersion = 1;
    return g;
}

}  // namespace vantrel::testing
