#pragma once

#include <cstdint>

namespace vantrel {

// The six classes of equippable items, as bit numbers of the class masks that
// enchantments and effect kinds carry. The item layer decides which class an
// item definition falls in.
enum ItemClass : int32_t {
    kItemClassWeapon = 0,            // has a weapon profile
    kItemClassBodyArmour = 1,        // equipment slot 1
    kItemClassOtherEquippable = 2,   // rings, and hand items that are not weapons
    kItemClassCape = 3,              // equipment slot 5
    kItemClassAmulet = 4,            // equipment slot 6
    kItemClassOffHandKind1 = 5,      // off-hand items of off-hand kind 1
};

inline constexpr int32_t kItemClassCount = 6;

constexpr uint32_t ItemClassBit(int32_t itemClass) { return 1u << itemClass; }

inline constexpr uint32_t kAllItemClassesMask = (1u << kItemClassCount) - 1;

}  // namespace vantrel
