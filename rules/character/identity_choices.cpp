/*
 * Supplies the identity choices a character can have and the attribute bonuses that signs give.
 * Each catalogue is a list of ids with display text, searched by FindIdentityChoice. The bonuses
 * come from a separate table, read by IdentitySignBonus, so the numbers in the sign descriptions
 * have no effect on the rules. Profiles hold ids rather than list positions.
 */
#include "rules/character/identity_choices.h"

#include <array>

#include "rules/character/attributes.h"

namespace vantrel {
namespace {

// Indexed by sign id (row 0 unused), then attribute index.
constexpr std::array<std::array<int32_t, kAttributeCount>, 8> kSignBonus = {{
    {0, 0, 0, 0, 0, 0},
    {9, 0, 0, 0, 9, 0},  // 1 Sun
    {9, 9, 0, 0, 0, 0},  // 2 Lion
    {9, 0, 9, 0, 0, 0},  // 3 Earth
    {0, 0, 0, 0, 9, 9},  // 4 Eagle
    {0, 0, 9, 0, 9, 0},  // 5 Moon
    {0, 0, 9, 9, 0, 0},  // 6 Snake
    {6, 0, 6, 0, 6, 0},  // 7 Shadow
}};

}  // namespace

// The order here is not id order: Lion, id 2, comes first. Changing a bonus means editing both
// this text and the kSignBonus row for the same id.
const std::vector<IdentityChoice>& IdentitySignCatalogue() {
    // A function-local static is built once, even when threads race to the first call, and the
    // const list keeps pointers into it valid.
    static const std::vector<IdentityChoice> catalogue = {
        {2, "Lion", "Warrior. Innate Strength +9, Endurance +9."},
        {4, "Eagle", "Mage. Innate Intelligence +9, Willpower +9."},
        {6, "Snake", "Thief. Innate Agility +9, Speed +9."},
        {1, "Sun", "Warrior mage. Innate Strength +9, Intelligence +9."},
        {5, "Moon", "Mage thief. Innate Intelligence +9, Agility +9."},
        {3, "Earth", "Warrior thief. Innate Strength +9, Agility +9."},
        {7, "Shadow", "Balanced. Innate Strength +6, Intelligence +6, Agility +6."},
    };
    return catalogue;
}

const std::vector<IdentityChoice>& PowerCatalogue() {
    // Ids 4, 5 and 7 must stay in step with kPowerOpen, kPowerAbsorption and kPowerSecondLife in
    // the header.
    static const std::vector<IdentityChoice> catalogue = {
        {1, "Sanctuary",
         "Automatic: surviving damage below 20% health grants 10 seconds of Strength, Endurance and temporary "
         "health. Ready 24 in-game hours after use."},
        {2, "Moonshadow", "Passive: your gameplay noise is halved. Visual detection is unchanged."},
        {3, "Moonstep",
         "Automatic: surviving damage below 20% health grants 10 seconds of invisibility, levitation and enemy "
         "phasing. Attack/cast breaks concealment and phasing. Ready 24 in-game hours after use."},
        {4, "Open",
         "Manual Power: reliably unlock one normal lock within your current allowance. Free; ready 24 in-game "
         "hours after use."},
        {5, "Absorption", "Passive: hunger depletes half as quickly while awake. Sleeping still preserves hunger."},
        {6, "Lunar Wrath",
         "Automatic: surviving damage below 20% health emits a damaging 6-metre fire wave. Ready 24 in-game hours "
         "after use."},
        {7, "Second Life",
         "Manual Power: summon a spirit ally for 40 seconds. Strength grows with your earned development. Free; "
         "ready 24 in-game hours after use."},
    };
    return catalogue;
}

const std::vector<IdentityChoice>& TimeAffinityCatalogue() {
    static const std::vector<IdentityChoice> catalogue = {
        {1, "Dawn", "Affinity with the beginning of the day."},
        {2, "Day", "Affinity with daylight."},
        {3, "Night", "Affinity with the night."},
    };
    return catalogue;
}

// The pointer refers into the given vector and lives no longer than its element. Validation relies
// on nullptr to refuse an unknown id.
const IdentityChoice* FindIdentityChoice(const std::vector<IdentityChoice>& catalogue, uint16_t id) {
    for (const IdentityChoice& choice : catalogue) {
        if (choice.id == id) return &choice;
    }
    return nullptr;
}

int32_t IdentitySignBonus(uint16_t sign, size_t attribute) {
    // Both indices are checked before the table is read, so an unknown sign gives no bonus instead
    // of reading past the rows.
    if (sign < 1 || sign >= kSignBonus.size() || attribute >= kAttributeCount) return 0;
    // Sign 7 gives 6 for attribute 2 (Agility) and 0 for attribute 1 (Endurance).
    return kSignBonus[sign][attribute];
}

}  // namespace vantrel
