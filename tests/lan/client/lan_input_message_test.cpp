/*
 * Pins the exact text of the input message, with its keys in alphabetical order.
 */
#include "lan/client/lan_input_message.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LanInputMessage, CompactWithKeysInOrderAndFloatsWidened) {
    LanInputSample sample;
    sample.sequence = 7;
    sample.forward = 1.0f;
    sample.right = -1.0f;
    sample.yaw = 0.1f;
    // Floats are widened to double before printing, so 0.1f shows the digits of its nearest float.
    sample.pitch = -12.5f;
    sample.flags = kLanInputJump | kLanInputShift;
    EXPECT_EQ(BuildLanInputMessage(sample),
              "{\"flags\":3,\"forward\":1.0,\"pitch\":-12.5,\"right\":-1.0,\"sequence\":7,\"type\":\"input\","
              "\"yaw\":0.10000000149011612}");
    // Inactive is the bit worth 4; jump and shift together gave 3.
    EXPECT_EQ(BuildLanInputMessage(LanInputSample{1, 0.0f, 0.0f, 0.0f, 0.0f, kLanInputInactive}),
              "{\"flags\":4,\"forward\":0.0,\"pitch\":0.0,\"right\":0.0,\"sequence\":1,\"type\":\"input\",\"yaw\":0.0}");
}

}  // namespace
}  // namespace vantrel
