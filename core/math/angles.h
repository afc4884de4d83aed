#pragma once

namespace vantrel {

// The angle in degrees wrapped into [0, 360); a non-finite angle gives 0.
float NormalizeDegrees(float degrees);

}  // namespace vantrel
