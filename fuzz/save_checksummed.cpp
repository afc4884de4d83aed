// The save reader past its checksum: the input's last eight bytes are made
// the checksum of everything before them, so mutated saves reach the
// migrations, the record checks, Validate and the writer's round trip
// instead of stopping at the trailer. Whatever the bytes, a read fails with
// a message and leaves the caller's record alone, or yields a record that
// passes validation, writes back to a file and reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/items/item_registry.h"
#include "save/format/save_bytes.h"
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
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 8) {
        uint64_t sum = Fnv1a64(bytes.data(), bytes.size() - 8);
        for (size_t i = bytes.size() - 8; i < bytes.size(); ++i, sum >>= 8) bytes[i] = static_cast<uint8_t>(sum);
    }
    SavedGame game;
    game.seed = 0xFEED;
    const SavedGame untouched = game;
    std::string message;
    if (!ParseSavedGame(bytes, game, message, Items())) {
        if (message.empty() || !(game == untouched)) __builtin_trap();
        return 0;
    }
    if (!game.Validate(message, Items())) __builtin_trap();
    std::vector<uint8_t> written;
    if (!SerializeSavedGame(game, written, message, Items())) __builtin_trap();
    SavedGame again;
    if (!ParseSavedGame(written, again, message, Items()) || !(again == game)) __builtin_trap();
    return 0;
}
