#pragma once

#include <cstdint>
#include <vector>

namespace vantrel {

class MacroWorld;

// 64-bit digests of the continent: equal on every machine and for every
// thread count, so tests can hold recorded values and tools can print them.

// Every sample of a height map, by its bits.
uint64_t HeightMapDigest(const std::vector<float>& heights);
// Seed, version, height map and (with a landform) its river segments and
// lakes. Heights reshaped under sites count too: take it before the site
// worlds are built to digest the generated terrain alone.
uint64_t MacroWorldDigest(const MacroWorld& world);

}  // namespace vantrel
