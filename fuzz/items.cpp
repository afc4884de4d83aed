// items.hm overrides applied to the compiled item definitions.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "rules/items/item_registry.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A refused text leaves the registry as it was, and so does one without a
    // section; only the others call for a fresh copy of the compiled
    // catalogue (slow to build).
    static ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream input(text);
    std::string error;
    const bool applied = registry.ParseText(input, "items.hm", error);
    if (applied != error.empty()) __builtin_trap();
    if (applied && text.find('[') != std::string::npos) registry = ItemRegistry::LoadCompiledDefaults();
    return 0;
}
