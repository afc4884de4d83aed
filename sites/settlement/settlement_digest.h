#pragma once

#include <cstdint>

namespace vantrel {

class SettlementPopulation;
class SettlementWorld;

// A 64-bit digest of every record of a settlement world (organisations,
// settlements with their streets, fields, yards and walk grids, buildings,
// piers, boats, stops and warnings): equal worlds give equal digests, so two
// builds of one seed can be compared.
uint64_t SettlementWorldDigest(const SettlementWorld& world);

// A 64-bit digest of every townsperson (ids, names, roles, organisations,
// slots, greetings and all four places): equal populations give equal digests.
uint64_t SettlementPopulationDigest(const SettlementPopulation& population);

}  // namespace vantrel
