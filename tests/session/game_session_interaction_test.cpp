/*
 * Checks what the player's view picks out and what the use key then does: the prompt for each sort
 * of target, opening a locked chest with its key, the refusals, and the hostile creature under the
 * crosshair. Tests start from a flat session with the body at the origin, and targets are put on
 * the line of view along -z. Prompts and actions are asked of the session, which reads the entity
 * in view together with its own records, so many cases set both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <memory>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "actors/horses/horse_entity.h"
#include "actors/people/human_entity.h"
#include "actors/player/player_entity.h"
#include "core/world/collider.h"
#include "core/world/treasure_entity.h"
#include "session/game_session.h"
#include "sites/interior/interior_portals.h"
#include "sites/settlement/portal_entity.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// A flat session with the player at the origin looking straight along -z.
std::unique_ptr<GameSession> SessionWithBody() {
    auto session = MakeFlatSession();
    // A second body is made only if the session has none, so playerId keeps naming the one the
    // session uses.
    if (session->world.FindEntity(session->playerId) == nullptr)
        session->playerId = CreatePlayerEntity(session->world);
    Entity& body = *session->world.FindEntity(session->playerId);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    body.SetPosition(p);
    body.SetYaw(0.0f);
    body.pitch = 0.0f;
    return session;
}

// An upright target box 1.5 ahead of the player's eye.
template <typename T>
T& AddAhead(GameSession& session, std::unique_ptr<T> owned) {
    // Taken before the pointer is moved into the world. The object itself stays where it is, so
    // the reference holds for as long as the world keeps the entity.
    T& target = *owned;
    // The base is 0.8 below the eye, half the height of 1.6, and the collider is shifted upwards,
    // so a level view meets the box. Raising the pitch or turning the body would miss it.
    target.SetPosition({0, 0, 0.0f, kPlayerStandingHeight - 0.8f, -1.5f});
    target.SetScale({0.8f, 1.6f, 0.2f});
    target.SetColliderOffset({0.0f, 0.5f, 0.0f});
    target.SetCollidable(true);
    session.world.AddEntity(std::move(owned));
    return target;
}

// A chest whose generated lock is locked in this world, and the lock.
uint64_t LockedChestKey(GameSession& session, LockInfo& lock, uint64_t from = 1) {
    // Has no upper bound: keys are tried until a locked chest turns up. `from` lets a caller go on
    // past a key it has rejected.
    for (uint64_t key = from;; ++key) {
        // Each key gets a chest record before its lock is asked for, and unlocked ones are erased
        // again. On return the found chest's record is still there, ready to be copied to another
        // session.
        session.containers[key] = SavedContainer{};
        session.containers[key].id = key;
        session.containers[key].kind = kContainerChest;
        TreasureEntity probe(key, WorldPosition{});
        lock = session.LockOf(probe);
        if (lock.locked) return key;
        session.containers.erase(key);
    }
}

TEST(SessionInteraction, ThePromptNamesWhatTheKeyWillDo) {
    struct Case {
        const char* expected;
        std::function<void(GameSession&)> place;
    };
    // Returns a placing function for a person of the given health, so the living and the dead case
    // differ in nothing else. The character art is loaded before the entity is made.
    auto human = [](int32_t health) {
        return [health](GameSession& s) {
            HumanIdentity person;
            person.id = 41;
            person.fullName = "Mira Holt";
            testing::LoadShippedCharacterArt();
            auto& body = AddAhead(s, std::make_unique<HumanEntity>(person, WorldPosition{}, 0, health, s.world, s.playerId,
                                                                   CreatureStandingTest{}, WorldPosition{}, 8.0f,
                                                                   s.populationConfig));
            body.health = health;
        };
    };
    const Case cases[] = {
        {"", [](GameSession&) {}},
        {"MOUNTED | E DISMOUNT", [](GameSession& s) { s.horse.mounted = true; }},
        {"E OPEN CONTAINER", [](GameSession& s) { AddAhead(s, std::make_unique<TreasureEntity>(9, WorldPosition{})); }},
        {"E OPEN CORPSE",
         [](GameSession& s) {
             // The record under key 9 is what turns the same entity from a container into a
             // corpse; the case before it has no record and gets the general wording.
             s.containers[9].id = 9;
             s.containers[9].kind = kContainerCorpse;
             AddAhead(s, std::make_unique<TreasureEntity>(9, WorldPosition{}));
         }},
        {"E EXIT", [](GameSession& s) { AddAhead(s, std::make_unique<PortalEntity>()); }},
        {"E EXIT THROUGH WINDOW",
         [](GameSession& s) { AddAhead(s, std::make_unique<PortalEntity>()).openingIndex = 0; }},
        // A building the world does not know is not offered.
        {"",
         [](GameSession& s) {
             // Differs from the plain exit only in leading to a building, and id 5 is not in this
             // world. The empty prompt shows that the target is looked up before the door is
             // offered.
             auto& portal = AddAhead(s, std::make_unique<PortalEntity>());
             portal.spaceKind = PortalSpaceKind::Building;
             portal.targetId = 5;
         }},
        {"E DESCEND BASEMENT HATCH",
         [](GameSession& s) { AddAhead(s, std::make_unique<BuildingLevelPortal>()).targetLevel = -1; }},
        {"E ASCEND TO HOUSE", [](GameSession& s) { AddAhead(s, std::make_unique<BuildingLevelPortal>()); }},
        {"E DESCEND", [](GameSession& s) { AddAhead(s, std::make_unique<DungeonLevelPortal>()).descending = true; }},
        {"E ASCEND", [](GameSession& s) { AddAhead(s, std::make_unique<DungeonLevelPortal>()); }},
        {"E MOUNT YOUR HORSE",
         [](GameSession& s) {
             // Ownership is the match between this id and the entity's first argument. The next
             // case places horse 4 with no horse owned, so it belongs to the stable.
             s.horse.id = 3;
             AddAhead(s, std::make_unique<HorseEntity>(3, 1, 0, WorldPosition{}, 0.0f));
         }},
        {"STABLE HORSE - PURCHASE FROM KEEPER",
         [](GameSession& s) { AddAhead(s, std::make_unique<HorseEntity>(4, 1, 0, WorldPosition{}, 0.0f)); }},
        {"E TALK TO Mira Holt", human(30)},
        // The dead are not talked to: the later rules go on (a body to search).
        {"E OPEN CONTAINER", human(0)},
    };
    for (const Case& c : cases) {
        // A fresh session for each case: a target left from the last one would stand in the same
        // spot, and a mounted state would carry over.
        auto session = SessionWithBody();
        c.place(*session);
        EXPECT_EQ(session->InteractionPrompt(), c.expected);
    }
}

TEST(SessionInteraction, ALockedChestOpensInOnePressWithItsKey) {
    // Indexed by the lock's level, so level 0 reads "Very Easy" and level 4 "Very Hard".
    static constexpr const char* kLevels[] = {"Very Easy", "Easy", "Medium", "Hard", "Very Hard"};
    // A chest of this world that is locked and has a key.
    auto probe = SessionWithBody();
    LockInfo lock;
    uint64_t key = 0;
    // A lock can be locked and still have no key, shown by keyId 0. Such a chest is dropped and
    // the search goes on from the next key.
    do {
        probe->containers.clear();
        key = LockedChestKey(*probe, lock, key + 1);
    } while (lock.keyId == 0);

    auto session = SessionWithBody();
    // The same chest key and records in a session of the same world give the same lock, so what
    // the probe found holds here too.
    session->containers = probe->containers;
    AddAhead(*session, std::make_unique<TreasureEntity>(key, WorldPosition{}));
    EXPECT_EQ(session->InteractionPrompt(),
              std::string("LOCKED ") + kLevels[lock.level] + " | E Key / L Lockpick / O Force / C Open");
    EXPECT_FALSE(session->Interact());  // no key
    EXPECT_EQ(session->openContainer, 0u);

    SavedGame carrying;
    // The item's fourth value is the lock's keyId, which ties this key to this chest. The
    // inventory entry names item 1, and nextItemId is 2 so that a new item cannot take the same
    // id.
    carrying.items = {ItemInstance{1, "lock_key", 1, lock.keyId, "", 0.0f}};
    carrying.inventory = {InventoryEntry{0, 1}};
    carrying.nextItemId = 2;
    auto owner = MakeFlatSession(carrying);
    owner->playerId = CreatePlayerEntity(owner->world);
    WorldPosition eye;
    eye.localY = kPlayerStandingHeight;
    owner->world.FindEntity(owner->playerId)->SetPosition(eye);
    owner->containers = probe->containers;
    AddAhead(*owner, std::make_unique<TreasureEntity>(key, WorldPosition{}));
    // One press both unlocks and opens. The prompt afterwards no longer offers the key, pick or
    // force choices, so the unlocking has lasted.
    ASSERT_TRUE(owner->Interact());
    EXPECT_EQ(owner->openContainer, key);
    EXPECT_EQ(owner->InteractionPrompt(), "E OPEN CHEST");
}

TEST(SessionInteraction, UsingRefusesWhatCannotBeUsed) {
    auto session = SessionWithBody();
    EXPECT_FALSE(session->Interact());
    EXPECT_EQ(session->statusMessage, "NO ITEM OR DOOR IN REACH");

    // The entity is in reach but no container is recorded under key 9. The prompt would still
    // offer it; the use fails and leaves nothing open.
    AddAhead(*session, std::make_unique<TreasureEntity>(9, WorldPosition{}));
    EXPECT_FALSE(session->Interact());
    EXPECT_EQ(session->statusMessage, "CONTAINER UNAVAILABLE");
    EXPECT_EQ(session->openContainer, 0u);

    auto outside = SessionWithBody();
    // A stair between levels needs a building around the player, and this session is not inside
    // one, so there is no landing to move to.
    AddAhead(*outside, std::make_unique<BuildingLevelPortal>());
    EXPECT_FALSE(outside->Interact());
    EXPECT_EQ(outside->statusMessage, "Stair landing is obstructed");

    // The dead use nothing and are told nothing.
    auto dead = SessionWithBody();
    dead->vitals.health = 0;
    EXPECT_FALSE(dead->Interact());
    EXPECT_EQ(dead->statusMessage, "");
}

// A creature of `kind` 10 units ahead with the player's view on its middle.
CreatureEntity& CreatureAhead(GameSession& session, CreatureKind kind) {
    testing::LoadShippedCharacterArt();
    const WorldPosition at{0, 0, 0.0f, 0.0f, -10.0f};
    auto owned = std::make_unique<CreatureEntity>(at, at, 7, 0.0f);
    CreatureEntity& creature = *owned;
    session.world.AddEntity(std::move(owned));
    // The order counts: the creature joins the world, is bound to it, and is then configured by
    // kind. Its bounds are measured last, when its size is settled.
    creature.Bind(session.world, 0, {}, SpawnProfile{}, -1);
    creature.Configure(kind, DefaultCreatureProfile(kind), {});
    Aabb box;
    EXPECT_TRUE(ColliderBounds(creature, at.Tile(), box));
    const float middle = (box.minY + box.maxY) * 0.5f;
    Entity& body = *session.world.FindEntity(session.playerId);
    // The angle down from the eye to the middle of the body, 10 units away. A middle 1 unit below
    // the eye gives about 5.7 degrees. Without it a low creature could lie under a level view.
    body.pitch = std::atan2(body.position.localY - middle, 10.0f) * 180.0f / std::numbers::pi_v<float>;
    return creature;
}

TEST(SessionInteraction, TheCrosshairFindsHostileCreaturesAboveGround) {
    auto session = SessionWithBody();
    EXPECT_EQ(session->CreatureUnderCrosshair(), nullptr);
    CreatureEntity& wolf = CreatureAhead(*session, CreatureKind::Wolf);
    EXPECT_EQ(session->CreatureUnderCrosshair(), &wolf);
    // A hill between the player and the wolf hides it.
    session->world.groundHeight = [](const WorldPosition& p) { return p.localZ < -4.0f && p.localZ > -6.0f ? 3.0f : 0.0f; };
    EXPECT_EQ(session->CreatureUnderCrosshair(), nullptr);
    // The ridge is removed before the wolf's health is set to 0; otherwise the empty result below
    // could come from the hill.
    session->world.groundHeight = nullptr;
    wolf.health = 0;
    EXPECT_EQ(session->CreatureUnderCrosshair(), nullptr);

    auto other = SessionWithBody();
    // Placed and aimed at just as the wolf was, so only the kind can explain that nothing is
    // found.
    CreatureAhead(*other, CreatureKind::Deer);
    EXPECT_EQ(other->CreatureUnderCrosshair(), nullptr);
}

}  // namespace
}  // namespace vantrel
