#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "render/lighting/scene_lighting.h"

namespace vantrel {

class World;

// "fps.motion" tuning, read every frame.
struct FirstPersonMotionSettings {
    bool headBob = true;
    float bobStrength = 0.018f;  // units
    float bobCadence = 1.7f;     // steps per second at normal walking speed
};

// A head bob that follows the walking speed: two bob cycles per phase turn,
// easing in and out over about a tenth of a second.
struct FirstPersonMotion {
    double phase = 0.0;        // radians
    float smoothedSpeed = 0.0f;  // units per second
    float bob = 0.0f;          // units of camera height

    void Advance(float dt, float speed, bool grounded, bool enabled, float amplitude,
                 const FirstPersonMotionSettings& settings);
};

// What the view reads of the running game each frame: the player's body in
// the current space and the player's state.
struct FirstPersonFacts {
    const void* session = nullptr;  // identity of the running game; null when none runs
    bool hasBody = false;
    WorldPosition bodyPosition;
    float pitch = 0.0f;  // degrees, positive looks down
    uint8_t interiorKind = 0;
    uint64_t interiorId = 0;
    bool mounted = false;
    bool airborne = false;
    bool levitating = false;
    float verticalSpeed = 0.0f;
    int32_t actionState = 0;  // 1, 5, 8 strikes; 2 blocking; 3 casting; 7 bow draw
    bool weaponDrawn = false;
    int32_t health = 1;
    bool mainHandTorch = false;
    bool offHandTorch = false;
    bool twoHandedHold = false;
};

// What the horse overlay needs while riding.
struct HorseOverlayFacts {
    bool mounted = false;
    float pitch = 0.0f;           // degrees
    float riderYawOffset = 0.0f;  // degrees, view relative to the horse's heading
    int32_t gait = 0;
    float horseSpeed = 0.0f;
    float clock = 0.0f;           // the world's effects clock, seconds
    int32_t variant = 0;          // the horse's coat: 1 dark, 2 pale, else as drawn
};

// The player's view: the head bob, the crosshair row, the horse's head while
// riding and whether a held torch lights the scene. One per process, main
// thread only, updated once per frame before drawing.
class FirstPersonView {
public:
    void SetAssetRoot(const std::filesystem::path& folder) { assetRoot_ = folder; }
    static FirstPersonMotionSettings ReadMotionSettings();

    void Update(const FirstPersonFacts& facts, float dt, bool gameplay);
    bool TorchLightActive(const FirstPersonFacts& facts) const;
    // The camera height offset this frame: the walk bob, or the test bob
    // while the motion test runs.
    float CameraBob() const { return motionTest ? testMotion.bob : walkMotion.bob; }
    // Row of the crosshair on the 640 x 360 target (180 the centre) for a
    // view pitch and the distance to what the view ray meets.
    float CrosshairY(float pitchDegrees, float aimDistance) const;
    // The crosshair row for the body `player` of `world`: the row above at
    // the body's pitch and AimDistance, only worked out while the head bobs.
    float CrosshairY(const World& world, EntityID player) const;
    // Draws the horse's head over the lower screen (640 x 360 top-left
    // projection). The picture "horse/first_person.png" must be exactly
    // 640 x 360; a missing or mis-sized picture is logged once through
    // `log` and the overlay is left out from then on.
    void DrawHorseOverlay(const HorseOverlayFacts& horse, const Rgb& tint,
                          const std::function<void(const std::string&)>& log);
    void ReleaseTextures();

    bool motionTest = false;
    FirstPersonMotion testMotion;
    FirstPersonMotion walkMotion;
    float lowered = 1.0f;
    float putAwayTime = 0.36f;
    bool drawnLastFrame = false;

private:
    std::filesystem::path assetRoot_;
    GLuint horseTexture_ = 0;
    bool horseFailed_ = false;
    const void* previousSession_ = nullptr;
    WorldPosition previousPosition_;
    uint8_t previousInteriorKind_ = 0;
    uint64_t previousInteriorId_ = 0;
    bool hasPrevious_ = false;
};

// How far the view of the body `player` reaches: the distance to the
// nearest solid or living thing the view ray meets within 1000 units (1000
// when none), or to the interaction target when one lies within 2.5.
float AimDistance(const World& world, EntityID player);

// The overlay's picture, which must be exactly width x height: throws
// std::runtime_error "FPS image missing/invalid dimensions: <path>".
std::vector<uint8_t> LoadFixedSizePng(const std::filesystem::path& path, uint32_t width, uint32_t height);

// Size and place of the horse overlay: k = 1 + 0.9 max(tan pitch, 0).
struct OverlayRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
OverlayRect HorseOverlayRect(const HorseOverlayFacts& horse);

FirstPersonView& TheFirstPersonView();

}  // namespace vantrel
