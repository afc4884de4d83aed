// The steps of the play-through beyond the first town's streets: the stable
// and the ride out, a wolf, a cave, an inn's bed; and the Developer Lab's
// teleports that reach the cave and the inn.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "actors/people/walk_path.h"
#include "town/camping/bed_entity.h"
#include "devlab/lab_destinations.h"
#include "devlab/lab_state.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_world.h"
#include "tools/play_through/play_through_horse.h"
#include "tools/play_through/play_through_player.h"
#include "tools/play_through/play_through_route.h"
#include "tools/play_through/play_through_steps.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"
#include "ui/input/input_state.h"

namespace vantrel {

namespace {

constexpr uint64_t kHorsePrice = 250;
constexpr int kLabKey = vk::kF1 + 7;  // F8

bool IsLiveWolf(const Entity& e) {
    const auto* creature = dynamic_cast<const CreatureEntity*>(&e);
    return creature != nullptr && creature->kind == CreatureKind::Wolf && creature->IsAlive() &&
           dynamic_cast<const HumanEntity*>(&e) == nullptr;
}

// The Down presses (at most 30) that bring the character menu's cursor to a
// row whose label holds `text`.
bool SelectMenuRow(Player& p, const std::string& text) {
    for (int i = 0; i <= 30; ++i) {
        const std::vector<CharacterMenuRow> rows = BuildCharacterMenuLines(*p.Game(), p.State().characterMenu);
        const uint64_t at = p.State().characterMenu.Cursor().row;
        if (at < rows.size() && rows[at].label.find(text) != std::string::npos) return true;
        if (i < 30) p.Press(vk::kDown);
    }
    return false;
}

// Equips the kit's sword from the Items page of the character menu (Tab,
// then "]" to the page, Enter on the row).
bool EquipSword(Player& p) {
    GameSession& game = *p.Game();
    const auto held = [&game] {
        const ItemDefinition* weapon = game.EquippedItemDefinition(kEquipmentSlotMainHand);
        return weapon != nullptr && weapon->id == "iron_sword";
    };
    if (held()) return true;
    p.Press(vk::kTab);
    for (int i = 0; i < 4 && p.State().characterMenu.page != kCharacterMenuItems; ++i) p.Press(vk::kOem6);
    if (!p.Check(IsCharacterMenuOpen(p.State()) && p.State().characterMenu.page == kCharacterMenuItems,
                 "Tab and ] did not open the Items page")) {
        return false;
    }
    if (!p.Check(SelectMenuRow(p, "Iron Sword"), "no Iron Sword row on the Items page")) return false;
    p.Press(vk::kReturn);
    p.Picture("11_sword_equipped");
    if (p.State().characterMenu.messageOpen) p.Press(vk::kReturn);
    p.Press(vk::kEscape);
    return p.Check(held() && p.State().mode == AppMode::Playing, "the sword is not in hand");
}

}  // namespace

bool LabTeleport(Player& p, int32_t category, float x, float y) {
    LabState& lab = TheLabState();
    p.Press(kLabKey);
    if (!p.Check(lab.open, "F8 did not open the Developer Lab")) return false;
    p.Click(170.0f, 35.0f);  // Teleport
    for (int i = 0; i < Lab::kDestinationCategoryCount && lab.destinationCategory != category; ++i) {
        p.Click(287.0f, 70.0f);  // ">"
    }
    p.Check(lab.destinationCategory == category, "the category arrow did not reach category " + std::to_string(category));
    p.Click(x, y);
    for (int i = 0; i < 100 && lab.busy; ++i) p.Frame();
    const std::string message = lab.message;
    p.Say("  Lab: " + message);
    p.Picture(p.CurrentStep().substr(0, 2) + "_lab_teleport");
    p.Press(kLabKey);
    p.Check(!lab.open, "F8 did not close the Developer Lab");
    p.Frames(2);
    return p.Check(message.rfind("At ", 0) == 0, "the teleport failed: " + message);
}

bool BuyAndRideHorse(Player& p) {
    GameSession& game = *p.Game();
    // A new character has no gold and a horse costs 250; no input earns that
    // much in a short play, so the script puts it in the purse: the one
    // thing in the play-through not done by input.
    game.economy.gold += kHorsePrice;
    p.Say("  the script gives " + std::to_string(kHorsePrice) + " gold for the horse");
    const Entity* body = p.Body();
    const SettlementWorld* settlements = SettlementsOf(game);
    const SettlementBuilding* stable = nullptr;
    double best = 800.0;
    for (const SettlementBuilding& b : settlements->buildings) {
        if (b.kind != kBuildingShop || b.shopKind != kShopHorseStable || !b.HasInterior()) continue;
        const double d = WorldPosition::PlanarDistance(b.position, body->position);
        if (d < best) stable = &b, best = d;
    }
    if (!p.Check(stable != nullptr, "no horse stable within 800 units")) return false;
    if (!EnterBuilding(p, *stable)) return false;
    const EntityID keeper = StaffOf(p, stable->id, kRoleShopkeeper);
    if (!p.Check(keeper != 0, "no stable keeper in the stable")) return false;
    if (!TalkTo(p, keeper)) return false;
    if (!p.Check(p.SelectRow("SERVICE: Trade"), "the stable keeper offers no trade")) return false;
    p.Press(vk::kReturn);
    const uint64_t goldBefore = game.economy.gold;
    p.Press(vk::kReturn);  // the first stall's horse
    p.Say("  \"" + game.statusMessage + "\" gold " + std::to_string(goldBefore) + " -> " +
          std::to_string(game.economy.gold));
    p.Check(game.horse.id != 0 && game.economy.gold + kHorsePrice == goldBefore, "the horse was not bought");
    p.Picture("10_horse_bought");
    for (int i = 0; i < 4 && p.State().mode != AppMode::Playing; ++i) p.Press(vk::kEscape);
    if (!LeaveBuilding(p)) return false;

    // To the horse, by the streets and out of the gate.
    const EntityID horse = game.HorseEntityIdFor(game.horse.id);
    if (!p.Check(horse != 0, "the bought horse has no body")) return false;
    const WorldPosition stall = game.world.FindEntity(horse)->position;
    std::vector<WorldPosition> route = StreetWalk(*settlements, p.Body()->position, stall);
    if (route.empty()) route.push_back(stall);
    if (!route.empty()) route.pop_back();
    WalkRoute(p, route, 2.0);
    // The bought horse stands at its stall inside the paddock: a straight
    // walk from the street ends against the fence, so the last stretch goes
    // round it and in by the gate.
    if (!p.Check(WalkIntoSight(p, horse, 1.8) || Approach(p, horse, 1.8, 600), "could not walk up to the horse")) {
        return false;
    }
    if (!p.Check(UseEntity(p, horse, [&game] { return game.horse.mounted; }),
                 "E did not mount the horse: \"" + game.statusMessage + "\"")) {
        return false;
    }
    p.Picture("10_mounted");

    // Out of the paddock by its gate first: a straight ride for the road
    // ends against a rail. The gate is the side of the fence where a body
    // fits at the middle.
    if (stable->paddockWidth > 0.0f) {
        const auto along = [stable](float dz) {
            WorldPosition q = stable->paddockCentre;
            q.Offset({0.0f, 0.0f, dz});
            return q;
        };
        const float half = stable->paddockDepth / 2.0f;
        const bool shut = game.CurrentWorld().IsBlockedAt(game.ActivePlayerEntityId(), along(-half), true);
        const float side = shut ? 1.0f : -1.0f;
        for (const float dz : {half - 2.0f, half + 4.0f}) RideTo(p, along(side * dz), 1.5, 1, 400);
    }

    // Away from the town by the road from its gate, across tile boundaries.
    const Settlement& town = settlements->settlements[static_cast<size_t>(stable->settlementIndex)];
    const WorldPosition start = p.Body()->position;
    const std::vector<WorldPosition> road = RoadAway(game, start, town.centre, 420.0);
    if (!p.Check(road.size() >= 2, "no road leads away from the stall")) return false;
    p.Say("  the road starts " + std::to_string(static_cast<int>(WorldPosition::PlanarDistance(start, road.front()))) +
          " units away; " + std::to_string(road.size()) + " points");
    // Each road point by the streets: the paddock's gate opens on a lane
    // along the town wall, and the road runs between houses to the town's
    // gate. Held up on the way (townsfolk, the guards at the gate, a well or
    // a stall the streets' plan does not know), the rider turns aside, to
    // either side in turn and farther each time, and on again.
    float aside = 1.0f;
    const auto rideRound = [&](const WorldPosition& point, double reach, int gait) {
        std::vector<WorldPosition> way = StreetWalk(*settlements, p.Body()->position, point);
        if (!way.empty()) way.pop_back();
        way.push_back(point);
        bool arrived = false;
        for (size_t i = 0; i < way.size(); ++i) {
            const bool last = i + 1 == way.size();
            for (int attempt = 0; attempt < 4; ++attempt) {
                const double distance = WorldPosition::PlanarDistance(p.Body()->position, way[i]);
                arrived = RideTo(p, way[i], last ? reach : 2.0, gait, 60 + static_cast<int>(distance * 8.0), false);
                Vec3 span;
                if (arrived || !p.Body()->position.DeltaTo(way[i], span)) break;
                const float length = std::hypot(span.x, span.z);
                if (!(length > 0.5f)) break;
                const float wide = 4.0f * static_cast<float>(attempt + 1) * aside;
                WorldPosition side = p.Body()->position;
                side.Offset({(2.0f * span.x - wide * span.z) / length, 0.0f, (2.0f * span.z + wide * span.x) / length});
                aside = -aside;
                RideTo(p, side, 1.0, 1, 120);
            }
        }
        return arrived;
    };
    // Where the straight ride and its turns aside are held up (a lane between
    // fences and the town wall), a way planned for the horse from where it
    // stopped.
    const auto rideByWay = [&](const WorldPosition& point) {
        std::set<std::pair<int64_t, int64_t>> passed;
        for (int plan = 0; plan < 2; ++plan) {
            const std::vector<WorldPosition> way = HorseWay(game, p.Body()->position, point, 60000);
            if (way.empty()) return false;
            if (RideWay(p, way, 3, p.FramesDrawn() + 1200, passed) &&
                WorldPosition::PlanarDistance(p.Body()->position, point) <= 6.0) {
                return true;
            }
        }
        return false;
    };
    std::set<std::pair<int32_t, int32_t>> tiles;
    for (const WorldPosition& point : road) {
        if (!rideRound(point, 6.0, 4)) {
            const bool planned = rideByWay(point);
            p.Say(std::string("  the horse stopped short of a road point") +
                  (planned ? "; a planned way reached it" : ""));
        }
        tiles.insert({p.Body()->position.tileX, p.Body()->position.tileZ});
        if (tiles.size() >= 3 && WorldPosition::PlanarDistance(start, p.Body()->position) > 300.0) break;
    }
    RideTo(p, p.Body()->position, 100.0, 0, 1);  // reins in
    const double ridden = WorldPosition::PlanarDistance(start, p.Body()->position);
    p.Say("  " + std::to_string(static_cast<int>(ridden)) + " units from the stall, over " +
          std::to_string(tiles.size()) + " tiles");
    p.Check(tiles.size() >= 3, "the ride crossed fewer than 3 tiles");
    p.Check(WorldPosition::PlanarDistance(town.centre, p.Body()->position) > town.radius + 40.0f,
            "the ride did not leave the town");
    p.Picture("10_riding");
    return game.horse.mounted;
}

bool FightWolf(Player& p) {
    GameSession& game = *p.Game();
    EntityID wolf = NearestEntity(game, p.Body()->position, 400.0, IsLiveWolf);
    if (!p.Check(wolf != 0, "no wolf within 400 units of the ride")) return false;
    p.Say("  a wolf " + std::to_string(static_cast<int>(WorldPosition::PlanarDistance(
                            p.Body()->position, game.world.FindEntity(wolf)->position))) +
          " units away");
    // Ride near, get down (E), the sword in hand.
    if (game.horse.mounted) {
        const auto where = [&game, wolf] {
            const Entity* e = game.world.FindEntity(wolf);
            return e != nullptr ? e->position : WorldPosition{};
        };
        for (int leg = 0; leg < 10 && game.world.FindEntity(wolf) != nullptr; ++leg) {
            if (RideTo(p, where(), 15.0, 3, 60)) break;
        }
        p.TakeMouse();
        p.Press('E');
        if (!p.Check(!game.horse.mounted, "E did not dismount: \"" + game.statusMessage + "\"")) return false;
    }
    if (!EquipSword(p)) return false;
    p.TakeMouse();
    Face(p, wolf);
    p.Picture("11_wolf_in_sight");
    if (!game.weaponDrawn) p.Press('F');
    p.Check(game.weaponDrawn, "F did not draw the sword");

    // The fight: up to the wolf, face it, swing; the wolf comes at the
    // player as well.
    const int healthBefore = game.vitals.health;
    int swings = 0;
    bool pictured = false;
    for (int round = 0; round < 120; ++round) {
        auto* creature = dynamic_cast<CreatureEntity*>(game.world.FindEntity(wolf));
        if (creature == nullptr || !creature->IsAlive() || game.vitals.health <= 0) break;
        const double distance = WorldPosition::PlanarDistance(p.Body()->position, creature->position);
        if (distance > 1.8) {
            Approach(p, wolf, 1.6, 40);
            continue;
        }
        Face(p, wolf);
        // A wolf stands low: the view down onto it.
        const std::optional<float> pitch = AimPitch(game, p.Body()->position, wolf, 2.4);
        p.Look(0, static_cast<int32_t>(std::lround((pitch ? *pitch : 20.0f) / 0.12f)));
        p.Click(320.0f, 180.0f, false);
        p.Frames(2);
        p.Release();
        p.Frames(6);
        ++swings;
        if (!pictured) {
            p.Picture("11_fighting");
            pictured = true;
        }
    }
    const auto* creature = dynamic_cast<const CreatureEntity*>(game.world.FindEntity(wolf));
    p.Say("  " + std::to_string(swings) + " swings; health " + std::to_string(healthBefore) + " -> " +
          std::to_string(game.vitals.health) + "; wolf " +
          (creature == nullptr ? std::string("gone") : "health " + std::to_string(creature->health)));
    p.Picture("11_wolf_down");
    return p.Check(game.vitals.health > 0, "the wolf killed the player") &&
           p.Check(creature != nullptr && !creature->IsAlive(), "the wolf is not dead");
}

bool VisitDungeon(Player& p) {
    GameSession& game = *p.Game();
    if (game.horse.mounted) {
        p.TakeMouse();
        p.Press('E');
    }
    // "Cave", "Go to Nearest": before its entrance.
    if (!LabTeleport(p, 0, 84.0f, 154.0f)) return false;
    const EntityID portal = NearestEntity(game, p.Body()->position, 40.0, [](const Entity& e) {
        const auto* portal = dynamic_cast<const PortalEntity*>(&e);
        return portal != nullptr && portal->spaceKind == PortalSpaceKind::Dungeon;
    });
    if (!p.Check(portal != 0, "no dungeon entrance within 40 units")) return false;
    p.Picture("12_cave_entrance");
    Approach(p, portal, 1.5, 300, false);
    if (!p.Check(UseEntity(p, portal, [&game] { return game.currentInterior != nullptr; }),
                 "E at the entrance did not go in: \"" + game.statusMessage + "\"")) {
        return false;
    }
    p.Check(game.CurrentSpaceKey().kind == kSpaceKindDungeon, "inside, but not in a dungeon");
    p.RunFor(0.5);
    p.Picture("12_in_the_cave");
    if (!LeaveBuilding(p)) return false;
    p.Picture("12_out_of_the_cave");
    return true;
}

bool SleepAtInn(Player& p) {
    GameSession& game = *p.Game();
    // "Tavern / Inn", "Go to Nearest": at its door; in by the door.
    if (!LabTeleport(p, 5, 84.0f, 154.0f)) return false;
    const SettlementWorld* settlements = SettlementsOf(game);
    const SettlementBuilding* inn = nullptr;
    double best = 30.0;
    for (const SettlementBuilding& b : settlements->buildings) {
        if (b.kind != kBuildingInn || !b.HasInterior()) continue;
        const double d = WorldPosition::PlanarDistance(b.DoorstepPoint(2.0f), p.Body()->position);
        if (d < best) inn = &b, best = d;
    }
    if (!p.Check(inn != nullptr, "no inn at the Lab's arrival")) return false;
    if (!EnterBuilding(p, *inn)) return false;
    const EntityID keeper = StaffOf(p, inn->id, kRoleInnkeeper);
    if (!p.Check(keeper != 0, "no innkeeper")) return false;
    if (!TalkTo(p, keeper)) return false;
    if (!p.Check(p.SelectRow("SERVICE: Inn"), "the innkeeper offers no inn service")) return false;
    p.Press(vk::kReturn);
    if (!p.Check(p.State().screen == ScreenId::Inn, "no inn screen")) return false;
    const uint64_t goldBefore = game.economy.gold;
    if (!p.Check(p.SelectRow("Rent Bed"), "no Rent Bed row")) return false;
    p.Press(vk::kReturn);
    p.Say("  \"" + p.State().statusMessage + "\" gold " + std::to_string(goldBefore) + " -> " +
          std::to_string(game.economy.gold));
    p.Check(game.economy.gold < goldBefore, "renting took no gold");
    p.Picture("13_bed_rented");
    for (int i = 0; i < 4 && p.State().mode != AppMode::Playing; ++i) p.Press(vk::kEscape);

    // To the rented bed: through the guest room's door.
    const EntityID bed = NearestEntity(game, p.Body()->position, 200.0, [&game](const Entity& e) {
        const auto* bed = dynamic_cast<const BedEntity*>(&e);
        return bed != nullptr && bed->spot.guestBed && game.CanUseBed(bed->spot.bedId);
    });
    if (!p.Check(bed != 0, "the rented bed is not in the inn")) return false;
    p.Check(WalkIntoSight(p, bed, 1.3), "no way to the bed");
    const uint32_t day = game.clock.day;
    const uint32_t second = game.clock.second;
    if (!p.Check(UseEntity(p, bed, [&p] { return p.State().screen == ScreenId::Sleep; }),
                 "E at the bed did not offer sleep: \"" + game.statusMessage + "\"")) {
        return false;
    }
    p.Picture("13_bed");
    if (!p.Check(p.SelectRow("Sleep 8 hours"), "no Sleep 8 hours row")) return false;
    p.Press(vk::kReturn);
    const double slept = (static_cast<double>(game.clock.day) - day) * 86400.0 + game.clock.second - second;
    p.Say("  \"" + game.statusMessage + "\" after " + std::to_string(slept / 3600.0) + " hours");
    p.Check(slept >= 8.0 * 3600.0 - 1.0, "the clock did not pass 8 hours");
    p.Check(p.State().mode == AppMode::Playing, "not back in play after sleeping");
    p.RunFor(0.3);
    p.Picture("13_woke");
    return LeaveBuilding(p);
}

}  // namespace vantrel
