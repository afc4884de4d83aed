/*
 * Turns the state of a running session into one drawn 3-D picture. DrawRunningWorld computes sky
 * and lighting from the session's clock, adjusts the lighting for the place, the carried torch and
 * water, then packs camera, rider and developer settings into one input block for DrawWorldScene.
 * The lighting steps build on each other, so their order matters. FirstPersonFactsOf gathers the
 * player's state in a plain struct, which here decides whether the carried torch gives light.
 */
#include "ui/frame/world_frame.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/settings/graphics_level.h"
#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "platform/diagnostics/frame_record.h"
#include "render/effects/visual_effects.h"
#include "render/lighting/scene_lighting.h"
#include "render/resources/render_resources.h"
#include "render/scene/world_scene.h"
#include "render/sky/sky_state.h"
#include "rules/items/item_definition.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {

namespace {

// Null when the world has no effects block or holds another type of one, so callers test the
// result before reading flames or the clock.
const EffectsBlock* EffectsOf(const World& world) { return dynamic_cast<const EffectsBlock*>(world.effects.get()); }

// Inside a building the lamps are not modelled: an even warm light. A
// dungeon is lit by its wall torches.
void LightInterior(const GameSession& session, const WorldPosition& viewer, SceneLighting& lighting) {
    // Starts from a blank SceneLighting and so discards what the sky gave. Anything that has to
    // show indoors, such as the carried torch, must be added after this call.
    lighting = SceneLighting{};
    lighting.ambient = {0.85f, 0.81f, 0.75f};
    // Kind 2 is the one that goes on to the wall torches; other interiors keep just the even
    // ambient light.
    if (session.currentInterior == nullptr || session.currentInterior->kind != 2) return;
    lighting.BuildInteriorLights(session.currentInterior->world.torchFlames, viewer);
}

// The scene's passes in the frame record, as "scene.far_landscape" and so on.
void RecordScenePasses(const WorldSceneStats& stats) {
    // Built once on the first call and kept, so recording a frame does not build the strings
    // again. A pass named "far landscape" becomes "scene.far_landscape".
    static const std::array<std::string, static_cast<size_t>(ScenePass::Count)> names = [] {
        std::array<std::string, static_cast<size_t>(ScenePass::Count)> out;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = std::string("scene.") + ScenePassName(static_cast<ScenePass>(i));
            for (char& c : out[i]) c = c == ' ' ? '_' : c;
        }
        return out;
    }();
    // Names and times share the ScenePass order, so index i means the same pass in both arrays.
    for (size_t i = 0; i < names.size(); ++i) FrameRecord::AddPart(names[i], stats.passMs[i]);
}

}  // namespace

// Fields that are not set here keep their defaults, as the body's do when the player entity is not
// found in the current level. The struct keeps a plain pointer to the session and must not outlive
// it.
FirstPersonFacts FirstPersonFactsOf(const GameSession& session) {
    FirstPersonFacts facts;
    facts.session = &session;
    const World& level = session.CurrentWorld();
    if (const Entity* body = level.FindEntity(session.ActivePlayerEntityId())) {
        facts.hasBody = true;
        facts.bodyPosition = body->position;
        facts.pitch = body->pitch;
    }
    if (session.currentInterior != nullptr) {
        facts.interiorKind = session.currentInterior->kind;
        facts.interiorId = session.currentInterior->Key().id;
    }
    facts.mounted = session.horse.mounted;
    facts.verticalSpeed = session.locomotion.verticalSpeed;
    // The sign does not matter: rising at 2.0 and falling at -2.0 both count as airborne, while a
    // remainder of 0.0005 counts as standing.
    facts.airborne = std::fabs(session.locomotion.verticalSpeed) >= 0.001f;
    facts.levitating = session.levitationTimer > 0.0f;
    facts.actionState = static_cast<int32_t>(session.combat.state);
    facts.weaponDrawn = session.weaponDrawn;
    facts.health = session.vitals.health;
    // Slot 0 is the main hand and slot 2 the off hand; an empty slot may give null, which each use
    // below tests first.
    const ItemDefinition* main = session.EquippedItemDefinition(0);
    const ItemDefinition* off = session.EquippedItemDefinition(2);
    facts.mainHandTorch = main != nullptr && main->offHandKind == kOffHandTorch;
    facts.offHandTorch = off != nullptr && off->offHandKind == kOffHandTorch;
    facts.twoHandedHold = main != nullptr && session.equipment.TwoHanded();
    return facts;
}

void DrawRunningWorld(GameSession& session, bool mouseLook, const WorldFrameResources& resources) {
    const FramePartTimer timed("scene");
    World& level = session.CurrentWorld();
    // Every level shows its flames and effects on its own clock, an interior
    // entered since the last effect as well.
    if (level.effects == nullptr) level.effects = std::make_unique<EffectsBlock>();
    const bool inside = session.currentInterior != nullptr;
    const Entity* body = level.FindEntity(session.ActivePlayerEntityId());
    // Without a body the lights are still chosen around a position, the session's outdoor one.
    const WorldPosition viewer = body != nullptr ? body->position : session.outdoorPosition;

    RenderResources& gpu = TheRenderResources();
    // Null tells the scene there are no streamed tiles: indoors, and outdoors while the streamer
    // has no macro world.
    TileStreamer* streamer = inside || session.streamer.Macro() == nullptr ? nullptr : &session.streamer;

    const SkyState sky = ComputeSkyState(session.clock, session.seed);
    SceneLighting lighting = ComputeSceneLighting(sky);
    // The fires of the campsites in reach burn in the outdoor level.
    if (auto* block = dynamic_cast<EffectsBlock*>(session.world.effects.get()))
        block->campfireFlames = session.campfireLights;
    // The campfire flames were copied into the outdoor effects block just above, because
    // AddCampfireLights reads them from the level's block and would otherwise see last frame's
    // list.
    if (inside) {
        LightInterior(session, viewer, lighting);
    } else if (const EffectsBlock* effects = EffectsOf(level)) {
        lighting.AddCampfireLights(effects->campfireFlames, viewer);
        lighting.AddNightLights(level, viewer);
    } else {
        lighting.AddNightLights(level, viewer);
    }

    FirstPersonView& view = TheFirstPersonView();
    const FirstPersonFacts facts = FirstPersonFactsOf(session);
    // Comes after the interior or outdoor lighting, since LightInterior resets the whole structure
    // and would drop a torch set earlier.
    if (body != nullptr && view.TorchLightActive(facts)) {
        const EffectsBlock* effects = EffectsOf(level);
        lighting.SetCarriedTorch(body->position, body->pitch, body->yaw, effects != nullptr ? effects->clock : 0.0f);
    }
    const bool inWater = session.IsInWater();
    // Applied last, when the ambient light, the fires and the torch are in place, so the tint
    // works on the finished lighting.
    if (inWater) lighting.ApplyWaterTint(GameplayTuning(tuning_keys::kWaterTintStrength));

    WorldSceneInputs in;
    in.cameraEntity = session.ActivePlayerEntityId();
    in.interior = inside;
    in.playerInWater = inWater;
    in.swimming = session.locomotion.swimMode != kSwimNone;
    in.cameraBob = view.CameraBob();
    in.graphicsLevel = GraphicsLevel();
    in.mouseLook = mouseLook;
    in.crosshairRow = view.CrosshairY(level, session.ActivePlayerEntityId());
    in.damageFlashAlpha = session.DamageFlashAlpha();
    // Captures the session by reference; the input block is local to this function and is used up
    // by the draw call below.
    in.flowerPicked = [&session](uint64_t seed) { return session.IsFlowerHarvested(seed); };
    // The horse is drawn only outdoors and with a body, whose pitch it needs.
    if (body != nullptr && session.horse.mounted && !inside) {
        HorseOverlayFacts horse;
        horse.mounted = true;
        horse.pitch = body->pitch;
        horse.riderYawOffset = session.RiderYawOffset();
        horse.gait = session.horseRiding.gait;
        horse.horseSpeed = session.horseRiding.speed;
        horse.variant = static_cast<int32_t>(session.horse.index);
        const EffectsBlock* effects = EffectsOf(level);
        horse.clock = effects != nullptr ? effects->clock : 0.0f;
        // The hook and the horse facts are copied into the closure because both locals end with
        // this block, while the scene calls the overlay later.
        GameSession::LogHook log = session.logHook;
        in.drawFirstPersonOverlay = [&view, horse, log](const Rgb& tint) { view.DrawHorseOverlay(horse, tint, log); };
    }
    in.developer = resources.developer;
    in.far.landscape = session.distantLandscape.get();
    in.far.sessionSerial = session.serial;
    in.far.log = session.logHook;
    // Read once, so the scene's decision to time its passes and the decision to record them below
    // cannot differ within a frame.
    in.recordPasses = FrameRecord::Active();
    const WorldSceneStats stats =
        DrawWorldScene(level, streamer, sky, lighting, in, resources.presenter, resources.skySprites, gpu);
    if (in.recordPasses) RecordScenePasses(stats);
}

}  // namespace vantrel
