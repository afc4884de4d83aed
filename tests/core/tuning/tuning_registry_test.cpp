/*
 * Covers the catalogue of tunable properties and the registry that holds their values. Descriptors
 * give each property a name, a label, a range and a default, and a type decides which properties
 * it accepts. A preview changes the working values only, and a value equal to the default is not
 * stored at all, so unsaved changes are found by comparing working values with saved ones. Most
 * registry tests use a fresh registry from the fixture, and the last one reads the instance shared
 * by the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

// Unique descriptor names (checked below) and the same names in the same
// order make each constant the name of exactly one descriptor, and leave no
// descriptor without its constant.
TEST(TuningDescriptors, EveryKeyConstantHasItsDescriptor) {
    const std::vector<TuningKey>& keys = AllTuningKeys();
    const auto& all = AllTuningDescriptors();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(keys.size(), all.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].name, all[i].name) << i;
    EXPECT_EQ(tuning_keys::kAnimation[7].name, "animation_7");
    EXPECT_EQ(tuning_keys::kCampStrength.name, "camp_strength");
}

TEST(TuningDescriptors, CatalogueShapeAndLabels) {
    const auto& all = AllTuningDescriptors();
    const auto& global = GlobalTuningDescriptors();
    // The order is part of the contract: 12 actor properties at 0 to 11, ten more at 12 to 21, and
    // the 64 global ones from 22 on, 86 in all. Adding a property means updating these counts and
    // positions.
    ASSERT_EQ(all.size(), 86u);
    ASSERT_EQ(global.size(), 64u);
    const std::vector<std::string> actor = {"scale",       "offset_y",    "walk",        "run",
                                            "animation_0", "animation_1", "animation_2", "animation_3",
                                            "animation_4", "animation_5", "animation_6", "animation_7"};
    for (std::size_t i = 0; i < actor.size(); ++i) EXPECT_EQ(all[i].name, actor[i]);
    // Animation rates start at index 4, so all[4 + n] is animation_n; all[9], for example, is
    // animation_5.
    EXPECT_EQ(all[4].label, "Idle animation rate");
    EXPECT_EQ(all[9].label, "Got hit animation rate");
    EXPECT_EQ(all[11].label, "Block animation rate");
    EXPECT_EQ(all[12].name, "sprite_scale");
    EXPECT_EQ(all[21].name, "head_bob");
    EXPECT_EQ(all[22].name, global.front().name);
    EXPECT_EQ(all.back().name, "camp_strength");

    std::set<std::string> names;
    for (const TuningDescriptor& d : all) {
        // insert reports false for a name already in the set, so this line catches duplicates.
        EXPECT_TRUE(names.insert(d.name).second) << d.name;
        // An empty registry reads every default without clamping.
        EXPECT_LE(d.minimum, d.defaultValue) << d.name;
        EXPECT_LE(d.defaultValue, d.maximum) << d.name;
    }
    EXPECT_EQ(TuningRegistry::FindDescriptor("cloud_cover")->defaultValue, -1.0f);
    EXPECT_EQ(TuningRegistry::FindDescriptor("far_range")->label, "Distant view range");
    // An unknown name gives a null pointer, so callers must check before they use the result.
    EXPECT_EQ(TuningRegistry::FindDescriptor("no_such"), nullptr);
}

TEST(TuningDescriptors, CreatureTypes) {
    const auto& types = CreatureTuningTypes();
    // Positions are checked as well as the count, so a type inserted in the middle fails here.
    ASSERT_EQ(types.size(), 26u);
    EXPECT_EQ(types[7].key, "bear");
    EXPECT_EQ(types[7].label, "Grizzly bear");
    EXPECT_EQ(types[15].key, "horse");
    // A horse is not a creature kind, and -1 marks a row that no kind can select.
    EXPECT_EQ(types[15].creatureKind, -1);
    EXPECT_EQ(types[16].key, "npc.civilian");
    EXPECT_EQ(types[16].label, "NPC civilian");
    EXPECT_EQ(types[20].label, "NPC city guard");
    EXPECT_EQ(types[20].townRole, "city_guard");
    EXPECT_EQ(types[25].key, "npc.royalty");
    for (const CreatureTuningType& t : types) {
        // Humans are tuned by their town role only.
        if (t.creatureKind == 3) {
            EXPECT_FALSE(t.townRole.empty()) << t.key;
        }
        EXPECT_NE(t.key, "human");
    }
}

// Registers two appearance variants and the gameplay type, so types such as fps.motion stay
// unknown unless a test adds them.
class TuningRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAppearanceVariantTypes(registry, {"guard_male", "elder"});
        RegisterGameplayTuningType(registry);
    }
    TuningRegistry registry;
    std::string message;
};

TEST_F(TuningRegistryTest, GetFallsBackToDefaultsThenOne) {
    EXPECT_EQ(registry.Get("fps.motion", "head_bob"), 1.0f);  // unregistered type still reads defaults
    EXPECT_EQ(registry.Get("gameplay", "far_range"), 1536.0f);
    EXPECT_EQ(registry.Get("gameplay", "cloud_cover", true), -1.0f);
    // A property with no descriptor has no default to give, so the result is 1, which has no
    // effect as a multiplier.
    EXPECT_EQ(registry.Get("gameplay", "no_such_property"), 1.0f);
    // The type is not needed to find a default: even an empty one reads offset_y as 0.
    EXPECT_EQ(registry.Get("", "offset_y"), 0.0f);
}

TEST_F(TuningRegistryTest, AcceptanceRule) {
    // A variant type named like a creature type decides alone.
    registry.RegisterVariantType("bat", "Bat override", {"sprite_x"});
    registry.RegisterVariantType("fps.motion", "Motion", {"head_bob", "bob_strength"});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* type;
        const char* property;
        float value;
        bool valid;
    };
    // The range of far_range is 512 to 3072. sprite_scale comes right after the 12 actor
    // properties, so creature types refuse it. head_bob takes 0 or 1 and nothing between, unlike
    // bob_strength. A valid property on an unregistered type, such as variant.nobody, is refused
    // too.
    const Case cases[] = {
        {"gameplay", "far_range", 3072.0f, true},   // bounds inclusive
        {"gameplay", "far_range", 512.0f, true},
        {"gameplay", "far_range", 3072.5f, false},
        {"gameplay", "far_range", 511.9f, false},
        {"gameplay", "far_range", nan, false},
        {"gameplay", "far_range", inf, false},
        {"gameplay", "far_range", 1000.0f, true},   // the step plays no part
        {"gameplay", "head_bob", 1.0f, false},      // not a gameplay property
        {"gameplay", "scale", 1.0f, false},
        {"wolf", "animation_7", 2.0f, true},
        {"wolf", "sprite_scale", 1.0f, false},      // 13th descriptor
        {"wolf", "sprite_x", 0.0f, false},
        {"npc.city_guard", "walk", 1.5f, true},
        {"human", "walk", 1.5f, false},
        {"variant.guard_male", "scale", 1.5f, true},
        {"variant.guard_male", "walk", 1.5f, false},
        {"variant.nobody", "scale", 1.5f, false},
        {"bat", "sprite_x", 10.0f, true},
        {"bat", "walk", 1.0f, false},
        {"fps.motion", "head_bob", 0.0f, true},
        {"fps.motion", "head_bob", 1.0f, true},
        {"fps.motion", "head_bob", 0.5f, false},
        {"fps.motion", "bob_strength", 0.05f, true},
        {"gameplay", "no_such_property", 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.IsValidValue(c.type, c.property, c.value), c.valid)
            << c.type << "/" << c.property << " = " << c.value;
    }
}

TEST_F(TuningRegistryTest, PreviewRefusalChangesNothing) {
    ASSERT_TRUE(registry.SetPreview("gameplay", "far_range", 2000.0f, message));
    EXPECT_EQ(message, "Preview applied immediately; not yet saved.");
    // One property belongs to another type, one does not apply to creatures, and the last is out
    // of range for a key that already has a preview, which must keep its 2000.
    for (const auto& [type, property, value] : std::vector<std::tuple<std::string, std::string, float>>{
             {"gameplay", "head_bob", 0.0f}, {"wolf", "sprite_x", 1.0f}, {"gameplay", "far_range", 3072.5f}}) {
        EXPECT_FALSE(registry.SetPreview(type, property, value, message));
        EXPECT_EQ(message, "Invalid value: use the displayed range and a registered property.");
    }
    EXPECT_EQ(registry.WorkingValues(), (std::map<std::string, float>{{"gameplay/far_range", 2000.0f}}));
    EXPECT_TRUE(registry.SavedValues().empty());
}

TEST_F(TuningRegistryTest, PreviewBackToDefaultLeavesNothingUnsaved) {
    ASSERT_TRUE(registry.SetPreview("gameplay", "far_range", 2000.0f, message));
    EXPECT_TRUE(registry.HasUnsavedChanges());
    EXPECT_EQ(registry.Get("gameplay", "far_range"), 2000.0f);
    // The saved view still gives the default, since a preview does not touch it.
    EXPECT_EQ(registry.Get("gameplay", "far_range", true), 1536.0f);
    // Setting the default erases the entry instead of storing 1536, which is why the map is empty
    // afterwards.
    ASSERT_TRUE(registry.SetPreview("gameplay", "far_range", 1536.0f, message));
    EXPECT_TRUE(registry.WorkingValues().empty());
    EXPECT_FALSE(registry.HasUnsavedChanges());
    EXPECT_TRUE(registry.PendingChanges().empty());
}

TEST_F(TuningRegistryTest, PendingChangesInKeyOrderWithLabels) {
    // The previews are set out of order on purpose, so the sorted list below cannot come from the
    // order of the calls.
    ASSERT_TRUE(registry.SetPreview("wolf", "walk", 1.5f, message));
    ASSERT_TRUE(registry.SetPreview("variant.guard_male", "scale", 1.2f, message));
    ASSERT_TRUE(registry.SetPreview("gameplay", "far_range", 2000.0f, message));
    ASSERT_TRUE(registry.SetPreview("gameplay", "bear_chance", 0.018f, message));
    ASSERT_TRUE(registry.SetPreview("npc.city_guard", "animation_5", 0.123456f, message));
    // The order follows the keys, not the labels: the variant row is labelled "Appearance" but
    // sorts after the npc one. Numbers are shortened to four significant digits, so 0.123456 is
    // shown as 0.1235.
    EXPECT_EQ(registry.PendingChanges(), (std::vector<std::string>{
                                             "Gameplay / playtest / Bear chance per slot: 0.06 -> 0.018",
                                             "Gameplay / playtest / Distant view range: 1536 -> 2000",
                                             "NPC city guard / Got hit animation rate: 1 -> 0.1235",
                                             "Appearance guard_male / Visual scale: 1 -> 1.2",
                                             "Wolf / Walking speed multiplier: 1 -> 1.5",
                                         }));
}

TEST_F(TuningRegistryTest, AppearanceVariantsAreLabelledAndRegisteredAgainOnReplace) {
    EXPECT_EQ(registry.VariantTypes().at("variant.elder").label, "Appearance elder");
    EXPECT_EQ(registry.VariantTypes().at("variant.elder").properties,
              (std::vector<std::string>{"scale", "offset_y"}));
    EXPECT_EQ(registry.VariantTypes().at("gameplay").properties.size(), 64u);
    // Registering a name again replaces both label and property list, so scale is no longer
    // accepted once the list holds only walk.
    registry.RegisterVariantType("variant.elder", "Elders", {"walk"});
    EXPECT_EQ(registry.VariantTypes().at("variant.elder").label, "Elders");
    EXPECT_TRUE(registry.IsValidValue("variant.elder", "walk", 2.0f));
    EXPECT_FALSE(registry.IsValidValue("variant.elder", "scale", 2.0f));
}

TEST(GameplayTuning, ReadsTheProcessRegistry) {
    // Holds only while nothing in the process has tuned these two properties, so a test that
    // previews values on the shared instance must revert them.
    EXPECT_EQ(GameplayTuning(tuning_keys::kBaseSpeed), 2.1f);
    EXPECT_EQ(GameplayTuning(tuning_keys::kCloudCount), 30.0f);
    EXPECT_EQ(&TuningRegistry::Instance(), &TuningRegistry::Instance());
}

}  // namespace
}  // namespace vantrel
