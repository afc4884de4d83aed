// SAVE GAME from the pause menu, by the keys a player presses: a game the
// loader could not take back, or could not play again, is never written, and
// the slot keeps the game it held.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/definitions/object_definitions.h"
#include "platform/input/virtual_keys.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/interior/interior_portals.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "tests/app/shell/keyed_shell.h"
#include "tests/support/session_fixture.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

std::vector<char> SlotBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A windowless shell running `game`; loads build worlds with terrain when
// `terrain` is set.
struct SavingShell : testing::KeyedShell {
    SavingShell(std::unique_ptr<GameSession> game, bool terrain) : KeyedShell("app_save", terrain) {
        Play(std::move(game));
    }
};

TEST(ApplicationSave, ADeadPlayerCannotSaveOverAGoodGame) {
    SavingShell keyed(testing::MakeFlatSession(), false);
    GameSession& alive = keyed.Game();
    alive.economy.gold = 321;
    EXPECT_EQ(keyed.SaveFromThePauseMenu(1), "GAME SAVED");
    const std::vector<char> good = SlotBytes(keyed.Slot(1));
    ASSERT_FALSE(good.empty());

    // Killed: the frame shows the death, and Esc opens the pause menu.
    alive.DamagePlayer(alive.vitals.maxHealth + 1000, 0, 0);
    keyed.shell.app->Tick(0.05f, 0.0f, 0.0f);
    ASSERT_EQ(alive.vitals.health, 0);
    EXPECT_EQ(alive.combatMessage, "DEAD - press Esc to load a save or return to menu");
    EXPECT_EQ(keyed.SaveFromThePauseMenu(1), "Cannot save while dead");
    EXPECT_TRUE(SlotBytes(keyed.Slot(1)) == good) << "the slot was written";
    EXPECT_EQ(keyed.SaveFromThePauseMenu(2), "Cannot save while dead");
    EXPECT_FALSE(fs::exists(keyed.Slot(2)));

    // The slot still holds the living game, and it loads.
    keyed.LoadFromThePauseMenu(1);
    ASSERT_EQ(keyed.Screens().mode, AppMode::Playing) << keyed.Screens().statusMessage;
    EXPECT_NE(&keyed.Game(), &alive);
    EXPECT_GT(keyed.Game().vitals.health, 0);
    EXPECT_EQ(keyed.Game().economy.gold, 321u);
}

// A fort of a generated world. A game saved where older builds let a body
// walk out through the exit door is saved, and loads at the fort's entrance.
// Where no load could stand the player at all (here a block of the place
// around the body, wider than the loader's reach for a clear spot), SAVE
// GAME refuses and the slot keeps the earlier game, which loads; the running
// game is not disturbed.
TEST(ApplicationSaveWorld, APlayerWhereNoLoadStandsThemIsNotSaved) {
    testing::LoadShippedCharacterArt();
    SavedGame start;
    start.seed = 2534585848198319489ull;
    auto game = std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), start, GameSession::LogHook{},
                                              testing::GameItems(), true, true, true);
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(*game->macroWorld);
    ASSERT_NE(dungeons, nullptr);
    const DungeonSite* fort = nullptr;
    for (const DungeonSite& site : dungeons->Sites()) {
        if (fort == nullptr && site.kind == DungeonKind::AbandonedFort) fort = &site;
    }
    ASSERT_NE(fort, nullptr);
    ASSERT_TRUE(game->EnterInterior(SpaceKey{kSpaceKindDungeon, fort->id}, -1)) << game->statusMessage;

    SavingShell keyed(std::move(game), true);
    GameSession& s = keyed.Game();
    EXPECT_EQ(keyed.SaveFromThePauseMenu(1), "GAME SAVED");
    const std::vector<char> good = SlotBytes(keyed.Slot(1));
    Entity& body = *s.CurrentWorld().FindEntity(s.ActivePlayerEntityId());
    const WorldPosition arrival = body.position;

    WorldPosition outside = arrival;
    outside.localZ = 37.06f;  // the walked-out slot's spot, 23 units beyond the exit door
    body.SetPosition(outside);
    EXPECT_EQ(keyed.SaveFromThePauseMenu(2), "GAME SAVED");

    body.SetPosition(arrival);
    const InteriorSpace* space = s.currentInterior.get();
    s.CurrentWorld().AddStaticBox(StaticBox{arrival, Vec3{3.0f, 6.0f, 3.0f}, "stone"});
    EXPECT_EQ(keyed.SaveFromThePauseMenu(1), "Cannot save here: Saved dungeon position is obstructed");
    EXPECT_TRUE(SlotBytes(keyed.Slot(1)) == good) << "the slot was written";
    EXPECT_EQ(s.currentInterior.get(), space);
    EXPECT_TRUE(body.position == arrival);

    for (const int slot : {1, 2}) {
        keyed.LoadFromThePauseMenu(slot);
        ASSERT_EQ(keyed.Screens().mode, AppMode::Playing) << slot << ": " << keyed.Screens().statusMessage;
        GameSession& loaded = keyed.Game();
        EXPECT_EQ(loaded.CurrentSpaceKey(), (SpaceKey{kSpaceKindDungeon, fort->id})) << slot;
        EXPECT_TRUE(loaded.CurrentWorld().FindEntity(loaded.ActivePlayerEntityId())->position == arrival) << slot;
    }
}

}  // namespace
}  // namespace vantrel
