// The save file reader: whatever the bytes, a read fails with a message and
// leaves the caller's record alone, or yields a record that passes
// validation, writes back to a file and reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/items/item_registry.h"
#include "save/reader/save_reader.h"
#include "save/writer/save_writer.h"

using namespace vantrel;

namespace {

const ItemRegistry& Items() {
    static const ItemRegistry registry = [] {
        ItemRegistry r = ItemRegistry::LoadCompiledDefaults();
        r.AddRankedVariants();
        r.Freeze();
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SavedGame game;
    game.seed = 0xFEED;
    const SavedGame untouched = game;
    std::string message;
    if (!ParseSavedGame(std::span<const uint8_t>(data, size), game, message, Items())) {
        if (message.empty() || !(game == untouched)) __builtin_trap();
        return 0;
    }
    if (!game.Validate(message, Items())) __builtin_trap();
    std::vector<uint8_t> bytes;
    if (!SerializeSavedGame(game, bytes, message, Items())) __builtin_trap();
    SavedGame again;
    if (!ParseSavedGame(bytes, again, message, Items()) || !(again == game)) __builtin_trap();
    return 0;
}
