/*
 * Brings a loaded save of an older version up to date in place. MigrateSavedGame runs its steps
 * oldest first, each gated by version and working on what the earlier ones left. A step that fails
 * writes the message and returns false with the game possibly half changed, so the caller must not
 * go on with it. AddMissingLegacySkills is a separate entry point that only fills gaps in a
 * profile.
 */
#include "save/reader/save_migrations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "actors/creatures/creature_kind.h"
#include "rules/character/legacy_attributes.h"

namespace vantrel {
namespace {

constexpr SkillState kFreshSkill{5, 0.0f};

bool MigrateEquippedItems(SavedGame& g, std::string& message) {
    // Older saves kept equipped items outside the inventory: each takes the
    // lowest free inventory slot.
    std::set<uint64_t> ids;
    std::set<uint32_t> slots;
    for (const InventoryEntry& entry : g.inventory) {
        ids.insert(entry.id);
        slots.insert(entry.slot);
    }
    for (const EquipmentEntry& equipped : g.equipment) {
        // The set grows with each item moved, so this also catches two equipment entries with the
        // same id.
        if (ids.contains(equipped.id)) {
            message = "Legacy equipped item has duplicate ownership";
            return false;
        }
        // With slots 0, 1 and 3 taken, the first item gets 2 and the next gets 4.
        uint32_t slot = 0;
        while (slots.contains(slot)) ++slot;
        if (slot >= kInventorySlotCount) {
            message =
                "Legacy inventory is too full to restore equipped items; free inventory space in the previous build "
                "first";
            return false;
        }
        g.inventory.push_back({slot, equipped.id});
        ids.insert(equipped.id);
        slots.insert(slot);
    }
    return true;
}

void AddSpell(SavedGame& g, uint32_t id) {
    // Spells already known keep their place and are not added twice.
    if (std::find(g.spellbook.begin(), g.spellbook.end(), id) == g.spellbook.end()) g.spellbook.push_back(id);
}

void MigrateSkillRoster31(CharacterProfile& p) {
    for (SkillId id : {SkillId{6}, SkillId{7}, SkillId{21}}) {
        const auto it = p.skills.find(id);
        if (it == p.skills.end()) continue;
        // The state is copied before the erase invalidates the iterator; a legacy entry already
        // present wins over it.
        p.legacySkills.try_emplace(id, it->second);
        p.skills.erase(it);
    }
    if (!p.skills.contains(kSkillSmallArms)) {
        const auto medium = p.skills.find(kSkillMediumArms);
        // Small arms starts with the level and practice of medium arms, which keeps its own;
        // without medium arms it starts fresh.
        p.skills.emplace(kSkillSmallArms, medium != p.skills.end() ? medium->second : kFreshSkill);
    }
    p.skills.try_emplace(kSkillWarding, kFreshSkill);
}

bool MigrateGrowth(SavedGame& g, std::string& message) {
    CharacterProfile& p = g.character;
    if (!g.hasCharacter) {
        p = ProfileFromLegacyAttributes(g.vitals.strength, g.vitals.endurance, g.vitals.agility);
        g.hasCharacter = true;
    }
    // Growth is the sum of points above 10, less 20 and at least 0: attributes of 25 and 18 with
    // the rest at 10 give 15 + 8 - 20 = 3. An attribute below 10 does not offset others.
    int32_t growth = -20;
    for (int32_t attribute : p.attributes) growth += std::max(attribute - 10, 0);
    p.earnedGrowth = std::max(growth, 0);
    p.growthProvenance = true;

    if (!std::isfinite(p.runningRemainder) || p.runningRemainder < 0.0f || p.runningRemainder >= 50.0f) {
        message = "Invalid old running remainder";
        return false;
    }
    // All skills are checked before one is rescaled, so the loop below can rely on a known id and
    // on practice below the old cap.
    for (auto& [id, skill] : p.skills) {
        const float cap = PracticeCapForLevel(skill.level);
        if (FindSkillDefinition(id) == nullptr || !std::isfinite(skill.practice) || skill.practice < 0.0f ||
            skill.practice >= cap) {
            message = "Invalid old skill practice";
            return false;
        }
    }
    // Practice kept its share of the level's old span of 2 x level + 20
    // points, now measured in the skill's own threshold.
    for (auto& [id, skill] : p.skills) {
        if (skill.level == kMaxSkillLevel) {
            skill.practice = 0.0f;
            continue;
        }
        double x = skill.practice;
        // The old remainder counts in fiftieths of a practice point, so 25 adds 0.5. It is cleared
        // after the loop so it cannot count again.
        if (id == kSkillRunning) x += p.runningRemainder / 50.0;
        const float threshold = static_cast<float>(FindSkillProgression(id).practicePerLevel);
        // The largest float below the threshold. The running remainder or rounding could otherwise
        // bring practice up to the threshold itself.
        const float below = std::nextafter(threshold, 0.0f);
        // At level 5 the old span is 30, so 15 points become half of the skill's new threshold.
        skill.practice = std::min(static_cast<float>(x / PracticeCapForLevel(skill.level) * threshold), below);
    }
    p.runningRemainder = 0.0f;
    return true;
}

// Before version 33 every creature read as tier 0, where only a hurt
// creature is remembered. A record of an unhurt one holds nothing a fresh
// creature lacks, and would fail validation, so it goes.
void DropUnhurtUntieredCreatures(SavedGame& g) {
    std::erase_if(g.creatureStates, [](const CreatureStateRecord& c) {
        // Records with a level or a kind above 15 are kept; the kind test also guards the cast
        // below.
        if (c.level != 0 || c.kind > 15) return false;
        const int32_t full =
            (c.kind == 0 || c.kind == 4) ? 30 : CreatureProfileAtLevel(static_cast<CreatureKind>(c.kind), 0).health;
        return c.health == full;
    });
}

}  // namespace

void AddMissingLegacySkills(uint32_t version, CharacterProfile& profile) {
    // Skills already loaded are left as they are, and a save older than 19 passes both tests.
    if (version < 28) profile.skills.try_emplace(kSkillSneaking, kFreshSkill);
    if (version < 19) {
        for (SkillId id : {kSkillDestruction, kSkillConjuration, kSkillIllusion, SkillId{21}})
            profile.skills.try_emplace(id, kFreshSkill);
    }
}

bool MigrateSavedGame(uint32_t version, SavedGame& g, std::string& message) {
    // The gates add up: version 20 goes through every step, version 31 gets spell 14 and the
    // growth step, and version 32 only the latter.
    if (version < 21 && !MigrateEquippedItems(g, message)) return false;
    if (version < 31) {
        for (uint32_t id : {10u, 11u, 12u, 13u}) AddSpell(g, id);
        // Without a character there is no roster to change yet; MigrateGrowth builds the profile
        // from the vitals further down.
        if (g.hasCharacter) MigrateSkillRoster31(g.character);
    }
    if (version < 32) AddSpell(g, 14);
    if (version < 33) {
        if (!MigrateGrowth(g, message)) return false;
        DropUnhurtUntieredCreatures(g);
    }
    return true;
}

}  // namespace vantrel
