/*
 * Checks which GL function LoadPresentationEntryPoints reports as unavailable, using invented
 * lookups and context versions instead of a real context. A lookup maps a name to an address,
 * GlSupport describes the context, and the exception text names the first function that fails.
 */
#include "render/resources/gl_presentation_functions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantrel {
namespace {

// Returns an empty string when loading succeeds.
std::string FailureOf(const GlProcLookup& lookup, const GlSupport& support) {
    try {
        LoadPresentationEntryPoints(lookup, support);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

void* Fake(intptr_t value) { return reinterpret_cast<void*>(value); }

TEST(PresentationEntryPointsTest, NamesTheFirstMissingFunction) {
    const GlSupport modern{4, 5, false};
    const auto answer = [](const char* missing, intptr_t bad) {
        return [missing, bad](const char* name) { return std::string(name) == missing ? Fake(bad) : Fake(0x1000); };
    };
    EXPECT_EQ(FailureOf(answer("glCompileShader", 0), modern),
              "Required GPU presentation function unavailable: glCompileShader");
    // Some platforms' lookups return 1, 2, 3 or -1 instead of null for an unknown function, so
    // these count as failures too.
    for (intptr_t bad : {1, 2, 3, -1}) {
        EXPECT_EQ(FailureOf(answer("glDisableVertexAttribArray", bad), modern),
                  "Required GPU presentation function unavailable: glDisableVertexAttribArray")
            << bad;
    }
    // No requested function has this name, so the lookup answers them all and loading succeeds.
    EXPECT_EQ(FailureOf(answer("nothing", 0), modern), "");
}

// The reported names also show the order of checks: framebuffer functions come before shader
// functions.
TEST(PresentationEntryPointsTest, OldContextsCountAsMissingWhateverTheLookupSays) {
    const auto everything = [](const char*) { return Fake(0x1000); };
    // GL 2.1 without framebuffer objects: the very first name is missing.
    EXPECT_EQ(FailureOf(everything, GlSupport{2, 1, false}),
              "Required GPU presentation function unavailable: glGenFramebuffers");
    // GL 2.1 with the extension is enough.
    EXPECT_EQ(FailureOf(everything, GlSupport{2, 1, true}), "");
    // GL 1.5 with the extension still lacks shaders.
    EXPECT_EQ(FailureOf(everything, GlSupport{1, 5, true}),
              "Required GPU presentation function unavailable: glCreateShader");
}

}  // namespace
}  // namespace vantrel
