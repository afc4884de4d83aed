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

// Finds room for village fields and for the ordinary buildings of villages and cities by testing
// long, seeded lists of candidates and keeping those that fit. PlaceFarmFields runs first, storing
// fields in the settlement and, from version 3 on, matching farmhouses in the layout state.
// PlotPlacer then enters those houses into the world, or searches for them itself in older
// versions, and goes on from a coarse lattice to finer fills while its counter is below the goal.
// Too few buildings, or a farming village without a field, ends in an exception.
constexpr double kFieldTwoPi = 6.28318530718;
// Field angles use the rounded constant above, the farmhouse rings this one. Merging them would
// shift positions slightly and could change which candidates pass.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A lattice cell with its sort key; sorted by key, then column, then row.
template <class Key>
struct LatticeCell {
    Key key;
    int32_t column;
    int32_t row;
    // Column and row break ties between equal keys, so std::sort, which is not stable, still gives
    // one fixed order.
    bool operator<(const LatticeCell& other) const {
        return std::tie(key, column, row) < std::tie(other.key, other.column, other.row);
    }
};

// The margin counts from the street's centre line, so half the width is added: a street 8 wide
// with an extra of 3 needs 7.
bool FieldCrossedByStreet(const SettlementBuilding& footprint, const std::vector<StreetSegment>& streets,
                          double extra) {
    for (const StreetSegment& street : streets) {
        if (footprint.SegmentCrossesFootprint(street.a, street.b, street.width / 2.0 + extra)) return true;
    }
    return false;
}

// Tests the strip from 0.1 to 2.5 units out from the door, which can be blocked even where the two
// footprints do not overlap.
bool DoorApproachCrosses(const SettlementBuilding& building, const SettlementBuilding& footprint, double margin) {
    return footprint.SegmentCrossesFootprint(building.DoorstepPoint(0.1f), building.DoorstepPoint(2.5f), margin);
}

// Rotation is left to the caller, which tries several on the same house.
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
        // Candidates come in four bands of 512 with shrinking fields: 12 to 16 by 16 to 20 units,
        // then 10 by 14, 8 by 10 and 6 by 8. A smaller size is reached only while fewer than two
        // fields are placed.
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
            // Later bands may lie as far out as the radius allows. For 72 and a 10 by 14 field the
            // reach is 72 - 8.6 - 12 = 51.4; the lower bound of 18 keeps the span from turning
            // negative in a small village.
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
        // The corner farthest from the centre must stay 12 inside the radius. A 12 by 16 field
        // offset by 30 and 20 has it at (36, 28), 45.6 away, which passes for a radius of 72.
        if (!(std::hypot(field.width / 2.0 + std::fabs(dx), field.depth / 2.0 + std::fabs(dz)) <
              settlement.radius - 12.0)) {
            continue;
        }
        // Here the field's nearest point must clear the square by more than 2. In the same example
        // it is (24, 12), 26.8 away against a limit of 14.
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
        // Two fields clash only when they are closer than 4 units on both axes; a gap on one is
        // enough.
        for (const FarmField& other : settlement.farmFields) {
            if (std::fabs(other.centre.WorldX() - field.centre.WorldX()) < (other.width + field.width) / 2.0 + 4.0 &&
                std::fabs(other.centre.WorldZ() - field.centre.WorldZ()) < (other.depth + field.depth) / 2.0 + 4.0) {
                tooClose = true;
                break;
            }
        }
        if (tooClose) continue;
        // Before version 3 a field is accepted without a house, which PlaceFarmhouses looks for
        // once the fields are fixed.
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
        // The field goes in on trial and is taken out again below if no house fits. That keeps
        // fields and farmhouses paired by index, as PlaceFarmhouses expects.
        settlement.farmFields.push_back(field);
        bool found = false;
        const double towardCentre = std::atan2(cz - field.centre.WorldZ(), cx - field.centre.WorldX());
        // Eight rings of 32 directions, beginning toward the village centre. Around a 12 by 16
        // field they start 15 units from its middle and widen in steps of 1.5 to 25.5.
        for (int m = 0; m < 256 && !found; ++m) {
            const double a = towardCentre + (m % 32) * kTwoPi / 32.0;
            const double reach = std::max(field.width, field.depth) / 2.0 + 7.0 + (m >> 5) * 1.5;
            SettlementBuilding house = Farmhouse(field, field.centre.WorldX() + reach * std::cos(a),
                                                 field.centre.WorldZ() + reach * std::sin(a),
                                                 settlement.plateauHeight);
            for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
                house.rotation = rotation;
                if (!IsBuildingPlotFree(placement, house)) continue;
                // Reserved farmhouses are not in the world yet and the plot test is not given
                // them, so they are compared here.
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

namespace {

// The building plots of one settlement, in the order Run lists: farmhouses,
// the jittered lattice, then the fill passes of villages or of cities. `k_`
// counts the buildings placed so far; several steps read it.
class PlotPlacer {
public:
    PlotPlacer(GenerationContext& context, int32_t index, LayoutState& state)
        : context_(context),
          world_(context.world),
          index_(index),
          state_(state),
          settlement_(world_.settlements[static_cast<size_t>(index)]),
          placement_{world_, settlement_, state.nearbyRoads},
          city_(settlement_.IsCity()),
          waterfront_(settlement_.waterfrontSide != 0),
          version_(context.input.version),
          cx_(settlement_.centre.WorldX()),
          cz_(settlement_.centre.WorldZ()) {}

    void Run() {
        PlaceFarmhouses();
        // Set after the farmhouses and before the lattice, so it holds from the first ordinary
        // building on; the same inn state goes into each AddBuilding call.
        state_.inn.wanted = !city_ && version_ == 5;
        PlaceLatticeBuildings();
        if (!city_) {
            FillNearMainStreets();
            if (version_ >= 3) FillRemainingVillagePlots();
        } else if (k_ < 90) {
            FillDenseCity();
        }
        // The stages may fall short of their goals; only this limit is binding. The count includes
        // farmhouses but not a city's keep, which PlaceKeep adds directly.
        const int32_t minimum = city_ ? 40 : (waterfront_ ? 4 : 10);
        if (k_ < minimum) {
            throw std::runtime_error("Settlement " + std::to_string(index_) + " has only " + std::to_string(k_) +
                                     " safe building plots");
        }
    }

private:
    // Places the building when its plot is free.
    bool TryAdd(SettlementBuilding building) {
        if (!IsBuildingPlotFree(placement_, building)) return false;
        world_.AddBuilding(index_, std::move(building), state_.inn);
        // Counted only after success, because the kind or style of later candidates is derived
        // from the count.
        ++k_;
        return true;
    }

    // Farmhouses first, one beside each field.
    void PlaceFarmhouses() {
        for (size_t f = 0; f < settlement_.farmFields.size(); ++f) {
            const FarmField field = settlement_.farmFields[f];
            // From version 3 on, house f was already tested together with field f, so it is added
            // without another plot test.
            if (version_ >= 3) {
                if (f < state_.farmhouses.size()) {
                    world_.AddBuilding(index_, state_.farmhouses[f], state_.inn);
                    ++k_;
                }
                continue;
            }
            if (!PlaceFarmhouseBeside(field)) {
                throw std::runtime_error("No farmhouse beside reserved village field: seed " +
                                         std::to_string(context_.input.seed) + " town " + std::to_string(index_));
            }
        }
    }

    bool PlaceFarmhouseBeside(const FarmField& field) {
        const double towardCentre = std::atan2(cz_ - field.centre.WorldZ(), cx_ - field.centre.WorldX());
        // Eight rings of 16 directions, 2 units apart; around a 12 by 16 field they run from 16 to
        // 30 units.
        for (int e = 0; e < 128; ++e) {
            const double a = towardCentre + (e % 16) * kTwoPi / 16.0;
            const double reach = std::max(field.width, field.depth) / 2.0 + 8.0 + (e / 16) * 2.0;
            SettlementBuilding house =
                Farmhouse(field, field.centre.WorldX() + reach * std::cos(a),
                          field.centre.WorldZ() + reach * std::sin(a), settlement_.plateauHeight);
            const float base = FacingCentreRotation(house.position.WorldX() - cx_, house.position.WorldZ() - cz_);
            for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
                house.rotation = std::fmod(base + turn, 360.0f);
                if (!IsBuildingPlotFree(placement_, house)) continue;
                bool crosses = false;
                // The house's own field is checked too, since a quarter turn may point the door
                // back at it.
                for (const FarmField& other : settlement_.farmFields) {
                    if (DoorApproachCrosses(house, FieldFootprint(other), 2.0)) {
                        crosses = true;
                        break;
                    }
                }
                if (crosses) continue;
                world_.AddBuilding(index_, house, state_.inn);
                ++k_;
                return true;
            }
        }
        return false;
    }

    // The jittered lattice of ordinary buildings, up to the settlement's target.
    void PlaceLatticeBuildings() {
        // The remainder is 0 to 10, so an inland village aims for 10 to 20 buildings, farmhouses
        // included.
        int32_t target = 0;
        if (city_) {
            target = 50;
        } else if (waterfront_) {
            target = 6;
        } else {
            target = static_cast<int32_t>(HashMix64(settlement_.seed) % 11 + 10);
        }
        const int32_t lattice = city_ ? 5 : 3;
        std::vector<LatticeCell<uint64_t>> cells;
        for (int32_t r = -lattice; r < lattice; ++r) {
            for (int32_t c = -lattice; c < lattice; ++c) {
                // The factor 20 exceeds the 10 columns of a city and the 6 of other settlements,
                // so each cell has its own number. Sorting by the hash of that number gives a
                // shuffle fixed by the seed.
                const uint64_t cellNumber = static_cast<uint64_t>(20 * (r + lattice) + (c + lattice));
                cells.push_back({HashMix64(cellNumber ^ settlement_.seed), c, r});
            }
        }
        std::sort(cells.begin(), cells.end());
        // Up to five passes go over the same cells. The pass number enters the hash, so a cell
        // that failed comes back with another offset and size.
        for (uint64_t p = 0; p < 5 && k_ < target; ++p) {
            for (const auto& cell : cells) {
                if (k_ >= target) break;
                TryAdd(LatticeBuilding(cell, p));
            }
        }
    }

    SettlementBuilding LatticeBuilding(const LatticeCell<uint64_t>& cell, uint64_t p) const {
        const double spacing = city_ ? 24.0 : 18.0;
        const double jitter = city_ ? 0.65 : 1.5;
        const uint64_t h = HashMix64(cell.key ^ p);
        // City cells centre on 12 and 36, between the streets at 0 and 48, and move by at most
        // 0.325. In a village, column 0 centres on 9.
        double x = (HashUnitInterval(h) - 0.5) * jitter + (cell.column + 0.5) * spacing;
        double z = (HashUnitInterval(h ^ 0x47) - 0.5) * jitter + (cell.row + 0.5) * spacing;
        // Passes 1 to 3 shift village cells by 8 along x, z or both. Pass 4 has neither bit set
        // and returns to the unshifted cells.
        if (!city_ && p > 0) {
            if (p & 1) x += 8.0;
            if (p & 2) z += 8.0;
        }
        SettlementBuilding building;
        building.position = SettlementFramePoint(settlement_, x, z);
        building.rotation = city_ ? FacingStreetGridRotation(x, z) : FacingCentreRotation(x, z);
        building.style = static_cast<int32_t>(h % 3);
        building.roofTurned = static_cast<uint8_t>((h >> 3) & 1);
        building.doorOffset = static_cast<float>((HashUnitInterval(h ^ 0x13) - 0.5) * 1.5);
        const double u = HashUnitInterval(h ^ 0x1f);
        // The draw gives small, medium and large at about 69, 21 and 10 percent. The next two
        // lines override it: the first four city buildings are large, and village retries are
        // small.
        int32_t sizeClass = u < 0.69 ? 0 : (u < 0.9 ? 1 : 2);
        if (city_ && k_ < 4) sizeClass = 2;
        if (!city_ && p > 0) sizeClass = 0;
        building.sizeClass = sizeClass;
        if (sizeClass == 0) {
            building.kind = HashUnitInterval(h ^ 0x2f) >= 0.78 ? kBuildingShop : kBuildingHouse;
            building.width = static_cast<float>(7.0 + 3.0 * HashUnitInterval(h ^ 1));
            building.depth = static_cast<float>(8.0 + 3.0 * HashUnitInterval(h ^ 2));
            building.roofHeight = static_cast<float>(2.0 + HashUnitInterval(h ^ 4));
        } else if (sizeClass == 1) {
            // A medium building has u from 0.69 up to 0.9, so the same draw also splits the kinds:
            // house below 0.8, inn below 0.85, temple above.
            building.kind = u < 0.8 ? kBuildingHouse : (u < 0.85 ? kBuildingInn : kBuildingTemple);
            building.width = static_cast<float>(11.0 + 2.0 * HashUnitInterval(h ^ 1));
            building.depth = static_cast<float>(12.0 + 2.0 * HashUnitInterval(h ^ 2));
            building.roofHeight = static_cast<float>(3.0 + HashUnitInterval(h ^ 4));
        } else {
            static constexpr int32_t kFirstCityInstitutions[4] = {kBuildingInn, kBuildingTemple, kBuildingGuildHall,
                                                                  kBuildingGuildHall};
            // The count rises only when a building is placed, so a city works through the list in
            // order, whatever cells fail. Other large buildings take a raw kind number from 2 to
            // 4.
            building.kind = city_ && k_ < 4 ? kFirstCityInstitutions[k_] : static_cast<int32_t>(h % 3) + 2;
            building.width = static_cast<float>(15.0 + HashUnitInterval(h ^ 1));
            building.depth = static_cast<float>(16.0 + HashUnitInterval(h ^ 2));
            building.roofHeight = static_cast<float>(3.5 + HashUnitInterval(h ^ 4));
        }
        // Guild halls are reserved for those first city places. Elsewhere one becomes kind 2 for
        // odd h and kind 3 for even h, so renumbering the kinds would change the outcome.
        if (building.kind == kBuildingGuildHall && (!city_ || k_ >= 4)) {
            building.kind = static_cast<int32_t>((~h & 1) | 2);
        }
        // Large city buildings move to the middle of their 48-unit block: x = 12 gives (0 + 0.5) *
        // 48 = 24, and x = -12 gives -24. The rotation still comes from the point before the move.
        if (city_ && sizeClass == 2) {
            building.position = SettlementFramePoint(settlement_, (std::floor(x / 48.0) + 0.5) * 48.0,
                                                     (std::floor(z / 48.0) + 0.5) * 48.0);
        }
        return building;
    }

    SettlementBuilding SmallHouse(double a, double b, float width, float depth, float rotation) const {
        SettlementBuilding house;
        house.position = SettlementFramePoint(settlement_, a, b);
        house.width = width;
        house.depth = depth;
        house.roofHeight = 2.5f;
        house.style = static_cast<int32_t>(HashMix64(static_cast<uint64_t>(k_) ^ settlement_.seed) % 3);
        house.rotation = rotation;
        return house;
    }

    // Village houses close to the main streets first, a little shuffled.
    void FillNearMainStreets() {
        const int32_t goal = waterfront_ ? 6 : 10;
        if (k_ >= goal) return;
        std::vector<LatticeCell<double>> fill;
        uint64_t n = 0;
        for (int32_t r = -14; r <= 14; ++r) {
            for (int32_t c = -14; c <= 14; ++c, ++n) {
                // The whole part is the distance in cells to the nearer axis, where the main
                // streets run, and the hash adds only a fraction. Cell (5, 0) thus comes before
                // (5, 3), while cells at equal distance are shuffled.
                const double key = std::min(std::abs(r), std::abs(c)) + HashUnitInterval(n ^ settlement_.seed);
                fill.push_back({key, c, r});
            }
        }
        std::sort(fill.begin(), fill.end());
        for (const auto& cell : fill) {
            if (k_ >= goal) break;
            TryAdd(SmallHouse(4.0 * cell.column, 4.0 * cell.row, 7.0f, 8.0f,
                              FacingCentreRotation(cell.column, cell.row)));
        }
    }

    // Smaller and smaller houses on a fine grid, giving up all fields but the
    // first after the first size, until the village has its houses.
    void FillRemainingVillagePlots() {
        const int32_t goal = waterfront_ ? 4 : 10;
        // The first two sizes are equal because the second round differs in another way: the
        // second field no longer takes up ground.
        static constexpr float kSizes[4][2] = {{7.0f, 8.0f}, {7.0f, 8.0f}, {6.0f, 7.0f}, {6.0f, 6.0f}};
        for (int q = 0; q < 4 && k_ < goal; ++q) {
            if (q > 0 && settlement_.farmFields.size() > 1) settlement_.farmFields.resize(1);
            for (int32_t r = -28; r <= 28 && k_ < goal; ++r) {
                // The grid is unshuffled, 2 units apart and 56 out each way. Both loops test the
                // count, so the search ends as soon as the goal is met.
                for (int32_t c = -28; c <= 28 && k_ < goal; ++c) {
                    for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
                        if (TryAdd(SmallHouse(2.0 * c, 2.0 * r, kSizes[q][0], kSizes[q][1], rotation))) break;
                    }
                }
            }
        }
    }

    // Cities pack houses on a shuffled 4-unit grid up to 90 buildings.
    void FillDenseCity() {
        std::vector<LatticeCell<uint64_t>> fill;
        uint64_t n = 0;
        for (int32_t r = -27; r <= 27; ++r) {
            for (int32_t c = -27; c <= 27; ++c, ++n) {
                // The tag keeps this shuffle apart from other draws that mix small numbers with
                // the same seed. Cells reach 108 units out along each axis.
                fill.push_back({HashMix64(n ^ settlement_.seed ^ kTagDense), c, r});
            }
        }
        std::sort(fill.begin(), fill.end());
        for (const auto& cell : fill) {
            if (k_ >= 90) break;
            SettlementBuilding house;
            house.position = SettlementFramePoint(settlement_, 4.0 * cell.column, 4.0 * cell.row);
            house.width = 7.0f;
            house.depth = 8.0f;
            house.roofHeight = 2.5f;
            house.style = static_cast<int32_t>(cell.key % 3);
            house.rotation = FacingStreetGridRotation(4.0 * cell.column, 4.0 * cell.row);
            TryAdd(std::move(house));
        }
    }

    // Members are initialised in this declaration order, whatever the constructor lists. The
    // settlement needs the world, and the placement and the flags need the settlement, so these
    // lines cannot be reordered freely.
    GenerationContext& context_;
    SettlementWorld& world_;
    const int32_t index_;
    LayoutState& state_;
    Settlement& settlement_;
    const PlacementContext placement_;
    const bool city_;
    const bool waterfront_;
    const int32_t version_;
    const double cx_;
    const double cz_;
    int32_t k_ = 0;
};

}  // namespace

void PlaceBuildingPlots(GenerationContext& context, int32_t index, LayoutState& state) {
    // A fresh placer per call starts the count at 0. It holds references to the context and the
    // state, so it must not outlive them.
    PlotPlacer(context, index, state).Run();
}

}  // namespace vantrel::settlement_generation
