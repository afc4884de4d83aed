/*
 * Exercises the text format that overrides compiled item definitions, from single lines up to
 * building the finished registry. ItemsText feeds strings to a fresh, unfrozen registry; ItemsFile
 * writes them to a temporary folder and goes through LoadFile or BuildItemRegistry, with log lines
 * collected by a sink. Parsing is all or nothing: a failing line, or a definition found invalid at
 * the end, leaves the registry unchanged and reports source, line and message. Building applies
 * the file, derives the ranked variants and freezes, and falls back to the defaults when the file
 * cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "rules/items/item_registry.h"
#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::ApplyItemsText;

class ItemsText : public ::testing::Test {
protected:
    ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    std::string error;

    bool Apply(const std::string& text) { return ApplyItemsText(registry, text, error); }
    const ItemDefinition& Item(const char* id) { return *registry.Find(id); }
};

TEST_F(ItemsText, CommentsAndBlankLinesChangeNothing) {
    const ItemDefinitionMap before = registry.Definitions();
    error = "stale";
    EXPECT_TRUE(Apply("# a comment\n\n   \t\n; another\r\n  # indented\n"));
    EXPECT_EQ(error, "");
    EXPECT_EQ(registry.Definitions(), before);
}

TEST_F(ItemsText, SectionsSetFieldsAndLaterLinesSeeEarlierOnes) {
    // A whole number may be written 12.0 when its fraction is zero, and .5 needs no leading digit.
    // Spaces before the key and around the equals sign are ignored.
    ASSERT_TRUE(Apply("[iron_sword]\nvalue=40\n  weight = 4.5 \nreach=.5\n[cape]\nequipmentSlot=ring\n"
                      "[health_potion]\nvalue=12.0\nmaxStack=30\n[ring]\nstackable=true\nequipmentSlot=none\n"
                      "maxStack=5\n"))
        << error;
    EXPECT_EQ(Item("iron_sword").value, 40);
    EXPECT_FLOAT_EQ(Item("iron_sword").weight, 4.5f);
    EXPECT_FLOAT_EQ(Item("iron_sword").weaponProfile->reach, 0.5f);
    EXPECT_EQ(Item("cape").equipmentSlot, kEquipmentSlotRing);
    EXPECT_EQ(Item("health_potion").value, 12);
    EXPECT_EQ(Item("health_potion").maxStack, 30u);
    EXPECT_FALSE(Item("ring").IsEquippable());
    EXPECT_EQ(Item("ring").maxStack, 5u);
}

TEST_F(ItemsText, WeaponKeysOnWeapons) {
    // The bow type needs a matching handedness: the table of refusals below shows weaponType=bow
    // alone failing the final check. The two keys can be set in turn because that check waits for
    // the end of the text.
    ASSERT_TRUE(Apply("[iron_sword]\nweaponType=bow\nhandedness=twoHandedRanged\nbaseDamage=20.0\n")) << error;
    EXPECT_EQ(Item("iron_sword").weaponProfile->weaponType, kWeaponTypeBow);
    EXPECT_EQ(Item("iron_sword").weaponProfile->baseDamage, 20);

    // A type changed to dagger also takes the dagger's skill.
    ASSERT_TRUE(Apply("[mace]\nweaponType=dagger\ngoverningSkill=15\n")) << error;
    // The 15 is written after the type and still loses to 23, so the last key written does not
    // decide the skill here.
    EXPECT_EQ(Item("mace").weaponProfile->governingSkill, 23);
}

TEST_F(ItemsText, RefusalsNameSourceLineAndMessageAndKeepTheDefaults) {
    struct Case {
        std::string text;
        int line;
        const char* message;
    };
    const std::vector<Case> cases = {
        {std::string(513, '#') + "\n", 1, "Line too long"},
        {"[iron_sword]\nname=" + std::string(508, 'x') + "\n", 2, "Line too long"},
        {"[iron_sword]\n[iron_sword]\n", 2, "Unknown or duplicate item section"},
        {"[no_such_item]\n", 1, "Unknown or duplicate item section"},
        {"[Iron_Sword]\n", 1, "Unknown or duplicate item section"},
        {"value=4\n", 1, "Expected section/key=value"},
        {"[iron_sword]\njust words\n", 2, "Expected section/key=value"},
        {"[iron_sword\n", 1, "Expected section/key=value"},
        {"[iron_sword]\nvalue=4\nvalue=5\n", 3, "Duplicate key"},
        {"[iron_sword]\ncategory=Weapon\n", 2, "Invalid category"},
        {"[gold]\nstackable=yes\n", 2, "Invalid boolean"},
        {"[cape]\nequipmentSlot=secondRing\n", 2, "Invalid equipment slot"},
        {"[ring]\nweaponType=bow\n", 2, "Item is not a weapon"},
        {"[ring]\nhandedness=oneHanded\n", 2, "Item is not a weapon"},
        {"[ring]\nreach=2\n", 2, "Item is not a weapon"},
        {"[iron_sword]\nweaponType=spear\n", 2, "Invalid weapon type"},
        {"[iron_sword]\nhandedness=both\n", 2, "Invalid handedness"},
        {"[leather_armour]\narmorType=medium\n", 2, "Invalid armor type"},
        {"[iron_sword]\nreach=far\n", 2, "Invalid weapon number"},
        {"[iron_sword]\nreach=2m\n", 2, "Invalid weapon number"},
        {"[iron_sword]\nreach=1001\n", 2, "Invalid weapon number"},
        {"[iron_sword]\nreach=-1\n", 2, "Invalid weapon number"},
        {"[iron_sword]\nreach=nan\n", 2, "Invalid weapon number"},
        {"[iron_sword]\nreach=1e-40\n", 2, "Invalid weapon number"},
        {"[iron_sword]\nbaseDamage=8.5\n", 2, "Expected integer"},
        {"[iron_sword]\nguard=strong\n", 2, "Invalid guard"},
        {"[iron_sword]\nguard=1e39\n", 2, "Invalid guard"},
        {"[iron_sword]\nattack=-3\n", 2, "Invalid stat modifier"},
        {"[iron_sword]\nattack=1001\n", 2, "Invalid stat modifier"},
        {"[iron_sword]\nattack=5.0\n", 2, "Invalid stat modifier"},
        {"[iron_sword]\nattack=99999999999999999999\n", 2, "Invalid stat modifier"},
        {"[iron_sword]\nvalue=-1\n", 2, "Invalid economic value"},
        {"[iron_sword]\nvalue=1000001\n", 2, "Invalid economic value"},
        {"[iron_sword]\nweight=inf\n", 2, "Invalid economic value"},
        {"[iron_sword]\nvalue=12.5\n", 2, "Value must be integer"},
        {"[gold]\nmaxStack=-1\n", 2, "Invalid maxStack"},
        {"[gold]\nmaxStack=+5\n", 2, "Invalid maxStack"},
        {"[gold]\nmaxStack=4294967296\n", 2, "Invalid maxStack"},
        {"[iron_sword]\ncolour=red\n", 2, "Unknown key"},
        {"[iron_sword]\ntint=gold\n", 2, "Unknown key"},
        // '#' starts a comment only at the start of a line.
        {"[iron_sword]\nvalue=40 # dearer\n", 2, "Invalid economic value"},
        // Checked when the text ends, against the whole working copy.
        {"[ring]\ncategory=weapon\n", 2, "Invalid item definition"},
        {"[iron_sword]\nweaponType=bow\n\n", 3, "Invalid item definition"},
        {"[iron_sword]\nmaxStack=5\n", 2, "Invalid item definition"},
        {"[iron_sword]\nstackable=true\nmaxStack=5\n", 3, "Invalid item definition"},
        {"[gold]\nstackable=false\n", 2, "Invalid item definition"},
        {"[iron_sword]\nequipmentSlot=none\n", 2, "Invalid item definition"},
        {"[iron_sword]\nequipmentSlot=ring\n", 2, "Invalid item definition"},
        {"[iron_sword]\ngoverningSkill=99\n", 2, "Invalid item definition"},
        {"[iron_sword]\nname =\n", 2, "Invalid item definition"},
        {"[iron_sword]\nguard=nan\n", 2, "Invalid item definition"},
        {"[bread]\nfoodRestore=101\n", 2, "Invalid item definition"},
    };
    const ItemDefinitionMap defaults = registry.Definitions();
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(Apply(c.text)) << c.text;
        EXPECT_EQ(error, "items.hm:" + std::to_string(c.line) + ": " + c.message + "; item defaults retained")
            << c.text;
        // Compared inside EXPECT_TRUE, so a failure prints the offending text instead of two whole
        // maps.
        EXPECT_TRUE(registry.Definitions() == defaults) << c.text;
    }
}

TEST_F(ItemsText, EarlierGoodLinesAreNotAppliedWhenALaterOneFails) {
    EXPECT_FALSE(Apply("[iron_sword]\nvalue=40\n[dagger]\nvalue=oops\n"));
    EXPECT_EQ(Item("iron_sword").value, 30);
}

// Hands out some text, then fails as a broken disk would.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        // The read pointers refer to the member text_, not to the parameter, so the buffer must
        // not be copied or moved once built.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Reached when the stored text is used up. The stream's extraction functions catch the
    // exception and set badbit, which is how a parser can tell a failed read from an ordinary end
    // of text.
    int_type underflow() override { throw std::ios_base::failure("disk gone"); }

private:
    std::string text_;
};

TEST_F(ItemsText, ReadErrorIsReportedAtTheLinesRead) {
    FailingBuffer buffer("[iron_sword]\nvalue=40\n");
    std::istream input(&buffer);
    EXPECT_FALSE(registry.ParseText(input, "items.hm", error));
    EXPECT_EQ(error, "items.hm:2: Read failure; item defaults retained");
    EXPECT_EQ(Item("iron_sword").value, 30);
}

TEST_F(ItemsText, FrozenRegistryRefusesWithoutSourceOrLine) {
    registry.Freeze();
    EXPECT_FALSE(Apply("[iron_sword]\nvalue=40\n"));
    EXPECT_EQ(error, "Item registry is frozen");
}

class ItemsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so different tests running side by side do not share or
        // delete each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vantrel_items_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& text) {
        const auto path = folder / "items.hm";
        // Binary mode keeps line endings exactly as given, on Windows too. The temporary stream
        // closes at the end of the statement, so the text is written out before a test loads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder;
    std::vector<std::string> log;
    ItemLogSink sink = [this](const std::string& line) { log.push_back(line); };
};

TEST_F(ItemsFile, LoadFileAppliesOrReportsTheMissingFile) {
    ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    std::string error;
    const auto path = Write("[iron_sword]\r\nvalue=40\r\n");
    ASSERT_TRUE(registry.LoadFile(path, error)) << error;
    EXPECT_EQ(registry.Find("iron_sword")->value, 40);

    const auto missing = folder / "absent.hm";
    EXPECT_FALSE(registry.LoadFile(missing, error));
    EXPECT_EQ(error, "Item file unavailable; compiled defaults retained: " + missing.string());
    EXPECT_FALSE(registry.LoadFile(folder, error));
    EXPECT_EQ(error, "Item file unavailable; compiled defaults retained: " + folder.string());

    Write("[iron_sword]\nvalue=x\n");
    EXPECT_FALSE(registry.LoadFile(path, error));
    EXPECT_EQ(error, path.string() + ":2: Invalid economic value; item defaults retained");
}

TEST_F(ItemsFile, BuildAppliesTheFileToTheWholeLadder) {
    const auto path = Write("[iron_sword]\nvalue=40\n");
    // The file must be applied before the variants are derived; in the other order rank 2 would be
    // priced from the compiled 30 and give 50 instead of 67.
    const ItemRegistry registry = BuildItemRegistry(path, sink);
    EXPECT_TRUE(registry.IsFrozen());
    EXPECT_EQ(registry.Find("iron_sword")->value, 40);
    EXPECT_EQ(registry.Find("rank_sword_2_0")->value, 67);  // 40 x 1.3 x 1.3, truncated
    EXPECT_EQ(log, std::vector<std::string>{"Items loaded: " + path.string()});
}

TEST_F(ItemsFile, BuildSurvivesAMissingOrMalformedFile) {
    const ItemRegistry fromMissing = BuildItemRegistry(folder / "absent.hm", sink);
    EXPECT_TRUE(fromMissing.IsFrozen());
    // GameItems() holds the ranked variants too, so a missing file must still yield the whole
    // ladder and not just the base items.
    EXPECT_EQ(fromMissing.Definitions(), testing::GameItems().Definitions());

    const auto path = Write("[iron_sword]\nvalue=40\nbogus=1\n");
    const ItemRegistry fromBad = BuildItemRegistry(path, sink);
    EXPECT_EQ(fromBad.Definitions(), testing::GameItems().Definitions());
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Item file unavailable; compiled defaults retained: " + (folder / "absent.hm").string(),
                       path.string() + ":3: Unknown key; item defaults retained"}));
}

TEST_F(ItemsFile, BuildFallsBackWhenTheFileBreaksARankedVariant) {
    // Valid for the base item, but rank 5 would cost 200000 x 2.5 x 2.5.
    const auto path = Write("[iron_sword]\nvalue=200000\n");
    ItemRegistry throwing = ItemRegistry::LoadCompiledDefaults();
    std::string error;
    // The base price is within the limit, so loading succeeds. At rank 5 it becomes 1250000, above
    // the 1000001 already refused as a value, and deriving the variants throws.
    ASSERT_TRUE(throwing.LoadFile(path, error)) << error;
    EXPECT_THROW(throwing.AddRankedVariants(), std::runtime_error);

    const ItemRegistry registry = BuildItemRegistry(path, sink);
    EXPECT_TRUE(registry.IsFrozen());
    EXPECT_EQ(registry.Definitions(), testing::GameItems().Definitions());
    // The build turns the failure that the direct call above throws into a log line, and returns
    // the defaults with their own variants.
    EXPECT_EQ(log, std::vector<std::string>{
                       "Invalid ranked weapon derived from iron_sword; item defaults retained"});
}

TEST(ShippedItemsFile, AppliesAndChangesNothing) {
    ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    const ItemDefinitionMap defaults = registry.Definitions();
    std::string error;
    // Whatever the shipped file sets has to match the compiled defaults, so change both together.
    // The data folder comes from a macro that the build must define.
    ASSERT_TRUE(registry.LoadFile(std::filesystem::path(VANTREL_SOURCE_DATA_DIR) / "items.hm", error)) << error;
    EXPECT_EQ(registry.Definitions(), defaults);
}

}  // namespace
}  // namespace vantrel
