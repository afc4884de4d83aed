#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "core/world/world.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel::testing {

inline WorldPosition At(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    p.Normalize();
    return p;
}

// Flat ground at height 0 with the shipped character art loaded; records the
// cues and the strikes that reach the attack callback.
struct CreatureTestWorld {
    World world;
    std::vector<std::string> cues;
    std::vector<std::pair<int32_t, uint64_t>> strikes;  // damage, striker key

    CreatureTestWorld() {
        LoadShippedCharacterArt();
        world.cueSink = [this](const std::string& key) { cues.push_back(key); };
    }

    // A player body standing with its feet at (x, feetY, z).
    PlayerEntity& AddPlayer(float x, float z, float feetY = 0.0f) {
        auto body = std::make_unique<PlayerEntity>();
        PlayerEntity& ref = *body;
        body->SetPosition(At(x, feetY + kPlayerStandingHeight, z));
        world.AddEntity(std::move(body));
        return ref;
    }

    CreatureAttackCallback Recorder() {
        return [this](int32_t damage, uint64_t key) { strikes.emplace_back(damage, key); };
    }

    // A bound, configured creature at (x, 0, z) facing `yaw`, targeting
    // `target`, with full health (< 0) or `health`.
    CreatureEntity& AddCreature(CreatureKind kind, float x, float z, float yaw = 0.0f, uint64_t key = 7,
                                EntityID target = 0, int32_t health = -1) {
        return AddCreatureWith(kind, DefaultCreatureProfile(kind), x, z, yaw, key, target, health);
    }

    CreatureEntity& AddCreatureWith(CreatureKind kind, const CreatureProfile& profile, float x, float z, float yaw,
                                    uint64_t key, EntityID target = 0, int32_t health = -1) {
        auto creature = std::make_unique<CreatureEntity>(At(x, 0.0f, z), At(x, 0.0f, z), key, yaw);
        CreatureEntity& ref = *creature;
        world.AddEntity(std::move(creature));
        SpawnProfile spawn;
        spawn.health = profile.health;
        ref.Bind(world, target, {}, spawn, health);
        if (kind == CreatureKind::Deer || kind == CreatureKind::Rabbit) ref.SetupPassiveAnimal(kind);
        else ref.Configure(kind, profile, Recorder());
        return ref;
    }

    bool Heard(const std::string& key) const {
        for (const std::string& c : cues)
            if (c == key) return true;
        return false;
    }
};

}  // namespace vantrel::testing
