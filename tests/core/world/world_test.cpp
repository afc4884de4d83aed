/*
 * Checks World as the owner of its entities: it numbers them, links parents and children, removes
 * them and steps them. Removal has two stages. Retiring hides an entity from lookups at once, and
 * the purge at the end of a successful update, or an explicit one, frees it. An update sends each
 * creature to a full or a distant update, depending on how far it is from the player bodies that
 * observerFilter admits. Raw pointers in these tests stay usable until their entity is purged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/world/creature_hooks.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// Records the calls World::Update makes on it.
class ProbeCreature : public CreatureStateHooks {
public:
    ProbeCreature() : CreatureStateHooks(EntityType::Creature) {}
    void Update(float) override {
        ++fullUpdates;
        // The state changes with each full update, so a recorded state shows whether it was taken
        // before or after the update.
        ++state;
        // Runs after the counters, so an update whose callback throws is still counted here.
        if (onUpdate) onUpdate();
    }
    void UpdateDistant(float) override { ++distantUpdates; }
    int32_t BehaviourState() const override { return state; }
    // Keeps only the earlier state, which the World must have read before it called Update.
    void EmitStateSound(World&, const WorldPosition&, int32_t before, float) override { soundStates.push_back(before); }

    int fullUpdates = 0;
    int distantUpdates = 0;
    int32_t state = 0;
    std::vector<int32_t> soundStates;
    std::function<void()> onUpdate;
};

WorldPosition LocalAt(float localX, float localY = 0.0f, int64_t tileX = 0) {
    WorldPosition p;
    p.tileX = tileX;
    p.localX = localX;
    p.localY = localY;
    return p;
}

template <typename T = Entity, typename... Args>
T* Add(World& world, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, because owned is empty afterwards. The World owns the entity from
    // then on.
    T* raw = owned.get();
    world.AddEntity(std::move(owned));
    return raw;
}

TEST(World, IdsStartAtOneAndAreNeverReused) {
    World world;
    Entity* a = Add(world, EntityType::Scenery);
    Entity* b = Add(world, EntityType::Scenery);
    EXPECT_EQ(a->id, 1u);
    EXPECT_EQ(b->id, 2u);
    // The entity is already gone for FindEntity before the purge. Its id stays used up, so the
    // next entity gets 3.
    EXPECT_TRUE(world.RetireEntity(1));
    EXPECT_EQ(world.FindEntity(1), nullptr);
    world.PurgeRetired();
    EXPECT_EQ(Add(world, EntityType::Scenery)->id, 3u);
    EXPECT_EQ(world.FindEntity(2), b);
    EXPECT_EQ(world.LiveEntityCount(), 2u);
}

TEST(World, IdSpaceExhaustion) {
    World world;
    // This is the largest 32-bit id. It can still be given out, and the next entity after it must
    // be refused instead of wrapping round to 0.
    world.SetNextId(0xFFFFFFFFull);
    EXPECT_EQ(Add(world, EntityType::Scenery)->id, 4294967295u);
    try {
        world.AddEntity(std::make_unique<Entity>(EntityType::Scenery));
        FAIL() << "expected overflow";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "World EntityID space exhausted");
    }
    // The refused entity must not have been stored.
    EXPECT_EQ(world.Entities().size(), 1u);
}

TEST(World, RetiringAParentRetiresItsSubtree) {
    World world;
    Entity* root = Add(world, EntityType::Horse);
    Entity* child = Add(world, EntityType::Scenery);
    Entity* grandchild = Add(world, EntityType::Scenery);
    Entity* other = Add(world, EntityType::Scenery);
    ASSERT_TRUE(world.Attach(child->id, root->id));
    ASSERT_TRUE(world.Attach(grandchild->id, child->id));
    ASSERT_TRUE(world.Attach(other->id, root->id));
    // Parent id 0 detaches, so this entity survives when the root is retired.
    ASSERT_TRUE(world.Attach(other->id, 0));  // detached again
    EXPECT_EQ(root->childIds, (std::vector<EntityID>{child->id}));

    EXPECT_TRUE(world.RetireEntity(root->id));
    for (EntityID id : {1u, 2u, 3u}) EXPECT_EQ(world.FindEntity(id), nullptr) << id;
    // An entity that is already retired counts as missing, so retiring it again reports false.
    EXPECT_FALSE(world.RetireEntity(root->id));
    world.PurgeRetired();
    EXPECT_EQ(world.LiveEntityCount(), 1u);
    EXPECT_EQ(world.FindEntity(4), other);
}

TEST(World, PurgeDropsStaleChildIds) {
    World world;
    Entity* parent = Add(world, EntityType::Scenery);
    Entity* a = Add(world, EntityType::Scenery);
    Entity* b = Add(world, EntityType::Scenery);
    world.Attach(a->id, parent->id);
    world.Attach(b->id, parent->id);
    const EntityID aId = a->id;
    world.RetireEntity(aId);  // the child alone: the parent keeps a stale id until the purge
    EXPECT_EQ(parent->childIds.size(), 2u);
    world.PurgeRetired();
    EXPECT_EQ(parent->childIds, (std::vector<EntityID>{b->id}));
}

TEST(World, AttachRefusesCyclesAndMissingIds) {
    World world;
    Entity* a = Add(world, EntityType::Scenery);
    Entity* b = Add(world, EntityType::Scenery);
    Entity* c = Add(world, EntityType::Scenery);
    ASSERT_TRUE(world.Attach(b->id, a->id));
    ASSERT_TRUE(world.Attach(c->id, b->id));
    EXPECT_FALSE(world.Attach(a->id, c->id));  // c descends from a
    EXPECT_FALSE(world.Attach(a->id, a->id));
    EXPECT_FALSE(world.Attach(a->id, 99));
    EXPECT_FALSE(world.Attach(99, a->id));
    // A request that changes nothing still succeeds.
    EXPECT_TRUE(world.Attach(b->id, a->id));  // already there: no duplicate
    EXPECT_EQ(a->childIds, (std::vector<EntityID>{b->id}));
    EXPECT_TRUE(world.Attach(c->id, a->id));  // moved from b to a
    EXPECT_TRUE(b->childIds.empty());
    EXPECT_EQ(c->parentId, a->id);
}

// One creature and one player body at the origin, with the outcome of a single update. The field
// filterRejectsAll leaves the world without an observer, and spriteSet decides whether a distant
// creature keeps its walking picture.
struct DistanceCase {
    float creatureX;
    bool filterRejectsAll;
    const char* spriteSet;
    bool expectFull;
    int expectWalking;
};

class WorldUpdateDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(WorldUpdateDistance, NearCreaturesGetFullUpdates) {
    const DistanceCase& c = GetParam();
    World world;
    Entity* body = Add(world, EntityType::PlayerBody);
    body->SetPosition(LocalAt(0.0f, 30.0f));  // height does not count for the radius
    auto* creature = Add<ProbeCreature>(world);
    creature->visual.spriteSet = c.spriteSet;
    WorldPosition p = LocalAt(c.creatureX);
    // Local coordinates end below 64, so the far values have to be carried into the tile number:
    // 64 becomes tile 1 at -64, and 500 becomes tile 4 at -12.
    p.Normalize();
    creature->SetPosition(p);
    if (c.filterRejectsAll) world.observerFilter = [](EntityID) { return false; };
    world.keepsWalkingWhenFar = [](const Entity& e) { return e.visual.spriteSet == "keeps"; };
    world.Update(0.05);
    EXPECT_EQ(creature->fullUpdates, c.expectFull ? 1 : 0);
    EXPECT_EQ(creature->distantUpdates, c.expectFull ? 0 : 1);
    EXPECT_EQ(creature->visual.walking, c.expectWalking);
    EXPECT_EQ(world.NearCount(), c.expectFull ? 1u : 0u);
    EXPECT_EQ(world.DistantCount(), c.expectFull ? 0u : 1u);
}

// Exactly 64 units still counts as near, and 64.01 does not. In the last case no observer is
// admitted, so the creature is updated as distant although it is 1 unit from the body, and walking
// keeps its default of 1.
INSTANTIATE_TEST_SUITE_P(Cases, WorldUpdateDistance,
                         ::testing::Values(DistanceCase{64.0f, false, "", true, 1},
                                           DistanceCase{64.01f, false, "", false, 0},
                                           DistanceCase{64.01f, false, "keeps", false, 1},
                                           DistanceCase{64.01f, false, "stops", false, 0},
                                           DistanceCase{500.0f, false, "", false, 0},
                                           DistanceCase{1.0f, true, "", false, 1}),
                         [](const ::testing::TestParamInfo<DistanceCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(World, WithoutFilterOrBodiesEveryCreatureUpdatesFully) {
    World world;
    auto* creature = Add<ProbeCreature>(world);
    // A thousand tiles out, yet fully updated: with no filter and no player body there is nothing
    // to measure from. A filter that rejects every body has the opposite effect.
    creature->SetPosition(LocalAt(0.0f, 0.0f, 1000));
    world.Update(0.05);
    world.Update(0.05);
    EXPECT_EQ(creature->fullUpdates, 2);
    EXPECT_EQ(creature->soundStates, (std::vector<int32_t>{0, 1}));  // state before each update
    EXPECT_EQ(world.UpdateCount(), 2u);
}

TEST(World, ReentryAndPurgeDuringUpdateThrow) {
    World world;
    auto* creature = Add<ProbeCreature>(world);
    std::string reentry;
    std::string purge;
    // Runs inside the outer Update, so both calls are nested. The exceptions are caught here and
    // the outer step finishes normally.
    creature->onUpdate = [&] {
        try {
            world.Update(0.05);
        } catch (const std::logic_error& e) {
            reentry = e.what();
        }
        try {
            world.PurgeRetired();
        } catch (const std::logic_error& e) {
            purge = e.what();
        }
    };
    world.Update(0.05);
    EXPECT_EQ(reentry, "World::Update cannot be called recursively");
    EXPECT_EQ(purge, "Cannot retire entities during update");
    // The refused inner call must not leave the updating flag set, or later updates would be
    // refused as well.
    EXPECT_FALSE(world.IsUpdating());
}

TEST(World, EntityAddedDuringUpdateWaitsForNextStep) {
    World world;
    auto* spawner = Add<ProbeCreature>(world);
    ProbeCreature* spawned = nullptr;
    spawner->onUpdate = [&] {
        // The check limits this to one spawn; otherwise the second step would add another
        // creature.
        if (!spawned) spawned = Add<ProbeCreature>(world);
    };
    world.Update(0.05);
    ASSERT_NE(spawned, nullptr);
    // The step covers the entities that were present when it began.
    EXPECT_EQ(spawned->fullUpdates, 0);
    world.Update(0.05);
    EXPECT_EQ(spawned->fullUpdates, 1);
}

TEST(World, ThrowingUpdateRestoresStateAndSkipsPurge) {
    World world;
    auto* creature = Add<ProbeCreature>(world);
    Entity* doomed = Add(world, EntityType::Scenery);
    world.RetireEntity(doomed->id);
    creature->onUpdate = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(world.Update(0.05), std::runtime_error);
    EXPECT_FALSE(world.IsUpdating());
    // A step that throws is not counted and does not purge, so the retired entity is still stored
    // and two entities remain.
    EXPECT_EQ(world.UpdateCount(), 0u);
    EXPECT_EQ(world.Entities().size(), 2u);
    creature->onUpdate = nullptr;
    // The next successful step makes up for the purge that was skipped.
    world.Update(0.05);
    EXPECT_EQ(world.Entities().size(), 1u);
}

TEST(World, NearestPlayerBodyCountsHeightAndKeepsEarlierOnTies) {
    World world;
    Entity* first = Add(world, EntityType::PlayerBody);
    first->SetPosition(LocalAt(10.0f));
    Entity* second = Add(world, EntityType::PlayerBody);
    second->SetPosition(LocalAt(-10.0f));
    Entity* high = Add(world, EntityType::PlayerBody);
    // Its distance is the root of 1 + 81, about 9.06, which beats the 10 of the other two.
    high->SetPosition(LocalAt(1.0f, 9.0f));
    WorldPosition origin;
    EXPECT_EQ(world.NearestPlayerBody(origin), high);
    world.RetireEntity(high->id);
    // Both remaining bodies are 10 away, and the one added first wins. The retired one is passed
    // over without waiting for a purge.
    EXPECT_EQ(world.NearestPlayerBody(origin), first);
    world.observerFilter = [&](EntityID id) { return id == second->id; };
    EXPECT_EQ(world.NearestPlayerBody(origin), second);
    EXPECT_EQ(world.PlayerBodyIds(), (std::vector<EntityID>{second->id}));
    world.observerFilter = [](EntityID) { return false; };
    EXPECT_EQ(world.NearestPlayerBody(origin), nullptr);
}

TEST(World, FindEntityStaysCorrectAcrossPurges) {
    World world;
    std::vector<Entity*> all;
    for (int i = 0; i < 200; ++i) all.push_back(Add(world, EntityType::Scenery));
    // Retires every third entity, 67 in all. The purge closes the gaps, so a survivor's place in
    // the list no longer follows from its id.
    for (int i = 0; i < 200; i += 3) world.RetireEntity(all[i]->id);
    world.PurgeRetired();
    for (int i = 0; i < 200; ++i) {
        if (i % 3 == 0) {
            EXPECT_EQ(world.FindEntity(static_cast<EntityID>(i + 1)), nullptr);
        } else {
            // Only survivors are compared by pointer. The pointers to purged entities dangle and
            // are not used again.
            EXPECT_EQ(world.FindEntity(static_cast<EntityID>(i + 1)), all[i]);
        }
    }
    EXPECT_EQ(world.FindEntity(0), nullptr);
}


TEST(World, NextIdNeverGoesBack) {
    World world;
    Add(world, EntityType::Scenery);
    Add(world, EntityType::Scenery);
    EXPECT_THROW(world.SetNextId(0), std::invalid_argument);
    // Id 2 has already been given out, so going back to it would create a duplicate. Jumping ahead
    // is allowed and merely leaves a gap.
    EXPECT_THROW(world.SetNextId(2), std::invalid_argument);
    EXPECT_EQ(world.NextId(), 3u);
    world.SetNextId(10);
    EXPECT_EQ(Add(world, EntityType::Scenery)->id, 10u);
}

TEST(World, NearestPlayerBodyAcrossTheWholeTileRange) {
    World world;
    Entity* far = Add(world, EntityType::PlayerBody);
    far->SetPosition(LocalAt(0.0f, 0.0f, INT64_MAX));
    Entity* near = Add(world, EntityType::PlayerBody);
    near->SetPosition(LocalAt(0.0f));
    WorldPosition p;
    // The gap to the far body is 2^64 - 6 tiles, which does not fit into 64 signed bits. Wrapped
    // round it would read as -6 and make the far body look nearest.
    p.tileX = INT64_MIN + 5;
    EXPECT_EQ(world.NearestPlayerBody(p), near);
}

}  // namespace
}  // namespace vantrel
