#pragma once

#include <cstdint>

namespace vantrel {

// The process-wide terrain revision. Every per-thread cache of heights derived
// from a macro world keys itself by the revision it was filled at and empties
// itself on first use after a change. Any thread may read it.
uint64_t TerrainRevision();

// Bumps the revision: called whenever macro-world heights (or the sites that
// shape them) change, so no thread keeps a stale derived height.
void InvalidateHeightCaches();

}  // namespace vantrel
