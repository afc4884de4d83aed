/*
 * Feeds object definition texts to the registry, from memory or from disk, and compares the
 * resulting map and message with exact expected values. A new registry starts out equal to
 * BuiltIn(), so the built-in map is the reference both for what an accepted text must not touch
 * and for what a refused one must leave whole. Messages are matched character for character, so
 * their wording, line numbers and section names are part of the contract. Parser cases go through
 * Apply, while file cases write into a scratch directory kept by the fixture and load it with
 * ReadRegularFile.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "platform/fs/read_file.h"
#include "tests/support/special_files.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Ending shared by the parser's refusals. The case tables leave it out and the tests append it. A
// file that cannot be read gets a different ending, so that test spells out its whole message.
const std::string kRetained = "; previous definitions retained";

// The name passed here stands in for a path and becomes the prefix of each message, which is why
// the expected texts begin with "objects.hm:" and a line number.
bool Apply(ObjectDefinitionRegistry& registry, const std::string& text, std::string& message) {
    std::istringstream input(text);
    return registry.ParseText(input, "objects.hm", message);
}

TEST(ObjectDefinitions, CompiledDefinitions) {
    const ObjectDefinitionRegistry registry;
    EXPECT_FALSE(registry.IsFrozen());
    const ObjectDefinitionMap& defs = registry.Definitions();
    ASSERT_EQ(defs.size(), 12u);

    const ObjectDefinition* pillar = FindById(defs, "stone_pillar");
    // FindById answers null for an unknown ID, so this must stop the test before the pointer is
    // used.
    ASSERT_NE(pillar, nullptr);
    EXPECT_EQ(pillar->id, "stone_pillar");
    EXPECT_EQ(pillar->kind, EntityType::Scenery);
    EXPECT_EQ(pillar->size, (Vec3{2.0f, 3.5f, 2.0f}));
    EXPECT_TRUE(pillar->solid);
    EXPECT_TRUE(pillar->collidable);
    EXPECT_TRUE(pillar->rayHittable);
    EXPECT_EQ(pillar->colliderShape, ColliderShape::Box);
    EXPECT_EQ(pillar->visual.material, "stone");
    EXPECT_EQ(pillar->visual.kind, 1);

    const ObjectDefinition& door = defs.at("wooden_door");
    EXPECT_EQ(door.kind, EntityType::Door);
    EXPECT_EQ(door.colliderShape, ColliderShape::YawBox);
    EXPECT_EQ(door.visual.kind, 5);
    EXPECT_EQ(door.openAngle, 90.0f);
    EXPECT_EQ(door.angularSpeed, 120.0f);
    EXPECT_EQ(defs.at("test_cube").kind, EntityType::TestCube);
    EXPECT_EQ(defs.at("test_cube").visual.kind, 4);
    EXPECT_EQ(defs.at("test_cube").cubeSpeed, 30.0f);
    EXPECT_EQ(defs.at("stone_floor").visual.kind, 2);
    EXPECT_FALSE(defs.at("stone_floor").collidable);
    EXPECT_EQ(defs.at("wall_glow").visual.kind, 3);
    EXPECT_EQ(defs.at("dark_ground").visual.kind, 2);
    // "stone" is a material and the start of several IDs but not an ID itself, so a lookup has to
    // match the whole name.
    EXPECT_EQ(FindById(defs, "stone"), nullptr);

    // The shared built-in registry is frozen, while a default-constructed one with the same
    // definitions still accepts text.
    EXPECT_TRUE(ObjectDefinitionRegistry::BuiltIn().IsFrozen());
    EXPECT_EQ(ObjectDefinitionRegistry::BuiltIn().Definitions(), defs);
    EXPECT_EQ(ObjectMaterialIds().size(), 49u);
}

// The entity kind is decided before the material: a door with "glow" gives 5, not the 3 that
// scenery gets from it, and a test cube with a sprite material gives 4, not 6. Scenery goes by its
// material and falls back to 1 when the name fits no special group, as "deer_idle_25" does.
TEST(ObjectDefinitions, DerivedVisualKinds) {
    EXPECT_EQ(DerivedVisualKind(EntityType::Door, "glow"), 5);
    EXPECT_EQ(DerivedVisualKind(EntityType::TestCube, "tree_sprite"), 4);
    EXPECT_EQ(DerivedVisualKind(EntityType::Scenery, "terrain_snow"), 2);
    EXPECT_EQ(DerivedVisualKind(EntityType::Scenery, "sign_sprite"), 6);
    EXPECT_EQ(DerivedVisualKind(EntityType::Scenery, "glow"), 3);
    EXPECT_EQ(DerivedVisualKind(EntityType::Scenery, "deer_idle_25"), 1);
}

TEST(ObjectDefinitions, AcceptedTexts) {
    struct Case {
        std::string text;
        std::string id;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        bool (*check)(const ObjectDefinition&);
    };
    // The rows cover trailing comments, blanks around separators, a missing last newline, "\r\n"
    // ends, number forms such as "2." and ".5", and values exactly on their limits: 256 for size,
    // 135 for openAngle and -720 for cubeSpeed. The range of openAngle depends on the kind:
    // stone_floor may hold 500, while wooden_door refuses 135.01.
    const Case cases[] = {
        {"[wooden_door]\nopenAngle = 110   # wider\n", "wooden_door",
         [](const ObjectDefinition& d) { return d.openAngle == 110.0f && d.angularSpeed == 120.0f; }},
        {"[wooden_door]\nopenAngle=135", "wooden_door", [](const ObjectDefinition& d) { return d.openAngle == 135.0f; }},
        {"[stone_wall]\nsize= 256 ,256,\t256\n", "stone_wall",
         [](const ObjectDefinition& d) { return d.size == Vec3{256.0f, 256.0f, 256.0f}; }},
        {"[stone_wall]\ncubeSpeed=-720", "stone_wall", [](const ObjectDefinition& d) { return d.cubeSpeed == -720.0f; }},
        {"[stone_floor]\nopenAngle=500\n", "stone_floor", [](const ObjectDefinition& d) { return d.openAngle == 500.0f; }},
        {"  [ lamp ]  \r\nkind=static\nsize=0.5,2,0.5\nvisual=untextured\nshape=box\nsolid=true\n", "lamp",
         [](const ObjectDefinition& d) {
             // The text sets neither collidable nor openAngle. A new definition therefore gets
             // collidable as true here and 90 as its opening angle.
             return d.id == "lamp" && d.visual.kind == 1 && d.solid && d.collidable && d.openAngle == 90.0f;
         }},
        {"[bush]\nvisual=bush_sprite\nsize=1e0,2.,.5\nkind=static\n", "bush",
         [](const ObjectDefinition& d) { return d.visual.kind == 6 && d.size == Vec3{1.0f, 2.0f, 0.5f}; }},
    };
    for (const Case& c : cases) {
        ObjectDefinitionRegistry registry;
        // Filled beforehand to show that a successful parse clears the message instead of leaving
        // the old one.
        std::string message = "stale";
        ASSERT_TRUE(Apply(registry, c.text, message)) << message;
        EXPECT_EQ(message, "");
        EXPECT_TRUE(c.check(registry.Definitions().at(c.id))) << c.text;
        // Only the named definition changed.
        for (const auto& [id, def] : ObjectDefinitionRegistry::BuiltIn().Definitions()) {
            // For a new ID such as "lamp" nothing is skipped, so all the built-in entries are
            // compared. at() throws if one has disappeared.
            if (id != c.id) {
                EXPECT_EQ(registry.Definitions().at(id), def) << id;
            }
        }
    }
}

TEST(ObjectDefinitions, RefusedTextsLeaveEveryDefinition) {
    struct Case {
        std::string text;
        std::string message;  // without the retained suffix
    };
    // Messages read file:line [section] field: reason. The field is that of the current line, so
    // it is blank on a header, an empty line or a comment. A doubled name such as "size: size:"
    // appears where the reason itself starts with the field it concerns. Shape rules are tested
    // before the ban on changing the kind: kind=cube on stone_wall fails over its shape, and the
    // kind=door row needs yaw_box to reach the kind message. std::stof accepts "inf" and "nan" and
    // stops after 95 in "95deg", so those rows need a check beyond its exceptions.
    const Case cases[] = {
        {"[lamp]\nkind=static\n[other]\n", "objects.hm:3 [lamp] : new definitions require kind, size and visual"},
        {"[lamp]\nkind=static\n", "objects.hm:2 [lamp] kind: new definitions require kind, size and visual"},
        {"[lamp]\nkind=static\n\n# end\n", "objects.hm:4 [lamp] : new definitions require kind, size and visual"},
        {"[Lamp]\n", "objects.hm:1 [Lamp] : invalid definition ID"},
        {"[]\n", "objects.hm:1 [] : invalid definition ID"},
        {"[" + std::string(65, 'a') + "]", "objects.hm:1 [" + std::string(65, 'a') + "] : invalid definition ID"},
        {"[lamp\n", "objects.hm:1 [] : missing closing ]"},
        {"[stone_wall]\nsolid=true\n[stone_wall]\n", "objects.hm:3 [stone_wall] : duplicate definition section"},
        {"[test_cube]\nkind=static\n", "objects.hm:2 [test_cube] kind: kind: existing definition kind cannot change"},
        {"[stone_wall]\nkind=door\nshape=yaw_box\n",
         "objects.hm:3 [stone_wall] shape: kind: existing definition kind cannot change"},
        {"kind=static\n", "objects.hm:1 [] : field outside definition section"},
        {"[stone_wall]\nsolid\n", "objects.hm:2 [stone_wall] : expected field=value"},
        {"[stone_wall]\nsolid=true\nsolid = false\n", "objects.hm:3 [stone_wall] solid: duplicate field"},
        {"[stone_wall]\ncolour=red\n", "objects.hm:2 [stone_wall] colour: unknown field"},
        {"[stone_wall]\nKind=static\n", "objects.hm:2 [stone_wall] Kind: unknown field"},
        {"[stone_wall]\nkind=wall\n", "objects.hm:2 [stone_wall] kind: unknown object kind"},
        {"[stone_wall]\nsolid=yes\n", "objects.hm:2 [stone_wall] solid: expected true or false"},
        {"[stone_wall]\nshape=sphere\n", "objects.hm:2 [stone_wall] shape: expected none, box or yaw_box"},
        {"[stone_wall]\nsize=1,2\n", "objects.hm:2 [stone_wall] size: size requires three numbers"},
        {"[stone_wall]\nsize=\n", "objects.hm:2 [stone_wall] size: size requires three numbers"},
        {"[stone_wall]\nsize=1,2,3,\n", "objects.hm:2 [stone_wall] size: size requires exactly three numbers"},
        {"[stone_wall]\nsize=1,2,3,4\n", "objects.hm:2 [stone_wall] size: size requires exactly three numbers"},
        {"[stone_wall]\nsize=1,,3\n", "objects.hm:2 [stone_wall] size: invalid stof argument"},
        {"[stone_wall]\nsize=0,1,1\n",
         "objects.hm:2 [stone_wall] size: size: dimensions must be positive and at most 256 metres"},
        {"[stone_wall]\nsize=1,256.1,1\n",
         "objects.hm:2 [stone_wall] size: size: dimensions must be positive and at most 256 metres"},
        {"[stone_wall]\nvisual=Stone\n", "objects.hm:2 [stone_wall] visual: visual: unknown material identifier"},
        {"[stone_wall]\nshape=none\n", "objects.hm:2 [stone_wall] shape: shape: solid objects require box or yaw_box"},
        {"[stone_wall]\ncubeSpeed=1000\n",
         "objects.hm:2 [stone_wall] cubeSpeed: cubeSpeed: expected -720 to 720 degrees/sec"},
        {"[test_cube]\nshape=box\n", "objects.hm:2 [test_cube] shape: shape: rotating test cubes must use none"},
        {"[wooden_door]\nsolid=false\nshape=box\n",
         "objects.hm:3 [wooden_door] shape: shape/solid: doors require solid=true and shape=yaw_box"},
        {"[wooden_door]\nopenAngle=135.01\n", "objects.hm:2 [wooden_door] openAngle: openAngle: expected (0,135] degrees"},
        {"[wooden_door]\nopenAngle=0\n", "objects.hm:2 [wooden_door] openAngle: openAngle: expected (0,135] degrees"},
        {"[wooden_door]\nangularSpeed=720.5\n",
         "objects.hm:2 [wooden_door] angularSpeed: angularSpeed: expected (0,720] degrees/sec"},
        {"[wooden_door]\nopenAngle=wide\n", "objects.hm:2 [wooden_door] openAngle: invalid stof argument"},
        {"[wooden_door]\nopenAngle=1e39\n", "objects.hm:2 [wooden_door] openAngle: stof argument out of range"},
        {"[wooden_door]\nopenAngle=95deg\n", "objects.hm:2 [wooden_door] openAngle: expected a finite number"},
        {"[wooden_door]\nopenAngle=inf\n", "objects.hm:2 [wooden_door] openAngle: expected a finite number"},
        {"[wooden_door]\nopenAngle=nan\n", "objects.hm:2 [wooden_door] openAngle: expected a finite number"},
        // All or nothing: a good section before the fault is not kept.
        {"[wooden_door]\nopenAngle=110\n[stone_wall]\nkind=cube\n",
         "objects.hm:4 [stone_wall] kind: shape: rotating test cubes must use none"},
        {std::string(2048, '\n') + "\n", "objects.hm:2049 [] : file exceeds 2048 lines or 1024 characters per line"},
        {"[stone_wall]\n#" + std::string(1024, 'x') + "\n",
         "objects.hm:2 [stone_wall] : file exceeds 2048 lines or 1024 characters per line"},
    };
    for (const Case& c : cases) {
        ObjectDefinitionRegistry registry;
        std::string message;
        // Some texts run to thousands of characters, so only the first 80 are printed on failure.
        EXPECT_FALSE(Apply(registry, c.text, message)) << c.text.substr(0, 80);
        EXPECT_EQ(message, c.message + kRetained) << c.text.substr(0, 80);
        // Comparing the whole map also catches a half-built new section that was left behind.
        EXPECT_EQ(registry.Definitions(), ObjectDefinitionRegistry::BuiltIn().Definitions()) << c.text.substr(0, 80);
    }
}

TEST(ObjectDefinitions, LineLimitsAreInclusive) {
    ObjectDefinitionRegistry registry;
    std::string message;
    EXPECT_TRUE(Apply(registry, std::string(2047, '\n') + "#" + std::string(1023, 'x'), message)) << message;
}

TEST(ObjectDefinitions, FrozenRegistryRefusesText) {
    ObjectDefinitionRegistry registry;
    registry.Freeze();
    std::string message;
    EXPECT_FALSE(Apply(registry, "[wooden_door]\nopenAngle=110\n", message));
    EXPECT_EQ(message, "objects.hm:0 [] : registry is frozen" + kRetained);
    EXPECT_EQ(registry.Definitions().at("wooden_door").openAngle, 90.0f);
}

// Gives each test its own directory, named after the process and the test, so that tests running
// in parallel do not overwrite each other's files.
class ObjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vantrel_objects_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left files under a process number that is now
        // in use again. remove_all does not fail when the directory is absent.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ObjectFileTest, MissingOrNonRegularFileIsUnavailable) {
    std::vector<fs::path> paths{dir_ / "none.hm"};
    for (const SpecialFile& special : SpecialFiles(dir_)) paths.push_back(special.path);
    for (const fs::path& path : paths) {
        ObjectDefinitionRegistry registry;
        std::string message;
        EXPECT_FALSE(registry.LoadFile(path, message, ReadRegularFile));
        // Nothing was parsed, so the message carries no line number or section, unlike a refusal
        // of the content.
        EXPECT_EQ(message, path.string() + ": unavailable; compiled/previous definitions retained");
        EXPECT_EQ(registry.Definitions(), ObjectDefinitionRegistry::BuiltIn().Definitions());
    }
}

TEST_F(ObjectFileTest, WindowsLineEndsReadAsText) {
    // A 1024-character line stays within the limit when its "\r\n" ends it.
    const fs::path path = dir_ / "objects.hm";
    // Binary mode writes "\r\n" as it stands. The temporary stream closes at the end of the
    // statement, so the file is complete before LoadFile opens it.
    std::ofstream(path, std::ios::binary) << "[wooden_door]\r\nopenAngle=110\r\n#" << std::string(1023, 'x') << "\r\n";
    ObjectDefinitionRegistry registry;
    std::string message;
    ASSERT_TRUE(registry.LoadFile(path, message, ReadRegularFile)) << message;
    EXPECT_EQ(registry.Definitions().at("wooden_door").openAngle, 110.0f);

    // The same registry is loaded again on purpose. The refused 140 must leave the 110 of the
    // first load, not bring back the compiled 90.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[wooden_door]\r\nopenAngle=140\r\n";
    EXPECT_FALSE(registry.LoadFile(path, message, ReadRegularFile));
    EXPECT_EQ(message, path.string() + ":2 [wooden_door] openAngle: openAngle: expected (0,135] degrees" + kRetained);
    EXPECT_EQ(registry.Definitions().at("wooden_door").openAngle, 110.0f);
}

TEST_F(ObjectFileTest, AnOversizedFileFailsWhereTheWholeFileWouldWithoutBeingReadWhole) {
    const fs::path path = dir_ / "objects.hm";
    struct Case {
        std::string text;
        std::string failure;
    };
    // 1024 characters and a two-byte line end, so 1026 bytes. The 2048 copies below come to
    // 2,101,248 bytes, which a size limit on the file has to let through.
    const std::string fullLine = "#" + std::string(1023, 'x') + "\r\n";
    std::string atLimit;
    for (int i = 0; i < 2048; ++i) atLimit += fullLine;
    const Case cases[] = {
        {atLimit, ""},  // the longest text that passes
        {atLimit + "#", ":2049 [] : file exceeds 2048 lines or 1024 characters per line"},
        {std::string(3000, '\n'), ":2049 [] : file exceeds 2048 lines or 1024 characters per line"},
        {"[wooden_door]\nopenAngle=110\n" + std::string(4 << 20, 'x'),
         ":3 [wooden_door] : file exceeds 2048 lines or 1024 characters per line"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ObjectDefinitionRegistry registry;
        std::string message;
        // An empty failure text stands for a load that must succeed.
        EXPECT_EQ(registry.LoadFile(path, message, ReadRegularFile), c.failure.empty()) << c.failure;
        EXPECT_EQ(message, c.failure.empty() ? "" : path.string() + c.failure + kRetained);
    }
    // 8 GiB of holes: one line of zero bytes, refused after its first kilobytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    // The shift is done in uintmax_t because 8 << 30 does not fit in a 32-bit int.
    fs::resize_file(path, std::uintmax_t{8} << 30);
    ObjectDefinitionRegistry registry;
    std::string message;
    EXPECT_FALSE(registry.LoadFile(path, message, ReadRegularFile));
    EXPECT_EQ(message, path.string() + ":1 [] : file exceeds 2048 lines or 1024 characters per line" + kRetained);
}

// The data file is applied on top of the compiled definitions and must change nothing, so an edit
// to either one has to be made in both.
TEST(ObjectFile, ShippedFileMatchesCompiledDefinitions) {
    ObjectDefinitionRegistry registry;
    std::string message;
    ASSERT_TRUE(registry.LoadFile(fs::path(VANTREL_SOURCE_DATA_DIR) / "objects.hm", message, ReadRegularFile)) << message;
    EXPECT_EQ(registry.Definitions(), ObjectDefinitionRegistry::BuiltIn().Definitions());
}

}  // namespace
}  // namespace vantrel
