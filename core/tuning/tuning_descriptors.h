#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The name of one tunable property. Code names properties only through the
// constants of tuning_keys below, each the name of one descriptor (a test
// holds them to it), so that a misspelt name cannot compile where a string
// would silently read the default.
struct TuningKey {
    constexpr explicit TuningKey(std::string_view name) : name(name) {}
    std::string_view name;
};

namespace tuning_keys {
// Actor properties (every creature tuning type accepts exactly these).
inline constexpr TuningKey kScale{"scale"};
inline constexpr TuningKey kOffsetY{"offset_y"};
inline constexpr TuningKey kWalk{"walk"};
inline constexpr TuningKey kRun{"run"};
// Animation rates by creature animation state 0 to 7.
inline constexpr TuningKey kAnimation[8] = {
    TuningKey{"animation_0"}, TuningKey{"animation_1"}, TuningKey{"animation_2"}, TuningKey{"animation_3"},
    TuningKey{"animation_4"}, TuningKey{"animation_5"}, TuningKey{"animation_6"}, TuningKey{"animation_7"},
};
// First-person frame and motion.
inline constexpr TuningKey kSpriteScale{"sprite_scale"};
inline constexpr TuningKey kSpriteX{"sprite_x"};
inline constexpr TuningKey kSpriteY{"sprite_y"};
inline constexpr TuningKey kSpriteAngle{"sprite_angle"};
inline constexpr TuningKey kBobStrength{"bob_strength"};
inline constexpr TuningKey kBobCadence{"bob_cadence"};
inline constexpr TuningKey kMovementSway{"movement_sway"};
inline constexpr TuningKey kLookSway{"look_sway"};
inline constexpr TuningKey kMaximumOffset{"maximum_offset"};
inline constexpr TuningKey kHeadBob{"head_bob"};
// The "gameplay" type.
inline constexpr TuningKey kTerrainFilter{"terrain_filter"};
inline constexpr TuningKey kFarVivid{"far_vivid"};
inline constexpr TuningKey kFarEnabled{"far_enabled"};
inline constexpr TuningKey kFarRange{"far_range"};
inline constexpr TuningKey kFarDetail{"far_detail"};
inline constexpr TuningKey kFarTransition{"far_transition"};
inline constexpr TuningKey kFarHaze{"far_haze"};
inline constexpr TuningKey kCloudCount{"cloud_count"};
inline constexpr TuningKey kCloudSize{"cloud_size"};
inline constexpr TuningKey kCloudDrift{"cloud_drift"};
inline constexpr TuningKey kCloudCover{"cloud_cover"};
inline constexpr TuningKey kCloudFade{"cloud_fade"};
inline constexpr TuningKey kStarCount{"star_count"};
inline constexpr TuningKey kStarSize{"star_size"};
inline constexpr TuningKey kStarTwinkle{"star_twinkle"};
inline constexpr TuningKey kSkyDawn{"sky_dawn"};
inline constexpr TuningKey kSkyDusk{"sky_dusk"};
inline constexpr TuningKey kSkyRed{"sky_red"};
inline constexpr TuningKey kSkyGreen{"sky_green"};
inline constexpr TuningKey kSkyBlue{"sky_blue"};
inline constexpr TuningKey kWaterOpacity{"water_opacity"};
inline constexpr TuningKey kWaterMotion{"water_motion"};
inline constexpr TuningKey kWaterTint{"water_tint"};
inline constexpr TuningKey kWaterFog{"water_fog"};
inline constexpr TuningKey kWaterTintStrength{"water_tint_strength"};
inline constexpr TuningKey kBubbleCount{"bubble_count"};
inline constexpr TuningKey kFloraDensity{"flora_density"};
inline constexpr TuningKey kFloraScale{"flora_scale"};
inline constexpr TuningKey kSwimSpeed{"swim_speed"};
inline constexpr TuningKey kSwimVertical{"swim_vertical"};
inline constexpr TuningKey kSwimAcceleration{"swim_acceleration"};
inline constexpr TuningKey kSwimDeceleration{"swim_deceleration"};
inline constexpr TuningKey kSwimEye{"swim_eye"};
inline constexpr TuningKey kSwimHysteresis{"swim_hysteresis"};
inline constexpr TuningKey kPracticeRate{"practice_rate"};
inline constexpr TuningKey kSkillEfficiency{"skill_efficiency"};
inline constexpr TuningKey kSkillEffect{"skill_effect"};
inline constexpr TuningKey kAttackCost{"attack_cost"};
inline constexpr TuningKey kPowerCost{"power_cost"};
inline constexpr TuningKey kPowerDamage{"power_damage"};
inline constexpr TuningKey kWeaponDamage{"weapon_damage"};
inline constexpr TuningKey kBlockCost{"block_cost"};
inline constexpr TuningKey kPotionHealth{"potion_health"};
inline constexpr TuningKey kPotionFatigue{"potion_fatigue"};
inline constexpr TuningKey kPotionMana{"potion_mana"};
inline constexpr TuningKey kBaseSpeed{"base_speed"};
inline constexpr TuningKey kStanceSeconds{"stance_seconds"};
inline constexpr TuningKey kRunDrain{"run_drain"};
inline constexpr TuningKey kPlayerWindup{"player_windup"};
inline constexpr TuningKey kImpactFraction{"impact_fraction"};
inline constexpr TuningKey kEnemyWindup{"enemy_windup"};
inline constexpr TuningKey kDamageSeconds{"damage_seconds"};
inline constexpr TuningKey kDamageAlpha{"damage_alpha"};
inline constexpr TuningKey kRecoilSeconds{"recoil_seconds"};
inline constexpr TuningKey kRecoilPixels{"recoil_pixels"};
inline constexpr TuningKey kShieldGuard{"shield_guard"};
inline constexpr TuningKey kWeaponGuard{"weapon_guard"};
inline constexpr TuningKey kHandsGuard{"hands_guard"};
inline constexpr TuningKey kWolfChance{"wolf_chance"};
inline constexpr TuningKey kBearChance{"bear_chance"};
inline constexpr TuningKey kRatChance{"rat_chance"};
inline constexpr TuningKey kSpriteDiffuse{"sprite_diffuse"};
inline constexpr TuningKey kCampRadius{"camp_radius"};
inline constexpr TuningKey kCampStrength{"camp_strength"};
}  // namespace tuning_keys

// Every constant of tuning_keys, in the order of AllTuningDescriptors.
const std::vector<TuningKey>& AllTuningKeys();

// One tunable property. The default is what the game runs with when the
// tuning file sets nothing; [minimum, maximum] is the inclusive range a stored
// value must lie in; step is only the increment of the Lab's controls.
struct TuningDescriptor {
    std::string name;   // property name in keys and in the tuning file
    std::string label;  // shown by the Lab and in pending-change lines
    std::string unit;   // may be empty
    float defaultValue = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
};

// One actor tuning type: the creatures of one kind, the horse, or the
// townspeople of one town role.
struct CreatureTuningType {
    std::string key;
    std::string label;
    int32_t creatureKind = 0;  // creature kind number; 3 for townspeople, -1 for the horse
    std::string townRole;      // empty except for townspeople
};

// The first rows of AllTuningDescriptors are the actor properties: "scale",
// "offset_y", "walk", "run" and "animation_0" .. "animation_7". Creature
// tuning types accept exactly these.
inline constexpr std::size_t kActorTuningPropertyCount = 12;

// Every tunable property (86): the actor rows, the first-person frame and
// motion rows, then GlobalTuningDescriptors. Built on first use, never changed.
const std::vector<TuningDescriptor>& AllTuningDescriptors();

// The 64 properties of the "gameplay" type, in table order.
const std::vector<TuningDescriptor>& GlobalTuningDescriptors();

// The 26 actor tuning types: 15 creature kinds, "horse", ten "npc.<role>".
const std::vector<CreatureTuningType>& CreatureTuningTypes();

// The ten town roles of the "npc.<role>" types, in table order.
const std::vector<std::string>& TownRoleNames();

}  // namespace vantrel
