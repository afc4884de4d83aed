/*
 * Works out which wild creatures a tile offers and where, from the world seed, the tile and each
 * candidate's number. Nothing is stored: the same world, tile and settings give the same records,
 * so placing one kind can recompute the others and keep clear of them. A candidate must pass a
 * chance roll, then the ground test, and becomes a record with its height and yaw. Wolves are
 * checked against deer, bears against deer, rabbits and wolves, and rats against all of these, so
 * the order of those steps shapes the result.
 */
#include "actors/creatures/wildlife_spawns.h"

#include <cmath>
#include <stdexcept>

#include "core/math/hash.h"
#include "core/tuning/tuning_registry.h"
#include "sites/settlement/settlement_geometry.h"
#include "worldgen/civilisation/site_terrain.h"
#include "worldgen/terrain/macro_landform.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagCreature = TagValue("CREATURE");
constexpr uint64_t kTagPatch = TagValue("PATC");

uint64_t Signed(int64_t v) { return static_cast<uint64_t>(v); }

uint64_t TileHash(uint64_t seed, TileCoord tile, uint64_t n) {
    // Mixing between the values makes their order matter, so swapping x and z changes the input,
    // which a plain XOR would not do.
    uint64_t h = HashMix64(HashMix64(HashMix64(HashMix64(seed ^ kTagCreature) ^ Signed(tile.x)) ^ Signed(tile.z)) ^ n);
    // Zero becomes 1, so no record carries a zero hash.
    return h == 0 ? 1 : h;
}

// Candidate i's place on its tile, within 40 units of the centre.
WorldPosition CandidatePlace(TileCoord tile, uint64_t h) {
    WorldPosition p;
    p.tileX = tile.x;
    p.tileZ = tile.z;
    // A draw of 0.75 lands (0.75 - 0.5) x 80 = 20 units from the centre. The XOR constants give x
    // and z separate draws from one hash.
    p.localX = static_cast<float>((HashUnitInterval(h ^ 0xB) - 0.5) * 80.0);
    p.localZ = static_cast<float>((HashUnitInterval(h ^ 0x1D) - 0.5) * 80.0);
    return p;
}

CreatureSpawnRecord Record(const WildlifeWorld& world, uint64_t h, int32_t slot, WorldPosition p) {
    // The height uses the same road grading as the ground test, so the creature stands on the
    // surface that was checked.
    p.localY = world.macro.GroundHeight(p, world.surroundings.Grading());
    return {h, slot, p, static_cast<float>(HashUnitInterval(h ^ 0x2F) * 360.0)};
}

bool Clear(const std::vector<CreatureSpawnRecord>& others, const WorldPosition& p, double distance) {
    for (const CreatureSpawnRecord& o : others)
        if (WorldPosition::PlanarDistance(o.position, p) < distance) return false;
    return true;
}

}  // namespace

bool IsWildlifeSpawnPoint(const WildlifeWorld& world, const WorldPosition& p) {
    const MacroWorld& macro = world.macro;
    if (macro.Version() > 2 && macro.Landform()) {
        // A level above -1e8 counts as water here and rules the point out.
        if (macro.Landform()->RiverLevelAt(p, 3.0f) > -1e8f) return false;
        if (macro.Landform()->LakeLevelAt(p, 3.0f) > -1e8f) return false;
    }
    if (!MacroMapUV(p)) return false;
    if (macro.SampleHeight(p) < 3.0f) return false;
    if (world.surroundings.RoadWithin(p, 8.0f)) return false;
    if (world.surroundings.NearSettlement(p, 15.0f)) return false;
    if (macro.Dungeons() && macro.Dungeons()->ClearingWeight(p, nullptr) != 0.0f) return false;
    const RoadGrading* grading = world.surroundings.Grading();
    const float g0 = macro.GroundHeight(p, grading);
    static constexpr float kAround[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    for (const auto& step : kAround) {
        WorldPosition q = p;
        if (!q.Offset({step[0], 0.0f, step[1]})) return false;
        const float g = macro.GroundHeight(q, grading);
        // Each neighbour lies 2 units away, so a height change above 2 is steeper than 45 degrees;
        // with 5 at the centre, 7.5 beside it fails.
        if (g < 2.0f || std::fabs(g - g0) > 2.0f) return false;
    }
    return true;
}

double WildlifePatchFactor(uint64_t seed, TileCoord tile) {
    // Integer division truncates toward zero: tiles -3 to 3 share patch 0.
    uint64_t patch = HashMix64(HashMix64(HashMix64(HashMix64(seed ^ kTagCreature) ^ Signed(tile.x / 4)) ^
                                         Signed(tile.z / 4)) ^
                               kTagPatch);
    if (patch == 0) patch = 1;
    // A draw of 0.5 gives 1.0 and leaves the density as requested.
    return HashUnitInterval(patch) * 1.2 + 0.4;
}

std::vector<CreatureSpawnRecord> WildlifeSpawnCandidates(const WildlifeWorld& world, TileCoord tile,
                                                         const SpawnProfile& request, uint32_t salt) {
    // NaN would slip through the range comparisons, which are false for it, so isfinite is needed
    // as well.
    if (!std::isfinite(request.density) || request.density < 0.0f || request.density > 1.0f || request.count < 0 ||
        request.count > 8)
        throw std::invalid_argument("Invalid wildlife density");
    const uint64_t seed = world.macro.Seed();
    // The default density of 0.32 becomes 0.128 to 0.512 depending on the patch. A high density
    // can push this above 1, and then every candidate passes the roll.
    const double chance = static_cast<double>(request.density) * WildlifePatchFactor(seed, tile);

    std::vector<CreatureSpawnRecord> out;
    for (int32_t i = 0; i < request.count; ++i) {
        // The kinds' salts are 256 apart and at most 8 numbers follow each, so their ranges do not
        // overlap.
        const uint64_t h = TileHash(seed, tile, static_cast<uint64_t>(salt) + static_cast<uint64_t>(i));
        if (!(HashUnitInterval(h) <= chance)) continue;
        const WorldPosition p = CandidatePlace(tile, h);
        if (!IsWildlifeSpawnPoint(world, p)) continue;
        // The slot is the candidate's number, not its place in the list, so a refused candidate
        // leaves a gap. Candidates of one call are not spaced from each other.
        out.push_back(Record(world, h, i, p));
    }
    return out;
}

std::vector<CreatureSpawnRecord> DeerSpawnCandidates(const WildlifeWorld& world, TileCoord tile,
                                                     const SpawnProfile& request) {
    return WildlifeSpawnCandidates(world, tile, request, kDeerSalt);
}

std::vector<CreatureSpawnRecord> RabbitSpawnCandidates(const WildlifeWorld& world, TileCoord tile,
                                                       const SpawnProfile& request) {
    return WildlifeSpawnCandidates(world, tile, request, kRabbitSalt);
}

std::vector<CreatureSpawnRecord> WolfPackSpawns(const WildlifeWorld& world, TileCoord tile, float chance,
                                                int32_t count) {
    if (!std::isfinite(chance) || chance < 0.0f || chance > 1.0f || count > 8)
        throw std::invalid_argument("Invalid wolf density");
    SpawnProfile deerRequest;
    deerRequest.density = 0.16f;
    deerRequest.count = 3;
    // The deer salt makes these the same candidates DeerSpawnCandidates draws; a request with
    // higher density and count yields these and perhaps more.
    const std::vector<CreatureSpawnRecord> deer = WildlifeSpawnCandidates(world, tile, deerRequest, kDeerSalt);
    std::vector<CreatureSpawnRecord> wolves;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t h = TileHash(world.macro.Seed(), tile, kWolfSalt + static_cast<uint64_t>(i));
        if (!(HashUnitInterval(h) <= static_cast<double>(chance))) continue;
        const WorldPosition p = CandidatePlace(tile, h);
        if (!IsWildlifeSpawnPoint(world, p)) continue;
        // Earlier wolves keep their place, and a later one that is too close is dropped.
        if (!Clear(deer, p, 3.0) || !Clear(wolves, p, 3.0)) continue;
        wolves.push_back(Record(world, h, i, p));
    }
    return wolves;
}

std::vector<CreatureSpawnRecord> TileCreatureSpawns(const WildlifeWorld& world, TileCoord tile, CreatureKind kind) {
    if (kind != CreatureKind::GrizzlyBear && kind != CreatureKind::Rat) return {};
    const SpawnProfile defaults;
    std::vector<CreatureSpawnRecord> occupied = WildlifeSpawnCandidates(world, tile, defaults, kDeerSalt);
    for (const CreatureSpawnRecord& r : WildlifeSpawnCandidates(world, tile, defaults, kRabbitSalt))
        occupied.push_back(r);
    for (const CreatureSpawnRecord& r : WolfPackSpawns(world, tile, GameplayTuning(tuning_keys::kWolfChance), 2))
        occupied.push_back(r);

    // Candidates survive 4 units clear of everything already there, and then
    // count as occupied themselves.
    auto survivors = [&](float density, int32_t count, uint32_t salt) {
        SpawnProfile request;
        request.density = density;
        request.count = count;
        std::vector<CreatureSpawnRecord> kept;
        for (const CreatureSpawnRecord& c : WildlifeSpawnCandidates(world, tile, request, salt)) {
            if (!Clear(occupied, c.position, 4.0)) continue;
            occupied.push_back(c);
            kept.push_back(c);
        }
        return kept;
    };
    // Bears are placed even when rats are asked for, because this call adds them to occupied and
    // the rats must avoid them.
    std::vector<CreatureSpawnRecord> bears = survivors(GameplayTuning(tuning_keys::kBearChance), 1, kBearSalt);
    if (kind == CreatureKind::GrizzlyBear) return bears;
    return survivors(GameplayTuning(tuning_keys::kRatChance), 2, kRatSalt);
}

}  // namespace vantrel
