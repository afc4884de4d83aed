#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/world_position.h"
#include "rules/items/inventory.h"

namespace vantrel {

inline constexpr uint8_t kContainerCorpse = 0;
inline constexpr uint8_t kContainerChest = 1;
inline constexpr uint8_t kContainerStorage = 2;
inline constexpr uint8_t kContainerMerchant = 3;

// The contents of one container, kept by the session under its id and saved
// with the game. The owner and space fields belong to the container code.
struct SavedContainer {
    uint64_t id = 0;  // nonzero
    uint8_t kind = kContainerStorage;
    uint64_t owner = 0;     // the creature, treasure or merchant it belongs to
    uint8_t spaceKind = 0;  // 0 outdoors, 1 building, 2 dungeon
    uint64_t spaceId = 0;
    WorldPosition position;
    std::vector<InventoryEntry> contents;  // slots 0 to 19

    friend bool operator==(const SavedContainer&, const SavedContainer&) = default;
};

// The title word of a container screen: "CORPSE", "CHEST", "MERCHANT", and
// "STORAGE" for every other kind.
std::string_view ContainerKindName(uint8_t kind);

}  // namespace vantrel
