/*
 * Turns a SavedGame into the bytes of a chosen older save version. Build walks the record once in
 * file order and appends to a single buffer through the small writers at the end of the class,
 * with version checks deciding which fields go in. Order and widths are the format itself, so
 * moving a line or changing a byte count yields a different file. The checksum comes last because
 * it covers everything before it, and Reseal renews it after a test has altered the bytes.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/angles.h"
#include "save/format/save_bytes.h"
#include "save/format/save_layout.h"
#include "session/records/saved_game.h"

namespace vantrel::testing {

// Writes `g` in the layout of save version `v` (6 to 36) by hand, field by
// field as each version had it, so tests and seeds can hold files of every
// version the reader accepts. Fields a version lacks are left out; blocks
// that are optional go in when they differ from their default. `refinement`
// adds the REF1 text (from version 20).
class LegacySaveBuilder {
public:
    LegacySaveBuilder(const SavedGame& g, uint32_t v) : g_(g), v_(v) {}

    std::vector<uint8_t> Build() {
        // Starts from an empty buffer, so a second call gives the same bytes instead of appending
        // to the first result.
        b_.clear();
        Bytes(kSaveMagic);
        U(v_, 4);
        U(g_.worldGenerationVersion, 4);
        U(g_.seed, 8);
        Position(g_.playerPosition);
        F(g_.playerYaw);
        F(g_.playerPitch);
        U(g_.worldState.size(), 4);
        for (const auto& [key, state] : g_.worldState) {
            U(key, 8);
            U(state.kind, 1);
            U(state.flag, 1);
        }
        U(g_.creaturePlacements.size(), 4);
        for (const CreaturePlacement& c : g_.creaturePlacements) {
            U(c.key, 8);
            Position(c.position);
            // Placement yaws are normalised on the way out, while the creature state records
            // further down write theirs unchanged.
            F(NormalizeDegrees(c.yaw));
        }
        U(g_.nextItemId, 8);
        // A fixed value in every version, not taken from the saved game.
        U(20, 4);
        U(g_.items.size(), 4);
        for (const ItemInstance& item : g_.items) {
            U(item.id, 8);
            U(item.quantity, 4);
            U(item.definitionId.size(), 4);
            Bytes(item.definitionId);
        }
        U(g_.inventory.size(), 4);
        for (const InventoryEntry& e : g_.inventory) {
            U(e.slot, 4);
            U(e.id, 8);
        }
        U(g_.worldItems.size(), 4);
        for (const WorldItemRecord& w : g_.worldItems) {
            U(w.id, 8);
            Position(w.position);
        }
        const PlayerVitals& vit = g_.vitals;
        if (v_ >= 7) {
            // Mana and fatigue exist only from version 7, whereas health and the attributes are
            // written after the equipment in every version. This is why the vitals are split into
            // two places.
            for (int32_t value : {vit.mana, vit.maxMana, vit.fatigue, vit.maxFatigue}) U(uint32_t(value), 4);
            U(g_.spellbook.size(), 4);
            for (uint32_t s : g_.spellbook) U(s, 4);
            U(g_.selectedSpell, 4);
        }
        if (v_ >= 8) U(g_.weaponDrawn, 1);
        U(g_.equipment.size(), 4);
        for (const EquipmentEntry& e : g_.equipment) {
            U(e.slot, 1);
            U(e.id, 8);
        }
        for (int32_t value : {vit.health, vit.maxHealth, vit.strength, vit.endurance, vit.agility}) U(uint32_t(value), 4);
        U(uint64_t(g_.clockDay), 8);
        U(g_.clockSecond, 4);
        if (v_ >= 9) {
            U(g_.spaceKind, 1);
            U(g_.spaceId, 8);
            // Space keys are not part of the world item records above. They follow as a list of
            // their own that holds only non-zero keys, so this count must use the same test as the
            // loop below: keys 0, 5, 0 give a count of 1.
            size_t located = 0;
            for (const WorldItemRecord& w : g_.worldItems) located += w.spaceKey != 0;
            U(located, 4);
            for (const WorldItemRecord& w : g_.worldItems) {
                if (w.spaceKey == 0) continue;
                U(w.id, 8);
                U(w.spaceKey, 8);
            }
        }
        if (v_ >= 11) {
            U(g_.creatureStates.size(), 4);
            for (const CreatureStateRecord& c : g_.creatureStates) {
                U(c.key, 8);
                U(c.slot, 4);
                Position(c.position);
                F(c.yaw);
                U(uint32_t(c.health), 4);
                // Later versions extend each record in place, so its size depends on the version:
                // 13 more bytes from version 12, 9 more from 13 and 8 more from 20.
                if (v_ >= 12) {
                    U(c.kind, 1);
                    U(c.dungeonId, 8);
                    U(c.dungeonEncounterNumber, 4);
                }
                if (v_ >= 13) {
                    U(c.spaceId, 8);
                    U(c.spaceKind, 1);
                }
                if (v_ >= 20) U(c.homeBuilding, 8);
                if (v_ >= 33) {
                    U(uint32_t(c.level), 1);
                    F(c.strengthPercentage);
                }
            }
            U(g_.containers.size(), 4);
            for (const SavedContainer& c : g_.containers) {
                U(c.id, 8);
                U(c.kind, 1);
                U(c.owner, 8);
                U(c.spaceKind, 1);
                U(c.spaceId, 8);
                Position(c.position);
                U(c.contents.size(), 4);
                for (const InventoryEntry& e : c.contents) {
                    U(e.slot, 4);
                    U(e.id, 8);
                }
            }
        }
        const EconomyState& e = g_.economy;
        // A default economy is left out altogether, tag included. The tag is what marks the block
        // as present.
        if (v_ >= 14 && !(e == EconomyState{})) {
            Bytes(kTagEconomy);
            U(e.gold, 8);
            F(e.hunger);
            F(e.sleep);
            F(e.carryCapacity);
            F(e.starvationRemainder);
            U(e.bedRentals.size(), 4);
            for (const auto& [key, date] : e.bedRentals) {
                U(key, 8);
                U(uint64_t(date.day), 8);
                U(date.second, 4);
            }
        }
        if (v_ >= 15 && g_.factionMembership != 0) {
            Bytes(kTagFaction);
            U(g_.factionMembership, 2);
        }
        if (v_ >= 16 && g_.hasCharacter) Character();
        // Unlike the optional blocks around it, this one is written from version 18 on even when
        // the text is empty.
        if (v_ >= 18) {
            const std::string text = g_.quests.WriteText();
            Bytes(kTagQuests);
            U(text.size(), 4);
            Bytes(text);
        }
        if (v_ >= 19) {
            size_t magic = 0;
            // Counts the items that have a key number or an enchantment. The skip in the loop
            // below is the exact opposite of this test, and the two must change together or the
            // count will not match the entries.
            for (const ItemInstance& item : g_.items) magic += item.keyNumber != 0 || !item.enchantmentId.empty();
            if (magic != 0) {
                Bytes(kTagMagic);
                U(magic, 4);
                for (const ItemInstance& item : g_.items) {
                    if (item.keyNumber == 0 && item.enchantmentId.empty()) continue;
                    U(item.id, 8);
                    U(item.keyNumber, 8);
                    F(item.charge);
                    // The length has a single byte here, against four for definition ids, so an
                    // enchantment id may have at most 255 characters.
                    U(item.enchantmentId.size(), 1);
                    Bytes(item.enchantmentId);
                }
            }
        }
        if (v_ >= 20 && !RefinementState::IsDefault(g_.refinement)) {
            const std::string text = RefinementState::WriteText(g_.refinement);
            Bytes(kTagRefinement);
            U(text.size(), 4);
            Bytes(text);
        }
        // These bytes carry no tag and sit right before the checksum: none before version 26, one
        // at 26 and two from 27.
        if (v_ >= 26) U(g_.dungeonLayoutVersion, 1);
        if (v_ >= 27) U(g_.macroWorldVersion, 1);
        // The hash is computed before U appends anything, so it covers the whole file except
        // itself.
        U(Fnv1a64(b_.data(), b_.size()), 8);
        return b_;
    }

private:
    void Character() {
        const CharacterProfile& p = g_.character;
        Bytes(kTagCharacter);
        U(p.gender, 1);
        U(p.identitySign, 2);
        U(p.power, 2);
        U(p.timeAffinity, 2);
        // Attributes take one byte each and have no count in front, as their number is fixed. The
        // vitals use four bytes for the same kind of value.
        for (int32_t a : p.attributes) U(uint32_t(a), 1);
        F(p.runningRemainder);
        U(p.skills.size(), 2);
        Skills(p.skills);
        if (v_ >= 31) {
            for (float c : p.attributeCredits) F(c);
            // The count of legacy skills has one byte, that of the current skills two. For this
            // reason the callers write the count and Skills does not.
            U(p.legacySkills.size(), 1);
            Skills(p.legacySkills);
        }
        if (v_ >= 33) {
            U(uint32_t(p.earnedGrowth), 4);
            U(p.growthProvenance, 1);
        }
        if (v_ >= 36) {
            U(p.name.size(), 1);
            Bytes(p.name);
        }
    }
    void Skills(const std::map<SkillId, SkillState>& skills) {
        // A std::map iterates in ascending id order, so equal profiles give equal bytes.
        for (const auto& [id, s] : skills) {
            U(id, 2);
            U(uint32_t(s.level), 1);
            F(s.practice);
        }
    }
    // The count is in bytes. Signed 32-bit values are cast to uint32_t by the callers, so -1 is
    // written in four bytes as 0xFFFFFFFF.
    void U(uint64_t value, size_t count) { AppendLittleEndian(b_, value, count); }
    void F(float value) { AppendFloatLE(b_, value); }
    // Writes neither a length nor a terminator, so text of variable size needs its length written
    // first.
    void Bytes(std::string_view text) { b_.insert(b_.end(), text.begin(), text.end()); }
    void Position(const WorldPosition& p) {
        U(uint64_t(p.tileX), 8);
        U(uint64_t(p.tileZ), 8);
        F(p.localX);
        F(p.localY);
        F(p.localZ);
    }

    // Held by reference, so the saved game must outlive the builder.
    const SavedGame& g_;
    uint32_t v_;
    std::vector<uint8_t> b_;
};

// Recomputes the checksum of a file whose bytes a test changed.
inline void Reseal(std::vector<uint8_t>& file) {
    // The old checksum has to go first, or it would be hashed as data. The file must hold at least
    // these eight bytes, since the unsigned subtraction would wrap otherwise.
    file.resize(file.size() - 8);
    AppendLittleEndian(file, Fnv1a64(file.data(), file.size()), 8);
}

}  // namespace vantrel::testing
