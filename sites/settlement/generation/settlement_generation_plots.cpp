// Farm fields with their farmhouses, the building lattice and the fills that
// pack further houses into leftover ground.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>

#include "sites/settlement/generation/settlement_generation.h"
#include "sites/settlement/generation/settlement_placement.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel::settlement_generation {
namespace {

constexpr double kFieldTwoPi = 6.28318530718;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A lattice cell with its sort key; sorted by key, then column, then row.
template <class Key>
struct LatticeCell {
    Key key;
    int32_t column;
    int32_t row;
    bool operator<(const LatticeCell& other) const {
        return std::tie(key, column, row) < std::tie(other.key, other.column, other.row);
    }
};

bool FieldCrossedByStreet(const SettlementBuilding& footprint, const std::vector<StreetSegment>& streets,
                          double extra) {
    for (const StreetSegment& street : streets) {
        if (footprint.SegmentCrossesFootprint(street.a, street.b, street.width / 2.0 + extra)) return true;
    }
    return false;
}

bool DoorApproachCrosses(const SettlementBuilding& building, const SettlementBuilding& footprint, double margin) {
    return footprint.SegmentCrossesFootprint(building.DoorstepPoint(0.1f), building.DoorstepPoint(2.5f), margin);
}

SettlementBuilding Farmhouse(const FarmField& field, double x, double z, float plateau) {
    SettlementBuilding house;
    house.position = PositionAtWorld(x, z, plateau);
    house.width = 7.0f;
    house.depth = 8.0f;
    house.roofHeight = 2.5f;
    house.style = static_cast<int32_t>(HashMix64(field.seed) % 3);
    return house;
}

std::string FormatRadius(float radius) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(radius));
    return text;
}

}  // namespace

void PlaceFarmFields(GenerationContext& context, int32_t index, LayoutState& state) {
    SettlementWorld& world = context.world;
    Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const PlacementContext placement{world, settlement, state.nearbyRoads};
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();
    for (uint64_t n = 0; n < 2048 && settlement.farmFields.size() < 2; ++n) {
        const uint64_t h = HashMix64(n ^ settlement.seed ^ kTagFarm);
        const double angle = HashUnitInterval(h) * kFieldTwoPi;
        const uint64_t band = n >> 9;
        double width = 6.0;
        double depth = 8.0;
        if (band == 0) {
            width = 12.0 + 2.0 * static_cast<double>(h % 3);
            depth = 16.0 + 2.0 * static_cast<double>((h >> 8) % 3);
        } else if (band == 1) {
            width = 10.0;
            depth = 14.0;
        } else if (band == 2) {
            width = 8.0;
            depth = 10.0;
        }
        double distance = 0.0;
        if (band == 0) {
            distance = 18.0 + 19.0 * HashUnitInterval(h ^ 7);
        } else {
            const double reach = std::max(settlement.radius - std::hypot(width / 2.0, depth / 2.0) - 12.0, 18.0);
            distance = 18.0 + HashUnitInterval(h ^ 7) * (reach - 18.0);
        }
        FarmField field;
        field.centre = SettlementFramePoint(settlement, distance * std::cos(angle), distance * std::sin(angle));
        field.width = static_cast<float>(width);
        field.depth = static_cast<float>(depth);
        field.seed = h;
        const double dx = field.centre.WorldX() - cx;
        const double dz = field.centre.WorldZ() - cz;
        if (!(std::hypot(field.width / 2.0 + std::fabs(dx), field.depth / 2.0 + std::fabs(dz)) <
              settlement.radius - 12.0)) {
            continue;
        }
        if (!(std::hypot(std::fmax(std::fabs(dx) - field.width / 2.0, 0.0),
                         std::fmax(std::fabs(dz) - field.depth / 2.0, 0.0)) > settlement.squareRadius + 2.0)) {
            continue;
        }
        const SettlementBuilding footprint = FieldFootprint(field);
        const double crossing = band == 0 ? 3.0 : 2.0;
        if (FieldCrossedByStreet(footprint, state.nearbyRoads, crossing) ||
            FieldCrossedByStreet(footprint, settlement.streets, crossing)) {
            continue;
        }
        bool tooClose = false;
        for (const FarmField& other : settlement.farmFields) {
            if (std::fabs(other.centre.WorldX() - field.centre.WorldX()) < (other.width + field.width) / 2.0 + 4.0 &&
                std::fabs(other.centre.WorldZ() - field.centre.WorldZ()) < (other.depth + field.depth) / 2.0 + 4.0) {
                tooClose = true;
                break;
            }
        }
        if (tooClose) continue;
        if (context.input.version < 3) {
            settlement.farmFields.push_back(field);
            continue;
        }
        bool blocked = false;
        for (const SettlementBuilding& house : state.farmhouses) {
            if (footprint.FootprintsOverlap(house, 2.5) || DoorApproachCrosses(house, footprint, 2.1)) {
                blocked = true;
                break;
            }
        }
        if (blocked) continue;
        settlement.farmFields.push_back(field);
        bool found = false;
        const double towardCentre = std::atan2(cz - field.centre.WorldZ(), cx - field.centre.WorldX());
        for (int m = 0; m < 256 && !found; ++m) {
            const double a = towardCentre + (m % 32) * kTwoPi / 32.0;
            const double reach = std::max(field.width, field.depth) / 2.0 + 7.0 + (m >> 5) * 1.5;
            SettlementBuilding house = Farmhouse(field, field.centre.WorldX() + reach * std::cos(a),
                                                 field.centre.WorldZ() + reach * std::sin(a),
                                                 settlement.plateauHeight);
            for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
                house.rotation = rotation;
                if (!IsBuildingPlotFree(placement, house)) continue;
                const bool overlaps = std::any_of(state.farmhouses.begin(), state.farmhouses.end(),
                                                  [&](const SettlementBuilding& other) {
                                                      return house.FootprintsOverlap(other, 3.0);
                                                  });
                if (overlaps) continue;
                state.farmhouses.push_back(house);
                found = true;
                break;
            }
        }
        if (!found) settlement.farmFields.pop_back();
    }
    if (settlement.farmFields.empty()) {
        throw std::runtime_error("No central village farm plot: seed " + std::to_string(context.input.seed) +
                                 " town " + std::to_string(index) + " radius " + FormatRadius(settlement.radius));
    }
}

void PlaceBuildingPlots(GenerationContext& context, int32_t index, LayoutState& state) {
    SettlementWorld& world = context.world;
    Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const PlacementContext placement{world, settlement, state.nearbyRoads};
    const bool city = settlement.IsCity();
    const bool waterfront = settlement.waterfrontSide != 0;
    const int32_t version = context.input.version;
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();

    int32_t target = 0;
    if (city) {
        target = 50;
    } else if (waterfront) {
        target = 6;
    } else {
        target = static_cast<int32_t>(HashMix64(settlement.seed) % 11 + 10);
    }
    int32_t k = 0;

    // Farmhouses first, one beside each field.
    for (size_t f = 0; f < settlement.farmFields.size(); ++f) {
        const FarmField field = settlement.farmFields[f];
        if (version >= 3) {
            if (f < state.farmhouses.size()) {
                world.AddBuilding(index, state.farmhouses[f], state.inn);
                ++k;
            }
            continue;
        }
        const double towardCentre = std::atan2(cz - field.centre.WorldZ(), cx - field.centre.WorldX());
        bool found = false;
        for (int e = 0; e < 128 && !found; ++e) {
            const double a = towardCentre + (e % 16) * kTwoPi / 16.0;
            const double reach = std::max(field.width, field.depth) / 2.0 + 8.0 + (e / 16) * 2.0;
            SettlementBuilding house = Farmhouse(field, field.centre.WorldX() + reach * std::cos(a),
                                                 field.centre.WorldZ() + reach * std::sin(a),
                                                 settlement.plateauHeight);
            const float base =
                FacingCentreRotation(house.position.WorldX() - cx, house.position.WorldZ() - cz);
            for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
                house.rotation = std::fmod(base + turn, 360.0f);
                if (!IsBuildingPlotFree(placement, house)) continue;
                bool crosses = false;
                for (const FarmField& other : settlement.farmFields) {
                    if (DoorApproachCrosses(house, FieldFootprint(other), 2.0)) {
                        crosses = true;
                        break;
                    }
                }
                if (crosses) continue;
                world.AddBuilding(index, house, state.inn);
                ++k;
                found = true;
                break;
            }
        }
        if (!found) {
            throw std::runtime_error("No farmhouse beside reserved village field: seed " +
                                     std::to_string(context.input.seed) + " town " + std::to_string(index));
        }
    }

    state.inn.wanted = !city && version == 5;

    // The jittered lattice of ordinary buildings.
    const int32_t lattice = city ? 5 : 3;
    std::vector<LatticeCell<uint64_t>> cells;
    for (int32_t r = -lattice; r < lattice; ++r) {
        for (int32_t c = -lattice; c < lattice; ++c) {
            const uint64_t cellNumber = static_cast<uint64_t>(20 * (r + lattice) + (c + lattice));
            cells.push_back({HashMix64(cellNumber ^ settlement.seed), c, r});
        }
    }
    std::sort(cells.begin(), cells.end());
    const double spacing = city ? 24.0 : 18.0;
    const double jitter = city ? 0.65 : 1.5;
    for (uint64_t p = 0; p < 5 && k < target; ++p) {
        for (const auto& cell : cells) {
            if (k >= target) break;
            const uint64_t h = HashMix64(cell.key ^ p);
            double x = (HashUnitInterval(h) - 0.5) * jitter + (cell.column + 0.5) * spacing;
            double z = (HashUnitInterval(h ^ 0x47) - 0.5) * jitter + (cell.row + 0.5) * spacing;
            if (!city && p > 0) {
                if (p & 1) x += 8.0;
                if (p & 2) z += 8.0;
            }
            SettlementBuilding building;
            building.position = SettlementFramePoint(settlement, x, z);
            building.rotation = city ? FacingStreetGridRotation(x, z) : FacingCentreRotation(x, z);
            building.style = static_cast<int32_t>(h % 3);
            building.roofTurned = static_cast<uint8_t>((h >> 3) & 1);
            building.doorOffset = static_cast<float>((HashUnitInterval(h ^ 0x13) - 0.5) * 1.5);
            const double u = HashUnitInterval(h ^ 0x1f);
            int32_t sizeClass = u < 0.69 ? 0 : (u < 0.9 ? 1 : 2);
            if (city && k < 4) sizeClass = 2;
            if (!city && p > 0) sizeClass = 0;
            building.sizeClass = sizeClass;
            if (sizeClass == 0) {
                building.kind = HashUnitInterval(h ^ 0x2f) >= 0.78 ? kBuildingShop : kBuildingHouse;
                building.width = static_cast<float>(7.0 + 3.0 * HashUnitInterval(h ^ 1));
                building.depth = static_cast<float>(8.0 + 3.0 * HashUnitInterval(h ^ 2));
                building.roofHeight = static_cast<float>(2.0 + HashUnitInterval(h ^ 4));
            } else if (sizeClass == 1) {
                building.kind = u < 0.8 ? kBuildingHouse : (u < 0.85 ? kBuildingInn : kBuildingTemple);
                building.width = static_cast<float>(11.0 + 2.0 * HashUnitInterval(h ^ 1));
                building.depth = static_cast<float>(12.0 + 2.0 * HashUnitInterval(h ^ 2));
                building.roofHeight = static_cast<float>(3.0 + HashUnitInterval(h ^ 4));
            } else {
                static constexpr int32_t kFirstCityInstitutions[4] = {kBuildingInn, kBuildingTemple,
                                                                      kBuildingGuildHall, kBuildingGuildHall};
                building.kind = city && k < 4 ? kFirstCityInstitutions[k] : static_cast<int32_t>(h % 3) + 2;
                building.width = static_cast<float>(15.0 + HashUnitInterval(h ^ 1));
                building.depth = static_cast<float>(16.0 + HashUnitInterval(h ^ 2));
                building.roofHeight = static_cast<float>(3.5 + HashUnitInterval(h ^ 4));
            }
            if (building.kind == kBuildingGuildHall && (!city || k >= 4)) {
                building.kind = static_cast<int32_t>((~h & 1) | 2);
            }
            if (city && sizeClass == 2) {
                building.position = SettlementFramePoint(settlement, (std::floor(x / 48.0) + 0.5) * 48.0,
                                                         (std::floor(z / 48.0) + 0.5) * 48.0);
            }
            if (IsBuildingPlotFree(placement, building)) {
                world.AddBuilding(index, std::move(building), state.inn);
                ++k;
            }
        }
    }

    auto smallHouse = [&](double a, double b, float width, float depth, float rotation) {
        SettlementBuilding house;
        house.position = SettlementFramePoint(settlement, a, b);
        house.width = width;
        house.depth = depth;
        house.roofHeight = 2.5f;
        house.style = static_cast<int32_t>(HashMix64(static_cast<uint64_t>(k) ^ settlement.seed) % 3);
        house.rotation = rotation;
        return house;
    };

    if (!city) {
        // Houses close to the main streets first, a little shuffled.
        const int32_t goal = waterfront ? 6 : 10;
        if (k < goal) {
            std::vector<LatticeCell<double>> fill;
            uint64_t n = 0;
            for (int32_t r = -14; r <= 14; ++r) {
                for (int32_t c = -14; c <= 14; ++c, ++n) {
                    const double key = std::min(std::abs(r), std::abs(c)) + HashUnitInterval(n ^ settlement.seed);
                    fill.push_back({key, c, r});
                }
            }
            std::sort(fill.begin(), fill.end());
            for (const auto& cell : fill) {
                if (k >= goal) break;
                SettlementBuilding house = smallHouse(4.0 * cell.column, 4.0 * cell.row, 7.0f, 8.0f,
                                                      FacingCentreRotation(cell.column, cell.row));
                if (IsBuildingPlotFree(placement, house)) {
                    world.AddBuilding(index, std::move(house), state.inn);
                    ++k;
                }
            }
        }
        const int32_t secondGoal = waterfront ? 4 : 10;
        if (version >= 3) {
            static constexpr float kSizes[4][2] = {{7.0f, 8.0f}, {7.0f, 8.0f}, {6.0f, 7.0f}, {6.0f, 6.0f}};
            for (int q = 0; q < 4 && k < secondGoal; ++q) {
                if (q > 0 && settlement.farmFields.size() > 1) settlement.farmFields.resize(1);
                for (int32_t r = -28; r <= 28 && k < secondGoal; ++r) {
                    for (int32_t c = -28; c <= 28 && k < secondGoal; ++c) {
                        for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
                            SettlementBuilding house =
                                smallHouse(2.0 * c, 2.0 * r, kSizes[q][0], kSizes[q][1], rotation);
                            if (IsBuildingPlotFree(placement, house)) {
                                world.AddBuilding(index, std::move(house), state.inn);
                                ++k;
                                break;
                            }
                        }
                    }
                }
            }
        }
    } else if (k < 90) {
        std::vector<LatticeCell<uint64_t>> fill;
        uint64_t n = 0;
        for (int32_t r = -27; r <= 27; ++r) {
            for (int32_t c = -27; c <= 27; ++c, ++n) fill.push_back({HashMix64(n ^ settlement.seed ^ kTagDense), c, r});
        }
        std::sort(fill.begin(), fill.end());
        for (const auto& cell : fill) {
            if (k >= 90) break;
            SettlementBuilding house;
            house.position = SettlementFramePoint(settlement, 4.0 * cell.column, 4.0 * cell.row);
            house.width = 7.0f;
            house.depth = 8.0f;
            house.roofHeight = 2.5f;
            house.style = static_cast<int32_t>(cell.key % 3);
            house.rotation = FacingStreetGridRotation(4.0 * cell.column, 4.0 * cell.row);
            if (IsBuildingPlotFree(placement, house)) {
                world.AddBuilding(index, std::move(house), state.inn);
                ++k;
            }
        }
    }

    const int32_t minimum = city ? 40 : (waterfront ? 4 : 10);
    if (k < minimum) {
        throw std::runtime_error("Settlement " + std::to_string(index) + " has only " + std::to_string(k) +
                                 " safe building plots");
    }
}

}  // namespace vantrel::settlement_generation
