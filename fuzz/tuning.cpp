// The tuning file: loaded, and when it loads, saved and loaded again to the
// same values.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/tuning/tuning_registry.h"
#include "fuzz/bytes_file.h"

using namespace vantrel;

namespace {

// Both registrations come before any load, and every registry in this test is a copy of the one
// built here.
TuningRegistry MakeRegistry() {
    TuningRegistry registry;
    RegisterAppearanceVariantTypes(registry, {"guard_male", "wolf"});
    RegisterGameplayTuningType(registry);
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and kept as the baseline: each input starts from a copy, so no values carry over
    // from the previous input.
    static const TuningRegistry empty = MakeRegistry();
    TuningRegistry registry = empty;
    std::string message;
    try {
        registry.LoadFile("developer_tuning.hm", message, BytesAsFile(data, size));
    } catch (const std::runtime_error&) {
        // A refused file must leave the working values exactly as they were before the load.
        if (registry.WorkingValues() != empty.WorkingValues()) __builtin_trap();
        return 0;
    }

    std::string written;
    // Catches the saved bytes in memory instead of on disk; assign copies them, so they outlive
    // the view.
    const AtomicFileWriter keep = [&written](const std::filesystem::path&, std::string_view bytes) {
        written.assign(bytes);
        return AtomicWriteResult{};
    };
    try {
        registry.SaveToProject(message, BytesAsFile(data, size), keep);
    } catch (const std::runtime_error&) {
        return 0;  // kept comments past the size limit
    }
    // Reading into a fresh copy means that matching values can only have come from the saved text.
    TuningRegistry reread = empty;
    reread.LoadFile("developer_tuning.hm", message,
                    BytesAsFile(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
    if (reread.WorkingValues() != registry.WorkingValues()) __builtin_trap();
    return 0;
}
