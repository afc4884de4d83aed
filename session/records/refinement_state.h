#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/math/world_position.h"
#include "rules/factions/faction_standing.h"
#include "session/records/actor_records.h"
#include "town/survival/effect_end_timers.h"
#include "town/survival/jail_cases.h"

namespace vantrel {

// A time in absolute game seconds (day x 86400 + second of day) with a count
// of how often it came round: restock and renewal schedules, dungeon visits.
struct ScheduledCount {
    double time = 0.0;
    uint64_t count = 0;

    friend bool operator==(const ScheduledCount&, const ScheduledCount&) = default;
};

// The persistent bookkeeping of the town services, the crime cases, the
// lunar powers and the timed effects: the session works on its own copy and
// the saved game carries it. Each part belongs to the code named beside it;
// this record fixes only what is kept and its defaults.
struct RefinementValues {
    bool migrated = false;     // older saved records have been brought forward once
    float allySeconds = 0.0f;  // the saved spirit ally's seconds left, 0 to 600
    int32_t allyStrength = 0;  // and its strength, 0 to 10000

    std::map<uint64_t, ScheduledCount> merchantRestock;  // merchant stock key -> next restock
    std::map<uint64_t, ScheduledCount> chestRenewal;     // chest container key -> next renewal
    std::map<uint64_t, double> flowerRegrowth;           // flower key -> game second it grows back
    std::map<uint64_t, ScheduledCount> dungeonVisits;    // dungeon site id -> last left (-1 unset), renewals
    std::map<uint64_t, uint32_t> storedQuantities;       // item instance id -> units stored in a container
    std::map<uint64_t, uint32_t> contractSiteRenewals;   // quest id -> renewals of its target site at acceptance

    // Crime cases, the case serial and the peak skill levels. The pending
    // arrest demand is working state that saved games do not carry.
    JailCases jail;
    // The end timers of the seven timed effect kinds. Their ready flags are
    // working state that saved games do not carry.
    EffectEndTimers effectTimers;

    // Equal in everything a saved game carries.
    friend bool operator==(const RefinementValues& a, const RefinementValues& b);

    // The RENEWAL text: every number followed by one blank, doubles and
    // floats at 17 significant digits.
    static std::string WriteText(const RefinementValues& values);
    // Replaces `values` with the text's only when the whole text reads and
    // the result is valid; otherwise leaves it untouched.
    static bool ReadText(std::string_view text, RefinementValues& values);
    // Every size, key and value within its limit.
    static bool IsValid(const RefinementValues& values);
};

// The state of the identity sign's lunar power. Owned by the lunar-power
// code; the session reads the run timer, bonus points and temporary health.
struct SignsRecord {
    uint32_t version = 1;
    double readyTime = 0.0;   // absolute game seconds at which the power may be used again
    float runSeconds = 0.0f;  // the power runs while this is above 0
    float etherealSeconds = 0.0f;
    float flightSeconds = 0.0f;
    int32_t bonusPoints = 0;      // added to Strength and Endurance while the power runs
    int32_t temporaryHealth = 0;  // extra health granted while it runs

    bool Running() const { return runSeconds > 0.0f; }

    // The SIGNS text: the seven numbers separated by blanks, at 17 digits.
    static std::string WriteText(const SignsRecord& record);
    // As RefinementValues::ReadText.
    static bool ReadText(std::string_view text, SignsRecord& record);
    static bool IsValid(const SignsRecord& record);

    friend bool operator==(const SignsRecord&, const SignsRecord&) = default;
};

// The player's own horse; id 0 means no horse.
struct HorseRecord {
    uint64_t id = 0;
    uint64_t stable = 0;  // the stable building that sold it
    uint32_t index = 0;   // which of the stable's horses, 0 to 2
    WorldPosition position;
    float yaw = 0.0f;  // degrees in [0, 360)
    bool mounted = false;

    // Empty, or a stall's horse (its id from stable and index) at a
    // normalised position with a finite height below 10000 in magnitude and
    // a yaw in [0, 360).
    static bool IsValid(const HorseRecord& record);

    friend bool operator==(const HorseRecord&, const HorseRecord&) = default;
};

struct DiscoveryRecord {
    uint64_t seed = 0;              // the world the discoveries belong to
    std::set<uint64_t> discovered;  // travel destination ids

    friend bool operator==(const DiscoveryRecord&, const DiscoveryRecord&) = default;
};

struct Campsite {
    uint64_t number = 0;  // below the next campsite number
    WorldPosition position;
    int64_t startDay = 0;
    uint32_t startSecond = 0;
    int64_t endDay = 0;  // 12 game hours after the start
    uint32_t endSecond = 0;

    friend bool operator==(const Campsite&, const Campsite&) = default;
};

struct CampRecord {
    std::map<uint64_t, Campsite> campsites;
    uint64_t nextCampsiteId = 1;
    std::set<uint64_t> campBeds;

    friend bool operator==(const CampRecord&, const CampRecord&) = default;
};

struct StanceRecord {
    bool walking = false;
    bool sneaking = false;
    float eyeHeight = 1.65f;  // the player body's height; its reference point is the eye

    friend bool operator==(const StanceRecord&, const StanceRecord&) = default;
};

// Breath under water and the timed utility effects of the player.
struct BreathUtilityRecord {
    float breath = 1.0f;  // share of breath left, 1 = full
    float waterBreathingSeconds = 0.0f;
    float drowningRemainder = 0.0f;  // fraction of a drowning damage point not dealt yet
    float wardMagnitude = 0.0f;
    float wardSeconds = 0.0f;
    float invisibilitySeconds = 0.0f;
    float featherMagnitude = 0.0f;  // carrying capacity added while featherSeconds is above 0
    float featherSeconds = 0.0f;

    // Full breath and every other value 0 (exact comparisons).
    static bool IsDefault(const BreathUtilityRecord& record);

    friend bool operator==(const BreathUtilityRecord&, const BreathUtilityRecord&) = default;
};

// A guard sent to an alarm; the flag belongs to the guard response.
struct DispatchedGuard {
    uint64_t building = 0;
    bool flag = false;
    WorldPosition position;

    friend bool operator==(const DispatchedGuard&, const DispatchedGuard&) = default;
};

// The part of a saved game that later save versions added, with the session
// member each part is restored into.
struct RefinementState {
    RefinementValues values;               // refinement
    SignsRecord signs;                     // signPower
    FactionStanding standing;              // factionStanding
    HorseRecord horse;                     // horse
    DiscoveryRecord discovery;             // discoveredDestinations (the seed is written from the session's)
    CampRecord camps;                      // campsites, nextCampsiteId, campBeds
    StanceRecord stance;                   // the stance flags; the eye height goes to the player body
    BreathUtilityRecord breathAndUtility;  // breathAndUtility
    float verticalSpeed = 0.0f;
    float levitationTimer = 0.0f;
    float slowfallTimer = 0.0f;
    float alarmTimer = 0.0f;
    uint64_t alarmBuilding = 0;
    int32_t alarmSettlement = -1;
    std::map<uint64_t, ActorCondition> actorVitals;
    std::map<uint64_t, DispatchedGuard> dispatchedGuards;
    std::set<uint64_t> fleeingCivilians;
    std::map<uint64_t, std::string> civilianAppearances;  // resident id -> appearance set name

    // Limits of the text form, which the reader applies while it reads.
    static constexpr size_t kMaxActorConditions = 4096;
    static constexpr size_t kMaxDispatchedGuards = 2048;
    static constexpr size_t kMaxKeySet = 16384;  // fleeing civilians, appearances, discoveries, camp beds
    static constexpr size_t kMaxCampsites = 128;

    // The text a saved game carries in its "REF1" block: a head of the
    // timers, the actor conditions, guards and fleeing civilians, then
    // tagged sections. Numbers at 9 significant digits; deterministic for
    // equal states.
    static std::string WriteText(const RefinementState& state);
    // Replaces `state` with the parsed text only when it reads completely
    // (sections in any order, each at most once, nothing else after them)
    // and the result is valid; otherwise leaves `state` untouched. Never
    // throws on bad text.
    static bool ReadText(std::string_view text, RefinementState& state);
    // Every value within its limits; the identities that need the world seed
    // are checked by SavedGame::Validate.
    static bool IsValid(const RefinementState& state);
    // Equal to a default-constructed state in every field a save carries, so
    // that leaving the block out of a save loses nothing.
    static bool IsDefault(const RefinementState& state);

    friend bool operator==(const RefinementState&, const RefinementState&) = default;
};

}  // namespace vantrel
