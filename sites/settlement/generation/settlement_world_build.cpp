/*
 * Turns a macro world and a site layout into generator input, then builds, installs and finishes
 * the settlement world. The SettlementInputFrom overloads only copy data and wrap a height
 * function. BuildSettlementWorld does the work in a fixed order: construct on unshaped ground,
 * shape the terrain, then fit foundations, lamps and posts to the result. The installed world also
 * serves as the marker that the work is done, so later calls return early.
 */
#include "sites/settlement/generation/settlement_world_build.h"

#include "sites/settlement/generation/settlement_ground_shaping.h"

namespace vantrel {

SettlementWorldInput SettlementInputFrom(const MacroWorld& macro) {
    SettlementWorldInput input;
    input.seed = macro.Seed();
    input.version = macro.Version();
    // The function holds macro by reference, so the input and any copy of this function must not
    // outlive the macro world.
    input.sampleHeight = [&macro](const WorldPosition& p) { return macro.SampleHeight(p); };
    return input;
}

SettlementWorld::SettlementWorld(const MacroWorld& macro, const WorldSites& layout)
    : SettlementWorld(SettlementInputFrom(macro, layout)) {}

SettlementWorldInput SettlementInputFrom(const WorldSites& layout,
                                         std::function<float(const WorldPosition&)> sampleHeight) {
    SettlementWorldInput input;
    input.seed = layout.seed;
    input.version = layout.version;
    input.sampleHeight = std::move(sampleHeight);
    input.sites.reserve(layout.sites.size());
    // Every site is copied in layout order without filtering, so positions in input.sites match
    // those in layout.sites.
    for (const WorldSite& site : layout.sites) {
        SettlementSiteInput entry;
        entry.id = site.id;
        entry.kind = static_cast<int32_t>(site.kind);
        entry.position = site.position;
        entry.ownerIndex = site.link;
        entry.roadNode = site.anchor;
        entry.factionIndex = site.region;
        entry.name = site.name;
        entry.waterfrontSide = site.harbourSide;
        input.sites.push_back(std::move(entry));
    }
    input.roads.reserve(layout.roads.size());
    for (const Road& road : layout.roads) input.roads.push_back({road.major, road.points});
    return input;
}

SettlementWorldInput SettlementInputFrom(const MacroWorld& macro, const WorldSites& layout) {
    // Takes sites and roads from the layout, then replaces its seed and version with the macro
    // world's, so those two win if they differ.
    SettlementWorldInput input = SettlementInputFrom(layout, SettlementInputFrom(macro).sampleHeight);
    input.seed = macro.Seed();
    input.version = macro.Version();
    return input;
}

std::shared_ptr<const SettlementWorld> BuildSettlementWorld(MacroWorld& macro, const WorldSites& layout) {
    // Checked here as well so that a repeated call does not copy all the sites and roads first.
    if (macro.Settlements()) return std::dynamic_pointer_cast<const SettlementWorld>(macro.Settlements());
    return BuildSettlementWorld(macro, SettlementInputFrom(macro, layout), &layout);
}

const SettlementWorld* SettlementWorldOf(const MacroWorld& macro) {
    return dynamic_cast<const SettlementWorld*>(macro.Settlements().get());
}

std::shared_ptr<const SettlementWorld> BuildSettlementWorld(MacroWorld& macro, const SettlementWorldInput& layout,
                                                            const WorldSites* roads) {
    if (macro.Settlements()) {
        return std::dynamic_pointer_cast<const SettlementWorld>(macro.Settlements());
    }
    // Built before it is installed, so that its own height samples see the
    // unshaped ground.
    auto world = std::make_shared<SettlementWorld>(layout);
    // The macro world shares this object from here on, yet the fitting below still changes it
    // through the non-const pointer. Fitting must come after this call, because it reads the
    // shaped heights.
    macro.ShapeForSettlements(world);
    // Finished on the shaped ground before any other thread can see it.
    SettlementTerrainQueries terrain;
    terrain.groundHeight = [&macro, roads](const WorldPosition& p) { return macro.GroundHeight(p, roads); };
    // Without roads the function stays empty, which AcceptLamp checks for; calling an empty
    // std::function would throw.
    if (roads) {
        terrain.roadKindAt = [roads](const WorldPosition& p, bool paving, float radius) {
            return roads->RoadKindAt(p, paving, radius);
        };
    }
    FitFoundationsToTerrain(*world, terrain);
    return world;
}

}  // namespace vantrel
