// The random player's actions: each chooses its target from what the game
// shows, then plays it through input events and the game's frames; where
// no key reaches a thing (a Lab teleport's destination, the travel map's
// marker) it calls what the button or the Lab would.
#include "tools/session_monkey/monkey_actions.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "core/world/door_entity.h"
#include "core/world/treasure_entity.h"
#include "devlab/lab_character_kit.h"
#include "devlab/lab_destinations.h"
#include "devlab/lab_state.h"
#include "devlab/lab_teleport.h"
#include "devlab/lab_teleport_runner.h"
#include "devlab/test_controls.h"
#include "platform/input/virtual_keys.h"
#include "rules/items/item_registry.h"
#include "rules/locks/locks.h"
#include "rules/magic/spell_effects.h"
#include "rules/magic/spells.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/building/building_interior_layout.h"
#include "sites/building/settlement_building.h"
#include "sites/interior/interior_portals.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_world.h"
#include "town/camping/bed_entity.h"
#include "town/survival/jail_cell.h"
#include "town/travel/travel_quote.h"
#include "tools/play_through/play_through_horse.h"
#include "tools/play_through/play_through_player.h"
#include "tools/play_through/play_through_route.h"
#include "tools/play_through/play_through_steps.h"
#include "ui/input/input_state.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/journeys.h"

namespace vantrel {

namespace {

constexpr int kLabKey = vk::kF1 + 7;            // F8
constexpr int kTestControlsKey = vk::kF1 + 2;  // F3
constexpr float kDegreesPerCount = 0.12f;      // the game's mouse-look rate
constexpr uint64_t kHorsePrice = 250;

// ---------------------------------------------------------------- reading

bool Playing(Player& p) { return p.Game() != nullptr && p.State().mode == AppMode::Playing; }
bool Alive(Player& p) { return p.Game() != nullptr && p.Game()->vitals.health > 0; }
bool Inside(Player& p) { return p.Game() != nullptr && p.Game()->currentInterior != nullptr; }
bool CanAct(Player& p) { return Playing(p) && Alive(p) && p.Body() != nullptr; }

// Candidates of the current level within `distance`, nearest first.
std::vector<EntityID> Nearby(Player& p, double distance, const std::function<bool(const Entity&)>& accept) {
    std::vector<std::pair<double, EntityID>> found;
    GameSession* game = p.Game();
    if (game == nullptr || p.Body() == nullptr) return {};
    const WorldPosition at = Here(p);
    for (const auto& entity : game->CurrentWorld().Entities()) {
        if (entity == nullptr || entity->retired || entity->id == game->ActivePlayerEntityId() || !accept(*entity)) {
            continue;
        }
        const double d = WorldPosition::PlanarDistance(entity->position, at);
        if (d <= distance) found.push_back({d, entity->id});
    }
    std::sort(found.begin(), found.end());
    std::vector<EntityID> ids;
    for (const auto& [d, id] : found) ids.push_back(id);
    return ids;
}

// One of the first few candidates, by the draw.
EntityID Pick(const std::vector<EntityID>& ids, uint32_t draw, size_t among = 3) {
    if (ids.empty()) return 0;
    return ids[draw % std::min(ids.size(), among)];
}

// False, with why in the verbose account.
bool Missed(Player& p, const std::string& why) {
    p.Say("  " + why);
    return false;
}

const HumanEntity* AsPerson(const Entity& e) {
    const auto* person = dynamic_cast<const HumanEntity*>(&e);
    return person != nullptr && person->IsAlive() ? person : nullptr;
}

bool IsOperator(const HumanIdentity& who) {
    return who.role == kRoleBoatOperator || who.role == kRoleCarriageDriver;
}

// Whom an action aims at: 0 a townsperson (no guard, no operator), 1 an
// operator, 2 a guard, 3 a creature (no townsperson), 4 anyone alive.
bool IsTargetOfKind(const Entity& e, uint32_t kind) {
    const auto* creature = dynamic_cast<const CreatureEntity*>(&e);
    if (creature == nullptr || !creature->IsAlive()) return false;
    const HumanEntity* person = AsPerson(e);
    switch (kind % 5) {
        case 0: return person != nullptr && !person->IsGuardBody() && !IsOperator(person->identity);
        case 1: return person != nullptr && IsOperator(person->identity);
        case 2: return person != nullptr && person->IsGuardBody();
        case 3: return person == nullptr;
        default: return true;
    }
}

int32_t HeldSlot(GameSession& game, const std::string& definitionId) {
    for (uint32_t slot = 0; slot < kInventorySlotCount; ++slot) {
        const ItemInstance* item = game.inventory.ItemAt(slot);
        if (item != nullptr && item->definitionId == definitionId) return static_cast<int32_t>(slot);
    }
    return -1;
}

uint32_t CountHeld(GameSession& game, const std::string& definitionId) {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < kInventorySlotCount; ++slot) {
        const ItemInstance* item = game.inventory.ItemAt(slot);
        if (item != nullptr && item->definitionId == definitionId) count += item->quantity;
    }
    return count;
}

// --------------------------------------------------------------- playing

// Back to play from any in-game screen or the pause menu (Esc, at most a
// few times); nothing from the main menu.
void BackToPlay(Player& p) {
    for (int i = 0; i < 6 && p.Game() != nullptr && p.State().mode != AppMode::Playing &&
                    p.State().mode != AppMode::MainMenu;
         ++i) {
        p.Press(vk::kEscape);
    }
}

// Lets go of every key and button the actions may have left held.
void LetGo(Player& p) {
    for (int key : {int{'W'}, int{'A'}, int{'S'}, int{'D'}, vk::kSpace, vk::kShift}) p.Key(key, false);
}

void Aim(Player& p, EntityID target) {
    Face(p, target);
    GameSession& game = *p.Game();
    if (const Entity* body = p.Body()) {
        if (const std::optional<float> pitch = AimPitch(game, body->position, target, 2.4)) {
            p.Look(0, static_cast<int32_t>(std::lround((*pitch - body->pitch) / kDegreesPerCount)));
        }
    }
}

// The character menu on `page` (Tab opens it on the last page; "[" and "]"
// step the pages).
bool OpenMenuPage(Player& p, int32_t page) {
    if (!Playing(p)) return false;
    p.Press(vk::kTab);
    for (int i = 0; i < 4 && IsCharacterMenuOpen(p.State()) && p.State().characterMenu.page != page; ++i) {
        p.Press(vk::kOem6);
    }
    return IsCharacterMenuOpen(p.State()) && p.State().characterMenu.page == page;
}

// Home, then Down (at most 40 times) until the menu's cursor is on a row
// passing `accept`: each list keeps its cursor, which may stand below it.
bool CursorTo(Player& p, const std::function<bool(const CharacterMenuRow&)>& accept) {
    if (IsCharacterMenuOpen(p.State())) p.Press(vk::kHome);
    for (int i = 0; i <= 40; ++i) {
        if (p.Game() == nullptr || !IsCharacterMenuOpen(p.State())) return false;
        const std::vector<CharacterMenuRow> rows = BuildCharacterMenuLines(*p.Game(), p.State().characterMenu);
        const uint64_t at = p.State().characterMenu.Cursor().row;
        if (at < rows.size() && accept(rows[at])) return true;
        if (rows.empty()) return false;
        p.Press(vk::kDown);
    }
    return false;
}

// The Items page's row of an item of `definitionId`, then `key` on it;
// the menu closed again.
bool UseItemFromMenu(Player& p, const std::string& definitionId, int key) {
    if (!OpenMenuPage(p, kCharacterMenuItems)) {
        BackToPlay(p);
        return false;
    }
    GameSession& game = *p.Game();
    const bool found = CursorTo(p, [&game, &definitionId](const CharacterMenuRow& row) {
        const ItemInstance* item = game.itemStore.Find(row.id);
        return item != nullptr && item->definitionId == definitionId;
    });
    if (found) p.Press(key);
    if (p.State().characterMenu.messageOpen) p.Press(vk::kReturn);
    BackToPlay(p);
    return found;
}

bool SelectSpellFromMenu(Player& p, uint32_t spell) {
    if (p.Game()->selectedSpell == spell) return true;
    if (!OpenMenuPage(p, kCharacterMenuSpells)) {
        BackToPlay(p);
        return false;
    }
    // The spells stand in categories, a tab each: Right goes round them.
    bool found = false;
    for (int tab = 0; tab < 5 && !found && IsCharacterMenuOpen(p.State()); ++tab) {
        if (tab > 0) p.Press(vk::kRight);
        found = CursorTo(p, [spell](const CharacterMenuRow& row) { return row.id == spell; });
    }
    if (found) p.Press(vk::kReturn);
    if (p.State().characterMenu.messageOpen) p.Press(vk::kReturn);
    BackToPlay(p);
    return p.Game() != nullptr && p.Game()->selectedSpell == spell;
}

// In a conversation, Down until the row under the selection starts with
// `label` and is enabled; false when none does.
bool SelectConversationRow(Player& p, const std::string& label) {
    for (int i = 0; i <= 30; ++i) {
        if (!InConversation(p.State())) return false;
        const std::vector<MenuOption> rows = BuildMenuOptions(p.State());
        const uint64_t at = p.State().selection;
        if (at < rows.size() && rows[at].label.rfind(label, 0) == 0 && rows[at].enabled) return true;
        p.Press(vk::kDown);
    }
    return false;
}

// A random walk of `count` menu keys over whatever screen is open. Never
// the rows that end the program or drop to the title; Esc only now and then.
void PressMenuKeys(Player& p, MonkeyRandom& random, uint32_t count) {
    static const int kKeys[] = {vk::kDown, vk::kDown, vk::kDown, vk::kUp, vk::kReturn, vk::kReturn, vk::kLeft,
                                vk::kRight, vk::kOem4, vk::kOem6, 'E', 'U', 'D', vk::kHome, vk::kEnd, vk::kPrior,
                                vk::kNext, 'G', 'K', 'M', 'I', vk::kEscape};
    for (uint32_t i = 0; i < count && p.Game() != nullptr; ++i) {
        FrontEndState& state = p.State();
        if (state.mode == AppMode::Playing || state.mode == AppMode::MainMenu) return;
        int key = kKeys[random.Below(sizeof kKeys / sizeof kKeys[0])];
        if (key == vk::kReturn && !IsCharacterMenuOpen(state)) {
            const std::vector<MenuOption> rows = BuildMenuOptions(state);
            const std::string label = state.selection < rows.size() ? rows[state.selection].label : std::string();
            // The pause menu's quits end the game; they have actions of their own.
            if (label.rfind("QUIT", 0) == 0) key = vk::kDown;
        }
        p.Press(key);
    }
}

// The developer test controls' "Player Speed" (F3, Left and Right).
void SetPlayerSpeed(Player& p, float speed) {
    p.Press(kTestControlsKey);
    for (int i = 0; i < 3 && TheTestControlPanel().row != 0; ++i) p.Press(vk::kUp);
    GameSession* game = p.Game();
    for (int i = 0; game != nullptr && i < 40 && game->moveScale < speed - 0.01f; ++i) p.Press(vk::kRight);
    for (int i = 0; game != nullptr && i < 40 && game->moveScale > speed + 0.01f; ++i) p.Press(vk::kLeft);
    if (TheTestControlPanel().open) p.Press(kTestControlsKey);
}

// A Lab teleport as its window's buttons run it: the Lab open (F8), the
// destination chosen, the teleport behind its loading screen, the Lab shut.
bool LabRun(Player& p, const std::function<bool(LabState&, GameSession&)>& run) {
    if (!CanAct(p)) return false;
    LabState& lab = TheLabState();
    if (!lab.open) p.Press(kLabKey);
    if (!lab.open || p.Game() == nullptr) return false;
    const bool ok = run(lab, *p.Game());
    if (lab.open) p.Press(kLabKey);
    p.Frames(2);
    return ok;
}

// The Lab's "Return to Previous Location" with the return point set to an
// outdoor spot: the Lab's staged move to a place of the monkey's choosing.
bool LabTeleportOutdoors(Player& p, WorldPosition spot) {
    GameSession& game = *p.Game();
    spot.localY = (game.world.groundHeight ? game.world.groundHeight(spot) : 0.0f) + 1.65f;
    spot.Normalize();
    return LabRun(p, [spot](LabState& lab, GameSession& running) {
        lab.returnPoint = LabReturnPoint{SpaceKey{}, spot, {0.0f, 0.0f, 0.0f}};
        lab.hasReturnPoint = true;
        return Lab::RunTeleport(lab, &running, true, false, false);
    });
}

const SettlementWorld* Settlements(Player& p) { return p.Game() != nullptr ? SettlementsOf(*p.Game()) : nullptr; }

// The town the player is in or near (within `margin` of its edge), or null.
const Settlement* TownAround(Player& p, double margin) {
    const SettlementWorld* settlements = Settlements(p);
    if (settlements == nullptr) return nullptr;
    const Settlement* found = nullptr;
    double best = 0.0;
    for (const Settlement& town : settlements->settlements) {
        const double beyond = WorldPosition::PlanarDistance(town.centre, Here(p)) - town.radius;
        if (beyond <= margin && (found == nullptr || beyond < best)) found = &town, best = beyond;
    }
    return found;
}

// Turns to look level toward `to` (mouse motion only).
void FacePoint(Player& p, const WorldPosition& to) {
    p.TakeMouse();
    for (int i = 0; i < 3 && p.Body() != nullptr; ++i) {
        const Entity& body = *p.Body();
        const auto heading = static_cast<float>(HeadingDegrees(body.position, to));
        const float turn = std::remainder(heading - body.yaw, 360.0f);
        if (std::fabs(turn) <= 0.5f && std::fabs(body.pitch) <= 1.0f) return;
        p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)),
               static_cast<int32_t>(std::lround(-body.pitch / kDegreesPerCount)));
    }
}

// The people of the world passing `accept`, by identity.
std::vector<const HumanIdentity*> People(Player& p, const std::function<bool(const HumanIdentity&)>& accept) {
    std::vector<const HumanIdentity*> found;
    GameSession* game = p.Game();
    if (game == nullptr || game->population == nullptr) return found;
    for (const auto& [id, who] : game->population->Identities()) {
        if (accept(who)) found.push_back(&who);
    }
    return found;
}

// ------------------------------------------------------------- actions

bool Walk(Player& p, const MonkeyAction& action) {
    if (!CanAct(p) || p.Game()->horse.mounted) return false;
    p.TakeMouse();
    const WorldPosition from = Here(p);
    const int32_t turn = static_cast<int32_t>(action.a % 360) - 180;
    p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)), 0);
    const uint32_t frames = 10 + action.b % 120;
    const uint32_t how = action.b / 120;
    if (how & 1u) p.Press(vk::kCapital);   // walk / run
    if (how & 2u) p.Press(vk::kControl);   // sneak
    const int key = (how & 8u) ? 'D' : (how & 16u) ? 'S' : 'W';
    p.Key(key, true);
    for (uint32_t i = 0; i < frames && CanAct(p); ++i) {
        if ((how & 4u) && i % 25 == 0) p.Key(vk::kSpace, true);
        if ((how & 4u) && i % 25 == 2) p.Key(vk::kSpace, false);
        p.Frame();
    }
    p.Key(key, false);
    p.Key(vk::kSpace, false);
    if (how & 2u) p.Press(vk::kControl);
    if (how & 1u) p.Press(vk::kCapital);
    return p.Body() != nullptr && WorldPosition::PlanarDistance(from, Here(p)) > 1.0;
}

bool Look(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    p.TakeMouse();
    p.Look(static_cast<int32_t>(action.a % 3000) - 1500, static_cast<int32_t>(action.b % 600) - 300);
    return true;
}

bool Wait(Player& p, const MonkeyAction& action) {
    if (p.Game() == nullptr) return false;
    p.Frames(static_cast<int>(5 + action.b % 90));
    return true;
}

// A horse of the player's own: bought at the nearest stable when there is
// none (the script hands over its price, as a new character has no gold).
// A stable across town is reached by the Lab's move to its doorstep: the
// walk there and back would spend the action's frames before the purchase.
bool BuyHorse(Player& p, const MonkeyAction&) {
    if (!CanAct(p) || Inside(p) || p.Game()->horse.id != 0) return false;
    GameSession& game = *p.Game();
    const SettlementWorld* settlements = Settlements(p);
    if (settlements == nullptr) return Missed(p, "no towns");
    const SettlementBuilding* stable = nullptr;
    double best = 1000.0;
    for (const SettlementBuilding& b : settlements->buildings) {
        if (b.kind != kBuildingShop || b.shopKind != kShopHorseStable || !b.HasInterior()) continue;
        const double d = WorldPosition::PlanarDistance(b.position, Here(p));
        if (d < best) stable = &b, best = d;
    }
    if (stable == nullptr) return Missed(p, "no stable within 1000 units");
    if (game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
    }
    if (best > 40.0 && !LabTeleportOutdoors(p, stable->DoorstepPoint(3.0f))) return Missed(p, "no move to the stable");
    if (!CanAct(p) || !EnterBuilding(p, *stable, false)) return false;
    const EntityID keeper = StaffOf(p, stable->id, kRoleShopkeeper);
    if (keeper != 0 && TalkTo(p, keeper) && SelectConversationRow(p, "SERVICE: Trade")) {
        game.economy.gold += kHorsePrice;
        p.Press(vk::kReturn);
        p.Press(vk::kReturn);  // the first stall's horse
    }
    BackToPlay(p);
    LeaveBuilding(p);
    return game.horse.id != 0;
}

// ---------------------------------------------------------------- riding

// The owned horse mounted (the Lab's move to beside it first when it stands
// far off: across town, or left behind by a journey or a Lab move), then a
// ride: out of a town to where its road leaves it, then on in legs of 60
// units, each way planned for the horse, turning aside where there is none;
// now and then down again (E) at the end. Done when it rode 30 units or
// more; `events` counts a ride that crossed a tile border.
bool Ride(Player& p, const MonkeyAction& action, MonkeyEvents& events) {
    if (!CanAct(p) || Inside(p) || p.Game()->horse.id == 0) return false;
    GameSession& game = *p.Game();
    // Within the action's frames, with some left to rein in at the end.
    const int64_t until = p.FramesDrawn() + 200 + static_cast<int64_t>(action.b % 40);
    if (!game.horse.mounted) {
        const double away = WorldPosition::PlanarDistance(game.horse.position, Here(p));
        p.Say("  the horse " + std::to_string(static_cast<int>(away)) + " units away");
        if (away > 30.0) {
            WorldPosition beside = game.horse.position;
            beside.Offset({0.0f, 0.0f, 2.5f});
            if (!LabTeleportOutdoors(p, beside)) return Missed(p, "no move to the horse");
        }
        const EntityID horse = game.HorseEntityIdFor(game.horse.id);
        if (!CanAct(p) || horse == 0) return Missed(p, "the horse is not in the world");
        if (!WalkIntoSight(p, horse, 1.8)) Approach(p, horse, 1.8, 200);
        if (!UseEntity(p, horse, [&game] { return game.horse.mounted; })) return Missed(p, "could not mount");
    }
    const WorldPosition from = Here(p);
    const int gait = 1 + static_cast<int>(action.b % 4);
    double heading = static_cast<double>(action.a % 360);
    std::set<std::pair<int64_t, int64_t>> tiles;
    // In or near a town: out to where its road leaves it, or else straight
    // away from its centre past its edge.
    if (const Settlement* town = TownAround(p, 30.0)) {
        heading = HeadingDegrees(town->centre, from) + static_cast<double>(action.a % 61) - 30.0;
        std::vector<WorldPosition> road = RoadAway(game, from, town->centre, 250.0 + town->radius);
        std::erase_if(road, [town](const WorldPosition& point) {
            return WorldPosition::PlanarDistance(point, town->centre) < town->radius + 15.0;
        });
        WorldPosition out = town->centre;
        const double radians = heading * 3.14159265358979323846 / 180.0;
        const auto edge = static_cast<float>(town->radius + 40.0);
        out.Offset({static_cast<float>(std::sin(radians)) * edge, 0.0f, static_cast<float>(-std::cos(radians)) * edge});
        const WorldPosition goal = road.empty() ? out : road.front();
        // Planned again from where the horse stopped, if it did.
        for (int plan = 0; plan < 3 && game.horse.mounted && p.FramesDrawn() < until; ++plan) {
            const std::vector<WorldPosition> way = HorseWay(game, Here(p), goal, 60000);
            p.Say("  out of town: " + std::to_string(way.size()) + " corners, the road " +
                  (road.empty() ? "not found" : "found"));
            if (way.empty() || RideWay(p, way, gait, until, tiles)) break;
        }
        if (!road.empty()) heading = HeadingDegrees(town->centre, Here(p));
    }
    static const double kTurns[] = {70.0, -140.0, 210.0, -280.0};
    for (int leg = 0; leg < 8 && game.horse.mounted && p.FramesDrawn() < until; ++leg) {
        const WorldPosition start = Here(p);
        WorldPosition target = start;
        const double radians = heading * 3.14159265358979323846 / 180.0;
        target.Offset({static_cast<float>(std::sin(radians)) * 60.0f, 0.0f, static_cast<float>(-std::cos(radians)) * 60.0f});
        const std::vector<WorldPosition> way = HorseWay(game, start, target, 8000);
        if (way.empty()) p.Say("  no way toward " + std::to_string(static_cast<int>(heading)) + " degrees");
        RideWay(p, way, gait, until, tiles);
        if (WorldPosition::PlanarDistance(start, Here(p)) < 5.0) heading += kTurns[leg % 4];
    }
    // Reined in to a stop.
    for (int i = 0; i < 40 && game.horse.mounted && game.horseRiding.speed > 0.0f; ++i) p.Frame();
    const double ridden = p.Body() != nullptr ? WorldPosition::PlanarDistance(from, Here(p)) : 0.0;
    if (p.Body() != nullptr) tiles.insert({Here(p).tileX, Here(p).tileZ});
    p.Say("  rode " + std::to_string(static_cast<int>(ridden)) + " units over " + std::to_string(tiles.size()) +
          " tiles");
    if (action.b % 7 == 0 && game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
    }
    if (tiles.size() > 1) ++events.ridesAcrossTiles;
    return ridden >= 30.0;
}

// Into a building by its door or a window, or a dungeon by its entrance.
bool Enter(Player& p, const MonkeyAction& action) {
    if (!CanAct(p) || Inside(p)) return false;
    GameSession& game = *p.Game();
    if (game.horse.mounted && action.b % 4 != 0) {
        p.TakeMouse();
        p.Press('E');  // down from the horse first, mostly
    }
    const auto entered = [&game] { return game.currentInterior != nullptr; };
    if (action.a % 3 == 0) {
        const EntityID entrance = Pick(Nearby(p, 150.0,
                                              [](const Entity& e) {
                                                  const auto* portal = dynamic_cast<const PortalEntity*>(&e);
                                                  return portal != nullptr &&
                                                         portal->spaceKind != PortalSpaceKind::Exterior;
                                              }),
                                       action.b);
        if (entrance == 0) return false;
        WalkIntoSight(p, entrance, 1.4);
        Approach(p, entrance, 1.2, 200, false);
        return UseEntity(p, entrance, entered);
    }
    const SettlementWorld* settlements = Settlements(p);
    if (settlements == nullptr) return false;
    std::vector<std::pair<double, const SettlementBuilding*>> near;
    for (const SettlementBuilding& b : settlements->buildings) {
        if (!b.HasInterior() || b.raisedFoundation != 0) continue;
        const double d = WorldPosition::PlanarDistance(b.position, Here(p));
        if (d < 220.0) near.push_back({d, &b});
    }
    if (near.empty()) return false;
    std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return EnterBuilding(p, *near[action.b % std::min<size_t>(near.size(), 4)].second, false);
}

bool Leave(Player& p, const MonkeyAction&) {
    if (!CanAct(p) || !Inside(p)) return false;
    LeaveBuilding(p);
    return !Inside(p);
}

// A spot beside `portal`, on its own floor, where the player's body may
// stand in the current interior; nullopt for none.
std::optional<WorldPosition> SpotBeside(Player& p, EntityID portal) {
    GameSession& game = *p.Game();
    const Entity* target = game.CurrentWorld().FindEntity(portal);
    if (target == nullptr || game.currentInterior == nullptr) return std::nullopt;
    const InteriorSpace& space = *game.currentInterior;
    for (const float radius : {1.6f, 2.0f, 1.2f}) {
        for (int k = 0; k < 16; ++k) {
            const double angle = static_cast<double>(k) * 3.14159265358979323846 / 8.0;
            WorldPosition spot = target->position;
            if (!spot.Offset({radius * static_cast<float>(std::cos(angle)), 0.0f,
                              radius * static_cast<float>(std::sin(angle))})) {
                continue;
            }
            spot.localY = space.FloorAt(spot) + 1.65f;
            if (space.SettleOnFloor(spot)) return spot;
        }
    }
    return std::nullopt;
}

WorldPosition LocalPoint(float x, float z) {
    WorldPosition q;
    q.localX = x;
    q.localZ = z;
    q.Normalize();
    return q;
}

// A stairwell's way from one floor to the next up or down: the flight's foot
// (or head) on the floor it starts from, the landing's two ends, and the
// other floor. The lower flight rises toward -z on the well's -x half to the
// landing, the upper one toward +z on its +x half.
std::vector<WorldPosition> FlightPoints(const InteriorStairwell& well, bool up) {
    const float middle = (well.minX + well.maxX) / 2.0f;
    const float low = (well.minX + middle) / 2.0f;
    const float high = (middle + well.maxX) / 2.0f;
    const float front = well.maxZ + 0.8f;
    const float landing = well.minZ + 0.7f;
    if (up) return {LocalPoint(low, front), LocalPoint(low, landing), LocalPoint(high, landing), LocalPoint(high, front)};
    return {LocalPoint(high, front), LocalPoint(high, landing), LocalPoint(low, landing), LocalPoint(low, front)};
}

// From a flight's foot or head, along the rest of its points with W alone
// (no jump, no step aside), turned toward each as the mouse turns the
// player. True at the last. A body that stops on the stairs with no one in
// its way is the game's fault, told in `failure` when given.
bool WalkFlights(Player& p, const std::vector<WorldPosition>& points, std::string* failure) {
    for (size_t i = 1; i < points.size(); ++i) {
        const WorldPosition point = points[i];
        if (WalkTo(p, [point]() -> std::optional<WorldPosition> { return point; }, 0.5, 240, false)) continue;
        if (!CanAct(p) || !Inside(p)) return false;
        const bool someoneNear = !Nearby(p, 1.5, [](const Entity& e) {
                                      return dynamic_cast<const CreatureEntity*>(&e) != nullptr ||
                                             e.type == EntityType::Horse;
                                  }).empty();
        const Entity& body = *p.Body();
        const WorldPosition at = body.position;
        char where[96];
        std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f), feet %.3f", at.localX, at.localY, at.localZ,
                      at.localY - body.scale.y);
        if (failure != nullptr && !someoneNear)
            *failure = std::string("stairs: W alone stopped at ") + where + " on the way to point " + std::to_string(i);
        return Missed(p, std::string("stopped on the stairs at ") + where);
    }
    return true;
}

// In a building of storeys: the stairwell walked with W alone to the next
// floor up or down (by the draw where both are), from the flight's foot
// reached by a planned walk. Done when the body stands on that floor.
bool TakeStairs(Player& p, const MonkeyAction& action, MonkeyEvents& events) {
    GameSession& game = *p.Game();
    const BuildingInterior& plan = game.currentInterior->interior;
    const float feet = p.Body()->position.localY - p.Body()->scale.y;
    const int storey = static_cast<int>(std::lround(feet / kStoreyHeight));
    if (std::fabs(feet - kStoreyHeight * static_cast<float>(storey)) > 0.1f) return Missed(p, "not on a floor");
    const bool canUp = storey <= plan.storeys - 2;
    const bool canDown = storey >= 0;
    const bool up = canUp && (!canDown || action.a % 2 == 0);
    const std::vector<WorldPosition> points = FlightPoints(plan.stairwell, up);
    const std::vector<WorldPosition> route = FreeRoute(game, Here(p), points.front(), 0.5);
    if (route.empty() || !WalkRoute(p, route, 0.6)) return Missed(p, "no way to the stairs");
    if (!WalkFlights(p, points, &events.failure)) return false;
    const float floor = kStoreyHeight * static_cast<float>(up ? storey + 1 : storey - 1);
    const float reached = p.Body()->position.localY - p.Body()->scale.y;
    char line[96];
    std::snprintf(line, sizeof line, "  walked the stairs %s from the floor at %.0f to the one at %.0f (feet %.3f)",
                  up ? "up" : "down", kStoreyHeight * static_cast<float>(storey), floor, reached);
    p.Say(line);
    return std::fabs(reached - floor) < 0.05f;
}

// Stairs, a basement's hatch or a dungeon's lift: walked to, or where no
// way is found within reach of the walk (a lift across a dungeon), the
// Lab's move to a spot beside it first; a building's stairwell is walked.
// Done when it changed the player's storey or level (the height) or space.
bool TakePortal(Player& p, const MonkeyAction& action, MonkeyEvents& events) {
    if (!CanAct(p) || !Inside(p)) return false;
    GameSession& game = *p.Game();
    if (game.currentInterior->kind == kSpaceKindBuilding && game.currentInterior->interior.hasStairwell)
        return TakeStairs(p, action, events);
    const EntityID portal = Pick(Nearby(p, 5000.0,
                                        [](const Entity& e) {
                                            return dynamic_cast<const BuildingLevelPortal*>(&e) != nullptr ||
                                                   dynamic_cast<const DungeonLevelPortal*>(&e) != nullptr;
                                        }),
                                 action.b);
    if (portal == 0) return Missed(p, "no stairs or lift here");
    if (!WalkIntoSight(p, portal, 1.4) && CanAct(p) && !SeesFrom(game, Here(p), portal, 2.4)) {
        const std::optional<WorldPosition> spot = SpotBeside(p, portal);
        if (!spot) return Missed(p, "no spot beside the stairs or lift");
        const SpaceKey key = game.CurrentSpaceKey();
        const WorldPosition at = *spot;
        if (!LabRun(p, [key, at](LabState& lab, GameSession& running) {
                lab.returnPoint = LabReturnPoint{key, at, {0.0f, 0.0f, 0.0f}};
                lab.hasReturnPoint = true;
                return Lab::RunTeleport(lab, &running, true, false, false);
            })) {
            return Missed(p, "the Lab's move beside the stairs or lift failed");
        }
    }
    if (!CanAct(p) || !Inside(p) || p.Game()->CurrentWorld().FindEntity(portal) == nullptr) return false;
    const SpaceKey space = p.Game()->CurrentSpaceKey();
    const float height = Here(p).localY;
    return UseEntity(p, portal, [&p, space, height] {
        return p.Body() != nullptr &&
               (!(p.Game()->CurrentSpaceKey() == space) || std::fabs(p.Body()->position.localY - height) > 2.0f);
    });
}

bool UseDoor(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    const EntityID door =
        Pick(Nearby(p, 40.0, [](const Entity& e) { return dynamic_cast<const DoorEntity*>(&e) != nullptr; }), action.b);
    if (door == 0) return false;
    WalkIntoSight(p, door, 1.5);
    const auto* entity = dynamic_cast<const DoorEntity*>(p.Game()->CurrentWorld().FindEntity(door));
    if (entity == nullptr) return false;
    const DoorState before = entity->State();
    GameSession& game = *p.Game();
    return UseEntity(p, door, [&game, door, before] {
        const auto* now = dynamic_cast<const DoorEntity*>(game.CurrentWorld().FindEntity(door));
        return now != nullptr && now->State() != before;
    });
}

// A chest or a corpse opened (E), a few things moved either way, closed.
bool OpenContainer(Player& p, const MonkeyAction& action, MonkeyRandom& random) {
    if (!CanAct(p)) return false;
    // Only what E opens: a chest, or a body with a loot record (E on a body
    // without one says "CONTAINER UNAVAILABLE").
    const GameSession& game = *p.Game();
    const EntityID chest = Pick(Nearby(p, 60.0,
                                       [&game](const Entity& e) {
                                           const uint64_t loot = e.LootKey();
                                           return loot != 0 && game.containers.contains(loot);
                                       }),
                                action.b);
    if (chest == 0) return Missed(p, "no chest or body to search within 60 units");
    // A walk that does not get there (a dungeon's doors and corridors, a
    // body on a slope) gives way to the Lab's move beside it: the search is
    // what this action is for.
    if (!WalkIntoSight(p, chest, 1.4) && CanAct(p) && !SeesFrom(*p.Game(), Here(p), chest, 2.4)) {
        const Entity* target = game.CurrentWorld().FindEntity(chest);
        if (target == nullptr) return Missed(p, "the chest or body is gone");
        if (Inside(p)) {
            const std::optional<WorldPosition> spot = SpotBeside(p, chest);
            if (!spot) return Missed(p, "no spot beside the chest or body");
            const SpaceKey key = game.CurrentSpaceKey();
            const WorldPosition at = *spot;
            LabRun(p, [key, at](LabState& lab, GameSession& running) {
                lab.returnPoint = LabReturnPoint{key, at, {0.0f, 0.0f, 0.0f}};
                lab.hasReturnPoint = true;
                return Lab::RunTeleport(lab, &running, true, false, false);
            });
        } else {
            Vec3 away;
            WorldPosition spot = target->position;
            if (target->position.DeltaTo(Here(p), away)) {
                const double length = std::hypot(away.x, away.z);
                if (length > 0.01)
                    spot.Offset({static_cast<float>(away.x / length * 1.6), 0.0f,
                                 static_cast<float>(away.z / length * 1.6)});
            }
            LabTeleportOutdoors(p, spot);
        }
        if (!CanAct(p) || p.Game()->CurrentWorld().FindEntity(chest) == nullptr)
            return Missed(p, "the Lab's move beside the chest or body failed");
    }
    // A locked chest is forced (O) while aimed at it, as a player without
    // its key would, a few times at most, then opened.
    const auto opened = [&p, chest] {
        if (p.State().screen == ScreenId::Container) return true;
        const auto locked = [&p, chest] {
            const Entity* target = p.Game()->CurrentWorld().FindEntity(chest);
            return target != nullptr && p.Game()->LockOf(*target).locked;
        };
        for (int tries = 0; tries < 3 && locked(); ++tries) {
            p.Press('O');
            p.RunFor(0.6);
        }
        if (locked()) return false;
        p.Press('E');
        p.Frame();
        return p.State().screen == ScreenId::Container;
    };
    if (!UseEntity(p, chest, opened)) {
        const Entity* target = p.Game()->CurrentWorld().FindEntity(chest);
        const std::string why = target == nullptr ? "it is gone" : "\"" + p.Game()->statusMessage + "\"";
        BackToPlay(p);
        return Missed(p, "E did not open the chest or body (" + why + ")");
    }
    for (uint32_t i = 0; i < 1 + action.a % 6 && p.State().screen == ScreenId::Container; ++i) {
        static const int kKeys[] = {vk::kLeft, vk::kRight, vk::kDown, vk::kDown, vk::kReturn, vk::kReturn, vk::kUp};
        p.Press(kKeys[random.Below(sizeof kKeys / sizeof kKeys[0])]);
    }
    BackToPlay(p);
    return true;
}

// A talk with someone of a kind, then a random walk of its rows (topics,
// services and their screens: trade, training, the inn, work, journeys,
// the answers to an arrest), then back to play.
bool Talk(Player& p, const MonkeyAction& action, MonkeyRandom& random) {
    if (!CanAct(p)) return false;
    const uint32_t kind = action.a % 5 == 3 ? 4 : action.a % 5;  // nobody talks to a wolf
    const EntityID person = Pick(Nearby(p, 80.0,
                                        [kind](const Entity& e) {
                                            return AsPerson(e) != nullptr && IsTargetOfKind(e, kind);
                                        }),
                                 action.b);
    if (person == 0) return Missed(p, "nobody of kind " + std::to_string(kind) + " within 80 units");
    if (!TalkTo(p, person)) {
        BackToPlay(p);
        return false;
    }
    PressMenuKeys(p, random, 1 + action.b % 14);
    BackToPlay(p);
    return true;
}

// Into a building of the town passing `accept` (the nearest few, by the
// draw), leaving another building first; true when inside one.
bool GoInto(Player& p, const std::function<bool(const SettlementBuilding&)>& accept, uint32_t draw) {
    const SettlementWorld* settlements = Settlements(p);
    if (settlements == nullptr || !CanAct(p)) return false;
    if (Inside(p)) {
        const SpaceKey key = p.Game()->CurrentSpaceKey();
        const SettlementBuilding* here = key.kind == kSpaceKindBuilding ? settlements->FindBuilding(key.id) : nullptr;
        if (here != nullptr && accept(*here)) return true;
        LeaveBuilding(p);
        if (Inside(p)) return false;
    }
    GameSession& game = *p.Game();
    if (game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
    }
    std::vector<std::pair<double, const SettlementBuilding*>> near;
    for (const SettlementBuilding& b : settlements->buildings) {
        if (!b.HasInterior() || b.raisedFoundation != 0 || !accept(b)) continue;
        const double d = WorldPosition::PlanarDistance(b.position, Here(p));
        if (d < 300.0) near.push_back({d, &b});
    }
    if (near.empty()) return Missed(p, "no such building within 300 units");
    std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return EnterBuilding(p, *near[draw % std::min<size_t>(near.size(), 2)].second, false);
}

// Someone of one of `roles` within 80 units, walking into a building
// passing `building` first when nobody is; 0 for nobody.
EntityID FindStaff(Player& p, const std::vector<uint32_t>& roles,
                   const std::function<bool(const SettlementBuilding&)>& building, uint32_t draw) {
    const auto accept = [&roles](const Entity& e) {
        const HumanEntity* who = AsPerson(e);
        return who != nullptr && std::find(roles.begin(), roles.end(), who->identity.role) != roles.end();
    };
    EntityID person = Pick(Nearby(p, 80.0, accept), draw);
    if (person == 0 && GoInto(p, building, draw)) person = Pick(Nearby(p, 80.0, accept), draw);
    if (person == 0) Missed(p, "nobody of the role near");
    return person;
}

// A service of someone whose role offers it: "SERVICE: <label>" chosen,
// then a few random keys on its screen.
bool UseService(Player& p, const MonkeyAction& action, MonkeyRandom& random, const std::vector<uint32_t>& roles,
                const std::function<bool(const SettlementBuilding&)>& building, const std::string& service) {
    if (!CanAct(p)) return false;
    const EntityID person = FindStaff(p, roles, building, action.b);
    if (person == 0 || !TalkTo(p, person)) {
        BackToPlay(p);
        return false;
    }
    bool used = false;
    if (SelectConversationRow(p, "SERVICE: " + service)) {
        p.Press(vk::kReturn);
        used = true;
        PressMenuKeys(p, random, 1 + action.a % 10);
    } else {
        Missed(p, "no row SERVICE: " + service);
    }
    BackToPlay(p);
    return used;
}

bool IsShop(const SettlementBuilding& b) { return b.kind == kBuildingShop && b.shopKind != kShopHorseStable; }
bool IsInn(const SettlementBuilding& b) { return b.kind == kBuildingInn; }
bool GivesWork(const SettlementBuilding& b) {
    return b.kind == kBuildingInn || b.kind == kBuildingTemple || b.kind == kBuildingGuildHall;
}

// Blows at someone or something of a kind, with the drawn weapon: a few
// (hurt) or until it falls (kill).
bool Fight(Player& p, const MonkeyAction& action, bool kill) {
    if (!CanAct(p) || p.Game()->horse.mounted) return false;
    GameSession& game = *p.Game();
    const uint32_t kind = action.a;
    const EntityID target =
        Pick(Nearby(p, 70.0, [kind](const Entity& e) { return IsTargetOfKind(e, kind); }), action.b);
    if (target == 0) return Missed(p, "nothing of kind " + std::to_string(kind % 5) + " within 70 units");
    const auto* creature = dynamic_cast<const CreatureEntity*>(game.CurrentWorld().FindEntity(target));
    const int32_t before = creature != nullptr ? creature->health : 0;
    p.TakeMouse();
    if (!game.weaponDrawn) p.Press('F');
    const int swings = kill ? 12 : 1 + static_cast<int>(action.b % 4);
    for (int swing = 0; swing < swings && CanAct(p); ++swing) {
        creature = dynamic_cast<const CreatureEntity*>(game.CurrentWorld().FindEntity(target));
        if (creature == nullptr || !creature->IsAlive()) break;
        if (WorldPosition::PlanarDistance(Here(p), creature->position) > 1.8 && !Approach(p, target, 1.6, 80)) break;
        if (!CanAct(p) || !Playing(p)) break;
        Aim(p, target);
        p.Click(320.0f, 180.0f, false);
        p.Frames(1 + static_cast<int>((action.b >> 3) % 12));  // a longer hold winds up a power attack
        p.Release();
        p.Frames(5);
    }
    creature = dynamic_cast<const CreatureEntity*>(p.Game() != nullptr ? p.Game()->CurrentWorld().FindEntity(target)
                                                                        : nullptr);
    if (creature == nullptr) return kill;
    return kill ? !creature->IsAlive() : creature->health < before;
}

// A castable spell chosen on the Spells page, aimed at someone or at
// nothing, cast (C).
bool Cast(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    const std::vector<uint32_t> spells = p.Game()->CastableSpellIds();
    if (spells.empty()) return Missed(p, "no spell to cast");
    const uint32_t spell = spells[action.a % spells.size()];
    if (!SelectSpellFromMenu(p, spell)) return Missed(p, "spell " + std::to_string(spell) + " not chosen in the menu");
    if (!CanAct(p)) return false;
    if (action.b % 2 == 0) {
        const EntityID target = Pick(Nearby(p, 40.0, [](const Entity& e) { return IsTargetOfKind(e, 4); }), action.b);
        if (target != 0) Aim(p, target);
    }
    p.TakeMouse();
    GameSession& game = *p.Game();
    const int32_t mana = game.vitals.mana;
    p.Press('C');
    const bool cast = game.vitals.mana < mana || game.combat.state == PlayerActionState::Casting;
    const std::string notice = game.combatMessage;
    p.Frames(static_cast<int>(action.b % 30));
    return cast || Missed(p, "spell " + std::to_string(spell) + " not cast: \"" + notice + "\"");
}

// The spirit ally: the Summon spell or the Second Life power.
bool Summon(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    const std::vector<uint32_t> spells = p.Game()->CastableSpellIds();
    const bool power = std::find(spells.begin(), spells.end(), static_cast<uint32_t>(kSecondLifePowerSpellId)) !=
                       spells.end();
    const uint32_t spell = power && action.a % 2 == 0 ? static_cast<uint32_t>(kSecondLifePowerSpellId) : 10u;
    if (!SelectSpellFromMenu(p, spell) || !CanAct(p)) return false;
    p.TakeMouse();
    p.Press('C');
    p.Frames(static_cast<int>(10 + action.b % 40));
    return p.Game() != nullptr && p.Game()->ally.Exists();
}

// The combat kit (the Lab's T) with a bow: the bow taken in hand on the
// Items page, drawn for a while and loosed.
bool Shoot(Player& p, const MonkeyAction& action) {
    if (!CanAct(p) || p.Game()->horse.mounted) return false;
    GameSession& game = *p.Game();
    if (HeldSlot(game, "bow") < 0 || CountHeld(game, "arrow") == 0) GrantCombatTestKit(game);
    const ItemDefinition* held = game.EquippedItemDefinition(0);
    if (held == nullptr || held->id != "bow") UseItemFromMenu(p, "bow", vk::kReturn);
    if (!CanAct(p)) return false;
    if (action.b % 2 == 0) {
        const EntityID target = Pick(Nearby(p, 50.0, [](const Entity& e) { return IsTargetOfKind(e, 4); }), action.b);
        if (target != 0) Face(p, target);
    }
    const uint32_t arrows = CountHeld(game, "arrow");
    p.TakeMouse();
    if (!game.weaponDrawn) p.Press('F');
    p.Click(320.0f, 180.0f, false);
    p.Frames(3 + static_cast<int>(action.a % 40));
    p.Release();
    p.Frames(static_cast<int>(action.b % 20));
    return p.Game() != nullptr && CountHeld(*p.Game(), "arrow") < arrows;
}

// Items handed out as the Lab's T does, and gold for the services.
bool Kit(Player& p, const MonkeyAction& action) {
    if (p.Game() == nullptr) return false;
    GameSession& game = *p.Game();
    const bool kit = GrantCombatTestKit(game);
    if (game.economy.gold < 5000) game.economy.gold += 100 + action.a % 900;
    std::string error;
    if (HeldSlot(game, "camping_supplies") < 0) game.GiveItem("camping_supplies", 1, error);
    return kit;
}

// A random walk of the character menu's pages and rows (equipping, using,
// dropping, tracking), then back to play.
bool Menu(Player& p, const MonkeyAction& action, MonkeyRandom& random) {
    if (p.Game() == nullptr) return false;
    if (Playing(p)) {
        static const int kOpen[] = {vk::kTab, 'J', 'Q', 'H'};
        p.TakeMouse();
        p.Press(kOpen[action.a % 4]);
    }
    PressMenuKeys(p, random, 1 + action.b % 16);
    BackToPlay(p);
    return true;
}

// A campsite's centre whose ground the session takes (its own refusal says
// so), and where the camper stands: 3.5 units short of it on the way from
// the player, facing it.
struct CampSpot {
    WorldPosition stand;
    WorldPosition centre;
    double distance = 0.0;
};

// Up to `wanted` camp spots on rings around the player out to `most`
// units, nearest first.
std::vector<CampSpot> FindCampSpots(GameSession& game, const WorldPosition& from, double most, size_t wanted) {
    constexpr double kForward = 3.5;  // where the session puts the centre, ahead of the camper
    std::vector<CampSpot> spots;
    const EntityID camper = game.ActivePlayerEntityId();
    int ring = 0;
    for (double radius = 6.0; radius <= most && spots.size() < wanted; radius += 8.0, ++ring) {
        const int count = std::max(8, static_cast<int>(radius / 5.0));
        for (int i = 0; i < count && spots.size() < wanted; ++i) {
            const double angle = (i + 0.5 * (ring % 2)) * 2.0 * 3.14159265358979323846 / count;
            const auto toward = [&from, angle](double distance) {
                WorldPosition at = from;
                at.Offset({static_cast<float>(distance * std::sin(angle)), 0.0f,
                           static_cast<float>(-distance * std::cos(angle))});
                return at;
            };
            const WorldPosition centre = toward(radius);
            if (!game.CampSpotRefusal(centre, camper).empty()) continue;
            spots.push_back({toward(radius - kForward), centre, radius});
        }
    }
    return spots;
}

// Camp made with Camping Supplies (U on the Items page) on ground the
// session takes: walked to when near, otherwise (in a town) the Lab's move
// out to it. Done when the session holds one more campsite.
bool Camp(Player& p, const MonkeyAction& action) {
    if (!CanAct(p) || Inside(p)) return false;
    GameSession& game = *p.Game();
    if (game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
    }
    std::string error;
    if (HeldSlot(game, "camping_supplies") < 0 && !game.GiveItem("camping_supplies", 1, error)) return false;
    const size_t camps = game.campsites.size();
    const std::vector<CampSpot> spots = FindCampSpots(game, Here(p), 260.0, 4);
    if (spots.empty()) return Missed(p, "no ground for a camp within 260 units");
    // Where the walk or the move ends a little off the stand, the centre
    // ahead moves with it: the next spot, when the session would refuse it.
    for (size_t i = 0; i < 3 && i < spots.size() && CanAct(p); ++i) {
        const CampSpot& spot = spots[(action.b + i) % spots.size()];
        const WorldPosition stand = spot.stand;
        p.Say("  a camp " + std::to_string(static_cast<int>(spot.distance)) + " units away");
        const bool walked = spot.distance <= 60.0 &&
                            WalkTo(p, [stand] { return std::optional<WorldPosition>(stand); }, 0.4,
                                   40 + static_cast<int>(spot.distance * 4.0));
        if (!walked) {
            if (!LabTeleportOutdoors(p, stand)) return Missed(p, "the Lab's move to the camp's ground failed");
            p.Frames(5);  // down onto the ground
        }
        if (!CanAct(p)) return false;
        FacePoint(p, spot.centre);
        const Entity& body = *p.Body();
        WorldPosition centre = body.position;
        const double yaw = static_cast<double>(body.yaw) * 3.14159265358979323846 / 180.0;
        centre.Offset({static_cast<float>(3.5 * std::sin(yaw)), 0.0f, static_cast<float>(-3.5 * std::cos(yaw))});
        if (game.CampSpotRefusal(centre, body.id).empty()) break;
    }
    UseItemFromMenu(p, "camping_supplies", 'U');
    return p.Game() != nullptr && p.Game()->campsites.size() > camps;
}

// A bed the player may use (the inn's rented one, the own campsite's, the
// prison's), then some hours of sleep.
bool Sleep(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    GameSession& game = *p.Game();
    const EntityID bed = Pick(Nearby(p, 120.0,
                                     [&game](const Entity& e) {
                                         const auto* bed = dynamic_cast<const BedEntity*>(&e);
                                         return bed != nullptr && game.CanUseBed(bed->spot.bedId);
                                     }),
                              action.b);
    if (bed == 0) return false;
    WalkIntoSight(p, bed, 1.3);
    if (!UseEntity(p, bed, [&p] { return p.State().screen == ScreenId::Sleep; })) {
        BackToPlay(p);
        return false;
    }
    const uint32_t day = game.clock.day;
    const uint32_t second = game.clock.second;
    for (uint32_t i = 0; i < action.a % 4; ++i) p.Press(vk::kDown);
    p.Press(vk::kReturn);
    BackToPlay(p);
    return p.Game() != nullptr && (p.Game()->clock.day != day || p.Game()->clock.second != second);
}

// The innkeeper's bed rented, with gold for it when the purse is empty.
bool RentBed(Player& p, const MonkeyAction& action, MonkeyRandom& random) {
    if (!CanAct(p)) return false;
    if (p.Game()->economy.gold < 10) p.Game()->economy.gold += 10;
    const EntityID keeper = FindStaff(p, {kRoleInnkeeper}, IsInn, action.b);
    if (keeper == 0 || !TalkTo(p, keeper)) {
        BackToPlay(p);
        return false;
    }
    bool rented = false;
    if (SelectConversationRow(p, "SERVICE: Inn")) {
        p.Press(vk::kReturn);
        for (int i = 0; i < 6 && p.State().screen == ScreenId::Inn; ++i) {
            const std::vector<MenuOption> rows = BuildMenuOptions(p.State());
            if (p.State().selection < rows.size() && rows[p.State().selection].label.rfind("Rent Bed", 0) == 0) {
                const uint64_t gold = p.Game()->economy.gold;
                p.Press(vk::kReturn);
                rented = p.Game()->economy.gold < gold;
                break;
            }
            p.Press(vk::kDown);
        }
        PressMenuKeys(p, random, action.a % 3);
    }
    BackToPlay(p);
    return rented;
}

// Work: an offer accepted from whoever gives it; or the next person of an
// active quest visited (the Lab's teleport to their door) and the quest's
// row chosen in the talk.
bool QuestStep(Player& p, const MonkeyAction& action, MonkeyRandom& random) {
    if (!CanAct(p)) return false;
    GameSession& game = *p.Game();
    std::vector<const vantrel::Quest*> active;
    for (const auto& quest : game.quests.quests) {
        if (quest.state == QuestState::Active) active.push_back(&quest);
    }
    if (active.empty() || action.a % 3 == 0) {
        return UseService(p, action, random, {kRoleInnkeeper, kRoleQuestGiver, kRoleGuildLeader, kRoleTemple},
                          GivesWork, "Work");
    }
    const vantrel::Quest& quest = *active[action.b % active.size()];
    uint64_t person = quest.giverId;
    uint64_t building = quest.giverBuildingId;
    if (quest.stageIndex < quest.stages.size()) {
        for (const QuestObjective& objective : quest.stages[quest.stageIndex].objectives) {
            if (!objective.done) {
                person = objective.residentId;
                building = objective.buildingId;
                break;
            }
        }
    }
    const SettlementWorld* settlements = Settlements(p);
    const SettlementBuilding* place = settlements != nullptr ? settlements->FindBuilding(building) : nullptr;
    if (place == nullptr || !place->HasInterior()) return false;
    if (Inside(p) && p.Game()->CurrentSpaceKey().id != building) LeaveBuilding(p);
    if (!Inside(p)) {
        if (WorldPosition::PlanarDistance(Here(p), place->position) > 150.0 &&
            !LabTeleportOutdoors(p, place->DoorstepPoint(3.0f))) {
            return false;
        }
        if (!CanAct(p) || !EnterBuilding(p, *place, false)) return false;
    }
    const EntityID body = Pick(Nearby(p, 200.0,
                                      [person](const Entity& e) {
                                          const HumanEntity* who = AsPerson(e);
                                          return who != nullptr && who->identity.id == person;
                                      }),
                               0);
    if (body == 0 || !TalkTo(p, body)) {
        BackToPlay(p);
        return false;
    }
    bool handed = false;
    for (const char* row : {"Deliver Parcel", "Turn In", "Discuss / Hand In"}) {
        if (SelectConversationRow(p, row)) {
            p.Press(vk::kReturn);
            handed = true;
            break;
        }
    }
    PressMenuKeys(p, random, action.a % 4);
    BackToPlay(p);
    return handed;
}

// A journey by `mode`: on foot from the travel map's marker (its "Fast
// travel"), by boat or carriage from an operator's TRANSPORT DESTINATIONS
// (the Lab takes the player to one first when none is near).
bool Travel(Player& p, const MonkeyAction& action, MonkeyEvents& events) {
    if (!CanAct(p)) return false;
    const uint64_t serial = p.Game()->serial;
    const int32_t mode = static_cast<int32_t>(action.a % 3);
    FrontEndState& state = p.State();
    if (mode == kTravelWalking) {
        if (!OpenMenuPage(p, kCharacterMenuWorldMap)) {
            BackToPlay(p);
            return false;
        }
        p.Press(vk::kRight);  // the travel map
        const std::set<uint64_t>& known = p.Game()->discoveredDestinations;
        if (known.empty()) {
            BackToPlay(p);
            return false;
        }
        auto it = known.begin();
        std::advance(it, action.b % known.size());
        // What the marker's "Fast travel" button runs.
        QuoteJourney(state, *it, kTravelWalking);
        p.Frame();
    } else {
        const uint32_t role = mode == kTravelBoat ? kRoleBoatOperator : kRoleCarriageDriver;
        const auto isOperator = [role](const Entity& e) {
            const HumanEntity* who = AsPerson(e);
            return who != nullptr && who->identity.role == role;
        };
        if (Inside(p)) LeaveBuilding(p);
        if (Nearby(p, 80.0, isOperator).empty()) {
            const std::vector<const HumanIdentity*> operators =
                People(p, [role](const HumanIdentity& who) { return who.role == role; });
            if (operators.empty()) return false;
            WorldPosition spot = operators[action.b % operators.size()]->outdoorSpot;
            spot.Offset(Vec3{2.5f, 0.0f, 0.0f});
            if (!LabTeleportOutdoors(p, spot)) return false;
        }
        const EntityID person = Pick(Nearby(p, 80.0, isOperator), 0);
        // Waiting on a pier: a walk up to them from the shore beside it ends
        // in the water under its deck, so from the pier's root, straight
        // along it (the pier runs along z, the operator a step off its line).
        if (const Entity* waiting = person != 0 ? p.Game()->CurrentWorld().FindEntity(person) : nullptr) {
            GameSession& game = *p.Game();
            const WorldPosition at = waiting->position;
            const auto groundAt = [&game](const WorldPosition& q) {
                return game.world.groundHeight ? game.world.groundHeight(q) : q.localY;
            };
            const bool onPier = std::fabs(Here(p).localY - at.localY) < 0.5f &&
                                WorldPosition::PlanarDistance(Here(p), at) < 6.0 && groundAt(Here(p)) < at.localY - 1.0f;
            if (groundAt(at) < at.localY - 1.0f && !onPier) {
                std::optional<WorldPosition> root;
                for (float along = 2.0f; along < 130.0f && !root; along += 2.0f) {
                    for (const float way : {-1.0f, 1.0f}) {
                        WorldPosition q = at;
                        q.Offset(Vec3{0.0f, 0.0f, way * along});
                        if (groundAt(q) > at.localY - 0.5f) {
                            root = q;
                            break;
                        }
                    }
                }
                if (!root || !LabTeleportOutdoors(p, *root)) return Missed(p, "no way onto the pier");
            }
        }
        if (person == 0 || !TalkTo(p, person)) {
            BackToPlay(p);
            return false;
        }
        if (!SelectConversationRow(p, mode == kTravelBoat ? "SERVICE: Boat travel" : "SERVICE: Carriage travel")) {
            BackToPlay(p);
            return false;
        }
        p.Press(vk::kReturn);
        for (uint32_t i = 0; i < action.b % 3; ++i) p.Press(vk::kDown);
        if (state.screen == ScreenId::TransportDestinations) p.Press(vk::kReturn);
    }
    if (state.screen == ScreenId::ConfirmJourney) {
        if (p.Game()->economy.gold < 2000) p.Game()->economy.gold += 2000;  // the fare, handed over by the script
        if (action.b % 5 == 0) p.Press(vk::kDown);  // Cancel, now and then
        p.Press(vk::kReturn);
    }
    BackToPlay(p);
    const bool travelled = p.Game() != nullptr && p.Game()->serial != serial;
    if (travelled) ++events.journeys;
    return travelled;
}

// A Lab teleport: a category's example by the draw, "Go to Nearest", "Go
// to Entrance", "Go Inside", or back to the previous location.
bool Visit(Player& p, const MonkeyAction& action) {
    const uint32_t how = action.b % 4;
    return LabRun(p, [&action, how](LabState& lab, GameSession& game) {
        lab.destinationCategory = static_cast<int32_t>(action.a % Lab::kDestinationCategoryCount);
        const size_t count = Lab::DestinationList(game, lab.destinationCategory).size();
        lab.destinationExample = count == 0 ? 0 : static_cast<int32_t>((action.b / 4) % count);
        return Lab::RunTeleport(lab, &game, how == 3, how == 2, how == 0);
    });
}

// The Lab's teleport to someone of a role where they stand outdoors: an
// operator at their stop, a guard at their post, a merchant at the door.
bool Meet(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    static const uint32_t kRoles[] = {kRoleBoatOperator, kRoleCarriageDriver, kRoleGuard, kRoleShopkeeper,
                                      kRoleInnkeeper, kRoleCivilian};
    const uint32_t role = kRoles[action.a % 6];
    const std::vector<const HumanIdentity*> people = People(p, [role](const HumanIdentity& who) {
        return who.role == role || (role == kRoleGuard && who.postKind == kPostGuard);
    });
    if (people.empty()) return false;
    const HumanIdentity& who = *people[action.b % people.size()];
    WorldPosition spot = who.outdoorSpot.tileX == 0 && who.outdoorSpot.tileZ == 0 && who.outdoorSpot.localX == 0.0f
                             ? who.doorstep
                             : who.outdoorSpot;
    spot.Offset(Vec3{2.0f, 0.0f, 1.5f});
    return LabTeleportOutdoors(p, spot);
}

// Pauses between two frames, in the middle of what the hands are doing,
// and resumes: Esc and Esc, Esc and RESUME, the window losing its focus,
// a bow or blow held over the pause, a cast begun just before it.
bool Pause(Player& p, const MonkeyAction& action) {
    if (!Playing(p)) return false;
    p.TakeMouse();
    const uint32_t hold = action.a % 5;
    if (hold == 1) p.Click(320.0f, 180.0f, false);
    if (hold == 2) p.Key('W', true);
    if (hold == 3) p.Press('C');
    if (hold == 4) p.Key('D', true);
    p.Frames(static_cast<int>(action.b % 4));
    switch ((action.b / 4) % 3) {
        case 0: p.Press(vk::kEscape); break;
        case 1: {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&event);
            p.Frame();
            break;
        }
        default: p.Press(kLabKey); break;  // the Lab holds the world while open
    }
    const bool paused = p.State().mode == AppMode::Paused || TheLabState().open;
    if (hold == 1) p.Release();
    LetGo(p);
    p.Frames(static_cast<int>((action.b / 12) % 3));
    if (TheLabState().open) {
        p.Press(kLabKey);
    } else if (p.State().mode == AppMode::Paused) {
        if ((action.b / 36) % 2 == 0) {
            p.Press(vk::kEscape);
        } else {
            p.Press(vk::kHome);
            p.Press(vk::kReturn);  // RESUME
        }
    }
    BackToPlay(p);
    p.TakeMouse();
    p.Frames(2);
    return paused;
}

// What closes the current space, pushed into for a few seconds: its exit
// door most often, else another opening (a window, a basement's hatch, a
// lift, an inner door) or a wall straight ahead; outdoors a building's or a
// dungeon's door, a window, or whatever stands ahead. W held the whole time
// (a climb begins by itself against anything climbable), now and then with
// jumps, sidesteps, sneaking, or levitating up (Levitation cast, Space held).
// The body must stay within its space: the invariants check it after every
// frame. Done when it pushed for the whole time.
bool WalkOut(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    GameSession& game = *p.Game();
    if (game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
        if (game.horse.mounted) return Missed(p, "still on the horse");
    }
    const bool inside = Inside(p);
    const auto exitDoor = [inside](const Entity& e) {
        const auto* portal = dynamic_cast<const PortalEntity*>(&e);
        return portal != nullptr && portal->openingIndex < 0 &&
               (portal->spaceKind == PortalSpaceKind::Exterior) == inside;
    };
    const auto window = [](const Entity& e) {
        const auto* portal = dynamic_cast<const PortalEntity*>(&e);
        return portal != nullptr && portal->openingIndex >= 0;
    };
    const auto otherOpening = [](const Entity& e) {
        return dynamic_cast<const BuildingLevelPortal*>(&e) != nullptr ||
               dynamic_cast<const DungeonLevelPortal*>(&e) != nullptr || dynamic_cast<const DoorEntity*>(&e) != nullptr;
    };
    const uint32_t aim = action.a % 8;  // 0-3 the exit door, 4 a window, 5 another opening, 6-7 a wall
    EntityID target = 0;
    if (aim == 4) target = Pick(Nearby(p, 40.0, window), action.b);
    if (aim == 5) target = Pick(Nearby(p, 40.0, otherOpening), action.b);
    if (target == 0 && aim < 6) target = Pick(Nearby(p, 150.0, exitDoor), action.b, 1);
    p.TakeMouse();
    if (target != 0) {
        WalkIntoSight(p, target, 1.4);
        Approach(p, target, 1.0, 150, false);
        if (!CanAct(p)) return false;
        const Entity* there = game.CurrentWorld().FindEntity(target);
        if (there == nullptr) return Missed(p, "what it walked to is gone");
        FacePoint(p, there->position);
        p.Say("  pushing into entity " + std::to_string(target));
    } else {
        const int32_t turn = static_cast<int32_t>(action.a / 8 % 360) - 180;
        p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)), 0);
        p.Say("  pushing ahead, turned " + std::to_string(turn) + " degrees");
    }
    const uint32_t how = action.b / 8 % 5;  // 0 W alone, 1 jumps, 2 sidesteps, 3 sneaking, 4 levitating
    bool levitating = false;
    if (how == 4 && SelectSpellFromMenu(p, 4) && CanAct(p)) {
        p.TakeMouse();
        p.Press('C');
        p.Frames(8);
        levitating = CanAct(p) && game.IsEffectActive(kEffectKindLevitation);
        p.Say(levitating ? "  levitating" : "  the levitation did not take");
    }
    if (!CanAct(p)) return false;
    if (how == 3) p.Press(vk::kControl);
    const uint32_t frames = 30 + action.b / 64 % 31;
    std::map<int, bool> held;
    const auto hold = [&p, &held](int key, bool down) {
        if (held[key] != down) p.Key(key, down);
        held[key] = down;
    };
    uint32_t pushed = 0;
    hold('W', true);
    if (levitating) hold(vk::kSpace, true);
    for (uint32_t i = 0; i < frames && CanAct(p); ++i, ++pushed) {
        if (how == 1) hold(vk::kSpace, i % 8 == 0);
        if (how == 2) {
            hold('A', i % 20 < 6);
            hold('D', i % 20 >= 10 && i % 20 < 16);
        }
        p.Frame();
    }
    LetGo(p);
    // A push long enough climbs what it pushes into, up to the ceiling,
    // and the climber hangs there: down again with S.
    if (game.locomotion.climb.climbing && CanAct(p)) {
        p.Key('S', true);
        for (int i = 0; i < 80 && CanAct(p) && game.locomotion.climb.climbing; ++i) p.Frame();
        p.Key('S', false);
    }
    // Levitating (this push's cast or an earlier one's), down to the floor
    // with Shift.
    if (CanAct(p) && game.IsEffectActive(kEffectKindLevitation)) {
        p.Key(vk::kShift, true);
        float last = Here(p).localY + 1.0f;
        for (int i = 0; i < 80 && CanAct(p) && Here(p).localY < last - 0.01f; ++i) {
            last = Here(p).localY;
            p.Frames(2);
        }
        p.Key(vk::kShift, false);
    }
    if (how == 3 && Playing(p)) p.Press(vk::kControl);
    p.Frames(3);
    return pushed == frames;
}

// Something of the player's under way (a fireball cast, the spirit called,
// an arrow loosed, a blow struck) and at once through the door in front:
// what the old space had going must not follow into the new one.
bool Rush(Player& p, const MonkeyAction& action) {
    if (!CanAct(p) || p.Game()->horse.mounted) return false;
    GameSession& game = *p.Game();
    const uint32_t what = action.a % 4;
    if (what == 0 && !SelectSpellFromMenu(p, 1)) return Missed(p, "no fireball to cast");
    if (what == 1 && !SelectSpellFromMenu(p, 10)) return Missed(p, "no summoning to cast");
    if (what == 2) {
        if (HeldSlot(game, "bow") < 0 || CountHeld(game, "arrow") == 0) GrantCombatTestKit(game);
        const ItemDefinition* held = game.EquippedItemDefinition(0);
        if (held == nullptr || held->id != "bow") UseItemFromMenu(p, "bow", vk::kReturn);
    }
    if (!CanAct(p)) return false;
    const bool inside = Inside(p);
    const EntityID portal = Pick(Nearby(p, 60.0,
                                        [inside](const Entity& e) {
                                            const auto* portal = dynamic_cast<const PortalEntity*>(&e);
                                            return portal != nullptr && portal->openingIndex < 0 &&
                                                   (portal->spaceKind == PortalSpaceKind::Exterior) == inside;
                                        }),
                                 action.b);
    if (portal == 0) return Missed(p, "no door within 60 units");
    WalkIntoSight(p, portal, 1.4);
    Approach(p, portal, 1.2, 100, false);
    if (!CanAct(p)) return false;
    Aim(p, portal);
    p.TakeMouse();
    if (what == 2 || what == 3) {
        if (!game.weaponDrawn) p.Press('F');
        p.Click(320.0f, 180.0f, false);
        p.Frames(what == 2 ? 8 + static_cast<int>(action.b % 10) : 1);
        p.Release();
    } else {
        p.Press('C');
    }
    p.Frames(static_cast<int>((action.b / 4) % 3));
    const SpaceKey before = game.CurrentSpaceKey();
    p.Press('E');
    p.Frames(3);
    return p.Game() != nullptr && !(p.Game()->CurrentSpaceKey() == before);
}

// The pause menu's row starting with `label`, chosen (Esc first from play).
bool PauseMenuRow(Player& p, const std::string& label) {
    if (p.State().mode == AppMode::Playing) p.Press(vk::kEscape);
    if (p.State().mode != AppMode::Paused) return false;
    return p.SelectRow(label, 8) && (p.Press(vk::kReturn), true);
}

bool Save(Player& p, const MonkeyAction& action, MonkeyMemory& memory, MonkeyEvents& events) {
    if (p.Game() == nullptr || p.State().mode == AppMode::MainMenu) return false;
    BackToPlay(p);
    if (!PauseMenuRow(p, "SAVE GAME")) {
        BackToPlay(p);
        return false;
    }
    const uint32_t slot = action.a % 3;
    for (uint32_t i = 0; i < slot; ++i) p.Press(vk::kDown);
    p.Press(vk::kReturn);
    const bool saved = p.State().statusMessage == "GAME SAVED";
    if (saved) {
        memory.savedSlot[slot] = true;
        ++events.savesWritten;
        events.rebuildNow = true;
    }
    BackToPlay(p);
    return saved;
}

// A slot loaded from the pause menu, or (quit first) from the title.
bool Load(Player& p, const MonkeyAction& action, MonkeyMemory& memory, MonkeyEvents& events, bool fromTitle) {
    uint32_t slot = action.a % 3;
    for (uint32_t i = 0; i < 3 && !memory.savedSlot[slot]; ++i) slot = (slot + 1) % 3;
    if (!memory.savedSlot[slot]) return false;
    const uint64_t serial = p.Game() != nullptr ? p.Game()->serial : 0;
    if (fromTitle && p.State().mode != AppMode::MainMenu) {
        BackToPlay(p);
        if (!PauseMenuRow(p, "QUIT TO MAIN MENU")) return false;
    }
    if (p.State().mode == AppMode::MainMenu) {
        if (!p.SelectRow("LOAD GAME", 6)) return false;
        p.Press(vk::kReturn);
    } else {
        BackToPlay(p);
        if (!PauseMenuRow(p, "LOAD GAME")) return false;
    }
    for (uint32_t i = 0; i < slot; ++i) p.Press(vk::kDown);
    p.Press(vk::kReturn);
    const bool loaded = p.Game() != nullptr && p.Game()->serial != serial && p.State().mode == AppMode::Playing;
    if (loaded) ++events.savesLoaded;
    if (!loaded && p.State().mode != AppMode::MainMenu) BackToPlay(p);
    return loaded;
}

// The bytes of a slot file; nullopt when there is none.
std::optional<std::string> SlotFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Killed by blows (the session's own damage, armour and all, as many as it
// takes), the death seen through a few frames, then SAVE GAME into a slot
// from the pause menu: refused, and the slot file exactly as it was, absent
// or holding its game. A save that went through is the action's failure.
bool Die(Player& p, const MonkeyAction& action, MonkeyEvents& events) {
    if (!CanAct(p)) return false;
    GameSession& game = *p.Game();
    for (int i = 0; i < 100 && game.vitals.health > 0; ++i)
        game.DamagePlayer(std::max(game.vitals.maxHealth, 50), 0, 0);
    p.Frames(3);
    if (p.Game() != &game || game.vitals.health > 0) return Missed(p, "the blows did not kill");
    const uint32_t slot = action.a % 3 + 1;
    const std::filesystem::path path = SaveSlotPath(p.State().services.savesDir, static_cast<int>(slot));
    const std::optional<std::string> before = SlotFile(path);
    if (!PauseMenuRow(p, "SAVE GAME")) {
        events.failure = "dead: the pause menu offered no SAVE GAME";
        BackToPlay(p);
        return false;
    }
    for (uint32_t i = 1; i < slot; ++i) p.Press(vk::kDown);
    p.Press(vk::kReturn);
    const std::string status = p.State().statusMessage;
    if (SlotFile(path) != before) {
        events.failure = "dead: SAVE GAME into slot " + std::to_string(slot) + " changed the slot (\"" + status + "\")";
    } else if (status != "Cannot save while dead") {
        events.failure = "dead: SAVE GAME into slot " + std::to_string(slot) + " said \"" + status + "\"";
    }
    ++events.deathsThenSaves;
    BackToPlay(p);
    return events.failure.empty();
}

// ---------------------------------------------------------------- arrest

// A town whose guards would arrest the player (a village or a city with a
// lord's keep, its faction not at war with the player), by the draw: the one
// the player stands in now and then, else any.
const Settlement* ArrestTown(Player& p, uint32_t draw) {
    const SettlementWorld* settlements = Settlements(p);
    if (settlements == nullptr) return nullptr;
    GameSession& game = *p.Game();
    const auto fits = [&game](const Settlement& town) {
        if (town.siteKind != kSiteVillage && town.siteKind != kSiteCity) return false;
        if (town.factionId == 0 || town.lordKeepId == 0 || game.IsFactionHostile(town.factionId)) return false;
        const auto open = game.refinement.jail.cases.find(town.factionId);
        return open == game.refinement.jail.cases.end() || open->second.state == JailCaseState::Demanded;
    };
    if (draw % 2 == 0) {
        if (const Settlement* here = TownAround(p, 0.0); here != nullptr && fits(*here)) return here;
    }
    std::vector<const Settlement*> towns;
    for (const Settlement& town : settlements->settlements) {
        if (fits(town)) towns.push_back(&town);
    }
    return towns.empty() ? nullptr : towns[(draw / 2) % towns.size()];
}

// The living guards of the faction in the current level, nearest first.
std::vector<EntityID> GuardsOf(Player& p, uint64_t faction, double distance) {
    return Nearby(p, distance, [faction](const Entity& e) {
        const HumanEntity* who = AsPerson(e);
        return who != nullptr && who->IsGuardBody() && who->identity.settlementFactionId == faction;
    });
}

// The arrest demand's conversation is open.
bool Demanded(Player& p) {
    return p.Game() != nullptr && InConversation(p.State()) && p.Game()->refinement.jail.pendingArrestCase != 0;
}

// From the cell: its door's lock forced (O), picked (L, with lockpicks the
// script hands over) or opened with the Open spell (C) where the character
// knows it, until it gives; the door opened, up out of the basement (by its
// hatch, or the stairwell on the way out) and out by the castle's door.
// True once outdoors.
bool WalkOutOfTheCastle(Player& p, uint64_t castle, MonkeyEvents& events) {
    GameSession& game = *p.Game();
    const EntityID door = Pick(Nearby(p, 30.0,
                                      [castle](const Entity& e) {
                                          const auto* d = dynamic_cast<const DoorEntity*>(&e);
                                          return d != nullptr && d->DoorKey() == JailCellKey(castle);
                                      }),
                               0);
    if (door == 0) return Missed(p, "no cell door");
    // Facing the door from where the arrival stands, a step nearer while
    // its lock is out of reach.
    for (int step = 0; step < 3 && CanAct(p) && !game.LockInReach().locked; ++step) {
        if (step > 0) Approach(p, door, 1.2, 30, false);
        Aim(p, door);
    }
    const std::vector<uint32_t> spells = game.CastableSpellIds();
    const bool open = std::find(spells.begin(), spells.end(), 3u) != spells.end() && SelectSpellFromMenu(p, 3);
    std::string error;
    for (int attempt = 0; attempt < 24 && CanAct(p) && game.LockInReach().locked; ++attempt) {
        Aim(p, door);
        p.TakeMouse();
        if (open && attempt % 3 == 2) {
            p.Press('C');
        } else if (attempt % 2 == 0 && game.vitals.fatigue >= 15) {
            p.Press('O');
        } else {
            if (HeldSlot(game, "lockpick") < 0) game.GiveItem("lockpick", 3, error);
            p.Press('L');
        }
        p.Frames(6);  // the hands are busy half a second
    }
    if (game.LockInReach().locked) return Missed(p, "the cell's lock held");
    const auto* entity = dynamic_cast<const DoorEntity*>(game.CurrentWorld().FindEntity(door));
    if (entity != nullptr && entity->State() == DoorState::Closed) {
        UseEntity(p, door, [&game, door] {
            const auto* now = dynamic_cast<const DoorEntity*>(game.CurrentWorld().FindEntity(door));
            return now != nullptr && now->State() != DoorState::Closed;
        });
        p.Frames(8);
    }
    const float height = Here(p).localY;
    const EntityID hatch = Pick(Nearby(p, 60.0,
                                       [](const Entity& e) {
                                           const auto* portal = dynamic_cast<const BuildingLevelPortal*>(&e);
                                           return portal != nullptr && portal->targetLevel == 0;
                                       }),
                                0);
    if (hatch != 0) {
        WalkIntoSight(p, hatch, 1.4);
        UseEntity(p, hatch, [&p, height] { return p.Body() != nullptr && p.Body()->position.localY > height + 1.0f; });
    } else if (game.currentInterior->interior.hasStairwell) {
        // The stairwell's lowest two flights, up to the ground floor.
        const std::vector<WorldPosition> points = FlightPoints(game.currentInterior->interior.stairwell, true);
        const std::vector<WorldPosition> route = FreeRoute(game, Here(p), points.front(), 0.5);
        if (route.empty() || !WalkRoute(p, route, 0.6)) return Missed(p, "no way to the foot of the stairs");
        WalkFlights(p, points, &events.failure);
    }
    if (!CanAct(p)) return false;
    if (!(Here(p).localY > height + 1.0f)) return Missed(p, "still in the basement");
    LeaveBuilding(p);
    return p.Game() != nullptr && !Inside(p);
}

// Arrested as a player gets arrested: in a village or city (the Lab's move
// there first when elsewhere), a blow at one of its people; a guard of the
// town comes up and demands the player's surrender, and the demand is
// answered by the draw: the fine paid (the script hands over the gold), the
// sentence served at the cell's prison bed, the cell's lock picked or forced
// and out of the castle by its door, or resisted. Done when the answer was
// given and ended where it should: back in play outdoors by the keep after
// the fine and the sentence, outdoors and escaped after the walk out, the
// town turned hostile after resisting.
bool Arrest(Player& p, const MonkeyAction& action, MonkeyEvents& events) {
    if (!CanAct(p)) return false;
    // A walk, a blow, a talk and a stay in the cell: several actions' worth
    // of frames.
    p.SetFrameBudget(900);
    GameSession& game = *p.Game();
    if (game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
    }
    const Settlement* town = ArrestTown(p, action.a);
    if (town == nullptr) return Missed(p, "no town that would arrest the player");
    const uint64_t faction = town->factionId;
    const SettlementBuilding* keep = Settlements(p)->FindBuilding(town->lordKeepId);
    if (keep == nullptr) return Missed(p, "the town's keep is not in the world");
    if (Inside(p) || TownAround(p, 0.0) != town) {
        WorldPosition spot = town->centre;
        spot.Offset(Vec3{3.0f, 0.0f, 2.0f});
        if (!LabTeleportOutdoors(p, spot)) return Missed(p, "no move to " + town->name);
    }
    if (!CanAct(p)) return false;
    const std::vector<EntityID> guards = GuardsOf(p, faction, 150.0);
    if (guards.empty()) return Missed(p, "no guard of " + town->name + " about");
    // The victim: one of the town's people (no guard, no operator) near a
    // guard, else the guard.
    const Entity* guard = game.CurrentWorld().FindEntity(guards.front());
    EntityID victim = 0;
    for (const EntityID id : Nearby(p, 150.0, [faction](const Entity& e) {
             const HumanEntity* who = AsPerson(e);
             return who != nullptr && IsTargetOfKind(e, 0) && who->identity.settlementFactionId == faction;
         })) {
        const Entity* who = game.CurrentWorld().FindEntity(id);
        if (guard != nullptr && WorldPosition::PlanarDistance(who->position, guard->position) < 40.0) {
            victim = id;
            break;
        }
    }
    if (victim == 0 || action.b % 5 == 4) victim = guards.front();
    p.Say("  a blow in " + town->name + " (keep " +
          std::to_string(static_cast<int>(WorldPosition::PlanarDistance(keep->position, town->centre))) +
          " units away)");
    p.TakeMouse();
    if (!game.weaponDrawn) p.Press('F');
    const auto struck = [&game, faction] { return game.refinement.jail.cases.count(faction) != 0; };
    for (int swing = 0; swing < 6 && !struck() && CanAct(p); ++swing) {
        const Entity* target = game.CurrentWorld().FindEntity(victim);
        if (target == nullptr || target->retired) break;
        const double apart = WorldPosition::PlanarDistance(Here(p), target->position);
        if (apart > 1.8 && !Approach(p, victim, 1.6, 60)) break;
        if (!CanAct(p)) break;
        if (apart < 0.9) {  // too close to swing at: a step back
            p.Key('S', true);
            p.Frames(3);
            p.Key('S', false);
        }
        Aim(p, victim);
        p.Click(320.0f, 180.0f, false);
        p.Frames(1);
        p.Release();
        p.Frames(6);
    }
    if (!struck()) {
        const Entity* target = game.CurrentWorld().FindEntity(victim);
        return Missed(p, "the blow did not land (" +
                             (target == nullptr || target->retired
                                  ? std::string("the victim is gone")
                                  : std::to_string(static_cast<int>(WorldPosition::PlanarDistance(Here(p), target->position))) +
                                        " units off") +
                             ")");
    }
    if (CanAct(p) && game.weaponDrawn) p.Press('F');
    // The guards come for the player; the player meets the nearest.
    for (int leg = 0; leg < 6 && !Demanded(p) && CanAct(p); ++leg) {
        const std::vector<EntityID> near = GuardsOf(p, faction, 200.0);
        if (near.empty()) {
            p.Frames(10);
            continue;
        }
        Approach(p, near.front(), 1.5, 25);
        if (!Demanded(p) && CanAct(p)) p.Frames(5);
    }
    if (!Demanded(p)) {
        BackToPlay(p);
        return Missed(p, "no guard demanded the player's surrender");
    }
    const uint32_t answer = action.b % 4;
    static const char* kAnswers[] = {"fine", "sentence", "walk out", "resist"};
    p.Say(std::string("  arrest answered: ") + kAnswers[answer]);
    events.arrestAnswer = kAnswers[answer];
    if (answer == 3) {
        if (!p.SelectRow("Resist arrest", 4)) return Missed(p, "no row Resist arrest");
        p.Press(vk::kReturn);
        BackToPlay(p);
        return game.IsFactionHostile(faction);
    }
    if (answer == 0) {
        const uint32_t fine = game.refinement.jail.PendingFine();
        if (game.economy.gold < fine) game.economy.gold += fine;
        if (!p.SelectRow("Pay fine", 4)) return Missed(p, "no row Pay fine");
        p.Press(vk::kReturn);
        BackToPlay(p);
        p.Frames(3);
        return p.Game() != nullptr && !Inside(p) && game.refinement.jail.cases.count(faction) == 0 &&
               WorldPosition::PlanarDistance(Here(p), keep->DoorstepPoint(2.5f)) < 40.0;
    }
    if (!p.SelectRow("Go to jail", 4)) return Missed(p, "no row Go to jail");
    p.Press(vk::kReturn);
    BackToPlay(p);
    const auto held = game.refinement.jail.cases.find(faction);
    if (!Inside(p) || held == game.refinement.jail.cases.end() || held->second.state != JailCaseState::Jailed)
        return Missed(p, "not taken to the cell: \"" + game.statusMessage + "\"");
    const uint64_t castle = held->second.castle;
    if (answer == 2) return WalkOutOfTheCastle(p, castle, events) && game.IsFactionHostile(faction);
    const EntityID bed = Pick(Nearby(p, 40.0,
                                     [castle](const Entity& e) {
                                         const auto* b = dynamic_cast<const BedEntity*>(&e);
                                         return b != nullptr && b->spot.bedId == PrisonBedId(castle);
                                     }),
                              0);
    if (bed == 0) return Missed(p, "no prison bed in the cell");
    WalkIntoSight(p, bed, 1.3);
    if (!UseEntity(p, bed, [&p] { return p.State().screen == ScreenId::Sleep && p.State().mode == AppMode::InGameScreen; })) {
        BackToPlay(p);
        return Missed(p, "the prison bed was not used");
    }
    if (!p.SelectRow("Serve", 2)) return Missed(p, "no row Serve");
    p.Press(vk::kReturn);
    BackToPlay(p);
    p.Frames(3);
    return p.Game() != nullptr && !Inside(p) && game.refinement.jail.cases.count(faction) == 0 &&
           WorldPosition::PlanarDistance(Here(p), keep->DoorstepPoint(2.5f)) < 40.0;
}

bool Heal(Player& p, const MonkeyAction& action) {
    if (!CanAct(p)) return false;
    GameSession& game = *p.Game();
    const int32_t health = game.vitals.health;
    if (action.a % 2 == 0 && HeldSlot(game, "health_potion") >= 0) {
        UseItemFromMenu(p, "health_potion", vk::kReturn);
    } else if (SelectSpellFromMenu(p, 2) && CanAct(p)) {
        p.TakeMouse();
        p.Press('C');
        p.Frames(20);
    }
    return p.Game() != nullptr && p.Game()->vitals.health > health;
}

struct Weighted {
    const char* name;
    uint32_t weight;
};

// What play offers, by how often a player would do it.
const std::vector<Weighted>& PlayWeights() {
    static const std::vector<Weighted> weights = {
        {"walk", 14}, {"look", 3},  {"wait", 4},  {"ride", 6},    {"horse", 1},   {"enter", 8},   {"leave", 6},
        {"portal", 4}, {"door", 4}, {"container", 4}, {"talk", 6}, {"trade", 3},   {"inn", 2},     {"sleep", 2},
        {"quest", 3}, {"hurt", 5},  {"kill", 3},  {"cast", 4},    {"summon", 2},  {"shoot", 3},   {"camp", 2},
        {"kit", 2},   {"menu", 4},  {"travel", 2}, {"visit", 4},  {"meet", 3},    {"pause", 6},   {"save", 3},
        {"load", 2},  {"quitload", 1}, {"heal", 2}, {"rush", 3},  {"die", 2},
        {"arrest", 3}, {"walkout", 4},
    };
    return weights;
}

}  // namespace

uint64_t MonkeyRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const std::vector<std::string>& MonkeyActionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Weighted& w : PlayWeights()) all.push_back(w.name);
        all.push_back("newgame");
        return all;
    }();
    return names;
}

MonkeyAction DrawMonkeyAction(MonkeyRandom& random, Player& p, const MonkeyMemory& memory) {
    MonkeyAction action;
    action.a = random.Below(1u << 20);
    action.b = random.Below(1u << 20);
    const bool anySave = memory.savedSlot[0] || memory.savedSlot[1] || memory.savedSlot[2];
    if (p.Game() == nullptr || p.State().mode == AppMode::MainMenu) {
        action.name = anySave && random.Below(3) != 0 ? "quitload" : "newgame";
        return action;
    }
    if (p.State().mode != AppMode::Playing) {
        action.name = "menu";
        return action;
    }
    if (!Alive(p)) {
        action.name = anySave ? (random.Below(2) == 0 ? "load" : "quitload") : "newgame";
        return action;
    }
    const GameSession& game = *p.Game();
    const bool inside = game.currentInterior != nullptr;
    const bool hurt = game.vitals.health * 3 < game.vitals.maxHealth;
    uint32_t total = 0;
    std::vector<uint32_t> weights;
    for (const Weighted& w : PlayWeights()) {
        const std::string name = w.name;
        uint32_t weight = w.weight;
        if (inside && (name == "ride" || name == "horse" || name == "camp" || name == "enter")) weight = 0;
        if (!inside && (name == "leave" || name == "portal")) weight = 0;
        if (inside && (name == "leave" || name == "portal")) weight *= 2;
        if (inside && name == "walkout") weight *= 3;
        if (name == "heal" && hurt) weight = 30;
        if ((name == "load" || name == "quitload") && !anySave) weight = 0;
        if (name == "ride" && game.horse.id == 0) weight = 0;
        if (name == "horse" && game.horse.id != 0) weight = 0;
        // Once a world has been played a while: the horse bought, camp made
        // and stairs taken more often. The first actions keep the weights
        // above, so a short run (the tests') draws what it always did.
        if (memory.actionsPlayed >= 10) {
            if (name == "horse") weight *= 4;
            if (name == "camp" || name == "portal") weight += weight / 2;
        } else if (name == "walkout") {
            weight = 0;
        }
        weights.push_back(weight);
        total += weight;
    }
    uint32_t draw = random.Below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (draw < weights[i]) {
            action.name = PlayWeights()[i].name;
            return action;
        }
        draw -= weights[i];
    }
    action.name = "wait";
    return action;
}

namespace {

bool PlayAction(Player& p, const MonkeyAction& action, MonkeyMemory& memory, MonkeyEvents& events) {
    // Keys and rows within an action come from a generator of the action's
    // own numbers, so a replayed list presses the same keys.
    MonkeyRandom random((static_cast<uint64_t>(action.a) << 32) ^ action.b ^ memory.seed);
    const std::string& n = action.name;
    if (n == "newgame") return StartMonkeyGame(p, memory.seed, random, memory.playerSpeed);
    if (n == "menu") return Menu(p, action, random);
    if (n == "save") return Save(p, action, memory, events);
    if (n == "load") return Load(p, action, memory, events, false);
    if (n == "quitload") return Load(p, action, memory, events, true);
    if (n == "wait") return Wait(p, action);
    if (n == "pause") return Pause(p, action);
    if (n == "kit") return Kit(p, action);
    if (!Playing(p)) return false;
    if (n == "walk") return Walk(p, action);
    if (n == "look") return Look(p, action);
    if (n == "horse") return BuyHorse(p, action);
    if (n == "ride") return Ride(p, action, events);
    if (n == "enter") return Enter(p, action);
    if (n == "leave") return Leave(p, action);
    if (n == "portal") return TakePortal(p, action, events);
    if (n == "door") return UseDoor(p, action);
    if (n == "container") return OpenContainer(p, action, random);
    if (n == "talk") return Talk(p, action, random);
    if (n == "trade") return UseService(p, action, random, {kRoleShopkeeper}, IsShop, "Trade");
    if (n == "inn") return RentBed(p, action, random);
    if (n == "sleep") return Sleep(p, action);
    if (n == "quest") return QuestStep(p, action, random);
    if (n == "hurt") return Fight(p, action, false);
    if (n == "kill") return Fight(p, action, true);
    if (n == "cast") return Cast(p, action);
    if (n == "summon") return Summon(p, action);
    if (n == "shoot") return Shoot(p, action);
    if (n == "camp") return Camp(p, action);
    if (n == "travel") return Travel(p, action, events);
    if (n == "visit") return Visit(p, action);
    if (n == "meet") return Meet(p, action);
    if (n == "heal") return Heal(p, action);
    if (n == "rush") return Rush(p, action);
    if (n == "die") return Die(p, action, events);
    if (n == "arrest") return Arrest(p, action, events);
    if (n == "walkout") return WalkOut(p, action);
    return false;
}

}  // namespace

bool PerformMonkeyAction(Player& p, const MonkeyAction& action, MonkeyMemory& memory, MonkeyEvents& events,
                         uint32_t frames) {
    ++memory.actionsPlayed;
    p.SetFrameBudget(frames);
    bool done = false;
    try {
        done = PlayAction(p, action, memory, events);
        p.SetFrameBudget(0);
    } catch (const FrameBudgetSpent&) {
        p.SetFrameBudget(0);
        LetGo(p);
        if (p.Game() != nullptr) p.Release();
        p.Say("  out of frames");
        BackToPlay(p);
    } catch (...) {
        p.SetFrameBudget(0);
        throw;
    }
    return done;
}

bool StartMonkeyGame(Player& p, uint64_t seed, MonkeyRandom& random, float playerSpeed) {
    FrontEndState& state = p.State();
    if (p.Game() != nullptr && state.mode != AppMode::MainMenu) {
        BackToPlay(p);
        PauseMenuRow(p, "QUIT TO MAIN MENU");
    }
    if (state.mode != AppMode::MainMenu) return false;
    state.services.seedSource = [seed] { return seed; };
    if (!p.SelectRow("NEW GAME", 6)) return false;
    p.Press(vk::kReturn);
    if (state.mode != AppMode::CharacterCreation) return false;
    static const char* kNames[] = {"Mira Vell", "Osk Tallow", "Idra Fenn", "Corin Ash"};
    p.Type(kNames[random.Below(4)]);
    p.Press(vk::kReturn);
    // Gender, sign, power and affinity: a few Downs each, then on.
    for (int page = 0; page < 4 && state.mode == AppMode::CharacterCreation; ++page) {
        for (uint32_t i = random.Below(4); i > 0; --i) p.Press(vk::kDown);
        p.Press(vk::kReturn);
    }
    for (int i = 0; i < 3 && state.mode == AppMode::CharacterCreation; ++i) p.Press(vk::kReturn);
    if (state.mode != AppMode::Playing || p.Game() == nullptr) return false;
    p.RunFor(0.3);
    SetPlayerSpeed(p, playerSpeed);
    return true;
}

}  // namespace vantrel
