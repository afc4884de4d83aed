#pragma once

#include "render/scene/first_person_view.h"
#include "render/scene/scene_developer_aids.h"

namespace vantrel {

class GameSession;
class PalettePresenter;
struct SkySprites;

// What drawing the running world needs besides the session: the presenter
// whose scene target receives it and the sky pictures. Either may be null
// (tests and tools without them draw a plainer sky).
struct WorldFrameResources {
    const PalettePresenter* presenter = nullptr;
    const SkySprites* skySprites = nullptr;
    // A developer overlay draws in the HUD's place this frame.
    bool hudHidden = false;
    // The Developer Lab's aids in the scene (hitboxes, actor names, the arms
    // preview in the first-person view's place); all off in ordinary play.
    SceneDeveloperAids developer{};
};

// What the first-person view reads of the running game this frame.
FirstPersonFacts FirstPersonFactsOf(const GameSession& session);

// The 3-D view of the running game: the sky and lights of its clock, the
// interior's lights inside, campfires and night lights outside, the torch
// in hand, the underwater tint, then the world scene of the current level
// with the session's streamer and distant landscape outdoors, and the
// horse's head over it while the player rides. Main thread only.
void DrawRunningWorld(GameSession& session, bool mouseLook, const WorldFrameResources& resources);

}  // namespace vantrel
