// The Lab follows the running game by its serial, never by its address.
#include <gtest/gtest.h>

#include <memory>

#include "devlab/lab_preview.h"
#include "devlab/lab_session_binding.h"
#include "devlab/lab_state.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

std::unique_ptr<GameSession> FlatGame() {
    auto game = testing::MakeFlatSession();
    game->noTerrain = true;  // its macro world is flat and quick to make
    return game;
}

EntityID AddSpecimen(GameSession& game) {
    auto specimen = std::make_unique<Lab::Preview>("deer");
    Lab::Preview& added = *specimen;
    game.world.AddEntity(std::move(specimen));
    return added.id;
}

void Dirty(LabState& lab) {
    lab.open = true;
    lab.showHitboxes = true;
    lab.editMode = 2;
    lab.hasReturnPoint = true;
    lab.previewEntity = 99;
    lab.message = "kept";
}

TEST(LabSessionBinding, ANewGameResetsTheLabEvenAtTheSameAddress) {
    LabState lab;
    auto first = FlatGame();
    Lab::SyncWithSession(lab, first.get());
    EXPECT_EQ(lab.owningSerial, first->serial);
    Dirty(lab);
    lab.previewEntity = 0;
    Lab::SyncWithSession(lab, first.get());
    EXPECT_TRUE(lab.open);  // the same game: nothing resets

    // The next game may well be built where the first one stood.
    first.reset();
    auto second = FlatGame();
    Lab::SyncWithSession(lab, second.get());
    EXPECT_EQ(lab.owningSerial, second->serial);
    EXPECT_FALSE(lab.open);
    EXPECT_FALSE(lab.showHitboxes);
    EXPECT_EQ(lab.editMode, 0);
    EXPECT_FALSE(lab.hasReturnPoint);
    EXPECT_EQ(lab.message, "kept");

    // Back at the menu: reset once, then unbound until a game runs.
    Dirty(lab);
    Lab::UpdatePreview(lab, nullptr, 0.05f);
    EXPECT_FALSE(lab.open);
    EXPECT_EQ(lab.owningSerial, 0u);
    lab.open = true;
    Lab::SyncWithSession(lab, nullptr);
    EXPECT_TRUE(lab.open);
}

TEST(LabSessionBinding, ASpecimenLeftInAnotherSpaceIsRemoved) {
    LabState lab;
    auto game = FlatGame();
    Lab::SyncWithSession(lab, game.get());
    const EntityID specimen = AddSpecimen(*game);
    lab.previewEntity = specimen;
    lab.previewSpace = {};

    // In the same space it animates.
    Lab::UpdatePreview(lab, game.get(), 0.5f);
    EXPECT_EQ(lab.previewEntity, specimen);
    ASSERT_NE(game->world.FindEntity(specimen), nullptr);

    // Made in a building the player has left: gone at the next frame.
    lab.previewSpace = {1, 42};
    Lab::SyncWithSession(lab, game.get());
    EXPECT_EQ(lab.previewEntity, 0u);
    EXPECT_EQ(game->world.FindEntity(specimen), nullptr);
}

}  // namespace
}  // namespace vantrel
