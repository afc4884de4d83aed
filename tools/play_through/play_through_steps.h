#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

class GameSession;
class Player;
struct SettlementBuilding;
class SettlementWorld;

// The running game's towns and their buildings; null before a world exists.
const SettlementWorld* SettlementsOf(GameSession& game);
// The living person of the current level who works in `building` (its id)
// in `role`, nearest the player within 200 units; 0 for none.
EntityID StaffOf(Player& p, uint64_t building, uint32_t role);

// The steps of the play-through after the first town's greeting, each
// leaving its checks in the result and a picture in the out folder; false
// when the step could not end where the next one starts.

// In town, on foot: walks to the building by the town's streets, through
// its door (E) into the interior; false when it did not get in (a failed
// check as well unless `mustEnter` is false).
bool EnterBuilding(Player& p, const SettlementBuilding& building, bool mustEnter = true);
// Inside: walks to the way out and through it (E); false when still inside.
bool LeaveBuilding(Player& p);
// Walks up to the person and speaks (E); false when no conversation began.
bool TalkTo(Player& p, EntityID person);

// The nearest general store or potion shop: potions sold, then the first
// thing the gold pays for bought; back outside.
bool BuyFromMerchant(Player& p);
// The first town's inn: the innkeeper's work, accepted and in the journal.
bool AcceptTownQuest(Player& p);
// The stable: a horse bought (with the purse the script gives, a new
// character having none) and mounted; ridden out of town across tiles.
bool BuyAndRideHorse(Player& p);
// A wolf of the wilds found, fought on foot and killed.
bool FightWolf(Player& p);
// The Lab's nearest cave, walked into and out of.
bool VisitDungeon(Player& p);
// The Lab's nearest inn: a bed rented from the innkeeper and slept in.
bool SleepAtInn(Player& p);

// The Developer Lab (F8) opened on its Teleport section, the category
// `category` chosen with its arrow, and the teleport button at (x, y)
// pressed; closed again (F8). False when the teleport failed.
bool LabTeleport(Player& p, int32_t category, float x, float y);

}  // namespace vantrel
