/*
 * Checks how the palette path is taken from the first line of a configuration, both from text in
 * memory with PalettePathLine and from disk with ReadPalettePathLine. Either call returns the line
 * or throws, and LineOrError folds both outcomes into one string to compare.
 */
#include "render/presentation/display_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/special_files.h"

namespace vantrel {
namespace {

// The refusals tested here share this text, which names the fixed path even when a scratch file
// was read.
const std::string kMissing = "Missing palette path configuration: data/display.hm";

// The line read, or the error's text.
template <typename Call>
std::string LineOrError(Call call) {
    try {
        return call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(DisplayConfigTest, FirstLineWithoutOneCarriageReturn) {
    // A line of exactly the limit passes; one character more is refused, not cut short.
    const std::pair<std::string, std::string> cases[] = {
        {"data/master.gpl\n", "data/master.gpl"},
        {"data/master.gpl\r\nsecond\n", "data/master.gpl"},
        {"data/master.gpl", "data/master.gpl"},
        {"data/master.gpl\r\r\n", "data/master.gpl\r"},  // one only
        {" data/x.gpl \n", " data/x.gpl "},               // nothing else trimmed
        {"", kMissing},
        {"\n", kMissing},
        {"\r\n", kMissing},  // once taken for the executable's folder itself
        {"\r", kMissing},
        {std::string(kDisplayLineLimit, 'a') + "\n", std::string(kDisplayLineLimit, 'a')},
        {std::string(kDisplayLineLimit + 1, 'a') + "\n", kMissing},
    };
    for (const auto& c : cases) {
        const std::string& text = c.first;
        EXPECT_EQ(LineOrError([&] { return PalettePathLine(text); }), c.second) << text.substr(0, 40);
    }
}

TEST(DisplayConfigTest, OnlyARegularFileIsRead) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vantrel_display_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const std::filesystem::path file = scratch / "display.hm";
    // The megabyte after the first line shows that the limit applies to the line, not the file.
    // The temporary stream closes at the end of the statement, so the data is on disk before the
    // read.
    std::ofstream(file, std::ios::binary) << "data/master.gpl\n" << std::string(1 << 20, '#');
    EXPECT_EQ(LineOrError([&] { return ReadPalettePathLine(file); }), "data/master.gpl");
    for (const SpecialFile& special : SpecialFiles(scratch)) {
        EXPECT_EQ(LineOrError([&] { return ReadPalettePathLine(special.path); }), kMissing) << special.what;
    }
    EXPECT_EQ(LineOrError([&] { return ReadPalettePathLine(scratch / "none.hm"); }), kMissing);
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace vantrel
