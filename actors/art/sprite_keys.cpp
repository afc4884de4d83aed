/*
 * Turns a creature's sprite set, clip, time and view direction into a texture key, and works out
 * that direction from where the viewer stands. CreatureSpriteKey branches on the set's name: the
 * wolf and critter branches turn time into a frame and then build the name, the civilian branch
 * leaves both to the character art registry, and any other set gets a deer key. SpriteFacingIndex
 * keeps its memory in the caller's previous argument, so each body and viewer pair needs its own.
 */
#include "actors/art/sprite_keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "actors/art/character_art_registry.h"

namespace vantrel {

namespace {

struct WolfRow {
    const char* name;
    int frames;
    float seconds;
    bool loops;
};

constexpr std::array<WolfRow, 6> kWolfRows{{
    {"idle", 1, 0.125f, true},
    {"walk", 5, 0.125f, true},
    {"run", 4, 0.08f, true},
    {"attack", 5, 0.1f, false},
    {"gothit", 4, 0.0625f, false},
    {"dead", 4, 0.125f, false},
}};

// Both wolf functions come through here, so a negative row throws as well and the array is not
// read out of range.
const WolfRow& WolfRowAt(int index) {
    if (index < 0 || index > 5) throw std::invalid_argument("Unknown wolf animation");
    return kWolfRows[static_cast<size_t>(index)];
}

// Three clips ("idle", "run", "dead") of 8-direction frames per critter set.
using CritterClips = std::array<std::vector<std::array<std::string, kViewDirectionCount>>, 3>;

// Nothing fills the critter registry; its lookups fail for every set.
const std::map<std::string, CritterClips, std::less<>>& CritterRegistry() {
    static const std::map<std::string, CritterClips, std::less<>> registry;
    return registry;
}

// atan2(x, -z) in degrees, in [0, 360); 0 for a vector without a planar part.
float PlanarHeading(const Vec3& v) {
    if (std::hypot(v.x, v.z) < 1e-5f) return 0.0f;
    float h = std::atan2(v.x, -v.z) * 57.29577951f;
    if (h < 0.0f) h += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would leave the
    // half-open range.
    if (h >= 360.0f) h -= 360.0f;
    return h;
}

}  // namespace

int WolfAnimationFrame(int index, float time) {
    const WolfRow& row = WolfRowAt(index);
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    if (row.loops) return SpriteFrameIndex(time, row.seconds, row.frames);
    // A clip played once holds its last frame: attack at 0.35 seconds is frame 3, and from 0.45 on
    // it stays at 4.
    return std::min(row.frames - 1, static_cast<int>(std::floor(time / row.seconds)));
}

std::string WolfFrameName(int index, int frame, int direction) {
    const WolfRow& row = WolfRowAt(index);
    return std::string(row.name) + std::to_string(std::clamp(frame, 0, row.frames - 1) + 1) + "_" + ViewDirectionKeyWord(direction);
}

int CritterFrameIndex(std::string_view set, int clip, float time) {
    const CritterClips& clips = CritterRegistry().at(std::string(set));
    if (clip < 0 || clip > 2) throw std::out_of_range("Unknown critter clip");
    const int n = static_cast<int>(clips[static_cast<size_t>(clip)].size());
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    if (clip < 2) return SpriteFrameIndex(time, 0.125f, n);
    return time >= static_cast<float>(n - 1) * 0.18f ? n - 1 : static_cast<int>(std::floor(time / 0.18f));
}

std::string CritterSpritePath(std::string_view set, int clip, int frame, int direction) {
    static constexpr const char* kWords[3] = {"idle", "run", "dead"};
    return "critter/" + std::string(set) + "/" + kWords[std::clamp(clip, 0, 2)] + std::to_string(frame + 1) + "_" +
           ViewDirectionKeyWord(direction);
}

std::string CreatureSpriteKey(std::string_view spriteSet, int clip, float time, int direction) {
    if (spriteSet.starts_with("critter/")) {
        const std::string_view set = spriteSet.substr(8);
        return CritterSpritePath(set, clip, CritterFrameIndex(set, clip, time), direction);
    }
    if (spriteSet == "wolf") return "wolf/" + WolfFrameName(clip, WolfAnimationFrame(clip, time), direction);
    if (!spriteSet.starts_with("civilian/")) {
        if (clip == 0) return "deer_idle_" + std::to_string(25 + direction);
        // Eight steps a second through three frames. At 0.3 seconds k is 2, so direction 3 gives 1
        // + 3 + 16, deer_anim_20; direction 7 tops out at 24, just below the idle keys. The fmod
        // comes before the cast to keep a long time within int.
        const int k = std::isfinite(time) ? static_cast<int>(std::fmod(std::floor(std::max(time, 0.0f) * 8.0f), 3.0)) : 0;
        return "deer_anim_" + std::to_string(1 + direction + 8 * k);
    }
    return CharacterArtRegistry::Instance().FramePath(spriteSet.substr(9), clip, time, direction);
}

int SpriteFacingIndex(float yaw, const Vec3& offset, int& previous) {
    const bool finite = std::isfinite(yaw) && std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z);
    if (!finite || std::hypot(offset.x, offset.z) < 0.05f) {
        if (previous < 0 || previous > 7) previous = 0;
        return previous;
    }
    const float delta = std::remainder(yaw - PlanarHeading(offset), 360.0f);
    // A view spans 22.5 degrees either side of its centre, and 30.5 lets the old one hold 8
    // degrees longer, so a viewer on a border causes no flicker. View 1 holds from 14.5 to 75.5
    // degrees.
    if (previous >= 0 && previous <= 7 && std::fabs(std::remainder(delta - 45.0f * previous, 360.0f)) <= 30.5f) return previous;
    const float rad = yaw * 0.01745329252f;
    const float fx = std::sin(rad), fz = -std::cos(rad);
    const float rx = std::cos(rad), rz = std::sin(rad);
    int index = 0;
    if (std::hypot(offset.x, offset.z) >= 1e-5f) {
        const float angle = std::atan2(-(rx * offset.x + rz * offset.z), fx * offset.x + fz * offset.z) * 57.29577951f;
        // Adding 360 keeps the sum positive before the cast. Yaw 0 with the viewer at +x gives
        // -90, then 292.5 / 45 = 6.5, so view 6.
        index = static_cast<int>(std::floor((angle + 22.5f + 360.0f) / 45.0f)) % 8;
    }
    previous = index;
    return index;
}

}  // namespace vantrel
