// The use key and the line the HUD shows for it: both find the same target
// along the view within reach, so the prompt always names what E will do.
#include <algorithm>
#include <array>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/decoration_lookup.h"
#include "content/catalogue/flower_catalogue.h"
#include "content/dressing/flora/tile_flora.h"
#include "core/world/interaction.h"
#include "core/world/query_filter.h"
#include "core/world/sound_cue.h"
#include "core/world/world_item_entity.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/interior/interior_portals.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Reach of the ray that picks a hostile creature from afar; the use key and its prompt work with
// kUseReach instead.
constexpr float kCrosshairReach = 50.0f;

// Indexed by lock level from 0. InteractionPrompt clamps to the last entry, so a level of 7 still
// reads "Very Hard".
constexpr std::array<const char*, 5> kLockLevelNames = {"Very Easy", "Easy", "Medium", "Hard", "Very Hard"};

// Works by exclusion: a kind added to CreatureKind counts as hostile until it is listed here.
bool IsHostileKind(CreatureKind kind) {
    return kind != CreatureKind::Deer && kind != CreatureKind::Human && kind != CreatureKind::Rabbit;
}

}  // namespace

// Null covers portals to other kinds of space, a session without settlements and an id that is not
// found, so the prompt needs only one test before it uses the name.
const SettlementBuilding* GameSession::PortalBuilding(const PortalEntity& portal) {
    if (portal.spaceKind != PortalSpaceKind::Building) return nullptr;
    const SettlementWorld* settlements = Settlements();
    return settlements != nullptr ? settlements->FindBuilding(portal.targetId) : nullptr;
}

// The first case that fits decides, so the order of the tests is the priority between overlapping
// uses. InteractionPrompt asks in nearly the same order, and a case moved here has to move there
// too.
bool GameSession::Interact() {
    // With the hook set, nothing below runs. True then means that the press was handed on, not
    // that something was used.
    if (lanActionHook) {
        lanActionHook("interact", 0);
        return true;
    }
    if (vitals.health <= 0) return false;
    // Runs before any target is looked for, so a press that finds nothing in reach still ends
    // concealment.
    BreakConcealment();
    if (horse.mounted) return DismountHorse();
    // A flower is asked for before the general target, so it wins over a door or chest that is
    // also in reach.
    if (TargetedFlower() != nullptr) return HarvestFlower();

    World& level = CurrentWorld();
    const EntityID body = ActivePlayerEntityId();
    RayHit hit;
    // Both a search without a hit and an id that no longer resolves to an entity end up as null.
    Entity* target = level.FindInteractionTarget(body, hit, kUseReach) ? level.FindEntity(hit.id) : nullptr;
    if (target == nullptr) return ShowErrorNotice("NO ITEM OR DOOR IN REACH");
    if (const auto* mount = dynamic_cast<const HorseEntity*>(target)) return MountHorse(mount->horseId);

    // A locked target is tried with the key (the unlocking shows its own
    // refusal); opened, it is used at once below.
    if (LockOf(*target).locked && !UnlockTarget(0)) return false;

    // A person at zero health is passed over, so a body with a loot key is opened as a container
    // further down.
    if (auto* person = dynamic_cast<HumanEntity*>(target); person != nullptr && person->health > 0)
        return BeginConversation(person->PersistentKey());
    if (const auto* bed = dynamic_cast<const BedEntity*>(target)) {
        if (!CanUseBed(bed->spot.bedId))
            return ShowErrorNotice(bed->spot.guestBed ? "Rent this guest bed from the innkeeper." : "This is a private bed.");
        bedInUse = bed->spot.bedId;
        CueSink("sleep");
        CancelPlayerActions();
        return true;
    }

    // A key of 0 means the target holds no loot. A key without an entry in containers is refused
    // before openContainer is set, so openContainer is set only to a key that was found.
    if (const uint64_t key = target->LootKey(); key != 0) {
        if (containers.count(key) == 0) return ShowErrorNotice("CONTAINER UNAVAILABLE");
        RestockChest(key);
        openContainer = key;
        CueSink("container.open");
        CancelPlayerActions();
        return true;
    }
    if (const auto* portal = dynamic_cast<const PortalEntity*>(target)) {
        // The cast needs PortalSpaceKind to share its numbers with kSpaceKindBuilding and
        // kSpaceKindDungeon, the two kinds EnterInterior accepts.
        if (portal->spaceKind != PortalSpaceKind::Exterior)
            return EnterInterior({static_cast<uint8_t>(portal->spaceKind), portal->targetId}, portal->openingIndex);
        // On an exterior portal, targetId names the space being left, so it must match the one the
        // player is in.
        if (currentInterior && currentInterior->interior.id == portal->targetId)
            return ExitInterior(portal->openingIndex);
        return false;
    }
    if (const auto* stairs = dynamic_cast<const BuildingLevelPortal*>(target)) {
        if (!currentInterior) return ShowErrorNotice("Stair landing is obstructed");
        if (!UseBuildingLevelPortal(*stairs)) return false;
        // The body has just been set on another floor, so speed from an earlier fall or jump must
        // not carry on there.
        locomotion.verticalSpeed = 0.0f;
        return true;
    }
    // Only the module number is passed on; the callee searches for the lift again and checks that
    // it leads to that module.
    if (const auto* lift = dynamic_cast<const DungeonLevelPortal*>(target)) return TakeDungeonLevelPortal(lift->target);
    if (const auto* item = dynamic_cast<const WorldItemEntity*>(target)) return PickUpWorldItem(item->ItemInstanceId());
    return level.InteractFrom(body, kUseReach);
}

// An empty string means there is nothing to show, either for want of a target or because its name
// could not be looked up.
std::string GameSession::InteractionPrompt() {
    if (horse.mounted) return "MOUNTED | E DISMOUNT";
    if (const FloraInstance* plant = TargetedFlower()) {
        // The name takes two steps: the variant picks an entry from flora list 0, and that entry's
        // decoration id finds the flower.
        const DecorationAsset* asset = FloraPickListEntry(0, plant->variant);
        const FlowerVariant* flower = asset != nullptr ? FindFlowerByDecorationId(asset->id) : nullptr;
        if (flower != nullptr) return std::string("E Harvest ") + flower->display_name;
    }

    World& level = CurrentWorld();
    RayHit hit;
    Entity* target = level.FindInteractionTarget(ActivePlayerEntityId(), hit, kUseReach) ? level.FindEntity(hit.id)
                                                                                         : nullptr;
    if (target == nullptr) return "";
    if (const auto* mount = dynamic_cast<const HorseEntity*>(target)) {
        // A horse.id of 0 means the player has no horse, so it is ruled out before the ids are
        // compared.
        return horse.id != 0 && mount->horseId == horse.id ? "E MOUNT YOUR HORSE"
                                                           : "STABLE HORSE - PURCHASE FROM KEEPER";
    }

    const auto* portal = dynamic_cast<const PortalEntity*>(target);
    // Looked up once, ahead of the lock test, because the name serves the locked line, the window
    // lines and the plain entry line.
    const SettlementBuilding* building = portal != nullptr ? PortalBuilding(*portal) : nullptr;
    const std::string prefix = building != nullptr ? building->DisplayName() + " | " : "";

    const LockInfo lock = LockOf(*target);
    if (lock.locked) {
        return prefix + "LOCKED " + kLockLevelNames[std::min<size_t>(lock.level, kLockLevelNames.size() - 1)] +
               " | E Key / L Lockpick / O Force / C Open";
    }
    if (const auto* person = dynamic_cast<const HumanEntity*>(target); person != nullptr && person->health > 0)
        return "E TALK TO " + person->identity.fullName;
    if (const auto* bed = dynamic_cast<const BedEntity*>(target)) {
        // Campsites are keyed by bed id, so the player's own camp is recognised before the guest
        // and private wording is considered.
        if (campsites.count(bed->spot.bedId) != 0) return "E REST AT YOUR CAMPSITE";
        return bed->spot.guestBed ? "E USE GUEST BED" : "E PRIVATE BED";
    }
    if (const uint64_t key = target->LootKey(); key != 0) {
        const auto container = containers.find(key);
        return "E OPEN " + std::string(container == containers.end() ? "CONTAINER"
                                                                     : ContainerKindName(container->second.kind));
    }
    if (portal != nullptr) {
        // An openingIndex of 0 or more is a window and a negative one is the door. Windows are
        // settled first, so the door wording below need not consider them.
        if (portal->openingIndex >= 0) {
            return prefix + (portal->spaceKind == PortalSpaceKind::Exterior ? "E EXIT THROUGH WINDOW"
                                                                             : "E ENTER THROUGH WINDOW");
        }
        if (portal->spaceKind == PortalSpaceKind::Exterior) return "E EXIT";
        if (portal->spaceKind == PortalSpaceKind::Dungeon) {
            const auto dungeons = macroWorld ? DungeonWorldOf(*macroWorld) : nullptr;
            const DungeonSite* site = dungeons ? dungeons->FindSite(portal->targetId) : nullptr;
            return site != nullptr ? std::string("E ENTER ") + DungeonKindName(static_cast<int32_t>(site->kind)) : "";
        }
        return building != nullptr ? "E ENTER " + building->DisplayName() : "";
    }
    if (const auto* stairs = dynamic_cast<const BuildingLevelPortal*>(target))
        return stairs->targetLevel < 0 ? "E DESCEND BASEMENT HATCH" : "E ASCEND TO HOUSE";
    if (const auto* lift = dynamic_cast<const DungeonLevelPortal*>(target))
        return lift->descending ? "E DESCEND" : "E ASCEND";
    if (const auto* item = dynamic_cast<const WorldItemEntity*>(target)) {
        const ItemInstance* instance = itemStore.Find(item->ItemInstanceId());
        const ItemDefinition* definition = instance != nullptr ? itemRegistry.Find(instance->definitionId) : nullptr;
        return definition != nullptr ? "E PICK UP " + definition->name : "";
    }
    return "E INTERACT";
}

// Returns a living hostile creature in the line of view, or null when there is no player body,
// something else is hit first or the ground rises in between.
CreatureEntity* GameSession::CreatureUnderCrosshair() {
    World& level = CurrentWorld();
    const Entity* body = PlayerBody();
    if (body == nullptr) return nullptr;
    // The pose holds coordinates local to the body's tile, which is why the tile is handed to
    // MakeViewRay separately.
    const ViewPose pose{body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw};
    const Ray ray = MakeViewRay(pose, body->position.Tile());
    RayHit hit;
    if (!level.RayCast(ray, kCrosshairReach, hit, MakeQueryFilter(body->id, QueryMode::SolidOrLiving))) return nullptr;
    auto* creature = dynamic_cast<CreatureEntity*>(level.FindEntity(hit.id));
    if (creature == nullptr || creature->retired || creature->health <= 0 || !IsHostileKind(creature->kind))
        return nullptr;
    // A creature behind a hill is not under the crosshair, whatever the ray
    // found: no point along the way may lie below the ground.
    for (int i = 0;; ++i) {
        // Each distance is computed from i, so rounding does not build up. A hit at 0.5 is tested
        // at 0.1, 0.25 and 0.4; at the full reach of 50 that makes about 333 samples.
        const float d = 0.1f + 0.15f * static_cast<float>(i);
        // Written as a negated comparison so that a distance that is not a number also ends the
        // loop.
        if (!(d < hit.distance)) break;
        WorldPosition p{ray.tile.x, ray.tile.z, ray.originX + ray.dirX * d, ray.originY + ray.dirY * d,
                        ray.originZ + ray.dirZ * d};
        // A sample may have run past the tile's edge; normalising moves it to the right tile
        // before the ground height is read.
        p.Normalize();
        // A world without a height function counts as flat ground at 0.
        const float ground = level.groundHeight ? level.groundHeight(p) : 0.0f;
        if (ground > p.localY) return nullptr;
    }
    return creature;
}

}  // namespace vantrel
