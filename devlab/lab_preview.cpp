/*
 * Places a frozen specimen of the selected creature type near the player, dresses it, animates it
 * and takes it away again. The look comes from a real creature, horse or human that is built for
 * the purpose, copied from and dropped, so the specimen itself has none of their behaviour. The
 * Lab state remembers the specimen by entity id together with its space and game serial, and
 * ClearPreview needs all three to match before it retires anything. InspectTarget works the other
 * way round and sets the Lab's selection from the creature under the crosshair.
 */
#include "devlab/lab_preview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "actors/art/character_art_registry.h"
#include "actors/creatures/creature_entity.h"
#include "actors/creatures/creature_kind.h"
#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/interaction.h"
#include "core/world/query_filter.h"
#include "devlab/lab_appearance_sets.h"
#include "devlab/lab_state.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"

namespace vantrel::Lab {
namespace {

constexpr float kMaxAnimationStep = 0.1f;  // seconds per frame
constexpr int32_t kDeadState = 3;
constexpr float kBatHover = 1.9f;
constexpr std::string_view kCivilianPrefix = "civilian/";
constexpr float kInspectReach = 40.0f;
constexpr float kSideTurn = 0.55f;

// Specimens are found by their class, not by a remembered id. The ids are gathered first so that
// the walk over the entities is finished before any of them is retired.
void RemovePreviewsFrom(World& level) {
    std::vector<EntityID> specimens;
    for (const auto& entity : level.Entities())
        if (entity && !entity->retired && dynamic_cast<const Preview*>(entity.get()) != nullptr)
            specimens.push_back(entity->id);
    for (const EntityID id : specimens) level.RetireEntity(id);
    level.PurgeRetired();
}

// The body a row's creatures are built as, for its look only.
std::unique_ptr<Entity> LookSource(const CreatureTuningType& row, GameSession& game, const WorldPosition& position) {
    World& level = game.CurrentWorld();
    const EntityID owner = game.ActivePlayerEntityId();
    // The bodies built below do not join the level: MakePreview copies their visual and scale and
    // then destroys them. A standing test that refuses every spot is therefore enough.
    const CreatureStandingTest nowhere = [](const WorldPosition&) { return false; };
    if (row.key == kHorseTuningType) return std::make_unique<HorseEntity>(0, 0, 0, position, 0.0f);
    if (row.creatureKind == static_cast<int32_t>(CreatureKind::Human)) {
        HumanIdentity identity;
        identity.fullName = "Developer preview";
        identity.roleKey = row.townRole;
        identity.female = 0;
        return std::make_unique<HumanEntity>(identity, position, 0, HumanEntity::kDefaultHealth, level, owner,
                                             nowhere, position, 0.0f, PopulationConfig{});
    }
    auto creature = std::make_unique<CreatureEntity>(position, position, 0, 0.0f);
    creature->Bind(level, owner, nowhere, SpawnProfile{}, -1);
    const auto kind = static_cast<CreatureKind>(row.creatureKind);
    if (kind == CreatureKind::Deer || kind == CreatureKind::Rabbit) {
        creature->SetupPassiveAnimal(kind);
    } else {
        creature->Configure(kind, DefaultCreatureProfile(kind), [](int32_t, uint64_t) {});
    }
    return creature;
}

float LevelGround(const World& level, const WorldPosition& p) {
    return level.groundHeight ? level.groundHeight(p) : 0.0f;
}

bool SpotRejected(GameSession& game, const Entity& body, WorldPosition& spot) {
    World& level = game.CurrentWorld();
    // The ground height is written into the caller's spot, and SpawnPreview places the specimen at
    // that height.
    spot.localY = LevelGround(level, spot);
    if (game.currentInterior) {
        if (!game.currentInterior->ContainsPosition(spot)) return true;
    } else if (!game.OutdoorTileResident(spot.Tile()) || !(spot.localY > game.OutdoorDryLimit(spot))) {
        // Shore and water: the world's own dry-land line (its water level
        // plus a margin), where a fixed height would rule out whole towns
        // built at the height of 0.
        return true;
    }
    // The collision test uses a copy lifted by the player's scale.y, so the caller's spot stays on
    // the ground.
    WorldPosition standing = spot;
    standing.localY += body.scale.y;
    return level.IsBlockedAt(body.id, standing, true);
}

}  // namespace

// Horses offer state 0 alone, and other non-civilian looks offer 0 and 1. A civilian look offers
// the clips that have frames, such as {0, 1, 3} when the rest are empty, and an unregistered one
// offers none, which NextPreviewState has to allow for.
std::vector<int32_t> Preview::AvailableStates() const {
    if (typeName == kHorseTuningType) return {0};
    const std::string& set = visual.spriteSet;
    if (set.starts_with(kCivilianPrefix)) {
        const CharacterArtRegistry& registry = CharacterArtRegistry::Instance();
        const std::string_view name = std::string_view(set).substr(kCivilianPrefix.size());
        std::vector<int32_t> states;
        if (!registry.Has(name)) return states;
        const CharacterAppearance& art = registry.Appearance(name);
        for (int32_t state = 0; state < kCharacterClipCount; ++state) {
            if (!art.frames[static_cast<size_t>(state)].empty()) states.push_back(state);
        }
        return states;
    }
    return {0, 1};
}

void Preview::ApplyAppearanceSet(const std::string& name) {
    if (name.empty()) return;
    const CharacterArtRegistry& registry = CharacterArtRegistry::Instance();
    const std::string current = CivilianAppearanceOf(visual);
    const CharacterAppearance& now = registry.Appearance(current);
    const CharacterAppearance& next = registry.Appearance(name);
    // The crop is the whole image, while the reference height is the part that stands for the
    // body, so the body's size is worked out first and kept across the change. With a reference of
    // 100, a crop of 120 and a sprite height of 2.4 the body is 2.0; a new set with reference 80
    // and crop 100 then gets a sprite height of 2.5.
    const float body = static_cast<float>(now.referenceHeight) * visual.spriteHeight / static_cast<float>(now.cropHeight);
    visual.spriteSet = std::string(kCivilianPrefix) + name;
    visual.spriteHeight = static_cast<float>(next.cropHeight) * body / static_cast<float>(next.referenceHeight);
    visual.spriteWidth = static_cast<float>(next.cropWidth) * body / static_cast<float>(next.referenceHeight);
    visual.spriteOffsetY = body * next.groundOffset;
    // Takes the default from a fresh EntityVisual, so a state belonging to the old set is not
    // carried over.
    visual.spriteState = EntityVisual{}.spriteState;
}

void Preview::Animate(float elapsed) {
    if (!animate) return;
    visual.animationClip = shownState;
    // The rate is read from the registry on each call, so an edited animation value shows while
    // the specimen is playing.
    const float rate = TuningRegistry::Instance().Get(typeName, "animation_" + std::to_string(shownState));
    // The cap keeps a long frame from skipping through the clip: at a rate of 8, a stall of 0.5 s
    // advances it by 0.8 and not by 4.
    visual.animationTime += rate * std::min(elapsed, kMaxAnimationStep);
    // Set on each animated step, so a bat drops to the ground when the dead state is chosen and
    // rises again with the next one.
    if (typeName == "bat") visual.spriteOffsetY = shownState == kDeadState ? 0.0f : kBatHover;
}

std::unique_ptr<Preview> MakePreview(const CreatureTuningType& row, GameSession& game, const WorldPosition& position) {
    auto preview = std::make_unique<Preview>(row.key);
    WorldPosition at = position;
    if (at.Normalize()) preview->SetPosition(at);
    {
        // The source lives only within this block; the visual and scale are copied before it is
        // destroyed.
        const std::unique_ptr<Entity> source = LookSource(row, game, preview->position);
        preview->visual = source->visual;
        preview->SetScale(source->scale);
    }
    preview->SetCollidable(false);
    preview->visual.spriteFacing = 0.0f;
    preview->visual.animationTime = 0.0f;
    preview->visual.animationClip = 0;
    return preview;
}

void SpawnPreview(LabState& lab, GameSession& game) {
    try {
        // The old specimen goes first, so a failed attempt leaves none at all.
        ClearPreview(lab, game);
        World& level = game.CurrentWorld();
        const Entity* body = level.FindEntity(game.ActivePlayerEntityId());
        if (body == nullptr) throw std::runtime_error("No player body");
        // Pitch is set to 0 so that looking up or down does not shorten the horizontal direction
        // used for the placement.
        const ViewPose pose{body->position.localX, body->position.localY, body->position.localZ, 0.0f, body->yaw};
        const Ray ray = MakeViewRay(pose, body->position.Tile());
        const float dx = ray.dirX;
        const float dz = ray.dirZ;
        // The farthest spot is tried first, and the nearer ones serve when walls, water or other
        // bodies rule it out.
        for (const float k : {4.5f, 3.5f, 2.5f}) {
            WorldPosition spot = body->position;
            // The offset is the view direction plus 0.55 of its perpendicular, which puts the
            // specimen to one side of the view. With a direction of (0, 1) and k = 4.5 it is
            // (-2.475, 4.5), about 29 degrees off the line of sight.
            spot.localX += (dx - kSideTurn * dz) * k;
            spot.localZ += (kSideTurn * dx + dz) * k;
            spot.Normalize();
            if (SpotRejected(game, *body, spot)) continue;
            const CreatureTuningType& row = SelectedTypeRow(lab);
            std::unique_ptr<Preview> preview = MakePreview(row, game, spot);
            // Ownership moves to the level at AddEntity, after which this plain pointer is the way
            // to reach the specimen.
            Preview* specimen = preview.get();
            const float facing = body->yaw + 180.0f;
            // Dressed before it joins the level: a set that cannot be shown
            // throws while the specimen is still only ours to drop.
            const std::vector<std::string> sets = AppearanceSetsForTuningType(row);
            // Index 0 means the look the type is built with; index 1 is the first set in the list,
            // hence the subtraction below.
            const int32_t k2 = lab.appearanceIndex;
            if (k2 >= 1 && static_cast<size_t>(k2) <= sets.size()) {
                specimen->ApplyAppearanceSet(sets[static_cast<size_t>(k2) - 1]);
            }
            level.AddEntity(std::move(preview));
            // The id is read after the specimen has joined the level. The space and serial stored
            // with it let ClearPreview tell whether the id still belongs to the current world.
            lab.previewEntity = specimen->id;
            lab.previewSpace = game.CurrentSpaceKey();
            lab.owningSerial = game.serial;
            specimen->visual.spriteFacing = facing;
            lab.previewState = 0;
            specimen->shownState = 0;
            lab.message = "Developer preview: AI frozen, no collision/loot/save. Close Lab to walk around.";
            return;
        }
        lab.message = "No safe nearby preview position. Move to open ground.";
    } catch (const std::exception& e) {
        lab.message = std::string("Preview unavailable: ") + e.what();
        lab.previewEntity = 0;
    }
}

void ClearPreview(LabState& lab, GameSession& game) {
    World& level = game.CurrentWorld();
    // An id means something only in the game and space it was taken from. Elsewhere the same
    // number could name another entity, so the id is merely forgotten; the cast below also guards
    // against an id that no longer names a specimen.
    if (lab.owningSerial == game.serial && game.CurrentSpaceKey() == lab.previewSpace && lab.previewEntity != 0) {
        if (dynamic_cast<Preview*>(level.FindEntity(lab.previewEntity)) != nullptr)
            level.RetireEntity(lab.previewEntity);
    }
    level.PurgeRetired();
    lab.previewEntity = 0;
}

void RemoveAllPreviews(GameSession& game) {
    // Covers the outdoor world and the open interior, whichever one the player is in, and does not
    // depend on the id in the Lab state.
    RemovePreviewsFrom(game.world);
    if (game.currentInterior) RemovePreviewsFrom(game.currentInterior->world);
}

void StepAppearance(LabState& lab, GameSession& game, int32_t direction) {
    const CreatureTuningType& row = SelectedTypeRow(lab);
    const auto n = static_cast<int32_t>(AppearanceSetsForTuningType(row).size());
    // There are n + 1 choices, the built look and n sets, and adding n + 1 before the modulo keeps
    // a step back from going negative. With n = 3, a step of -1 from 0 gives 3 and a step of 1
    // from 3 gives 0.
    lab.appearanceIndex = (lab.appearanceIndex + n + direction + 1) % (n + 1);
    lab.selectedProperty = 0;
    lab.editMode = kLabEditNone;
    // Changing the look rebuilds the specimen, but does not bring one up when none is shown.
    if (lab.previewEntity != 0) SpawnPreview(lab, game);
}

void InspectTarget(LabState& lab, GameSession& game) {
    World& level = game.CurrentWorld();
    const Entity* body = level.FindEntity(game.ActivePlayerEntityId());
    if (body == nullptr) {
        lab.message = "No creature under crosshair.";
        return;
    }
    // The pitch is included here, unlike in SpawnPreview, because the ray has to follow the
    // crosshair.
    const ViewPose pose{body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw};
    const Ray ray = MakeViewRay(pose, body->position.Tile());
    RayHit hit;
    if (!level.RayCast(ray, kInspectReach, hit, MakeQueryFilter(body->id, QueryMode::SolidOrLiving))) {
        lab.message = "No creature under crosshair.";
        return;
    }
    // A hit with id 0 belongs to no entity; it leaves the type empty and ends in the message about
    // missing tuning.
    const Entity* target = hit.id != 0 ? level.FindEntity(hit.id) : nullptr;
    const std::string type = target != nullptr ? TuningTypeOf(*target) : std::string();
    const auto& rows = CreatureTuningTypes();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const CreatureTuningType& r) { return r.key == type; });
    if (type.empty() || found == rows.end()) {
        lab.message = "Target has no registered creature tuning.";
        return;
    }
    const auto row = static_cast<int32_t>(found - rows.begin());
    lab.selectedTypeRow = row;
    lab.appearanceIndex = 0;
    const std::vector<std::string> sets = AppearanceSetsForTuningType(*found);
    // Selects the target's own look as well. The stored index is one higher than the list position
    // because 0 stands for the built look, so a match on the second set gives 2.
    const std::string own = CivilianAppearanceOf(target->visual);
    for (size_t j = 0; j < sets.size(); ++j) {
        if (sets[j] == own) lab.appearanceIndex = static_cast<int32_t>(j) + 1;
    }
    lab.selectedProperty = 0;
    lab.searchText.clear();
    // The list shows eight types to a page, so row 17 is on page 2, counted from 0. The search
    // text is cleared first because the row number counts in the unfiltered list.
    lab.typeListPage = row / 8;
    lab.section = kLabSectionCreatures;
    lab.message = "Selected type: " + found->label;
}

Preview* LivePreview(const LabState& lab, GameSession& game) {
    if (lab.previewEntity == 0) return nullptr;
    return dynamic_cast<Preview*>(game.CurrentWorld().FindEntity(lab.previewEntity));
}

void NextPreviewState(LabState& lab, GameSession& game) {
    Preview* preview = LivePreview(lab, game);
    if (preview == nullptr) return;
    const std::vector<int32_t> states = preview->AvailableStates();
    // A specimen offering no state at all keeps the one it shows.
    if (states.empty()) return;
    // Steps through the offered states and wraps: with {0, 1, 3} the order is 0, 1, 3, 0. A state
    // that is not offered leads to the first one.
    const auto at = std::find(states.begin(), states.end(), lab.previewState);
    lab.previewState = (at == states.end() || at + 1 == states.end()) ? states.front() : *(at + 1);
    // Animate reads shownState on later frames. The clip is set here too, so the change shows even
    // while animation is off, and the time restarts so that the new clip begins at its start.
    preview->shownState = lab.previewState;
    preview->visual.animationClip = lab.previewState;
    preview->visual.animationTime = 0.0f;
}

const char* PreviewStateName(int32_t state) {
    // The order is the state number, so "Dead" has to stay at index 3 to agree with kDeadState. A
    // number outside 0 to 7 reads as "Idle".
    static const char* const kNames[] = {"Idle", "Walk", "Run", "Dead", "Attack", "Got hit", "Cast", "Block"};
    return state >= 0 && state < 8 ? kNames[state] : "Idle";
}

}  // namespace vantrel::Lab
