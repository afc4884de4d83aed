#pragma once

namespace vantrel {

// The effect sprites and screen overlays of one level. The rendering subsystem
// supplies the implementation; a World without one has no effects.
class WorldEffects {
public:
    virtual ~WorldEffects() = default;
    // Ages every effect by dt seconds and drops the finished non-looping ones.
    virtual void Advance(float dt) = 0;
};

}  // namespace vantrel
