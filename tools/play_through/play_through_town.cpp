// The town steps of the play-through: a shop, the inn's work, the stable.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "actors/people/human_entity.h"
#include "actors/people/walk_path.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_world.h"
#include "tools/play_through/play_through_player.h"
#include "tools/play_through/play_through_route.h"
#include "tools/play_through/play_through_steps.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/character_menu/character_menu_rows.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/service_screens.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

// The nearest building passing `accept` within `distance` of the player.
const SettlementBuilding* NearestBuilding(Player& p, double distance,
                                          const std::function<bool(const SettlementBuilding&)>& accept) {
    const SettlementWorld* settlements = SettlementsOf(*p.Game());
    const Entity* body = p.Body();
    if (settlements == nullptr || body == nullptr) return nullptr;
    const SettlementBuilding* best = nullptr;
    for (const SettlementBuilding& building : settlements->buildings) {
        if (!building.HasInterior() || building.raisedFoundation != 0 || !accept(building)) continue;
        const double d = WorldPosition::PlanarDistance(building.position, body->position);
        // `distance` shrinks to the best so far, so it is both the limit and the record to beat;
        // on a tie the later building wins.
        if (d <= distance) best = &building, distance = d;
    }
    return best;
}

// Adds up quantities, not slots: a stack of five counts as 5 and, after four sales, as 1. The
// checks on selling and buying rely on this.
size_t CountHeld(GameSession& game, const std::string& definitionId) {
    size_t count = 0;
    for (uint32_t slot = 0; slot < kInventorySlotCount; ++slot) {
        const ItemInstance* item = game.inventory.ItemAt(slot);
        if (item != nullptr && item->definitionId == definitionId) count += item->quantity;
    }
    return count;
}

// The inventory slot holding `definitionId`, -1 for none.
int32_t HeldSlot(GameSession& game, const std::string& definitionId) {
    for (uint32_t slot = 0; slot < kInventorySlotCount; ++slot) {
        const ItemInstance* item = game.inventory.ItemAt(slot);
        if (item != nullptr && item->definitionId == definitionId) return static_cast<int32_t>(slot);
    }
    return -1;
}

// The first slot of the merchant's stock with an item the gold pays for,
// other than `besides` where there is one; -1 for none.
int32_t AffordableStockSlot(GameSession& game, const std::string& besides, std::string& definitionId) {
    // A trade offer without a container gives -1, the same answer as a stock with nothing
    // affordable.
    const auto stock = game.containers.find(game.tradeOffer);
    if (stock == game.containers.end()) return -1;
    int32_t best = -1;
    for (const InventoryEntry& entry : stock->second.contents) {
        const ItemInstance* item = game.itemStore.Find(entry.id);
        // An item that costs exactly the gold held still passes.
        if (item == nullptr || static_cast<uint64_t>(game.ItemPrice(item->definitionId, true)) > game.economy.gold) {
            continue;
        }
        const bool other = item->definitionId != besides;
        // `definitionId` holds the current pick, so a pick of `besides` gives way to any other
        // item, and among equals the lower slot wins. With potions as `besides` and entries potion
        // in 0, sword in 4, shield in 2, the pick goes 0, 4, 2. A potion met after that changes
        // nothing, whatever its slot.
        if (best < 0 || (other && definitionId == besides) ||
            ((other || definitionId == besides) && static_cast<int32_t>(entry.slot) < best)) {
            best = static_cast<int32_t>(entry.slot);
            definitionId = item->definitionId;
        }
    }
    return best;
}

// In a trade or container column: Down until the selection is `slot`.
void SelectSlot(Player& p, int32_t slot) {
    // Press runs a frame, so the condition reads the selection after the move. Twenty presses
    // bound the search and a slot not reached goes unreported, so the caller has to check what the
    // trade did.
    for (int i = 0; i < 20 && static_cast<int64_t>(p.State().selection) != slot; ++i) p.Press(vk::kDown);
}

// Several presses, since a service screen may lie over the talk; the loop stops as soon as the
// game is in play, so no surplus Esc is sent.
bool EndConversation(Player& p) {
    for (int i = 0; i < 4 && p.State().mode != AppMode::Playing; ++i) p.Press(vk::kEscape);
    return p.Check(p.State().mode == AppMode::Playing && !InConversation(p.State()), "Esc did not end the talk");
}

}  // namespace

const SettlementWorld* SettlementsOf(GameSession& game) {
    return game.macroWorld ? SettlementWorldOf(*game.macroWorld) : nullptr;
}

// Ties a person to the building through homeBuildingId, then narrows by role; the dead are passed
// over. The player needs a body in the level, as the distance is measured from it. For a keeper
// indoors, call this after EnterBuilding, because only the current level is searched.
EntityID StaffOf(Player& p, uint64_t building, uint32_t role) {
    return NearestEntity(*p.Game(), p.Body()->position, 200.0, [building, role](const Entity& e) {
        const auto* person = dynamic_cast<const HumanEntity*>(&e);
        return person != nullptr && person->IsAlive() && person->identity.homeBuildingId == building &&
               person->identity.role == role;
    });
}

// Goes in three stages: the street walk to the doorstep, the search for the door's portal, then
// repeated presses of E until an interior exists. A failed stage ends the step, as the next one
// needs the player where it left off.
bool EnterBuilding(Player& p, const SettlementBuilding& building, bool mustEnter) {
    GameSession& game = *p.Game();
    const SettlementWorld* settlements = SettlementsOf(game);
    const WorldPosition door = building.DoorstepPoint(2.0f);
    std::vector<WorldPosition> route = StreetWalk(*settlements, p.Body()->position, door);
    // Without a street walk the player heads straight for the doorstep, and the result of
    // WalkRoute decides whether that worked.
    if (route.empty()) route.push_back(door);
    p.Say("  to " + building.DisplayName() + ": " + std::to_string(route.size()) + " points, " +
          std::to_string(static_cast<int>(WorldPosition::PlanarDistance(p.Body()->position, door))) + " units");
    if (!p.Check(WalkRoute(p, route, 1.0), "could not walk to the door of " + building.DisplayName())) return false;
    const uint64_t id = building.id;
    // Matched by the building's id, so a neighbour's door within the same 8 units is not taken by
    // mistake.
    const EntityID portal = NearestEntity(game, door, 8.0, [id](const Entity& e) {
        const auto* portal = dynamic_cast<const PortalEntity*>(&e);
        return portal != nullptr && portal->spaceKind == PortalSpaceKind::Building && portal->targetId == id &&
               portal->openingIndex < 0;
    });
    if (!p.Check(portal != 0, "no door of " + building.DisplayName() + " in the world")) return false;
    Approach(p, portal, 1.2, 200, false);
    // Someone standing in the doorway or in front of the door: wait a moment
    // and try again.
    const int attempts = mustEnter ? 4 : 2;
    // The interior is tested before each round, so a success ends the loop at once. An optional
    // building gets two tries instead of four, as its caller has another one to turn to.
    for (int attempt = 0; attempt < attempts && game.currentInterior == nullptr; ++attempt) {
        if (attempt > 0) {
            // E may have reached the person in the way instead of the door; that talk has to be
            // closed before the player can walk again.
            if (InConversation(p.State())) p.Press(vk::kEscape);
            p.Say("  \"" + game.statusMessage + "\" prompt \"" + game.InteractionPrompt() + "\": again in a moment");
            p.RunFor(1.0);
            Approach(p, portal, 1.2, 100, false);
        }
        UseEntity(p, portal, [&game] { return game.currentInterior != nullptr; });
        p.Frame();
    }
    // Returns without a Check, so a blocked doorway is not recorded as a failure when
    // BuyFromMerchant can still try the next shop.
    if (!mustEnter) return game.currentInterior != nullptr;
    return p.Check(game.currentInterior != nullptr,
                   "E at the door did not go in: \"" + game.statusMessage + "\" prompt \"" + game.InteractionPrompt() + "\"");
}

bool LeaveBuilding(Player& p) {
    GameSession& game = *p.Game();
    // Already outside counts as success, so the call does no harm after a step that ended in the
    // open.
    if (game.currentInterior == nullptr) return true;
    const EntityID portal = NearestEntity(game, p.Body()->position, 200.0, [](const Entity& e) {
        const auto* portal = dynamic_cast<const PortalEntity*>(&e);
        return portal != nullptr && portal->spaceKind == PortalSpaceKind::Exterior && portal->openingIndex < 0;
    });
    if (!p.Check(portal != 0, "no way out in the interior")) return false;
    // Neither walk's result is tested. The first goes round furniture and through rooms, the
    // second closes in on the door in a straight line, and the check at the end asks only whether
    // the interior is gone.
    WalkIntoSight(p, portal, 1.4);
    Approach(p, portal, 1.2, 400, false);
    UseEntity(p, portal, [&game] { return game.currentInterior == nullptr; });
    p.Frame();
    return p.Check(game.currentInterior == nullptr, "E at the way out did not leave: \"" + game.statusMessage + "\"");
}

bool TalkTo(Player& p, EntityID person) {
    const auto* body = dynamic_cast<const HumanEntity*>(p.Game()->CurrentWorld().FindEntity(person));
    if (!p.Check(body != nullptr, "the person is gone")) return false;
    // The key and the prompt are taken before any frame runs, because the pointer may not outlive
    // a change in the level. conversationPartner is compared with this key, not with the entity
    // id.
    const uint64_t wanted = body->PersistentKey();
    const std::string prompt = "E TALK TO " + body->identity.fullName;
    // Indoors the person may stand in another room, or behind something.
    if (p.Game()->currentInterior != nullptr) WalkIntoSight(p, person, 2.0);
    // The HUD's prompt says what E would do: only E on the person. Someone or
    // something else in the line of sight: a step aside and nearer.
    for (const double reach : {1.8, 1.3, 1.0, 1.8}) {
        // The first three tries come ever nearer (1.8, 1.3, 1.0 units); the fourth goes back to
        // 1.8. Each has up to 600 frames, and a walk that fails ends the whole attempt.
        if (!p.Check(Approach(p, person, reach, 600), "could not walk up to the person")) return false;
        Face(p, person);
        if (p.Game()->InteractionPrompt() == prompt) {
            p.Press('E');
            // The right name on the prompt is not enough: a talk with someone else of the same
            // name is closed again, and the tries go on.
            if (InConversation(p.State()) && p.Game()->conversationPartner == wanted) return true;
            if (InConversation(p.State())) p.Press(vk::kEscape);
        }
        p.Say("  \"" + prompt + "\" not on the HUD: stepping aside");
        // A talk just closed leaves the game without mouse-look, so the mouse is taken back first.
        // Ten frames of D, at most a third of a second of game time, then shift the line of sight.
        p.TakeMouse();
        p.Key('D', true);
        p.Frames(10);
        p.Key('D', false);
    }
    return p.Check(InConversation(p.State()) && p.Game()->conversationPartner == wanted,
                   "E did not start a conversation with the person: \"" + p.Game()->InteractionPrompt() + "\"");
}

bool BuyFromMerchant(Player& p) {
    GameSession& game = *p.Game();
    // The nearest shop that buys potions; where someone keeps its doorway
    // blocked, the next.
    std::vector<const SettlementBuilding*> shops;
    const SettlementWorld* settlements = SettlementsOf(game);
    for (const SettlementBuilding& b : settlements->buildings) {
        if (b.kind == kBuildingShop && (b.shopKind == kShopGeneralStore || b.shopKind == kShopPotions) &&
            b.HasInterior() && b.raisedFoundation == 0 &&
            WorldPosition::PlanarDistance(b.position, p.Body()->position) < 600.0) {
            shops.push_back(&b);
        }
    }
    const WorldPosition from = p.Body()->position;
    // Ordered by distance from where the player stands now; the order is not renewed after a
    // failed try, although the player has moved by then.
    std::sort(shops.begin(), shops.end(), [&from](const SettlementBuilding* a, const SettlementBuilding* b) {
        return WorldPosition::PlanarDistance(a->position, from) < WorldPosition::PlanarDistance(b->position, from);
    });
    if (!p.Check(!shops.empty(), "no general store or potion shop within 600 units")) return false;
    const SettlementBuilding* shop = nullptr;
    for (size_t i = 0; i < shops.size() && i < 3 && shop == nullptr; ++i) {
        // At most three shops are tried, and only the final try must succeed. With two shops that
        // is i = 1, with five it is i = 2; an earlier blocked door just leads to the next shop.
        const bool last = i + 1 == shops.size() || i == 2;
        if (EnterBuilding(p, *shops[i], last)) shop = shops[i];
    }
    if (shop == nullptr) return false;
    p.Picture("08_shop_inside");
    const EntityID keeper = StaffOf(p, shop->id, kRoleShopkeeper);
    if (!p.Check(keeper != 0, "no shopkeeper in " + shop->DisplayName())) return false;
    if (!TalkTo(p, keeper)) return false;
    if (!p.Check(p.SelectRow("SERVICE: Trade"), "the shopkeeper offers no trade")) return false;
    p.Press(vk::kReturn);
    if (!p.Check(p.State().screen == ScreenId::Trade, "no trade screen: \"" + p.State().statusMessage + "\"")) {
        return false;
    }
    // A new character has no gold: potions sold first pay for the purchase.
    const uint64_t goldBefore = game.economy.gold;
    const size_t potionsBefore = CountHeld(game, "health_potion");
    p.Press(vk::kLeft);  // the player's side
    // SelectSlot moves within the column in use, so the side is switched before it, here and again
    // for the purchase.
    SelectSlot(p, HeldSlot(game, "health_potion"));
    // Four of the five: the gold pays for the purchase here and a bed at the
    // inn later.
    for (int i = 0; i < 4; ++i) p.Press(vk::kReturn);
    p.Say("  sold " + std::to_string(potionsBefore - CountHeld(game, "health_potion")) + " potions: gold " +
          std::to_string(goldBefore) + " -> " + std::to_string(game.economy.gold));
    // Written as a sum because the counts are unsigned: potionsBefore - 4 would wrap round with
    // fewer than four potions. A failure is recorded, but the step goes on to the purchase.
    p.Check(CountHeld(game, "health_potion") + 4 == potionsBefore && game.economy.gold > goldBefore,
            "selling potions: \"" + p.State().statusMessage + "\"");
    // The new baseline: the purchase is measured against the gold after the sale, since goldBefore
    // would hide what it cost.
    const uint64_t goldSold = game.economy.gold;
    p.Press(vk::kRight);  // the merchant's side
    std::string bought;
    // Potions come last in the choice, so the purchase is not one of those just sold unless
    // nothing else can be paid for.
    const int32_t slot = AffordableStockSlot(game, "health_potion", bought);
    if (!p.Check(slot >= 0, "the merchant has nothing for " + std::to_string(goldSold) + " gold")) return false;
    const size_t heldBefore = CountHeld(game, bought);
    SelectSlot(p, slot);
    p.Press(vk::kReturn);
    p.Say("  bought " + bought + ": gold " + std::to_string(goldSold) + " -> " + std::to_string(game.economy.gold) +
          ", held " + std::to_string(heldBefore) + " -> " + std::to_string(CountHeld(game, bought)));
    p.Check(game.economy.gold < goldSold, "buying did not take gold: \"" + p.State().statusMessage + "\"");
    // Compared with the count before the purchase, so the check also holds when the player already
    // carried such an item.
    p.Check(CountHeld(game, bought) == heldBefore + 1, "the " + bought + " is not in the inventory");
    p.Picture("08_trade_bought");
    // The trade and the talk must both be closed first, as LeaveBuilding has to walk to the way
    // out.
    if (!EndConversation(p)) return false;
    return LeaveBuilding(p);
}

bool AcceptTownQuest(Player& p) {
    GameSession& game = *p.Game();
    const SettlementBuilding* inn = NearestBuilding(p, 600.0, [](const SettlementBuilding& b) {
        return b.kind == kBuildingInn;
    });
    if (!p.Check(inn != nullptr, "no inn within 600 units")) return false;
    if (!EnterBuilding(p, *inn)) return false;
    const EntityID keeper = StaffOf(p, inn->id, kRoleInnkeeper);
    if (!p.Check(keeper != 0, "no innkeeper in " + inn->DisplayName())) return false;
    if (!TalkTo(p, keeper)) return false;
    if (!p.Check(p.SelectRow("SERVICE: Work"), "the innkeeper offers no work")) return false;
    p.Press(vk::kReturn);
    // The list must hold something as well, because the next Return acts on its first row.
    if (!p.Check(p.State().screen == ScreenId::AvailableWork && !OfferedWork(p.State()).empty(),
                 "no work offered: \"" + p.State().statusMessage + "\"")) {
        return false;
    }
    p.Picture("09_work_offered");
    p.Press(vk::kReturn);  // the first offer
    // Read while the offer is on the screen, between the press that opens it and the one that
    // accepts it; the quest log is then searched by this id.
    const uint64_t quest = p.State().offeredQuestId.value_or(0);
    p.Press(vk::kReturn);  // Accept
    const Quest* accepted = game.quests.Find(quest);
    if (!p.Check(accepted != nullptr && accepted->state == QuestState::Active,
                 "the quest is not active: \"" + game.statusMessage + "\"")) {
        return false;
    }
    // A copy, because the title is still needed after many more frames, when the pointer into the
    // quest log may no longer hold.
    const std::string title = accepted->title;
    p.Say("  accepted \"" + title + "\"");
    if (!EndConversation(p)) return false;
    p.TakeMouse();
    p.Press('Q');  // the journal
    // The rows are built here from the game's state, so the check can search the journal's text,
    // which the picture alone would not allow.
    std::vector<CharacterMenuRow> rows;
    CharacterMenuRows list(rows);
    BuildQuestRows(game, p.State().characterMenu, 3, list);
    // A substring match, so a row that shows more than the bare title still counts.
    const bool listed = std::any_of(rows.begin(), rows.end(), [&title](const CharacterMenuRow& row) {
        return row.label.find(title) != std::string::npos;
    });
    p.Check(IsCharacterMenuOpen(p.State()), "Q did not open the journal");
    p.Check(listed, "the journal does not list \"" + title + "\"");
    p.Picture("09_journal");
    p.Press(vk::kEscape);
    // Back in play is a condition for walking out, so this failure ends the step, while the two
    // journal checks above only record theirs.
    if (!p.Check(p.State().mode == AppMode::Playing, "Esc did not close the journal")) return false;
    return LeaveBuilding(p);
}

}  // namespace vantrel
