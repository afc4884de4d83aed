#pragma once

#include <cstdint>

#include "core/math/hash.h"
#include "core/math/tile_coord.h"

namespace vantrel {

// The seeded identities that saved records must agree with. Each tag is read
// big-endian with zero bytes on the right, as TagValue gives it shifted up.

// The corpse container of a dead creature: HashMix64(key ^ "CORPSE01"), 1 for 0.
constexpr uint64_t CorpseContainerId(uint64_t creatureKey) {
    const uint64_t id = HashMix64(creatureKey ^ TagValue("CORPSE01"));
    return id == 0 ? 1 : id;
}

// A merchant's stock container: MerchantStockKey (town/services/merchant_stock.h).

// The key of campsite `number` of a world, lowest bit set.
constexpr uint64_t CampsiteKey(uint64_t seed, uint64_t number) {
    return HashMix64(seed ^ HashMix64(number) ^ TagValue("CAMPSITE")) | 1;
}

// Horse `index` (0 to 2) of the stable building `owner`, lowest bit set.
constexpr uint64_t StableHorseId(uint64_t owner, uint32_t index) {
    return HashMix64(owner ^ HashMix64(index + (TagValue("HORSE") << 24))) | 1;
}

// The key of wildlife candidate `n` of a tile (n is the spawn index plus the
// kind's base), 1 for 0. The same hash places the candidates.
constexpr uint64_t WildlifeCreatureKey(uint64_t seed, TileCoord tile, uint64_t n) {
    const uint64_t tileHash =
        HashMix64(HashMix64(HashMix64(seed ^ TagValue("CREATURE")) ^ static_cast<uint64_t>(tile.x)) ^
                  static_cast<uint64_t>(tile.z));
    const uint64_t key = HashMix64(n ^ tileHash);
    return key == 0 ? 1 : key;
}

}  // namespace vantrel
