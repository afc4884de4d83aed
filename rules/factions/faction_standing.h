#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vantrel {

// The organisations a player can join (ids of the joined set and the
// reputation map); not the organisation kinds of the settlements.
inline constexpr uint32_t kTempleOrganisation = 1;
inline constexpr uint32_t kFightersGuildOrganisation = 2;
inline constexpr uint32_t kMagesGuildOrganisation = 3;

// The player's standing in one world beyond the character sheet. The game
// session owns it; saved games carry its text form.
struct FactionStanding {
    static constexpr size_t kMaxOrganisations = 3;
    static constexpr size_t kMaxPersonReputations = 16384;
    static constexpr size_t kMaxActorStates = 4096;
    static constexpr size_t kMaxHarvestedFlowers = 262144;
    static constexpr int32_t kMinReputation = -100;
    static constexpr int32_t kMaxReputation = 100;
    static constexpr uint32_t kMaxLimitedAttacks = 12;

    uint64_t header = 0;                            // seed of the world the record belongs to; 0 when unset
    std::set<uint32_t> joinedOrganisations;         // organisation ids 1 to 3
    std::map<uint32_t, int32_t> organisationReputation;  // organisation id 1 to 3 -> -100..100
    std::map<uint64_t, int32_t> personReputation;   // nonzero person key -> -100..100
    std::map<uint64_t, uint32_t> actorLimitedAttacks;  // nonzero persistent actor key -> 0..12 attacks left
    std::set<uint64_t> harvestedFlowers;            // nonzero flower keys

    // Decimal numbers, each followed by one space: the header, then each
    // collection as its size followed by its entries in ascending key order.
    std::string Encode() const;

    // Replaces `record` with the decoded text and returns true only when the
    // text is one complete, valid text form; otherwise `record` is unchanged.
    // Reads nothing outside `text`.
    static bool Decode(FactionStanding& record, std::string_view text);

    // True when every size, id, key and value is within its limit.
    bool IsValid() const;

    friend bool operator==(const FactionStanding&, const FactionStanding&) = default;
};

// "Temple", "Fighters Guild", "Mages Guild"; "Independent" for any other id.
std::string_view FactionName(uint32_t organisation);

}  // namespace vantrel
