/*
 * Pins the table from virtual keys to menu command numbers from both sides: the listed keys must
 * give their number, and a sample of other keys must give no command.
 */
#include "app/shell/menu_keys.h"

#include <gtest/gtest.h>

#include "platform/input/virtual_keys.h"

namespace vantrel {
namespace {

TEST(MenuKeys, MapsTheMenuKeyTable) {
    const struct {
        int key;
        int command;
    } cases[] = {
        {vk::kUp, 0},     {'W', 0},          {vk::kDown, 1},   {'S', 1},          {vk::kReturn, 2},
        {vk::kEscape, 3}, {vk::kTab, 4},     {'D', 5},         {'E', 6},          {vk::kLeft, 7},
        {vk::kRight, 8},  {'U', 10},         {vk::kDelete, 12}, {'H', 13},        {'M', 14},
        {'K', 15},        {'G', 16},         {'I', 17},        {vk::kOem4, 18},   {vk::kOem6, 19},
        {vk::kPrior, 20}, {vk::kNext, 21},   {vk::kHome, 22},  {vk::kEnd, 23},    {'J', 24},
        {'Q', 25},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuCommandForKey(c.key), c.command) << c.key;
    // The result is an optional because 0 is a real command, the one Up and W give; an unmapped
    // key must come back empty, not as 0.
    for (int unmapped : {int{'A'}, int{'Z'}, vk::kSpace, vk::kShift, vk::kF11, int{'1'}}) {
        EXPECT_FALSE(MenuCommandForKey(unmapped).has_value()) << unmapped;
    }
}

}  // namespace
}  // namespace vantrel
