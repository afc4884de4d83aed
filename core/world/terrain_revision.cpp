/*
 * Holds one atomic counter; the increment and the acquire load pair up, so writes made before a
 * bump are visible to whoever reads the new value.
 */
#include "core/world/terrain_revision.h"

#include <atomic>

namespace vantrel {
namespace {

std::atomic<uint64_t> gTerrainRevision{0};

}  // namespace

uint64_t TerrainRevision() { return gTerrainRevision.load(std::memory_order_acquire); }

void InvalidateHeightCaches() { gTerrainRevision.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace vantrel
