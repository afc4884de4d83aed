#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "core/tuning/actor_tuning.h"
#include "core/world/entity.h"

namespace vantrel {

class GameSession;
struct CreatureTuningType;
struct LabState;

namespace Lab {

// A frozen specimen of a creature or townsperson tuning type that the Lab
// shows in front of the player: it does not act, collide, live, take
// damage, offer loot or interact, and no saved game holds it. Every change
// of space or game removes it.
class Preview : public Entity, public ActorTuningSource {
public:
    explicit Preview(std::string typeName) : Entity(EntityType::Other), typeName(std::move(typeName)) {}

    std::string TuningType() const override { return typeName; }

    // The animation states the "Preview state" button cycles through: Idle
    // for the horse; for character art the states whose clip has frames;
    // else Idle and Walk.
    std::vector<int32_t> AvailableStates() const;
    // Shows the art set `name` with the body height now shown kept; nothing
    // for an empty name.
    void ApplyAppearanceSet(const std::string& name);
    // Advances the shown animation by the type's "animation_<state>" rate
    // times the elapsed seconds (at most 0.1 of them).
    void Animate(float elapsed);

    std::string typeName;    // the tuning type shown ("deer", "horse", "npc.<role>")
    int32_t shownState = 0;  // 0 Idle, 1 Walk, 2 Run, 3 Dead, 4 Attack, 5 Got hit, 6 Cast, 7 Block
    bool animate = true;
};

// A specimen of `row` at `position` in the game's current level, dressed as
// a fresh body of its kind would be (a horse, a townsperson of the row's
// role, or a creature of the row's kind), not collidable, idle. Throws what
// building that body throws (a missing art set).
std::unique_ptr<Preview> MakePreview(const CreatureTuningType& row, GameSession& game, const WorldPosition& position);

// "Spawn one developer preview": replaces the specimen with one of the
// selected type and appearance 2.5 to 4.5 units ahead of the player, a
// little to the side, facing the player. The outcome is the message.
void SpawnPreview(LabState& lab, GameSession& game);

// Retires the tracked specimen when it stands in the current level of the
// game it was made in; the preview entity becomes 0 in any case.
void ClearPreview(LabState& lab, GameSession& game);

// Retires every specimen of the outdoor level and of the current interior.
void RemoveAllPreviews(GameSession& game);

// The appearance arrows: all appearances, then each set of the row in turn,
// wrapping both ways; a standing specimen is remade in the new look.
void StepAppearance(LabState& lab, GameSession& game, int32_t direction);

// "Inspect Target": selects the tuning type (and art set) of what the
// crosshair meets within 40 units.
void InspectTarget(LabState& lab, GameSession& game);

// The specimen the Lab tracks, when it lives in the current level.
Preview* LivePreview(const LabState& lab, GameSession& game);

// "Preview state": the specimen's next available state (the first after
// the last or an absent one), its animation restarted.
void NextPreviewState(LabState& lab, GameSession& game);

// Names of the eight preview states.
const char* PreviewStateName(int32_t state);

}  // namespace Lab
}  // namespace vantrel
