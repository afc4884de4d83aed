// The Spells page: castable spells by target, and the effects running now.
#include <algorithm>

#include "rules/character/identity_choices.h"
#include "rules/magic/enchantments.h"
#include "rules/magic/spell_effects.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"
#include "ui/screens/character_menu/character_menu_rows.h"
#include "ui/widgets/session_texts.h"

namespace vantrel {

namespace {

// Builds the rows of the Spells page, either the castable spells or what is affecting the player
// at the moment. BuildSpellRows sends sub-page 4 to ActiveEffectRows and the others to
// SpellListRows, which filters by target and has SpellDetails describe each spell. Spell rows use
// the spell id as row id, so the row for having no spell needs an id outside the 32-bit range. The
// session supplies the selection, the scaled effects and the timers, and these builders set none
// of them directly.
constexpr uint64_t kNoSpellRowId = ~uint64_t{0};

// The power constants are cast to the unsigned type of the ids so that the comparison does not mix
// signs.
bool IsLunarPower(uint32_t id) {
    return id == static_cast<uint32_t>(kSecondLifePowerSpellId) || id == static_cast<uint32_t>(kOpenPowerSpellId);
}

// Gives an empty text when the profile's power is not in the catalogue; callers still add that
// line, so their rows keep the same number of lines.
std::string PowerDescription(const GameSession& session) {
    const IdentityChoice* power = FindIdentityChoice(PowerCatalogue(), session.profile.power);
    return power != nullptr ? power->description : std::string();
}

// Whatever is neither self nor touch reads as "Target", including values outside the three known
// ones.
std::string TargetName(int32_t target) {
    if (target == kSpellTargetSelf) return "Self";
    if (target == kSpellTargetTouch) return "Touch";
    return "Target";
}

std::vector<std::string> SpellDetails(GameSession& session, uint32_t id, const SpellDefinition& spell) {
    const bool power = IsLunarPower(id);
    // The school is looked up only for ordinary spells. MagicSchoolTable throws for a school
    // outside 0..5, so an ordinary spell must carry a valid one, while a power's school is never
    // read.
    const std::string school = power ? std::string("Lunar Power") : std::string(MagicSchoolTable(spell.school).name);
    std::vector<std::string> lines{spell.name, school + " - " + SpellCostText(session, id),
                                   "Preparation: " + FormatFixed(spell.castTime, 2) + " seconds"};
    if (power) {
        lines.push_back(session.PowerStatusText());
        lines.push_back(PowerDescription(session));
    }
    // The figures shown are the session's scaled effects and not the raw ones in the definition,
    // which serve only for the sub-page filter.
    for (const SpellEffect& effect : session.ScaledSpellEffects(id)) {
        // A power's open effect gets no lines of its own, so the unlock proficiency below appears
        // only for ordinary spells.
        if (power && effect.kind == kEffectKindOpen) continue;
        const SpellEffectKind* kind = FindSpellEffectKind(effect.kind);
        lines.push_back((kind != nullptr ? std::string(kind->name) : std::string("Effect")) + " / " +
                        TargetName(effect.target));
        // Invisibility shows no magnitude, and its duration is printed even when it is 0.
        if (effect.kind == kEffectKindInvisibility) {
            lines.push_back("Duration: " + FormatFixed(effect.duration, 1) + "s");
            continue;
        }
        std::string line = (effect.kind == kEffectKindOpen ? "Unlock proficiency: " : "Magnitude: ") +
                           std::to_string(effect.magnitude);
        // Effects without a duration show the magnitude alone.
        if (effect.duration > 0.0f) line += "  Duration: " + FormatFixed(effect.duration, 1) + "s";
        lines.push_back(std::move(line));
    }
    lines.push_back("Enter / E: select. C casts during gameplay.");
    return lines;
}

void SpellListRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows) {
    // The id is given explicitly because Add would turn 0 into position 1, which could equal a
    // real spell's id.
    if (subPage == 0) rows.Add("No spell selected", {"Enter / E: clear the selected spell. Does not cast."}, kNoSpellRowId);
    const uint32_t selected = session.SpellSelection().selected;
    // Sub-pages 1, 2 and 3 list the spells with an effect aimed at a target,
    // by touch, or on the caster.
    constexpr int32_t kTargetOfSubPage[] = {-1, kSpellTargetTarget, kSpellTargetTouch, kSpellTargetSelf};
    for (const uint32_t id : session.CastableSpellIds()) {
        const SpellDefinition* spell = FindSpell(static_cast<int32_t>(id));
        if (spell == nullptr) continue;
        if (subPage != 0) {
            // Only 1 to 3 may index the table: BuildSpellRows takes 4 away, and 0 skips this
            // block, so the -1 entry just fills its place.
            const int32_t target = kTargetOfSubPage[subPage];
            // One matching effect is enough, so a spell with both a touch and a self effect is
            // listed on sub-pages 2 and 3.
            const bool listed = std::any_of(spell->effects.begin(), spell->effects.end(),
                                            [target](const SpellEffect& e) { return e.target == target; });
            if (!listed) continue;
        }
        rows.Add(spell->name + (id == selected ? " [Selected]" : ""), SpellDetails(session, id, *spell), id);
    }
}

std::string Remaining(float seconds) { return "Remaining: " + FormatFixed(seconds, 1) + " seconds"; }

void ActiveEffectRows(GameSession& session, CharacterMenuRows& rows) {
    const IdentityChoice* power = FindIdentityChoice(PowerCatalogue(), session.profile.power);
    // This row is added without any condition, so the page is never empty even when no effect is
    // running.
    rows.Add("Lunar: " + (power != nullptr ? power->name : std::string()),
             {session.PowerStatusText(), PowerDescription(session)});
    const BreathUtilityRecord& timed = session.breathAndUtility;
    if (timed.wardSeconds > 0.0f) {
        const double w = session.WardMagnitude();
        // Protection is w / (w + 40), capped at 60%: a magnitude of 40 shows 50.0%, 60 reaches the
        // cap exactly, and 100 would give 71.4% but still shows 60.0%.
        rows.Add("Ward", {"Armour rating: " + FormatFixed(w, 1),
                          "Protection: " + FormatFixed(std::min(w / (w + 40.0), 0.6) * 100.0, 1) + "%",
                          Remaining(timed.wardSeconds)});
    }
    if (timed.waterBreathingSeconds > 0.0f) {
        rows.Add("Water Breathing", {Remaining(timed.waterBreathingSeconds), "Oxygen remains full underwater."});
    }
    if (timed.invisibilitySeconds > 0.0f) {
        rows.Add("Invisibility", {Remaining(timed.invisibilitySeconds), "Attack, cast or interact to end."});
    }
    if (timed.featherSeconds > 0.0f) {
        rows.Add("Feather",
                 {"Extra capacity: " + FormatFixed(timed.featherMagnitude, 1), Remaining(timed.featherSeconds)});
    }
    // A recorded ally id is not enough; the entity must also be found in the current world, or the
    // summon is left out.
    if (session.ally.id != 0 && session.CurrentWorld().FindEntity(session.ally.id) != nullptr) {
        rows.Add("Summon", {"Allied wolf follows and assists.", "Dismissed on death, disconnect or travel."});
    }
    if (session.levitationTimer > 0.0f) {
        rows.Add("Levitation", {Remaining(session.levitationTimer), "Space: ascend. Shift: descend."});
    }
    if (session.slowfallTimer > 0.0f) rows.Add("Slowfall", {Remaining(session.slowfallTimer), "Slows your descent."});
    for (const EquipmentEntry& entry : session.equipment.List()) {
        const ItemInstance* item = session.itemStore.Find(entry.id);
        const EnchantmentDefinition* enchantment = item != nullptr ? FindEnchantment(item->enchantmentId) : nullptr;
        // Worn items whose enchantment has another trigger are passed over, as are those with no
        // known enchantment.
        if (enchantment == nullptr || enchantment->trigger != kTriggerConstantEffect) continue;
        rows.Add(enchantment->name,
                 {"Constant effect from " + EquipmentSlotItemText(session, entry.slot),
                  session.ItemEnchantmentText(item->id)},
                 item->id + 100);
    }
}

}  // namespace

void BuildSpellRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows) {
    if (subPage == 4) {
        ActiveEffectRows(session, rows);
    } else {
        SpellListRows(session, subPage, rows);
    }
}

}  // namespace vantrel
