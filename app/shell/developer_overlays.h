#pragma once

#include "render/scene/scene_developer_aids.h"

union SDL_Event;

namespace vantrel {

class Application;
struct GameShell;

// The Developer Lab (F8) and the developer test controls (F3) in play: the
// window procedure's share of them. True when the event was theirs (taken
// by an open overlay, dropped while a Lab teleport runs, or the key that
// opens or closes one); the normal handling then does not see it.
bool RouteDeveloperOverlayEvent(GameShell& shell, const SDL_Event& event);

// Gives the Lab's teleport its loading screen in the shell's window.
void InstallDeveloperOverlays(GameShell& shell);

// Whether the Lab stops the simulation this frame (open with the world
// paused).
bool DeveloperLabHoldsWorld();

// After the simulation steps: the arms clip of the Lab plays on, and the
// first-person view's motion test follows the Lab. True when the
// first-person view may take gameplay input this frame (no overlay open).
bool AfterDeveloperSteps(float elapsed);

// Whether an overlay takes the HUD's place this frame, and draws it over
// the world scene after the frame's other drawing.
bool DeveloperOverlayReplacesHud(const Application& app);
void DrawDeveloperOverlays(Application& app);

// The Lab's aids inside the world scene this frame (hitboxes, actor names,
// the arms preview), for the frame's WorldFrameResources.
SceneDeveloperAids DeveloperSceneAids();

}  // namespace vantrel
