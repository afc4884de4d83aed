/*
 * Turns a container's kind byte into its screen title; the default branch catches storage and
 * unknown kinds alike.
 */
#include "session/records/saved_container.h"

namespace vantrel {

std::string_view ContainerKindName(uint8_t kind) {
    switch (kind) {
        case kContainerCorpse: return "CORPSE";
        case kContainerChest: return "CHEST";
        case kContainerMerchant: return "MERCHANT";
        default: return "STORAGE";
    }
}

}  // namespace vantrel
