// The queries find entities through a ground grid; these tests hold it to
// giving exactly the answers of a scan over every entity.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "core/world/player_body_hooks.h"
#include "core/world/world.h"
#include "tests/core/collision_fixtures.h"

namespace vantrel {
namespace {

using testing::Add;
using testing::Local;

// A repeatable source of numbers: the same seed and the same sequence of calls give the same
// values. The tests rely on this to build and alter two worlds alike, so a draw made for one world
// only would shift everything after it.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // The state is a plain counter; the hash supplies the scatter.
    uint64_t Next() { return HashMix64(state_++); }
    // The shift keeps 24 bits, as many as a float holds exactly, and 16777216 is 2^24, so the
    // fraction stays below 1. A draw of 8388608 is one half, which makes Uniform(-2, 4) return 1.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 40) / 16777216.0f; }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

// An entity answering the filter modes' virtual questions at random.
class Answering : public Entity {
public:
    Answering(bool alive, uint64_t loot, bool interactable)
        : Entity(EntityType::Creature), alive_(alive), loot_(loot), interactable_(interactable) {}
    bool IsAlive() const override { return alive_; }
    uint64_t LootKey() const override { return loot_; }
    bool IsInteractable() const override { return interactable_; }

private:
    bool alive_;
    uint64_t loot_;
    bool interactable_;
};

// A random position around the corner shared by tiles (0,0), (1,0), (0,1)
// and (1,1), so that frames of neighbouring tiles meet; a few far away, and
// a few with locals outside their tile.
WorldPosition IndexAround(Random& r) {
    // Tiles are 128 wide and centred on their origin, so the shared corner lies at world (64, 64),
    // the middle of this range.
    WorldPosition p = WorldPosition::FromWorldXZ(r.Uniform(34, 94), r.Uniform(34, 94));
    // 12 tiles are 1536 units, far outside the crowd but within the longest rays cast below.
    if (r.Chance(0.01f)) p.tileX += 12;
    if (r.Chance(0.03f)) {  // the same place, written from three tiles away
        // 384 is three tiles of 128. World x 88 is normally tile 1 with local -40; here it becomes
        // tile -2 with local 344, and -256 + 344 is again 88.
        p.localX += 384;
        p.tileX -= 3;
    }
    p.localY = r.Uniform(-2, 4);
    return p;
}

void Dress(Entity& e, Random& r) {
    e.SetPosition(IndexAround(r));
    e.SetYaw(r.Uniform(-360, 360));
    e.SetScale({r.Uniform(0.2f, 4), r.Uniform(0.2f, 3), r.Uniform(0.2f, 4)});
    // Now and then an entity is flattened to zero height, so the queries also meet degenerate
    // colliders.
    if (r.Chance(0.02f)) e.SetScale({e.scale.x, 0, e.scale.z});
    e.SetColliderShape(r.Chance(0.5f) ? ColliderShape::YawBox : ColliderShape::Box);
    e.SetColliderOffset({r.Uniform(-0.5f, 0.5f), r.Uniform(-0.5f, 0.5f), r.Uniform(-0.5f, 0.5f)});
    e.SetCollidable(r.Chance(0.9f));
    e.solid = r.Chance(0.5f);
    e.mobile = r.Chance(0.25f);
    e.bodyBlocks = r.Chance(0.2f);
    e.rayHittable = r.Chance(0.8f);
    e.queryTag = r.Chance(0.1f);
}

constexpr int kEntities = 1000;

// Identical worlds for one seed.
void Build(World& world, uint64_t seed) {
    // Both worlds start from the same seed and go through the same draws, so entities are added in
    // the same order and can be matched by id and by list position.
    Random r(seed);
    world.groundHeight = [](const WorldPosition& p) { return 0.05f * p.localX - 0.03f * p.localZ; };
    for (int i = 0; i < 300; ++i) {
        world.AddStaticBox(testing::Wall(IndexAround(r), {r.Uniform(0.2f, 6), r.Uniform(0.2f, 4), r.Uniform(0.2f, 6)}));
    }
    for (int i = 0; i < kEntities; ++i) {
        // Of 100 draws, 3 give structures, 3 rocks, 2 player bodies and the remaining 92 plain
        // entities with random answers.
        const int kind = r.Below(100);
        Entity* e = nullptr;
        if (kind < 3) {
            auto* s = Add<testing::TestStructure>(world);
            // One to three parts; the count is drawn once, in the loop's initialiser. The parts
            // are added after the structure has already joined the world.
            for (int p = 1 + r.Below(3); p > 0; --p) {
                s->parts.push_back({{r.Uniform(-6, 6), r.Uniform(0, 2), r.Uniform(-6, 6)},
                                    {r.Uniform(0.5f, 5), r.Uniform(0.3f, 3), r.Uniform(0.5f, 5)}});
            }
            e = s;
        } else if (kind < 6) {
            e = Add<testing::TestRock>(world, r.Uniform(0.3f, 3));
        } else if (kind < 8) {
            auto* body = Add<PlayerBodyHooks>(world, EntityType::PlayerBody);
            // Depends on nothing but the id, so the exemption is the same in both worlds.
            body->collisionExemption = [](EntityID other) { return other % 7 == 0; };
            e = body;
        } else {
            // Setting the lowest bit keeps a drawn loot key from being 0, the value given to the
            // entities without one.
            e = Add<Answering>(world, r.Chance(0.3f), r.Chance(0.2f) ? r.Next() | 1 : 0, r.Chance(0.3f));
        }
        const int visualKind = e->visual.kind;
        // Remembered before Dress overwrites it with a random scale; rocks get the scale from
        // their creation back below.
        const Vec3 shapeScale = e->scale;
        Dress(*e, r);
        if (visualKind == kVisualKindRock) e->SetScale(shapeScale);
        // Retired entities stay part of the scene, so the queries have to treat them alike with
        // and without the index.
        if (r.Chance(0.01f)) world.RetireEntity(e->id);
    }
}

std::string Describe(const RayHit& h) {
    return "id " + std::to_string(h.id) + " at " + std::to_string(h.distance);
}

// Compares bytes, without any tolerance: distances must agree to the last bit, and even 0 and -0
// would count as different.
bool Same(const RayHit& a, const RayHit& b) { return std::memcmp(&a, &b, sizeof(RayHit)) == 0; }

// How often the queries found something, so that agreeing on nothing
// cannot pass for agreement.
struct Found {
    int blocked = 0, overlaps = 0, rays = 0, touches = 0, supports = 0;
};

// Asks both worlds every kind of query at random places and expects equal
// answers; `round` names the stage in failure messages.
void CompareQueries(const World& indexed, const World& scanned, uint64_t seed, const char* round, Found& found) {
    Random r(seed);
    const EntityID top = static_cast<EntityID>(indexed.NextId());
    for (int i = 0; i < 250; ++i) {
        // Draws from 1 to top inclusive. The id may belong to an entity that can no longer be
        // found, hence the null check before the touch query.
        const EntityID id = static_cast<EntityID>(1 + r.Below(static_cast<int>(top)));
        const WorldPosition p = IndexAround(r);
        const bool onGround = r.Chance(0.5f);
        const bool blocked = indexed.IsBlockedAt(id, p, onGround);
        ASSERT_EQ(blocked, scanned.IsBlockedAt(id, p, onGround)) << round << " query " << i;
        found.blocked += blocked;

        // The frame is drawn independently of the place, so boxes and rays often have coordinates
        // beyond the borders of their own tile.
        const TileCoord frame{r.Below(2), r.Below(2)};
        Vec3 c;
        IndexAround(r).InTileFrame(frame, c);
        const Vec3 h{r.Uniform(0, 5), r.Uniform(0, 3), r.Uniform(0, 5)};
        const QueryFilter filter = MakeQueryFilter(r.Chance(0.3f) ? id : 0, static_cast<QueryMode>(r.Below(8)));
        const Aabb box{c.x - h.x, c.y - h.y, c.z - h.z, c.x + h.x, c.y + h.y, c.z + h.z};
        const std::vector<EntityID> overlaps = indexed.OverlapBox(filter, box, frame);
        // Comparing the vectors also demands the same order of ids, not just the same set.
        ASSERT_EQ(overlaps, scanned.OverlapBox(filter, box, frame)) << round << " query " << i;
        found.overlaps += !overlaps.empty();

        Ray ray;
        ray.tile = frame;
        ray.originX = c.x, ray.originY = c.y, ray.originZ = c.z;
        // The direction is left unnormalised, so its length varies from ray to ray.
        ray.dirX = r.Uniform(-1, 1), ray.dirY = r.Uniform(-0.5f, 0.5f), ray.dirZ = r.Uniform(-1, 1);
        if (r.Chance(0.1f)) ray.dirX = ray.dirZ = 0;  // straight up or down
        // Mostly short rays; one in twenty is long enough to reach the entities placed 12 tiles
        // away.
        const float reach = r.Chance(0.05f) ? 3000.0f : r.Uniform(0, 60);
        RayHit a;
        RayHit b;
        const bool hitA = indexed.RayCast(ray, reach, a, filter);
        const bool hitB = scanned.RayCast(ray, reach, b, filter);
        ASSERT_EQ(hitA, hitB) << round << " ray " << i;
        // Checked on a miss as well, so both ways of searching must leave the hit record in the
        // same state.
        ASSERT_TRUE(Same(a, b)) << round << " ray " << i << ": " << Describe(a) << " vs " << Describe(b);
        // A hit with id 0 is not on an entity and does not count as one.
        found.rays += hitA && a.id != 0;

        if (const Entity* target = indexed.FindEntity(id)) {
            const bool touched = indexed.IsTouchedByMobile(*target);
            // The second lookup is dereferenced without a check, as an entity found in one world
            // must exist in the other.
            ASSERT_EQ(touched, scanned.IsTouchedByMobile(*scanned.FindEntity(id))) << round << " touch " << i;
            found.touches += touched;
        }
        float supportA = 0;
        float supportB = 0;
        const float radius = r.Uniform(0, 1);
        ASSERT_EQ(indexed.StructureSupportHeight(p, radius, supportA), scanned.StructureSupportHeight(p, radius, supportB));
        ASSERT_EQ(supportA, supportB);
        // A height still at 0 is taken as no support found.
        found.supports += supportA != 0;
    }
}

// Entities are paired by list position, so the lists must have the same order. Positions are
// compared by tile and local exactly.
void ExpectSamePositions(const World& a, const World& b, const char* round) {
    ASSERT_EQ(a.Entities().size(), b.Entities().size());
    for (size_t i = 0; i < a.Entities().size(); ++i) {
        ASSERT_EQ(a.Entities()[i]->position, b.Entities()[i]->position) << round << " entity " << i;
    }
}

TEST(EntityIndex, AnswersExactlyAsAScanDoes) {
    World indexed;
    World scanned;
    Build(indexed, 42);
    Build(scanned, 42);
    // From here on this world answers by scanning and serves as the reference.
    scanned.UseEntityIndex(false);
    Found found;
    CompareQueries(indexed, scanned, 7, "built", found);

    // Movers walk and slide through the crowd, some structure-walking.
    Random r(99);
    for (int i = 0; i < 200; ++i) {
        const EntityID id = static_cast<EntityID>(1 + r.Below(kEntities));
        Entity* a = indexed.FindEntity(id);
        // Skipping is decided from the indexed world alone; the same id is mobile or not in both,
        // so neither gets a move the other lacks.
        if (!a || !a->mobile) continue;
        const float forward = r.Uniform(-1, 1);
        const float right = r.Uniform(-1, 1);
        const float speed = r.Uniform(0.05f, 0.5f);
        const bool onGround = r.Chance(0.3f);
        // A single draw sets both worlds; two separate draws would make their movers behave
        // differently.
        indexed.groundFollow = scanned.groundFollow = r.Chance(0.3f);
        indexed.MoveEntity(id, forward, right, speed, 1, onGround);
        scanned.MoveEntity(id, forward, right, speed, 1, onGround);
    }
    // Walking and sliding depend on the queries, so one differing answer on the way would show
    // here as a differing position.
    ExpectSamePositions(indexed, scanned, "walked");
    CompareQueries(indexed, scanned, 8, "walked", found);

    // Reshaped and moved by hand, with nothing told to the World, and asked
    // at once; then again after an update and a purge.
    for (World* world : {&indexed, &scanned}) {
        // Seeded afresh for each world, so both receive the same 200 edits.
        Random again(5);
        for (int i = 0; i < 200; ++i) {
            // Every index below kEntities has to be valid, so these edits must come before the
            // Update that purges retired entities.
            Entity* e = world->Entities()[static_cast<size_t>(again.Below(kEntities))].get();
            e->SetPosition(IndexAround(again));
            e->SetYaw(again.Uniform(0, 360));
            e->SetScale({again.Uniform(0.2f, 5), e->scale.y, e->scale.z});
            if (again.Chance(0.2f)) e->SetCollidable(!e->collidable);
            if (again.Chance(0.05f)) world->RetireEntity(e->id);
        }
    }
    CompareQueries(indexed, scanned, 9, "by hand", found);
    for (World* world : {&indexed, &scanned}) world->Update(0.05);
    CompareQueries(indexed, scanned, 10, "updated", found);
    std::printf("found: blocked %d, overlaps %d, entity rays %d, touches %d, supports %d\n", found.blocked,
                found.overlaps, found.rays, found.touches, found.supports);
    // The counts run over four rounds of 250 queries, 1000 in all; each kind must have found
    // something more than 40 times for the agreement to mean anything.
    for (int count : {found.blocked, found.overlaps, found.rays, found.touches, found.supports}) EXPECT_GT(count, 40);
}

// During an update, one entity moves another that was updated before it; an
// entity updated later must find it where it now is.
class MovesAnother : public Entity {
public:
    MovesAnother(Entity* target, WorldPosition to) : Entity(EntityType::Other), target_(target), to_(to) {}
    // Writes through a plain pointer in the middle of the world's update, so the target must still
    // exist then.
    void Update(float) override { target_->SetPosition(to_); }

private:
    Entity* target_;
    WorldPosition to_;
};

class AsksIfBlocked : public Entity {
public:
    AsksIfBlocked(World& world, EntityID mover, WorldPosition at)
        : Entity(EntityType::Other), world_(world), mover_(mover), at_(at) {}
    // The answer is taken during the update and kept, since asking after it would not show what a
    // later entity sees meanwhile.
    void Update(float) override { blocked = world_.IsBlockedAt(mover_, at_, false); }
    bool blocked = false;

private:
    World& world_;
    EntityID mover_;
    WorldPosition at_;
};

TEST(EntityIndex, AMoveDuringAnUpdateIsSeenAtOnce) {
    World world;
    // Added first, so it has had its own update before the next entity moves it.
    Entity* wall = testing::AddBox(world, Local(0, 1, 0), {1, 2, 1});
    Entity* walker = testing::AddMover(world, Local(10, 1.65f, 10));
    Add<MovesAnother>(world, wall, Local(20, 1, 20));
    // Must be added after MovesAnother to be updated later. It asks about the spot where the wall
    // has just arrived; the walker stays at (10, 10) and only lends its id to the question.
    auto* asker = Add<AsksIfBlocked>(world, world, walker->id, Local(20, 1.65f, 20));
    world.Update(0.05);
    EXPECT_TRUE(asker->blocked);
}

}  // namespace
}  // namespace vantrel
