#pragma once

#include <cstdint>

namespace vantrel {

class WorldSites;

// A 64-bit digest of a civilisation layout (name, counts, sites, roads with
// their routes, road segments): equal layouts give equal digests on every
// machine and for every thread count.
uint64_t WorldSitesDigest(const WorldSites& layout);

}  // namespace vantrel
