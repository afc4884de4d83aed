#pragma once

#include <cstdint>
#include <string>

#include "core/math/hash.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {

enum OrganisationKind : int32_t {
    kOrganisationCity = 0,  // a city's faction
    kOrganisationVillage = 1,
    kOrganisationCastle = 2,
    kOrganisationGuild = 3,
    kOrganisationTemple = 4,
    kOrganisationInn = 5,
    kOrganisationSecretSociety = 7,
};

// A faction, guild, temple or other body the game's people belong to.
struct Organisation {
    uint64_t id = 0;
    std::string name;
    uint64_t parent = 0;   // 0 none
    uint64_t faction = 0;  // ruling city faction, 0 none
    int32_t kind = kOrganisationCity;
    int32_t factionIndex = -1;  // index 0..9 of the ruling city, -1 none
};

// The id of city faction `factionIndex` of a world: 0 for a negative index.
inline uint64_t OrganisationPairHash(uint64_t seed, int32_t factionIndex) {
    if (factionIndex < 0) return 0;
    return HashMix64(seed ^ static_cast<uint64_t>(factionIndex) ^ kTagFaction2);
}

// The id of the world's secret society, "The Veiled Hand"; never 0.
inline uint64_t ShadowOrderIdentity(uint64_t seed) { return HashMix64(seed ^ kTagShadowOrder) | 1u; }

// The organisation of a site, temple or guild hall hanging from a faction.
inline uint64_t SubOrganisationId(uint64_t ownerId) { return HashMix64(ownerId ^ kTagSubFaction2); }

}  // namespace vantrel
