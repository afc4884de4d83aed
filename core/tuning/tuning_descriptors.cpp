#include "core/tuning/tuning_descriptors.h"

namespace vantrel {

const std::vector<TuningDescriptor>& GlobalTuningDescriptors() {
    static const std::vector<TuningDescriptor> descriptors = {
        {"terrain_filter", "Ground filter (0 original / 1 mip / 2 trilinear)", "", 1, 0, 2, 1},
        {"far_vivid", "Material colours / clear distant views", "", 1, 0, 1, 1},
        {"far_enabled", "Distant landscape", "", 1, 0, 1, 1},
        {"far_range", "Distant view range", "m", 1536, 512, 3072, 128},
        {"far_detail", "Distant detail (0 coarse / 1 fine)", "", 0, 0, 1, 1},
        {"far_transition", "Landscape transition width", "m", 48, 8, 96, 8},
        {"far_haze", "Distant atmospheric haze", "x", 1, 0.5f, 2, 0.1f},
        {"cloud_count", "Cloud population", "", 30, 0, 48, 1},
        {"cloud_size", "Cloud apparent scale", "x", 0.55f, 0.15f, 1.2f, 0.05f},
        {"cloud_drift", "Cloud degrees per game hour", "deg", 1.2f, 0, 5, 0.1f},
        {"cloud_cover", "Coverage override (-1 automatic)", "", -1, -1, 1, 0.1f},
        {"cloud_fade", "Cloud coverage transition", "hours", 2, 0.2f, 4, 0.2f},
        {"star_count", "Star population", "", 360, 0, 800, 20},
        {"star_size", "Star apparent size", "x", 1, 0.5f, 2, 0.1f},
        {"star_twinkle", "Twinkle speed", "x", 1, 0.2f, 2, 0.1f},
        {"sky_dawn", "Dawn start", "hour", 5, 3, 7, 0.25f},
        {"sky_dusk", "Dusk start", "hour", 17, 15, 19, 0.25f},
        {"sky_red", "Sky red multiplier", "x", 1, 0.3f, 1.5f, 0.05f},
        {"sky_green", "Sky green multiplier", "x", 1, 0.3f, 1.5f, 0.05f},
        {"sky_blue", "Sky blue multiplier", "x", 1, 0.3f, 1.5f, 0.05f},
        {"water_opacity", "Above-water surface opacity", "", 0.8f, 0.1f, 1, 0.02f},
        {"water_motion", "Water ripple motion", "x", 1, 0, 2, 0.1f},
        {"water_tint", "Water blue / teal", "", 0.45f, 0, 1, 0.05f},
        {"water_fog", "Underwater visibility", "m", 24, 8, 60, 2},
        {"water_tint_strength", "Underwater light tint", "", 0.18f, 0, 0.5f, 0.02f},
        {"bubble_count", "Underwater bubble limit", "", 8, 0, 20, 1},
        {"flora_density", "Underwater flora density", "x", 1, 0, 1, 0.1f},
        {"flora_scale", "Underwater flora scale", "x", 1, 0.5f, 1.5f, 0.1f},
        {"swim_speed", "Swimming speed", "m/s", 2.2f, 0.5f, 5, 0.1f},
        {"swim_vertical", "Ascent / descent speed", "m/s", 1.8f, 0.5f, 3, 0.1f},
        {"swim_acceleration", "Swimming acceleration", "m/s2", 5, 1, 12, 0.5f},
        {"swim_deceleration", "Swimming braking", "m/s2", 8, 1, 16, 0.5f},
        {"swim_eye", "Surface eye offset", "m", 0.32f, 0.15f, 0.6f, 0.02f},
        {"swim_hysteresis", "Water transition separation", "m", 0.08f, 0.03f, 0.15f, 0.01f},
        {"practice_rate", "Skill practice multiplier", "x", 1, 0.1f, 4, 0.1f},
        {"skill_efficiency", "Maximum skill cost reduction", "x", 0.3f, 0, 0.5f, 0.05f},
        {"skill_effect", "Maximum skill effectiveness bonus", "x", 0.5f, 0, 1, 0.05f},
        {"attack_cost", "Light attack fatigue", "FP", 10, 1, 40, 1},
        {"power_cost", "Power attack cost multiplier", "x", 2, 1, 4, 0.1f},
        {"power_damage", "Power damage multiplier scale", "x", 1, 0.5f, 2, 0.1f},
        {"weapon_damage", "Weapon damage scale", "x", 1, 0.5f, 2, 0.1f},
        {"block_cost", "Fatigue per blocked damage", "FP", 0.5f, 0.1f, 2, 0.1f},
        {"potion_health", "Health potion restoration", "HP", 35, 1, 200, 5},
        {"potion_fatigue", "Stamina potion restoration", "FP", 50, 1, 200, 5},
        {"potion_mana", "Mana potion restoration", "MP", 40, 1, 200, 5},
        {"base_speed", "Base walking speed", "m/s", 2.1f, 0.5f, 5, 0.1f},
        {"stance_seconds", "Sneak transition", "s", 0.25f, 0.05f, 1, 0.05f},
        {"run_drain", "Running fatigue drain", "%/s", 0.25f, 0, 2, 0.05f},
        {"player_windup", "Minimum melee wind-up", "s", 0.18f, 0.1f, 0.6f, 0.01f},
        {"impact_fraction", "Melee impact fraction", "x", 0.6f, 0.35f, 0.85f, 0.05f},
        {"enemy_windup", "Enemy wind-up multiplier", "x", 1, 0.5f, 2, 0.1f},
        {"damage_seconds", "Damage flash duration", "s", 0.2f, 0.05f, 0.6f, 0.01f},
        {"damage_alpha", "Damage flash strength", "x", 0.18f, 0.03f, 0.4f, 0.01f},
        {"recoil_seconds", "Block recoil duration", "s", 0.16f, 0.08f, 0.5f, 0.01f},
        {"recoil_pixels", "Block recoil distance", "px", 6, 1, 16, 1},
        {"shield_guard", "Shield damage absorbed", "HP", 10, 0, 30, 1},
        {"weapon_guard", "Weapon damage absorbed", "HP", 5, 0, 20, 1},
        {"hands_guard", "Hand block damage absorbed", "HP", 2, 0, 10, 1},
        {"wolf_chance", "Wolf chance per slot", "x", 0.22f, 0, 1, 0.01f},
        {"bear_chance", "Bear chance per slot", "x", 0.06f, 0, 1, 0.01f},
        {"rat_chance", "Rat chance per slot", "x", 0.24f, 0, 1, 0.01f},
        {"sprite_diffuse", "Sprite diffuse response", "x", 0.45f, 0.2f, 1, 0.05f},
        {"camp_radius", "Campfire light radius", "m", 7, 3, 12, 0.5f},
        {"camp_strength", "Campfire light strength", "x", 1, 0.25f, 1.5f, 0.05f},
    };
    return descriptors;
}

const std::vector<TuningDescriptor>& AllTuningDescriptors() {
    static const std::vector<TuningDescriptor> descriptors = [] {
        std::vector<TuningDescriptor> all = {
            {"scale", "Visual scale", "x", 1, 0.1f, 4, 0.05f},
            {"offset_y", "Vertical render offset", "m", 0, -2, 3, 0.05f},
            {"walk", "Walking speed multiplier", "x", 1, 0.1f, 3, 0.05f},
            {"run", "Running speed multiplier", "x", 1, 0.1f, 3, 0.05f},
        };
        // Animation rates follow the creature animation states 0 to 7.
        static const char* const kStates[] = {"Idle", "Walk",    "Run",  "Dead",
                                              "Attack", "Got hit", "Cast", "Block"};
        for (int state = 0; state < 8; ++state) {
            all.push_back({"animation_" + std::to_string(state),
                           std::string(kStates[state]) + " animation rate", "x", 1, 0.1f, 4, 0.05f});
        }
        const std::vector<TuningDescriptor> firstPerson = {
            {"sprite_scale", "Sprite scale", "x", 1, 0.1f, 4, 0.05f},
            {"sprite_x", "Horizontal offset", "px", 0, -640, 640, 1},
            {"sprite_y", "Vertical offset", "px", 0, -360, 360, 1},
            {"sprite_angle", "Rotation", "deg", 0, -180, 180, 1},
            {"bob_strength", "Head bob strength", "m", 0.018f, 0, 0.08f, 0.001f},
            {"bob_cadence", "Head bob cadence", "Hz", 1.7f, 0.1f, 4, 0.1f},
            {"movement_sway", "Movement sway", "px", 1.3f, 0, 12, 0.1f},
            {"look_sway", "Look sway", "gain", 0.018f, 0, 0.1f, 0.001f},
            {"maximum_offset", "Sway limit", "px", 3, 0, 24, 0.5f},
            {"head_bob", "Head bob enabled", "0/1", 1, 0, 1, 1},
        };
        all.insert(all.end(), firstPerson.begin(), firstPerson.end());
        const auto& global = GlobalTuningDescriptors();
        all.insert(all.end(), global.begin(), global.end());
        return all;
    }();
    return descriptors;
}

const std::vector<std::string>& TownRoleNames() {
    static const std::vector<std::string> roles = {
        "civilian",   "tavern_owner",          "weapon_seller",        "generic_merchant",
        "city_guard", "fighters_guild_leader", "fighters_guild_member", "mages_guild_leader",
        "mages_guild_member", "royalty",
    };
    return roles;
}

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
        for (const std::string& role : TownRoleNames()) {
            std::string label = "NPC " + role;
            for (char& c : label) {
                if (c == '_') c = ' ';
            }
            all.push_back({"npc." + role, label, 3, role});
        }
        return all;
    }();
    return types;
}

}  // namespace vantrel
