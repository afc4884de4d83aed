/*
 * Tests loading and saving of the tuning file against real files in a temporary directory. A load
 * parses rows of type, property and value into the registry, and a save first checks that the file
 * is still as it was loaded, then writes comments and sorted rows and keeps the former content
 * beside it. Failures are reported by throwing, and the tests check that they leave the loaded
 * path, the saved values and the unsaved previews alone. The reader and writer are passed in as
 * functions, which lets one test force each write step to fail.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tuning/tuning_file.h"
#include "core/tuning/tuning_registry.h"
#include "platform/fs/atomic_write.h"
#include "platform/fs/read_file.h"
#include "tests/support/special_files.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// This line is expected at the top when a save creates a file that was missing at load. A file
// that already existed keeps its own comments instead.
const std::string kHeader = "# Vantrel: Embermoor authoritative game tuning. type property value\n";

// Gives each test an empty directory, a tuning path in it that does not exist yet, and a registry
// that already knows the variant and gameplay types. Nothing is loaded here, so a test must call
// LoadFile before it can save.
class TuningFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("vantrel_tuning_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a directory of the same name, since process ids
        // are reused.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "developer_tuning.hm";
        registry_ = MakeRegistry();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Types must be registered before a load, because a row of an unknown type makes the whole
    // file be refused.
    static TuningRegistry MakeRegistry() {
        TuningRegistry registry;
        RegisterAppearanceVariantTypes(registry, {"guard_male"});
        RegisterGameplayTuningType(registry);
        return registry;
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it. Binary mode keeps line endings exactly as given.
    void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The runtime error a call throws, or "" when it does not throw.
    template <typename Call>
    static std::string ErrorOf(Call call) {
        // Only std::runtime_error is turned into text. Any other exception passes through and
        // fails the test.
        try {
            call();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    bool Save() { return registry_.SaveToProject(message_, ReadRegularFile, WriteFileAtomically); }

    fs::path dir_;
    fs::path path_;
    TuningRegistry registry_;
    // Starts with text so that a test can see a successful load clear it.
    std::string message_ = "stale";
};

TEST_F(TuningFileTest, MissingFileLoadsEmptyThenSavesUnderHeaderAndKeepsBackup) {
    // A missing file is not an error: the load succeeds with no values and still records the path
    // as the place to save to.
    ASSERT_TRUE(registry_.LoadFile(path_, message_, ReadRegularFile));
    EXPECT_EQ(message_, "");
    EXPECT_EQ(registry_.FilePath(), path_);
    EXPECT_TRUE(registry_.WorkingValues().empty());

    ASSERT_TRUE(registry_.SetPreview("gameplay", "cloud_size", 1.2f, message_));
    ASSERT_TRUE(Save());
    EXPECT_EQ(message_, "Saved to project: " + path_.string());
    // The value is written with enough digits to read back as the same float, so 1.2f appears as
    // 1.20000005.
    const std::string first = kHeader + "gameplay cloud_size 1.20000005\n";
    EXPECT_EQ(Slurp(path_), first);
    // The first save has no earlier content to back up.
    EXPECT_FALSE(fs::exists(path_.string() + ".previous"));
    EXPECT_FALSE(registry_.HasUnsavedChanges());

    ASSERT_TRUE(registry_.SetPreview("wolf", "run", 2.0f, message_));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Slurp(path_), first + "wolf run 2\n");
    EXPECT_EQ(Slurp(path_.string() + ".previous"), first);
    // Exactly two entries, the file and its backup, means that no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // What the game wrote reads back as the same values.
    TuningRegistry reread = MakeRegistry();
    ASSERT_TRUE(reread.LoadFile(path_, message_, ReadRegularFile));
    // Exact comparison of floats is intended here: a rounded value in the file would show up as a
    // difference.
    EXPECT_EQ(reread.WorkingValues(), registry_.WorkingValues());
    EXPECT_EQ(reread.SavedValues(), registry_.WorkingValues());
}

TEST_F(TuningFileTest, CommentsGoAboveSortedRowsAndDefaultsDrop) {
    // The text mixes LF and CRLF endings, an indented comment, a tab between fields, trailing
    // blanks and a last row with no newline, all of which the loader must accept.
    Write("# tuned by hand\n\n  # indented\r\nwolf walk 1.5\n# between rows\r\n"
          "gameplay far_range 2000\ngameplay cloud_count 30\nvariant.guard_male scale\t1.25 \r");
    ASSERT_TRUE(registry_.LoadFile(path_, message_, ReadRegularFile));
    // The default-valued row loads without a value.
    EXPECT_EQ(registry_.WorkingValues(), (std::map<std::string, float>{{"gameplay/far_range", 2000.0f},
                                                                       {"variant.guard_male/scale", 1.25f},
                                                                       {"wolf/walk", 1.5f}}));
    EXPECT_FALSE(registry_.HasUnsavedChanges());
    // 1536 is the default, so this preview removes the working value. It is still a pending
    // change, because the saved value is 2000.
    ASSERT_TRUE(registry_.SetPreview("gameplay", "far_range", 1536.0f, message_));
    EXPECT_EQ(registry_.PendingChanges(),
              std::vector<std::string>{"Gameplay / playtest / Distant view range: 2000 -> 1536"});
    ASSERT_TRUE(Save());
    // Comments and blank lines keep their order and their own line endings, and move above the
    // rows. Both gameplay rows are gone because their values are now defaults, and the remaining
    // rows are in key order.
    EXPECT_EQ(Slurp(path_), "# tuned by hand\n\n  # indented\r\n# between rows\r\n"
                            "variant.guard_male scale 1.25\nwolf walk 1.5\n");
    // Saving again without changes writes the same bytes.
    ASSERT_TRUE(Save());
    // The second save backs up the first one's output, so equal files prove that the layout is
    // stable.
    EXPECT_EQ(Slurp(path_.string() + ".previous"), Slurp(path_));
}

TEST_F(TuningFileTest, BadFilesAreRefusedWholeAndChangeNothing) {
    Write("gameplay far_range 2000\n");
    ASSERT_TRUE(registry_.LoadFile(path_, message_, ReadRegularFile));
    // An unsaved preview makes the working and saved values differ, so a refused load that reset
    // either of them would be noticed.
    ASSERT_TRUE(registry_.SetPreview("wolf", "walk", 2.0f, message_));
    const std::map<std::string, float> working = registry_.WorkingValues();
    const std::map<std::string, float> saved = registry_.SavedValues();

    struct Case {
        std::string text;
        std::string error;
    };
    const std::string row1 = "Invalid tuning row 1: expected known type property finite-value";
    // 1e40 does not fit a float, 5000 is above the maximum of 3072, and fps.motion is not
    // registered in this fixture. The duplicate is reported as row 4 because comment and blank
    // lines are counted too. The last case has a 24-byte row and 1048576 - 23 filler bytes, one
    // byte over the limit.
    const Case cases[] = {
        {"gameplay far_range 2000 # note\n", row1},  // a comment must start its line
        {"gameplay far_range\n", row1},
        {"gameplay\n", row1},
        {"gameplay far_range 20x0\n", row1},
        {"gameplay far_range 0x800\n", row1},
        {"gameplay far_range nan\n", row1},
        {"gameplay far_range inf\n", row1},
        {"gameplay far_range 1e40\n", row1},
        {"gameplay far_range 5000\n", row1},
        {"gameplay head_bob 1\n", row1},
        {"fps.motion head_bob 1\n", row1},
        {"wolf sprite_x 3\n", row1},
        {"# c\n\ngameplay far_range 2000\ngameplay far_range 1536\n",
         "Invalid tuning row 4: expected known type property finite-value"},
        {"gameplay cloud_count 12\n" + std::string(1048576 - 23, '#'), "Tuning file exceeds 1 MiB"},
    };
    const fs::path other = dir_ / "other.hm";
    for (const Case& c : cases) {
        std::ofstream(other, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(ErrorOf([&] { registry_.LoadFile(other, message_, ReadRegularFile); }), c.error) << c.text.substr(0, 60);
        // Checked after each case, because a refused file must not become the save destination.
        EXPECT_EQ(registry_.FilePath(), path_);
        EXPECT_EQ(registry_.WorkingValues(), working);
        EXPECT_EQ(registry_.SavedValues(), saved);
    }
    // These must fail as unreadable, with an error distinct from those for bad rows and for size.
    for (const SpecialFile& special : SpecialFiles(dir_)) {
        EXPECT_EQ(ErrorOf([&] { registry_.LoadFile(special.path, message_, ReadRegularFile); }),
                  "Cannot read tuning file")
            << special.what;
    }
    // Refused from its size, not read: 4 GiB of holes.
    std::ofstream(other, std::ios::binary | std::ios::trunc).close();
    // The cast makes the shift happen in a 64-bit type, as 4 << 30 does not fit a 32-bit int.
    fs::resize_file(other, std::uintmax_t{4} << 30);
    EXPECT_EQ(ErrorOf([&] { registry_.LoadFile(other, message_, ReadRegularFile); }), "Tuning file exceeds 1 MiB");
    EXPECT_EQ(registry_.FilePath(), path_);

    // Exactly 1 MiB is still read.
    std::ofstream(other, std::ios::binary | std::ios::trunc) << "gameplay cloud_count 12\n"
                                                             << std::string(1048576 - 24, '#');
    // The row is 24 bytes and the filler 1048576 - 24, which gives the limit itself. The filler is
    // one long comment line, so it adds no values.
    EXPECT_EQ(fs::file_size(other), 1048576u);
    ASSERT_TRUE(registry_.LoadFile(other, message_, ReadRegularFile));
    EXPECT_EQ(registry_.Get("gameplay", "cloud_count"), 12.0f);
}

TEST_F(TuningFileTest, FileChangedOnDiskRefusesSaveAndKeepsPreview) {
    Write("gameplay far_range 2000\n");
    ASSERT_TRUE(registry_.LoadFile(path_, message_, ReadRegularFile));
    ASSERT_TRUE(registry_.SetPreview("gameplay", "far_range", 2500.0f, message_));
    // Stands for another program editing the file between the load and the save.
    Write("gameplay far_range 1024\n");
    EXPECT_EQ(ErrorOf([&] { Save(); }),
              "Project file changed externally. Restart before saving; preview retained.");
    // The other edit must survive the refused save.
    EXPECT_EQ(Slurp(path_), "gameplay far_range 1024\n");
    EXPECT_EQ(registry_.Get("gameplay", "far_range"), 2500.0f);
    // With true as the third argument Get reads the saved value, which is still the 2000 from the
    // load and not the 1024 now on disk.
    EXPECT_EQ(registry_.Get("gameplay", "far_range", true), 2000.0f);
    EXPECT_TRUE(registry_.HasUnsavedChanges());

    // A file created since a load found none counts as a change too.
    TuningRegistry fresh = MakeRegistry();
    ASSERT_TRUE(fresh.LoadFile(dir_ / "late.hm", message_, ReadRegularFile));
    // The load remembered that there was no file, so even a lone comment is a difference.
    std::ofstream(dir_ / "late.hm") << "# mine\n";
    EXPECT_EQ(ErrorOf([&] { fresh.SaveToProject(message_, ReadRegularFile, WriteFileAtomically); }),
              "Project file changed externally. Restart before saving; preview retained.");
}

TEST_F(TuningFileTest, SaveFailuresKeepEverythingUnsaved) {
    // No file has been loaded yet, so the registry has no path to write to.
    EXPECT_EQ(ErrorOf([&] { Save(); }), "No tuning destination configured");

    Write("gameplay far_range 2000\n");
    ASSERT_TRUE(registry_.LoadFile(path_, message_, ReadRegularFile));
    ASSERT_TRUE(registry_.SetPreview("variant.guard_male", "scale", 1.5f, message_));
    const std::map<std::string, float> saved = registry_.SavedValues();

    // Each step at which a write can stop has its own message, so the user can tell which one
    // failed.
    const std::pair<AtomicWriteStep, std::string> steps[] = {
        {AtomicWriteStep::kCreateTemporary, "Cannot create temporary tuning file (check folder access)"},
        {AtomicWriteStep::kWriteAndFlush, "Tuning write/flush failed; saved defaults unchanged"},
        {AtomicWriteStep::kReplace, "Atomic replace failed; preview remains unsaved"},
        {AtomicWriteStep::kInstall, "Cannot install tuning file"},
    };
    for (const auto& [step, error] : steps) {
        // The step is copied into a capture of its own because C++17 does not let a lambda capture
        // a structured binding directly. The writer touches no file and only reports the failure.
        const AtomicFileWriter failing = [failedStep = step](const fs::path&, std::string_view) {
            return AtomicWriteResult{failedStep, "refused"};
        };
        EXPECT_EQ(ErrorOf([&] { registry_.SaveToProject(message_, ReadRegularFile, failing); }), error);
        // Saved values may change only after the write has succeeded; otherwise the preview would
        // no longer count as unsaved.
        EXPECT_EQ(registry_.SavedValues(), saved);
        EXPECT_TRUE(registry_.HasUnsavedChanges());
    }
    // A file deleted on disk counts as changed.
    fs::remove_all(dir_);
    EXPECT_EQ(ErrorOf([&] { Save(); }), "Project file changed externally. Restart before saving; preview retained.");

    // A value the types no longer allow is not written.
    fs::create_directories(dir_);
    TuningRegistry other = MakeRegistry();
    // Loading while the file is absent makes the later check for outside changes pass, so the save
    // gets as far as checking the values.
    ASSERT_TRUE(other.LoadFile(path_, message_, ReadRegularFile));
    ASSERT_TRUE(other.SetPreview("variant.guard_male", "scale", 1.5f, message_));
    // Registering the type again without scale leaves the earlier preview of 1.5 with no property
    // to belong to.
    other.RegisterVariantType("variant.guard_male", "Appearance guard_male", {"offset_y"});
    EXPECT_EQ(ErrorOf([&] { other.SaveToProject(message_, ReadRegularFile, WriteFileAtomically); }), "Invalid preview property");
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(TuningFileTest, OversizedPayloadIsRefused) {
    // The comment takes 1 + 1048570 + 1 = 1048572 bytes, four below the limit, so it loads. The
    // new 24-byte row brings the payload to 1048596, which is over, and the save is refused.
    Write("#" + std::string(1048570, '-') + "\n");
    ASSERT_TRUE(registry_.LoadFile(path_, message_, ReadRegularFile));
    ASSERT_TRUE(registry_.SetPreview("gameplay", "far_range", 2000.0f, message_));
    EXPECT_EQ(ErrorOf([&] { Save(); }), "Tuning payload too large");
    EXPECT_TRUE(registry_.HasUnsavedChanges());
}

}  // namespace
}  // namespace vantrel
