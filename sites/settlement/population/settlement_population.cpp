#include "sites/settlement/population/settlement_population.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "core/math/hash.h"
#include "sites/building/building_interior_layout.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/population/standing_spots.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_surnames.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagHuman = TagValue("HUMAN") << 24;  // n lands in the three low bytes
constexpr uint64_t kTagStreet = TagValue("STREET");
constexpr uint64_t kTagPopul = TagValue("POPUL");
constexpr uint64_t kTagOperator = TagValue("OPERATOR");
constexpr uint64_t kTagSpeech = TagValue("SPEECH");

constexpr const char* kFirstNames[24] = {"Anna",   "Clara",  "Eliza", "Mara",  "Eleanor", "Sarah",
                                         "Alice",  "Lydia",  "Nora",  "Iris",  "Martin",  "Thomas",
                                         "Edwin",  "Henry",  "Marcus", "Tobias", "David",  "Peter",
                                         "James",  "Owen",   "Rose",  "Ada",   "Milo",    "Simon"};
constexpr const char* kShopRoleKeys[6] = {"generic_merchant", "weapon_seller", "potion_seller",
                                          "clothes_seller",   "gem_seller",    "stable_master"};

// The error a missing record of the world gives.
[[noreturn]] void MissingKey() { throw std::out_of_range("invalid map<K, T> key"); }

template <class Map>
const typename Map::mapped_type& At(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    if (found == map.end()) MissingKey();
    return found->second;
}

void SetFirstName(HumanIdentity& person, uint64_t index) {
    person.firstName = kFirstNames[index];
    person.female = (index <= 9 || index == 20 || index == 21) ? 1 : 0;
}

void SetFullName(HumanIdentity& person) { person.fullName = person.firstName + " " + person.surname; }

// New name for a copied record: first name from the id, surname by `surnameSalt`.
void RenameFromId(HumanIdentity& person, uint64_t surnameSalt) {
    SetFirstName(person, HashMix64(person.id) % 24);
    person.surname = kSettlementSurnames[HashMix64(person.id ^ surnameSalt) & 63];
    SetFullName(person);
}

WorldPosition InteriorPoint(float x, float z) {
    WorldPosition p;
    p.localX = x;
    p.localZ = z;
    return p;
}

// Where a person steps inside the home's street door: on the door's own lane.
WorldPosition InsideDoorSpot(const SettlementBuilding& b) { return InteriorPoint(InteriorDoorX(b), b.depth / 2.0f - 0.75f); }

}  // namespace

const char* HumanRoleLabel(uint32_t role) {
    switch (role) {
        case kRoleShopkeeper: return "SHOPKEEPER";
        case kRoleInnkeeper: return "INNKEEPER";
        case kRoleTemple: return "TEMPLE";
        case kRoleGuildLeader: return "GUILD";
        case kRoleQuestGiver: return "QUEST GIVER";
        case kRoleGuard: return "GUARD";
        case kRoleDiscreetContact: return "DISCREET CONTACT";
        case kRoleGuildMember: return "GUILD MEMBER";
        case kRoleBoatOperator: return "BOAT OPERATOR";
        case kRoleCarriageDriver: return "CARRIAGE DRIVER";
        default: return "CIVILIAN";
    }
}

uint64_t HumanIdentityHash(uint64_t buildingId, uint64_t n) { return HashMix64(buildingId ^ HashMix64(n + kTagHuman)); }

uint32_t HumanIdentity::GreetingVariant(const SettlementWorld& world) const {
    if (settlementIndex < 0 || static_cast<size_t>(settlementIndex) >= world.settlements.size()) {
        throw std::out_of_range("invalid settlement index");
    }
    const int32_t k = world.settlements[static_cast<size_t>(settlementIndex)].siteKind;
    const SettlementBuilding* home = world.FindBuilding(homeBuildingId);
    const bool odd = (HashMix64(id ^ kTagSpeech) & 1u) != 0;
    if (role == kRoleQuestGiver && home && home->kind == kBuildingCastle) return 2;
    if (role == kRoleTemple) return (k == kSiteCastle || (k == kSiteCity && odd)) ? 2 : 1;
    if (role == kRoleGuildLeader) return (home && home->guildBranch == kGuildMages && odd) ? 2 : 1;
    if (postKind == kPostGuard && k == kSiteCastle) return odd ? 2 : 1;
    if (k != kSiteVillage) return 1;
    if (role == kRoleCivilian) return 0;
    return odd ? 0 : 1;
}

// The generation steps, in order, over one population being built.
struct PopulationBuilder {
    SettlementPopulation& out;
    const SettlementWorld& world;
    const PopulationConfig& config;
    // Daytime spots already chosen per settlement, and doorsteps of its
    // buildings with an interior (which daytime spots keep clear of).
    std::map<int32_t, std::vector<WorldPosition>> daytimeSpots;
    std::map<int32_t, std::vector<WorldPosition>> doorsteps;

    void ValidateConfig() const {
        const PopulationConfig& c = config;
        const bool density = std::isfinite(c.density) && c.density >= 0.0f && c.density <= 1.0f;
        auto range = [](int32_t lo, int32_t hi) { return lo >= 1 && hi >= lo && hi <= 8; };
        if (!density || !range(c.smallHouseholdMin, c.smallHouseholdMax) || !range(c.largeHouseholdMin, c.largeHouseholdMax)) {
            throw std::invalid_argument("Invalid population density or household size");
        }
        const float scale = c.cityPopulationScale;
        if (!std::isfinite(scale) || scale < 0.0f || scale > 1.0f) throw std::invalid_argument("Invalid city population scale");
    }

    const std::vector<WorldPosition>& DoorstepsOf(int32_t index) {
        auto [it, fresh] = doorsteps.try_emplace(index);
        if (fresh) {
            for (uint64_t bi : world.settlements[static_cast<size_t>(index)].buildingIndices) {
                const SettlementBuilding& b = world.buildings[bi];
                if (b.HasInterior()) it->second.push_back(b.DoorstepPoint(1.05f));
            }
        }
        return it->second;
    }

    void AddToTile(const WorldPosition& spot, uint64_t id) { out.tileIndex_[spot.Tile()].push_back(id); }

    void RemoveFromTile(const WorldPosition& spot, uint64_t id) {
        const auto found = out.tileIndex_.find(spot.Tile());
        if (found == out.tileIndex_.end()) return;
        std::erase(found->second, id);
        if (found->second.empty()) out.tileIndex_.erase(found);
    }

    // The first clear spot beside the door, or the last candidate (false).
    bool SpotNearDoor(const SettlementBuilding& b, int32_t settlement, uint32_t i, WorldPosition& spot) const {
        const double t = RotationRadians(b.rotation);
        for (int j = 0; j < 24; ++j) {
            const int r = j / 3, c = j % 3;
            WorldPosition candidate = b.DoorstepPoint(static_cast<float>(i / 2) * 1.35f + 2.1f + static_cast<float>(r) * 0.65f);
            const float a = (static_cast<float>(c) * 0.65f + 0.8f) * ((i % 2) ? 1.0f : -1.0f);
            candidate.Offset({static_cast<float>(std::cos(t) * a), 0.0f, static_cast<float>(-std::sin(t) * a)});
            spot = candidate;
            if (IsClearStandingSpot(world, settlement, candidate)) return true;
        }
        return false;
    }

    // The clear street spot of a city resident farthest from those chosen before.
    void ChooseDaytimeSpot(HumanIdentity& person) {
        const Settlement& s = world.settlements[static_cast<size_t>(person.settlementIndex)];
        std::vector<WorldPosition>& chosen = daytimeSpots[person.settlementIndex];
        const std::vector<WorldPosition>& steps = DoorstepsOf(person.settlementIndex);
        double bestScore = -1.0;
        for (uint64_t k = 0; k < 128; ++k) {
            const uint64_t h = HashMix64(HashMix64(k + kTagStreet) ^ person.id);
            WorldPosition candidate = s.centre;
            const float dx = static_cast<float>(static_cast<int64_t>(h % 217) - 108) * 0.70710677f;
            const float dz = static_cast<float>(static_cast<int64_t>((h >> 16) % 217) - 108) * 0.70710677f;
            if (!candidate.Offset({dx, 0.0f, dz})) continue;
            if (!IsClearStandingSpot(world, person.settlementIndex, candidate)) continue;
            const double x = candidate.WorldX();
            const double z = candidate.WorldZ();
            const bool offDoors = std::none_of(steps.begin(), steps.end(), [&](const WorldPosition& d) {
                return HypotWithin(d.WorldX() - x, d.WorldZ() - z, 2.5, false);
            });
            if (!offDoors) continue;
            // The distance to the nearest spot chosen before; a city has
            // hundreds, so a candidate stops as soon as it cannot win.
            double score = 256.0;
            for (const WorldPosition& other : chosen) {
                const double ox = other.WorldX() - x;
                const double oz = other.WorldZ() - z;
                if (HypotWithin(ox, oz, score, false)) score = std::hypot(ox, oz);
                if (score <= bestScore) break;
            }
            if (score > bestScore) {
                bestScore = score;
                person.outdoorSpot = candidate;
            }
        }
        chosen.push_back(person.outdoorSpot);
    }

    void PeopleBuilding(const SettlementBuilding& b) {
        const Settlement& s = world.settlements[static_cast<size_t>(b.settlementIndex)];
        const std::vector<WorldPosition> spots = BuildingStandingSpots(b);
        if (spots.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, "Building has no safe NPC standing position: %" PRIu64 " width %f depth %f", b.id,
                          static_cast<double>(b.width), static_cast<double>(b.depth));
            throw std::runtime_error(text);
        }
        const bool house = b.kind == kBuildingHouse;
        Household household;
        uint64_t size = 1;
        if (house) {
            const bool small = b.sizeClass == 0;
            const int32_t lo = small ? config.smallHouseholdMin : config.largeHouseholdMin;
            const int32_t hi = small ? config.smallHouseholdMax : config.largeHouseholdMax;
            const bool inhabited = HashUnitInterval(b.id ^ 0x61) < static_cast<double>(config.density);
            size = inhabited ? static_cast<uint64_t>(lo) + HashMix64(b.id ^ 0x11) % static_cast<uint64_t>(hi - lo + 1) : 0;
            household.houseBuildingId = b.id;
            household.settlementIdentity = s.seed;
            household.residenceName = b.DisplayName();
            const std::string& name = household.residenceName;
            household.familyName = name.size() < 10 ? name : name.substr(0, name.size() - 10);
        }

        const uint64_t count = std::min<uint64_t>(size, spots.size());
        for (uint32_t i = 0; i < count; ++i) {
            HumanIdentity person;
            person.personIndex = house ? i : 256;
            person.id = HumanIdentityHash(b.id, person.personIndex);
            person.settlementFactionId = s.factionId;
            person.organisationId = b.organisationId;
            person.settlementIdentity = s.seed;
            person.settlementIndex = b.settlementIndex;
            person.homeBuildingId = b.id;
            const bool ownOrganisation = b.kind == kBuildingTemple || b.kind == kBuildingGuildHall || s.factionId == 0;
            person.organisationName = At(world.organisations, ownOrganisation ? b.organisationId : s.factionId).name;
            person.postKind = house ? kPostResident : kPostStaff;
            switch (b.kind) {
                case kBuildingHouse: person.role = kRoleCivilian; break;
                case kBuildingShop: person.role = kRoleShopkeeper; person.services = {0}; break;
                case kBuildingInn: person.role = kRoleInnkeeper; person.services = {1, 3}; break;
                case kBuildingTemple: person.role = kRoleTemple; person.services = {0, 2, 3}; break;
                case kBuildingGuildHall: person.role = kRoleGuildLeader; person.services = {0, 2, 3}; break;
                default: person.role = kRoleQuestGiver; break;
            }
            SetFirstName(person, (HashMix64(b.id ^ 0x3B) + i) % 24);
            person.surname = house ? household.familyName : kSettlementSurnames[HashMix64(person.id) & 63];
            SetFullName(person);
            person.indoorSpot = spots[i];
            person.doorstep = b.DoorstepPoint(1.05f);
            person.insideDoorSpot = InsideDoorSpot(b);

            const bool clear = SpotNearDoor(b, b.settlementIndex, i, person.outdoorSpot);
            if (house && !clear) continue;
            if (house && s.IsCity()) ChooseDaytimeSpot(person);

            const uint64_t id = person.id;
            const WorldPosition outdoor = person.outdoorSpot;
            if (!out.identities_.emplace(id, std::move(person)).second) throw std::runtime_error("Duplicate human identity");
            out.occupants_[b.id].push_back(id);
            if (house) {
                AddToTile(outdoor, id);
                household.memberIds.push_back(id);
            }
        }

        if (b.contactInn && spots.size() >= 2) {
            HumanIdentity contact = At(out.identities_, HumanIdentityHash(b.id, 256));
            contact.personIndex = 257;
            contact.id = HumanIdentityHash(b.id, 257);
            contact.role = kRoleDiscreetContact;
            contact.services = {3, 2};
            const auto society = std::find_if(world.organisations.begin(), world.organisations.end(),
                                              [](const auto& entry) { return entry.second.kind == kOrganisationSecretSociety; });
            if (society == world.organisations.end()) MissingKey();
            contact.organisationId = society->first;
            contact.organisationName = society->second.name;
            RenameFromId(contact, 0x0D);
            contact.indoorSpot = spots[1];
            const uint64_t id = contact.id;
            if (out.identities_.emplace(id, std::move(contact)).second) out.occupants_[b.id].push_back(id);
        }

        if (b.kind == kBuildingGuildHall) {
            const HumanIdentity& leader = At(out.identities_, HumanIdentityHash(b.id, 256));
            const uint64_t members = std::min<uint64_t>(b.sizeClass == 2 ? 4 : 2, spots.size() - 1);
            for (uint64_t n = 512; n < 512 + members; ++n) {
                HumanIdentity member = leader;
                member.personIndex = static_cast<uint32_t>(n);
                member.id = HumanIdentityHash(b.id, n);
                member.role = kRoleGuildMember;
                member.services.clear();
                member.indoorSpot = spots[n - 511];
                RenameFromId(member, 0x1F);
                const uint64_t id = member.id;
                if (out.identities_.emplace(id, std::move(member)).second) out.occupants_[b.id].push_back(id);
            }
        }

        if (house) out.households_[b.id] = std::move(household);
    }

    void ScaleCities() {
        for (size_t si = 0; si < world.settlements.size(); ++si) {
            if (!world.settlements[si].IsCity()) continue;
            uint64_t counted = 0;
            std::vector<uint64_t> residents;
            for (const auto& [id, person] : out.identities_) {
                if (person.settlementIndex != static_cast<int32_t>(si) || person.role == kRoleGuildMember) continue;
                ++counted;
                if (person.postKind == kPostResident) residents.push_back(id);
            }
            std::sort(residents.begin(), residents.end(), [](uint64_t a, uint64_t b) {
                return HashMix64(a ^ kTagPopul) < HashMix64(b ^ kTagPopul);
            });
            const double wanted = std::round((1.0 - static_cast<double>(config.cityPopulationScale)) * static_cast<double>(counted));
            const size_t removed = std::min(static_cast<size_t>(wanted), residents.size());
            for (size_t k = 0; k < removed; ++k) {
                const uint64_t id = residents[k];
                const HumanIdentity& person = out.identities_.at(id);
                std::erase(out.occupants_[person.homeBuildingId], id);
                RemoveFromTile(person.outdoorSpot, id);
                if (auto h = out.households_.find(person.homeBuildingId); h != out.households_.end()) {
                    std::erase(h->second.memberIds, id);
                }
                out.identities_.erase(id);
            }
        }
    }

    void PostGuards() {
        for (size_t si = 0; si < world.settlements.size(); ++si) {
            const Settlement& s = world.settlements[si];
            if (s.factionId == 0 || s.lordKeepId == 0) continue;
            const SettlementBuilding* keep = world.FindBuilding(s.lordKeepId);
            if (!keep) MissingKey();
            const std::vector<WorldPosition> spots = BuildingStandingSpots(*keep);
            const int32_t g = s.siteKind == kSiteCity     ? config.guardsPerCity
                              : s.siteKind == kSiteCastle ? config.guardsPerCastle
                                                          : config.guardsPerOther;
            if (g < 0 || g > 32) throw std::invalid_argument("Invalid guard count");
            const std::string& factionName = At(world.organisations, s.factionId).name;
            for (uint64_t j = 0; j < 2; ++j) {
                for (uint64_t k = 0; k < static_cast<uint64_t>(g); ++k) {
                    HumanIdentity guard;
                    guard.personIndex = static_cast<uint32_t>((j + 2 * si + 128) * 32 + k);
                    guard.id = HumanIdentityHash(keep->id, guard.personIndex);
                    guard.reserve = static_cast<uint8_t>(j);
                    guard.stationBuildingId = keep->id;
                    guard.homeBuildingId = keep->id;
                    guard.settlementFactionId = s.factionId;
                    guard.organisationId = s.organisationId;
                    guard.organisationName = factionName;
                    guard.settlementIdentity = s.seed;
                    guard.settlementIndex = static_cast<int32_t>(si);
                    guard.postKind = kPostGuard;
                    guard.role = kRoleGuard;
                    RenameFromId(guard, 0x1F);
                    guard.doorstep = keep->DoorstepPoint(1.05f);
                    guard.insideDoorSpot = InsideDoorSpot(*keep);
                    std::vector<uint64_t>& occupants = out.occupants_[keep->id];
                    if (occupants.size() >= spots.size()) throw std::runtime_error("Castle lacks guard standing positions");
                    guard.indoorSpot = spots[occupants.size()];
                    guard.outdoorSpot = PatrolPost(s, static_cast<int32_t>(si), guard.id);
                    const uint64_t id = guard.id;
                    const WorldPosition post = guard.outdoorSpot;
                    if (!out.identities_.emplace(id, std::move(guard)).second) throw std::runtime_error("Duplicate guard identity");
                    occupants.push_back(id);
                    AddToTile(post, id);
                }
            }
        }
    }

    WorldPosition PatrolPost(const Settlement& s, int32_t index, uint64_t id) const {
        for (uint64_t t = 0; t < 1000; ++t) {
            const uint64_t h = HashMix64(t ^ id);
            const double angle = static_cast<double>(h % 10000) * 6.28318530718 / 10000.0;
            const double radius = static_cast<double>(HashMix64(h) % 4000) / 100.0 + 8.0;
            WorldPosition candidate = s.centre;
            if (!candidate.Offset({static_cast<float>(std::cos(angle) * radius), 0.0f, static_cast<float>(std::sin(angle) * radius)})) {
                continue;
            }
            if (IsClearStandingSpot(world, index, candidate)) return candidate;
        }
        throw std::runtime_error("No safe guard patrol position");
    }

    void SeatOperators() {
        for (const TravelStop& stop : world.travelStops) {
            if (stop.settlementIndex < 0 || static_cast<size_t>(stop.settlementIndex) >= world.settlements.size()) continue;
            const Settlement& s = world.settlements[static_cast<size_t>(stop.settlementIndex)];
            if (s.buildingIndices.empty()) continue;
            HumanIdentity op;
            op.id = HashMix64(stop.id ^ kTagOperator) | 1u;
            op.settlementFactionId = s.factionId;
            op.organisationId = s.organisationId;
            op.settlementIdentity = s.seed;
            op.settlementIndex = stop.settlementIndex;
            op.homeBuildingId = world.buildings[s.buildingIndices.front()].id;
            op.personIndex = 0;
            op.postKind = kPostStaff;
            op.role = stop.port ? kRoleBoatOperator : kRoleCarriageDriver;
            op.services = {stop.port ? 4 : 5};
            op.outdoorSpot = stop.operatorSpot;
            op.doorstep = stop.operatorSpot;
            op.firstName = s.name + (stop.port ? " Boat Operator" : " Carriage Driver");
            op.fullName = op.firstName;
            op.roleKey = "generic_merchant";
            const uint64_t id = op.id;
            out.identities_.emplace(id, std::move(op));
            AddToTile(stop.operatorSpot, id);
        }
    }

    void AssignRoleKeys() {
        for (auto& [id, person] : out.identities_) {
            const SettlementBuilding* home = world.FindBuilding(person.homeBuildingId);
            const uint32_t role = person.role;
            if (role == kRoleBoatOperator) {
                person.roleKey = "dock_master";
            } else if (role == kRoleCarriageDriver) {
                person.roleKey = "stable_master";
            } else if (role == kRoleDiscreetContact) {
                person.roleKey = "civilian";
            } else if (person.postKind == kPostGuard) {
                person.roleKey = "city_guard";
            } else if (role == kRoleInnkeeper) {
                person.roleKey = "tavern_owner";
            } else if (role == kRoleTemple) {
                person.roleKey = "temple";
            } else if (role == kRoleShopkeeper && home) {
                person.roleKey = home->shopKind >= 0 && home->shopKind < 6 ? kShopRoleKeys[home->shopKind] : person.roleKey;
            } else if ((role == kRoleGuildLeader || role == kRoleGuildMember) && home) {
                person.roleKey = std::string(home->guildBranch == kGuildMages ? "mages" : "fighters") + "_guild_" +
                                 (role == kRoleGuildLeader ? "leader" : "member");
            } else if (home && home->kind == kBuildingCastle) {
                person.roleKey = "royalty";
            }
        }
    }

    void AssignEveningSlots() {
        std::map<uint64_t, std::vector<uint64_t>> groups;
        for (const auto& [id, person] : out.identities_) {
            if (person.postKind == kPostResident && person.role != kRoleGuildMember) groups[person.settlementIdentity].push_back(id);
        }
        for (auto& [settlement, ids] : groups) {
            std::sort(ids.begin(), ids.end(), [key = settlement](uint64_t a, uint64_t b) {
                const uint64_t ha = HashMix64(key ^ a), hb = HashMix64(key ^ b);
                return ha != hb ? ha < hb : a < b;
            });
            for (size_t p = 0; p < ids.size(); ++p) out.identities_.at(ids[p]).eveningSlot = static_cast<uint32_t>(p % 5);
        }
    }

    void Run() {
        ValidateConfig();
        for (const SettlementBuilding& b : world.buildings) {
            if (b.HasInterior()) PeopleBuilding(b);
        }
        ScaleCities();
        PostGuards();
        SeatOperators();
        AssignRoleKeys();
        AssignEveningSlots();
        for (auto& [id, person] : out.identities_) person.speechVariant = person.GreetingVariant(world);
    }
};

SettlementPopulation::SettlementPopulation(const SettlementWorld& world, const PopulationConfig& config) {
    PopulationBuilder{*this, world, config, {}, {}}.Run();
}

const std::vector<uint64_t>& SettlementPopulation::OccupantsOf(uint64_t buildingId) const {
    static const std::vector<uint64_t> empty;
    const auto found = occupants_.find(buildingId);
    return found != occupants_.end() ? found->second : empty;
}

const std::vector<uint64_t>& SettlementPopulation::ResidentsInTile(TileCoord tile) const {
    static const std::vector<uint64_t> empty;
    const auto found = tileIndex_.find(tile);
    return found != tileIndex_.end() ? found->second : empty;
}

const HumanIdentity* SettlementPopulation::Find(uint64_t id) const {
    const auto found = identities_.find(id);
    return found != identities_.end() ? &found->second : nullptr;
}

bool SettlementPopulation::SetAppearance(uint64_t id, std::string set) {
    const auto found = identities_.find(id);
    if (found == identities_.end()) return false;
    found->second.appearanceSet = std::move(set);
    return true;
}

}  // namespace vantrel
