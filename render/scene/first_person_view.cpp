/*
 * Keeps the first-person state that carries over between frames and answers queries from it.
 * Update compares the body's position with the previous frame's to get a walking speed, feeds that
 * to the head bob and eases the weapon's put-away. CrosshairY then reads the bob and
 * TorchLightActive reads the put-away state, so both need Update to have run first in the frame.
 * The horse overlay stands apart: its rectangle depends solely on the facts passed in, and its
 * texture is loaded on first use.
 */
#include "render/scene/first_person_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/interaction.h"
#include "core/world/world.h"
#include "platform/image/png_image.h"
#include "render/scene/picture_quad.h"

namespace vantrel {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kRadians = 0.017453292f;

// std::clamp hands a NaN straight back, so anything non-finite is turned into 0 before clamping.
float Clamped(float v, float lo, float hi) { return std::clamp(std::isfinite(v) ? v : 0.0f, lo, hi); }

}  // namespace

FirstPersonMotionSettings FirstPersonView::ReadMotionSettings() {
    const TuningRegistry& r = TuningRegistry::Instance();
    FirstPersonMotionSettings s;
    s.headBob = r.Get("fps.motion", tuning_keys::kHeadBob, false) >= 0.5f;
    s.bobStrength = r.Get("fps.motion", tuning_keys::kBobStrength, false);
    s.bobCadence = r.Get("fps.motion", tuning_keys::kBobCadence, false);
    return s;
}

void FirstPersonMotion::Advance(float dt, float speed, bool grounded, bool enabled, float amplitude,
                                const FirstPersonMotionSettings& settings) {
    // The phase survives being disabled, so the bob later resumes at the same point of its cycle,
    // growing again from zero.
    if (!enabled) {
        smoothedSpeed = 0.0f;
        bob = 0.0f;
        return;
    }
    const float r = Clamped(dt, 0.0f, 0.1f);
    const float target = grounded ? std::min(speed, 8.0f) : 0.0f;
    // Exponential easing makes the result independent of how the time is cut into frames: at r =
    // 0.1 one step closes 1 - e^-1, about 63% of the gap, and two steps of 0.05 close the same.
    smoothedSpeed += (target - smoothedSpeed) * (1.0f - std::exp(-10.0f * r));
    const float n = smoothedSpeed / 4.2f;
    // At 4.2 units per second n is 1, so a cadence of 1.7 gives 1.7 turns per second. The lower
    // clamp keeps the phase turning at a quarter of that rate even at a standstill, where the
    // amplitude below falls to zero instead.
    phase += static_cast<double>(settings.bobCadence) * r * kTwoPi * std::clamp(n, 0.25f, 1.6f);
    // Dropping whole turns leaves the sine unchanged and keeps the phase from growing without
    // bound.
    if (phase > 10000.0) phase = std::fmod(phase, kTwoPi);
    const float a = amplitude * std::clamp(n, 0.0f, 1.3f);
    if (settings.headBob && settings.bobStrength > 0.0f) {
        const float targetBob = grounded ? static_cast<float>(std::sin(2.0 * phase)) * settings.bobStrength * a : 0.0f;
        bob += (targetBob - bob) * (1.0f - std::exp(-14.0f * r));
    } else {
        bob = 0.0f;
    }
}

void FirstPersonView::Update(const FirstPersonFacts& f, float dt, bool gameplay) {
    if (f.session == nullptr) {
        hasPrevious_ = false;
        previousSession_ = nullptr;
        walkMotion = FirstPersonMotion{};
        return;
    }
    // Without a body nothing changes, not even the previous position, so the next frame that has
    // one is measured against the last place it was seen.
    if (!f.hasBody) return;
    bool reset = !hasPrevious_ || f.session != previousSession_ || f.interiorKind != previousInteriorKind_ ||
                 f.interiorId != previousInteriorId_;
    float d = 0.0f;
    if (!reset) {
        Vec3 delta;
        if (!previousPosition_.DeltaTo(f.bodyPosition, delta)) {
            reset = true;
        } else {
            d = std::hypot(delta.x, delta.z);
            // More than 2 units in one frame counts as a jump, not a walk: at 60 frames per second
            // it would read as over 120 units per second and jolt the bob.
            if (d > 2.0f) reset = true;
        }
    }
    const float speed = (dt > 0.0f && !reset) ? d / dt : 0.0f;
    const bool grounded = !f.mounted && !f.airborne && !f.levitating && std::fabs(f.verticalSpeed) < 0.001f;
    float amplitude = 1.0f;
    if (f.actionState == 7 || f.actionState == 2) amplitude = 0.15f;
    if (f.actionState == 1 || f.actionState == 5 || f.actionState == 8 || f.actionState == 3) amplitude = 0.25f;

    if (reset) {
        // 0.36 means the put-away is over. The count restarts at 0 on the frame where the weapon
        // goes from drawn to undrawn, and stands still outside gameplay.
        putAwayTime = 0.36f;
    } else if (!f.weaponDrawn && drawnLastFrame) {
        putAwayTime = 0.0f;
    } else if (gameplay) {
        putAwayTime = std::min(putAwayTime + Clamped(dt, 0.0f, 0.1f), 0.36f);
    }
    drawnLastFrame = f.weaponDrawn;
    if (reset) {
        // Cleared before Advance runs, so a new game, space or jump starts the bob from rest, and
        // `lowered` snaps to its end value instead of easing there.
        walkMotion = FirstPersonMotion{};
        lowered = f.weaponDrawn ? 0.0f : 1.0f;
    }
    walkMotion.Advance(dt, speed, grounded, gameplay, amplitude, ReadMotionSettings());
    if (motionTest) {
        testMotion.Advance(dt, 4.2f, true, true, 1.0f, ReadMotionSettings());
    } else {
        testMotion = FirstPersonMotion{};
    }
    const float target = f.weaponDrawn ? 0.0f : 1.0f;
    // Starting from 0, this passes the 0.995 that TorchLightActive waits for after about 0.33
    // seconds, since e^(-16 x 0.33) is near 0.005. That is just ahead of the 0.36 timer.
    lowered += (target - lowered) * (1.0f - std::exp(-16.0f * Clamped(dt, 0.0f, 0.1f)));

    previousSession_ = f.session;
    previousPosition_ = f.bodyPosition;
    previousInteriorKind_ = f.interiorKind;
    previousInteriorId_ = f.interiorId;
    hasPrevious_ = true;
}

// With the weapon undrawn, a torch stays lit until both `lowered` and putAwayTime reach their
// ends, and casting puts it out at once. With it drawn, casting puts out an off-hand torch, but a
// main-hand one only in a two-handed hold.
bool FirstPersonView::TorchLightActive(const FirstPersonFacts& f) const {
    if (f.health <= 0) return false;
    const bool casting = f.actionState == 3;
    if (!f.weaponDrawn) {
        if (casting) return false;
        if (lowered >= 0.995f && putAwayTime >= 0.36f) return false;
    }
    if (f.mainHandTorch) return !(casting && f.twoHandedHold);
    return !casting && f.offHandTorch;
}

float FirstPersonView::CrosshairY(float pitchDegrees, float aimDistance) const {
    const float b = walkMotion.bob;
    if (std::fabs(b) < 1e-5f) return 180.0f;
    const float p = pitchDegrees * kRadians;
    // Projects the aimed point as seen from the bobbed camera: b cos p is the shift across the
    // view, b sin p the extra depth along it. With pitch 0, a bob of 0.018 and a distance of 3,
    // the row is 180 + 257 x 0.018 / 3, about 181.5. The floor of 0.1 keeps the divisor positive.
    return 180.0f + (180.0f / std::tan(0.6108652f)) * b * std::cos(p) / std::max(std::sin(p) * b + aimDistance, 0.1f);
}

float FirstPersonView::CrosshairY(const World& world, EntityID player) const {
    if (std::fabs(walkMotion.bob) < 1e-5f) return 180.0f;
    const Entity* body = world.FindEntity(player);
    if (body == nullptr) return 180.0f;
    return CrosshairY(body->pitch, AimDistance(world, player));
}

float AimDistance(const World& world, EntityID player) {
    constexpr float kFarthest = 1000.0f;
    const Entity* body = world.FindEntity(player);
    if (body == nullptr) return kFarthest;
    const WorldPosition& p = body->position;
    const Ray ray = MakeViewRay({p.localX, p.localY, p.localZ, body->pitch, body->yaw}, p.Tile());
    RayHit hit;
    float distance = world.RayCast(ray, kFarthest, hit, MakeQueryFilter(player, QueryMode::SolidOrLiving))
                         ? hit.distance
                         : kFarthest;
    RayHit target;
    // An interaction target replaces the ray's distance outright, without comparing which is
    // nearer.
    if (world.FindInteractionTarget(player, target, 2.5)) distance = target.distance;
    return distance;
}

std::vector<uint8_t> LoadFixedSizePng(const std::filesystem::path& path, uint32_t width, uint32_t height) {
    const std::optional<RgbaImage> image = DecodePngFile(path);
    if (!image || image->width != width || image->height != height) {
        throw std::runtime_error("FPS image missing/invalid dimensions: " + path.string());
    }
    return image->pixels;
}

OverlayRect HorseOverlayRect(const HorseOverlayFacts& h) {
    const double pitch = static_cast<double>(h.pitch) * 0.017453292519943295;
    const double k = 1.0 + 0.9 * std::max(std::tan(pitch), 0.0);
    OverlayRect r;
    // Level pitch gives k = 1 and a 384 x 216 picture at x 128, y 144, whose lower edge meets row
    // 360. At 45 degrees down k is 1.9 and the size truncates to 729 x 410.
    r.width = static_cast<int32_t>(k * 384.0);
    r.height = static_cast<int32_t>(k * 216.0);
    r.x = 320 - r.width / 2 - static_cast<int32_t>(std::tan(h.riderYawOffset * 0.017453292519943295) * 260.0);
    // The bounce is cut to whole pixels and capped at 2, so at speeds from 0 to about 3.3, where
    // speed x 0.3 stays below 1, it is always 0.
    r.y = 144 - static_cast<int32_t>(std::tan(pitch) * 150.0) +
          static_cast<int32_t>(std::sin((h.gait + 2) * static_cast<double>(h.clock)) * std::min(h.horseSpeed * 0.3, 2.0));
    return r;
}

void FirstPersonView::DrawHorseOverlay(const HorseOverlayFacts& horse, const Rgb& tint,
                                       const std::function<void(const std::string&)>& log) {
    if (!horse.mounted || horseFailed_) return;
    if (horseTexture_ == 0) {
        std::vector<uint8_t> pixels;
        try {
            pixels = LoadFixedSizePng(assetRoot_ / "horse" / "first_person.png", 640, 360);
        } catch (const std::runtime_error& e) {
            // Once, not on every mounted frame: riding goes on without it.
            horseFailed_ = true;
            if (log) log(std::string(e.what()) + "; riding overlay disabled");
            return;
        }
        glGenTextures(1, &horseTexture_);
        glBindTexture(GL_TEXTURE_2D, horseTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GL copies the pixels during this call, so the local vector may go away afterwards.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 360, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const OverlayRect r = HorseOverlayRect(horse);
    float factors[3] = {1.0f, 1.0f, 1.0f};
    if (horse.variant == 1) factors[0] = 0.6f, factors[1] = 0.62f, factors[2] = 0.68f;
    if (horse.variant == 2) factors[0] = 1.15f, factors[1] = 1.2f, factors[2] = 1.3f;
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = x0 + static_cast<float>(r.width), y1 = y0 + static_cast<float>(r.height);
    DrawPictureQuad(horseTexture_, x0, y0, x1, y1, tint[0] * factors[0], tint[1] * factors[1], tint[2] * factors[2],
                    1.0f);
}

void FirstPersonView::ReleaseTextures() {
    // Needs the GL context that made the texture. Zeroing the name lets the next mounted draw load
    // the picture again.
    if (horseTexture_ != 0) glDeleteTextures(1, &horseTexture_);
    horseTexture_ = 0;
}

FirstPersonView& TheFirstPersonView() {
    static FirstPersonView view;
    return view;
}

}  // namespace vantrel
