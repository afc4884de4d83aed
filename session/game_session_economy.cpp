/*
 * Answers questions of weight, price and shop hours by passing the session's inventory, item
 * registry, carry capacity and clock to free functions of the same names; the vantrel:: prefix
 * keeps the methods from calling themselves.
 */
#include "session/game_session.h"
#include "town/services/carrying.h"
#include "town/services/trade_terms.h"

namespace vantrel {

float GameSession::CarriedWeight() const {
    return vantrel::CarriedWeight(inventory, itemRegistry);
}

bool GameSession::CanCarry(std::string_view definitionId, uint32_t count) const {
    return vantrel::CanCarry(inventory, itemRegistry, economy.carryCapacity, definitionId, count);
}

int32_t GameSession::ItemPrice(std::string_view definitionId, bool buying) const {
    return vantrel::ItemPrice(itemRegistry, definitionId, buying);
}

bool GameSession::IsRetailHours() const {
    return vantrel::IsRetailHours(clock.second);
}

}  // namespace vantrel
