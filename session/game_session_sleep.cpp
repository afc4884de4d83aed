// Inn beds and sleep: who may use which bed, renting an inn's guest bed
// from the innkeeper and sleeping the hours away.
#include <string>

#include "core/world/door_entity.h"
#include "core/world/sound_cue.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/seeded_spots.h"
#include "town/survival/jail_cell.h"
#include "town/survival/survival.h"

namespace vantrel {
namespace {

constexpr uint64_t kRent = 8;  // gold for 24 hours
constexpr uint64_t kRentalHours = 24;
constexpr uint32_t kLongestSleep = 24;  // hours
// Measured in the plane, so a height difference does not count.
constexpr double kBedReach = 3.5;
constexpr float kWakeNoticeSeconds = 3.0f;
constexpr int32_t kInnService = 1;

GameDate DateOf(const GameClock& clock) { return {clock.day, clock.second}; }

}  // namespace

// Access comes from one of three sources: a jail sentence at the castle that holds the bed, a
// campsite, or a paid rental. A prison bed has no expiry here; the other two end by date.
bool GameSession::CanUseBed(uint64_t bedId) {
    for (const auto& [faction, entry] : refinement.jail.cases) {
        if (entry.state == JailCaseState::Jailed && PrisonBedId(entry.castle) == bedId && beds.count(bedId) != 0)
            return true;
    }
    GameDate expiry;
    if (const auto camp = campsites.find(bedId); camp != campsites.end()) {
        // A camp bed can be used only outdoors and only while the bed itself is registered.
        if (currentInterior || beds.count(bedId) == 0) return false;
        expiry = {camp->second.endDay, camp->second.endSecond};
    } else {
        const auto bed = beds.find(bedId);
        const auto rental = economy.bedRentals.find(bedId);
        if (bed == beds.end() || !bed->second.guestBed || rental == economy.bedRentals.end()) return false;
        expiry = rental->second;
    }
    // Strictly earlier: at the very second of expiry the bed is already refused.
    return DateOf(clock) < expiry;
}

// Every check that can fail comes before the rental is written and the gold taken, so a refusal
// costs nothing. The guest room may already have been unlocked by then.
bool GameSession::RentGuestBed() {
    // With a LAN hook set the request is handed over and nothing changes here; true means it was
    // passed on, not that the bed is rented.
    if (lanActionHook) {
        lanActionHook("rent", 0);
        return true;
    }
    const HumanIdentity* partner = vitals.health > 0 ? ConversationPartner() : nullptr;
    if (partner == nullptr || !PartnerOffersService(kInnService)) return ShowErrorNotice("Inn service unavailable");
    const uint64_t bedId = GuestBedKey(partner->homeBuildingId);
    const auto bed = beds.find(bedId);
    if (bed == beds.end() || !bed->second.guestBed) return ShowErrorNotice("Guest bed unavailable");
    if (CanUseBed(bedId)) return ShowErrorNotice("This bed is already rented to you.");
    if (economy.gold < kRent) return ShowErrorNotice("Not enough Gold.");
    GameClock expiry;
    // The expiry is worked out on a copy of the clock. Rented at 14:00, the bed is held until
    // 14:00 the next day.
    if (!expiry.Restore(clock.day, clock.second) || !expiry.AdvanceHours(kRentalHours))
        return ShowErrorNotice("Time limit reached");
    // The limit applies to new beds only. Renewing a lapsed rental overwrites its entry and does
    // not make the map grow.
    if (economy.bedRentals.count(bedId) == 0 && economy.bedRentals.size() >= EconomyState::kMaxBedRentals)
        return ShowErrorNotice("Rental limit reached");

    // The guest room is the rear room, behind the last inner door.
    if (currentInterior && !currentInterior->interior.doors.empty()) {
        const uint64_t rearDoor = currentInterior->interior.doors.back().key;
        for (const auto& entity : CurrentWorld().Entities()) {
            const auto* door = dynamic_cast<const DoorEntity*>(entity.get());
            if (door == nullptr || door->retired || door->DoorKey() != rearDoor) continue;
            const LockInfo lock = LockOf(*door);
            // Passing the lock's own strength as the opening power matches the lock exactly.
            if (lock.locked && !OpenLock(lock, lock.strength)) return ShowErrorNotice("Guest room cannot be unlocked.");
            break;
        }
    }

    economy.bedRentals[bedId] = DateOf(expiry);
    economy.gold -= kRent;
    statusMessage = "Guest bed rented for 24 hours. Find it in the rear room.";
    statusTimer = 0.0f;
    return true;
}

// Checks everything first, then moves the clock and lets the elapsed time take effect, and only
// then restores the player. Nothing but notices changes before the clock is set.
bool GameSession::Sleep(uint64_t bedId, uint32_t hours) {
    if (!RosterCharacterIds().empty()) return ShowErrorNotice("Sleeping cannot skip shared LAN time.");
    if (IsAtPrisonBed()) return ShowErrorNotice("Choose Serve your time at this bed.");
    if (vitals.health <= 0 || hours < 1 || hours > kLongestSleep || !CanUseBed(bedId))
        return ShowErrorNotice("Bed access denied or expired.");
    const auto camp = campsites.find(bedId);
    const auto bed = beds.find(bedId);
    // A jailed player passes CanUseBed for the prison bed, so beds that are neither camp nor guest
    // bed are turned away here.
    if (camp == campsites.end() && (bed == beds.end() || !bed->second.guestBed))
        return ShowErrorNotice("Use Serve your time at the prison bed.");
    const Entity* body = CurrentWorld().FindEntity(ActivePlayerEntityId());
    if (body == nullptr || bed == beds.end() ||
        !(WorldPosition::PlanarDistance(body->position, bed->second.position) <= kBedReach)) {
        return ShowErrorNotice("Bed out of reach");
    }
    GameClock wake;
    if (!wake.Restore(clock.day, clock.second) || !wake.AdvanceHours(hours)) return ShowErrorNotice("Time limit reached");
    if (camp != campsites.end()) {
        // The sleep ends when the fire goes out.
        const GameDate fireOut{camp->second.endDay, camp->second.endSecond};
        // A camp shortens the sleep instead of refusing it: asked for 8 hours with 5 hours of fire
        // left, the player wakes after 5.
        if (fireOut < DateOf(wake)) wake.Restore(fireOut.day, fireOut.second);
    } else if (economy.bedRentals.at(bedId) < DateOf(wake)) {
        return ShowErrorNotice("Rental expires before that sleep ends.");
    }

    // The old clock is kept because both the elapsed-time call and the hour count below need the
    // start of the sleep.
    const GameClock before = clock;
    clock.Restore(wake.day, wake.second);
    ApplyElapsedTime(before, true);
    // Eight hours pass 8 * 3600 / 60 = 480.
    PassEffectTime(ElapsedHours(before, clock) * 3600.0 / 60.0);
    // Set after the elapsed time is applied, so whatever the skipped hours did to these values is
    // overwritten.
    economy.sleep = 100.0f;
    vitals.health = vitals.maxHealth;
    vitals.mana = vitals.maxMana;
    vitals.fatigue = vitals.maxFatigue;
    UpdateCampsites();
    // Forced, so people are placed where the new hour wants them instead of walking there from
    // their old spots.
    SyncResidents(true);
    CueSink("sleep");
    bedInUse = 0;
    statusMessage = "You wake rested.";
    statusTimer = kWakeNoticeSeconds;
    return true;
}

}  // namespace vantrel
