#pragma once

#include <memory>

#include "tests/worldgen/synthetic_terrain.h"
#include "worldgen/civilisation/layout_context.h"

namespace vantrel::testing {

// A layout under construction on a synthetic continent, for exercising the
// site checks and the road builder without running the whole generator.
struct LayoutBench {
    SyntheticTerrain terrain;
    std::unique_ptr<WorldSites> layout;
    std::unique_ptr<RoadGrid> grid;
    std::unique_ptr<LayoutContext> ctx;

    explicit LayoutBench(SyntheticTerrain t) : terrain(std::move(t)) {
        SyntheticTerrain empty = terrain;
        empty.hasTerrain = false;
        layout = std::make_unique<WorldSites>(empty, CivilisationCounts{});
        layout->name.clear();
        grid = std::make_unique<RoadGrid>(terrain);
        grid->LabelComponents();
        ctx = std::make_unique<LayoutContext>(
            LayoutContext{terrain, *layout, *grid, terrain.ScanShoreSites(), {}, {}});
    }
};

}  // namespace vantrel::testing
