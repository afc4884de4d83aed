/*
 * Inspects a running game session and puts each broken rule it finds into words, with empty text
 * meaning that nothing was found. Some checks compare the session's lists of entity ids with the
 * bodies that really stand in the outdoor World or the current interior, others compare the
 * player's body, the resident tiles or the leftovers of a journey with what the game's own rules
 * allow. The largest takes a capture through serialising, parsing, validating and, on request,
 * building a second session from it, and stops at the first stage that fails. The small text
 * helpers are shared by all of these, so one report reads like another. Two memory readings at the
 * end stand apart and need no session.
 */
#include "tools/session_monkey/monkey_checks.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers through these predefined macros. The name defined here makes
// LiveHeapMiB ask the sanitizer's allocator instead of the C library's.
#define VANTREL_MONKEY_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang answers through __has_feature instead. The test sits in its own nested #if because a
// preprocessor without __has_feature could not parse the call, even behind a defined() on the same
// line.
#define VANTREL_MONKEY_SANITIZED_HEAP 1
#endif
#endif
#ifdef VANTREL_MONKEY_SANITIZED_HEAP
// The sanitizer runtimes' allocator statistics (GCC ships no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "actors/creatures/creature_entity.h"
#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "actors/player/weapon_projectile.h"
#include "core/world/world_item_entity.h"
#include "rules/magic/spell_effects.h"
#include "save/reader/save_reader.h"
#include "save/writer/save_writer.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"
#include "town/survival/effect_end_timers.h"

namespace vantrel {

namespace {

// Caps how many problems one heading quotes. The total goes on counting past it, so a mass failure
// stays readable and its size is still known.
constexpr size_t kNamedOffenders = 4;
constexpr uint8_t kHumanKind = 3;  // a townsperson's creature-state kind

// The text is more than decoration: CheckEntityAccounts compares an owner's label with "tile "
// plus this text, so both sides have to be built here.
std::string TileText(TileCoord tile) { return "(" + std::to_string(tile.x) + "," + std::to_string(tile.z) + ")"; }

// Describes an entity by what its concrete class can tell, for instance "entity 12 type 3 person 7
// role 2 at tile (1,-2)". An entity that is neither a person nor a creature gets just the id,
// type, definition and tile.
std::string EntityText(const Entity& e) {
    std::string text = "entity " + std::to_string(e.id) + " type " + std::to_string(static_cast<int>(e.type));
    if (!e.definitionId.empty()) text += " '" + e.definitionId + "'";
    if (const auto* human = dynamic_cast<const HumanEntity*>(&e)) {
        text += " person " + std::to_string(human->identity.id) + " role " + std::to_string(human->identity.role);
    } else if (const auto* creature = dynamic_cast<const CreatureEntity*>(&e)) {
        text += " creature key " + std::to_string(creature->key);
    }
    return text + " at tile " + TileText(e.position.Tile());
}

// The first few problems and how many there were in all.
class Findings {
public:
    // The count grows even when the line itself is dropped, which is what lets Text report the
    // true total.
    void Add(const std::string& line) {
        if (lines_.size() < kNamedOffenders) lines_.push_back(line);
        ++count_;
    }
    // Empty text stands for no problem, and callers test for just that. Six added lines come out
    // as "what: 6; a; b; c; d", the last two counted but not quoted.
    std::string Text(const std::string& what) const {
        if (count_ == 0) return {};
        std::string text = what + ": " + std::to_string(count_);
        for (const std::string& line : lines_) text += "; " + line;
        return text;
    }
    size_t Count() const { return count_; }

private:
    std::vector<std::string> lines_;
    size_t count_ = 0;
};

// Two live bodies for one actor, item, horse: the key each kind of body
// carries that no other live body of the level may share.
void FindDuplicateBodies(const World& level, Findings& found) {
    // The first half of the key is the kind of body, so equal numbers of different kinds do not
    // clash: person 7 is {1,7} and horse 7 is {4,7}. The value is the first body seen with that
    // key.
    std::map<std::pair<int, uint64_t>, EntityID> seen;
    for (const auto& entity : level.Entities()) {
        if (entity == nullptr || entity->retired) continue;
        std::pair<int, uint64_t> key{0, 0};
        if (const auto* human = dynamic_cast<const HumanEntity*>(entity.get())) {
            key = {1, human->identity.id};
        } else if (const auto* creature = dynamic_cast<const CreatureEntity*>(entity.get())) {
            key = {2, creature->key};
        } else if (const auto* item = dynamic_cast<const WorldItemEntity*>(entity.get())) {
            key = {3, item->ItemInstanceId()};
        } else if (const auto* horse = dynamic_cast<const HorseEntity*>(entity.get())) {
            key = {4, horse->horseId};
        }
        // Zero means either a kind of entity with no such key or a body that carries none. Without
        // this skip all of those would count as copies of one another.
        if (key.second == 0) continue;
        const auto [at, added] = seen.emplace(key, entity->id);
        // emplace leaves the first body in place, so each later one is reported against it: bodies
        // 10, 11 and 12 of one person give two findings, both naming entity 10.
        if (!added) found.Add("two bodies: " + EntityText(*entity) + " and entity " + std::to_string(at->second));
    }
}

// An id a session list keeps for the level: it must name a live entity.
void ExpectLive(const World& level, EntityID id, const std::string& owner, Findings& found) {
    // Id 0 means that nothing is named and passes. A caller for whom an empty id is itself wrong
    // has to test for it separately, as is done for the player.
    if (id != 0 && level.FindEntity(id) == nullptr) {
        found.Add(owner + " names entity " + std::to_string(id) + ", which is not live");
    }
}

// Needs a current interior, since it is dereferenced at once. The lists under game.level are
// looked up in the interior's world here, while CheckEntityAccounts looks the people among them up
// in the outdoor World when there is no interior.
void CheckInterior(const GameSession& game, Findings& found) {
    const InteriorSpace& space = *game.currentInterior;
    const World& level = space.world;
    ExpectLive(level, space.playerId, "the interior's player", found);
    // ExpectLive lets id 0 through, so a body that was never set is caught here.
    if (space.playerId == 0) found.Add("the interior has no player body");
    for (const auto& [key, id] : game.level.trackedHumans) ExpectLive(level, id, "person " + std::to_string(key), found);
    for (const auto& [key, id] : game.level.trackedCreatures)
        ExpectLive(level, id, "encounter " + std::to_string(key), found);
    for (const auto& [item, id] : game.level.liveWorldItems)
        ExpectLive(level, id, "interior item " + std::to_string(item), found);
    FindDuplicateBodies(level, found);
}

// Keeps the tile and the offset within it apart. Three decimals are shown, so two positions that
// differ by less can print alike although the comparison that led here found them unequal.
std::string PositionText(const WorldPosition& p) {
    char text[160];
    std::snprintf(text, sizeof text, "(%lld,%lld %.3f,%.3f,%.3f)", static_cast<long long>(p.tileX),
                  static_cast<long long>(p.tileZ), static_cast<double>(p.localX), static_cast<double>(p.localY),
                  static_cast<double>(p.localZ));
    return text;
}

// The first records of two creature lists that differ, field by field.
std::string CreatureStateDifference(const std::vector<CreatureStateRecord>& was,
                                    const std::vector<CreatureStateRecord>& now) {
    // Records are matched by index, not by key, and the loop runs over the longer list. The
    // lengths are reported only when the shared front part is equal: lists of 3 and 5 whose first
    // three records agree end at i = 3 with "lists of 3 and 5 records".
    for (size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
        if (i >= was.size() || i >= now.size()) return "; lists of " + std::to_string(was.size()) + " and " +
                                                       std::to_string(now.size()) + " records";
        const CreatureStateRecord& a = was[i];
        const CreatureStateRecord& b = now[i];
        // The record's own equality decides whether there is a difference, and the tests below
        // just name it. A difference that none of them covers leaves the text ending at the colon.
        if (a == b) continue;
        std::string text = "; record " + std::to_string(i) + " key " + std::to_string(a.key) + " kind " +
                           std::to_string(a.kind) + ":";
        if (a.key != b.key) text += " key " + std::to_string(b.key);
        if (!(a.position == b.position)) text += " position " + PositionText(a.position) + " -> " + PositionText(b.position);
        if (a.yaw != b.yaw) text += " yaw " + std::to_string(a.yaw) + " -> " + std::to_string(b.yaw);
        if (a.health != b.health) text += " health " + std::to_string(a.health) + " -> " + std::to_string(b.health);
        // Kind and id are printed as one pair, since an id says little without its kind: "space
        // 0/0 -> 1/42" is a move from outdoors into building 42.
        if (a.spaceId != b.spaceId || a.spaceKind != b.spaceKind) {
            text += " space " + std::to_string(a.spaceKind) + "/" + std::to_string(a.spaceId) + " -> " +
                    std::to_string(b.spaceKind) + "/" + std::to_string(b.spaceId);
        }
        if (a.level != b.level) text += " level " + std::to_string(a.level) + " -> " + std::to_string(b.level);
        if (a.strengthPercentage != b.strengthPercentage) text += " strength";
        if (a.slot != b.slot || a.homeBuilding != b.homeBuilding || a.dungeonId != b.dungeonId ||
            a.dungeonEncounterNumber != b.dungeonEncounterNumber) {
            text += " identity";
        }
        return text;
    }
    return {};
}

// Walks by index like CreatureStateDifference and stops at the first mismatch, but prints both
// placements whole, so the reader has to spot which of key, position or yaw moved.
std::string PlacementDifference(const std::vector<CreaturePlacement>& was, const std::vector<CreaturePlacement>& now) {
    for (size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
        if (i >= was.size() || i >= now.size()) return "; lists of " + std::to_string(was.size()) + " and " +
                                                       std::to_string(now.size()) + " placements";
        if (was[i] == now[i]) continue;
        return "; placement " + std::to_string(i) + " key " + std::to_string(was[i].key) + ": " +
               PositionText(was[i].position) + " yaw " + std::to_string(was[i].yaw) + " -> key " +
               std::to_string(now[i].key) + " " + PositionText(now[i].position) + " yaw " + std::to_string(now[i].yaw);
    }
    return {};
}

// The first world item that differs, with where each capture has it.
std::string WorldItemDifference(const std::vector<WorldItemRecord>& was, const std::vector<WorldItemRecord>& now) {
    // A record lost near the front shows up as a changed one, because the rest shift down: items
    // 5, 6, 7 against 6, 7 give "world item 5 ... -> 6" at index 0, not a remark about the
    // lengths.
    for (size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
        if (i >= was.size() || i >= now.size())
            return "; lists of " + std::to_string(was.size()) + " and " + std::to_string(now.size()) + " world items";
        if (was[i] == now[i]) continue;
        return "; world item " + std::to_string(was[i].id) + " in space " + std::to_string(was[i].spaceKey) + " " +
               PositionText(was[i].position) + " -> " + std::to_string(now[i].id) + " in space " +
               std::to_string(now[i].spaceKey) + " " + PositionText(now[i].position);
    }
    return {};
}

// The parts of two refinement states that differ, by name.
std::string RefinementDifference(const RefinementState& was, const RefinementState& now) {
    std::string text;
// The member path is both compared and turned into the printed name, so a part is reported under
// the name it has in the source. A part left off the list below is not compared here.
#define VANTREL_MONKEY_PART(part) \
    if (!(was.part == now.part)) text += " " #part;
    VANTREL_MONKEY_PART(values.migrated) VANTREL_MONKEY_PART(values.allySeconds)
    VANTREL_MONKEY_PART(values.allyStrength) VANTREL_MONKEY_PART(values.merchantRestock)
    VANTREL_MONKEY_PART(values.chestRenewal) VANTREL_MONKEY_PART(values.flowerRegrowth)
    VANTREL_MONKEY_PART(values.dungeonVisits) VANTREL_MONKEY_PART(values.storedQuantities)
    VANTREL_MONKEY_PART(values.contractSiteRenewals) VANTREL_MONKEY_PART(values.jail)
    VANTREL_MONKEY_PART(values.effectTimers.timers) VANTREL_MONKEY_PART(signs) VANTREL_MONKEY_PART(standing)
    VANTREL_MONKEY_PART(horse) VANTREL_MONKEY_PART(discovery) VANTREL_MONKEY_PART(camps)
    VANTREL_MONKEY_PART(stance) VANTREL_MONKEY_PART(breathAndUtility) VANTREL_MONKEY_PART(verticalSpeed)
    VANTREL_MONKEY_PART(levitationTimer) VANTREL_MONKEY_PART(slowfallTimer) VANTREL_MONKEY_PART(alarmTimer)
    VANTREL_MONKEY_PART(alarmBuilding) VANTREL_MONKEY_PART(alarmSettlement) VANTREL_MONKEY_PART(actorVitals)
    VANTREL_MONKEY_PART(dispatchedGuards) VANTREL_MONKEY_PART(fleeingCivilians)
    VANTREL_MONKEY_PART(civilianAppearances)
#undef VANTREL_MONKEY_PART
    if (text.empty()) return {};
    // Where the two texts part, with a little of each.
    const std::string a = RefinementState::WriteText(was);
    // Both states are written as text because the parts above have many different types, and one
    // text excerpt can show a change in whichever of them it is.
    const std::string b = RefinementState::WriteText(now);
    // Ends as the index of the first differing character, or as the shorter length when one text
    // is the beginning of the other.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // Starts the excerpt 40 characters early for context: a split at 100 quotes from 60, one at 10
    // quotes from 0, where a plain subtraction would wrap round. The start is never past the end
    // of either text, which substr requires.
    const size_t from = at > 40 ? at - 40 : 0;
    return "; refinement parts:" + text + "; at character " + std::to_string(at) + " \"" + a.substr(from, 120) +
           "\" became \"" + b.substr(from, 120) + "\"";
}

}  // namespace

// Works in an order that matters. The streamer's lists give each entity an owner, those owners and
// the session's own lists together become the roots, and only when the roots are complete can a
// live entity be called an orphan. Each kind of problem has its own Findings, so a flood of one
// does not crowd out the others.
std::string CheckEntityAccounts(const GameSession& game) {
    const World& world = game.world;
    const TileStreamer& streamer = game.streamer;
    const bool outdoors = game.currentInterior == nullptr;
    Findings listed;   // tiles and sites: each entity on one list, each listed entity live
    Findings stale;    // session lists naming what is gone
    Findings orphans;  // live entities nobody accounts for
    Findings bodies;   // two bodies for one thing
    Findings items;    // shown items off their tile

    // Maps an entity to the label of the first list that named it. The shown items further down
    // are checked against these labels.
    std::unordered_map<EntityID, std::string> owner;
    // Ownership is exclusive: a second list naming the same entity is a finding that gives both
    // labels. Unlike root below, it makes no exception for id 0, so a zero in a streamer list is
    // reported when no such entity is live.
    const auto own = [&](EntityID id, const std::string& by) {
        const auto [at, added] = owner.emplace(id, by);
        if (!added) listed.Add("entity " + std::to_string(id) + " listed by " + at->second + " and " + by);
        if (world.FindEntity(id) == nullptr) {
            listed.Add(by + " lists entity " + std::to_string(id) + ", which is not live");
        }
    };
    for (const auto& [coord, tile] : streamer.ResidentTiles()) {
        for (EntityID id : tile.entityIds) own(id, "tile " + TileText(coord));
    }
    for (const auto& [index, id] : streamer.BuildingEntities()) own(id, "building " + std::to_string(index));
    for (const auto& [index, id] : streamer.LampEntities()) own(id, "lamp " + std::to_string(index));
    for (const auto& [index, id] : streamer.DungeonEntities()) own(id, "dungeon " + std::to_string(index));

    std::set<EntityID> roots;
    for (const auto& [id, by] : owner) roots.insert(id);
    // Being a root is not exclusive. A session list may name an entity that a tile already owns,
    // and the set simply takes it once.
    const auto root = [&](EntityID id, const std::string& by) {
        if (id == 0) return;
        ExpectLive(world, id, by, stale);
        roots.insert(id);
    };
    root(game.playerId, "the player");
    if (game.playerId == 0) stale.Add("the outdoor World has no player body");
    for (const auto& [horse, id] : game.horseRiding.entities) root(id, "horse " + std::to_string(horse));
    // These are the outdoor creatures, kept apart from those under game.level, so they are checked
    // against the outdoor World even while the player is inside.
    for (const auto& [key, id] : game.trackedCreatures) root(id, "creature " + std::to_string(key));
    // Inside, the level's people live in the interior's world. Looking their ids up in the outdoor
    // World would report them as gone or match them to unrelated entities.
    if (outdoors) {
        for (const auto& [key, id] : game.level.trackedHumans) root(id, "person " + std::to_string(key));
        for (const auto& [key, id] : game.lanReplicas) root(id, "replica " + std::to_string(key));
    }
    for (const auto& [key, id] : game.dispatchedEntities) root(id, "guard on the way " + std::to_string(key));
    for (const auto& [camp, id] : game.campsiteBeds) root(id, "campsite " + std::to_string(camp));
    // The ally lives in the space it was called in; inside, that is the
    // current interior, whose entities are not accounted here.
    if (game.ally.Exists() &&
        (game.currentInterior == nullptr || game.currentInterior->world.FindEntity(game.ally.id) == nullptr)) {
        // An ally that stayed outdoors while the player is inside still has to become a root, or
        // it would be reported as an orphan.
        if (game.world.FindEntity(game.ally.id) != nullptr) {
            root(game.ally.id, "the ally");
        } else {
            stale.Add("the ally names entity " + std::to_string(game.ally.id) +
                      ", live neither outdoors nor in the current interior");
        }
    }

    // A shown item has to agree in three places: its record, the resident tile under the record's
    // position, and that tile's entity list.
    for (const auto& [item, id] : game.liveWorldItems) {
        const auto record = game.worldItems.find(item);
        if (record == game.worldItems.end()) {
            items.Add("shown item " + std::to_string(item) + " has no record");
            continue;
        }
        const ResidentTile* tile = streamer.FindResidentTile(record->second.position.Tile());
        const auto by = owner.find(id);
        // The comparison is on the label, so it is not enough that some list owns the entity. An
        // item whose record moved to tile (3,5) while tile (3,4) still lists its entity is
        // reported.
        if (tile == nullptr || by == owner.end() || by->second != "tile " + TileText(record->second.position.Tile())) {
            items.Add("shown item " + std::to_string(item) + " (entity " + std::to_string(id) + ") is not on its tile " +
                      TileText(record->second.position.Tile()));
        }
    }

    for (const auto& entity : world.Entities()) {
        if (entity == nullptr || entity->retired || entity->type == EntityType::Other) continue;
        // Climbs the parents until a root is met, so a part counts as accounted for through its
        // owner: entity 30 under 20 under 10 is fine when 10 is a root. The climb fails at an
        // entity with no parent that is not a root, or at a parent that is no longer live.
        const Entity* at = entity.get();
        while (at != nullptr && roots.count(at->id) == 0 && at->parentId != 0) at = world.FindEntity(at->parentId);
        // Names the entity the climb began from, not the place where it stopped.
        if (at == nullptr || roots.count(at->id) == 0) orphans.Add(EntityText(*entity));
    }
    FindDuplicateBodies(world, bodies);

    Findings inside;
    if (!outdoors) CheckInterior(game, inside);

    std::string text;
    // Headings without findings give empty text and are skipped, so the joined result is empty
    // exactly when every check passed.
    for (const std::string& part : {listed.Text("tile and site lists"), stale.Text("stale session lists"),
                                    orphans.Text("orphan entities"), bodies.Text("duplicate bodies"),
                                    items.Text("shown items off their tile"), inside.Text("the interior")}) {
        if (part.empty()) continue;
        if (!text.empty()) text += " | ";
        text += part;
    }
    return text;
}

// Meant for the moment right after a journey, when nothing of the player's fight may have come
// along. During ordinary play a flying arrow or a called ally would be reported just the same.
std::string CheckSpaceChange(const GameSession& game) {
    const auto projectiles = [](const World& level) {
        size_t count = 0;
        for (const auto& entity : level.Entities()) {
            if (entity != nullptr && !entity->retired && dynamic_cast<const WeaponProjectile*>(entity.get()) != nullptr) {
                ++count;
            }
        }
        return count;
    };
    std::string text;
    // The outdoor World is counted even when the player has just gone inside, since a projectile
    // left behind there is as much a leftover as one in the new space.
    const size_t outdoors = projectiles(game.world);
    const size_t here = game.currentInterior != nullptr ? projectiles(game.currentInterior->world) : 0;
    if (outdoors + here > 0) {
        text += std::to_string(outdoors) + " of the player's arrows or bolts outdoors and " + std::to_string(here) +
                " inside; ";
    }
    if (!game.combat.pendingSpellEffects.empty()) text += "a cast's bolt still waits to be released; ";
    if (game.ally.Exists()) text += "the spirit ally is still there; ";
    if (text.empty()) return {};
    const SpaceKey key = game.CurrentSpaceKey();
    // Each part above ends in "; ", and the last two characters are cut here. A new part has to
    // end the same way or its own text is clipped.
    return "after the change of space to " + std::string(key.kind == 0 ? "outdoors" : key.kind == 1 ? "a building" : "a dungeon") +
           ": " + text.substr(0, text.size() - 2);
}

// Inside, the space itself decides whether it holds the body; outdoors only sinking below the
// ground counts, so a jump or a stand on something high passes.
std::string CheckBodyInSpace(const GameSession& game) {
    // Feet this little under the ground are rounding, not a way beneath it.
    constexpr float kGroundTolerance = 0.05f;
    if (game.currentInterior != nullptr) {
        const InteriorSpace& space = *game.currentInterior;
        const Entity* body = space.world.FindEntity(space.playerId);
        // A missing body is not a finding here, because CheckEntityAccounts already reports it.
        if (body == nullptr || space.HoldsBody(body->position, body->scale.y)) return {};
        const WorldPosition& p = body->position;
        // A layout is present for a dungeon and absent for a building, and the same test picks the
        // floor plan and the ceiling below.
        const std::string what = space.layout != nullptr
                                     ? "dungeon " + std::to_string(space.interior.id) + " (kind " +
                                           std::to_string(space.layout->style) + ", layout version " +
                                           std::to_string(space.layout->version) + ")"
                                     : "building " + std::to_string(space.interior.id);
        // Tells the two ways out apart: "no" means the body left the plan sideways, "yes" means it
        // stands over the plan but at a height the space does not allow.
        const bool over = space.layout != nullptr ? space.layout->ContainsPoint(p)
                                                  : space.interior.ContainsSquare(p.localX, p.localZ, 0.0f);
        char text[256];
        std::snprintf(text, sizeof text,
                      "the player's body (top %.3f, height %.3f) at %s is outside %s: over its floor plan %s, "
                      "floor %.3f",
                      static_cast<double>(p.localY), static_cast<double>(body->scale.y), PositionText(p).c_str(),
                      what.c_str(), over ? "yes" : "no", static_cast<double>(space.FloorAt(p)));
        std::string line = text;
        if (space.layout != nullptr) {
            line += ", ceiling " + std::to_string(space.layout->CeilingHeightAt(p)) + " above it";
        }
        return line;
    }
    const Entity* body = game.world.FindEntity(game.playerId);
    if (body == nullptr || !game.world.groundHeight) return {};
    WorldPosition feet = body->position;
    // The body's position is its top, so the feet lie one body height lower.
    feet.localY -= body->scale.y;
    const float ground = game.world.groundHeight(feet);
    // Has to come before the comparison, which a height of positive infinity would pass.
    if (!std::isfinite(feet.localY)) return "the player's body has no finite height";
    // With the ground at 10.00, feet at 9.96 pass and feet at 9.90 are reported as 0.100 under.
    if (feet.localY >= ground - kGroundTolerance) return {};
    char text[200];
    std::snprintf(text, sizeof text, "the player's feet at %s are %.3f under the ground outdoors",
                  PositionText(feet).c_str(), static_cast<double>(ground - feet.localY));
    return text;
}

// Asks for exact equality between the tiles the streamer wants around the player and those it has,
// so it also reports while tiles are still arriving. The streamer computes the wanted list itself,
// which keeps the two from following different rules.
std::string CheckResidency(const GameSession& game) {
    const TileStreamer& streamer = game.streamer;
    const Entity* body = game.world.FindEntity(game.playerId);
    if (body == nullptr) return "the outdoor World has no player body";
    std::vector<TileCoord> wantedList;
    if (!streamer.ComputeWantedTiles(body->position, wantedList)) return "the wanted tiles overflow";
    // Sets make the order in which tiles were listed or loaded irrelevant, and they put the tiles
    // in the report in a steady order.
    std::set<std::pair<int64_t, int64_t>> wanted;
    for (const TileCoord& tile : wantedList) wanted.insert({tile.x, tile.z});
    std::set<std::pair<int64_t, int64_t>> resident;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) resident.insert({coord.x, coord.z});
    if (wanted == resident) return {};
    std::string missing;
    std::string extra;
    for (const auto& tile : wanted) {
        if (resident.count(tile) == 0) missing += " " + TileText({tile.first, tile.second});
    }
    for (const auto& tile : resident) {
        if (wanted.count(tile) == 0) extra += " " + TileText({tile.first, tile.second});
    }
    // With (0,0) and (0,1) wanted but (0,0) and (1,0) resident, it reads "missing (0,1); not
    // wanted (1,0)". Held back tiles are counted for the reader but not excused.
    return "player at tile " + TileText(body->position.Tile()) + ": " + std::to_string(resident.size()) +
           " resident, " + std::to_string(wanted.size()) + " wanted, " +
           std::to_string(streamer.HeldBackTiles().size()) + " held back; missing" + (missing.empty() ? " none" : missing) + "; not wanted" + (extra.empty() ? " none" : extra);
}

// Each stage relies on the one before, so the first failure ends the check with its reason in
// `failure`. After the parse, the stages work on `parsed` rather than on the first capture,
// because that is what a load would get.
CaptureCheck CheckCapture(GameSession& game, const ObjectDefinitionRegistry& objects, const ItemRegistry& items,
                          bool rebuild) {
    CaptureCheck check;
    SavedGame captured;
    game.CaptureSavedGame(captured);
    std::vector<uint8_t> bytes;
    std::string message;
    if (!SerializeSavedGame(captured, bytes, message, items)) {
        check.failure = "the capture does not serialise: " + message;
        return check;
    }
    check.bytes = bytes.size();
    SavedGame parsed;
    if (!ParseSavedGame(bytes, parsed, message, items)) {
        check.failure = "the serialised capture does not parse: " + message;
        return check;
    }
    if (!parsed.Validate(message, items)) {
        check.failure = "the parsed capture does not validate: " + message;
        return check;
    }
    std::vector<uint8_t> again;
    // Comparing bytes catches a value that changed on its way through the parser without listing
    // fields here. It relies on the writer giving the same bytes for the same game.
    if (!SerializeSavedGame(parsed, again, message, items) || again != bytes) {
        check.failure = "the parsed capture serialises to other bytes" + (message.empty() ? "" : ": " + message);
        return check;
    }
    // The loader's own placement check, on the running game: a load stands
    // the player where the capture has them.
    const GameSession::SavedSpotVerdict spot = game.JudgeSavedPlayerSpot(parsed);
    // A spot that the loader would shift counts as a failure too, not just one it refuses, since
    // the player would wake somewhere other than where they saved.
    if (spot.kind != GameSession::SavedSpotVerdict::Kept) {
        const std::string verdict = spot.kind == GameSession::SavedSpotVerdict::Refused
                                        ? "refuses the player's spot (" + spot.message + ")"
                                        : "moves the player away from the saved spot";
        const char* space = parsed.spaceKind == 0 ? "outdoors" : parsed.spaceKind == 1 ? "a building" : "a dungeon";
        check.failure = "the loader's placement check " + verdict + ": " + PositionText(parsed.playerPosition) +
                        " in " + space + ", eye " + std::to_string(parsed.refinement.stance.eyeHeight);
        if (game.currentInterior != nullptr) {
            check.failure += game.currentInterior->ContainsPosition(parsed.playerPosition)
                                 ? ", inside the space's plan"
                                 : ", outside the space's plan";
        }
        return check;
    }
    // A rebuild constructs a whole second session, so the caller decides when to pay for it.
    // Leaving here keeps `rebuilt` false with no failure, which means not tried.
    if (!rebuild) return check;

    // The tiles the saved game held: a rebuild streams the whole neighbourhood
    // at once, so a save made while it was still streaming in gains the wild
    // creatures of the tiles that had not arrived yet.
    std::set<std::pair<int64_t, int64_t>> heldTiles;
    for (const auto& [coord, tile] : game.streamer.ResidentTiles()) heldTiles.insert({coord.x, coord.z});

    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> rebuiltBytes;
    SavedGame recaptured;
    bool allyDismissed = false;
    // Constructing a session can throw, and that becomes a finding instead of ending the run. The
    // rebuilt session lives only inside this block, so whatever is needed later is copied out of
    // it first.
    try {
        GameSession rebuilt(objects, parsed, {}, items, true, true, false);
        rebuilt.CaptureSavedGame(recaptured);
        // rfind with position 0 is a test for a beginning. It depends on the wording of the game's
        // own message: if that text changes, a dismissed ally shows up as a difference in the
        // refinement.
        allyDismissed = rebuilt.combatMessage.rfind("Saved ally dismissed: no safe space", 0) == 0;
    } catch (const std::exception& e) {
        check.failure = std::string("the capture does not build a session: ") + e.what();
        return check;
    }
    // Read after the block has closed, so the time covers building the session, capturing it again
    // and tearing it down.
    check.rebuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A living townsperson comes back at its own spot (only a corpse lies
    // where it fell) and a wild creature at its spawn point, while their
    // records keep where they last stood. The only other change a rebuild
    // may make: a placement the saved game lacks, of a wild creature standing
    // on a tile the saved game did not hold yet.
    std::map<uint64_t, const CreaturePlacement*> stood;
    for (const CreaturePlacement& placement : parsed.creaturePlacements) stood.emplace(placement.key, &placement);
    // Both conditions are needed. A new placement with key 9 on a tile the saved game did not hold
    // is dropped, while the same placement on a held tile stays and makes the captures differ.
    std::erase_if(recaptured.creaturePlacements, [&](const CreaturePlacement& placement) {
        const TileCoord tile = placement.position.Tile();
        return stood.count(placement.key) == 0 && heldTiles.count({tile.x, tile.z}) == 0;
    });
    // Just the position and yaw are taken from the save, so any other change in a placement still
    // counts. A placement with no saved partner is left alone, so that it shows up as a
    // difference.
    for (CreaturePlacement& placement : recaptured.creaturePlacements) {
        const auto was = stood.find(placement.key);
        if (was == stood.end()) continue;
        placement.position = was->second->position;
        placement.yaw = was->second->yaw;
    }
    // A saved spirit ally comes back only where the summon finds room beside
    // the player, by the same rule as a cast; where it finds none the load
    // dismisses it, as it tells the player. The wolf that had followed the
    // player there is no reason to fail the rebuild.
    if (allyDismissed) {
        recaptured.refinement.values.allySeconds = parsed.refinement.values.allySeconds;
        recaptured.refinement.values.allyStrength = parsed.refinement.values.allyStrength;
        // Does nothing when the summon effect has no timer slot. Otherwise the timer and its ready
        // mark are put back together with the ally's seconds and strength above.
        if (const std::optional<size_t> summon = EffectEndTimers::IndexOf(kEffectKindSummon)) {
            recaptured.refinement.values.effectTimers.timers[*summon] =
                parsed.refinement.values.effectTimers.timers[*summon];
            recaptured.refinement.values.effectTimers.ready[*summon] =
                parsed.refinement.values.effectTimers.ready[*summon];
        }
    }
    // Like `stood`, this holds pointers into `parsed`, so those lists must not change while the
    // maps are in use.
    std::map<uint64_t, const CreatureStateRecord*> before;
    for (const CreatureStateRecord& record : parsed.creatureStates) before.emplace(record.key, &record);
    for (CreatureStateRecord& record : recaptured.creatureStates) {
        const auto was = before.find(record.key);
        // The person must be alive in both captures. A corpse has to stay where it fell, so its
        // position is still compared, and someone who died or revived during the rebuild keeps
        // every difference.
        if (record.kind == kHumanKind && record.health > 0 && was != before.end() && was->second->health > 0) {
            record.position = was->second->position;
        }
    }
    // Comes after the allowed changes have been evened out, so whatever still differs in the bytes
    // is a real finding.
    if (!SerializeSavedGame(recaptured, rebuiltBytes, message, items)) {
        check.failure = "the rebuilt session's capture does not serialise: " + message;
        return check;
    }
    // The bytes give the verdict, and the field comparison just explains it. When no listed field
    // differs, the report says "byte order".
    if (rebuiltBytes != bytes) {
        std::string fields;
#define VANTREL_MONKEY_COMPARE(field) \
    if (!(recaptured.field == parsed.field)) fields += " " #field;
        VANTREL_MONKEY_COMPARE(playerPosition) VANTREL_MONKEY_COMPARE(playerYaw) VANTREL_MONKEY_COMPARE(playerPitch)
        VANTREL_MONKEY_COMPARE(spaceKind) VANTREL_MONKEY_COMPARE(spaceId) VANTREL_MONKEY_COMPARE(worldState)
        VANTREL_MONKEY_COMPARE(creaturePlacements) VANTREL_MONKEY_COMPARE(creatureStates)
        VANTREL_MONKEY_COMPARE(containers) VANTREL_MONKEY_COMPARE(items) VANTREL_MONKEY_COMPARE(inventory)
        VANTREL_MONKEY_COMPARE(worldItems) VANTREL_MONKEY_COMPARE(equipment) VANTREL_MONKEY_COMPARE(vitals)
        VANTREL_MONKEY_COMPARE(character) VANTREL_MONKEY_COMPARE(hasCharacter) VANTREL_MONKEY_COMPARE(spellbook)
        VANTREL_MONKEY_COMPARE(selectedSpell) VANTREL_MONKEY_COMPARE(weaponDrawn) VANTREL_MONKEY_COMPARE(clockDay)
        VANTREL_MONKEY_COMPARE(clockSecond) VANTREL_MONKEY_COMPARE(economy) VANTREL_MONKEY_COMPARE(quests)
        VANTREL_MONKEY_COMPARE(refinement) VANTREL_MONKEY_COMPARE(factionMembership)
        VANTREL_MONKEY_COMPARE(nextItemId)
#undef VANTREL_MONKEY_COMPARE
        if (!(recaptured.playerPosition == parsed.playerPosition)) {
            const auto where = [](const WorldPosition& p) {
                char text[96];
                std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", p.WorldX(), static_cast<double>(p.localY),
                              p.WorldZ());
                return std::string(text);
            };
            fields += " (saved at " + where(parsed.playerPosition) + ", rebuilt at " +
                      where(recaptured.playerPosition) + ")";
        }
        // The saved side is passed first to each helper, so their arrows read from saved to
        // rebuilt. Helpers whose lists agree add nothing.
        check.failure = "the rebuilt session's capture differs (" + std::to_string(rebuiltBytes.size()) + " bytes, not " +
                        std::to_string(bytes.size()) + "):" + (fields.empty() ? std::string(" byte order") : fields) +
                        CreatureStateDifference(parsed.creatureStates, recaptured.creatureStates) +
                        RefinementDifference(parsed.refinement, recaptured.refinement) +
                        PlacementDifference(parsed.creaturePlacements, recaptured.creaturePlacements) +
                        WorldItemDifference(parsed.worldItems, recaptured.worldItems);
        return check;
    }
    // Reached only when the rebuilt capture matched byte for byte, so `rebuilt` means tried and
    // equal.
    check.rebuilt = true;
    return check;
}

// The first two numbers in statm are the total and the resident size, both in pages: 25600
// resident pages of 4096 bytes are 100 MiB. A result of 0 means that the file could not be read.
double ResidentMemoryMiB() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    if (!(statm >> size >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double LiveHeapMiB() {
#ifdef VANTREL_MONKEY_SANITIZED_HEAP
    // A sanitizer replaces malloc with its own allocator, so the C library's statistics would miss
    // the program's allocations.
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks are mapped on their own and are not part of uordblks, so hblkhd has to be
    // added. mallinfo2 counts in size_t, where the older mallinfo used int and wrapped on large
    // heaps.
    const struct mallinfo2 info = mallinfo2();
    const double bytes = static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
#endif
    return bytes / (1024.0 * 1024.0);
}

}  // namespace vantrel
