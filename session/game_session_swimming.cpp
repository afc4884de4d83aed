// Swimming: floating at the surface, diving, and the swimmer's own velocity.
#include <algorithm>
#include <cmath>

#include "core/tuning/tuning_registry.h"
#include "core/world/interaction.h"
#include "session/game_session.h"
#include "streaming/water/tile_water.h"

namespace vantrel {
namespace {

constexpr float kSwimSubStep = 0.04f;
constexpr float kSwimMaxStep = 0.05f;  // seconds
constexpr float kBankRise = 0.25f;     // the highest bank a swimmer climbs out onto

}  // namespace

bool GameSession::IsSwimming() const {
    if (CurrentSpace().first != kSpaceOutdoors || horse.mounted || macroWorld == nullptr) return false;
    const Entity* body = world.FindEntity(playerId);
    if (body == nullptr) return false;
    const float ground = world.groundHeight ? world.groundHeight(body->position) : 0.0f;
    const WaterProbeResult water = WaterProbe(*macroWorld, body->position, ground, false);
    if (!water.underwater) return false;
    const float eye = GameplayTuning(tuning_keys::kSwimEye);
    return water.depth > body->scale.y - eye + 0.05f && body->position.localY <= water.surfaceHeight + eye + 0.15f;
}

bool GameSession::IsInWater() const {
    if (CurrentSpace().first != kSpaceOutdoors || macroWorld == nullptr) return false;
    const Entity* body = PlayerBody();
    if (body == nullptr) return false;
    const float ground = world.groundHeight ? world.groundHeight(body->position) : 0.0f;
    const WaterProbeResult water = WaterProbe(*macroWorld, body->position, ground, false);
    return water.underwater && body->position.localY < water.surfaceHeight - 0.015f;
}

bool GameSession::UpdateSwimming(float dt, float forward, float strafe) {
    Entity* body = PlayerBody();
    if (body == nullptr) return false;
    PlayerLocomotion& m = locomotion;
    auto reset = [&m] {
        if (m.swimMode != kSwimNone) m.verticalSpeed = 0.0f;
        m.swimMode = kSwimNone;
        m.swimVelocity = Vec3{};
        m.diving = false;
    };
    if (!IsSwimming()) {
        reset();
        return false;
    }

    World& level = CurrentWorld();
    const float h = body->scale.y;
    const WaterProbeResult water = WaterProbe(*macroWorld, body->position, TerrainHeightAt(body->position), false);
    const float surface = water.surfaceHeight;
    const float depth = water.depth;
    const float eye = GameplayTuning(tuning_keys::kSwimEye);
    const float k = GameplayTuning(tuning_keys::kSwimHysteresis);
    const float top = body->position.localY;

    if (depth <= k + h) {
        // Too shallow to dive: always at the surface.
        m.swimMode = kSwimSurface;
        m.diving = false;
        m.swimVelocity.y = 0.0f;
    }
    if (m.swimMode == kSwimNone) {
        m.swimMode = top < surface - 0.015f ? kSwimUnder : kSwimSurface;
        m.swimVelocity = Vec3{};
        m.verticalSpeed = 0.0f;
    }
    if (m.swimMode == kSwimSurface) {
        if (top >= surface - k) {
            if (m.descendHeld && depth > k + h) {
                m.diving = true;
                m.swimVelocity.y = 0.0f;
                m.swimMode = kSwimUnder;
            }
        } else {
            m.swimMode = kSwimUnder;
        }
    }
    if (m.diving && top < surface - k) m.diving = false;
    m.jumpRequest = false;
    m.climb.climbing = false;
    m.climb.pushTimer = 0.0f;
    m.verticalSpeed = 0.0f;

    dt = std::clamp(std::isfinite(dt) ? dt : 0.0f, 0.0f, kSwimMaxStep);

    // Where the swimmer wants to go.
    const float yaw = body->yaw * 0.017453292f;
    Vec3 wish;
    if (m.swimMode == kSwimSurface) {
        wish = Vec3{std::sin(yaw) * forward, 0.0f, -std::cos(yaw) * forward};
    } else {
        const Ray view = MakeViewRay({0.0f, 0.0f, 0.0f, body->pitch, body->yaw}, TileCoord{});
        wish = Vec3{view.dirX * forward, view.dirY * forward, view.dirZ * forward};
        if (m.ascendHeld) wish.y += 1.0f;
        if (m.descendHeld || m.diving) wish.y -= 1.0f;
    }
    wish.x += std::cos(yaw) * strafe;
    wish.z += std::sin(yaw) * strafe;
    const float wishLength = std::sqrt(wish.x * wish.x + wish.y * wish.y + wish.z * wish.z);
    if (wishLength > 1.0f) wish = Vec3{wish.x / wishLength, wish.y / wishLength, wish.z / wishLength};

    const float armour = ArmourMovementFactor();
    const float speedFactor = ComputePlayerDerivedStats().speedFactor;
    const float horizontal = armour * GameplayTuning(tuning_keys::kSwimSpeed) * speedFactor * moveScale;
    const float vertical = armour * GameplayTuning(tuning_keys::kSwimVertical) * speedFactor;

    const Vec3 target{wish.x * horizontal, wish.y * vertical, wish.z * horizontal};
    const bool wishing = wish.x != 0.0f || wish.y != 0.0f || wish.z != 0.0f;
    const float rate = GameplayTuning(wishing ? tuning_keys::kSwimAcceleration : tuning_keys::kSwimDeceleration);
    const Vec3 gap{target.x - m.swimVelocity.x, target.y - m.swimVelocity.y, target.z - m.swimVelocity.z};
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    if (distance > 0.0f) {
        const float share = std::min(1.0f, rate * dt / distance);
        m.swimVelocity = Vec3{m.swimVelocity.x + gap.x * share, m.swimVelocity.y + gap.y * share,
                              m.swimVelocity.z + gap.z * share};
    }

    // The lowest the top may go at p: the terrain under the body and around it.
    const float spread = 0.45f * body->scale.x;
    auto lowestTop = [&](const WorldPosition& p) {
        float ground = TerrainHeightAt(p);
        for (const Vec3 offset : {Vec3{spread, 0, 0}, Vec3{-spread, 0, 0}, Vec3{0, 0, spread}, Vec3{0, 0, -spread}}) {
            WorldPosition q = p;
            if (q.Offset(offset)) ground = std::max(ground, TerrainHeightAt(q));
        }
        return ground + h;
    };
    const int steps = std::max(1, static_cast<int>(std::ceil(dt * horizontal / kSwimSubStep)));
    for (int i = 0; i < steps; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            float* velocity = axis == 0 ? &m.swimVelocity.x : axis == 1 ? &m.swimVelocity.y : &m.swimVelocity.z;
            const float delta = dt * *velocity / static_cast<float>(steps);
            if (delta == 0.0f) continue;
            WorldPosition next = body->position;
            if (!next.Offset(Vec3{axis == 0 ? delta : 0.0f, axis == 1 ? delta : 0.0f, axis == 2 ? delta : 0.0f}))
                continue;
            if (!StreamingHoldsTile(next)) continue;
            const float lowest = lowestTop(next);
            if (next.localY < lowest) {
                if (axis != 1 && lowest - next.localY > kBankRise) continue;
                next.localY = lowest;
                if (axis == 1) m.swimVelocity.y = 0.0f;
            }
            if (level.IsBlockedAt(body->id, next, false)) {
                *velocity = 0.0f;
                continue;
            }
            body->SetPosition(next);
        }
    }

    if (!IsSwimming()) {
        m.swimMode = kSwimNone;
        m.swimVelocity = Vec3{};
        m.diving = false;
        return true;
    }

    const float rest = surface + eye;
    const float now = body->position.localY;
    const bool rising = m.swimVelocity.y > 0.0f;
    if (m.swimMode == kSwimSurface || (!m.diving && !m.descendHeld && rising && now >= surface - k)) {
        const int lifts = std::max(1, static_cast<int>(std::ceil(std::fabs(rest - now) / kSwimSubStep)));
        WorldPosition p = body->position;
        bool blocked = false;
        for (int i = 1; i <= lifts && !blocked; ++i) {
            p.localY = now + (rest - now) * static_cast<float>(i) / static_cast<float>(lifts);
            blocked = level.IsBlockedAt(body->id, p, false);
        }
        if (blocked) {
            m.swimMode = kSwimUnder;
        } else {
            p.localY = rest;
            body->SetPosition(p);
            m.swimMode = kSwimSurface;
            m.swimVelocity.y = 0.0f;
            m.diving = false;
        }
    }
    if (body->position.localY > rest) {
        WorldPosition p = body->position;
        p.localY = rest;
        body->SetPosition(p);
        m.swimMode = kSwimSurface;
        m.swimVelocity.y = 0.0f;
    }
    m.verticalSpeed = m.swimVelocity.y;
    return true;
}

}  // namespace vantrel
