/*
 * Reduces a finished settlement world or population to one number for comparison. Both functions
 * walk the containers in their iteration order, feed the fields one by one into a Digest64 and
 * return its value, without changing what they read. A field that is not added here can differ
 * between two worlds without affecting the result, so new fields that matter for comparison need
 * their own line.
 */
#include "sites/settlement/settlement_digest.h"

#include "core/math/digest.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {

uint64_t SettlementWorldDigest(const SettlementWorld& world) {
    Digest64 d(0x5E771E5ull);
    for (const auto& [id, o] : world.organisations) {
        d.Add(id);
        d.Add(o.name);
        d.Add(o.parent);
        d.Add(o.faction);
        d.Add(o.kind);
        d.Add(o.factionIndex);
    }
    for (const Settlement& s : world.settlements) {
        d.Add(s.seed);
        d.Add(s.name);
        d.Add(s.factionId);
        d.Add(s.organisationId);
        d.Add(s.parentSiteIndex);
        d.Add(s.lordKeepId);
        d.Add(s.siteKind);
        d.Add(s.centre);
        d.Add(s.waterfrontSide);
        d.Add(s.plateauHeight);
        d.Add(s.radius);
        d.Add(s.falloffWidth);
        d.Add(s.squareRadius);
        // These are indices into world.buildings; the building records themselves are added once,
        // further down.
        for (uint64_t i : s.buildingIndices) d.Add(i);
        for (const StreetSegment& street : s.streets) {
            d.Add(street.a);
            d.Add(street.b);
            d.Add(street.width);
        }
        for (const FarmField& f : s.farmFields) {
            d.Add(f.centre);
            d.Add(f.width);
            d.Add(f.depth);
            d.Add(f.seed);
        }
        for (const SettlementYard& y : s.yards) {
            d.Add(y.centre);
            d.Add(y.width);
            d.Add(y.depth);
            d.Add(y.key);
        }
        // Folds the whole grid into one number in base 3, which fits because cells hold 0, 1 or 2.
        // Starting from the size makes the length count too: two cells {2, 1} give 2 * 3 + 2 = 8,
        // then 8 * 3 + 1 = 25. A city's 29584 cells wrap around 64 bits many times, but since 3 is
        // odd a change to one cell still changes the value. A settlement without a grid adds 0.
        uint64_t grid = s.walkGrid.size();
        for (uint8_t cell : s.walkGrid) grid = grid * 3 + cell;
        d.Add(grid);
        d.Add(s.stableIndex);
        d.Add(s.waterfrontParcelDistance);
    }
    for (const SettlementBuilding& b : world.buildings) {
        d.Add(b.id);
        d.Add(b.settlementIndex);
        d.Add(b.organisationId);
        d.Add(b.kind);
        d.Add(b.sizeClass);
        d.Add(b.shopKind);
        d.Add(b.guildBranch);
        d.Add(static_cast<uint64_t>(b.contactInn));
        for (const WorldPosition& p : b.reservedPoints) d.Add(p);
        d.Add(b.paddockCentre);
        d.Add(b.paddockWidth);
        d.Add(b.paddockDepth);
        d.Add(b.customName);
        d.Add(b.position);
        d.Add(b.width);
        d.Add(b.depth);
        d.Add(b.height);
        d.Add(b.roofHeight);
        d.Add(b.rotation);
        d.Add(b.doorOffset);
        d.Add(b.style);
        // Packs three flags into one value, a byte apart, so they cannot be mistaken for one
        // another: roofTurned = 1, noInterior = 0 and raisedFoundation = 1 give 65537.
        d.Add(static_cast<uint64_t>(b.roofTurned) << 16 | static_cast<uint64_t>(b.noInterior) << 8 |
              b.raisedFoundation);
        d.Add(b.foundationDepth);
    }
    for (const StaticBox& box : world.pierBoxes) {
        d.Add(box.centre);
        d.Add(box.size.x);
        d.Add(box.size.y);
        d.Add(box.size.z);
    }
    for (const BoatMooring& boat : world.boatMoorings) {
        d.Add(boat.position);
        d.Add(boat.yaw);
        d.Add(boat.length);
    }
    for (const TravelStop& stop : world.travelStops) {
        d.Add(stop.id);
        d.Add(stop.settlementIndex);
        d.Add(stop.arrival);
        d.Add(stop.operatorSpot);
        d.Add(stop.pad);
        d.Add(stop.yaw);
    }
    for (const WorldPosition& lamp : world.streetLamps) d.Add(lamp);
    for (const std::string& warning : world.warnings) d.Add(warning);
    return d.Value();
}

// Identities are held in a map keyed by id, so they are added in ascending id order, whatever
// order they were created in. The appearance set is left out, so calling SetAppearance does not
// alter the digest.
uint64_t SettlementPopulationDigest(const SettlementPopulation& population) {
    Digest64 d;
    for (const auto& [id, p] : population.Identities()) {
        d.Add(id);
        d.Add(p.organisationId);
        d.Add(p.homeBuildingId);
        d.Add(p.role);
        d.Add(p.postKind);
        d.Add(p.eveningSlot);
        d.Add(p.speechVariant);
        d.Add(static_cast<uint64_t>(p.reserve));
        d.Add(p.fullName);
        d.Add(p.roleKey);
        d.Add(p.organisationName);
        for (int32_t service : p.services) d.Add(static_cast<uint64_t>(service));
        d.Add(p.outdoorSpot);
        d.Add(p.indoorSpot);
        d.Add(p.doorstep);
        d.Add(p.insideDoorSpot);
    }
    return d.Value();
}

}  // namespace vantrel
