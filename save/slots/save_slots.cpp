#include "save/slots/save_slots.h"

#include <cerrno>
#include <span>
#include <system_error>

#include "platform/fs/read_file.h"
#include "save/format/save_layout.h"
#include "save/reader/save_reader.h"
#include "save/writer/save_writer.h"

namespace vantrel {
namespace {

enum class PathState { kMissing, kPresent, kUnknown };

// What lies at `path`, without following a final link.
PathState QueryPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!error) return status.type() == std::filesystem::file_type::not_found ? PathState::kMissing : PathState::kPresent;
    const int code = error.value();
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        if (code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG) return PathState::kMissing;
    }
    return PathState::kUnknown;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::filesystem::path SaveSlotPath(const std::filesystem::path& savesFolder, int slot) {
    if (slot < 1 || slot > kSaveSlotCount) return {};
    return savesFolder / ("save" + std::to_string(slot) + ".hsave");
}

SaveSlotSummary ProbeSaveSlot(const std::filesystem::path& savesFolder, int slot, const ItemRegistry& items) {
    SaveSlotSummary summary;
    const std::filesystem::path path = SaveSlotPath(savesFolder, slot);
    if (path.empty()) return summary;
    switch (QueryPath(path)) {
        case PathState::kMissing: return summary;
        case PathState::kUnknown:
            summary.present = true;
            summary.message = "Slot inaccessible";
            return summary;
        case PathState::kPresent: break;
    }
    summary.present = true;
    SavedGame game;
    summary.valid = ReadSaveFile(path, game, summary.message, items);
    if (summary.valid) {
        summary.seed = game.seed;
        summary.tileX = game.playerPosition.tileX;
        summary.tileZ = game.playerPosition.tileZ;
    }
    return summary;
}

bool ReadSaveFile(const std::filesystem::path& path, SavedGame& result, std::string& message,
                  const ItemRegistry& items) {
    const FileReadResult file = ReadRegularFile(path, kMaxSaveFileBytes);
    switch (file.status) {
        case FileReadStatus::kOk: break;
        case FileReadStatus::kMissing:
        case FileReadStatus::kNotRegular: message = "Save file unavailable"; return false;
        case FileReadStatus::kTooLarge: message = "Invalid save size"; return false;
        case FileReadStatus::kUnreadable: message = "Save read failed"; return false;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    return ParseSavedGame(bytes, result, message, items);
}

bool WriteSaveAtomically(const std::filesystem::path& slotPath, const SavedGame& game, std::string& message,
                         const ItemRegistry& items, const FileWriteProbe& probe) {
    std::vector<uint8_t> bytes;
    if (!SerializeSavedGame(game, bytes, message, items)) return false;

    const std::filesystem::path folder = slotPath.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder, error)) {
            message = "Cannot create saves directory";
            return false;
        }
    }

    const std::filesystem::path backup = WithSuffix(slotPath, ".before-signs-v35.bak");
    const PathState slot = QueryPath(slotPath);
    const PathState backupState = slot == PathState::kPresent ? QueryPath(backup) : PathState::kMissing;
    if (slot == PathState::kUnknown || backupState == PathState::kUnknown ||
        (slot == PathState::kPresent && backupState == PathState::kMissing &&
         !CopyFileOnceDurably(slotPath, backup))) {
        message = "Cannot back up the existing save before migration";
        return false;
    }

    const std::filesystem::path temporary = WithSuffix(slotPath, ".tmp");
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (WriteFileDurably(temporary, view, probe)) {
        case DurableWriteStatus::kOk: break;
        case DurableWriteStatus::kCreateFailed: message = "Cannot create temporary save"; return false;
        case DurableWriteStatus::kWriteFailed: message = "Save write or flush failed"; return false;
    }

    if (probe) probe(FileWriteStep::kVerify);
    SavedGame check;
    if (!ReadSaveFile(temporary, check, message, items)) {
        RemoveQuietly(temporary);
        return false;
    }
    if (!RenameDurably(temporary, slotPath, probe)) {
        RemoveQuietly(temporary);
        message = "Cannot replace save; previous slot retained";
        return false;
    }
    if (probe) probe(FileWriteStep::kDone);
    message.clear();
    return true;
}

}  // namespace vantrel
