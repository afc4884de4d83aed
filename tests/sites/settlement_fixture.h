#pragma once

#include <cmath>
#include <string>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel::testing {

inline WorldPosition At(double x, double z, float y = 0.0f) { return PositionAtWorld(x, z, y); }

inline SettlementSiteInput Site(uint64_t id, int32_t kind, double x, double z, std::string name,
                                int32_t owner = -1, int32_t faction = -1, int32_t waterSide = 0) {
    SettlementSiteInput site;
    site.id = id;
    site.kind = kind;
    site.position = At(x, z);
    site.roadNode = site.position;
    site.ownerIndex = owner;
    site.factionIndex = faction;
    site.name = std::move(name);
    site.waterfrontSide = waterSide;
    return site;
}

// A small hand-made world on flat ground at height 9.3 (plateau 10): a city,
// a village and a castle of its faction, three institutions, a village
// without fields, and a minor road from the city's east gate to the village.
inline SettlementWorldInput SmallWorld(int32_t version = 5) {
    SettlementWorldInput input;
    input.seed = 0x5EEDF00DULL;
    input.version = version;
    input.sampleHeight = [](const WorldPosition&) { return 9.3f; };
    input.sites.push_back(Site(101, kSiteCity, 0.0, 0.0, "Harrowmere", -1, 0));
    input.sites.push_back(Site(102, kSiteVillage, 600.0, 40.0, "Ashby", 0, 0));
    input.sites.push_back(Site(103, kSiteCastle, 0.0, 700.0, "Greywatch Keep", 0, 0));
    input.sites.push_back(Site(104, kSiteInn, -600.0, 0.0, "Crossway Inn"));
    input.sites.push_back(Site(105, kSiteTemple, -600.0, 500.0, "Dawnrise Temple"));
    input.sites.push_back(Site(106, kSiteGuild, 600.0, 600.0, "Lantern Guild"));
    input.sites.push_back(Site(107, kSiteFieldlessVillage, -500.0, -600.0, "Lowfen", -1, 3));
    input.sites[1].roadNode = At(540.0, 40.0);
    SettlementRoadInput road;
    road.points = {At(130.0, 0.0), At(300.0, 20.0), At(540.0, 40.0)};
    input.roads.push_back(road);
    return input;
}

}  // namespace vantrel::testing
