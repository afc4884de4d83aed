// The Stats page: the character, attributes, skills, factions and deeds.
#include "rules/character/attributes.h"
#include "rules/character/identity_choices.h"
#include "rules/character/skills.h"
#include "rules/factions/faction_standing.h"
#include "session/game_session.h"
#include "sites/settlement/population/organisation.h"
#include "ui/screens/character_menu/character_menu_rows.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

namespace {

// Fills the Stats page with rows about the character, attributes, skills, factions or deeds, one
// group per sub-page. BuildStatsRows picks the group, and each function reads the session and
// profile directly and formats the values as text. Equipment figures, effective attributes and the
// movement mode come through helpers shared with the other menu code. The limit below applies only
// to territorial factions, which follow the three fixed organisations.
constexpr size_t kMaxListedFactions = 10;

void CharacterRows(GameSession& session, CharacterMenuRows& rows) {
    const CharacterProfile& profile = session.profile;
    rows.Add("Name: " + profile.name, {"Your character name."});
    rows.Add(profile.gender == 0 ? "Identity: Male" : "Identity: Female",
             {"Gender is identity; it grants no stat bonus."});
    struct Identity {
        const char* title;
        const std::vector<IdentityChoice>& catalogue;
        uint16_t id;
        bool power;
    };
    // The flag marks the one identity whose details also carry a live status line; the other two
    // get an empty second line instead.
    const Identity identities[] = {{"Solar Sign", IdentitySignCatalogue(), profile.identitySign, false},
                                   {"Lunar Power", PowerCatalogue(), profile.power, true},
                                   {"Time Affinity", TimeAffinityCatalogue(), profile.timeAffinity, false}};
    for (const Identity& identity : identities) {
        const IdentityChoice* choice = FindIdentityChoice(identity.catalogue, identity.id);
        // An id missing from its catalogue drops that row only, and the remaining identities are
        // still listed.
        if (choice == nullptr) continue;
        rows.Add(std::string(identity.title) + ": " + choice->name,
                 {choice->description, identity.power ? session.PowerStatusText() : std::string()});
    }
    const std::array<int32_t, 2> weaponArmour = WeaponBaseAndArmour(session);
    const DerivedStats derived = session.ComputePlayerDerivedStats();
    // The wording depends on whether the main hand holds an item, not on the damage figure;
    // element 0 of the pair is the weapon's base damage and element 1 the armour.
    const std::string weapon = EquipmentItemInSlot(session.equipment, 0) == 0
                                   ? std::string("Unarmed: Strength + skill")
                                   : "Weapon base: " + std::to_string(weaponArmour[0]);
    // Movement multiplies the armour factor by the derived speed factor: 0.9 and 1.1 show as
    // "0.99x".
    rows.Add("Derived values",
             {weapon + "  Armour: " + std::to_string(weaponArmour[1]),
              "Carry: " + FormatFixed(session.CarriedWeight(), 1) + " / " + FormatFixed(derived.carryingCapacity, 1),
              "Movement: " +
                  FormatFixed(static_cast<double>(session.ArmourMovementFactor()) * derived.speedFactor, 2) + "x",
              "Gold: " + std::to_string(session.economy.gold)});
    // Without decimals the values are rounded for display, so a hunger of 99.6 reads "100 / 100".
    rows.Add("Survival", {"Hunger: " + FormatFixed(session.economy.hunger, 0) + " / 100",
                          "Sleep: " + FormatFixed(session.economy.sleep, 0) + " / 100",
                          WorldDateText(session, session.clock), "Mode: " + MovementModeName(session)});
}

void AttributeRows(GameSession& session, CharacterMenuRows& rows) {
    const CharacterProfile& profile = session.profile;
    for (const AttributeDefinition& attribute : AttributeCatalogue()) {
        // Includes the Rage bonus while it runs. Base and Solar come straight from the profile, so
        // the three figures need not add up during that time.
        const int32_t effective = SessionEffectiveAttribute(session, attribute.index);
        // The id is the index plus 1, because an index of 0 would make Add choose an id by
        // position.
        rows.Add(std::string(attribute.name) + "  " + std::to_string(effective),
                 {std::string(attribute.description),
                  "Base: " + std::to_string(profile.BaseAttribute(attribute.index)) +
                      "   Solar: " + std::to_string(profile.InnateBonus(attribute.index)) +
                      "   Effective: " + std::to_string(effective)},
                 attribute.index + 1);
    }
}

void SkillRows(GameSession& session, CharacterMenuRows& rows) {
    const CharacterProfile& profile = session.profile;
    const auto attributes = AttributeCatalogue();
    for (const SkillDefinition& skill : SkillCatalogue()) {
        // A skill without an entry in the profile is still listed, with a practice of 0.0.
        const auto state = profile.skills.find(skill.id);
        const float practice = state != profile.skills.end() ? state->second.practice : 0.0f;
        // The governing attribute is used as a position in the catalogue; a value past its end
        // leaves the name blank and avoids reading outside it.
        const std::string_view governing =
            skill.governingAttribute < attributes.size() ? attributes[skill.governingAttribute].name : "";
        // Practice stands beside the amount needed for a level, so 3.5 out of 10 shows as "3.5 /
        // 10.0".
        rows.Add(skill.name + "  " + std::to_string(profile.SkillLevel(skill.id, 0)),
                 {skill.description, "Group: " + std::string(SkillClassName(skill.id)),
                  "Governing attribute: " + std::string(governing),
                  "Practice: " + FormatFixed(practice, 1) + " / " +
                      FormatFixed(FindSkillProgression(skill.id).practicePerLevel, 1)},
                 skill.id);
    }
}

void FactionRows(GameSession& session, CharacterMenuRows& rows) {
    // Organisation ids start at 1, and all three are listed whether or not the player has joined.
    for (uint32_t organisation = 1; organisation <= 3; ++organisation) {
        const std::string name(FactionName(organisation));
        rows.Add(name + (session.IsOrganisationMember(organisation) ? " - Member" : " - Not joined"),
                 {"Organisation reputation: " + std::to_string(session.OrganisationReputation(organisation)),
                  "Membership is recognised at every branch.", "City allegiance remains separate."});
    }
    // This return comes after the organisations, so a world without an active civilisation still
    // shows them and omits only the territorial rows.
    if (!session.civilisationActive) return;
    // The territorial factions are the ten cities' realms, in city order.
    const std::shared_ptr<const WorldSites>& sites = session.GetWorldSites();
    if (!sites) return;
    // Counts cities and not sites. With a city, another kind of site and a second city, the cities
    // get 0 and 1. The number feeds the faction hash, so counting skipped sites or changing the
    // order would ask about a different faction.
    size_t j = 0;
    for (const WorldSite& site : sites->sites) {
        if (site.kind != WorldSiteKind::City) continue;
        // Stops the walk once ten cities are listed, leaving later ones out.
        if (j == kMaxListedFactions) break;
        const bool hostile = session.IsFactionHostile(OrganisationPairHash(session.seed, static_cast<int32_t>(j)));
        rows.Add(site.name + (hostile ? " - Hostile" : " - Neutral"),
                 {"Territorial relations", hostile ? "This faction is hostile to you."
                                                   : "This faction is not hostile. This is not membership."});
        ++j;
    }
}

// The quest and location counts are the sizes of the session's collections at the time of
// building, so no separate counters have to be kept in step.
void DeedRows(GameSession& session, CharacterMenuRows& rows) {
    rows.Add("Completed quests: " + std::to_string(session.quests.QuestIdsInState(QuestState::Completed).size()),
             {"Counted from your recorded completed quests."});
    rows.Add("Failed quests: " + std::to_string(session.quests.QuestIdsInState(QuestState::Failed).size()),
             {"Failed and expired quests remain available under World Map / Current Quests."});
    rows.Add("Known locations: " + std::to_string(session.discoveredDestinations.size()),
             {"Locations discovered in this world, shared by the map and compass."});
    rows.Add("Other accomplishments", {"Lifetime kills and journeys are not recorded. Unavailable does not mean zero.",
                                       "H: open the existing world-history viewer."});
}

}  // namespace

// Sub-page 4 arrives through the default branch, so a further sub-page needs its own case or it
// would show the deeds.
void BuildStatsRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows) {
    switch (subPage) {
        case 0: CharacterRows(session, rows); return;
        case 1: AttributeRows(session, rows); return;
        case 2: SkillRows(session, rows); return;
        case 3: FactionRows(session, rows); return;
        default: DeedRows(session, rows); return;
    }
}

}  // namespace vantrel
