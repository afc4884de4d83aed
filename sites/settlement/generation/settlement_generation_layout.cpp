// The settlement generator's order, its site pass and the street skeleton,
// keeps and institutions of each settlement.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "sites/settlement/generation/settlement_generation.h"
#include "sites/settlement/generation/settlement_placement.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace settlement_generation {

// Turns the input sites and roads into a world of laid-out settlements. The SettlementWorld
// constructor drives the order: roads are cut into straight pieces, one pass creates an
// organisation and a settlement per site, and each settlement is then laid out with a LayoutState
// of its own. Nearby roads and streets come first in a layout, because the later searches are
// handed them. The keep and institution searches here walk a fixed list of spots, take the first
// free one and throw when none fits.
float SampleHeightAt(const GenerationContext& context, double x, double z) {
    return context.input.sampleHeight(PositionAtWorld(x, z, 0.0f));
}

}  // namespace settlement_generation

namespace {

using namespace settlement_generation;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int32_t OrganisationKindOfSite(int32_t siteKind) {
    switch (siteKind) {
        case kSiteCity: return kOrganisationCity;
        case kSiteCastle: return kOrganisationCastle;
        case kSiteInn: return kOrganisationInn;
        case kSiteTemple: return kOrganisationTemple;
        case kSiteGuild: return kOrganisationGuild;
        default: return kOrganisationVillage;
    }
}

// Ground level of a settlement: the median of a 5 x 5 lattice over its plot,
// rounded to an even height of at least 4.
float PlateauHeight(const GenerationContext& context, const Settlement& settlement) {
    float heights[25];
    int n = 0;
    // The lattice reaches 0.46 of the radius each way: a radius of 72 gives a step of 16.56 and
    // samples out to 33.12.
    const double step = static_cast<double>(settlement.radius) * 0.23;
    for (int r = -2; r <= 2; ++r) {
        for (int c = -2; c <= 2; ++c) {
            heights[n++] = SampleHeightAt(context, settlement.centre.WorldX() + c * step,
                                          settlement.centre.WorldZ() + r * step);
        }
    }
    std::sort(heights, heights + 25);
    // Index 12 is the middle of the 25 sorted samples, so a few peaks or pits do not move the
    // level. A median of 13.2 is halved to 6.6, rounded to 7 and doubled to 14; a median of 1 ends
    // at the floor of 4.
    return std::max(2.0f * std::round(0.5f * heights[12]), 4.0f);
}

// Distance toward the water at which a boat can reach the settlement, 0 none.
float WaterfrontParcel(const GenerationContext& context, const Settlement& settlement) {
    // Five start distances are tried, nearest first. Outside cities they are 116, 124, 132, 140
    // and 148, so 0 is free to mean that none worked.
    const double base = settlement.IsCity() ? kCityHalfExtent : 60.0;
    const int spread = settlement.IsCity() ? 30 : 10;
    const double side = settlement.waterfrontSide;
    for (int k = 0; k < 5; ++k) {
        const double a = base + 56.0 + 8.0 * k;
        bool navigable = true;
        // A candidate needs a whole strip of deep water: nine rows from a + 16 to a + 80, sampled
        // every 5 units across the spread. One sample above -3.1 rejects it.
        for (int o = -spread; o <= spread && navigable; o += 5) {
            for (double t = a + 16.0; t <= a + 80.0 + 1e-9; t += 8.0) {
                if (SampleHeightAt(context, settlement.centre.WorldX() + o, settlement.centre.WorldZ() + side * t) >
                    -3.1f) {
                    navigable = false;
                    break;
                }
            }
        }
        if (navigable) return static_cast<float>(a);
    }
    return 0.0f;
}

void RunSitePass(GenerationContext& context) {
    SettlementWorld& world = context.world;
    const auto& sites = context.input.sites;
    for (size_t i = 0; i < sites.size(); ++i) {
        const SettlementSiteInput& site = sites[i];
        // The faction id depends on the world seed and the faction index alone, so sites of one
        // faction agree on it. A city uses it as its own organisation id and has no parent; other
        // sites get an id from the site and hang below the faction.
        const uint64_t faction = OrganisationPairHash(context.input.seed, site.factionIndex);
        const bool city = site.kind == kSiteCity;
        Organisation organisation;
        organisation.id = city ? faction : SubOrganisationId(site.id);
        organisation.name = site.name;
        organisation.parent = city ? 0 : faction;
        organisation.faction = faction;
        organisation.kind = OrganisationKindOfSite(site.kind);
        organisation.factionIndex = site.factionIndex;
        world.organisations.emplace(organisation.id, organisation);

        Settlement settlement;
        // The seed mixes the site id with the world seed and not the list position, so reordering
        // the sites leaves it unchanged.
        settlement.seed = HashMix64(site.id ^ context.input.seed ^ kTagSettlement);
        settlement.name = site.name;
        settlement.factionId = faction;
        settlement.organisationId = organisation.id;
        settlement.parentSiteIndex = site.ownerIndex;
        settlement.siteKind = site.kind;
        settlement.centre = site.position;
        settlement.waterfrontSide = site.waterfrontSide;
        if (city) {
            settlement.radius = 130.10765f;
            settlement.falloffWidth = 79.19596f;
            settlement.squareRadius = 16.263456f;
        } else if (site.kind == kSiteCastle) {
            settlement.radius = 80.0f;
            settlement.falloffWidth = 72.0f;
            settlement.squareRadius = 9.0f;
        } else {
            settlement.radius = 72.0f;
            settlement.falloffWidth = 72.0f;
            settlement.squareRadius = 12.0f;
        }
        // Villages shrink so that each takes less than half the distance to its nearest fellow:
        // two that lie 120 apart get at most 57 each, leaving 6 between their circles.
        if (site.kind == kSiteVillage) {
            for (size_t j = 0; j < sites.size(); ++j) {
                if (j == i || sites[j].kind != kSiteVillage) continue;
                const double limit = 0.475 * WorldPosition::PlanarDistance(site.position, sites[j].position);
                settlement.radius = std::min(settlement.radius, static_cast<float>(limit));
            }
        }
        // This has to follow the radius cut, since the height lattice is spaced by the radius.
        // Waterfront sites sit at level 0 and skip the floor of 4.
        settlement.plateauHeight = site.waterfrontSide != 0 ? 0.0f : PlateauHeight(context, settlement);
        if (world.detailedShaping && site.waterfrontSide != 0) {
            settlement.waterfrontParcelDistance = WaterfrontParcel(context, settlement);
            if (settlement.waterfrontParcelDistance == 0.0f) {
                world.warnings.push_back("No navigable waterfront parcel at " + settlement.name);
            }
        }
        // One settlement is pushed per site, in site order, so one index serves both lists;
        // LayStreetSkeleton relies on that.
        world.settlements.push_back(std::move(settlement));
    }
}

void CollectNearbyRoads(const GenerationContext& context, const Settlement& settlement, LayoutState& state) {
    for (const RoadPiece& piece : context.roadPieces) {
        if (DistanceToSegment(settlement.centre, piece.a, piece.b) < settlement.radius + 24.0) {
            state.nearbyRoads.push_back({piece.a, piece.b, piece.major ? 16.0f : 8.0f});
        }
    }
}

void LayStreetSkeleton(const GenerationContext& context, int32_t index, Settlement& settlement) {
    const SettlementSiteInput& site = context.input.sites[static_cast<size_t>(index)];
    const bool city = settlement.IsCity();
    const double e = city ? 120.0 : settlement.radius - 8.0;
    const float mainWidth = city ? 8.0f : 4.0f;
    settlement.streets.push_back(
        {SettlementFramePoint(settlement, -e, 0.0), SettlementFramePoint(settlement, e, 0.0), mainWidth});
    settlement.streets.push_back(
        {SettlementFramePoint(settlement, 0.0, -e), SettlementFramePoint(settlement, 0.0, e), mainWidth});
    if (city) {
        // Lines at 48 and 96 on both sides, with the main streets at 0, form blocks of 48 units.
        // LatticeBuilding centres large city buildings in these blocks, so the two spacings must
        // agree.
        for (double p : {-96.0, -48.0, 48.0, 96.0}) {
            settlement.streets.push_back(
                {SettlementFramePoint(settlement, p, -120.0), SettlementFramePoint(settlement, p, 120.0), 3.5f});
            settlement.streets.push_back(
                {SettlementFramePoint(settlement, -120.0, p), SettlementFramePoint(settlement, 120.0, p), 3.5f});
        }
    }
    // A castle drops the crossing streets just laid. Clearing later would also remove its link to
    // the road node.
    if (settlement.siteKind == kSiteCastle) settlement.streets.clear();
    if (WorldPosition::PlanarDistance(site.roadNode, settlement.centre) > 1.0) {
        settlement.streets.push_back({settlement.centre, site.roadNode, 8.0f});
    }
    // The side gives a direction along world z, as in WaterfrontParcel, so this street uses world
    // axes and not the settlement's frame.
    if (settlement.siteKind == kSiteVillage && settlement.waterfrontSide != 0) {
        const WorldPosition shore =
            PositionAtWorld(settlement.centre.WorldX(), settlement.centre.WorldZ() + settlement.waterfrontSide * 64.0,
                            settlement.plateauHeight);
        settlement.streets.push_back({settlement.centre, shore, 5.0f});
    }
}

void PlaceKeep(GenerationContext& context, int32_t index, LayoutState& state) {
    SettlementWorld& world = context.world;
    Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const bool city = settlement.IsCity();
    const PlacementContext placement{world, settlement, state.nearbyRoads};
    for (int m = 0; m < 96; ++m) {
        // The 32 directions are 11.25 degrees apart and start at an angle drawn from the seed.
        // Castles try a full turn at 28 units, then at 40 and 48; cities start at 83 and then move
        // in to 65.
        const double angle = HashUnitInterval(settlement.seed) * kTwoPi + (m % 32) * kTwoPi / 32.0;
        double distance = 0.0;
        if (city) {
            distance = m < 32 ? 83.0 : 65.0;
        } else {
            distance = m < 32 ? 28.0 : (m < 64 ? 40.0 : 48.0);
        }
        SettlementBuilding keep;
        keep.kind = kBuildingCastle;
        keep.sizeClass = 3;
        keep.width = city ? 29.0f : 26.0f;
        keep.depth = city ? 25.0f : 23.0f;
        keep.roofHeight = 6.0f;
        keep.style = static_cast<int32_t>(settlement.seed % 3);
        keep.position = SettlementFramePoint(settlement, distance * std::cos(angle), distance * std::sin(angle));
        keep.rotation = FacingCentreRotation(keep.position.WorldX() - settlement.centre.WorldX(),
                                             keep.position.WorldZ() - settlement.centre.WorldZ());
        std::vector<StreetSegment> saved;
        // A city keep may displace streets. Those it crosses outside the core are taken out before
        // the plot test and put back if the spot fails, so only the accepted keep changes the
        // grid.
        if (city) {
            saved = settlement.streets;
            std::erase_if(settlement.streets, [&](const StreetSegment& street) {
                return RoadCrossesBuildingOutsideCore(keep, settlement, street);
            });
        }
        if (IsBuildingPlotFree(placement, keep)) {
            const double r = keep.rotation * (std::numbers::pi / 180.0);
            const double reach = keep.depth / 2.0 + 1.0;
            // The front point is worked out before the keep is moved into the world. It lies 1
            // unit past the front edge, 13.5 from the middle of a city keep, and toward negative z
            // at rotation 0.
            const WorldPosition front = PositionAtWorld(keep.position.WorldX() - std::sin(r) * reach,
                                                        keep.position.WorldZ() - std::cos(r) * reach,
                                                        settlement.plateauHeight);
            world.AddBuilding(index, std::move(keep), state.inn);
            settlement.streets.push_back({settlement.centre, front, 6.0f});
            return;
        }
        if (city) settlement.streets = std::move(saved);
    }
    throw std::runtime_error("Settlement " + std::to_string(index) + " keep has no safe road-clear footprint");
}

void PlaceInstitution(GenerationContext& context, int32_t index, LayoutState& state) {
    SettlementWorld& world = context.world;
    Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const PlacementContext placement{world, settlement, state.nearbyRoads};
    for (int n = 0; n < 32; ++n) {
        // The spots circle the centre at 38 units in steps of 11.25 degrees, starting on the
        // frame's first axis with no seeded turn.
        const double t = n * kTwoPi / 32.0;
        SettlementBuilding building;
        building.kind = settlement.siteKind == kSiteInn      ? kBuildingInn
                        : settlement.siteKind == kSiteTemple ? kBuildingTemple
                                                             : kBuildingGuildHall;
        building.sizeClass = 2;
        building.width = 16.0f;
        building.depth = 17.0f;
        building.roofHeight = 4.0f;
        building.position = SettlementFramePoint(settlement, 38.0 * std::cos(t), 38.0 * std::sin(t));
        if (IsBuildingPlotFree(placement, building)) {
            world.AddBuilding(index, std::move(building), state.inn);
            return;
        }
    }
    throw std::runtime_error("No safe institution plot");
}

void LayOutSettlement(GenerationContext& context, int32_t index) {
    // This reference is used through all the steps below, so none of them may add to or reorder
    // the settlements.
    Settlement& settlement = context.world.settlements[static_cast<size_t>(index)];
    LayoutState state;
    CollectNearbyRoads(context, settlement, state);
    LayStreetSkeleton(context, index, settlement);
    const int32_t kind = settlement.siteKind;
    // Fields come before plots, because PlaceBuildingPlots reads both the fields and the
    // farmhouses left in the state.
    if (kind == kSiteVillage && settlement.waterfrontSide == 0) PlaceFarmFields(context, index, state);
    if (kind == kSiteCity || kind == kSiteCastle) PlaceKeep(context, index, state);
    if (kind == kSiteInn || kind == kSiteTemple || kind == kSiteGuild) PlaceInstitution(context, index, state);
    if (kind == kSiteCity || kind == kSiteVillage || kind == kSiteFieldlessVillage) {
        PlaceBuildingPlots(context, index, state);
    }
    if (kind == kSiteCity) BuildCityWalls(context, index, state);
}

}  // namespace

SettlementWorld::SettlementWorld(const SettlementWorldInput& input) {
    GenerationContext context{*this, input, {}};
    for (const SettlementRoadInput& road : input.roads) {
        // Starting at 1 makes a road with one point or none yield no piece.
        for (size_t j = 1; j < road.points.size(); ++j) {
            RoadPiece piece;
            piece.a = road.points[j - 1];
            piece.b = road.points[j];
            piece.major = road.major;
            piece.minX = std::min(piece.a.WorldX(), piece.b.WorldX());
            piece.maxX = std::max(piece.a.WorldX(), piece.b.WorldX());
            piece.minZ = std::min(piece.a.WorldZ(), piece.b.WorldZ());
            piece.maxZ = std::max(piece.a.WorldZ(), piece.b.WorldZ());
            context.roadPieces.push_back(piece);
        }
    }
    // RunSitePass reads this flag to decide on the parcel search, so it must be set first.
    detailedShaping = input.version > 3;
    Organisation shadow;
    shadow.id = ShadowOrderIdentity(input.seed);
    shadow.name = "The Veiled Hand";
    shadow.kind = kOrganisationSecretSociety;
    shadow.factionIndex = -1;
    organisations.emplace(shadow.id, shadow);

    RunSitePass(context);
    // Two loops rather than one, so that every settlement has its streets and buildings before the
    // first path pass runs.
    for (size_t i = 0; i < settlements.size(); ++i) LayOutSettlement(context, static_cast<int32_t>(i));
    for (size_t i = 0; i < settlements.size(); ++i) RunPathPass(context, static_cast<int32_t>(i));
    RunFinishingPasses(context);
}

}  // namespace vantrel
