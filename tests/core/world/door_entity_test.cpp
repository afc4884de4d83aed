/*
 * Checks a hinged door from spawning through its swing to the interaction ray that selects it.
 * Most door tests build a DoorLevel, start a swing with Interact, advance it in fixed time steps
 * and then compare state, angle, position, log lines and sound cues. The definitions sit in one
 * registry shared by the tests, while worlds are built anew per test or case. Later tests cover
 * refused constructions, the direction convention of view rays, and how range, facing and
 * obstacles decide whether a door can be targeted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/world/door_entity.h"
#include "core/world/interaction.h"
#include "core/world/object_placement.h"
#include "core/world/world.h"
#include "tests/core/collision_fixtures.h"

namespace vantrel {
namespace {

using testing::AddBox;
using testing::AddMover;
using testing::Local;

// A frozen registry with the compiled definitions plus two small doors.
const ObjectDefinitionRegistry& Registry() {
    // Built on the first call and never deleted, so references to it and its definitions stay
    // valid until the process ends.
    static const ObjectDefinitionRegistry* registry = [] {
        auto* r = new ObjectDefinitionRegistry();
        std::istringstream extra(
            "[stone_gate]\nkind=door\nsize=1,2,0.2\nvisual=stone\nsolid=true\nshape=yaw_box\n"
            "[wood_hatch]\nkind=door\nsize=1,2,0.2\nvisual=stone\nsolid=true\nshape=yaw_box\n");
        std::string message;
        // Without the throw, a mistake in the text above would show up later as a door that cannot
        // be spawned.
        if (!r->ParseText(extra, "test", message)) throw std::logic_error(message);
        // Freezing has to follow the parsing and precede any spawn, because the door constructor
        // refuses an unfrozen registry.
        r->Freeze();
        return r;
    }();
    return *registry;
}

// A level with a log and a cue recorder, a player body far from everything,
// and a wooden door (4 x 2.8 x 0.3, closed along x) standing on the ground at
// the origin: its hinge is at (-2, -0.15).
struct DoorLevel {
    // Both sinks capture this, so a copied or moved DoorLevel would still write into the
    // original's vectors.
    DoorLevel() {
        world.logSink = [this](const std::string& line) { lines.push_back(line); };
        world.cueSink = [this](const std::string& key) { cues.push_back(key); };
        ObjectPlacement at;
        // The placement gives the centre: half of the 2.8 height puts the bottom edge at 0.
        at.localY = 1.4f;
        door = static_cast<DoorEntity*>(
            world.FindEntity(World::SpawnDefinedObject(world, Registry(), "wooden_door", at, {0, 0})));
        player = AddMover(world, Local(0, 1.65f, 20), EntityType::PlayerBody);
        // Drops whatever the setup logged, so the tests can compare the whole list of lines.
        lines.clear();
    }
    // One step is 0.05 s, so the full swing of 90 degrees in 0.75 s takes 15 steps of 6 degrees.
    void Step(int times) {
        for (int i = 0; i < times; ++i) world.Update(0.05);
    }
    std::string Id() const { return std::to_string(door->id); }

    World world;
    std::vector<std::string> lines;
    std::vector<std::string> cues;
    DoorEntity* door = nullptr;
    Entity* player = nullptr;
};

TEST(Door, OpensInThreeQuartersOfASecondAboutItsHinge) {
    DoorLevel level;
    ASSERT_NE(level.door, nullptr);
    EXPECT_TRUE(level.door->Interact(level.world, level.player->id));
    EXPECT_EQ(level.door->State(), DoorState::Opening);
    level.Step(14);
    EXPECT_EQ(level.door->State(), DoorState::Opening);
    // 14 steps of 6 degrees make 84, one step short of the end.
    EXPECT_NEAR(level.door->SwingAngle(), 84, 1e-3);
    level.Step(1);
    EXPECT_EQ(level.door->State(), DoorState::Open);
    // Compared exactly, unlike the angle in mid-swing: the last step must land on 90 itself,
    // without accumulated rounding.
    EXPECT_EQ(level.door->SwingAngle(), 90);
    EXPECT_EQ(level.door->yaw, 90);
    EXPECT_EQ(level.lines, (std::vector<std::string>{"Door ID=" + level.Id() + " opening", "Door ID=" + level.Id() + " open"}));
    EXPECT_EQ(level.cues, (std::vector<std::string>{"door.heavy.open", "door.latch"}));
    // Turned a quarter about the hinge: now long on z, reaching from the hinge toward -z.
    EXPECT_NEAR(level.door->position.localX, -1.85f, 1e-5);
    // The closed centre lies (2, 0.15) from the hinge. A quarter turn makes that (0.15, -2), and
    // adding the hinge at (-2, -0.15) gives (-1.85, -2.15).
    EXPECT_NEAR(level.door->position.localZ, -2.15f, 1e-5);

    EXPECT_TRUE(level.door->Interact(level.world, level.player->id));
    level.Step(15);
    EXPECT_EQ(level.door->State(), DoorState::Closed);
    EXPECT_NEAR(level.door->position.localX, 0, 1e-5);
    EXPECT_NEAR(level.door->position.localZ, 0, 1e-5);
    EXPECT_EQ(level.lines.back(), "Door ID=" + level.Id() + " closed");
    // Indices 0 and 1 hold the opening cue and the latch of the first swing, so the closing cue
    // comes third.
    EXPECT_EQ(level.cues[2], "door.heavy.close");
}

TEST(Door, PausesForABodyInItsWayAndSaysSoOnce) {
    DoorLevel level;
    // On the door's path, some 2.5 units out from the hinge halfway through the swing.
    level.player->SetPosition(Local(-0.23f, 1.65f, -1.92f));
    level.door->Interact(level.world, level.player->id);
    level.Step(15);
    EXPECT_EQ(level.door->State(), DoorState::Opening);
    EXPECT_TRUE(level.door->Obstructed());
    const float stopped = level.door->SwingAngle();
    EXPECT_GT(stopped, 20);
    // The body stands at 45 degrees as seen from the hinge, so its width must stop the door's
    // leading face before that angle.
    EXPECT_LT(stopped, 45);
    EXPECT_FALSE(level.world.IsTouchedByMobile(*level.door)) << "held at the last free angle";

    level.player->SetPosition(Local(3, 1.65f, 3));  // steps back
    // 15 steps are enough for a whole swing, so they finish this one from whatever angle it paused
    // at.
    level.Step(15);
    EXPECT_EQ(level.door->State(), DoorState::Open);
    const std::string id = "Door ID=" + level.Id();
    // The door stopped below 45 degrees, about seven steps in at most, so several blocked updates
    // followed; they must add no second pause line.
    EXPECT_EQ(level.lines, (std::vector<std::string>{id + " opening", id + " obstructed; motion paused",
                                                     id + " obstruction cleared; motion resumed", id + " open"}));
}

TEST(Door, RemembersOnlyWhetherItWasLeftOpen) {
    // Declared outside both scopes because each door is bound to its address and the second level
    // must find what the first one left.
    DoorStateMap states;
    {
        DoorLevel level;
        level.door->BindState(77, &states);
        level.door->Interact(level.world, level.player->id);
        // The entry is written when the opening starts, before any step of the swing, so leaving
        // mid-swing still counts as open.
        EXPECT_TRUE(states.at(77).present && states.at(77).open);
        level.Step(15);
    }
    {
        DoorLevel again;  // the level is built anew on return
        again.door->BindState(77, &states);
        EXPECT_EQ(again.door->State(), DoorState::Open);
        EXPECT_EQ(again.door->SwingAngle(), 90);
        EXPECT_NEAR(again.door->position.localZ, -2.15f, 1e-5) << "posed open at once, no swing";
        again.Step(3);
        EXPECT_TRUE(again.lines.empty());

        again.door->Interact(again.world, again.player->id);  // closing: forgotten at once
        // Closing erases the entry instead of storing false, so a missing key means closed.
        EXPECT_EQ(states.count(77), 0u);
        again.Step(5);
        const float halfway = again.door->SwingAngle();
        again.door->Interact(again.world, again.player->id);  // reversed mid-swing
        EXPECT_EQ(again.door->State(), DoorState::Opening);
        // Reversing must keep the angle: five closing steps from 90 leave about 60, and the next
        // opening step leads to about 66.
        EXPECT_EQ(again.door->SwingAngle(), halfway);
        EXPECT_TRUE(states.at(77).open);
        again.Step(1);
        EXPECT_NEAR(again.door->SwingAngle(), halfway + 6, 1e-3) << "opens on from where it was";
    }
}

TEST(Door, InteractionNeedsALiveActorAndALiveDoor) {
    DoorLevel level;
    EXPECT_FALSE(level.door->Interact(level.world, 999));
    // No Update runs between this and the calls below, which still go through the door pointer.
    level.world.RetireEntity(level.door->id);
    EXPECT_FALSE(level.door->Interact(level.world, level.player->id));
    EXPECT_EQ(level.door->State(), DoorState::Closed);
    EXPECT_TRUE(level.lines.empty());
}

TEST(Door, SoundClassComesFromMaterialNameAndSize) {
    struct Case {
        const char* id;
        const char* cue;
    };
    // Both small doors have identical fields, visual=stone included, so their ids alone make the
    // difference between stone and wood. The wooden_door, 4 wide and 2.8 high, sounds heavy
    // although its name also speaks of wood.
    for (const Case& c : {Case{"stone_gate", "door.stone.open"}, Case{"wood_hatch", "door.wood.open"},
                          Case{"wooden_door", "door.heavy.open"}}) {
        World world;
        std::vector<std::string> cues;
        world.cueSink = [&](const std::string& key) { cues.push_back(key); };
        const EntityID door = World::SpawnDefinedObject(world, Registry(), c.id, {}, {0, 0});
        Entity* actor = AddMover(world, Local(0, 1.65f, 5));
        world.FindEntity(door)->Interact(world, actor->id);
        EXPECT_EQ(cues, std::vector<std::string>{c.cue}) << c.id;
    }
}

TEST(Door, ConstructionRefusesWhatItCannotBuild) {
    World world;
    ObjectDefinitionRegistry unfrozen;
    // Returns the exception's message, or an empty string if the door could be built. Exceptions
    // other than invalid_argument pass through and fail the test.
    auto build = [&](const ObjectDefinitionRegistry& registry, const char* id, ObjectPlacement at, TileCoord tile) {
        try {
            DoorEntity door(world, registry, id, at, tile);
            return std::string();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
    };
    const std::string needs = "Door requires a frozen registry and door definition";
    // A registry that is not frozen and an id that yields no door definition are refused with the
    // same message.
    EXPECT_EQ(build(unfrozen, "wooden_door", {}, {0, 0}), needs);
    EXPECT_EQ(build(Registry(), "stone_wall", {}, {0, 0}), needs);
    EXPECT_EQ(build(Registry(), "no_such_door", {}, {0, 0}), needs);
    ObjectPlacement nowhere;
    nowhere.localX = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(build(Registry(), "wooden_door", nowhere, {0, 0}), "Invalid door position");
    ObjectPlacement edge;
    // At scale 4 the door is 16 wide, and yaw 180 turns its hinge 8 units toward +x, to local x
    // 71. Tiles reach 64 to either side of their centre, so the hinge falls into the next tile,
    // whose index would exceed INT64_MAX. The centre at 63 is still valid.
    edge.localX = 63;
    edge.yaw = 180;  // the hinge lies beyond the last tile
    edge.scaleX = 4;
    EXPECT_EQ(build(Registry(), "wooden_door", edge, {INT64_MAX, 0}), "Invalid hinge position");
    // A refused construction must not leave an entity behind in the world.
    EXPECT_EQ(world.LiveEntityCount(), 0u);
}

TEST(ViewRay, PointsAlongTheView) {
    // The view is given as x, y, z, pitch, yaw with angles in degrees; yaw 0 looks along -z and
    // yaw 90 along +x.
    const Ray ahead = MakeViewRay({1, 2, 3, 0, 0}, {4, 5});
    EXPECT_EQ(ahead.originX, 1);
    EXPECT_EQ(ahead.tile, (TileCoord{4, 5}));
    EXPECT_NEAR(ahead.dirZ, -1, 1e-6);
    const Ray east = MakeViewRay({0, 0, 0, 0, 90}, {0, 0});
    EXPECT_NEAR(east.dirX, 1, 1e-6);
    EXPECT_NEAR(east.dirZ, 0, 1e-6);
    const Ray down = MakeViewRay({0, 0, 0, 90, 0}, {0, 0});
    EXPECT_NEAR(down.dirY, -1, 1e-6) << "positive pitch looks down";
}

TEST(Interaction, TargetsTheFacedInteractableThroughTheViewRay) {
    DoorLevel level;
    level.player->SetPosition(Local(0, 1.65f, 3));  // facing the door along -z
    // The door's near face is at z 0.15, so from z 3 it is 2.85 away: beyond a reach of 2 but
    // within 3.
    EXPECT_FALSE(level.world.InteractFrom(level.player->id, 2.0)) << "out of reach";
    EXPECT_TRUE(level.world.InteractFrom(level.player->id, 3.0));
    EXPECT_EQ(level.door->State(), DoorState::Opening);
    const std::string id = level.Id();
    EXPECT_EQ(level.lines, (std::vector<std::string>{"Interaction: no target in range or target occluded",
                                                     "Interaction target ID=" + id + " type=3 distance=2.850 m",
                                                     "Door ID=" + id + " opening"}));

    level.player->SetYaw(180);  // the door is behind
    RayHit hit;
    EXPECT_FALSE(level.world.FindInteractionTarget(level.player->id, hit, 10));
    level.player->SetYaw(0);
    // No Update has run since the door began to open, so it still stands in its closed pose and
    // the ray meets it.
    EXPECT_TRUE(level.world.FindInteractionTarget(level.player->id, hit, 10));
    // The wall stands at z 1.5, between the player at 3 and the door's face at 0.15.
    level.world.AddStaticBox(testing::Wall(Local(0, 1.5f, 1.5f), {2, 3, 0.2f}));
    EXPECT_FALSE(level.world.FindInteractionTarget(level.player->id, hit, 10)) << "walled off";
    EXPECT_FALSE(level.world.InteractFrom(999, 10));
}

TEST(Interaction, SolidThingsOccludeButAreNeverTargets) {
    DoorLevel level;
    level.player->SetPosition(Local(0, 1.65f, 3));
    // Centred at height 1.5 and 1 high, the crate spans 1 to 2 and so covers the eye height of
    // 1.65.
    Entity* crate = AddBox(level.world, Local(0, 1.5f, 1), {1, 1, 0.5f});
    RayHit hit;
    EXPECT_FALSE(level.world.FindInteractionTarget(level.player->id, hit, 10)) << "the crate is hit first";
    crate->solid = false;  // neither solid nor interactable: the ray passes it
    EXPECT_TRUE(level.world.FindInteractionTarget(level.player->id, hit, 10));
    EXPECT_EQ(hit.id, level.door->id);
}

}  // namespace
}  // namespace vantrel
