/*
 * Maps item rule data to what a world item shows: the category picks a picture, the definition's
 * rank and family pick a tint.
 */
#include "rules/items/world_item_look.h"

namespace vantrel {

WorldItemPicture WorldItemPictureOf(int32_t category) {
    switch (category) {
        case kItemCategoryWeapon: return WorldItemPicture::Weapon;
        case kItemCategoryArmour: return WorldItemPicture::Armour;
        case kItemCategoryConsumable: return WorldItemPicture::Consumable;
        default: return WorldItemPicture::Other;
    }
}

void ApplyMaterialTint(WorldItemEntity& item, const ItemDefinition& definition) {
    // Any other family, differently cased ones included, passes false.
    item.ApplyMaterialTint(definition.rank, definition.rankFamily == "light");
}

}  // namespace vantrel
