#pragma once

#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

// Cuts every road into straight segments (dropping pieces under 0.001 units)
// and lists each segment under every tile its bounds reach when widened by
// 24 units. Segment numbers ascend within each tile's list.
void BuildRoadSegmentIndex(WorldSites& layout);

}  // namespace vantrel
