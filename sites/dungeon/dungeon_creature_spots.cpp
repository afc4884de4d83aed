/*
 * Derives creature spawns from a finished layout without keeping state: each qualifying module
 * gets a centre spawn, and style 0 layouts try three more around it. Keys are pure hashes of site,
 * module and slot, so a key's slot can be found again later by recomputing the candidates.
 */
#include "sites/dungeon/dungeon_creature_spots.h"

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_geometry.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagGhost = TagValue("GHOST") << 24;  // the low three bytes stay free

bool IsCreatureRoom(DungeonModuleKind kind) {
    const auto k = static_cast<int32_t>(kind);
    return (k >= 5 && k <= 8) || kind == DungeonModuleKind::TerminalChamber;
}

}  // namespace

uint64_t GhostCreatureId(uint64_t siteId, uint32_t moduleId, uint32_t slot) {
    return HashMix64(HashMix64(moduleId + kTagGhost) ^ HashMix64(slot) ^ siteId);
}

// Recomputes the four possible keys and compares, since the slot is not read back out of the hash.
int32_t GhostSlotFromId(uint64_t key, uint64_t siteId, uint32_t moduleId) {
    for (uint32_t s = 0; s < 4; ++s)
        if (GhostCreatureId(siteId, moduleId, s) == key) return static_cast<int32_t>(s);
    return 4;
}

std::vector<CreatureSpawnRecord> DungeonCreatureSpawns(const DungeonLayout& layout) {
    std::vector<CreatureSpawnRecord> out;
    for (const DungeonModule& m : layout.modules) {
        if (!IsCreatureRoom(m.kind) || m.depth <= 2) continue;
        const auto moduleId = static_cast<uint32_t>(m.id);
        auto add = [&](uint32_t slot, const WorldPosition& p) {
            const uint64_t key = GhostCreatureId(layout.siteId, moduleId, slot);
            out.push_back({key, m.id, p, static_cast<float>(HashUnitInterval(key ^ layout.seed) * 360.0)});
        };
        add(0, DungeonPoint(m.x, m.y, m.z));
        if (layout.style != 0) continue;
        static constexpr float kAround[3][2] = {{2.4f, 2.4f}, {-2.4f, 2.4f}, {2.4f, -2.4f}};
        // Slot s stays tied to offset s - 1, so a spot without floor leaves a gap: if slot 2
        // fails, the next creature still gets key slot 3.
        for (uint32_t s = 1; s <= 3; ++s) {
            const WorldPosition p = DungeonPoint(m.x + kAround[s - 1][0], m.y, m.z + kAround[s - 1][1]);
            if (layout.ContainsPoint(p)) add(s, p);
        }
    }
    return out;
}

}  // namespace vantrel
