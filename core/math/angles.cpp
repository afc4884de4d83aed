#include "core/math/angles.h"

#include <cmath>

namespace vantrel {

float NormalizeDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle wraps to 360 in float arithmetic.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace vantrel
