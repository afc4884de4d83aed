/*
 * Decides where settlement buildings may stand and records them. Layouts work in frame offsets,
 * which SettlementFramePoint turns into world positions. IsBuildingPlotFree tests a candidate
 * without changing anything, and AddBuilding appends a building to both the world and its
 * settlement. The plot test sees only what is already stored, so whatever is placed first holds
 * the space. Walls and towers go straight to AddBuilding without the plot test, while decks become
 * boxes in pierBoxes.
 */
#include "sites/settlement/generation/settlement_placement.h"

#include <cmath>
#include <stdexcept>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {

double SettlementFrameScale(const Settlement& settlement) { return settlement.IsCity() ? kCityFrameScale : 1.0; }

WorldPosition SettlementFramePoint(const Settlement& settlement, double a, double b) {
    const double s = SettlementFrameScale(settlement);
    return PositionAtWorld(settlement.centre.WorldX() + s * a, settlement.centre.WorldZ() + s * b,
                           settlement.plateauHeight);
}

// The axis with the larger offset decides, and a tie goes to x. Offset (10, -30) lies mainly along
// z on the negative side, so it gives 180; offset (0, 0) falls through to 270.
float FacingCentreRotation(double dx, double dz) {
    if (std::fabs(dz) > std::fabs(dx)) return dz > 0.0 ? 0.0f : 180.0f;
    return dx > 0.0 ? 90.0f : 270.0f;
}

// Rounds each coordinate to its nearest multiple of 48 and faces the closer of the two lines. At
// (60, 20) the lines are x = 48, 12 away, and z = 0, 20 away, so the door turns toward smaller x
// with 90. Equal distances choose the z line.
float FacingStreetGridRotation(double frameX, double frameZ) {
    const double gx = std::round(frameX / 48.0) * 48.0;
    const double gz = std::round(frameZ / 48.0) * 48.0;
    if (std::fabs(frameZ - gz) > std::fabs(frameX - gx)) return frameX > gx ? 90.0f : 270.0f;
    return frameZ > gz ? 0.0f : 180.0f;
}

SettlementBuilding FieldFootprint(const FarmField& field) {
    SettlementBuilding footprint;
    footprint.position = field.centre;
    footprint.width = field.width;
    footprint.depth = field.depth;
    return footprint;
}

bool IsSegmentClearOfPlots(const SettlementWorld& world, const Settlement& settlement, const WorldPosition& p,
                           const WorldPosition& q, float margin) {
    // Passing the same point as p and q makes this a point test, which the door route search uses.
    // Walls and towers block too, since they are in buildingIndices like any other building.
    for (const FarmField& field : settlement.farmFields) {
        if (FieldFootprint(field).SegmentCrossesFootprint(p, q, static_cast<double>(margin) + 1.0)) return false;
    }
    for (uint64_t index : settlement.buildingIndices) {
        if (world.buildings[index].SegmentCrossesFootprint(p, q, margin)) return false;
    }
    return true;
}

bool RoadCrossesBuildingOutsideCore(const SettlementBuilding& building, const Settlement& settlement,
                                    const StreetSegment& road) {
    // Equals 121 * 0.70710677, the distance from the centre to the middle line of a city wall.
    // Only the two ends are measured against it, so a street with one end inside never counts.
    constexpr double kCore = 85.55992;
    if (!building.SegmentCrossesFootprint(road.a, road.b, road.width / 2.0 + 2.0)) return false;
    return WorldPosition::PlanarDistance(road.a, settlement.centre) > kCore &&
           WorldPosition::PlanarDistance(road.b, settlement.centre) > kCore;
}

bool IsBuildingPlotFree(const PlacementContext& context, const SettlementBuilding& candidate) {
    const Settlement& settlement = context.settlement;
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();
    const double dx = candidate.position.WorldX() - cx;
    const double dz = candidate.position.WorldZ() - cz;
    const double hx = candidate.HalfExtentX();
    const double hz = candidate.HalfExtentZ();

    // Keep the lane from the town to its harbour open.
    if (context.world.detailedShaping && settlement.waterfrontParcelDistance != 0.0f) {
        // The lane starts 12 inside the edge and runs 80 past the parcel distance, with 10 kept
        // free on either side. Outside a city, a parcel distance of 100 gives a lane from 48 to
        // 180 toward the water.
        const double along = settlement.IsCity() ? kCityHalfExtent : 60.0;
        const double side = settlement.waterfrontSide;
        const WorldPosition from = PositionAtWorld(cx, cz + side * (along - 12.0), 0.0f);
        const WorldPosition to =
            PositionAtWorld(cx, cz + side * (static_cast<double>(settlement.waterfrontParcelDistance) + 80.0), 0.0f);
        if (candidate.SegmentCrossesFootprint(from, to, 10.0)) return false;
    }
    // A city bounds the plot by a square 4 inside the wall line at 120 * 0.70710677 = 84.85281.
    // Elsewhere the farthest corner must stay within a circle: half extents 5 and 4 at offset (30,
    // 20) reach hypot(35, 24) = 42.4, which fits a radius of 60 less 12.
    if (settlement.IsCity()) {
        constexpr double kInner = 80.85281;
        if (hx + std::fabs(dx) > kInner || hz + std::fabs(dz) > kInner) return false;
    } else if (std::hypot(hx + std::fabs(dx), hz + std::fabs(dz)) > settlement.radius - 12.0) {
        return false;
    }
    // Distance from the centre to the nearest point of the footprint, 0 when the footprint covers
    // the centre. With dx 15, hx 5, dz 3 and hz 4 it is 10, so a square radius of 12 refuses the
    // plot.
    if (std::hypot(std::fmax(std::fabs(dx) - hx, 0.0), std::fmax(std::fabs(dz) - hz, 0.0)) <
        settlement.squareRadius) {
        return false;
    }
    for (const FarmField& field : settlement.farmFields) {
        const SettlementBuilding footprint = FieldFootprint(field);
        if (candidate.FootprintsOverlap(footprint, 2.5)) return false;
        // Keeps fields away from the doorstep as well as the walls. The 2.1 exceeds the 1.95 (0.95
        // + 1) that the door route search keeps from fields, so a path can still leave the door.
        if (footprint.SegmentCrossesFootprint(candidate.DoorstepPoint(0.1f), candidate.DoorstepPoint(2.5f), 2.1)) {
            return false;
        }
    }
    const double buildingMargin = settlement.IsCity() ? 2.0 : 3.0;
    // The candidate must not be in this list yet, or it would overlap itself.
    for (uint64_t index : settlement.buildingIndices) {
        if (candidate.FootprintsOverlap(context.world.buildings[index], buildingMargin)) return false;
    }
    // A road is stored as its centre line, so half its width is added: a 16-wide road keeps
    // buildings 9 away from the line.
    for (const StreetSegment& road : context.nearbyRoads) {
        if (candidate.SegmentCrossesFootprint(road.a, road.b, road.width / 2.0 + 1.0)) return false;
    }
    for (const StreetSegment& street : settlement.streets) {
        if (candidate.SegmentCrossesFootprint(street.a, street.b, street.width / 2.0 + 0.25)) return false;
    }
    return true;
}

uint64_t SettlementWorld::AddBuilding(int32_t settlementIndex, SettlementBuilding candidate, InnWish& inn) {
    Settlement& settlement = settlements[static_cast<size_t>(settlementIndex)];
    // The first building with an interior becomes the inn, whatever kind it was. This comes before
    // the organisation step, so a promoted temple or guild hall gets no organisation of its own.
    if (inn.wanted && !inn.promoted && candidate.HasInterior()) {
        candidate.kind = kBuildingInn;
        inn.promoted = true;
    }
    // The id depends on the seed and on the building's place in its settlement, so adding one
    // earlier changes the ids of those after it. A zero or repeated id throws before any building
    // list is touched.
    const uint64_t id = HashMix64((settlement.buildingIndices.size() + 1) ^ settlement.seed);
    if (id == 0 || buildingIdMap.contains(id)) throw std::runtime_error("Duplicate settlement identity");
    const uint64_t index = buildings.size();
    buildingIdMap.emplace(id, index);
    candidate.id = id;
    candidate.settlementIndex = settlementIndex;
    candidate.organisationId = settlement.organisationId;
    if (settlement.factionId != 0 && candidate.HasInterior() &&
        (candidate.kind == kBuildingTemple || candidate.kind == kBuildingGuildHall)) {
        const bool temple = candidate.kind == kBuildingTemple;
        candidate.organisationId = SubOrganisationId(id);
        Organisation organisation;
        organisation.id = candidate.organisationId;
        organisation.name = settlement.name + (temple ? " Temple" : " Guild");
        organisation.parent = settlement.factionId;
        organisation.faction = settlement.factionId;
        organisation.kind = temple ? kOrganisationTemple : kOrganisationGuild;
        // The faction index is taken from the settlement's own organisation, or is -1 when that
        // one is not registered.
        const auto own = organisations.find(settlement.organisationId);
        organisation.factionIndex = own != organisations.end() ? own->second.factionIndex : -1;
        organisations.emplace(organisation.id, organisation);
    }
    settlement.buildingIndices.push_back(index);
    // This may move the vector's storage, so callers must keep the returned index rather than
    // references into buildings.
    buildings.push_back(std::move(candidate));
    return index;
}

void SettlementWorld::AddCityWallTower(int32_t settlementIndex, double a, double b, float size, InnWish& inn) {
    const Settlement& settlement = settlements[static_cast<size_t>(settlementIndex)];
    SettlementBuilding tower;
    tower.kind = kBuildingCastle;
    tower.noInterior = 1;
    tower.position = SettlementFramePoint(settlement, a, b);
    tower.width = size;
    tower.depth = size;
    tower.height = 11.0f;
    tower.roofHeight = 0.0f;
    tower.raisedFoundation = 1;
    tower.foundationDepth = 0.8f;
    // Picks the gate tower on the negative side: a = -22.63 scales to -16, which makes the sum 0.
    // The other gate tower gives 32, and the corners are far off too.
    tower.style = std::fabs(kCityFrameScale * a + 16.0) < 0.1 ? kGateTowerStyle : 0;
    AddBuilding(settlementIndex, std::move(tower), inn);
}

void SettlementWorld::AddCityWallSegment(int32_t settlementIndex, int32_t side, int32_t first, int32_t last,
                                         InnWish& inn) {
    const Settlement& settlement = settlements[static_cast<size_t>(settlementIndex)];
    // Middle of the run in frame units, with last exclusive. Cells 0 to 25 give -70, covering -120
    // to -20; the length is scaled here to 100 * 0.7071 = 70.7 because building sizes are in world
    // units.
    const double m = 2.0 * (first + last) - 120.0;
    const double length = 4.0 * (last - first) * kCityFrameScale;
    double a = m;
    double b = m;
    switch (side) {
        case 0: a = -121.0; break;
        case 1: a = 121.0; break;
        case 2: b = -121.0; break;
        default: b = 121.0; break;
    }
    SettlementBuilding wall;
    wall.kind = kBuildingCastle;
    wall.noInterior = 1;
    wall.position = SettlementFramePoint(settlement, a, b);
    const bool alongZ = side == 0 || side == 1;
    wall.width = alongZ ? 4.0f : static_cast<float>(length);
    wall.depth = alongZ ? static_cast<float>(length) : 4.0f;
    wall.height = 7.0f;
    wall.roofHeight = 0.0f;
    AddBuilding(settlementIndex, std::move(wall), inn);
}

void SettlementWorld::AddWoodenDeck(int32_t settlementIndex, double a, double b, double width, double length,
                                    const std::function<float(const WorldPosition&)>& sampleHeight) {
    const Settlement& settlement = settlements[static_cast<size_t>(settlementIndex)];
    const double plateau = settlement.plateauHeight;
    // Unlike the wall offsets, a and b are not scaled by the frame; b is multiplied by the
    // waterfront side so that it counts toward the water.
    const double x = settlement.centre.WorldX() + a;
    const double z = settlement.centre.WorldZ() + settlement.waterfrontSide * b;
    StaticBox deck;
    deck.centre = PositionAtWorld(x, z, static_cast<float>(plateau - 0.17));
    deck.size = {static_cast<float>(width), 0.3f, static_cast<float>(length)};
    deck.material = "wood";
    pierBoxes.push_back(deck);
    for (double sx : {-1.0, 1.0}) {
        const WorldPosition foot = PositionAtWorld(x + sx * (width / 2.0 - 0.3), z, 0.0f);
        const double ground = sampleHeight(foot);
        // The post goes at least 0.5 into the ground and down to -4.5 or lower. With plateau 3 and
        // ground -2, bottom is -4.5, the size 7.5 and the centre -0.77, so the post ends at 2.98,
        // level with the deck's top.
        const double bottom = std::fmin(ground - 0.5, -4.5);
        StaticBox post;
        post.centre = foot;
        post.centre.localY = static_cast<float>((bottom + plateau) / 2.0 - 0.02);
        post.size = {0.4f, static_cast<float>(plateau - bottom), 0.4f};
        post.material = "wood";
        pierBoxes.push_back(post);
    }
}

}  // namespace vantrel
