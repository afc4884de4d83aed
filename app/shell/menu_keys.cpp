/*
 * Translates a key code, outside play, into a menu command number through one stateless switch,
 * giving nullopt for a key with no menu meaning. HandleKeyDown casts the result straight to
 * MenuCommand, so each number here must agree with that enum.
 */
#include "app/shell/menu_keys.h"

#include "platform/input/virtual_keys.h"

namespace vantrel {

std::optional<int> MenuCommandForKey(int virtualKey) {
    switch (virtualKey) {
        case vk::kUp: case 'W': return 0;
        case vk::kDown: case 'S': return 1;
        case vk::kReturn: return 2;
        case vk::kEscape: return 3;
        case vk::kTab: return 4;
        case 'D': return 5;
        case 'E': return 6;
        case vk::kLeft: return 7;
        case vk::kRight: return 8;
        // No key gives 9 or 11: the numbering has gaps, so a new key cannot simply take the next
        // free value.
        case 'U': return 10;
        case vk::kDelete: return 12;
        case 'H': return 13;
        case 'M': return 14;
        case 'K': return 15;
        case 'G': return 16;
        case 'I': return 17;
        case vk::kOem4: return 18;
        case vk::kOem6: return 19;
        case vk::kPrior: return 20;
        case vk::kNext: return 21;
        case vk::kHome: return 22;
        case vk::kEnd: return 23;
        case 'J': return 24;
        case 'Q': return 25;
        default: return std::nullopt;
    }
}

}  // namespace vantrel
