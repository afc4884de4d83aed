/*
 * Tests the checks that compare saved merchant stock, bed rentals and treasure chests with the
 * generated world. The helpers build a record that fits, a test alters one aspect of it, and
 * Rejection turns the outcome into a text, empty when the records are accepted. The people come
 * from one shared population, which Loaded copies into each session so that ids and building keys
 * agree. The last test goes through the session's constructor instead, where the same checks apply
 * to a load but not to a new game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"
#include "sites/settlement/population/settlement_population.h"
#include "tests/session/town_services_fixture.h"
#include "town/services/conversation.h"
#include "town/services/merchant_stock.h"

namespace vantrel {
namespace {

// The generated townspeople of the services town, built once per test program.
const SettlementPopulation& Townspeople() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // references handed out by the helpers below stay valid across tests. With all guard counts at
    // 0, no guard can be picked by them.
    static const SettlementPopulation population = [] {
        testing::TownBuildings ids;
        PopulationConfig config;
        config.guardsPerCity = config.guardsPerOther = config.guardsPerCastle = 0;
        return SettlementPopulation(*testing::MakeServicesTown(ids), config);
    }();
    return population;
}

const HumanIdentity& FirstWith(int32_t service) {
    for (const auto& [id, person] : Townspeople().Identities()) {
        for (int32_t s : person.services)
            if (s == service) return person;
    }
    throw std::logic_error("no such townsperson");
}

const HumanIdentity& FirstWithoutServices() {
    for (const auto& [id, person] : Townspeople().Identities())
        if (person.services.empty()) return person;
    throw std::logic_error("no such townsperson");
}

// Builds stock that passes: its key is derived from the owner and its space is the owner's home
// building. The cases below each break one of these ties.
SavedContainer MerchantStock(const HumanIdentity& owner) {
    SavedContainer stock;
    stock.id = MerchantStockKey(owner.id);
    stock.kind = kContainerMerchant;
    stock.owner = owner.id;
    stock.spaceKind = kSpaceBuilding;
    stock.spaceId = owner.homeBuildingId;
    return stock;
}

// Catches only invalid_argument, the type the checks throw. Any other exception goes on to the
// test framework and fails the test instead of passing for a rejection.
std::string Rejection(GameSession& session) {
    try {
        session.ValidateServiceRecords();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

struct Loaded : testing::ServicesSession {
    Loaded() { session->population = std::make_unique<SettlementPopulation>(Townspeople()); }
};

TEST(GameSessionServiceRecords, MerchantStockMustBelongToAMerchantWhereItSays) {
    const HumanIdentity& merchant = FirstWith(kServiceTrade);
    const struct {
        const char* what;
        std::function<void(SavedContainer&)> change;
        const char* message;
    } cases[] = {
        {"as saved", [](SavedContainer&) {}, ""},
        {"unknown owner", [](SavedContainer& c) { c.owner += 2; }, "Invalid merchant ownership"},
        {"owner without services",
         [](SavedContainer& c) {
             c.owner = FirstWithoutServices().id;
             // The key is derived again for the new owner, so the missing services are what is
             // wrong here and not a stale key.
             c.id = MerchantStockKey(c.owner);
         },
         "Invalid merchant ownership"},
        {"in a dungeon", [](SavedContainer& c) { c.spaceKind = kSpaceDungeon; }, "Invalid merchant ownership"},
        {"elsewhere", [](SavedContainer& c) { c.spaceId += 1; }, "Invalid merchant ownership"},
        {"key not derived", [](SavedContainer& c) { c.id += 2; }, "Invalid merchant ownership"},
    };
    for (const auto& c : cases) {
        Loaded loaded;
        SavedContainer stock = MerchantStock(merchant);
        c.change(stock);
        // Filed under the id after the change, so the map key and the record agree even in the
        // cases that alter the id.
        loaded.session->containers[stock.id] = stock;
        EXPECT_EQ(Rejection(*loaded.session), c.message) << c.what;
    }
}

TEST(GameSessionServiceRecords, RentalsMustBeGuestBedsOfInns) {
    Loaded loaded;
    const HumanIdentity& innkeeper = FirstWith(kServiceInn);
    // A rental that ran out is still accepted: the check asks whether the bed exists, not whether
    // the time is valid.
    loaded.session->economy.bedRentals[GuestBedKey(innkeeper.homeBuildingId)] = {0, 0};  // long expired
    EXPECT_EQ(Rejection(*loaded.session), "");
    // The inn's rental stays in the map, so the rejection is due to the merchant's building, which
    // has no guest bed to rent.
    loaded.session->economy.bedRentals[GuestBedKey(FirstWith(kServiceTrade).homeBuildingId)] = {9, 0};
    EXPECT_EQ(Rejection(*loaded.session), "Rental bed does not exist");
}

TEST(GameSessionServiceRecords, ChestsMustLieOnTheTreasureSpotsOfTheirDungeon) {
    Loaded loaded;
    const DungeonSite& site = testing::InstallDungeon(*loaded.session);
    // The spots are generated anew from the site, so the limits and the 0.55 must agree with those
    // the check uses; otherwise even the unchanged chest would be refused.
    const std::vector<TreasureSpot> spots =
        TreasureSpots(GenerateDungeonLayout(site, DungeonGenerationLimits{}), 0.55f);
    ASSERT_FALSE(spots.empty());
    const TreasureSpot& spot = spots.back();
    SavedContainer chest;
    chest.id = spot.key;
    chest.kind = kContainerChest;
    // For a chest the owner field holds the module its spot lies in, not a person, which is why
    // the case that adds 1 counts as another module.
    chest.owner = static_cast<uint64_t>(spot.moduleId);
    chest.spaceKind = kSpaceDungeon;
    chest.spaceId = site.id;
    chest.position = spot.position;
    const struct {
        const char* what;
        std::function<void(SavedContainer&)> change;
        const char* message;
    } cases[] = {
        {"on its spot", [](SavedContainer&) {}, ""},
        {"moved a little", [](SavedContainer& c) { c.position.localX += 0.001f; }, "Invalid treasure placement"},
        {"lifted a little", [](SavedContainer& c) { c.position.localY += 0.001f; }, "Invalid treasure placement"},
        {"another module", [](SavedContainer& c) { c.owner += 1; }, "Invalid treasure placement"},
        {"unknown spot", [](SavedContainer& c) { c.id ^= 0x100; }, "Invalid treasure placement"},
        {"unknown dungeon", [](SavedContainer& c) { c.spaceId += 1; }, "Treasure dungeon missing"},
    };
    for (const auto& c : cases) {
        SavedContainer changed = chest;
        c.change(changed);
        // Assigning the whole map drops the chest of the case before, so a rejection can come only
        // from the current one.
        loaded.session->containers = {{changed.id, changed}};
        EXPECT_EQ(Rejection(*loaded.session), c.message) << c.what;
    }
}

TEST(GameSessionServiceRecords, CorpsesAndStorageAreNotExamined) {
    Loaded loaded;
    SavedContainer corpse;
    corpse.id = 5;
    corpse.kind = kContainerCorpse;
    // No such owner is set up and no dungeon is installed for the storage, yet both records pass
    // because their kinds are skipped.
    corpse.owner = 12345;
    SavedContainer storage = corpse;
    storage.id = 6;
    storage.kind = kContainerStorage;
    storage.spaceKind = kSpaceDungeon;
    loaded.session->containers = {{5, corpse}, {6, storage}};
    EXPECT_EQ(Rejection(*loaded.session), "");
}

TEST(GameSessionServiceRecords, ALoadedGameIsRejectedWhenItsRecordsDoNotFit) {
    SavedGame saved;
    EXPECT_NO_THROW(testing::MakeFlatSession(saved));
    saved.economy.bedRentals[77] = {1, 0};
    try {
        testing::MakeFlatSession(saved);
        // Reached only if the load succeeds; without it a missing exception would let the test
        // pass unnoticed.
        ADD_FAILURE() << "loaded";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Rental bed does not exist");
    }
    // A new game built from the same record is not a load.
    EXPECT_NO_THROW(
        GameSession(ObjectDefinitionRegistry::BuiltIn(), saved, {}, testing::GameItems(), false, false, true));
}

}  // namespace
}  // namespace vantrel
