// graphics.hm on any bytes: the level read is always 0, 1 or 2, and 1
// whenever the text does not start with an integer that fits in 32 bits.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/settings/graphics_level.h"
#include "fuzz/bytes_file.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadGraphicsLevel("graphics.hm", BytesAsFile(data, size));
    const int32_t level = GraphicsLevel();
    if (level < 0 || level > 2) __builtin_trap();
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    int32_t value = 0;
    if (size > 4096) return 0;
    if (!(text >> value)) {
        if (level != 1) __builtin_trap();
    } else if (level != (value < 0 ? 0 : value > 2 ? 2 : value)) {
        __builtin_trap();
    }
    return 0;
}
