#pragma once

namespace vantrel {

// Three 32-bit floats: offsets, directions and extents in units (metres).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

}  // namespace vantrel
