#pragma once

#include <string>

namespace vantrel {

// "vfx/<kind>/<frame>", the name an effect frame's texture is registered
// under; entities that show an effect frame (lamp flames) carry it too.
inline std::string VfxFrameTextureName(int kind, int frame) {
    return "vfx/" + std::to_string(kind) + "/" + std::to_string(frame);
}

// The effect sprites and screen overlays of one level. The rendering subsystem
// supplies the implementation; a World without one has no effects.
class WorldEffects {
public:
    virtual ~WorldEffects() = default;
    // Ages every effect by dt seconds and drops the finished non-looping ones.
    virtual void Advance(float dt) = 0;
};

}  // namespace vantrel
