/*
 * Supplies the fixed tables behind tuning: the keys, their labels and numeric ranges, the town
 * roles and the creature types. Each table is a function-local static, built on the first call and
 * returned by const reference, so callers share one copy for the life of the program. Two tables
 * are derived from others: AllTuningDescriptors appends the rows of GlobalTuningDescriptors, and
 * CreatureTuningTypes makes a row for each name in TownRoleNames. AllTuningKeys is written out by
 * hand and has to be kept in step with the descriptors.
 */
#include "core/tuning/tuning_descriptors.h"

namespace vantrel {
namespace {

// Makes an owned string from the key constant, so descriptor rows take their names from the same
// constants the lookups use and a misspelt key fails to compile.
std::string Name(TuningKey key) { return std::string(key.name); }

}  // namespace

// Lists 86 keys in the same order as AllTuningDescriptors: 4 for actors, 8 animation rates, 10 for
// the first-person view and 64 global ones. A new key needs an entry here and a descriptor row at
// the matching place; no code ties the two lists together, so the compiler does not notice when
// one is forgotten.
const std::vector<TuningKey>& AllTuningKeys() {
    using namespace tuning_keys;
    // Initialisation of a local static runs once even when several threads make the first call
    // together, and the list is const afterwards, so reading it needs no lock.
    static const std::vector<TuningKey> keys = {
        kScale,
        kOffsetY,
        kWalk,
        kRun,
        kAnimation[0],
        kAnimation[1],
        kAnimation[2],
        kAnimation[3],
        kAnimation[4],
        kAnimation[5],
        kAnimation[6],
        kAnimation[7],
        kSpriteScale,
        kSpriteX,
        kSpriteY,
        kSpriteAngle,
        kBobStrength,
        kBobCadence,
        kMovementSway,
        kLookSway,
        kMaximumOffset,
        kHeadBob,
        kTerrainFilter,
        kFarVivid,
        kFarEnabled,
        kFarRange,
        kFarDetail,
        kFarTransition,
        kFarHaze,
        kCloudCount,
        kCloudSize,
        kCloudDrift,
        kCloudCover,
        kCloudFade,
        kStarCount,
        kStarSize,
        kStarTwinkle,
        kSkyDawn,
        kSkyDusk,
        kSkyRed,
        kSkyGreen,
        kSkyBlue,
        kWaterOpacity,
        kWaterMotion,
        kWaterTint,
        kWaterFog,
        kWaterTintStrength,
        kBubbleCount,
        kFloraDensity,
        kFloraScale,
        kSwimSpeed,
        kSwimVertical,
        kSwimAcceleration,
        kSwimDeceleration,
        kSwimEye,
        kSwimHysteresis,
        kPracticeRate,
        kSkillEfficiency,
        kSkillEffect,
        kAttackCost,
        kPowerCost,
        kPowerDamage,
        kWeaponDamage,
        kBlockCost,
        kPotionHealth,
        kPotionFatigue,
        kPotionMana,
        kBaseSpeed,
        kStanceSeconds,
        kRunDrain,
        kPlayerWindup,
        kImpactFraction,
        kEnemyWindup,
        kDamageSeconds,
        kDamageAlpha,
        kRecoilSeconds,
        kRecoilPixels,
        kShieldGuard,
        kWeaponGuard,
        kHandsGuard,
        kWolfChance,
        kBearChance,
        kRatChance,
        kSpriteDiffuse,
        kCampRadius,
        kCampStrength,
    };
    return keys;
}

// The numbers in a row are default, minimum, maximum and step, in that order. The distant view
// range starts at 1536 m and runs from 512 to 3072 in steps of 128, so it has 20 steps and starts
// on the eighth. The order matters because all four are plain numbers, and two of them swapped
// would still compile.
const std::vector<TuningDescriptor>& GlobalTuningDescriptors() {
    // Switches and modes are stored as numbers too: an on/off row runs from 0 to 1 with step 1,
    // and the ground filter from 0 to 2. For cloud coverage the minimum, -1, doubles as the
    // automatic setting. Each default lies within its own range, which an edited row should keep.
    static const std::vector<TuningDescriptor> descriptors = {
        {Name(tuning_keys::kTerrainFilter), "Ground filter (0 original / 1 mip / 2 trilinear)", "", 1, 0, 2, 1},
        {Name(tuning_keys::kFarVivid), "Material colours / clear distant views", "", 1, 0, 1, 1},
        {Name(tuning_keys::kFarEnabled), "Distant landscape", "", 1, 0, 1, 1},
        {Name(tuning_keys::kFarRange), "Distant view range", "m", 1536, 512, 3072, 128},
        {Name(tuning_keys::kFarDetail), "Distant detail (0 coarse / 1 fine)", "", 0, 0, 1, 1},
        {Name(tuning_keys::kFarTransition), "Landscape transition width", "m", 48, 8, 96, 8},
        {Name(tuning_keys::kFarHaze), "Distant atmospheric haze", "x", 1, 0.5f, 2, 0.1f},
        {Name(tuning_keys::kCloudCount), "Cloud population", "", 30, 0, 48, 1},
        {Name(tuning_keys::kCloudSize), "Cloud apparent scale", "x", 0.55f, 0.15f, 1.2f, 0.05f},
        {Name(tuning_keys::kCloudDrift), "Cloud degrees per game hour", "deg", 1.2f, 0, 5, 0.1f},
        {Name(tuning_keys::kCloudCover), "Coverage override (-1 automatic)", "", -1, -1, 1, 0.1f},
        {Name(tuning_keys::kCloudFade), "Cloud coverage transition", "hours", 2, 0.2f, 4, 0.2f},
        {Name(tuning_keys::kStarCount), "Star population", "", 360, 0, 800, 20},
        {Name(tuning_keys::kStarSize), "Star apparent size", "x", 1, 0.5f, 2, 0.1f},
        {Name(tuning_keys::kStarTwinkle), "Twinkle speed", "x", 1, 0.2f, 2, 0.1f},
        {Name(tuning_keys::kSkyDawn), "Dawn start", "hour", 5, 3, 7, 0.25f},
        {Name(tuning_keys::kSkyDusk), "Dusk start", "hour", 17, 15, 19, 0.25f},
        {Name(tuning_keys::kSkyRed), "Sky red multiplier", "x", 1, 0.3f, 1.5f, 0.05f},
        {Name(tuning_keys::kSkyGreen), "Sky green multiplier", "x", 1, 0.3f, 1.5f, 0.05f},
        {Name(tuning_keys::kSkyBlue), "Sky blue multiplier", "x", 1, 0.3f, 1.5f, 0.05f},
        {Name(tuning_keys::kWaterOpacity), "Above-water surface opacity", "", 0.8f, 0.1f, 1, 0.02f},
        {Name(tuning_keys::kWaterMotion), "Water ripple motion", "x", 1, 0, 2, 0.1f},
        {Name(tuning_keys::kWaterTint), "Water blue / teal", "", 0.45f, 0, 1, 0.05f},
        {Name(tuning_keys::kWaterFog), "Underwater visibility", "m", 24, 8, 60, 2},
        {Name(tuning_keys::kWaterTintStrength), "Underwater light tint", "", 0.18f, 0, 0.5f, 0.02f},
        {Name(tuning_keys::kBubbleCount), "Underwater bubble limit", "", 8, 0, 20, 1},
        {Name(tuning_keys::kFloraDensity), "Underwater flora density", "x", 1, 0, 1, 0.1f},
        {Name(tuning_keys::kFloraScale), "Underwater flora scale", "x", 1, 0.5f, 1.5f, 0.1f},
        {Name(tuning_keys::kSwimSpeed), "Swimming speed", "m/s", 2.2f, 0.5f, 5, 0.1f},
        {Name(tuning_keys::kSwimVertical), "Ascent / descent speed", "m/s", 1.8f, 0.5f, 3, 0.1f},
        {Name(tuning_keys::kSwimAcceleration), "Swimming acceleration", "m/s2", 5, 1, 12, 0.5f},
        {Name(tuning_keys::kSwimDeceleration), "Swimming braking", "m/s2", 8, 1, 16, 0.5f},
        {Name(tuning_keys::kSwimEye), "Surface eye offset", "m", 0.32f, 0.15f, 0.6f, 0.02f},
        {Name(tuning_keys::kSwimHysteresis), "Water transition separation", "m", 0.08f, 0.03f, 0.15f, 0.01f},
        {Name(tuning_keys::kPracticeRate), "Skill practice multiplier", "x", 1, 0.1f, 4, 0.1f},
        {Name(tuning_keys::kSkillEfficiency), "Maximum skill cost reduction", "x", 0.3f, 0, 0.5f, 0.05f},
        {Name(tuning_keys::kSkillEffect), "Maximum skill effectiveness bonus", "x", 0.5f, 0, 1, 0.05f},
        {Name(tuning_keys::kAttackCost), "Light attack fatigue", "FP", 10, 1, 40, 1},
        {Name(tuning_keys::kPowerCost), "Power attack cost multiplier", "x", 2, 1, 4, 0.1f},
        {Name(tuning_keys::kPowerDamage), "Power damage multiplier scale", "x", 1, 0.5f, 2, 0.1f},
        {Name(tuning_keys::kWeaponDamage), "Weapon damage scale", "x", 1, 0.5f, 2, 0.1f},
        {Name(tuning_keys::kBlockCost), "Fatigue per blocked damage", "FP", 0.5f, 0.1f, 2, 0.1f},
        {Name(tuning_keys::kPotionHealth), "Health potion restoration", "HP", 35, 1, 200, 5},
        {Name(tuning_keys::kPotionFatigue), "Stamina potion restoration", "FP", 50, 1, 200, 5},
        {Name(tuning_keys::kPotionMana), "Mana potion restoration", "MP", 40, 1, 200, 5},
        {Name(tuning_keys::kBaseSpeed), "Base walking speed", "m/s", 2.1f, 0.5f, 5, 0.1f},
        {Name(tuning_keys::kStanceSeconds), "Sneak transition", "s", 0.25f, 0.05f, 1, 0.05f},
        {Name(tuning_keys::kRunDrain), "Running fatigue drain", "%/s", 0.25f, 0, 2, 0.05f},
        {Name(tuning_keys::kPlayerWindup), "Minimum melee wind-up", "s", 0.18f, 0.1f, 0.6f, 0.01f},
        {Name(tuning_keys::kImpactFraction), "Melee impact fraction", "x", 0.6f, 0.35f, 0.85f, 0.05f},
        {Name(tuning_keys::kEnemyWindup), "Enemy wind-up multiplier", "x", 1, 0.5f, 2, 0.1f},
        {Name(tuning_keys::kDamageSeconds), "Damage flash duration", "s", 0.2f, 0.05f, 0.6f, 0.01f},
        {Name(tuning_keys::kDamageAlpha), "Damage flash strength", "x", 0.18f, 0.03f, 0.4f, 0.01f},
        {Name(tuning_keys::kRecoilSeconds), "Block recoil duration", "s", 0.16f, 0.08f, 0.5f, 0.01f},
        {Name(tuning_keys::kRecoilPixels), "Block recoil distance", "px", 6, 1, 16, 1},
        {Name(tuning_keys::kShieldGuard), "Shield damage absorbed", "HP", 10, 0, 30, 1},
        {Name(tuning_keys::kWeaponGuard), "Weapon damage absorbed", "HP", 5, 0, 20, 1},
        {Name(tuning_keys::kHandsGuard), "Hand block damage absorbed", "HP", 2, 0, 10, 1},
        {Name(tuning_keys::kWolfChance), "Wolf chance per slot", "x", 0.22f, 0, 1, 0.01f},
        {Name(tuning_keys::kBearChance), "Bear chance per slot", "x", 0.06f, 0, 1, 0.01f},
        {Name(tuning_keys::kRatChance), "Rat chance per slot", "x", 0.24f, 0, 1, 0.01f},
        {Name(tuning_keys::kSpriteDiffuse), "Sprite diffuse response", "x", 0.45f, 0.2f, 1, 0.05f},
        {Name(tuning_keys::kCampRadius), "Campfire light radius", "m", 7, 3, 12, 0.5f},
        {Name(tuning_keys::kCampStrength), "Campfire light strength", "x", 1, 0.25f, 1.5f, 0.05f},
    };
    return descriptors;
}

// Puts the actor rows first, then animation, first-person and global rows. The first 22 rows come
// from this function, so the global table begins at index 22 with the ground filter.
const std::vector<TuningDescriptor>& AllTuningDescriptors() {
    // The lambda is called on the spot, which lets the table be assembled in several steps and
    // still be const. If building it throws, the static stays uninitialised and the next call
    // starts again.
    static const std::vector<TuningDescriptor> descriptors = [] {
        std::vector<TuningDescriptor> all = {
            {Name(tuning_keys::kScale), "Visual scale", "x", 1, 0.1f, 4, 0.05f},
            {Name(tuning_keys::kOffsetY), "Vertical render offset", "m", 0, -2, 3, 0.05f},
            {Name(tuning_keys::kWalk), "Walking speed multiplier", "x", 1, 0.1f, 3, 0.05f},
            {Name(tuning_keys::kRun), "Running speed multiplier", "x", 1, 0.1f, 3, 0.05f},
        };
        // Animation rates follow the creature animation states 0 to 7.
        static const char* const kStates[] = {"Idle", "Walk",    "Run",  "Dead",
                                              "Attack", "Got hit", "Cast", "Block"};
        // The index is the animation state itself, the same one AnimationRateFor clamps to 0 to 7
        // before it picks a key. The state names, the key array and this bound must therefore
        // agree in length and order; state 3, for example, yields the label "Dead animation rate".
        // Swapping two names would leave the values working under the wrong labels.
        for (int state = 0; state < 8; ++state) {
            all.push_back({Name(tuning_keys::kAnimation[state]),
                           std::string(kStates[state]) + " animation rate", "x", 1, 0.1f, 4, 0.05f});
        }
        // These rows follow the ones made in the loop, so they are gathered in a list of their own
        // and appended. Offsets and rotation have ranges centred on their default of 0, such as
        // -640 to 640 px, so they can be adjusted equally both ways.
        const std::vector<TuningDescriptor> firstPerson = {
            {Name(tuning_keys::kSpriteScale), "Sprite scale", "x", 1, 0.1f, 4, 0.05f},
            {Name(tuning_keys::kSpriteX), "Horizontal offset", "px", 0, -640, 640, 1},
            {Name(tuning_keys::kSpriteY), "Vertical offset", "px", 0, -360, 360, 1},
            {Name(tuning_keys::kSpriteAngle), "Rotation", "deg", 0, -180, 180, 1},
            {Name(tuning_keys::kBobStrength), "Head bob strength", "m", 0.018f, 0, 0.08f, 0.001f},
            {Name(tuning_keys::kBobCadence), "Head bob cadence", "Hz", 1.7f, 0.1f, 4, 0.1f},
            {Name(tuning_keys::kMovementSway), "Movement sway", "px", 1.3f, 0, 12, 0.1f},
            {Name(tuning_keys::kLookSway), "Look sway", "gain", 0.018f, 0, 0.1f, 0.001f},
            {Name(tuning_keys::kMaximumOffset), "Sway limit", "px", 3, 0, 24, 0.5f},
            {Name(tuning_keys::kHeadBob), "Head bob enabled", "0/1", 1, 0, 1, 1},
        };
        all.insert(all.end(), firstPerson.begin(), firstPerson.end());
        // This call builds the global table if nothing has asked for it yet.
        // GlobalTuningDescriptors must not call back into this function, because re-entering a
        // static that is still being initialised is undefined behaviour.
        const auto& global = GlobalTuningDescriptors();
        // The rows are copied, so a global setting has one descriptor in each table at different
        // addresses; match them by key, not by pointer.
        all.insert(all.end(), global.begin(), global.end());
        return all;
    }();
    return descriptors;
}

// The names are part of the tuning keys, not just display text: both CreatureTuningTypes and
// TownRoleTuningType put "npc." in front of them. Renaming a role here therefore changes the type
// its values are stored and read under, and the caller's role name has to change with it. The
// order here is also the order of the role rows in CreatureTuningTypes.
const std::vector<std::string>& TownRoleNames() {
    static const std::vector<std::string> roles = {
        "civilian",   "tavern_owner",          "weapon_seller",        "generic_merchant",
        "city_guard", "fighters_guild_leader", "fighters_guild_member", "mages_guild_leader",
        "mages_guild_member", "royalty",
    };
    return roles;
}

// Returns 16 fixed rows followed by one for each of the 10 town roles, each holding key, label,
// creature kind and town role. CreatureTuningTypeOf takes the first row whose kind matches and
// whose role is empty, so kind 1 gives "wolf", while kind 3 gives an empty string because all its
// rows carry a role. The horse has kind -1, outside the numbers the other rows use. Labels are for
// display and may differ from the key, as with "skeleton_mage"; lookups go by key.
const std::vector<CreatureTuningType>& CreatureTuningTypes() {
    static const std::vector<CreatureTuningType> types = [] {
        // Labels are the creature kind names; kind 3 (Human) is tuned by town
        // role instead and has no row of its own.
        std::vector<CreatureTuningType> all = {
            {"deer", "Deer", 0, ""},
            {"wolf", "Wolf", 1, ""},
            {"ghost", "Ghost", 2, ""},
            {"rabbit", "Rabbit", 4, ""},
            {"rat", "Rat", 5, ""},
            {"bat", "Bat", 6, ""},
            {"snake", "Snake", 7, ""},
            {"bear", "Grizzly bear", 8, ""},
            {"spider", "Spider", 9, ""},
            {"skeleton_warrior", "Vampire swordsman", 10, ""},
            {"skeleton_archer", "Vampire archer", 11, ""},
            {"skeleton_mage", "Vampire mage", 12, ""},
            {"bandit_warrior", "Bandit warrior", 13, ""},
            {"bandit_archer", "Bandit archer", 14, ""},
            {"bandit_leader", "Bandit leader", 15, ""},
            {"horse", "Horse", -1, ""},
        };
        // Working from the role list means that a role added there gets its tuning type without a
        // change here.
        for (const std::string& role : TownRoleNames()) {
            std::string label = "NPC " + role;
            // Only the label is made readable: "tavern_owner" becomes "NPC tavern owner", while
            // the key below keeps its underscore as "npc.tavern_owner". The loop variable has to
            // be a reference, or the replacement would change a copy.
            for (char& c : label) {
                if (c == '_') c = ' ';
            }
            // The last field keeps this row out of the lookup by kind; left empty, the first role
            // would answer for every creature of kind 3.
            all.push_back({"npc." + role, label, 3, role});
        }
        return all;
    }();
    return types;
}

}  // namespace vantrel
