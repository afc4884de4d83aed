#pragma once

// A small hand-made world for the history generator: ten cities (one per main
// faction), a village and a castle of the first city, an independent inn and
// temple, a guild of the second city, a few institutions inside the first
// city and the village, three townspeople who may embody a ruler, and one
// real dungeon site of each kind (caves first).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/population/organisation.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/history/world_history.h"

namespace vantrel::testing {

inline constexpr uint64_t kHistorySeed = 0x5EEDF00Dull;

struct HistoryWorld {
    SettlementWorld settlements;
    std::map<uint64_t, HumanIdentity> people;
    std::vector<DungeonSite> dungeons;
    std::vector<uint64_t> siteIds;

    HistorySources Sources() const { return {"Embermoor", siteIds, settlements, dungeons, people}; }

    uint64_t CityFaction(int32_t index) const { return OrganisationPairHash(kHistorySeed, index); }

    Organisation& AddOrganisation(uint64_t id, std::string name, uint64_t parent, uint64_t faction, int32_t kind) {
        Organisation o;
        o.id = id;
        o.name = std::move(name);
        o.parent = parent;
        o.faction = faction;
        o.kind = kind;
        return settlements.organisations.emplace(id, o).first->second;
    }

    int32_t AddSettlement(uint64_t siteId, int32_t siteKind, std::string name, int32_t parent, uint64_t faction,
                          uint64_t own) {
        Settlement s;
        s.name = std::move(name);
        s.siteKind = siteKind;
        s.parentSiteIndex = parent;
        s.factionId = faction;
        s.organisationId = own;
        settlements.settlements.push_back(s);
        siteIds.push_back(siteId);
        return static_cast<int32_t>(settlements.settlements.size() - 1);
    }

    uint64_t AddBuilding(uint64_t id, int32_t settlement, int32_t kind, uint64_t organisation, bool interior = true) {
        SettlementBuilding b;
        b.id = id;
        b.settlementIndex = settlement;
        b.kind = kind;
        b.organisationId = organisation;
        b.noInterior = interior ? 0 : 1;
        settlements.buildingIdMap.emplace(id, settlements.buildings.size());
        settlements.buildings.push_back(b);
        return id;
    }

    void AddPerson(uint64_t id, uint64_t faction, uint32_t role, uint64_t home, std::string name) {
        HumanIdentity h;
        h.id = id;
        h.settlementFactionId = faction;
        h.role = role;
        h.homeBuildingId = home;
        h.fullName = std::move(name);
        people.emplace(id, h);
    }
};

// Site kinds in order: three caves, a mine (whose draws seal it for a while),
// a crypt and an abandoned fort.
inline std::vector<DungeonSite> HistoryDungeonSites() {
    std::vector<DungeonSite> sites;
    const int32_t kinds[] = {0, 0, 0, 1, 2, 3};
    const uint64_t salts[] = {0xD0, 0xD1, 0xD2, 0x103, 0xD4, 0xD5};
    for (int k = 0; k < 6; ++k) {
        DungeonPlacementLimits limits;
        limits.kindWeights = {kinds[k] == 0, kinds[k] == 1, kinds[k] == 2, kinds[k] == 3};
        sites.push_back(DrawDungeonSite(HashMix64(kHistorySeed ^ salts[k]), kHistorySeed, limits));
    }
    return sites;
}

inline HistoryWorld MakeHistoryWorld() {
    static const char* const kCities[10] = {"Harrowmere", "Caldwick", "Ostmere", "Brinholt",  "Vessary",
                                            "Tamsford",   "Ruelle",   "Kestrel", "Ambervale", "Dunmarch"};
    HistoryWorld w;
    for (int32_t i = 0; i < 10; ++i) {
        const uint64_t f = w.CityFaction(i);
        w.AddOrganisation(f, std::string(kCities[i]) + " Crown", 0, f, kOrganisationCity).factionIndex = i;
        w.AddSettlement(1001 + static_cast<uint64_t>(i), kSiteCity, kCities[i], -1, f, f);
    }
    const uint64_t f0 = w.CityFaction(0);
    const uint64_t f1 = w.CityFaction(1);
    const uint64_t villageOrg = SubOrganisationId(2001);
    const uint64_t castleOrg = SubOrganisationId(2002);
    const uint64_t innOrg = SubOrganisationId(2003);
    const uint64_t templeOrg = SubOrganisationId(2004);
    const uint64_t guildOrg = SubOrganisationId(2005);
    w.AddOrganisation(villageOrg, "Ashby", f0, f0, kOrganisationVillage);
    w.AddOrganisation(castleOrg, "Greywatch Keep", f0, f0, kOrganisationCastle);
    w.AddOrganisation(innOrg, "Crossway Inn", 0, 0, kOrganisationInn);
    w.AddOrganisation(templeOrg, "Dawnrise Temple", 0, 0, kOrganisationTemple);
    w.AddOrganisation(guildOrg, "Lantern Guild", f1, f1, kOrganisationGuild);
    const int32_t village = w.AddSettlement(2001, kSiteVillage, "Ashby", 0, f0, villageOrg);
    const int32_t castle = w.AddSettlement(2002, kSiteCastle, "Greywatch Keep", 0, f0, castleOrg);
    w.AddSettlement(2003, kSiteInn, "Crossway Inn", -1, 0, innOrg);
    w.AddSettlement(2004, kSiteTemple, "Dawnrise Temple", -1, 0, templeOrg);
    w.AddSettlement(2005, kSiteGuild, "Lantern Guild", 1, f1, guildOrg);

    // Inside the first city: its keep, a temple with its own order, a house
    // and a wall piece (neither recorded).
    w.AddBuilding(3001, 0, kBuildingCastle, f0);
    const uint64_t cityTemple = w.AddBuilding(3002, 0, kBuildingTemple, SubOrganisationId(3002));
    w.AddOrganisation(SubOrganisationId(cityTemple), "Harrowmere Temple", f0, f0, kOrganisationTemple);
    const uint64_t house = w.AddBuilding(3003, 0, kBuildingHouse, f0);
    w.AddBuilding(3004, 0, kBuildingCastle, f0, false);
    const uint64_t villageInn = w.AddBuilding(3005, village, kBuildingInn, villageOrg);
    w.AddBuilding(3006, castle, kBuildingCastle, castleOrg);

    // The first city's ruler is its quest giver with the lowest id who lives
    // in a city; the second city's only quest giver has no home, so its ruler
    // keeps a drawn name.
    w.AddPerson(400, f0, kRoleQuestGiver, villageInn, "Ada Fenwick");
    w.AddPerson(450, f0, kRoleShopkeeper, house, "Bram Cole");
    w.AddPerson(500, f0, kRoleQuestGiver, house, "Edric Harrow");
    w.AddPerson(600, f1, kRoleQuestGiver, 999999, "Nell Marsh");

    w.dungeons = HistoryDungeonSites();
    return w;
}

}  // namespace vantrel::testing
