#include "platform/diagnostics/frame_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A frame's line carries its number, state, wall and CPU time, its start and its parts
// in the order first seen, a part added twice summed; nothing is written
// outside a frame or after the record is closed.
TEST(FrameRecord, OneLinePerFramePartsSummedMarksBetween) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "frame_record.txt";
    FrameRecord::Open(path);
    ASSERT_TRUE(FrameRecord::Active());
    FrameRecord::AddPart("step", 5.0);  // no frame begun: dropped
    FrameRecord::BeginFrame();
    FrameRecord::AddPart("step", 1.25);
    FrameRecord::AddPart("scene.sky", 0.5);
    FrameRecord::AddPart("step", 0.5);
    { const FramePartTimer timed("swap"); }
    FrameRecord::EndFrame("play");
    FrameRecord::Mark("begin city#1");
    FrameRecord::BeginFrame();
    FrameRecord::EndFrame("loading");
    FrameRecord::Open({});
    EXPECT_FALSE(FrameRecord::Active());
    FrameRecord::BeginFrame();
    FrameRecord::EndFrame("play");

    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    std::istringstream first(lines[0]);
    std::string frame, state, wall, cpu, at, step, sky, swap;
    long long number = -1;
    double wallMs = -1.0, cpuMs = -1.0, atSeconds = -1.0, stepMs = 0.0, skyMs = 0.0, swapMs = -1.0;
    first >> frame >> number >> state >> wall >> wallMs >> cpu >> cpuMs >> at >> atSeconds >> step >> stepMs >> sky >>
        skyMs >> swap >> swapMs;
    EXPECT_EQ(frame + " " + state + " " + wall + " " + cpu + " " + at + " " + step + " " + sky + " " + swap,
              "frame play wall cpu at step scene.sky swap");
    EXPECT_EQ(number, 0);
    EXPECT_GE(wallMs, 0.0);
    EXPECT_GE(cpuMs, 0.0);
    EXPECT_GT(atSeconds, 0.0);
    EXPECT_DOUBLE_EQ(stepMs, 1.75);
    EXPECT_DOUBLE_EQ(skyMs, 0.5);
    EXPECT_GE(swapMs, 0.0);
    EXPECT_TRUE(first.eof() || (first >> std::ws).eof());
    EXPECT_EQ(lines[1], "mark begin city#1");
    EXPECT_EQ(lines[2].rfind("frame 1 loading wall ", 0), 0u) << lines[2];
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace vantrel
