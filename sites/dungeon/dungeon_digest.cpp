/*
 * Feeds the fields of each site, in the order Sites() returns them, into one running digest; a
 * site field that is not added here can differ between two worlds without changing the result.
 */
#include "sites/dungeon/dungeon_digest.h"

#include "core/math/digest.h"
#include "sites/dungeon/dungeon_world.h"

namespace vantrel {

uint64_t DungeonWorldDigest(const DungeonWorld& world) {
    Digest64 d;
    for (const DungeonSite& s : world.Sites()) {
        d.Add(s.id);
        d.Add(s.layoutSeed);
        d.Add(s.placementHash);
        d.Add(static_cast<int32_t>(s.kind));
        d.Add(s.sizeClass);
        d.Add(s.position);
        d.Add(s.yaw);
        d.Add(s.entranceWidth);
        d.Add(s.entranceDepth);
        d.Add(s.entranceThird);
        d.Add(s.layoutVersion);
        d.Add(s.moduleBudget);
        d.Add(s.backboneBudget);
        d.Add(s.levelCount);
    }
    return d.Value();
}

}  // namespace vantrel
