#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Bits of the input message's "flags".
inline constexpr int32_t kLanInputJump = 1;      // Space held
inline constexpr int32_t kLanInputShift = 2;     // Shift held
inline constexpr int32_t kLanInputInactive = 4;  // not connected or not in play: the axes are 0

// What a LAN client tells the host of one input step.
struct LanInputSample {
    uint64_t sequence = 0;  // 1 for the first message of the process
    float forward = 0.0f;   // W minus S
    float right = 0.0f;     // D minus A
    float yaw = 0.0f;       // the player body's, degrees
    float pitch = 0.0f;     // degrees
    int32_t flags = 0;
};

// {"flags":..,"forward":..,"pitch":..,"right":..,"sequence":..,"type":"input","yaw":..}:
// compact, keys ascending, each float widened to double.
std::string BuildLanInputMessage(const LanInputSample& sample);

}  // namespace vantrel
