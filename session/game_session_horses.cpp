// Horses: the stalls' offered horses on resident tiles, buying one from the
// stable keeper, mounting, riding with five gaits, dismounting beside it and
// the check of the owned horse after loading.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "core/math/angles.h"
#include "core/world/sound_cue.h"
#include "rules/magic/spell_effects.h"
#include "session/game_session.h"
#include "session/records/record_identities.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "town/services/merchant_stock.h"

namespace vantrel {
namespace {

// Keeps two views of each horse in step: the saved record of the one the player owns, in `horse`,
// and the bodies in the outdoor World, listed in horseRiding.entities by horse id.
// SyncHorseEntities reconciles them, and buying, mounting and dismounting each change the record
// first and then call it. While mounted, the player's body is what moves: UpdateMountedMovement
// drives it and writes the horse's position from it, and DismountHorse parts the two again.
constexpr uint64_t kHorsePrice = 250;
// Also the bound on the offer number, so valid offers are 0, 1 and 2.
constexpr uint32_t kStalls = 3;
constexpr float kMountReach = 2.5f;
// The player's position marks the top of the body, so mounting sets both the height scale and
// localY from this value.
constexpr float kRiderHeight = 2.65f;   // the rider's top above the ground
constexpr float kWalkerHeight = 1.65f;
constexpr float kAcceleration = 3.5f;   // units per second per second
constexpr float kBraking = 7.0f;
constexpr float kStandingTurnRate = 85.0f;  // degrees per second
// Taken off the standing rate in proportion to speed: 85 at rest, 56.5 at half of top speed and 28
// at a full gallop.
constexpr float kGallopTurnDrop = 57.0f;
constexpr float kRiderWidth = 1.3f;         // the body's width while it carries the horse
// Limit to either side of the horse's heading, not of a compass direction.
constexpr float kLookYawLimit = 65.0f;
constexpr float kPitchDown = -35.0f;
constexpr float kPitchUp = 40.0f;
constexpr float kLookScale = 0.12f;          // degrees per mouse unit
// Largest change of ground height allowed within one movement update.
constexpr float kMaxGroundStep = 0.4f;
// Distance from the horse's position at which the rider is set down.
constexpr float kDismountDistance = 2.2f;
constexpr float kDismountStep = 1.1f;
// Stands in for the horse's own width during the room test in DismountHorse only.
constexpr float kHorseTestWidth = 2.6f;

// Gives a heading from 0 up to but not including 360: -30 becomes 330. The last check is for tiny
// negative angles, where adding 360 rounds to exactly 360.
float WrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

// Gives the short way round, from -180 to 180: 350 becomes -10.
float WrapSigned(float d) { return std::remainder(d, 360.0f); }

const SettlementWorld* SettlementsOf(const std::unique_ptr<MacroWorld>& macro) {
    return macro ? SettlementWorldOf(*macro) : nullptr;
}

}  // namespace

// Goes through all buildings once and keeps the stable ids. The listed mark is set only after
// settlements were found, so a call made before they exist leaves the work to a later one.
void GameSession::ListHorseStables() {
    if (horseRiding.stablesListed) return;
    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    if (settlements == nullptr) return;
    horseRiding.stables.clear();
    for (const SettlementBuilding& b : settlements->buildings) {
        if (b.kind == kBuildingShop && b.shopKind == kShopHorseStable) horseRiding.stables.push_back(b.id);
    }
    horseRiding.stablesListed = true;
}

// Returns 0 both for a horse without an entry and for an entry whose body is gone. The stale entry
// itself stays until SyncHorseEntities removes it.
EntityID GameSession::HorseEntityIdFor(uint64_t horseId) const {
    const auto found = horseRiding.entities.find(horseId);
    if (found == horseRiding.entities.end() || world.FindEntity(found->second) == nullptr) return 0;
    return found->second;
}

// Creates the horse's body or moves the one it has, so repeated calls do not add a second body
// while the first can be found. A horse nobody rides is placed only on a resident tile; a ridden
// one is placed anywhere, because it has to stay with the player.
void GameSession::PlaceHorseEntity(uint64_t id, uint64_t stable, uint32_t stall, WorldPosition position,
                                   float heading, bool ridden) {
    if (!ridden && !IsTileResident(position.Tile())) return;
    // The height passed in is ignored; a horse is put on the ground at its x and z.
    position.localY = world.groundHeight ? world.groundHeight(position) : 0.0f;
    auto* body = dynamic_cast<HorseEntity*>(world.FindEntity(HorseEntityIdFor(id)));
    if (body == nullptr) {
        auto made = std::make_unique<HorseEntity>(id, stable, stall, position, heading);
        body = made.get();
        world.AddEntity(std::move(made));
        horseRiding.entities[id] = body->id;
    }
    body->SetPosition(position);
    body->SetYaw(heading);
    // The sprite has a facing of its own, which must follow the yaw or the picture would keep its
    // old direction.
    body->visual.spriteFacing = heading;
    body->SetRidden(ridden);
}

// Works in three steps: drop bodies that are gone or on tiles no longer resident, fill the stalls
// with horses for sale, then place the player's own horse. Calling it again with nothing changed
// leaves the same set of horses.
void GameSession::SyncHorseEntities() {
    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    if (settlements == nullptr) return;
    ListHorseStables();

    for (auto it = horseRiding.entities.begin(); it != horseRiding.entities.end();) {
        const auto* body = dynamic_cast<const HorseEntity*>(world.FindEntity(it->second));
        if (body == nullptr) {
            it = horseRiding.entities.erase(it);
            continue;
        }
        // The horse under the player is exempt from the tile test, otherwise it could vanish in
        // the middle of a ride.
        const bool riddenOwn = it->first == horse.id && horse.mounted;
        if (!riddenOwn && !IsTileResident(body->position.Tile())) {
            world.RetireEntity(it->second);
            it = horseRiding.entities.erase(it);
            continue;
        }
        ++it;
    }

    for (uint64_t stableId : horseRiding.stables) {
        const SettlementBuilding* stable = settlements->FindBuilding(stableId);
        if (stable == nullptr) continue;
        // A stable with fewer reserved points than stalls shows fewer horses: two points give two.
        const uint32_t stalls = std::min<uint32_t>(kStalls, static_cast<uint32_t>(stable->reservedPoints.size()));
        for (uint32_t n = 0; n < stalls; ++n) {
            const uint64_t id = StableHorseId(stableId, n);
            // The owned horse keeps the id of the stall it came from, so this skip leaves its
            // stall empty and stops it from being pulled back there.
            if (id == horse.id) continue;
            const WorldPosition& point = stable->reservedPoints[n];
            if (!IsTileResident(point.Tile())) continue;
            PlaceHorseEntity(id, stableId, n, point, stable->HeadingDegrees(), false);
        }
    }

    if (horse.id == 0) return;
    if (horse.mounted) {
        if (const Entity* body = world.FindEntity(playerId)) {
            // While riding, the player's body is the source of the position. Its height is that of
            // the rider's top, so the height is replaced by the ground's.
            horse.position = body->position;
            horse.position.localY = world.groundHeight ? world.groundHeight(horse.position) : 0.0f;
        }
    }
    PlaceHorseEntity(horse.id, horse.stable, horse.index, horse.position, horse.yaw, horse.mounted);
}

// Makes every check before the first change, so a refused sale costs no gold and leaves the record
// alone. With a LAN hook set, the request is only passed on and false is returned, which then does
// not mean that the sale was refused.
bool GameSession::BuyHorse(uint32_t offer) {
    if (lanActionHook) {
        lanActionHook("horse", offer);
        return false;
    }
    if (!IsRetailHours()) return ShowErrorNotice("Stable retail is closed until 08:00.");
    const HumanIdentity* partner = ConversationPartner();
    // The open trade offer must be non-zero and match the stock key of the current partner, so an
    // offer opened with another merchant cannot be used here.
    if (vitals.health <= 0 || partner == nullptr || !IsStableKeeperConversation() || !PartnerOffersService(0) ||
        tradeOffer == 0 || tradeOffer != MerchantStockKey(conversationPartner) || offer >= kStalls) {
        return ShowErrorNotice("Horse sale unavailable");
    }
    if (horse.id != 0) return ShowErrorNotice("You already own a horse. It remains where you left it.");
    // Exactly 250 is enough and leaves 0. The check also protects the subtraction below.
    if (economy.gold < kHorsePrice) return ShowErrorNotice("Not enough Gold.");

    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    const SettlementBuilding* stable = settlements != nullptr ? settlements->FindBuilding(partner->homeBuildingId) : nullptr;
    if (stable == nullptr || offer >= stable->reservedPoints.size()) return ShowErrorNotice("Horse unavailable");
    HorseRecord bought;
    // The same id SyncHorseEntities gives the horse in this stall, so a body already standing
    // there becomes the player's horse and no second one is made.
    bought.id = StableHorseId(stable->id, offer);
    bought.stable = stable->id;
    bought.index = offer;
    bought.position = stable->reservedPoints[offer];
    bought.position.localY = world.groundHeight ? world.groundHeight(bought.position) : 0.0f;
    bought.yaw = stable->HeadingDegrees();
    if (!HorseRecord::IsValid(bought)) return ShowErrorNotice("Horse unavailable");

    CueSink("coins");
    horse = bought;
    economy.gold -= kHorsePrice;
    statusMessage = "Horse purchased. Your horse is waiting outside by the gate.";
    statusTimer = 5.0f;
    SyncHorseEntities();
    return true;
}

// Tries the mount first and undoes it if there is no room. Only the owned horse can be mounted,
// only outdoors, and only when the player's interaction ray meets that very horse within 2.5;
// another target in front of it is a refusal.
bool GameSession::MountHorse(uint64_t horseId) {
    Entity* body = world.FindEntity(playerId);
    if (vitals.health <= 0 || currentInterior || horse.mounted || horseId == 0 || horseId != horse.id ||
        body == nullptr) {
        return ShowErrorNotice("This horse must be purchased from the stable keeper.");
    }
    const EntityID horseEntity = HorseEntityIdFor(horseId);
    RayHit hit;
    if (horseEntity == 0 || !world.FindInteractionTarget(playerId, hit, kMountReach) || hit.id != horseEntity)
        return ShowErrorNotice("Horse out of reach");
    if (IsEffectActive(kEffectKindLevitation) || std::fabs(locomotion.verticalSpeed) > 0.1f)
        return ShowErrorNotice("Stand on the ground to mount.");

    auto* mount = dynamic_cast<HorseEntity*>(world.FindEntity(horseEntity));
    // Kept for the way back, since the room test needs the player already at riding size and in
    // the saddle.
    const WorldPosition bodyBefore = body->position;
    const Vec3 sizeBefore = body->scale;
    mount->SetRidden(true);
    WorldPosition seat = mount->position;
    // On ground at height 10 the rider's position is 12.65.
    seat.localY = (world.groundHeight ? world.groundHeight(seat) : 0.0f) + kRiderHeight;
    body->SetScale(Vec3{sizeBefore.x, kRiderHeight, sizeBefore.z});
    body->SetPosition(seat);
    if (world.IsBlockedAt(playerId, seat, true)) {
        // Size, position and the horse's ridden state all go back together; leaving one out would
        // keep the player half mounted.
        body->SetScale(sizeBefore);
        body->SetPosition(bodyBefore);
        mount->SetRidden(false);
        return ShowErrorNotice("Not enough room to mount here.");
    }

    CueSink("horse.mount");
    horse.mounted = true;
    // The heading is taken from the horse and given to the player, so the ride starts with the
    // rider looking straight ahead.
    horse.yaw = WrapDegrees(mount->yaw);
    body->SetYaw(horse.yaw);
    // The range of looking up and down is narrower on horseback, so a steeper pitch from walking
    // is brought into it at once.
    body->pitch = std::clamp(body->pitch, kPitchDown, kPitchUp);
    locomotion.verticalSpeed = 0.0f;
    CancelPlayerActions();
    statusMessage = "Mounted - E to dismount";
    statusTimer = 3.0f;
    horseRiding.lastSafePosition = body->position;
    SyncHorseEntities();
    return true;
}

// Two room tests have to pass: one for the horse where the rider is now, then one for the player
// on a spot around it. Each failure puts the player back on the horse at riding size.
bool GameSession::DismountHorse() {
    if (lanActionHook) {
        lanActionHook("dismount", 0);
        return false;
    }
    if (!horse.mounted || currentInterior) return false;
    Entity* body = world.FindEntity(playerId);
    auto* mount = dynamic_cast<HorseEntity*>(world.FindEntity(HorseEntityIdFor(horse.id)));
    if (mount == nullptr || body == nullptr) return ShowErrorNotice("Horse representation unavailable");

    // The horse stands where the rider is, on open ground.
    WorldPosition stand = body->position;
    stand.localY = world.groundHeight ? world.groundHeight(stand) : 0.0f;
    const WorldPosition horseBefore = mount->position;
    mount->SetPosition(stand);
    // The horse is made wider for this test alone, and gets its normal size back before the result
    // is looked at, so both outcomes leave it right.
    mount->SetScale(Vec3{kHorseTestWidth, HorseEntity::kHeight, HorseEntity::kLength});
    mount->SetCollidable(true);
    const bool horseBlocked = world.IsBlockedAt(mount->id, stand, true);
    mount->SetScale(Vec3{HorseEntity::kWidth, HorseEntity::kHeight, HorseEntity::kLength});
    if (horseBlocked) {
        mount->SetPosition(horseBefore);
        mount->SetRidden(true);
        return ShowErrorNotice("Move to open ground before dismounting.");
    }

    mount->SetRidden(false);
    const Vec3 sizeBefore = body->scale;
    const WorldPosition bodyBefore = body->position;
    body->SetScale(Vec3{sizeBefore.x, kWalkerHeight, sizeBefore.z});
    const float groundUnderHorse = stand.localY;
    bool found = false;
    WorldPosition spot;
    // Sixteen steps of 22.5 degrees make a full circle, beginning 90 degrees from the horse's
    // heading. With the horse at yaw 0 the first try is 2.2 along +x, the fifth 2.2 along +z and
    // the ninth 2.2 along -x. The first spot that passes is taken.
    for (int k = 0; k < 16 && !found; ++k) {
        const float angle = (mount->yaw + 90.0f + 22.5f * static_cast<float>(k)) * 3.14159265f / 180.0f;
        WorldPosition candidate = stand;
        if (!candidate.Offset(Vec3{std::sin(angle) * kDismountDistance, 0.0f, -std::cos(angle) * kDismountDistance}))
            continue;
        if (!IsTileResident(candidate.Tile())) continue;
        const float ground = world.groundHeight ? world.groundHeight(candidate) : 0.0f;
        // Written as a negated comparison so that a height that is not a number is refused too.
        if (!(ground > OutdoorDryLimit(candidate))) continue;
        // Compared with the ground under the horse, so the player is not set down on a ledge or in
        // a pit more than 1.1 away in height.
        if (std::fabs(ground - groundUnderHorse) > kDismountStep) continue;
        candidate.localY = ground + kWalkerHeight;
        if (world.IsBlockedAt(playerId, candidate, true)) continue;
        spot = candidate;
        found = true;
    }
    if (!found) {
        body->SetScale(sizeBefore);
        body->SetPosition(bodyBefore);
        mount->SetRidden(true);
        return ShowErrorNotice("Move to open ground before dismounting.");
    }

    CueSink("horse.dismount");
    // Must be cleared before SyncHorseEntities runs; while it is set, the sync copies the player's
    // position into the record and would draw the horse along to the rider's new spot.
    horse.mounted = false;
    horse.position = mount->position;
    body->SetPosition(spot);
    locomotion.verticalSpeed = 0.0f;
    CancelPlayerActions();
    horseRiding.lastSafePosition = spot;
    statusMessage = "Dismounted - your horse is beside you";
    statusTimer = 3.0f;
    SyncHorseEntities();
    return true;
}

// The wrap keeps the angle small across north: a body at 10 and a horse at 350 give 20, not -340.
float GameSession::RiderYawOffset() const {
    const Entity* body = world.FindEntity(playerId);
    if (body == nullptr) return 0.0f;
    return WrapSigned(body->yaw - horse.yaw);
}

// Turns only the rider's view; the horse keeps its heading. With the view at 60 degrees, a mouse
// move of 100 units adds 12, and the result is held at 65.
void GameSession::ApplyMountedMouseLook(float dx, float dy) {
    if (!horse.mounted) return;
    Entity* body = world.FindEntity(playerId);
    if (body == nullptr) return;
    const float offset = std::clamp(RiderYawOffset() + kLookScale * dx, -kLookYawLimit, kLookYawLimit);
    body->SetYaw(WrapDegrees(horse.yaw + offset));
    body->pitch = std::clamp(body->pitch + kLookScale * dy, kPitchDown, kPitchUp);
}

// Moves in a fixed order: gait from the keys, speed towards the gait, heading, the move itself,
// then a check that can take the move back. Steps of zero, negative or non-finite time are
// ignored.
void GameSession::UpdateMountedMovement(float forward, float turn, float dt) {
    HorseRiding& r = horseRiding;
    Entity* body = world.FindEntity(playerId);
    if (!horse.mounted || !(dt > 0.0f) || !std::isfinite(dt) || body == nullptr || currentInterior) return;

    r.gaitKeyTimer -= dt;
    const int32_t direction = forward > 0.0f ? 1 : (forward < 0.0f ? -1 : 0);
    // A fresh press or a change of direction shifts the gait at once, while a held key shifts it
    // again only when the timer has run out. Releasing the key sets the last direction to 0, so
    // quick taps each count.
    if (direction != 0 && (direction != r.lastDirection || r.gaitKeyTimer <= 0.0f)) {
        r.gait = std::clamp(r.gait + direction, 0, 4);
        r.gaitKeyTimer = HorseRiding::kGaitKeyRepeat;
    }
    r.lastDirection = direction;

    const float target = HorseRiding::kGaitSpeeds[r.gait];
    // Speed closes in on the gait's speed without passing it. In 0.1 seconds it gains at most 0.35
    // or loses at most 0.7.
    if (r.speed < target) r.speed = std::min(target, r.speed + kAcceleration * dt);
    else r.speed = std::max(target, r.speed - kBraking * dt);

    const float turnRate = kStandingTurnRate - kGallopTurnDrop * r.speed / HorseRiding::kGaitSpeeds[4];
    horse.yaw = WrapDegrees(horse.yaw + turnRate * turn * dt);

    const float look = RiderYawOffset();
    const WorldPosition before = body->position;
    const float groundBefore = world.groundHeight ? world.groundHeight(before) : 0.0f;
    const Vec3 size = body->scale;
    // Rider and horse move as one body, so the player is widened for the move and gets the old
    // size back right after it.
    body->SetScale(Vec3{kRiderWidth, size.y, size.z});
    // The move goes forward along the body's yaw, so the body has to face the horse's way, not the
    // rider's view.
    body->SetYaw(horse.yaw);
    if (r.speed > 0.0f) world.MoveEntity(playerId, 1.0f, 0.0f, dt, r.speed / 4.2f, false);
    body->SetScale(size);

    const float groundAfter = world.groundHeight ? world.groundHeight(body->position) : 0.0f;
    Vec3 moved;
    // A failed delta counts as no distance, which the stuck test below then treats as blocked.
    const float distance = before.DeltaTo(body->position, moved) ? std::hypot(moved.x, moved.z) : 0.0f;
    const bool intoWater = groundAfter <= OutdoorDryLimit(body->position);
    const bool tooSteep = std::fabs(groundAfter - groundBefore) > kMaxGroundStep;
    // Stuck means covering less than half the intended way: at speed 10 over 0.02 seconds the way
    // is 0.2, so anything under 0.1 counts.
    const bool stuck = r.speed > 0.0f && distance < 0.5f * r.speed * dt;
    // The horse goes back to where it stood and stops dead. Restarting the key timer makes a key
    // still held wait out the repeat time before the horse sets off again.
    if (intoWater || tooSteep || stuck) {
        body->SetPosition(before);
        r.gait = 0;
        r.speed = 0.0f;
        r.gaitKeyTimer = HorseRiding::kGaitKeyRepeat;
    }

    body->SetYaw(WrapDegrees(horse.yaw + look));
    UpdateJumpFallAndLanding(dt, 0.0f);
    horse.position = body->position;
    horse.position.localY = world.groundHeight ? world.groundHeight(horse.position) : 0.0f;
}

// Having no horse is valid. Otherwise the stable must still exist as a horse stable with a point
// for the stored stall number, and the horse must stand on ground above the dry limit; a failure
// throws.
void GameSession::ValidateSavedHorse() {
    if (horse.id == 0) return;
    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    const SettlementBuilding* stable = settlements != nullptr ? settlements->FindBuilding(horse.stable) : nullptr;
    if (stable == nullptr || stable->kind != kBuildingShop || stable->shopKind != kShopHorseStable ||
        !HorseRecord::IsValid(horse) || horse.index >= stable->reservedPoints.size()) {
        throw std::invalid_argument("Saved horse stable or identity no longer exists");
    }
    const float ground = world.groundHeight ? world.groundHeight(horse.position) : 0.0f;
    if (!(ground > OutdoorDryLimit(horse.position))) throw std::invalid_argument("Saved horse is outside dry land");
}

// Gives an empty text when there is nothing to offer: no partner, a stall number of 3 or more, or
// a partner who is not the stable keeper. The owned horse is recognised by its id, which the
// stable and the stall number determine.
std::string StableHorseOfferText(GameSession& session, uint32_t offer) {
    const HumanIdentity* partner = session.ConversationPartner();
    if (partner == nullptr || offer >= kStalls || !session.IsStableKeeperConversation()) return {};
    std::string text = std::string(HorseCoatName(offer)) + " horse";
    if (StableHorseId(partner->homeBuildingId, offer) == session.horse.id) return text + " [Owned]";
    return text + "  " + std::to_string(kHorsePrice) + "g";
}

}  // namespace vantrel
