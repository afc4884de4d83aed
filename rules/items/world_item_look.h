#pragma once

#include <cstdint>

#include "core/world/world_item_entity.h"
#include "rules/items/item_definition.h"

namespace vantrel {

// The picture of an item category (ItemCategory); unknown categories show
// the miscellaneous one.
WorldItemPicture WorldItemPictureOf(int32_t category);

// The definition's rank tint on its world item: the light table when its
// rank family is exactly "light".
void ApplyMaterialTint(WorldItemEntity& item, const ItemDefinition& definition);

}  // namespace vantrel
