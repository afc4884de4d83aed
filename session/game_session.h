#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "actors/allies/summoned_ally.h"
#include "actors/creatures/creature_kind.h"
#include "actors/horses/horse_entity.h"
#include "actors/player/effect_hooks.h"
#include "actors/player/player_combat_state.h"
#include "actors/player/player_locomotion.h"
#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "core/time/game_clock.h"
#include "core/world/entity.h"
#include "core/world/world.h"
#include "rules/character/character_profile.h"
#include "rules/character/player_vitals.h"
#include "rules/character/skills.h"
#include "rules/factions/faction_standing.h"
#include "rules/items/equipment.h"
#include "rules/items/inventory.h"
#include "rules/items/item_store.h"
#include "core/world/door_entity.h"
#include "rules/locks/locks.h"
#include "session/actor_memory.h"
#include "session/level_actor_block.h"
#include "session/player/fire_wave.h"
#include "session/records/saved_game.h"
#include "streaming/distant/distant_landscape.h"
#include "streaming/streamer/tile_streamer.h"
#include "sites/settlement/population/settlement_population.h"
#include "town/camping/bed_entity.h"
#include "town/quests/quest_log.h"
#include "town/services/economy_state.h"
#include "town/services/traveller_remarks.h"
#include "town/travel/travel_destination.h"
#include "town/travel/travel_quote.h"

namespace vantrel {

class BuildingLevelPortal;
struct FloraInstance;
class HumanEntity;
class InteriorSpace;
class PortalEntity;
class ItemRegistry;
class MacroWorld;
class ObjectDefinitionRegistry;
class SettlementWorld;
class WalkSearcher;
class WorldHistory;
class WorldSites;
struct ItemDefinition;
struct SettlementBuilding;
struct CreatureSpawnRecord;
struct DungeonLayout;
struct SpaceKey;
struct WorldItemRecord;

// The next session serial: process-wide and atomic, so sessions built on any
// thread get distinct ones (game_session_accessors.cpp).
uint64_t NextSessionSerial();

// How far the use key reaches from the eye along the view.
inline constexpr double kUseReach = 2.5;

// The learnt spells and the selected one (0: none), as the spell screens and
// the saved game take them.
struct SpellSelectionRecord {
    std::vector<uint32_t> learnt;
    uint32_t selected = 0;
};

// One running game: the player, the outdoor World, everything the world
// remembers between visits, the calendar and the generated world. Built from
// a SavedGame (new game, loaded game or journey), never copied, main thread
// only.
//
// The state is public: the game code of every subsystem receives the session
// by reference and works on its members directly. Members are listed in
// declared order; they are destroyed in reverse, so whatever reads another
// member is declared after it. The operations are grouped by subject, each
// group implemented in game_session_<subject>.cpp.
class GameSession {
public:
    using LogHook = std::function<void(const std::string&)>;
    // Takes a player action's name ("drop", "equip", ...) and its argument.
    using LanActionHook = std::function<void(const std::string& action, uint64_t argument)>;
    using ListenerHook = std::function<void(const World& level, const WorldPosition& position, float yaw)>;
    // Moves the player to `position` in the space `destination` facing
    // (pitch, yaw, roll) degrees; `exact` asks for that very spot. True on
    // success; false with the reason in `message`, the player back where
    // they stood.
    using TeleportHook = std::function<bool(GameSession& game, const SpaceKey& destination,
                                            const WorldPosition& position, const Vec3& facing, bool exact,
                                            std::string& message)>;

    // Restores the player's state from `saved` and builds the world: with
    // terrain the height map and the civilisation layout. Throws
    // std::invalid_argument with the failing check's message when the record
    // does not fit the registry or the rebuilt world, and lets
    // GenerationCancelled through; a half-built session never escapes.
    // `objectDefinitions` and `itemRegistry` must outlive the session.
    GameSession(const ObjectDefinitionRegistry& objectDefinitions, const SavedGame& saved, LogHook logHook,
                const ItemRegistry& itemRegistry, bool withTerrain, bool withCivilisation, bool newGame);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Accessors and derived views (game_session_accessors.cpp).

    // Built on first call from seed, macroWorldVersion and noTerrain; throws
    // what the build throws and then stays unbuilt.
    MacroWorld& GetMacroWorld();
    // Acquired on first call (reused from the layout cache when it holds
    // this world's layout).
    const std::shared_ptr<const WorldSites>& GetWorldSites();
    // The current level: the interior's World inside, the outdoor one else.
    World& CurrentWorld();
    const World& CurrentWorld() const;
    // The entity that is the player in the current level.
    EntityID ActivePlayerEntityId() const;
    // Where the player is: the current interior's kind and id, or kind 0 and
    // id 0 outdoors.
    SpaceKey CurrentSpaceKey() const;
    // The character's derived stats with the running sign power and the
    // strongest Feather effect added.
    DerivedStats ComputePlayerDerivedStats() const;
    // The definition of what the slot holds; the off hand of a two-handed
    // weapon reads the main hand. Null for an empty slot or a slot above 6.
    const ItemDefinition* EquippedItemDefinition(uint8_t slot) const;
    bool IsOrganisationMember(uint32_t organisation) const;
    // 0 when none is recorded.
    int32_t OrganisationReputation(uint32_t organisation) const;
    // Sets a skill the character has to a level 1 to 100, trimming its
    // practice below the next level's threshold. False, changing nothing,
    // otherwise.
    bool SetSkillLevel(SkillId skill, int32_t level);

    // Notices (game_session_notices.cpp).

    // Shows `message` as the status notice for 2.5 s and logs it. Always
    // false, so a refused action can return its result.
    bool ShowErrorNotice(const std::string& message);
    // Shows `text` as the combat message for 2.0 s, with the cue of a locked
    // lock when it mentions "Locked". Always false, like ShowErrorNotice.
    bool ShowActionNotice(const std::string& text);

    // Session step (game_session_step.cpp).

    // One simulation step of `dt` seconds (at most 0.05 from the frame loop)
    // with the movement axes, each -1, 0 or 1. Nothing runs while the player
    // is dead, a conversation or the bed screen is open, or for a dt that is
    // negative or not finite; otherwise, in this order: the listener,
    // discovery, the jail escape, the guards, magic, combat, the clock,
    // elapsed time, the player's movement, the level's World, the actors'
    // memory, then outdoors the streaming around the player and the upkeep
    // of world items, and last the notice timer. Catches nothing: an exception of a sub-step leaves
    // the step there.
    void Update(float dt, float forward, float right);

    // LAN client step (game_session_lan.cpp).

    // The step of a LAN session, which Update runs instead of its own while
    // the LAN action hook is installed: every replica of `lanReplicas` in
    // the current world glides on (StepLanReplica); the player's body moves
    // by the axes (x1.5 sneaking, x1 walking, x2 running) unless dead, in a
    // conversation or in bed; outdoors the streaming follows it; the world's
    // effects and the player's combat action timer advance by dt.
    void StepLanClient(float dt, float forward, float right);

    // Capturing a saved game (game_session_capture.cpp).

    // Resets `out` to a default record and fills it from the running game,
    // live creatures where they stand now; returns it. Changes nothing in
    // the session but a selected spell that is no longer castable, so two
    // captures without a step between are equal.
    SavedGame& CaptureSavedGame(SavedGame& out);
    // The capture a save slot is given: refused, with the reason in
    // `message`, while the player is dead or where a load would refuse the
    // player's spot (JudgeSavedPlayerSpot), so that no slot is ever written
    // with a game that cannot be loaded or played again.
    bool CaptureForSave(SavedGame& out, std::string& message);

    // What a load of `saved`, a capture of this running game, makes of the
    // player's spot (game_session_player_placement.cpp): the loader's own
    // rules, judged on the places of the running game (the same ones a load
    // rebuilds), which are not changed. Kept: the player stands where saved.
    // Moved: a load stands the player elsewhere (at a building's entrance,
    // on top of what the saved feet sank into, on the terrain). Refused: a
    // load fails, for the reason in `message`.
    struct SavedSpotVerdict {
        enum Kind { Kept, Moved, Refused } kind = Kept;
        std::string message;
    };
    SavedSpotVerdict JudgeSavedPlayerSpot(const SavedGame& saved) const;

    // Interaction (game_session_interaction.cpp): the use key on what the
    // view ray reaches within 2.5 units, and the HUD's lines for it.

    // Uses the target: talks, opens a container, takes a portal, stairs or
    // a lift, picks up an item, or lets the target act (a door swings).
    // "NO ITEM OR DOOR IN REACH", "CONTAINER UNAVAILABLE", "Stair landing is
    // obstructed"; false and silent for a dead player.
    bool Interact();
    // What E will do, as the HUD shows it ("E OPEN CHEST", "LOCKED Hard |
    // ...", ...); empty with nothing in reach.
    std::string InteractionPrompt();
    // The living hostile creature the view ray meets within 50 units, unless
    // the ground lies between; null otherwise.
    CreatureEntity* CreatureUnderCrosshair();

    // World items (game_session_world_items.cpp): item instances lying
    // outdoors or in an interior, each with its record in `worldItems`;
    // outdoors its entity lives while its tile is resident.

    // Shows an outdoor record on its resident tile and returns the entity.
    // Throws std::invalid_argument "World item tile unavailable or duplicate
    // runtime" (tile not resident, or already shown) or "Missing world item
    // definition" (no instance or definition), std::runtime_error "Cannot
    // track world item" when the tile refuses it; nothing is left behind.
    // Whether an outdoor tile is loaded: resident, or anywhere in a world
    // without terrain, whose ground is everywhere.
    bool OutdoorTileResident(TileCoord tile) const;
    EntityID SpawnWorldItemEntity(const WorldItemRecord& record, const ItemInstance* item);
    // Lays `quantity` new items of a definition at `position` (its height
    // becomes the ground's + 0.195 where the level has ground) in the
    // current space; shown at once when the place is loaded. Returns the new
    // instance id, or 0 with the reason in `error` ("Parcels are issued by
    // quests", "Invalid world item position", the store's and the showing's
    // messages), changing nothing.
    uint64_t PlaceWorldItem(const std::string& definitionId, uint32_t quantity, WorldPosition& position,
                            std::string& error);
    // Drops the whole stack of an inventory slot 1 unit in front of the
    // player ("EMPTY INVENTORY SLOT", "Quest items cannot be dropped",
    // "CANNOT DROP HERE", "INVALID ITEM LOCATION").
    bool DropItem(uint64_t inventorySlot);
    // Picks up the world item the player's use ray reaches within 2.5
    // ("ITEM UNAVAILABLE OR OCCLUDED", "Gold limit reached", "Too heavy.",
    // "INVENTORY FULL").
    bool PickUpWorldItem(uint64_t id);
    // A tile became resident: its outdoor records are shown, in id order.
    void ShowTileWorldItems(TileCoord tile);
    // A tile is about to stop being resident: its items' entities go with
    // it, so the session forgets them; the records stay.
    void ForgetTileWorldItems(TileCoord tile);

    // Items (game_session_items.cpp). Refusals change nothing.

    // Adds new items to the inventory; "gold" goes to the purse, which never
    // passes 1,000,000,000. Refusals leave their reason in `error` and show
    // nothing.
    bool GiveItem(const std::string& definitionId, uint32_t quantity, std::string& error);
    // Equips the item in an inventory slot, or takes it off when it is worn.
    bool EquipFromSlot(uint64_t inventorySlot);
    // Takes off what an equipment slot holds; it stays in the inventory.
    bool UnequipSlot(uint8_t slot);
    // The instance's definition id begins with "quest_".
    bool IsQuestItem(uint64_t id) const;

    // Purse and load (game_session_economy.cpp).

    // What the carried items weigh; gold weighs nothing.
    float CarriedWeight() const;
    // Whether `count` more items of the definition fit the carrying capacity.
    bool CanCarry(std::string_view definitionId, uint32_t count) const;
    // Gold for one unit, bought or sold; 0 for an unknown item.
    int32_t ItemPrice(std::string_view definitionId, bool buying) const;
    // The shops are open (08:00 to 20:00).
    bool IsRetailHours() const;

    // Conversation (game_session_conversation.cpp). A conversation runs
    // while `conversationPartner` is not 0; the partner may stop qualifying
    // at any moment, and every service asks ConversationPartner first.

    // Opens a conversation with the townsperson of that identity id whom the
    // player's use ray reaches; a guard of a faction the player has a case
    // with demands arrest. False (with "NPC out of reach" or "Hold Block to
    // surrender.", or silently when the person does not qualify) otherwise.
    bool BeginConversation(uint64_t key);
    // The organisation a person serves at their home building (1 Temple, 2
    // Fighters Guild, 3 Mages Guild), 0 for none or an unknown building.
    uint32_t OrganisationOf(const HumanIdentity& person);
    // The partner's record inside its live body, while it is alive, not
    // threatened, hostile, fleeing or fighting (unless a guard's override
    // passes), within 1.5 of the player's feet in height and 3.5 units
    // across; else null.
    const HumanIdentity* ConversationPartner() const;
    // Service numbers (town/services/conversation.h) in offer order.
    std::vector<int32_t> PartnerServices();
    bool PartnerOffersService(int32_t service);
    // The opening line, or the arrest demand while one is open.
    std::string ConversationGreeting();
    // Buildings of the partner's settlement that a direction topic names.
    std::vector<uint64_t> TopicBuildings(const std::string& topic);
    // The partner's answer to a topic: a remark for "rumors", else the way
    // to the building (0: the only candidate, or a question when several).
    std::string AskDirections(const std::string& topic, uint64_t building);
    // Ends the conversation; an arrest demand left open counts as resistance.
    void EndDialogue();
    // Forgets the bed in use.
    void CloseBed();
    // Closes the open container.
    void CloseContainer();

    // Standing (game_session_standing.cpp).

    // Changes the disposition of a person and the reputation with an
    // organisation (0: leave it), each clamped to -100..100.
    void AdjustStanding(uint64_t person, uint32_t organisation, int32_t personDelta, int32_t organisationDelta);
    // The player's case with the faction is resisted or escaped, or, before
    // the saved game was migrated, its legacy hostility flag is set.
    bool IsFactionHostile(uint64_t faction) const;
    // A living townsperson of a hostile faction, or a living creature of a
    // hostile kind, in the current level.
    bool IsHostileActor(EntityID entity) const;
    // IsHostileActor as a function object for the lunar powers; the session
    // must outlive it.
    std::function<bool(EntityID)> HostileActorTest() const;
    // The same, but true only while `level` is the current level and the
    // Ethereal power runs.
    std::function<bool(EntityID)> EtherealHostileTest(const World& level) const;

    // Trade (game_session_trade.cpp). Every change of items is made on a
    // working copy and put in place only when the whole change succeeded.

    // Prepares the partner's stock, renewing it when its week has come, and
    // makes it the open trade. Refusals show a notice and return false.
    bool OpenTrade();
    // Buys the item in a slot of the open stock, or sells one unit from a
    // slot of the player's inventory.
    bool TradeItem(bool buying, uint64_t slot);
    // Whether the partner buys items of this definition.
    bool MerchantBuys(const ItemDefinition& definition);
    // Renews a treasure chest's loot once a year after it was first handled,
    // keeping what the player stored in it.
    void RestockChest(uint64_t chestKey);
    // The partner works at a horse stable.
    bool IsStableKeeperConversation();

    // Training, guilds and healing (game_session_training.cpp).

    // What the partner teaches; empty unless it offers Training.
    std::vector<SkillId> PartnerTrainableSkills();
    // One level of a skill for gold, up to level 40.
    bool TrainSkill(SkillId skill);
    // Joins the partner's organisation (every branch of it).
    bool JoinGuild();
    // Full health for the temple's donation.
    bool DonateForHealing();

    // Service records (game_session_service_records.cpp).

    // Throws std::invalid_argument "Treasure dungeon missing", "Invalid
    // treasure placement", "Invalid merchant ownership" or "Rental bed does
    // not exist" when a loaded container or bed rental refers to something
    // the rebuilt world does not have.
    void ValidateServiceRecords();

    // Spells (game_session_spells.cpp).

    // The learnt spells in book order, then the sign power's spell, then the
    // spells granted by worn items, each once.
    std::vector<uint32_t> CastableSpellIds() const;
    // Clears the selection when it is no longer castable, then returns it
    // with the learnt spells.
    SpellSelectionRecord SpellSelection();
    // Selects a castable spell, or clears the selection with 0. False,
    // changing nothing, for an id the player cannot cast.
    bool SelectSpell(uint32_t id);
    // The skill governing a magic school (0 to 5). Throws std::out_of_range
    // for any other school.
    SkillId SchoolSkill(int32_t school) const;
    // Mana a learnt spell costs at the school's skill, at least 1; 0 for the
    // power spells and unknown ids.
    int32_t SpellManaCost(uint32_t id) const;
    // The first worn item, in slot order, that grants the spell and, with
    // `needCharge`, holds a use's charge; 0 when none does.
    uint64_t ChargedItemForSpell(uint32_t spellId, bool needCharge) const;
    // The effects a cast of the spell has now: power spells grow with the
    // character's level, item spells open at 40, learnt spells grow with
    // the school's skill (an Open at the Alteration level).
    std::vector<SpellEffect> ScaledSpellEffects(uint32_t id) const;
    // What the player's view ray hits within 2.5 units: 0 for nothing or
    // static geometry.
    EntityID TargetInReach() const;

    // Spell casting (game_session_casting.cpp). Refusals show the combat
    // message and spend nothing.

    // The cast key: pays the selected spell's mana (or its item's charge)
    // and starts the Casting action; utility effects take hold at once,
    // bolts leave the hand at 82 percent of the cast time.
    bool BeginSpellCast();
    // Starts a cast's effects: bolts wait in the pending list for the
    // release point, everything else is applied at once.
    void BeginCastEffects(const std::vector<SpellEffect>& effects);
    // Whether the effects may be applied now against `target` (0: what the
    // view ray meets in reach); shows why not.
    bool ValidateCastEffects(const std::vector<SpellEffect>& effects, EntityID target);
    // Applies the effects in order: a cast (target 0) with its release
    // flash, or a hit on `target` (bolts, arrows, strikes). Practises
    // `practiceSkill` (0: none) when an effect took hold afresh.
    bool CastOrReleaseSpell(const std::vector<SpellEffect>& effects, EntityID target, uint16_t practiceSkill);
    // A weapon's On Strike magic after a hit: pays its charge, then casts
    // its effects on the target while it lives.
    void TriggerOnStrikeEnchantment(uint64_t weaponItemId, EntityID target);

    // Timed effects (game_session_effects.cpp).

    // Whether an effect kind (1 to 12) holds now: a worn constant effect of
    // that kind, or its timed effect still running.
    bool IsEffectActive(int32_t kind) const;
    // Counts the end timers of the seven timed kinds on by dt (0 only
    // notes which are active). Returns whether Summon is active.
    bool TickEffectEndTimers(double dt);
    void UpdateEffectReadyFlags();
    // Whether applying a timed effect of the kind now is a fresh start.
    bool CanStartTimedEffect(int32_t kind) const;
    // One step of the timed effects: counts their times down by dt, says
    // which ended, runs breath under water and, with `withCreatures`, the
    // frost and burning the player's spells left on creatures of the current
    // level. Nothing for a dt that is not finite and positive.
    void UpdateMagicEffects(float dt, bool withCreatures);
    // What a hit on the player loses to wards: the larger of the worn
    // constant Ward and the running timed Ward.
    float WardMagnitude() const;
    // Ends invisibility and the ethereal power at once, without the expiry
    // message; the player struck, cast, unlocked, used an item or interacted.
    void BreakConcealment();
    // The player died: the ally goes, the power bonuses end, breath refills
    // and the ward and feather end.
    void ClearEffectsOnDeath();
    // Gives a remembered creature, just spawned again, its weapon and what
    // the session recorded of it: fatigue, arrows and magic condition.
    void RestoreCreatureState(CreatureEntity& creature);
    // Retires the summoned ally, if any, and forgets it.
    void DismissAlly();

    // Summoned ally (game_session_ally.cpp).

    // The first of 16 spots 2 units around the player's body, from straight
    // ahead along +z, whose ground lies within 1.5 of the feet and where
    // the body would stand free; `out` is on that ground.
    bool FindSummonSpot(WorldPosition& out) const;
    // Calls the spirit wolf for `duration` seconds, striking for `level`,
    // replacing any ally there was. False when there is no spot for it.
    bool SummonAlliedWolf(int32_t level, float duration);

    // Lunar powers (game_session_lunar_powers.cpp). Used and automatic
    // powers share one readiness: a day of game time after each use. Notices
    // are action notices.

    // The cast key with the power's pseudo-spell selected: Open unlocks the
    // lock in reach up to the level's allowance, Second Life calls the
    // spirit ally. Refusals ("No manual lunar power", the status while
    // waiting, "Aim at a locked normal door or chest", "Beyond your power's
    // current lock allowance", "No safe space for your ally") spend nothing.
    bool UseLunarPower();
    // After a hit on the player: below a fifth of the maximum health a ready
    // Sanctuary starts Rage, Moonstep the Ethereal and Flight states, Lunar
    // Wrath the fire wave. Nothing while time is skipped.
    void TriggerPowerOnHit();
    // "Passive: ..." for the passive powers; else the running states, the
    // ally or the lock allowance, then "Ready" or "Ready in <h>h <m>m game
    // time".
    std::string PowerStatusText() const;
    // Runs the timed states down by dt seconds and ends them with their
    // notices, then grows the fire wave and strikes what its front reaches.
    void ExpireLunarPowers(float dt);
    // Lets the player's body pass hostile actors while Ethereal runs and
    // not otherwise; returns the body, or null without one.
    Entity* SyncPlayerPowerHook();
    // Moves the body out of whatever it stands inside: the nearest free spot
    // within 8 units reachable in a straight line, else straight up; failing
    // both, the hostile actors within 2 units are pushed aside.
    void ResolvePlayerOverlap();
    // Moves the body by `offset` when the end spot and the way there are free
    // (hostile actors passable).
    bool TryShiftPlayerBody(const Vec3& offset);

    // Wild flowers (game_session_flowers.cpp): the flowers of the grass
    // layer of resident tiles, picked by the use key and grown back a game
    // year later. Refusals are status notices.

    // Picked and not grown back: before its regrowth time, or, without one,
    // picked in this session.
    bool IsFlowerHarvested(uint64_t seed) const;
    // The nearest unpicked flower along the view within reach (2.5 units,
    // or 0.1 beyond the first solid thing), outdoors, alive and on foot;
    // null otherwise. Valid until the streamer next changes its tiles.
    const FloraInstance* TargetedFlower();
    // Picks the targeted flower into the inventory ("Collected <name>");
    // "No harvestable flower in reach.", "This flower was already
    // collected.", "Harvest history limit reached." or GiveItem's reason.
    bool HarvestFlower();
    // The unpicked flowers of the nine tiles around `tile` (built on the
    // spot when not resident) plus those carried, by flower item id.
    std::map<std::string, int32_t> CountAvailableFlowers(TileCoord tile);

    // Camping (game_session_camping.cpp). A campsite lasts 12 game hours;
    // its bedroll, pillow, stones and logs exist while its tile is resident.

    // Makes camp 3.5 units ahead with one of the Camping Supplies in the
    // inventory slot holding `itemId`. Refusals are status notices that
    // change nothing: "Select Camping Supplies in your inventory.", "Make
    // camp on open outdoor ground while on foot.", "Campsite limit
    // reached.", "Stand on the ground to make camp.", "Find level, dry ground
    // away from buildings and roads.", "There is not enough clear space for a
    // camp.", "Too close to another campsite.", "Time limit reached.",
    // "Campsite identity unavailable.", "Camping Supplies are no longer
    // available."; false without a notice when the player has no body.
    bool MakeCamp(uint64_t itemId);
    // What MakeCamp would say of a campsite centred at `at` (its height
    // ignored): the notice about its ground, its clear space or a campsite
    // too near, with `camper`'s own body not in the way; empty where it may
    // stand.
    std::string CampSpotRefusal(const WorldPosition& at, EntityID camper);
    // Removes the campsites whose fire has burnt out (at or after their
    // expiry), retires the things of campsites whose tile left, and places
    // those of resident tiles; rebuilds the campfire lights and, outdoors,
    // the campsites' beds in the bed registry.
    void UpdateCampsites();

    // Furnishing and renewal (game_session_furnishing.cpp,
    // game_session_renewal.cpp).

    // Closes the open container, bed and conversation, then fills the
    // current interior: a dungeon's storage containers and its chests (each
    // made with its loot on the first visit, restocked on every visit), a
    // building's furniture. Nothing outdoors or in a world without sites.
    // "Container limit reached" (4096 containers, a limit of the saved game)
    // leaves the chests not yet made out.
    void FurnishInterior();
    // Renews a dungeon the player left at least a game year ago and no
    // active quest targets: chests restocked, corpses emptied of their loot
    // (what the player stored moves to a storage container), creatures,
    // doors and locks forgotten. True when renewed or not due (and always
    // while time is skipped); false when the site does not exist.
    bool RenewDungeonSite(uint64_t dungeon);

    // Restoring (game_session_restore.cpp), once at the end of the build.

    // Brings records saved before the renewal schedules forward once (chests
    // and corpses scheduled a year ahead with what they hold kept, the
    // dungeons of remembered encounters visited now), raises the peak skill
    // levels, and calls back the saved spirit ally ("Saved ally dismissed: no
    // safe space. Daily cooldown unchanged." when it has no room).
    void RestoreSavedAlly();

    // Residents (game_session_residents.cpp). The live townspeople of the
    // current level are `level.trackedHumans`; their remembered wounds,
    // deaths and places are the kind-3 entries of `creatureStates`.

    // Brings the live townspeople in line with the clock, the schedules and
    // the resident tiles (outdoors) or the building the player is in: keeps
    // and retargets the present, records and removes the done and the
    // unloaded, spawns the missing. `force` removes everyone first.
    // Nothing without a population.
    void SyncResidents(bool force);
    // Records and retires every live townsperson of the current level.
    void DespawnResidents();
    // The walk searcher of the settlement world, made on first use: the
    // townspeople's walks home and the guards' routes share what it learns.
    const std::shared_ptr<WalkSearcher>& WalkSearcherFor(const SettlementWorld& settlements);
    // Outdoors: records and retires the live townspeople standing in the
    // tile (the streamer unloads it).
    void UnloadResidentsInTile(TileCoord tile);
    // The player struck a townsperson of the faction (0: none): the crime
    // case with it opens or grows.
    void NoteStrikeOnHuman(uint64_t faction);
    // The standing test of a spawned person: indoors the building's floor;
    // outdoors a resident tile, clear open ground of the settlement (or,
    // for a guard of a hostile faction or walking home, anywhere within
    // 1800 of its centre) above the water.
    std::function<bool(const WorldPosition&)> ResidentStandingTest(int32_t settlementIndex, bool indoors, bool guard,
                                                                   uint64_t identityId, uint64_t faction);
    // 08:00 to 20:00.
    bool IsDaytime() const;
    // The schedule's wish: a house resident is out from 08:00 to its evening
    // slot (18:00 + 30 minutes per slot), everyone else by day.
    bool ScheduleWantsOut(const HumanIdentity& person) const;
    // The out flag a body of the person has now: a guard's is its shift
    // (patrol by day, reserve by night).
    bool IsOutNow(const HumanIdentity& person) const;
    // Whether the outdoor tile is resident (every tile without a streamer).
    bool IsTileResident(TileCoord tile) const;
    // The height outdoor ground must pass to count as dry at p.
    float OutdoorDryLimit(const WorldPosition& p) const;

    // Crime, fines and jail (game_session_jail.cpp). The case records are
    // `refinement.jail`; an arrest demand is open while its pending arrest
    // case is set. Refusals are status notices that change nothing and
    // leave the demand open.

    // The answer to an arrest demand: 0 resist, 1 pay the fine, 2 go to
    // jail. False, silently, without an open demand, its case or a partner
    // to answer, and for any other choice.
    bool AnswerArrestDemand(int32_t choice);
    // The jail routine behind paying (neither flag), going to jail and
    // serving the sentence at the prison bed: the player is teleported into
    // the castle's cell or out to its doorstep, and only then is anything
    // committed.
    bool JailAction(bool goToJail, bool serve);
    // The player is jailed, inside that case's castle, using its prison bed.
    bool IsAtPrisonBed() const;
    // The offences (years) of the first jailed case in faction order; 0 none.
    uint32_t JailedCaseSentence() const;
    // Serves the sentence from within 3.5 units of the prison bed; false,
    // silently, anywhere else.
    bool ServeTimeAtPrisonBed();
    // Once per step: a jailed player outside the cell strip (one unit of
    // slack) or outside the castle has escaped; a guard of a faction with a
    // demanded case who reaches the player opens the arrest demand.
    void UpdateJailEscape();
    // Makes sure the current castle interior has its prison bed.
    void PlacePrisonBed();

    // Inn beds and sleep (game_session_sleep.cpp).

    // The player may use that bed now: the prison bed of the jailing
    // castle, an own campsite bed outdoors while its fire burns, or a rented
    // guest bed before its rental ends.
    bool CanUseBed(uint64_t bedId);
    // Rents the partner's inn's guest bed for 24 hours at 8 gold.
    bool RentGuestBed();
    // Sleeps 1 to 24 whole hours in the bed: the time passes as sleep, then
    // sleep, health, mana and fatigue are full ("You wake rested.").
    bool Sleep(uint64_t bedId, uint32_t hours);

    // Guards and alarms (game_session_guards.cpp). A strike on a townsperson
    // inside a building raises its alarm; while the player stays inside,
    // the settlement's guards are sent to its door one by one and walk there
    // through the outdoor World (`dispatchedEntities`), then appear inside
    // through SyncResidents.

    // The person of that identity was struck: inside a building of a
    // settlement with a faction, a new alarm building starts the countdown
    // to the first guard (6 s); further strikes there keep it.
    void RaiseInteriorAlarm(uint64_t identity);
    // Ends the alarm: the guards on their way are retired and forgotten.
    // The fleeing civilians stay.
    void ClearGuardResponse();
    // One step: forgets fled civilians once the player's outdoor body is more
    // than 30 from their door; inside the alarm building walks the guards on
    // their way, re-sends those without a body and sends the next guard
    // every 3 s (logged "Guard dispatched NPC=<id> building=<id> patrol" or
    // " reserve"). Nothing without a population or for a dt that is not
    // finite and positive.
    void UpdateGuardResponse(float dt);
    // After the saved state is restored. Throws std::invalid_argument
    // "Invalid guard response building", "Invalid dispatched guard identity"
    // or "Invalid fleeing civilian identity".
    void ValidateGuardResponse();
    // Dry land off every building footprint of its tile grown by 0.55: where
    // a dispatched guard may step.
    bool IsPointClearOfBuildings(const WorldPosition& p) const;
    // The remembered state of a townsperson, or null.
    const CreatureStateRecord* SavedHumanState(uint64_t id) const;

    // Horses (game_session_horses.cpp). Every horse stable offers up to three
    // horses, standing in its stalls while their tiles are resident; the
    // player buys one for 250 gold and owns it for good (`horse`). Player
    // actions first go to the LAN action hook when one is installed.

    // Buys stall `offer`'s horse from the stable keeper whose trade is open,
    // between 08:00 and 20:00. Refusals show a notice.
    bool BuyHorse(uint32_t offer);
    // Mounts the owned horse when it is the interaction target within 2.5
    // units and the player stands on the ground outdoors.
    bool MountHorse(uint64_t horseId);
    // Leaves the saddle onto the first free dry spot of sixteen around the
    // horse (from its right side); refused on cramped ground.
    bool DismountHorse();
    // The movement step while mounted: `forward` steps the gait (0, 2, 4, 6,
    // 8.4 units per second; a held key every 0.45 s), `turn` turns the
    // horse; water, a steep step or a wall stop it dead.
    void UpdateMountedMovement(float forward, float turn, float dt);
    // Mouse look while mounted: within 65 degrees of the heading, pitch -35
    // to 40, 0.12 degrees per mouse unit.
    void ApplyMountedMouseLook(float dx, float dy);
    // The rider's look yaw less the horse's heading, in [-180, 180]; 0
    // without a body.
    float RiderYawOffset() const;
    // The stalls' horses on resident tiles and the owned horse (where it
    // stands, or under the rider), created, moved or retired.
    void SyncHorseEntities();
    // The body of a horse in the outdoor World, 0 when it has none.
    EntityID HorseEntityIdFor(uint64_t horseId) const;
    // After loading. Throws std::invalid_argument "Saved horse stable or
    // identity no longer exists" or "Saved horse is outside dry land".
    void ValidateSavedHorse();

    // Locks (game_session_locks.cpp). Locks follow from the world seed and
    // the thing's own key; only an opening is remembered, as a mark in
    // `worldState` under the lock id.

    // The lock of a chest or storage container, a door, a house or a dungeon
    // entrance; all zero for anything else.
    LockInfo LockOf(const Entity& entity);
    // The lock of what the player's interaction ray hits within 2.5 units.
    LockInfo LockInReach();
    // Whether `worldState` can take a mark under `key`: it holds one already
    // or is below its 10000 marks.
    bool HasRoomForMark(uint64_t key) const;

    // Unlocking (game_session_unlocking.cpp). Messages are combat messages.

    // Opens a locked lock with at least its strength and remembers it.
    bool OpenLock(const LockInfo& lock, uint32_t strength);
    // The lock in reach by key (0), lockpick (1) or force (2). A failed
    // attempt has used its pick or its 15 fatigue.
    bool UnlockTarget(int32_t method);

    // Potions and scrolls (game_session_consumables.cpp).

    // The one-line description of an item's magic for the menus: a key's
    // number, or the enchantment's trigger, charge and effects; empty for
    // an unknown or plain item.
    std::string ItemEnchantmentText(uint64_t itemId) const;
    // Drinks a potion or reads a scroll from the inventory; refusals are
    // status notices and consume nothing.
    bool UseConsumable(uint64_t itemId);

    // Containers (game_session_containers.cpp).

    // Takes the item in a slot of the open container, or stores the item in
    // an inventory slot into it. Refusals show a notice and change nothing
    // but a chest's due restock. Throws std::logic_error only when the
    // inventory refuses slots the move itself produced.
    bool TransferWithContainer(bool take, uint64_t slot);
    // In the player's space, within 1.5 of the feet in height and 3.5 across.
    bool ContainerInReach(const SavedContainer& container) const;

    // Actor memory (game_session_actor_memory.cpp).

    // Remembers what the next visit must find of the actor: its limited
    // attacks, its magic condition, a hurt townsperson, where a wild creature
    // stood, an encounter a fight changed. Key 0 records nothing. Throws
    // std::out_of_range for an encounter the level gave no number.
    void RecordActorState(const ActorSnapshot& actor);
    void RecordActorState(const CreatureEntity& creature) { RecordActorState(SnapshotOf(creature)); }
    // A dead actor's loot is kept where its body's record says it lies.
    void KeepCorpseWithBody(const CreatureStateRecord& record);
    // Records every tracked townsperson and creature live in the current level,
    // in key order: the interior's encounters inside, the outdoor ones outside.
    void RecordTrackedActorStates();
    // The live entity of a tracked townsperson or creature of the current
    // level, 0 when it is not live there.
    EntityID LiveEntityForKey(uint64_t key) const;

    // Vitals (game_session_vitals.cpp).

    // Recomputes the effective attributes, the three maxima and the carrying
    // capacity from the character; current values are lowered to the new
    // maxima, never raised.
    void RecomputeDerivedStats();
    // What full healing restores health to: the maximum without the sign
    // power's raise, plus its temporary health.
    int32_t HealingCap() const;
    // Practises a skill at the tuned rate; false for a dead player or when
    // the character refuses the practice.
    bool PracticeSkill(SkillId skill, float amount, bool growAttribute);
    // Installs a new character sheet with full pools and no running power.
    // Throws std::invalid_argument with the validator's message, changing
    // nothing, when the profile breaks the creation rules.
    void ApplyCharacterProfile(const CharacterProfile& character);

    // Character roster (game_session_roster.cpp). No game creates a roster;
    // these keep the single-character behaviour the callers rely on.

    std::vector<uint64_t> RosterCharacterIds() const;
    // Runs `callback` once (as the given character, were there a roster).
    // Throws std::bad_function_call for an empty callback.
    void RunAsCharacter(uint64_t characterId, World& level, const std::function<void()>& callback);
    bool SwitchActiveCharacter(uint64_t characterId);
    // False: the hit is not a roster hit and the caller applies it as usual.
    bool HitRosterCharacter(EntityID entity, int32_t damage);
    // Exchanges the session's level actor block with `record`.
    void SwapLevelActorState(LevelActorBlock& record);
    // Every player body of `level` observes, and no roster character is hit.
    void BindInteriorRosterCallbacks(World& level);

    // Travel (game_session_travel.cpp). Quotes never show notices: the
    // screens show the reason.

    // Rebuilds the travel destinations from the layout, the dungeons and the
    // settlements' stops, then completes the discovered set: the saved set
    // when it belongs to this world (ids no longer listed are dropped), and
    // when that leaves it empty one city (the first in a new game, else the
    // one nearest the player). Nothing without civilisation.
    void BuildTravelDestinations(const SavedGame& saved, bool newGame);
    // Every 0.5 s outdoors, discovers the places the player's body is within
    // discovery radius of and says so ("Discovered: " and the name, 4 s).
    void DiscoverNearbyDestinations(float dt);
    // The player's body in the outdoor World; the last good outdoor position
    // while there is none.
    WorldPosition OutdoorPlayerPosition() const;
    // The destination with this id (the later one should an id repeat), or null.
    const TravelDestination* FindTravelDestination(uint64_t id) const;
    // Checks every condition of a journey by `mode` (kTravelWalking,
    // kTravelBoat, kTravelCarriage) and prices it. On refusal `reason` holds
    // the player-facing text and `quote` is untouched.
    bool QuoteJourney(uint64_t destinationId, int32_t mode, TravelQuote& quote, std::string& reason);
    // The three nearest destinations the mode can reach now (boat: ports,
    // carriage: carriage stops, walking: any), quoted.
    std::vector<TravelQuote> ListTravelOptions(int32_t mode);
    // Makes the confirmed journey: quotes it again, captures this game,
    // builds a new session at the destination, lets the journey's time pass
    // there, finds a dry free spot within 7 units of the arrival point and
    // charges the fare in the new game. This game is never changed. Null
    // with the player-facing reason in `message` on any refusal or failure
    // (nothing charged) (game_session_journey.cpp).
    std::unique_ptr<GameSession> Travel(const TravelQuote& quote, std::string& message);
    // Remembered actor conditions catch up with a journey of `seconds`: an
    // actor not live in the current level that was burning loses 3 health a
    // burning second (plus its remainder) from its saved creature record;
    // frost and burning run down, and a record left fresh is dropped.
    void CatchUpVitalsAfterJourney(uint64_t seconds);
    // Whether two settlements on different landmasses are joined by ports
    // within two weeks of walking and sailing. Throws std::out_of_range when
    // an index names no settlement.
    bool IslandsLinkedByPorts(int32_t a, int32_t b);

    // Interiors (game_session_interiors.cpp): entering and leaving buildings
    // and dungeons, their level portals, items left inside, the readout.

    // Enters a building (kind 1) by its street door (opening -1) or window
    // `opening`, or a dungeon (kind 2) by its entrance. Refusals show their
    // notice ("Dismount before entering a building or dungeon.", "NO INTERIOR
    // FOR THIS STRUCTURE", "CANNOT GENERATE THIS INTERIOR", "WINDOW ARRIVAL IS
    // OBSTRUCTED", "EXTERIOR DOORWAY IS OBSTRUCTED") and leave the player
    // outside; false also when already inside. A saved item that no longer
    // fits is logged and left out; the entry still completes.
    bool EnterInterior(const SpaceKey& key, int32_t opening);
    // Leaves the current interior by its door (-1) or window `opening` to the
    // matching point outside. "EXTERIOR NOT AVAILABLE" or "EXTERIOR DOORWAY IS
    // OBSTRUCTED" keep the player inside; false also when outdoors.
    bool ExitInterior(int32_t opening);
    // Re-creates one dropped item inside the current interior and returns its
    // entity. Throws std::invalid_argument "Invalid interior item location",
    // "Saved interior item is outside a room or level" or "Missing item
    // definition".
    EntityID ValidateSavedInteriorItem(const WorldItemRecord& record, const ItemInstance& item);
    // One line naming the space the player is in or the portal looked at.
    std::string InteriorDebugText();
    // Takes the lift portal in front of the player to module `moduleId` of
    // the current dungeon level; false, nothing changed, otherwise.
    bool TakeDungeonLevelPortal(int32_t moduleId);
    // Settles the player at the basement portal's destination, or shows
    // "Stair landing is obstructed".
    bool UseBuildingLevelPortal(const BuildingLevelPortal& portal);

    // Locomotion (game_session_locomotion.cpp, _climbing.cpp, _swimming.cpp,
    // _movement.cpp). The body is the active player entity of the current
    // level; every step does nothing without one or with a bad dt.

    // The player's share of a session step: riding, climbing, swimming or
    // walking with jumps and falls, then speed, noise, regeneration, the
    // fatigue drains and the practice of the movement skills.
    void UpdatePlayerMovement(float forward, float right, float dt);
    // Visibility, and the body height easing toward crouched or standing
    // (never grown into geometry).
    void UpdateStance(float dt);
    // Engages, moves along, jumps off or mantles over a wall. True when the
    // step was a climbing step.
    bool UpdateClimbing(float dt, float forward, float strafe);
    // Standing, jumping, gravity, slow fall, levitation and landing with
    // fall damage; hands over to swimming in deep water.
    void UpdateJumpFallAndLanding(float dt, float forward, float strafe = 0.0f);
    // Outdoors in water deep enough to float, head near the surface.
    bool IsSwimming() const;
    // The head is under water.
    bool IsInWater() const;
    // One swimming step; false (after resetting the swim state) when the
    // player does not swim.
    bool UpdateSwimming(float dt, float forward, float strafe);
    // The speed factor of the worn body armour, 0.8 to 1.
    float ArmourMovementFactor() const;
    // clamp((level - 5) / 95, 0, 1) of the character's skill.
    float PlayerSkillShare(SkillId skill) const;

    // Combat actions (game_session_combat.cpp). Each input is first offered
    // to the LAN action hook and does nothing else when one is installed.

    // The attack key went down: the first press with a sheathed weapon
    // draws it; a press during a strike or recovery waits in the queue.
    void PressAttack();
    // The attack key went up: releases the charge or the bow.
    void ReleaseAttack();
    void SetBlockHeld(bool held);
    void ToggleWeaponSheathed();
    // Stops movement and every running player action but a cast; called
    // whenever play is interrupted.
    void CancelPlayerActions();
    // One step of the action state machine: timers, the lunge, charging,
    // the impact of the running strike or shot, recovery and the queue.
    void UpdateCombatActions(float dt);
    // Picks the striking weapon or fist and copies its profile.
    void SelectActiveWeapon();
    bool IsDualWielding() const;
    // "Dual Wield", "<weapon> / <class>" or "Hand-to-Hand".
    std::string CombatStanceText() const;

    // Strikes and shots (game_session_strikes.cpp).

    // Starts a melee strike (fraction -1) or a bow shot (the draw fraction):
    // fatigue, damage and timing. False after a refusal, shown as the
    // combat message, with nothing spent.
    bool BeginStrike(bool power, float fraction);

    // The bow and the player's projectiles (game_session_projectiles.cpp).

    // The current aim spread in degrees, 0.2 to 10.
    float BowSpreadDegrees() const;
    // Takes one arrow from the inventory; "No compatible arrows." otherwise.
    bool ConsumeArrow();
    // Turns the direction by a random amount within the aim spread and
    // shows the spread.
    Vec3 ApplyBowSpread(const Vec3& direction);
    // The bow's On Strike effects, paying their charge; empty when it has
    // none or too little charge.
    std::vector<SpellEffect> ArrowStrikeEffects(uint64_t bowItemId);
    // Looses an arrow along the player's view.
    void LaunchArrow();
    // Drops the player's pending strike and every player projectile of the
    // current level; called on a change of space.
    void RemovePlayerProjectiles();

    // Damage (game_session_damage.cpp, game_session_creature_damage.cpp).

    // A hit by the player on a creature or townsperson of the current level.
    // True when it was applied (and, on a kill, the corpse exists).
    bool DamageCreature(EntityID entityId, int32_t damage);
    // The impact of a melee strike along the player's view within `range`.
    void ResolveStrikeRay(int32_t damage, float range);
    // Fills the corpse of a killed creature, all or nothing; true when it
    // exists afterwards or the creature leaves none.
    bool CreateCorpseContainer(const CreatureEntity& creature);

    // A hit on the player: `attackerKey` is the attacker's persistent key (0
    // for falls, drowning and other harm), `attackerId` its entity in the
    // current level (0: look it up by key). Guards' hits may be dropped;
    // then ward, a frontal block and armour take their share, and what
    // remains is taken from health, possibly killing the player.
    void DamagePlayer(int32_t damage, uint64_t attackerKey, EntityID attackerId);
    // How strongly the screen flashes red after a hit (0 while dead).
    float DamageFlashAlpha() const;

    // Survival (game_session_survival.cpp).

    // Eats one unit of the food in an inventory slot ("This item is not
    // food.", "Food unavailable").
    bool EatFood(uint64_t inventorySlot);
    // Brings everything that depends on elapsed game time up to the clock,
    // from `start` (the clock before the time passed): quest expiry, stored
    // quantities of vanished items, item charges, hunger, sleep, starvation
    // and exhaustion. No time passes for a clock that ran backwards.
    void ApplyElapsedTime(const GameClock& start, bool sleeping);
    // "Gold: %llu   Weight: %.1f / %.1f   Hunger: %.0f   Sleep: %.0f", at
    // most 191 characters.
    std::string StatusLine() const;
    // Moves the clock on by a journey's seconds and applies what depends on
    // elapsed time; false, silently and changing nothing, when the calendar
    // cannot go that far.
    bool SkipTime(uint64_t seconds);
    // The catch-up after game time was skipped (sleep, a served sentence, a
    // journey); `seconds` is the skipped game seconds divided by 60. Runs
    // the timed effects on by it as a time skip, dismisses the spirit ally,
    // moves the effect end timers on by it less 300 and clears the frost and
    // burning of every remembered actor. Nothing unless it is above 0.
    void PassEffectTime(double seconds);

    // Quests (game_session_quests.cpp). Actions refuse through
    // ShowErrorNotice and change nothing when refused.

    // The saved creature records hold the key with health 0.
    bool IsRecordedKilled(uint64_t key) const;
    // Fails overdue quests (their parcels leave the inventory), withdraws
    // contracts whose contact is gone, and settles each failed contract once:
    // its proofs and bound object are removed everywhere and, unless
    // withdrawn, giver and organisation lose 1.
    void ExpireQuests();
    // The partner's offers after dropping stale ones; new town quests or
    // contracts when the partner has nothing offered and nothing under way.
    // Ids in log order, then new ones in generation order; empty when the
    // player is dead, the partner offers no work or nobody lives here.
    std::vector<uint64_t> RefreshQuestOffers();
    // Accepts an offer of the partner: a 30-day deadline and the parcels.
    bool AcceptQuest(uint64_t id);
    // Hands the partner what the current stage owes them; pays the reward
    // when that completes the quest.
    bool TurnInQuest(uint64_t id);
    // Ends an active quest at its giver; a contract is settled with its
    // penalty.
    bool CancelQuest(uint64_t id);
    // What the player holds towards an objective: its quantity once done,
    // the carried units of a gather, 1 or 0 for a parcel.
    uint32_t ObjectiveItemCount(const QuestObjective& objective) const;
    // The parcel instruction of a local delivery, else the description;
    // empty for an unknown quest.
    std::string DeliveryObjectiveText(uint64_t id);
    // Throws std::invalid_argument with the first failed check's message
    // when a loaded quest names people, buildings, sites or factions the
    // rebuilt world does not have.
    void ValidateQuestReferences();
    // The quest is active and the partner is its giver or contact.
    bool IsQuestWithPartner(const Quest& quest) const;
    // Every designated creature is recorded killed; false for none.
    bool AllDesignatedKilled(const Quest& quest) const;

    // Contracts (game_session_contracts.cpp). AcceptQuest and TurnInQuest
    // hand contracts on here once their own checks have passed.

    // Makes an offered contract active: the basement creature's key, the
    // dungeon's living creatures, the relic placed in the crypt's final
    // chamber. False without a notice for a quest that is not offered.
    bool AcceptContract(uint64_t id);
    // At the contact: the basement resident's thanks or the research papers.
    // At the giver: the proof, paid for and completed when all is done.
    bool TurnInContract(uint64_t id);
    // An active basement contract has this house as its target: its doors
    // stay unlocked.
    bool HasActiveBasementContract(uint64_t buildingId) const;
    // Where the world map marks the quest: its target building or dungeon,
    // else the giver's building.
    WorldPosition QuestMarkerPosition(const Quest& quest);
    // The basement creature of each basement contract on the house the
    // player is in: live while the contract runs, else only its body once
    // killed (game_session_basement.cpp).
    void SpawnBasementCreatures();
    // Where the basement creature may walk: the current interior's floor at
    // the basement's height (-4).
    bool BasementWalkable(const WorldPosition& p) const;

    // Encounters and saved creatures (game_session_encounters.cpp).

    // What the creatures admitted to one tile have used of its budget: at
    // most 4 new tiered creatures costing at most 16 in all.
    struct TileEncounterBudget {
        int32_t count = 0;
        int32_t cost = 0;
    };

    // A creature's tier, 1 to 5: its record's, else its lowest tier mark,
    // else a roll weighted by the player's level, marked at once (1, and no
    // mark, while the marks are full).
    uint32_t EncounterTier(uint64_t creatureKey);
    // The creatures of a dungeon layout that may appear now: the remembered
    // ones always, new ones while their room has admitted fewer than 4
    // costing at most 12 in all. New creatures get their tier mark here.
    std::vector<CreatureSpawnRecord> ListLevelEncounters(const DungeonLayout& layout);
    // Drops the tier marks of the layout's creatures as the player leaves
    // the dungeon; the records keep the tiers of those a fight changed.
    void ForgetDungeonTierMarks(const DungeonLayout& layout);
    // Spawns the current dungeon interior's encounters into its World,
    // tracked and with what the session remembers of them.
    void SpawnInteriorEncounters();
    // Spawns a resident tile's deer, rabbits, wolves, bears and rats (with
    // the tiles' remembered creatures) into the outdoor World, each tied to
    // its tile. Throws std::runtime_error "Cannot track creature" when the
    // streamer refuses one; nothing of that creature is left behind.
    void SpawnTileWildlife(TileCoord tile);
    // The body of SpawnTileWildlife for one kind, its records in order, with
    // the tile's shared budget.
    void SpawnWildlifeOfKind(CreatureKind kind, std::vector<CreatureSpawnRecord> records, TileCoord tile,
                             TileEncounterBudget& budget);
    // After a saved game is restored: every remembered creature must still
    // belong where its key says. Throws std::invalid_argument "Saved human
    // identity or residence missing", "Saved monster dungeon missing" or
    // "Saved creature is outside its generated region or dungeon" for the
    // first that does not (in key order). A townsperson on a spot of its own is
    // valid; one saved in a doorway is moved to its spot or the entry spot.
    void ValidateSavedCreatures();

    // World build (game_session_world_build.cpp, _player_placement.cpp):
    // the stages of the constructor after the player's state is restored.

    // The townspeople of the settlement world with their appearances, then
    // the checks of the loaded records against them. Throws
    // std::invalid_argument "Saved civilian appearance has no civilian
    // identity" and what the checks throw.
    void BuildPopulation();
    // The recorded history of the built world; logs its size.
    void BuildHistory();
    // Builds the far-terrain landscape over the macro world and, unless the
    // distant terrain is off, its ring around the player before play starts.
    void BuildDistantLandscape();

    // Tile residency (game_session_residency.cpp). The streamer calls these
    // on the main thread while it commits or unloads a tile.

    // A tile became resident (`resident`) or is about to stop being
    // resident. Coming in, its wildlife is spawned with what the session
    // remembers of it; going out, the tracked creatures standing on it are
    // remembered ("Unload creature <key> EntityID <id>") and forgotten.
    // Creatures that walked onto another tile stay tracked. Spawning errors
    // pass to the streamer's caller.
    void OnTileResidencyChanged(TileCoord tile, bool resident);
    // The tile's wildlife, in a world built with civilisation.
    void SpawnTileCreatures(TileCoord tile);
    // A door the streamer made on a tile starts as the session last left the
    // doors of that tile. Any other entity is left alone.
    void BindTileObject(Entity& entity, const TileData& tile);
    // The outdoor ground: the macro terrain with the roads graded in. Builds
    // the macro world and the layout when they do not exist yet.
    float OutdoorGroundHeight(const WorldPosition& p);

    // State, in declared order.

    // Tells sessions apart for the views that outlive one (a later session
    // can reuse an earlier one's address): 1, 2, ... in construction order.
    const uint64_t serial = NextSessionSerial();
    SignsRecord signPower;
    FireWave fireWave;  // Lunar Wrath's ring while it grows
    float levitationTimer = 0.0f;  // seconds
    float slowfallTimer = 0.0f;    // seconds
    BreathUtilityRecord breathAndUtility;
    SummonedAlly ally;  // the live ally; the saved one is in `refinement`
    bool noTerrain = false;  // flat test world; nothing sets it
    RefinementValues refinement;
    std::set<uint64_t> harvestedFlowers;  // flora seeds picked in this session; not saved
    bool restoring = false;       // held while the player is placed and while game time is skipped
    LanActionHook lanActionHook;  // set only by a LAN client; never in this game
    std::map<uint64_t, EntityID> lanReplicas;  // replica key -> its LanReplicaEntity in the current world
    uint8_t dungeonLayoutVersion = 3;
    uint8_t macroWorldVersion = 5;
    std::map<uint64_t, Campsite> campsites;
    uint64_t nextCampsiteId = 1;
    std::set<uint64_t> campBeds;
    std::map<uint64_t, EntityID> campsiteBeds;  // campsite id -> its bedroll in `world`; not saved
    std::vector<WorldPosition> campfireLights;  // the fires of resident campsites, for the scene lighting
    bool civilisationActive = false;  // built with terrain and civilisation
    PopulationConfig populationConfig;
    std::unique_ptr<SettlementPopulation> population;
    std::shared_ptr<WalkSearcher> walkSearcher;  // through WalkSearcherFor
    std::unique_ptr<WorldHistory> history;  // the recorded history
    std::map<uint64_t, std::string> civilianAppearances;  // resident id -> appearance set name
    std::map<uint64_t, ActorCondition> actorVitals;
    std::map<uint64_t, DispatchedGuard> dispatchedGuards;
    std::set<uint64_t> fleeingCivilians;
    uint64_t alarmBuilding = 0;
    int32_t alarmSettlement = -1;
    float alarmTimer = 0.0f;
    std::map<uint64_t, EntityID> dispatchedEntities;  // guards on their way, in the outdoor `world`
    SpawnProfile wildlifeProfile;
    float wolfChance = 0.22f;  // the "wolf_chance" tuning once constructed
    std::map<uint64_t, CreatureStateRecord> creatureStates;
    std::map<uint64_t, SavedContainer> containers;
    const ItemRegistry& itemRegistry;
    ItemStore itemStore;
    LevelActorBlock level;  // swapped out whole on a level change
    FactionStanding factionStanding;
    HorseRecord horse;
    HorseRiding horseRiding;  // the horse bodies, the stables and the gait
    QuestLog quests;
    uint16_t factionMembership = 0;  // bit i: member of main faction i (0 to 9)
    EconomyState economy;
    uint64_t conversationPartner = 0;  // identity id of the townsperson talked to; 0 none
    uint64_t tradeOffer = 0;           // merchant stock key of the open trade; 0 none
    RemarkMemory remarks;              // of the current conversation
    uint64_t bedInUse = 0;
    BedRegistry beds;  // the usable beds of the current surroundings, by bed id
    uint64_t openContainer = 0;
    std::vector<uint32_t> spellbook = DefaultSpellbook();
    uint32_t selectedSpell = 0;
    bool weaponDrawn = false;
    bool blockHeld = false;  // the block key is down
    Inventory inventory{itemStore};
    Equipment equipment;
    PlayerVitals vitals;
    VitalsAccumulators regeneration;
    CharacterProfile profile;
    std::string statusMessage;
    float statusTimer = 0.0f;       // seconds the notice still shows
    // The short message under the crosshair (attacks, spells, locks,
    // effects); a positive time counts down and clears it, 0 keeps it.
    std::string combatMessage;
    float combatMessageTime = 0.0f;  // seconds
    EntityID playerId = 0;          // the player's body in `world`
    WorldPosition outdoorPosition;  // the last good outdoor position
    EntityID activeCharacterId = 0;
    GameClock clock{0, 28800, 0.0, 60.0};
    std::map<uint64_t, WorldItemRecord> worldItems;
    std::map<uint64_t, EntityID> liveWorldItems;  // outdoor items on resident tiles
    std::map<uint64_t, CreaturePlacement> creaturePlacements;
    std::map<uint64_t, EntityID> trackedCreatures;  // outdoor creatures
    LogHook logHook;
    std::map<uint64_t, WorldStateOverride> worldState;
    World world;  // the outdoor level
    // The outdoor world's resident tiles, over `world`, with the residency
    // and door hooks. It has terrain once the build gave it the macro world
    // (Macro() not null); a world without terrain has its ground everywhere.
    // Paused while the player is inside.
    TileStreamer streamer;
    DoorStateMap doorStates;  // persistent open state of every interior door, by door key
    std::shared_ptr<InteriorSpace> currentInterior;  // null outdoors
    WorldPosition exteriorPosition;  // where the player stands outside while inside
    uint64_t seed = 0;
    const ObjectDefinitionRegistry& objectDefinitions;
    std::unique_ptr<MacroWorld> macroWorld;
    std::shared_ptr<const WorldSites> sites;
    // The far-terrain chunks and their builder thread; reads the macro world
    // and the layout above, so it is declared after them. Null without terrain.
    std::unique_ptr<DistantLandscape> distantLandscape;
    std::vector<TravelDestination> travelDestinations;  // rebuilt only by BuildTravelDestinations
    std::set<uint64_t> discoveredDestinations;          // destination ids; only grows in play
    float discoveryTimer = 0.0f;                        // seconds since the last discovery check
    float moveScale = 1.0f;  // walking and swimming speed multiplier
    float timeScale = 1.0f;  // simulated time multiplier
    PlayerLocomotion locomotion;
    PlayerCombatState combat;
    uint64_t lastAttackerKey = 0;  // the attacker of the last hit that reached the player
    EffectHooks effectHooks;       // the renderer's effects of the current level; empty: none shown
    // Where the player listens from, called first in every step with the
    // current level, the body's position and yaw in degrees; the application
    // installs the audio engine's listener. Empty: nobody listens.
    ListenerHook listenerHook;
    // Silences what plays when the player changes space (the sounds of the
    // level left behind); the application installs the audio engine's stop.
    // Empty: nothing plays.
    std::function<void()> stopSoundsHook;
    // The staged move that the jail takes the player into the cell and back
    // out with; the application installs the Developer Lab's teleport. Empty:
    // every teleport is refused.
    TeleportHook teleportHook;

private:
    void Log(const std::string& line) const {
        if (logHook) logHook(line);
    }
    void RestorePlayerState(const SavedGame& saved);
    // A change of space (game_session_interiors.cpp): what the player set
    // going in the level left behind ends there (Lunar Wrath's ring, the
    // ally, shots and spells in flight), and the player arrives standing
    // still, with nothing held and nothing sounding from before.
    void LeaveLevel();
    void ArriveInLevel();
    // World build (game_session_world_build.cpp, _player_placement.cpp).
    void BuildWorld(const SavedGame& saved, bool withTerrain, bool newGame);
    void RestoreWorldItems(const SavedGame& saved);
    // Creates the player's body and stands it where the record (or a new
    // game's first site) puts it, outdoors or in the saved interior, with
    // its neighbourhood loaded; then the quests, the stance and the travel
    // destinations. Throws std::invalid_argument for a place that is gone.
    void PlacePlayer(const SavedGame& saved, bool newGame);
    // Puts the player into the saved building or dungeon; true when the
    // arrival had to move to the building's entrance.
    bool RestoreInteriorArrival(const SavedGame& saved);
    // The settlement index of the conversation partner when they offer the
    // travel service; false when nobody does.
    bool TravelOperatorSettlement(int32_t service, int32_t& settlement) const;
    // A live creature fighting (pursuing, attacking or casting) within 35
    // units of `p`.
    bool CombatNear(const WorldPosition& p) const;
    // What any change of the worn items must bring in line.
    void AfterEquipmentChange();
    void OnItemLeftInventory(uint64_t id);
    // The space the player is in: kind (kSpaceOutdoors, kSpaceBuilding,
    // kSpaceDungeon) and id.
    std::pair<uint8_t, uint64_t> CurrentSpace() const;
    // The building a portal leads into, null for another portal or none.
    const SettlementBuilding* PortalBuilding(const PortalEntity& portal);
    // The settlements of the world, null without them.
    const SettlementWorld* Settlements();
    const SettlementBuilding* HomeBuildingOf(const HumanIdentity& person);
    // The live body of the partner in the current level, or null.
    const HumanEntity* PartnerBody() const;
    // day x 86400 + second of the clock.
    double AbsoluteGameTime() const;
    // The active player body of the current level, or null.
    Entity* PlayerBody() const;
    // The ground height of the current level at p (0 without a sampler).
    float TerrainHeightAt(const WorldPosition& p) const;
    // The ground under the body's feet. Indoors a floor counts only up to a
    // step above the point asked, so asking at the eye would find the storey
    // above through the ceiling.
    float GroundUnderFeet(const Entity& body) const;
    // The outdoor ground at p (0 without a sampler).
    float CampGroundHeight(const WorldPosition& p) const;
    // Whether a body may move onto p: outdoors while streaming runs, only
    // onto a resident tile.
    bool StreamingHoldsTile(const WorldPosition& p) const;
    // The height the body's top rests at: terrain, a floor under the feet
    // or a structure top, plus the body height.
    float StandingHeight(const Entity& body) const;
    // A climbable wall along `direction` within `reach` of the body at
    // `position`: its entity (0 for static geometry) and outward normal.
    bool FindClimbWall(const Entity& body, const WorldPosition& position, const Vec3& direction, float reach,
                       EntityID& wall, Vec3& normal) const;
    // Pulls the body up onto a ledge in front of it; true when it did.
    bool TryMantle(Entity& body, float forward);
    void ReleaseClimb();
    // Fatigue and practice of a jump, with its cue.
    void SpendJump();

    // A touch of a damage kind on `target`: the damage, its flash and the
    // burning, frost or mana drain it leaves on a creature. True when the
    // damage was applied.
    bool ApplyTouchDamage(const SpellEffect& effect, EntityID target, uint64_t character);
    // Sends a bolt of a damage kind along the player's view; its hit becomes
    // a touch cast as `character`.
    void LaunchSpellBolt(const SpellEffect& effect, uint16_t practiceSkill, uint64_t character);

    // Collects the horse-stable buildings once a settlement world exists.
    void ListHorseStables();
    // Creates or moves a horse's body (on the ground; a horse nobody rides
    // only on a resident tile).
    void PlaceHorseEntity(uint64_t id, uint64_t stable, uint32_t stall, WorldPosition position, float heading,
                          bool ridden);
    // Adds a dispatched guard's body to the outdoor World at `start` with
    // its route to `door` (game_session_guards.cpp).
    HumanEntity& SendGuard(const HumanIdentity& guard, WorldPosition start, int32_t health,
                           const SettlementWorld& settlements, const WorldPosition& door,
                           std::function<bool(const WorldPosition&)> standingTest);
    // Spawns one wanted townsperson into the current level when the place
    // and the schedule call for it (game_session_residents.cpp).
    void SpawnResident(const HumanIdentity& person, const SettlementWorld& settlements, uint64_t building);
    // The first free spot near the door of the current building for an
    // arrived guard.
    bool FindGuardSpotInside(WorldPosition& at) const;

    // Takes an item instance out of the inventory, every container, the
    // world-item records and the live world, then out of the store.
    void RemoveItemEverywhere(uint64_t id);
    // What `carried` holds towards an objective, done or not.
    uint32_t HeldForObjective(const Inventory& carried, const QuestObjective& objective) const;
    // Puts a working store and an inventory over it in place of the
    // session's. When the inventory cannot take the slots (its error in
    // `error`) nothing is put in place and the result is false.
    bool CommitItems(ItemStore& store, const Inventory& carried, std::string& error);
    // Adds a creature to `into` and wires it; on any failure the creature
    // is retired and forgotten again before the error propagates.
    EntityID AdmitCreature(World& into, bool outdoors, CreatureKind kind, int32_t tier, const CreatureSpawnRecord& spawn,
                           const WorldPosition& at, float yaw, int32_t health, const SpawnProfile& spawnProfile,
                           std::function<bool(const WorldPosition&)> roamTest, const TileCoord* tile);
};

// The key under which every door of a tile keeps its open state:
// HashMix64(tileSeed ^ "DOOR_001"), 1 when that is 0 (game_session_residency.cpp).
uint64_t TileDoorKey(const TileData& tile);

// Bodies the session creates itself (game_session_bodies.cpp).

// Adds a PlayerEntity at tile (0, 0), local (0, 1.65, -2.7), facing yaw 0;
// the caller moves it to the real spawn.
EntityID CreatePlayerEntity(World& level);
// Adds the practice dummy: a vampire swordsman's body with 100 health,
// standing at `position` facing 180 degrees. Throws std::runtime_error when
// the character art lacks the swordsman's set.
EntityID SpawnTestDummy(World& level, const WorldPosition& position);

// The row of a stable keeper's trade screen for stall `offer` (0 to 2):
// "<coat> horse  250g", or "<coat> horse [Owned]"; empty without a stable
// keeper to talk to.
std::string StableHorseOfferText(GameSession& session, uint32_t offer);

// The arrows (item "arrow") the player carries.
uint32_t CountCarriedArrows(const GameSession& session);

// The largest magnitude of `kind` among the worn items' constant-effect
// enchantments; 0 when none.
float EquippedConstantEffectMagnitude(const GameSession& session, int32_t kind);

}  // namespace vantrel
