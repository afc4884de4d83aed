#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/fs/durable_file.h"
#include "session/records/saved_game.h"

namespace vantrel {

class ItemRegistry;

inline constexpr int kSaveSlotCount = 3;

// What the slot list knows of one slot.
struct SaveSlotSummary {
    bool present = false;  // something exists at the slot path, or its status could not be queried
    bool valid = false;    // the file was read, parsed and validated
    uint64_t seed = 0;     // the saved world's seed; only when valid
    int64_t tileX = 0;     // the saved player's tile; only when valid
    int64_t tileZ = 0;
    std::string message;  // the reader's failure text, or "Slot inaccessible"; empty otherwise

    friend bool operator==(const SaveSlotSummary&, const SaveSlotSummary&) = default;
};

// "save<N>.hsave" inside `savesFolder` for slots 1 to 3; empty for any other number.
std::filesystem::path SaveSlotPath(const std::filesystem::path& savesFolder, int slot);

// The slot list's view of one slot. Never writes.
SaveSlotSummary ProbeSaveSlot(const std::filesystem::path& savesFolder, int slot, const ItemRegistry& items);

// Reads a regular file of at most the save size bound whole and parses it
// (ParseSavedGame). False with "Save file unavailable", "Invalid save size",
// "Save read failed" or the reader's message; `result` is then untouched.
bool ReadSaveFile(const std::filesystem::path& path, SavedGame& result, std::string& message,
                  const ItemRegistry& items);

// Makes the slot file hold `game` so that the slot is at every moment either
// its previous save or the new one, also while another game process saves
// to the same slot:
//  1. serialise (which validates) -- no file is touched if that fails;
//  2. create the saves folder when missing;
//  then, holding the slot's lock (<slot>.lock, waited for up to 5 s while
//  another game saves; removed again at the end):
//  3. refuse a slot that is no file (a folder, a pipe, a device, a link to
//     one or to nothing), and back an existing slot up once, to
//     <slot>.before-signs-v35.bak; a backup, once made, is never replaced;
//  4.-5. write a temporary file of this write's own (<slot>.tmp-<pid>-<ms>,
//     created exclusively) and sync it to the disk;
//  6. read the temporary file back through the full reader;
//  7. rename it over the slot and sync the folder.
// True with `message` cleared when the slot now holds the game; otherwise
// false with the reason (what the system said, such as a full disk, after the
// step's message), the slot as it was and no temporary file left. Temporary
// files of writes whose process died are removed by the next write.
// `probe` (tests only) is called before each file step.
bool WriteSaveAtomically(const std::filesystem::path& slotPath, const SavedGame& game, std::string& message,
                         const ItemRegistry& items, const FileWriteProbe& probe = {});

}  // namespace vantrel
