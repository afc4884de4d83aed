/*
 * Reduces a world to one number by feeding its seed, version, height map digest and landform data
 * to a Digest64. Adding, dropping or reordering fields makes recorded values out of date.
 */
#include "worldgen/terrain/macro_world_digest.h"

#include "core/math/digest.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

uint64_t HeightMapDigest(const std::vector<float>& heights) {
    Digest64 d;
    // The sample count goes in as well, so the map's length is part of the digest.
    d.Add(static_cast<uint64_t>(heights.size()));
    for (float h : heights) d.Add(h);
    return d.Value();
}

uint64_t MacroWorldDigest(const MacroWorld& world) {
    Digest64 d;
    d.Add(world.Seed());
    d.Add(world.Version());
    d.Add(HeightMapDigest(world.Heights()));
    if (const MacroLandform* landform = world.Landform()) {
        for (const RiverSegment& s : landform->RiverSegments()) {
            d.Add(s.start);
            d.Add(s.end);
            d.Add(s.width);
        }
        for (const LandformLake& lake : landform->Lakes()) {
            d.Add(lake.centre);
            d.Add(lake.level);
            for (float r : lake.shore) d.Add(r);
        }
    }
    return d.Value();
}

}  // namespace vantrel
