/*
 * Flattens a SavedGame into one run of bytes with a fixed field order. SerializeSavedGame settles
 * everything that can be refused first, then sends the record through a ByteWriter into a local
 * buffer: the untagged core records, the tagged blocks, two version bytes and a checksum. The core
 * has no markers between its fields, so a reader must take them in exactly this order and width.
 * Reordering or resizing one field shifts everything after it.
 */
#include "save/writer/save_writer.h"

#include "core/math/angles.h"
#include "save/format/save_bytes.h"
#include "save/format/save_layout.h"

namespace vantrel {
namespace {

// Borrows the vector it appends to, which must outlive it. Nothing here checks that a value fits
// the method's width; Validate and the size checks have to settle that beforehand.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint64_t v) { AppendLittleEndian(out_, v, 1); }
    void U16(uint64_t v) { AppendLittleEndian(out_, v, 2); }
    void U32(uint64_t v) { AppendLittleEndian(out_, v, 4); }
    void U64(uint64_t v) { AppendLittleEndian(out_, v, 8); }
    // The cast keeps the bit pattern, so -1 is stored as FF FF FF FF and casting back to int32_t
    // restores it.
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void F32(float v) { AppendFloatLE(out_, v); }
    void Bytes(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    // Takes 28 bytes: two 8-byte tile numbers and three 4-byte floats.
    void Position(const WorldPosition& p) {
        I64(p.tileX);
        I64(p.tileZ);
        F32(p.localX);
        F32(p.localY);
        F32(p.localZ);
    }

private:
    std::vector<uint8_t>& out_;
};

// Writes no count; the caller puts it in front, two bytes wide for `skills` but one for
// `legacySkills`. The map yields ascending ids, so equal skills give equal bytes.
void WriteSkills(ByteWriter& w, const std::map<SkillId, SkillState>& skills) {
    for (const auto& [id, skill] : skills) {
        w.U16(id);
        w.U8(static_cast<uint32_t>(skill.level));
        w.F32(skill.practice);
    }
}

// Decides whether the economy block is left out, so these numbers must equal what a load assumes
// without it. The comparison is exact: hunger 99.5 alone is enough to have the block written.
bool IsDefaultEconomy(const EconomyState& e) {
    return e.gold == 0 && e.hunger == 100.0f && e.sleep == 100.0f && e.carryCapacity == 60.0f &&
           e.starvationRemainder == 0.0f && e.bedRentals.empty();
}

// The part present in each file. An empty list still costs its four-byte count of 0, because the
// next field is found only by counting through this one.
void WriteRecords(ByteWriter& w, const SavedGame& g) {
    w.Bytes(kSaveMagic);
    w.U32(g.saveVersion);
    w.U32(g.worldGenerationVersion);
    w.U64(g.seed);
    w.Position(g.playerPosition);
    w.F32(g.playerYaw);
    w.F32(g.playerPitch);

    w.U32(g.worldState.size());
    for (const auto& [key, state] : g.worldState) {
        w.U64(key);
        w.U8(state.kind);
        w.U8(state.flag ? 1 : 0);
    }
    w.U32(g.creaturePlacements.size());
    for (const CreaturePlacement& c : g.creaturePlacements) {
        w.U64(c.key);
        w.Position(c.position);
        w.F32(NormalizeDegrees(c.yaw));
    }
    w.U64(g.nextItemId);
    w.U32(kSavedInventoryCapacity);
    w.U32(g.items.size());
    for (const ItemInstance& item : g.items) {
        w.U64(item.id);
        w.U32(item.quantity);
        w.U32(item.definitionId.size());
        w.Bytes(item.definitionId);
    }
    w.U32(g.inventory.size());
    for (const InventoryEntry& entry : g.inventory) {
        w.U32(entry.slot);
        w.U64(entry.id);
    }
    w.U32(g.worldItems.size());
    for (const WorldItemRecord& item : g.worldItems) {
        w.U64(item.id);
        w.Position(item.position);
    }
    // The vitals are split: mana and fatigue go here, health and the attributes only after the
    // equipment.
    const PlayerVitals& v = g.vitals;
    w.I32(v.mana);
    w.I32(v.maxMana);
    w.I32(v.fatigue);
    w.I32(v.maxFatigue);
    w.U32(g.spellbook.size());
    for (uint32_t spell : g.spellbook) w.U32(spell);
    w.U32(g.selectedSpell);
    w.U8(g.weaponDrawn ? 1 : 0);

    w.U32(g.equipment.size());
    for (const EquipmentEntry& entry : g.equipment) {
        w.U8(entry.slot);
        w.U64(entry.id);
    }
    w.I32(v.health);
    w.I32(v.maxHealth);
    w.I32(v.strength);
    w.I32(v.endurance);
    w.I32(v.agility);
    w.I64(g.clockDay);
    w.U32(g.clockSecond);

    w.U8(g.spaceKind);
    w.U64(g.spaceId);
    // Item positions went out above without their space; those with a nonzero key now get a second
    // list. The count precedes its entries, hence the extra pass, and both loops must apply the
    // same test. With five items, two of them in a space, this writes 2 and two id and key pairs.
    size_t located = 0;
    for (const WorldItemRecord& item : g.worldItems) located += item.spaceKey != 0 ? 1 : 0;
    w.U32(located);
    for (const WorldItemRecord& item : g.worldItems) {
        if (item.spaceKey == 0) continue;
        w.U64(item.id);
        w.U64(item.spaceKey);
    }

    w.U32(g.creatureStates.size());
    for (const CreatureStateRecord& c : g.creatureStates) {
        w.U64(c.key);
        w.U32(c.slot);
        w.Position(c.position);
        w.F32(c.yaw);
        w.I32(c.health);
        w.U8(c.kind);
        w.U64(c.dungeonId);
        w.U32(c.dungeonEncounterNumber);
        w.U64(c.spaceId);
        w.U8(c.spaceKind);
        w.U64(c.homeBuilding);
        w.U8(static_cast<uint32_t>(c.level));
        w.F32(c.strengthPercentage);
    }
    w.U32(g.containers.size());
    // Contents name items by slot and id only; quantity and definition stand in the item list
    // above.
    for (const SavedContainer& c : g.containers) {
        w.U64(c.id);
        w.U8(c.kind);
        w.U64(c.owner);
        w.U8(c.spaceKind);
        w.U64(c.spaceId);
        w.Position(c.position);
        w.U32(c.contents.size());
        for (const InventoryEntry& entry : c.contents) {
            w.U32(entry.slot);
            w.U64(entry.id);
        }
    }
}

// Each block starts with its tag and is omitted entirely when it has nothing to say, so the tag
// alone tells a reader which one follows.
void WriteEconomyFactionCharacter(ByteWriter& w, const SavedGame& g) {
    const EconomyState& e = g.economy;
    if (!IsDefaultEconomy(e)) {
        w.Bytes(kTagEconomy);
        w.U64(e.gold);
        w.F32(e.hunger);
        w.F32(e.sleep);
        w.F32(e.carryCapacity);
        w.F32(e.starvationRemainder);
        w.U32(e.bedRentals.size());
        for (const auto& [key, date] : e.bedRentals) {
            w.U64(key);
            w.I64(date.day);
            w.U32(date.second);
        }
    }
    if (g.factionMembership != 0) {
        w.Bytes(kTagFaction);
        w.U16(g.factionMembership);
    }
    if (g.hasCharacter) {
        const CharacterProfile& p = g.character;
        w.Bytes(kTagCharacter);
        w.U8(p.gender);
        w.U16(p.identitySign);
        w.U16(p.power);
        w.U16(p.timeAffinity);
        // No count is written for the attributes, nor for the credits below, so their number is
        // part of the format.
        for (int32_t attribute : p.attributes) w.U8(static_cast<uint32_t>(attribute));
        w.F32(p.runningRemainder);
        w.U16(p.skills.size());
        WriteSkills(w, p.skills);
        for (float credit : p.attributeCredits) w.F32(credit);
        w.U8(p.legacySkills.size());
        WriteSkills(w, p.legacySkills);
        w.U32(static_cast<uint32_t>(p.earnedGrowth));
        w.U8(p.growthProvenance ? 1 : 0);
        // The length has a single byte, so a name can take at most 255 bytes, not characters.
        w.U8(p.name.size());
        w.Bytes(p.name);
    }
}

}  // namespace

bool SerializeSavedGame(const SavedGame& game, std::vector<uint8_t>& out, std::string& message,
                        const ItemRegistry& items) {
    if (!game.Validate(message, items)) return false;
    // Both texts are built before the buffer, so an oversized one is refused early. A text of
    // exactly the limit still passes.
    const std::string quests = game.quests.WriteText();
    if (quests.size() > kMaxSaveTextBytes) {
        message = "Quest save size limit reached";
        return false;
    }
    std::string refinement;
    const bool writeRefinement = !RefinementState::IsDefault(game.refinement);
    if (writeRefinement) {
        refinement = RefinementState::WriteText(game.refinement);
        if (refinement.size() > kMaxSaveTextBytes) {
            message = "Refinement state too large";
            return false;
        }
    }

    std::vector<uint8_t> bytes;
    // Only an estimate to spare reallocations. 83 is the exact size of a creature state and 36 of
    // a world item (8 for the id, 28 for the position); 64 per item allows for its texts.
    bytes.reserve(4096 + quests.size() + refinement.size() + 64 * game.items.size() +
                  83 * game.creatureStates.size() + 36 * game.worldItems.size());
    ByteWriter w(bytes);
    WriteRecords(w, game);
    WriteEconomyFactionCharacter(w, game);

    w.Bytes(kTagQuests);
    w.U32(quests.size());
    w.Bytes(quests);

    size_t magic = 0;
    // The conditional applies to the whole "or", so an item with both a key number and an
    // enchantment counts once. The skip in the loop below is the exact opposite of this test and
    // must stay so, or the count would not match the entries.
    for (const ItemInstance& item : game.items) magic += item.keyNumber != 0 || !item.enchantmentId.empty() ? 1 : 0;
    if (magic != 0) {
        w.Bytes(kTagMagic);
        w.U32(magic);
        for (const ItemInstance& item : game.items) {
            if (item.keyNumber == 0 && item.enchantmentId.empty()) continue;
            w.U64(item.id);
            w.U64(item.keyNumber);
            w.F32(item.charge);
            w.U8(item.enchantmentId.size());
            w.Bytes(item.enchantmentId);
        }
    }
    if (writeRefinement) {
        w.Bytes(kTagRefinement);
        w.U32(refinement.size());
        w.Bytes(refinement);
    }
    w.U8(game.dungeonLayoutVersion);
    w.U8(game.macroWorldVersion);
    // The hash is computed before its own bytes are appended, so it covers everything but itself:
    // 1000 bytes of content make a 1008-byte file. Anything added to the format must be written
    // above this line.
    w.U64(Fnv1a64(bytes.data(), bytes.size()));
    out = std::move(bytes);
    message.clear();
    return true;
}

}  // namespace vantrel
