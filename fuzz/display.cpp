// data/display.hm: the palette path line.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "render/presentation/display_config.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A std::runtime_error counts as a proper refusal; an exception of another type escapes and
    // ends the run as a failure.
    try {
        const std::string line = PalettePathLine(std::string_view(reinterpret_cast<const char*>(data), size));
        // An accepted line may be exactly kDisplayLineLimit long.
        if (line.empty() || line.size() > kDisplayLineLimit || line.find('\n') != std::string::npos) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
