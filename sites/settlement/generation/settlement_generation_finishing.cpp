// Passes over the finished layout: shops, roles, stables, walk grids, names,
// waterfronts, travel stops, heights, residences, lords and tile maps.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "sites/settlement/generation/settlement_generation.h"
#include "sites/settlement/generation/settlement_placement.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_surnames.h"

namespace vantrel::settlement_generation {
namespace {

// Counts the shops a settlement already has, then, in a city, converts enterable houses in index
// order until there are five or no such house is left. A city with two shops thus converts up to
// three houses.
void AssignShops(SettlementWorld& world) {
    for (Settlement& settlement : world.settlements) {
        int32_t shops = 0;
        for (uint64_t index : settlement.buildingIndices) {
            if (world.buildings[index].kind == kBuildingShop) ++shops;
        }
        if (settlement.IsCity()) {
            for (uint64_t index : settlement.buildingIndices) {
                if (shops >= 5) break;
                SettlementBuilding& building = world.buildings[index];
                if (building.kind == kBuildingHouse && building.HasInterior()) {
                    building.kind = kBuildingShop;
                    ++shops;
                }
            }
        }
        int32_t j = 0;
        for (uint64_t index : settlement.buildingIndices) {
            SettlementBuilding& building = world.buildings[index];
            if (building.kind != kBuildingShop) continue;
            // The first five shops take kinds 0 to 4 in turn, so five shops cover each of these
            // kinds once. Later ones pick by building id, which gives the same kind again for the
            // same id.
            building.shopKind = j <= 4 ? j : static_cast<int32_t>(HashMix64(building.id) % 5);
            ++j;
        }
    }
}

// Gives guild halls their branch and, in cities, picks a contact inn, a horse stable and missing
// guild halls. The order matters: the stable stops being a house before the guild loop looks for
// houses, so that loop cannot take it. The settlements must be in the same order as `input.sites`,
// because both are read with the same index.
void AssignRoles(GenerationContext& context) {
    SettlementWorld& world = context.world;
    for (size_t s = 0; s < world.settlements.size(); ++s) {
        Settlement& settlement = world.settlements[s];
        int32_t guilds = 0;
        for (uint64_t index : settlement.buildingIndices) {
            SettlementBuilding& building = world.buildings[index];
            // Existing halls alternate between branch 0 and 1 in index order.
            if (building.kind == kBuildingGuildHall) building.guildBranch = guilds++ & 1;
        }
        if (!settlement.IsCity()) continue;
        for (uint64_t index : settlement.buildingIndices) {
            if (world.buildings[index].kind == kBuildingInn) {
                world.buildings[index].contactInn = 1;
                break;
            }
        }
        // The house nearest to the gate area on the north-south axis keeps horses.
        int64_t stable = -1;
        double best = std::numeric_limits<double>::infinity();
        for (uint64_t index : settlement.buildingIndices) {
            const SettlementBuilding& building = world.buildings[index];
            if (building.kind != kBuildingHouse || !building.HasInterior()) continue;
            const double dx = building.position.WorldX() - settlement.centre.WorldX();
            const double dz = building.position.WorldZ() - settlement.centre.WorldZ();
            // Taking the absolute dz folds north and south together, so one target point at dx =
            // 0, |dz| = 79.19596 serves both gates. A house at dx = 10, dz = -75 scores hypot(10,
            // -4.196), about 10.84. On equal scores the earlier building stays.
            const double d = std::hypot(dx, std::fabs(dz) - 79.19596);
            if (d < best) {
                best = d;
                stable = static_cast<int64_t>(index);
            }
        }
        if (stable >= 0) {
            // RunFinishingPasses finds the stable later by this pair of kind and shop kind, and
            // moves it outside the wall.
            world.buildings[static_cast<size_t>(stable)].kind = kBuildingShop;
            world.buildings[static_cast<size_t>(stable)].shopKind = kShopHorseStable;
        }
        const int32_t factionIndex = context.input.sites[s].factionIndex;
        for (uint64_t index : settlement.buildingIndices) {
            // `guilds` still holds the number of existing halls, so only the shortfall to two is
            // filled. With one hall of branch 0 present, the new one gets branch 1.
            if (guilds >= 2) break;
            SettlementBuilding& building = world.buildings[index];
            if (building.kind != kBuildingHouse || !building.HasInterior()) continue;
            building.kind = kBuildingGuildHall;
            building.guildBranch = guilds;
            building.organisationId = SubOrganisationId(building.id);
            Organisation organisation;
            organisation.id = building.organisationId;
            organisation.name = building.DisplayName();
            organisation.parent = settlement.factionId;
            organisation.faction = settlement.factionId;
            organisation.kind = kOrganisationGuild;
            organisation.factionIndex = factionIndex;
            // emplace leaves an entry that already has this id unchanged.
            world.organisations.emplace(organisation.id, organisation);
            ++guilds;
        }
    }
}

bool RoadCrossesPlot(const GenerationContext& context, const SettlementBuilding& plot) {
    // The reach uses 11, the larger of the two clearances below, so the bounds test stays wide
    // enough for major and minor roads alike. Only pieces that pass it reach the costlier
    // footprint test.
    const double reachX = plot.HalfExtentX() + 11.0;
    const double reachZ = plot.HalfExtentZ() + 11.0;
    const double x = plot.position.WorldX();
    const double z = plot.position.WorldZ();
    for (const RoadPiece& piece : context.roadPieces) {
        if (piece.maxX < x - reachX || piece.minX > x + reachX || piece.maxZ < z - reachZ || piece.minZ > z + reachZ) {
            continue;
        }
        if (plot.SegmentCrossesFootprint(piece.a, piece.b, piece.major ? 11.0 : 7.0)) return true;
    }
    return false;
}

// Places a city's gate stable outside the wall, with a paddock and paths
// through the gate.
void PlaceStableComplex(GenerationContext& context, uint64_t stableIndex) {
    // Tries up to 512 places and takes the first where stable, paddock and paths are all clear.
    // Candidates are copies, so a rejected one leaves the stable itself as it was.
    SettlementWorld& world = context.world;
    SettlementBuilding& stable = world.buildings[stableIndex];
    Settlement& settlement = world.settlements[static_cast<size_t>(stable.settlementIndex)];
    // The old street stub is recognised by its start at the old doorstep, so this must be read
    // before the stable moves. Left in place, the stub would lead to a door that is no longer
    // there.
    const WorldPosition oldStub = stable.DoorstepPoint(0.1f);
    std::erase_if(settlement.streets, [&](const StreetSegment& street) {
        return WorldPosition::PlanarDistance(street.a, oldStub) <= 0.01;
    });
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();
    // The bits of n encode the place: bit 0 the side in x, bit 1 the side in z, bits 2 to 4 a step
    // of 4 along x, and n / 32 a row 3 further out. For n = 37 that gives s = 1, o = 1, x = cx +
    // 29 and z = cz + 103.85281.
    for (int n = 0; n < 512; ++n) {
        const int o = (n & 2) ? -1 : 1;
        // Keeps the stable off the water's side; a waterfrontSide of 0 matches neither value, so
        // both sides stay open.
        if (settlement.waterfrontSide == o) continue;
        const int s = (n & 1) ? 1 : -1;
        SettlementBuilding candidate = stable;
        candidate.position = PositionAtWorld(cx + s * ((n & 0x1c) + 25), cz + o * (3 * (n / 32) + 100.85281),
                                             settlement.plateauHeight);
        candidate.rotation = (n & 2) ? 180.0f : 0.0f;
        SettlementBuilding paddock;
        // The paddock lies beyond the stable, away from the city's axis. Half its width of 16 is
        // 8, so an offset of 11 past the stable's half extent leaves a gap of 3.
        paddock.position = PositionAtWorld(candidate.position.WorldX() + s * (candidate.HalfExtentX() + 11.0),
                                           candidate.position.WorldZ(), settlement.plateauHeight);
        paddock.width = 16.0f;
        paddock.depth = 12.0f;

        bool blocked = false;
        for (size_t i = 0; i < world.buildings.size() && !blocked; ++i) {
            // The stable's old footprint is skipped, since it will be vacated.
            if (i == stableIndex) continue;
            blocked = candidate.FootprintsOverlap(world.buildings[i], 3.0) ||
                      paddock.FootprintsOverlap(world.buildings[i], 3.0);
        }
        if (blocked || RoadCrossesPlot(context, candidate) || RoadCrossesPlot(context, paddock)) continue;

        // The paths are L-shaped: from the door (d) and from a point 1 outside the paddock's
        // city-facing edge (q), each runs along z to the gate line, then along x to the gate point
        // g.
        const WorldPosition d = candidate.DoorstepPoint(1.6f);
        const WorldPosition g = PositionAtWorld(cx, cz + o * 91.85281, settlement.plateauHeight);
        const WorldPosition e = PositionAtWorld(d.WorldX(), g.WorldZ(), settlement.plateauHeight);
        const WorldPosition q = PositionAtWorld(paddock.position.WorldX(), paddock.position.WorldZ() - 7.0 * o,
                                                settlement.plateauHeight);
        const WorldPosition f = PositionAtWorld(q.WorldX(), g.WorldZ(), settlement.plateauHeight);
        const std::pair<WorldPosition, WorldPosition> paths[4] = {{d, e}, {e, g}, {q, f}, {f, g}};
        for (size_t i = 0; i < world.buildings.size() && !blocked; ++i) {
            if (i == stableIndex) continue;
            for (const auto& path : paths) {
                // The margin of 1.5 is half the 3.0 given to these paths when they become streets
                // below.
                if (world.buildings[i].SegmentCrossesFootprint(path.first, path.second, 1.5)) {
                    blocked = true;
                    break;
                }
            }
        }
        if (blocked) continue;

        // All checks have passed, and from here the choice is written to the world. Position and
        // rotation must be set before the streets are added, because DoorstepPoint reads the new
        // placement.
        settlement.stableIndex = static_cast<int32_t>(stableIndex);
        stable.position = candidate.position;
        stable.rotation = candidate.rotation;
        stable.paddockCentre = paddock.position;
        stable.paddockWidth = paddock.width;
        stable.paddockDepth = paddock.depth;
        stable.reservedPoints.clear();
        // Three points spaced 4 apart along the paddock's middle line, replacing whatever was
        // reserved before.
        for (double x : {-4.0, 0.0, 4.0}) {
            stable.reservedPoints.push_back(PositionAtWorld(paddock.position.WorldX() + x, paddock.position.WorldZ(),
                                                            settlement.plateauHeight));
        }
        settlement.streets.push_back({stable.DoorstepPoint(0.1f), e, 3.0f});
        settlement.streets.push_back({e, g, 3.0f});
        settlement.streets.push_back({q, f, 3.0f});
        settlement.streets.push_back({f, g, 3.0f});
        // Carries both paths on from g, 91.85281 from the centre, to 82.85281, a wider stretch of
        // 9 toward the city.
        settlement.streets.push_back({g, PositionAtWorld(cx, cz + o * 82.85281, settlement.plateauHeight), 8.0f});
        return;
    }
    // Ends the whole finishing run, as nothing in these passes catches it.
    throw std::runtime_error("No safe gate-side stable complex");
}

// Copies current display names into the organisation records of temples and guild halls; a
// building without a record is passed over. It follows the role changes, so new guild halls are
// included.
void NameOrganisations(SettlementWorld& world) {
    for (const SettlementBuilding& building : world.buildings) {
        if (building.kind != kBuildingTemple && building.kind != kBuildingGuildHall) continue;
        const auto found = world.organisations.find(building.organisationId);
        if (found != world.organisations.end()) found->second.name = building.DisplayName();
    }
}

// Lays a quay along the shore, piers out from it and moorings beside the piers. `side` is the sign
// of the z direction toward the water and must not be 0, which the caller checks.
void BuildWaterfront(GenerationContext& context, int32_t index) {
    SettlementWorld& world = context.world;
    const Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const int32_t side = settlement.waterfrontSide;
    const bool city = settlement.IsCity();
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();
    const double along = city ? kCityHalfExtent : 60.0;
    double start = city ? -80.0 : -12.0;
    double end = city ? 80.0 : 12.0;
    if (city) {
        for (uint64_t i : settlement.buildingIndices) {
            const SettlementBuilding& tower = world.buildings[i];
            if (!tower.raisedFoundation) continue;
            const double dx = tower.position.WorldX() - cx;
            const double dz = tower.position.WorldZ() - cz;
            // Only raised buildings near the shore-side corners shorten the quay, which then
            // starts or stops at their inner face. One at dx = -84 with a half extent of 6 moves
            // the start to -78.
            if (!(side * dz > 80.85281) || !(std::fabs(dx) > 42.426407)) continue;
            if (dx < 0.0) {
                start = dx + tower.HalfExtentX();
            } else {
                end = dx - tower.HalfExtentX();
            }
        }
    }
    for (double x = start; x < end - 0.001; x += 8.0) {
        // The last piece takes what is left: from -12 to 12 there are three pieces of 8, while a
        // length of 156 gives nineteen and one of 4. The 0.001 in the loop test avoids a sliver
        // caused by rounding.
        const double length = std::fmin(end - x, 8.0);
        world.AddWoodenDeck(index, x + length / 2.0, along + 2.0, length, 8.0, context.input.sampleHeight);
    }
    const std::vector<double> piers = city ? std::vector<double>{-56.0, 0.0, 56.0} : std::vector<double>{0.0};
    for (double x : piers) {
        for (int i = 0; i < 12; ++i) {
            world.AddWoodenDeck(index, x, along + 8.0 + 8.0 * i, 5.0, 8.0, context.input.sampleHeight);
        }
        // Up to four moorings per pier, two distances out and one on either side, 11 from the
        // pier's centre line.
        for (double d : {45.0, 83.0}) {
            for (double e : {-1.0, 1.0}) {
                const double bx = cx + x + 11.0 * e;
                const double bz = cz + side * (along + d);
                bool deep = true;
                // Samples a 3 by 3 grid over 6 by 18 around the mooring. A single point not below
                // -3.7 rules it out, so a boat is not placed where part of that area is shallow.
                for (double ox : {-3.0, 0.0, 3.0}) {
                    for (double oz : {-9.0, 0.0, 9.0}) {
                        if (!(SampleHeightAt(context, bx + ox, bz + oz) < -3.7f)) deep = false;
                    }
                }
                if (!deep) continue;
                BoatMooring boat;
                boat.position = PositionAtWorld(bx, bz, -2.5f);
                boat.yaw = side > 0 ? 0.0f : 180.0f;
                boat.length = city ? 8.0f : 5.0f;
                world.boatMoorings.push_back(boat);
            }
        }
    }
}

// Adds at most one port and, for cities, at most one carriage stop. The port depends on moorings
// already built, and a settlement without one in range simply gets none.
void PlaceTravelStops(GenerationContext& context, int32_t index) {
    SettlementWorld& world = context.world;
    const Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();
    if (settlement.waterfrontSide != 0 && !world.boatMoorings.empty()) {
        const BoatMooring* nearest = nullptr;
        // The moorings of all settlements share one list, so the starting distance of 230 also
        // serves as the limit that leaves out distant ones.
        double best = 230.0;
        for (const BoatMooring& boat : world.boatMoorings) {
            const double d = WorldPosition::PlanarDistance(boat.position, settlement.centre);
            if (d < best) {
                best = d;
                nearest = &boat;
            }
        }
        if (nearest) {
            // Snaps the boat's offset to its pier, as city piers stand 56 apart: a boat at 45 or
            // 67 gives 56, one at 11 gives 0. Other settlements have a single pier at 0.
            const double p = settlement.IsCity() ? std::round((nearest->position.WorldX() - cx) / 56.0) * 56.0 : 0.0;
            TravelStop port;
            // The tag keeps the port's id apart from the carriage stop's, which is built from the
            // same seed; `| 1` rules out zero.
            port.id = HashMix64(settlement.seed ^ HashMix64(kTagPort)) | 1u;
            port.settlementIndex = index;
            port.port = 1;
            const double arrivalZ = nearest->position.WorldZ();
            port.arrival = PositionAtWorld(cx + p, arrivalZ, settlement.plateauHeight - 0.02f);
            port.operatorSpot = PositionAtWorld(cx + p + 1.2, arrivalZ + 2.0, settlement.plateauHeight - 0.02f);
            port.pad = nearest->position;
            port.yaw = nearest->yaw;
            world.travelStops.push_back(port);
        }
    }
    if (!settlement.IsCity()) return;
    // The carriage stop goes on the side away from the water, or on the +z side when there is no
    // waterfront.
    const int u = settlement.waterfrontSide != 0 ? -settlement.waterfrontSide : 1;
    // Tries four columns by four rows, 8 apart, and keeps the first that fits. For n = 6 the
    // column is 2 and the row 1, so x = cx + 38 and z lies 108.85281 out. If all sixteen fail, the
    // city gets no stop and no error is raised.
    for (int n = 0; n < 16; ++n) {
        const double x = cx + 22.0 + 8.0 * (n & 3);
        const double z = cz + u * (8.0 * (n >> 2) + 100.85281);
        if (!(SampleHeightAt(context, x, z) > -1.5f)) continue;
        bool clear = true;
        // Checks buildings of the whole world, including the gate stable at its new place, since
        // that was moved in an earlier pass.
        for (const SettlementBuilding& building : world.buildings) {
            if (std::fabs(building.position.WorldX() - x) < building.HalfExtentX() + 6.0 &&
                std::fabs(building.position.WorldZ() - z) < building.HalfExtentZ() + 10.0) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;
        TravelStop stop;
        stop.id = HashMix64(settlement.seed ^ HashMix64(kTagCarriage)) | 1u;
        stop.settlementIndex = index;
        stop.port = 0;
        stop.pad = PositionAtWorld(x, z, settlement.plateauHeight);
        stop.arrival = PositionAtWorld(x - 5.0, z, 0.0f);
        stop.operatorSpot = PositionAtWorld(x - 3.5, z - 2.0, 0.0f);
        stop.yaw = u == 1 ? 180.0f : 0.0f;
        world.travelStops.push_back(stop);
        return;
    }
}

// Names enterable houses, starting the surname counts afresh for each settlement. It must run
// after the role passes, so that houses turned into shops or guild halls do not get a residence
// name.
void NameResidences(SettlementWorld& world) {
    for (const Settlement& settlement : world.settlements) {
        int32_t counts[64] = {};
        for (uint64_t index : settlement.buildingIndices) {
            SettlementBuilding& building = world.buildings[index];
            if (building.kind != kBuildingHouse || !building.HasInterior()) continue;
            const uint64_t first = HashMix64(building.id) & 63;
            uint64_t i = first;
            bool free = false;
            // Probes from the hashed slot for an unused surname, wrapping from 63 to 0, so the
            // first 64 houses of a settlement get different slots.
            for (int tries = 0; tries < 64; ++tries) {
                if (counts[i] == 0) {
                    free = true;
                    break;
                }
                i = (i + 1) & 63;
            }
            // With all slots used, the house returns to its hashed surname and is numbered: the
            // second holder of a slot gets "2" between surname and "Residence".
            if (!free) i = first;
            const int32_t count = ++counts[i];
            const std::string surname = kSettlementSurnames[i];
            building.customName =
                count == 1 ? surname + " Residence" : surname + " " + std::to_string(count) + " Residence";
        }
    }
}

void AssignLordKeeps(SettlementWorld& world) {
    for (size_t i = 0; i < world.settlements.size(); ++i) {
        Settlement& settlement = world.settlements[i];
        // A village looks for its lord in its parent settlement, any other settlement in itself.
        // The parent's site index is used directly as a settlement index; one out of range leaves
        // `lordKeepId` as it was.
        const int64_t j =
            settlement.siteKind == kSiteVillage ? settlement.parentSiteIndex : static_cast<int64_t>(i);
        if (j < 0 || j >= static_cast<int64_t>(world.settlements.size())) continue;
        for (uint64_t index : world.settlements[static_cast<size_t>(j)].buildingIndices) {
            const SettlementBuilding& building = world.buildings[index];
            // The first enterable castle in index order wins.
            if (building.kind == kBuildingCastle && building.HasInterior()) {
                settlement.lordKeepId = building.id;
                break;
            }
        }
    }
}

}  // namespace

// Runs the passes in an order they depend on: roles build on the shops, stables move once roles
// are known, and later steps read the resulting kinds and positions.
void RunFinishingPasses(GenerationContext& context) {
    SettlementWorld& world = context.world;
    AssignShops(world);
    AssignRoles(context);
    for (size_t i = 0; i < world.buildings.size(); ++i) {
        if (world.buildings[i].kind == kBuildingShop && world.buildings[i].shopKind == kShopHorseStable) {
            PlaceStableComplex(context, i);
        }
    }
    for (Settlement& settlement : world.settlements) {
        // Walk grids are built from the buildings, so this waits until the stables have left their
        // old plots.
        if (settlement.IsCity()) settlement.BuildWalkGrid(world.buildings);
    }
    NameOrganisations(world);
    for (size_t i = 0; i < world.settlements.size(); ++i) {
        if (world.settlements[i].waterfrontSide != 0) BuildWaterfront(context, static_cast<int32_t>(i));
    }
    // A separate loop, so that the waterfronts of all settlements exist before a port looks for
    // its nearest mooring.
    for (size_t i = 0; i < world.settlements.size(); ++i) PlaceTravelStops(context, static_cast<int32_t>(i));
    for (SettlementBuilding& building : world.buildings) {
        // Sets 4 per storey, so three storeys give 12; buildings without an interior keep their
        // height.
        if (building.HasInterior()) building.height = 4.0f * static_cast<float>(building.Storeys());
    }
    NameResidences(world);
    AssignLordKeeps(world);
    // Comes last, after the passes that move buildings and add decks, moorings and stops.
    world.IndexTiles();
}

}  // namespace vantrel::settlement_generation
