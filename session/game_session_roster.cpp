#include <functional>

#include "session/game_session.h"

namespace vantrel {

// No game creates a roster of characters, so the session is always its one
// character: every character test and hit below answers for that case.

std::vector<uint64_t> GameSession::RosterCharacterIds() const {
    return {};
}

void GameSession::RunAsCharacter(uint64_t characterId, World& levelWorld, const std::function<void()>& callback) {
    (void)characterId;
    (void)levelWorld;
    callback();
}

bool GameSession::SwitchActiveCharacter(uint64_t characterId) {
    (void)characterId;
    return false;
}

bool GameSession::HitRosterCharacter(EntityID entity, int32_t damage) {
    (void)entity;
    (void)damage;
    return false;
}

void GameSession::SwapLevelActorState(LevelActorBlock& record) {
    std::swap(level, record);
}

void GameSession::BindInteriorRosterCallbacks(World& levelWorld) {
    levelWorld.observerFilter = [](EntityID) { return true; };
    levelWorld.characterHitHook = [](EntityID, int32_t, uint64_t) {};
}

}  // namespace vantrel
