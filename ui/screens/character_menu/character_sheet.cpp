/*
 * Draws a character sheet in one pass as text at fixed positions: identity, attributes and vitals
 * in a column at x = 55, skills and combat values in one at x = 610. Names come from the rule
 * catalogues and the computed numbers from the profile, while the session supplies live values.
 * The session may be null, so health and carried weight have fallbacks, and the lines that cannot
 * do without it come after the null check near the end.
 */
#include "ui/screens/character_menu/character_sheet.h"

#include <cstdio>
#include <string>

#include "rules/character/attributes.h"
#include "rules/character/character_profile.h"
#include "rules/character/identity_choices.h"
#include "rules/character/skills.h"
#include "session/game_session.h"
#include "ui/frame/menu_space.h"
#include "ui/screens/character_menu/character_menu_rows.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

void Heading(float x, float y, const std::string& text) { DrawSmallText(x, y, text, 0.95f, 0.78f, 0.45f); }
void Line(float x, float y, const std::string& text) { DrawSmallText(x, y, text, 0.75f, 0.79f, 0.77f); }

// An id that the catalogue lacks gives an empty name, so the sheet shows the bare label.
std::string ChoiceName(const std::vector<IdentityChoice>& catalogue, uint16_t id) {
    const IdentityChoice* choice = FindIdentityChoice(catalogue, id);
    return choice != nullptr ? choice->name : std::string();
}

// Text beyond 127 characters is cut to fit the buffer and its terminator. The arguments must match
// the conversions in `format`.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

void DrawCharacterSheet(const CharacterProfile& profile, GameSession* session) {
    BeginMenuSpace();
    Line(55.0f, 130.0f, std::string("Gender: ") + (profile.gender == 0 ? "Male" : "Female"));
    Line(55.0f, 155.0f, "Solar Sign: " + ChoiceName(IdentitySignCatalogue(), profile.identitySign));
    Line(55.0f, 180.0f, "Lunar Power: " + ChoiceName(PowerCatalogue(), profile.power));
    Line(55.0f, 205.0f, "Time Affinity: " + ChoiceName(TimeAffinityCatalogue(), profile.timeAffinity));

    Heading(55.0f, 250.0f, "ATTRIBUTES  (BASE / CURRENT)");
    const auto attributes = AttributeCatalogue();
    for (size_t i = 0; i < attributes.size(); ++i) {
        // Rows are 27 units apart: the seventh lands at 442, and an eighth would land at 469,
        // right against the health line at 475.
        Line(55.0f, 280.0f + 27.0f * static_cast<float>(i),
             std::string(attributes[i].name) + "  " + std::to_string(profile.BaseAttribute(i)) + " / " +
                 std::to_string(profile.EffectiveAttribute(i, 0)));
    }
    Heading(610.0f, 130.0f, "SKILLS / GOVERNING ATTRIBUTE");
    float y = 163.0f;
    for (const SkillDefinition& skill : SkillCatalogue()) {
        // A governing index outside the attribute list prints empty brackets instead of reading
        // past the end.
        const std::string_view governing =
            skill.governingAttribute < attributes.size() ? attributes[skill.governingAttribute].name : "";
        Line(610.0f, y, skill.name + "  " + std::to_string(profile.SkillLevel(skill.id, 0)) + "  (" +
                            std::string(governing) + ")");
        y += 20.0f;
    }

    const DerivedStats derived = ComputeDerivedStats(profile);
    const int32_t health = session != nullptr ? session->vitals.health : derived.maxHealth;
    Line(55.0f, 475.0f, "Health: " + std::to_string(health) + " / " + std::to_string(derived.maxHealth));
    const double carried = session != nullptr ? session->CarriedWeight() : 0.0;
    Line(55.0f, 503.0f, Format("Carry: %.1f / %.1f   Movement: %.2fx", carried,
                               static_cast<double>(derived.carryingCapacity), static_cast<double>(derived.speedFactor)));
    // The lines below read through the session, so they have to stay behind this check.
    if (session == nullptr) return;
    Line(55.0f, 531.0f, "Gold: " + std::to_string(session->economy.gold));
    Line(55.0f, 559.0f, Format("Hunger: %.0f   Sleep: %.0f", static_cast<double>(session->economy.hunger),
                               static_cast<double>(session->economy.sleep)));
    const PlayerVitals& v = session->vitals;
    Line(55.0f, 587.0f, "Mana: " + std::to_string(v.mana) + " / " + std::to_string(v.maxMana) +
                            "   Fatigue: " + std::to_string(v.fatigue) + " / " + std::to_string(v.maxFatigue));
    const std::array<int32_t, 2> weaponArmour = WeaponBaseAndArmour(*session);
    Line(610.0f, 600.0f,
         "Attack: " + std::to_string(weaponArmour[0]) + "   Armour: " + std::to_string(weaponArmour[1]));
}

}  // namespace vantrel
