/*
 * Supplies hand-controlled replacements for the settlement, dungeon and road hooks that shape a
 * macro world, plus a way to lay rivers and lakes directly and a hash over the finished world. A
 * test sets a fake's fields, hands it to the terrain code, and then reads heights or compares
 * WorldHash results. The fakes answer from their own fields and arguments, so a changed height can
 * be traced to one hook.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "worldgen/civilisation/site_terrain.h"
#include "worldgen/terrain/macro_landform.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// Settlement ground that clears every position fully to plateau(world x, z):
// gives tests exact control over node heights.
struct PlateauSettlements : SettlementTerrain {
    // Has to be set before a height is requested: calling an empty std::function throws
    // std::bad_function_call.
    std::function<float(double, double)> plateau;
    bool walkable = false;
    float ClearingWeight(const WorldPosition& p, float* height) const override {
        if (height != nullptr) *height = plateau(p.WorldX(), p.WorldZ());
        return 1.0f;
    }
    float ShapedHeightAt(const WorldPosition&, float natural) const override { return natural; }
    float RefineShapedHeight(const WorldPosition&, float h) const override { return h; }
    bool IsWalkableSquare(const WorldPosition&, float) const override { return walkable; }
};

// A settlement world that reaches nowhere.
struct NoSettlements : SettlementTerrain {
    float ClearingWeight(const WorldPosition&, float*) const override { return 0.0f; }
    float ShapedHeightAt(const WorldPosition&, float natural) const override { return natural; }
    float RefineShapedHeight(const WorldPosition&, float h) const override { return h; }
    bool IsWalkableSquare(const WorldPosition&, float) const override { return false; }
};

// One dungeon site: weight 1 within `radius` of the centre, 0 beyond.
struct OneDungeon : DungeonTerrain {
    double x = 0.0, z = 0.0, radius = 24.0;
    float height = 0.0f;
    float ClearingWeight(const WorldPosition& p, float* h) const override {
        // A point exactly on the radius still counts. Beyond it h is left unwritten, so callers
        // have to look at the weight first.
        if (std::hypot(p.WorldX() - x, p.WorldZ() - z) > radius) return 0.0f;
        if (h != nullptr) *h = height;
        return 1.0f;
    }
};

// Road grading that raises every node by `lift` and counts its calls.
struct CountingRoads : RoadGrading {
    float lift = 0.0f;
    mutable int calls = 0;
    float RoadGradedHeight(const MacroWorld&, const WorldPosition&, float h) const override {
        ++calls;
        return h + lift;
    }
};

// Lays out rivers and lakes by hand.
struct MacroLandformTestAccess {
    static void SetRivers(MacroLandform& l, std::vector<RiverSegment> segments) {
        l.segments_ = std::move(segments);
        // The index has to be rebuilt whenever the segments change; otherwise it would still
        // describe the old list. Lakes are stored without this step.
        l.IndexSegments();
    }
    static void SetLakes(MacroLandform& l, std::vector<LandformLake> lakes) { l.lakes_ = std::move(lakes); }
};

inline WorldPosition At(double x, double z, float y = 0.0f) {
    WorldPosition p = WorldPosition::FromWorldXZ(x, z);
    p.localY = y;
    return p;
}

// FNV-1a over raw bytes, for comparing whole worlds.
inline uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    // Continues from h, so chained calls depend on their order. Equality is by bits: 0.0 and -0.0
    // give different hashes.
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    return h;
}

inline uint64_t WorldHash(const MacroWorld& w) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv(h, w.Heights().data(), w.Heights().size() * sizeof(float));
    // A world without a landform is hashed by its heights alone.
    if (const MacroLandform* l = w.Landform()) {
        for (const RiverSegment& s : l->RiverSegments()) {
            // Copies the fields into an array of doubles, because hashing the struct itself could
            // take in padding bytes with indeterminate values.
            const double v[] = {s.start.WorldX(), s.start.WorldZ(), s.start.localY,
                                s.end.WorldX(),   s.end.WorldZ(),   s.end.localY, s.width};
            h = Fnv(h, v, sizeof v);
        }
        for (const LandformLake& k : l->Lakes()) {
            const double v[] = {k.centre.WorldX(), k.centre.WorldZ(), k.level};
            h = Fnv(h, v, sizeof v);
            h = Fnv(h, k.shore.data(), k.shore.size() * sizeof(float));
        }
    }
    return h;
}

}  // namespace vantrel
