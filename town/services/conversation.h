#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

struct FactionStanding;
struct HumanIdentity;
struct SettlementBuilding;
class SettlementWorld;

// What a townsperson can do for the player, in the order a conversation
// offers it.
enum ServiceKind : int32_t {
    kServiceTrade = 0,
    kServiceInn = 1,
    kServiceTraining = 2,
    kServiceWork = 3,
    kServiceBoatTravel = 4,
    kServiceCarriageTravel = 5,
    kServiceJoinOrganisation = 6,
    kServiceHealingDonation = 7,
};

// Gold a temple asks for full healing; the label of service 7 names it.
inline constexpr uint64_t kHealingDonation = 10;

// The row label of a service: "Trade", "Inn", ...; "Donate for full healing
// - 10 gold" for 7; "Training" for any unknown value. Lives for the program.
const char* ServiceLabel(int32_t service);

// The six conversation topics as (key, label), in screen order: "rumors",
// then the five direction topics.
const std::vector<std::pair<const char*, const char*>>& ConversationTopics();

// The organisation (1 Temple, 2 Fighters Guild, 3 Mages Guild) a person
// serves at their home building: temple staff the Temple, guild staff and
// members the guild of the hall's branch. 0 without a home building and for
// every other role.
uint32_t OrganisationServed(const HumanIdentity& person, const SettlementBuilding* home);

// The services a person offers a player who belongs to `joined`: the person's
// own list, except that temples and guild halls first ask outsiders to join
// (and temples always offer the healing donation); guild members serve no one.
std::vector<int32_t> OfferedServices(const HumanIdentity& person, const SettlementBuilding* home,
                                     const std::set<uint32_t>& joined);

// The opening line of a conversation without an arrest demand: a greeting
// by the player's disposition with the person, and for temple and guild staff
// the invitation or welcome, the better-contracts note for a member of good
// reputation, and the temple's healing notice.
std::string GreetingText(const HumanIdentity& person, const SettlementBuilding* home, const FactionStanding& standing);

// The guard's demand while an arrest case is open.
std::string ArrestDemandText(uint32_t fine);

// The buildings of a settlement, in stored order, that a direction topic
// names ("tavern", "shop", "temple", "guild", "stable"); only buildings with
// an interior. Empty for any other topic or an unknown settlement.
std::vector<uint64_t> TopicBuildingIds(const SettlementWorld& world, int32_t settlementIndex, std::string_view topic);

// The eight-point compass direction 0..7 (north, north-east, ... north-west;
// north is -z) from `origin` toward `target`.
int32_t CompassIndex(const WorldPosition& origin, const WorldPosition& target);
// "north", "north-east", ...; index taken modulo 8.
const char* CompassWord(int32_t index);
// A townsperson's answer pointing toward a building: one of five phrasings,
// fixed for the pair of building and person.
std::string DirectionAnswer(uint64_t buildingId, uint64_t personId, int32_t compassIndex);

}  // namespace vantrel
