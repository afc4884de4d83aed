#pragma once

#include <cstdint>
#include <string>

#include "core/world/entity.h"

namespace vantrel {

class GameSession;
struct LabState;

namespace Lab {

// A frozen specimen of a creature or townsperson tuning type that the Lab
// shows in front of the player: it does not act, collide, live, take
// damage, offer loot or interact, and no saved game holds it. Every change
// of space or game removes it.
class Preview : public Entity {
public:
    explicit Preview(std::string typeName) : Entity(EntityType::Other), typeName(std::move(typeName)) {}

    // Advances the shown animation by the type's "animation_<state>" rate
    // times the elapsed seconds (at most 0.1 of them).
    void Animate(float elapsed);

    std::string typeName;    // the tuning type shown ("deer", "horse", "npc.<role>")
    int32_t shownState = 0;  // 0 Idle, 1 Walk, 2 Run, 3 Dead, 4 Attack, 5 Got hit, 6 Cast, 7 Block
    bool animate = true;
};

// Retires the tracked specimen when it stands in the current level of the
// game it was made in; the preview entity becomes 0 in any case.
void ClearPreview(LabState& lab, GameSession& game);

// Retires every specimen of the outdoor level and of the current interior.
void RemoveAllPreviews(GameSession& game);

}  // namespace Lab
}  // namespace vantrel
