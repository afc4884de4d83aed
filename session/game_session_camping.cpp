// Camping: a campsite made with Camping Supplies lasts 12 game hours and, while
// its tile is resident, shows a bedroll, a pillow and a ring of stones with
// logs, offers the bedroll as a bed and lights its fire.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "core/world/query_filter.h"
#include "core/world/sound_cue.h"
#include "core/world/static_box.h"
#include "session/game_session.h"
#include "session/records/record_identities.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// MakeCamp checks this after burnt-out camps have been removed, so only camps still burning count.
constexpr size_t kMaxCampsites = 128;
constexpr float kCampForward = 3.5f;  // the centre, ahead of the player
// It is also half the side of the square that must be free of bodies and solid things.
constexpr float kCampRadius = 2.3f;   // the ring of ground that must be level, dry and clear
constexpr float kLevelTolerance = 0.3f;
constexpr float kFootTolerance = 0.25f;
constexpr double kCampSpacing = 5.0;
// Both offsets run along the world's X axis, so a camp is laid out the same way whichever
// direction the player faced.
constexpr float kBedOffset = -0.85f;   // the bedroll, west of the centre
constexpr float kFireOffset = 0.85f;   // the fire, east of it
constexpr double kDegrees = 0.017453292519943295;

// Whether the clock has reached (day, second).
bool Reached(const GameClock& clock, int64_t day, uint32_t second) {
    // The end moment itself counts: an end at day 3, second 600 is reached at exactly that second,
    // and also at day 4, second 0.
    return clock.day > day || (clock.day == day && clock.second >= second);
}

// A scenery piece of a campsite on the ground at `at` (local height set by
// the caller), attached to the bedroll.
EntityID AddCampPiece(World& world, EntityID bed, const WorldPosition& at, const Vec3& scale, float yaw,
                      const char* texture, const Vec3& tint) {
    auto piece = std::make_unique<Entity>(EntityType::Scenery);
    Entity& added = *piece;
    WorldPosition p = at;
    if (p.Normalize()) added.SetPosition(p);
    added.SetScale(scale);
    added.SetYaw(yaw);
    added.visual.kind = 1;
    added.visual.material = texture;
    added.visual.tint[0] = tint.x;
    added.visual.tint[1] = tint.y;
    added.visual.tint[2] = tint.z;
    world.AddEntity(std::move(piece));
    // UpdateCampsites stores and retires only the bedroll's id, so this attachment is what ties
    // the piece to its camp.
    world.Attach(added.id, bed);
    return added.id;
}

}  // namespace

// Reads the outdoor world even while the player is inside, since campsites exist only there.
// Without a height function the ground counts as 0.
float GameSession::CampGroundHeight(const WorldPosition& p) const {
    return world.groundHeight ? world.groundHeight(p) : 0.0f;
}

// Returns an empty string when the spot will do, otherwise the text to show the player. The height
// of the given position is ignored and replaced by the ground's.
std::string GameSession::CampSpotRefusal(const WorldPosition& at, EntityID camper) {
    WorldPosition centre = at;
    const float ground = CampGroundHeight(centre);
    centre.localY = ground;
    // Level, dry, loaded ground away from roads, towns and dungeons.
    MacroWorld& macro = GetMacroWorld();
    // With civilisation active the layout is acquired if need be. Otherwise only one already held
    // is used, and with none the road test is skipped.
    const WorldSites* layout = civilisationActive ? GetWorldSites().get() : sites.get();
    // Index -1 tests the centre itself; 0 to 15 test points on the ring, 22.5 degrees apart.
    for (int i = -1; i < 16; ++i) {
        WorldPosition p = centre;
        if (i >= 0) {
            const double a = static_cast<double>(i) * 3.14159265358979323846 / 8.0;
            if (!p.Offset({static_cast<float>(kCampRadius * std::cos(a)), 0.0f,
                           static_cast<float>(kCampRadius * std::sin(a))}))
                return "Find level, dry ground away from buildings and roads.";
        }
        const float here = CampGroundHeight(p);
        // From version 3 the water level is looked up for each point, with a margin of 0.2;
        // earlier versions use a fixed height of 2.
        const float waterLine = macro.Version() >= 3 ? macro.WaterLevel(p) + 0.2f : 2.0f;
        // Writing the water test as a negated "greater than" also refuses a height that is not a
        // number. Each point is compared with the centre, not its neighbours, so two ring points
        // may differ by up to 0.6.
        const bool refused =
            !IsTileResident(p.Tile()) || !MacroMapUV(p).has_value() || !(here > waterLine) ||
            std::fabs(here - ground) > kLevelTolerance || (layout != nullptr && layout->RoadKindAt(p, false, 2.0f) != 0) ||
            (macro.Settlements() != nullptr && macro.Settlements()->ClearingWeight(p, nullptr) > 0.0f) ||
            (macro.Dungeons() != nullptr && macro.Dungeons()->ClearingWeight(p, nullptr) > 0.0f);
        if (refused) return "Find level, dry ground away from buildings and roads.";
    }

    Vec3 c;
    if (!centre.InTileFrame(centre.Tile(), c)) return "There is not enough clear space for a camp.";
    // The box starts 0.03 above the centre's ground, so a surface level with it does not count as
    // an obstacle.
    const Aabb space{c.x - kCampRadius, ground + 0.03f, c.z - kCampRadius,
                     c.x + kCampRadius, ground + 2.2f,  c.z + kCampRadius};
    // The square reaches back to within a hair of the camper when they face
    // a diagonal: their own body is not in the way.
    if (!world.OverlapBox(MakeQueryFilter(camper, QueryMode::Solid), space, centre.Tile()).empty() ||
        !world.OverlapBox(MakeQueryFilter(camper, QueryMode::Mobile), space, centre.Tile()).empty())
        return "There is not enough clear space for a camp.";
    // Every recorded camp counts, including those whose tile is not resident and which therefore
    // have no entities to collide with.
    for (const auto& [id, other] : campsites) {
        if (WorldPosition::PlanarDistance(other.position, centre) < kCampSpacing) return "Too close to another campsite.";
    }
    return {};
}

// Checks everything before recording the site, and takes the supplies last, so a refused camp
// costs the player nothing.
bool GameSession::MakeCamp(uint64_t itemId) {
    // With the hook set, the request is handed over and nothing is checked or changed here, so
    // true does not mean that a camp was made.
    if (lanActionHook) {
        lanActionHook("camp", itemId);
        return true;
    }
    const ItemInstance* item = itemStore.Find(itemId);
    bool carried = false;
    // The item store can also know items the player does not carry, so the id must be in the
    // inventory list as well.
    for (const InventoryEntry& entry : inventory.List()) carried = carried || entry.id == itemId;
    if (item == nullptr || !carried || item->definitionId != "camping_supplies")
        return ShowErrorNotice("Select Camping Supplies in your inventory.");
    if (vitals.health <= 0 || currentInterior || horse.mounted || locomotion.climb.climbing ||
        IsEffectActive(kEffectKindLevitation))
        return ShowErrorNotice("Make camp on open outdoor ground while on foot.");
    // Clears burnt-out camps first, so they count neither towards the limit nor towards the
    // spacing test.
    UpdateCampsites();
    // Refusing at the largest number keeps the later increment from wrapping round to 0 and
    // reusing numbers.
    if (campsites.size() >= kMaxCampsites || nextCampsiteId == std::numeric_limits<uint64_t>::max())
        return ShowErrorNotice("Campsite limit reached.");
    const Entity* body = world.FindEntity(playerId);
    if (body == nullptr) return false;

    WorldPosition centre = body->position;
    const double yaw = static_cast<double>(body->yaw) * kDegrees;
    // Yaw 0 puts the centre 3.5 towards -Z, and yaw 90 puts it 3.5 towards +X.
    if (!centre.Offset({static_cast<float>(kCampForward * std::sin(yaw)), 0.0f,
                        static_cast<float>(-kCampForward * std::cos(yaw))}))
        return ShowErrorNotice("Find level, dry ground away from buildings and roads.");
    centre.localY = CampGroundHeight(centre);
    // Compares the feet with the ground beneath them, which refuses a player in mid-air or
    // standing on something raised.
    if (std::fabs(body->position.localY - body->scale.y - CampGroundHeight(body->position)) > kFootTolerance)
        return ShowErrorNotice("Stand on the ground to make camp.");
    if (const std::string refusal = CampSpotRefusal(centre, body->id); !refusal.empty())
        return ShowErrorNotice(refusal);
    GameClock expiry;
    // Advances a separate clock, so working out the end time does not move the game's own.
    if (!expiry.Restore(clock.day, clock.second) || !expiry.AdvanceHours(12))
        return ShowErrorNotice("Time limit reached.");
    const uint64_t id = CampsiteKey(seed, nextCampsiteId);
    // The id keys both maps, and a bed from elsewhere could already hold it; going on would
    // overwrite that bed.
    if (campsites.count(id) != 0 || beds.count(id) != 0) return ShowErrorNotice("Campsite identity unavailable.");

    Campsite site;
    site.number = nextCampsiteId;
    site.position = centre;
    site.startDay = clock.day;
    site.startSecond = clock.second;
    site.endDay = expiry.day;
    site.endSecond = expiry.second;
    campsites.emplace(id, site);
    // If the supplies cannot be taken, the record is removed again. The number has not advanced
    // yet, so the next attempt gets the same id.
    if (!inventory.Consume(itemId, 1, itemRegistry)) {
        campsites.erase(id);
        return ShowErrorNotice("Camping Supplies are no longer available.");
    }
    CueSink("fire.ignite", &world, centre, 0);
    ++nextCampsiteId;
    // Shows the new camp at once instead of waiting for the next update.
    UpdateCampsites();
    statusMessage = "Campsite placed. Use the bedroll to rest; fire lasts 12 game hours.";
    statusTimer = 5.0f;
    return true;
}

// Works in three passes: remove expired camps, retire entities that can no longer be shown, then
// create what is missing and rebuild the fire lights. The order keeps the last pass from showing a
// camp that has just burnt out. Repeated calls are harmless, because a camp with a live bedroll is
// not built twice.
void GameSession::UpdateCampsites() {
    const bool streaming = streamer.Macro() != nullptr;
    // Burnt out: gone with everything that showed them.
    for (auto it = campsites.begin(); it != campsites.end();) {
        const uint64_t id = it->first;
        const Campsite& site = it->second;
        if (!Reached(clock, site.endDay, site.endSecond)) {
            ++it;
            continue;
        }
        if (const auto bed = campsiteBeds.find(id); bed != campsiteBeds.end()) {
            // The tile must let go of the bedroll too, or it would keep the id of a retired
            // entity.
            if (streaming) streamer.DetachEntity(site.position.Tile(), bed->second);
            world.RetireEntity(bed->second);
            campsiteBeds.erase(bed);
        }
        CueSink("fire.extinguish", &world, site.position, 0);
        beds.erase(id);
        // Whoever was using this bed must not go on pointing at one that no longer exists.
        if (bedInUse == id) bedInUse = 0;
        it = campsites.erase(it);
    }
    // Entities whose campsite, tile or body is gone.
    for (auto it = campsiteBeds.begin(); it != campsiteBeds.end();) {
        const auto site = campsites.find(it->first);
        // A camp whose tile has left keeps its record and loses only its entities, so the last
        // pass can build them again when the tile returns.
        const bool keep = site != campsites.end() && IsTileResident(site->second.position.Tile()) &&
                          world.FindEntity(it->second) != nullptr;
        if (keep) {
            ++it;
            continue;
        }
        world.RetireEntity(it->second);
        if (site != campsites.end() && streaming) streamer.DetachEntity(site->second.position.Tile(), it->second);
        beds.erase(it->first);
        it = campsiteBeds.erase(it);
    }
    // Shown where their tile is resident.
    campfireLights.clear();
    // The light list was just emptied, so after this pass it holds only fires on resident tiles.
    for (const auto& [id, site] : campsites) {
        const TileCoord tile = site.position.Tile();
        if (!IsTileResident(tile)) continue;
        WorldPosition bedSpot = site.position;
        if (!bedSpot.Offset({kBedOffset, 0.0f, 0.0f})) continue;
        bedSpot.localY = CampGroundHeight(bedSpot);
        if (campsiteBeds.count(id) == 0) {
            BedEntity& bed = SpawnBedEntity(world, BedSpot{id, 0, bedSpot, false});
            const EntityID bedId = bed.id;
            WorldPosition rollAt = bedSpot;
            // Raised by 0.08, half of the bedroll's height of 0.16.
            rollAt.localY = CampGroundHeight(bedSpot) + 0.08f;
            rollAt.Normalize();
            bed.SetPosition(rollAt);
            bed.SetScale({0.85f, 0.16f, 1.9f});
            bed.visual.material = "pack/furniture_straw_linen_bedding";
            bed.visual.tint[0] = 0.76f;
            bed.visual.tint[1] = 0.69f;
            bed.visual.tint[2] = 0.5f;
            bed.definitionId = "temporary_campsite";
            WorldPosition pillow = bedSpot;
            if (pillow.Offset({0.0f, 0.0f, -0.65f})) {
                pillow.localY = bedSpot.localY + 0.17f;
                AddCampPiece(world, bedId, pillow, {0.68f, 0.18f, 0.3f}, 0.0f, "pack/furniture_straw_linen_bedding",
                             {0.7f, 0.6f, 0.42f});
            }
            for (int i = 0; i < 8; ++i) {
                WorldPosition stone = site.position;
                // The step is 45 degrees in radians, giving eight stones in a circle of radius 0.5
                // around the fire; the yaw below turns each by the same step in degrees.
                const double a = static_cast<double>(i) * 0.785398;
                if (!stone.Offset({kFireOffset + static_cast<float>(0.5 * std::cos(a)), 0.0f,
                                   static_cast<float>(0.5 * std::sin(a))}))
                    continue;
                stone.localY = CampGroundHeight(stone) + 0.1f;
                AddCampPiece(world, bedId, stone, {0.24f, 0.2f, 0.22f}, 45.0f * static_cast<float>(i),
                             "pack/terrain_weathered_bedrock", {0.6f, 0.58f, 0.53f});
            }
            for (int j = 0; j < 3; ++j) {
                WorldPosition log = site.position;
                if (!log.Offset({kFireOffset, 0.0f, 0.0f})) continue;
                // The three logs share one centre and are turned 0, 60 and 120 degrees. Heights of
                // 0.12, 0.155 and 0.19 keep their crossing faces from coinciding.
                log.localY = CampGroundHeight(log) + 0.12f + 0.035f * static_cast<float>(j);
                AddCampPiece(world, bedId, log, {0.68f, 0.14f, 0.16f}, 60.0f * static_cast<float>(j), "wood",
                             {0.4f, 0.27f, 0.16f});
            }
            // If the tile will not take the bedroll, nothing is recorded, so the next update tries
            // again. This pass then adds neither bed nor light for the camp.
            if (streaming && !streamer.AttachEntity(tile, bedId)) {
                world.RetireEntity(bedId);
                continue;
            }
            campsiteBeds[id] = bedId;
        }
        // Refreshed on each update while the player is outdoors; inside, no campsite bed is added
        // to the beds on offer.
        if (!currentInterior) beds[id] = BedSpot{id, 0, bedSpot, false};
        WorldPosition fire = site.position;
        if (!fire.Offset({kFireOffset, 0.0f, 0.0f})) continue;
        fire.localY = CampGroundHeight(fire) + 0.2f;
        campfireLights.push_back(fire);
    }
}

}  // namespace vantrel
