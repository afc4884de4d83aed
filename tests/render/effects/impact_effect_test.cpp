/*
 * Tests how a ray hit becomes a visual effect and a sound key. Resolving picks the kind, scale and
 * key from the struck entity, or from a static box at the hit point; spawning adds an effect to
 * the world's effects block. A small helper world supplies entities and hits at a fixed point.
 */
#include "render/effects/impact_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/world/world.h"
#include "render/effects/visual_effects.h"

namespace vantrel {
namespace {

struct ImpactWorld {
    World world;
    WorldPosition origin;

    ImpactWorld() {
        origin.tileX = 3;
        origin.tileZ = -2;
        // Spawned effects are stored in this block, so it must exist before any test spawns one.
        world.effects = std::make_unique<EffectsBlock>();
    }
    EntityID Add(EntityType type, const std::string& material, bool mobile = false) {
        auto entity = std::make_unique<Entity>(type);
        entity->visual.material = material;
        entity->mobile = mobile;
        // The pointer is taken before the move, which leaves the unique_ptr empty; the world then
        // owns the entity.
        Entity* raw = entity.get();
        world.AddEntity(std::move(entity));
        return raw->id;
    }
    // An id of 0 means that no entity was struck. The point is relative to the origin's tile.
    RayHit HitOn(EntityID id) const {
        RayHit hit;
        hit.id = id;
        hit.pointX = 10.0f, hit.pointY = 2.0f, hit.pointZ = -5.0f;
        hit.normalX = 1.0f;
        return hit;
    }
    const EffectsBlock& Effects() const { return *dynamic_cast<const EffectsBlock*>(world.effects.get()); }
};

TEST(ImpactEffect, KindTwentyOnePicksByWhatWasStruck) {
    ImpactWorld w;
    struct Case {
        EntityID id;
        int kind;
        std::string key;
    };
    // The entity's type goes before its material: the door's name holds no wood word and still
    // gives 18, and the creature's key ignores "wolf". For scenery, words in the material name
    // decide, with stone as the fallback.
    const Case cases[] = {
        {0, 17, "impact.stone"},                                                       // terrain
        {w.Add(EntityType::Door, "painted_panel"), 18, "impact.painted_panel"},       // a door is wood
        {w.Add(EntityType::Scenery, "old_oak_beam"), 18, "impact.old_oak_beam"},
        {w.Add(EntityType::Scenery, "Oak_beam"), 17, "impact.Oak_beam"},              // words are case-sensitive
        {w.Add(EntityType::Scenery, "iron_gate"), 19, "impact.iron_gate"},
        {w.Add(EntityType::Creature, "wolf", true), 16, "impact.flesh"},
    };
    for (const Case& c : cases) {
        const ImpactEffect impact = ResolveImpactEffect(w.world, w.origin, w.HitOn(c.id), 21);
        EXPECT_EQ(impact.kind, c.kind) << c.key;
        EXPECT_EQ(impact.cueKey, c.key);
    }
}

TEST(ImpactEffect, MagicKindsKeepTheirScaleAndKey) {
    ImpactWorld w;
    const struct {
        int kind;
        float scale;
        const char* key;
    } cases[] = {{6, 1.6f, "magic.fire.impact"}, {10, 1.6f, "magic.frost.impact"},
                 {13, 1.1f, "magic.lightning.impact"}, {15, 0.85f, "magic.open.impact"},
                 {20, 0.85f, "impact.dirt"}};
    for (const auto& c : cases) {
        const ImpactEffect impact = ResolveImpactEffect(w.world, w.origin, w.HitOn(0), c.kind);
        EXPECT_EQ(impact.kind, c.kind);
        EXPECT_FLOAT_EQ(impact.scale, c.scale);
        EXPECT_EQ(impact.cueKey, c.key);
    }
}

TEST(ImpactEffect, AStoneHitOnAStaticBoxSoundsLikeItsMaterial) {
    ImpactWorld w;
    StaticBox box;
    box.centre = w.origin;
    // The centre lies half a unit behind the hit point at x = 10, and y and z agree, so the hit
    // falls on the box.
    box.centre.localX = 9.5f, box.centre.localY = 2.0f, box.centre.localZ = -5.0f;
    box.size = {1.0f, 1.0f, 1.0f};
    box.material = "granite_block";
    w.world.AddStaticBox(box);
    EXPECT_EQ(ResolveImpactEffect(w.world, w.origin, w.HitOn(0), 17).cueKey, "impact.granite_block");
    RayHit away = w.HitOn(0);
    // At x = 30 the point is 20.5 from the centre, so the box no longer counts and the plain stone
    // key returns.
    away.pointX = 30.0f;
    EXPECT_EQ(ResolveImpactEffect(w.world, w.origin, away, 17).cueKey, "impact.stone");
}

TEST(ImpactEffect, SpawnsFlatJustOffTheSurfaceInTheOriginsTile) {
    ImpactWorld w;
    SpawnImpactEffect(w.world, w.origin, w.HitOn(0), 6);
    ASSERT_EQ(w.Effects().effects.size(), 1u);
    const VfxInstance& e = w.Effects().effects.front();
    EXPECT_EQ(e.kind, 6);
    EXPECT_EQ(e.orientation, 2);
    EXPECT_FLOAT_EQ(e.scale, 1.6f);
    EXPECT_EQ(e.position.tileX, 3);
    EXPECT_EQ(e.position.tileZ, -2);
    // The effect is moved 0.035 along the normal (1, 0, 0), from 10.0 to 10.035, which keeps it
    // from lying in the surface.
    EXPECT_NEAR(e.position.localX, 10.035f, 1e-5f);
    EXPECT_FLOAT_EQ(e.vector.x, 1.0f);

    RayHit nowhere = w.HitOn(0);
    nowhere.pointY = std::numeric_limits<float>::infinity();
    SpawnImpactEffect(w.world, w.origin, nowhere, 6);
    // A point that is not finite is dropped silently, so the count stays at 1.
    EXPECT_EQ(w.Effects().effects.size(), 1u);
    // An unknown kind is a caller's error and throws, unlike the bad point above.
    EXPECT_THROW(SpawnImpactEffect(w.world, w.origin, w.HitOn(0), 22), std::out_of_range);
}

}  // namespace
}  // namespace vantrel
