#include "rules/item_registry.h"

namespace vantrel {

void RegisterFlowerItems(ItemRegistry& registry) {
    // The flower catalogue is not part of the build yet; its items join here.
    (void)registry;
}

}  // namespace vantrel
