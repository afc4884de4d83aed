/*
 * Runs the Lab's creature preview inside a real flat session: choosing a spot, creating the
 * specimen, dressing it, changing its state and removing it. LabState holds the link to the
 * specimen as an entity id plus the serial of its game, and the tests check that link against the
 * world's own entities. Appearance and state changes act on a standing specimen, so those tests
 * spawn one first. Failures are expected as messages in LabState, with no specimen left in the
 * world.
 */
#include "devlab/lab_preview.h"

#include <gtest/gtest.h>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "devlab/lab_appearance_sets.h"
#include "devlab/lab_state.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

int32_t RowOf(const std::string& key) {
    const auto& rows = CreatureTuningTypes();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return static_cast<int32_t>(i);
    // ADD_FAILURE marks the test as failed but does not stop it, so row 0 is returned to keep the
    // index valid.
    ADD_FAILURE() << "no row " << key;
    return 0;
}

// A flat game on dry ground 5 units up, the player standing at the middle
// of tile (0, 0) facing -z.
class LabPreview : public ::testing::Test {
protected:
    void SetUp() override {
        testing::LoadShippedCharacterArtOnce();
        game_ = testing::MakeFlatSession();
        // The function reads ground_ at each call, so a test can change the height after SetUp and
        // the world follows.
        game_->world.groundHeight = [this](const WorldPosition&) { return ground_; };
        game_->playerId = CreatePlayerEntity(game_->world);
        Entity* body = game_->world.FindEntity(game_->playerId);
        WorldPosition at;
        at.localX = 64.0f;
        // The body's position lies 1.65 above the ground, so y is 6.65 at the default height of 5.
        at.localY = ground_ + 1.65f;
        at.localZ = 64.0f;
        body->SetPosition(at);
        body->SetYaw(30.0f);
    }

    Lab::Preview* Specimen() const {
        // Gives null both when the id finds no entity and when the entity found is not a preview.
        return dynamic_cast<Lab::Preview*>(game_->world.FindEntity(lab_.previewEntity));
    }

    float ground_ = 5.0f;
    std::unique_ptr<GameSession> game_;
    LabState lab_;
};

TEST_F(LabPreview, SpawnReplacesAndClearRemovesTheSpecimen) {
    lab_.selectedTypeRow = RowOf("wolf");
    Lab::SpawnPreview(lab_, *game_);
    EXPECT_EQ(lab_.message, "Developer preview: AI frozen, no collision/loot/save. Close Lab to walk around.");
    Lab::Preview* first = Specimen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->typeName, "wolf");
    EXPECT_EQ(TuningTypeOf(*first), "wolf");
    EXPECT_FALSE(first->collidable);
    // The specimen is turned towards the player: the player's yaw of 30 plus 180 gives 210.
    EXPECT_FLOAT_EQ(first->visual.spriteFacing, 210.0f);
    EXPECT_EQ(lab_.owningSerial, game_->serial);
    const EntityID firstId = lab_.previewEntity;

    Lab::SpawnPreview(lab_, *game_);
    // Spawning again must make a new entity and remove the old one, so at most one specimen
    // belongs to the Lab.
    EXPECT_NE(lab_.previewEntity, firstId);
    EXPECT_EQ(game_->world.FindEntity(firstId), nullptr);
    ASSERT_NE(Specimen(), nullptr);

    const EntityID second = lab_.previewEntity;
    Lab::ClearPreview(lab_, *game_);
    EXPECT_EQ(lab_.previewEntity, 0u);
    EXPECT_EQ(game_->world.FindEntity(second), nullptr);
}

// The Lab knows its game by the session's serial: a specimen recorded for
// another game (a new one may stand at the same address) is not touched.
TEST_F(LabPreview, ClearLeavesASpecimenOfAnotherGameAlone) {
    Lab::SpawnPreview(lab_, *game_);
    const EntityID specimen = lab_.previewEntity;
    ASSERT_NE(Specimen(), nullptr);
    // Any other serial will do; the Lab must then forget its id without removing the entity that
    // the id finds in this game.
    lab_.owningSerial = game_->serial + 1;
    Lab::ClearPreview(lab_, *game_);
    EXPECT_EQ(lab_.previewEntity, 0u);
    EXPECT_NE(game_->world.FindEntity(specimen), nullptr);
    // This sweep looks at the world and not at LabState, so it also finds the specimen the Lab has
    // just let go.
    Lab::RemoveAllPreviews(*game_);
    EXPECT_EQ(game_->world.FindEntity(specimen), nullptr);
}

// Without its art a spider is drawn as a box, with no art set to carry over
// into another look: dressing such a specimen in a set throws after it was
// made. No specimen may stay behind untracked.
TEST_F(LabPreview, ASpecimenThatCannotBeDressedLeavesNothingBehind) {
    testing::LoadShippedCharacterArt("spider");
    CharacterAppearance other;
    other.name = "humanoid_spider";
    // Gives each of the four clips one blank frame, enough for the set to be registered and
    // offered for the spider row.
    for (int clip = 0; clip < 4; ++clip) other.frames[static_cast<size_t>(clip)].push_back(CharacterFrame{});
    CharacterArtRegistry::Instance().Insert(other);
    lab_.selectedTypeRow = RowOf("spider");
    ASSERT_EQ(AppearanceSetsForTuningType(CreatureTuningTypes()[static_cast<size_t>(lab_.selectedTypeRow)]),
              std::vector<std::string>{"humanoid_spider"});
    // Index 0 is the row's plain look and the sets count from 1, so this picks humanoid_spider.
    lab_.appearanceIndex = 1;
    Lab::SpawnPreview(lab_, *game_);
    // The art registry is shared by the whole process, so the invented set is taken out and the
    // shipped art loaded again for the tests that follow.
    CharacterArtRegistry::Instance().Remove("humanoid_spider");
    testing::LoadShippedCharacterArt();
    EXPECT_EQ(lab_.message, "Preview unavailable: Missing character appearance: ");
    EXPECT_EQ(lab_.previewEntity, 0u);
    for (const auto& entity : game_->world.Entities())
        EXPECT_TRUE(entity->retired || dynamic_cast<const Lab::Preview*>(entity.get()) == nullptr);
}

TEST_F(LabPreview, LowGroundHasNoSpot) {
    // Lowered after SetUp: at 0.5 the ground around the player is too low for a specimen, and the
    // spawn gives up with a message.
    ground_ = 0.5f;
    Lab::SpawnPreview(lab_, *game_);
    EXPECT_EQ(lab_.message, "No safe nearby preview position. Move to open ground.");
    EXPECT_EQ(lab_.previewEntity, 0u);
}

TEST_F(LabPreview, ARowOutsideTheTableIsReportedNotThrown) {
    lab_.selectedTypeRow = 999;
    Lab::SpawnPreview(lab_, *game_);
    // The text is compared literally and has the wording that Microsoft's standard library uses
    // for a bad vector index.
    EXPECT_EQ(lab_.message, "Preview unavailable: invalid vector subscript");
    EXPECT_EQ(lab_.previewEntity, 0u);
}

TEST_F(LabPreview, AppearanceArrowsRunThroughTheSetsBothWays) {
    lab_.selectedTypeRow = RowOf("deer");
    ASSERT_EQ(AppearanceSetsForTuningType(CreatureTuningTypes()[static_cast<size_t>(lab_.selectedTypeRow)]).size(), 2u);
    std::vector<int32_t> forward;
    for (int i = 0; i < 3; ++i) {
        Lab::StepAppearance(lab_, *game_, 1);
        forward.push_back(lab_.appearanceIndex);
    }
    // Two sets plus the plain look make three positions: forward runs 0, 1, 2 and back to 0, and
    // backward goes from 0 straight to 2.
    EXPECT_EQ(forward, (std::vector<int32_t>{1, 2, 0}));
    std::vector<int32_t> backward;
    for (int i = 0; i < 3; ++i) {
        Lab::StepAppearance(lab_, *game_, -1);
        backward.push_back(lab_.appearanceIndex);
    }
    EXPECT_EQ(backward, (std::vector<int32_t>{2, 1, 0}));
    lab_.appearanceIndex = 2;
    // A chosen set is tuned under its own variant key instead of the row's: index 2 is the second
    // set, deer_male.
    EXPECT_EQ(Lab::CurrentTuningType(lab_), "variant.deer_male");

    // A standing specimen is remade in the new look.
    lab_.appearanceIndex = 0;
    Lab::SpawnPreview(lab_, *game_);
    Lab::StepAppearance(lab_, *game_, 1);
    ASSERT_NE(Specimen(), nullptr);
    EXPECT_EQ(Specimen()->visual.spriteSet, "civilian/deer_female");
}

TEST_F(LabPreview, StatesDependOnTheKind) {
    lab_.selectedTypeRow = RowOf("horse");
    Lab::SpawnPreview(lab_, *game_);
    ASSERT_NE(Specimen(), nullptr);
    EXPECT_EQ(Specimen()->AvailableStates(), (std::vector<int32_t>{0}));
    // With a single state, stepping wraps straight back to 0.
    Lab::NextPreviewState(lab_, *game_);
    EXPECT_EQ(lab_.previewState, 0);

    lab_.selectedTypeRow = RowOf("npc.civilian");
    Lab::SpawnPreview(lab_, *game_);
    ASSERT_NE(Specimen(), nullptr);
    EXPECT_EQ(Specimen()->AvailableStates().size(), 8u);
    Lab::NextPreviewState(lab_, *game_);
    EXPECT_EQ(lab_.previewState, 1);
    // The step has to reach the standing specimen as well as the Lab's own index.
    EXPECT_EQ(Specimen()->shownState, 1);
}

TEST_F(LabPreview, BatHoversUnlessDeadAndAnimationStepIsCapped) {
    Lab::Preview bat("bat");
    bat.shownState = 3;
    // The step of 0.5 s counts as 0.1 s, so animation time grows by rate * 0.1. State 3 is the
    // dead pose, which lies on the ground with no offset.
    bat.Animate(0.5f);
    EXPECT_FLOAT_EQ(bat.visual.spriteOffsetY, 0.0f);
    const float rate = TuningRegistry::Instance().Get("bat", "animation_3");
    EXPECT_FLOAT_EQ(bat.visual.animationTime, rate * 0.1f);
    bat.shownState = 0;
    // 0.05 s is below the cap, and in state 0 the hover height of 1.9 returns.
    bat.Animate(0.05f);
    EXPECT_FLOAT_EQ(bat.visual.spriteOffsetY, 1.9f);
}

TEST_F(LabPreview, InspectSelectsTheTypeUnderTheCrosshair) {
    Entity* body = game_->world.FindEntity(game_->playerId);
    body->SetYaw(0.0f);
    lab_.section = kLabSectionGameplay;
    // A leftover search could hide the type about to be selected, so a successful inspection has
    // to clear it.
    lab_.searchText = "zzz";
    Lab::InspectTarget(lab_, *game_);
    EXPECT_EQ(lab_.message, "No creature under crosshair.");

    WorldPosition ahead = body->position;
    // At yaw 0 the player looks along -z, so five units less puts the dummy at z 59, level with
    // the eye and under the crosshair.
    ahead.localZ -= 5.0f;
    ahead.localY = body->position.localY;
    const EntityID dummy = SpawnTestDummy(game_->world, ahead);
    const std::string type = TuningTypeOf(*game_->world.FindEntity(dummy));
    Lab::InspectTarget(lab_, *game_);
    // rfind with start 0 can match only at the beginning, which makes this a prefix test.
    ASSERT_EQ(lab_.message.rfind("Selected type: ", 0), 0u) << lab_.message;
    EXPECT_EQ(CreatureTuningTypes()[static_cast<size_t>(lab_.selectedTypeRow)].key, type);
    EXPECT_EQ(lab_.section, kLabSectionCreatures);
    // The list shows eight rows a page, so it must turn to the page holding the row: row 17, for
    // example, is on page 2.
    EXPECT_EQ(lab_.typeListPage, lab_.selectedTypeRow / 8);
    EXPECT_TRUE(lab_.searchText.empty());
}

}  // namespace
}  // namespace vantrel
