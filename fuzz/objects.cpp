// objects.hm read as a file (carriage returns dropped, the length limits kept).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/definitions/object_definitions.h"
#include "fuzz/bytes_file.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ObjectDefinitionRegistry compiled;
    ObjectDefinitionRegistry registry = compiled;
    std::string message;
    const bool applied = registry.LoadFile("objects.hm", message, BytesAsFile(data, size));
    // A refused text changes nothing.
    if (applied != message.empty()) __builtin_trap();
    if (!applied && registry.Definitions() != compiled.Definitions()) __builtin_trap();
    return 0;
}
