/*
 * Turns the world's window and lamp entities into point lights for the frame. The method gathers
 * matching entities near the viewer, sorts them and fills whatever slots the shared pointLights
 * array still has, so the order of this call and AddCampfireLights decides which lights win once 8
 * are set. nightLightFactor must be set beforehand, because it both gates the work and scales each
 * strength.
 */
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/world/world.h"
#include "render/lighting/scene_lighting.h"

namespace vantrel {
namespace {

constexpr std::string_view kWindowId = "world_window";
constexpr std::string_view kLampFlameId = "night_lamp_flame";
constexpr Rgb kNightLightColour{1.0f, 0.67f, 0.18f};

}  // namespace

void SceneLighting::AddNightLights(const World& world, const WorldPosition& viewer) {
    if (!(nightLightFactor > 0.0f)) return;
    struct Candidate {
        double distance;
        const Entity* entity;
    };
    std::vector<Candidate> near;
    for (const auto& owned : world.Entities()) {
        const Entity& e = *owned;
        if (e.retired) continue;
        // Most entities fail on the length alone.
        const size_t length = e.definitionId.size();
        if (length != kWindowId.size() && length != kLampFlameId.size()) continue;
        if (e.definitionId != kWindowId && e.definitionId != kLampFlameId) continue;
        const double d = std::hypot(WorldPosition::PlanarDistance(e.position, viewer),
                                    static_cast<double>(e.position.localY) - viewer.localY);
        if (d < 24.0) near.push_back({d, &e});
    }
    // Ties fall back to the id, so the choice at the slot limit does not depend on entity order.
    std::sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.entity->id < b.entity->id;
    });
    for (const Candidate& c : near) {
        if (pointLightCount >= kMaxPointLights) break;
        const Entity& e = *c.entity;
        PointLight light;
        light.colour = kNightLightColour;
        light.y = e.position.localY;
        if (e.definitionId == kWindowId) {
            const double yaw = static_cast<double>(e.yaw) * 0.017453292519943295;
            // At yaw 0 a window faces -z, at yaw 90 it faces -x. The light sits 0.12 out along
            // that direction, and AccumulatedAmbient uses the same vector to keep it off what lies
            // behind.
            const float fx = static_cast<float>(-std::sin(yaw));
            const float fz = static_cast<float>(-std::cos(yaw));
            light.x = static_cast<float>(e.position.WorldX() + 0.12 * fx);
            light.z = static_cast<float>(e.position.WorldZ() + 0.12 * fz);
            light.radius = 2.8f;
            light.strength = 0.7f * nightLightFactor;
            light.facing = {fx, 0.0f, fz};
        } else {
            light.x = static_cast<float>(e.position.WorldX());
            light.z = static_cast<float>(e.position.WorldZ());
            light.radius = 7.0f;
            light.strength = 0.85f * nightLightFactor;
        }
        pointLights[pointLightCount++] = light;
    }
}

}  // namespace vantrel
