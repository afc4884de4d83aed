/*
 * Checks the text line built from a clock time, an elapsed time, a message and two sets of
 * counters, and the reading of this process's own memory figures. The line tests pass fixed
 * values, so the exact text can be compared.
 */
#include "platform/diagnostics/startup_diagnostics.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Default-constructed counters stand for absent data: each field is still printed, as zero.
TEST(StartupDiagnostics, LineWithoutStreamerOrWorldShowsZeros) {
    const std::string line = FormatStartupDiagnosticLine(9, 5, 3, 7, 0, "GAMEPLAY ERROR: boom", {}, {});
    EXPECT_EQ(line,
              "09:05:03.007 +0ms | GAMEPLAY ERROR: boom | tiles=0 entities=0 meshes=0 vertices=0 faces=0 foliage=0 "
              "rocks=0 textures=0 rgba_MiB=0.0 queued=0 prepared=0 generating=0 memory_valid=0 working_MiB=0.0 "
              "private_MiB=0.0 peak_working_MiB=0.0 available_RAM_MiB=0.0 memory_load_pct=0\n");
}

TEST(StartupDiagnostics, MeshesCountTheirVerticesAndFacesAndTexturesTheirMemory) {
    DiagnosticCounters counters;
    counters.meshes = 3;
    counters.textures = 97;
    MemoryCounters memory;
    memory.valid = true;
    memory.workingSet = 3 * 1048576 + 524288;
    const std::string line = FormatStartupDiagnosticLine(23, 59, 59, 999, 1234, "Loading x 1/2 50%", counters, memory);
    EXPECT_NE(line.find("+1234ms | Loading x 1/2 50% |"), std::string::npos);
    // Vertices and faces are derived from the mesh count: 3 meshes x 289 = 867 vertices and 3 x
    // 512 = 1536 faces.
    EXPECT_NE(line.find("meshes=3 vertices=867 faces=1536"), std::string::npos);
    // Each texture counts as 4 MiB, so 97 give 388.0.
    EXPECT_NE(line.find("textures=97 rgba_MiB=388.0"), std::string::npos);
    EXPECT_NE(line.find("memory_valid=1 working_MiB=3.5"), std::string::npos);
}

TEST(StartupDiagnostics, ThisProcessHasMemoryCounters) {
    const MemoryCounters memory = ReadMemoryCounters();
    EXPECT_TRUE(memory.valid);
    EXPECT_GT(memory.workingSet, 0u);
    EXPECT_GE(memory.peakWorkingSet, memory.workingSet);
    EXPECT_LE(memory.loadPercent, 100u);
}

}  // namespace
}  // namespace vantrel
