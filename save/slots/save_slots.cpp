/*
 * Finds, inspects, loads and replaces the save files of the numbered slots. Loading goes through
 * ReadSaveFile, which the slot probe uses to judge a slot and the writer uses to check its own
 * output. A write serializes first, takes the slot's lock, clears leftovers, backs up an existing
 * file once, writes a temporary file, reads it back and only then renames it over the slot. That
 * order matters: a failure before the rename leaves the old save in place.
 */
#include "save/slots/save_slots.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <span>
#include <system_error>

#include "platform/fs/atomic_write.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/read_file.h"
#include "save/format/save_layout.h"
#include "save/reader/save_reader.h"
#include "save/writer/save_writer.h"

namespace vantrel {
namespace {

// kUnknown means the path could not be examined, which the probe must not report as an empty slot.
enum class PathState { kMissing, kPresent, kUnknown };

// What lies at `path`, without following a final link.
PathState QueryPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // A missing path may come back as a not_found status or as an error code, so both are handled.
    // Of the errors, a missing parent, a parent that is no folder and a name too long all mean
    // nothing can be there.
    if (!error) return status.type() == std::filesystem::file_type::not_found ? PathState::kMissing : PathState::kPresent;
    const int code = error.value();
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        if (code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG) return PathState::kMissing;
    }
    return PathState::kUnknown;
}

// Appends to the name itself and adds no separator: "save1.hsave" with ".lock" gives
// "save1.hsave.lock", in the same folder.
std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Long enough for another game's save of the largest record to finish.
constexpr std::chrono::milliseconds kSlotLockWait{5000};

// `text` followed by what the operating system said, in the player's words
// where it is one a player can act on.
std::string WithReason(const std::string& text, int error) {
    switch (error) {
        case 0: return text;
        case ENOSPC: return text + ": the disk is full";
        case EDQUOT: return text + ": the disk quota is used up";
        case EROFS: return text + ": the disk is read-only";
        case EACCES:
        case EPERM: return text + ": permission denied";
        default: return text + ": " + std::strerror(error);
    }
}

enum class SlotKind { kMissing, kFile, kFolder, kPipe, kDevice, kSocket, kLinkToNothing, kLinkToFolder, kLinkToPipe,
                      kLinkToDevice, kLinkToSocket };

// A link to a regular file counts as kFile, so such a slot is accepted. Whatever is neither file,
// folder, pipe nor socket falls through to the device kinds.
SlotKind KindOf(mode_t mode, bool link) {
    if (S_ISREG(mode)) return SlotKind::kFile;
    if (S_ISDIR(mode)) return link ? SlotKind::kLinkToFolder : SlotKind::kFolder;
    if (S_ISFIFO(mode)) return link ? SlotKind::kLinkToPipe : SlotKind::kPipe;
    if (S_ISSOCK(mode)) return link ? SlotKind::kLinkToSocket : SlotKind::kSocket;
    return link ? SlotKind::kLinkToDevice : SlotKind::kDevice;
}

// What stands at the slot path; a link is followed to say what it leads to.
// False (with errno's value in `error`) when its status cannot be read.
bool QuerySlotKind(const std::filesystem::path& path, SlotKind& kind, int& error) {
    struct stat own{};
    if (::lstat(path.c_str(), &own) != 0) {
        // Copied at once, before another call can change errno.
        error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) {
            kind = SlotKind::kMissing;
            return true;
        }
        return false;
    }
    if (!S_ISLNK(own.st_mode)) {
        kind = KindOf(own.st_mode, false);
        return true;
    }
    struct stat target{};
    // A link whose target cannot be examined counts as leading nowhere; lstat has already shown
    // that the link itself exists.
    kind = ::stat(path.c_str(), &target) == 0 ? KindOf(target.st_mode, true) : SlotKind::kLinkToNothing;
    return true;
}

std::string NotASaveFile(SlotKind kind) {
    switch (kind) {
        case SlotKind::kFolder: return "Save slot is a folder, not a save file";
        case SlotKind::kPipe: return "Save slot is a pipe, not a save file";
        case SlotKind::kDevice: return "Save slot is a device, not a save file";
        case SlotKind::kSocket: return "Save slot is a socket, not a save file";
        case SlotKind::kLinkToNothing: return "Save slot is a link that leads nowhere";
        case SlotKind::kLinkToFolder: return "Save slot is a link to a folder, not to a save file";
        case SlotKind::kLinkToPipe: return "Save slot is a link to a pipe, not to a save file";
        case SlotKind::kLinkToDevice: return "Save slot is a link to a device, not to a save file";
        case SlotKind::kLinkToSocket: return "Save slot is a link to a socket, not to a save file";
        default: return "Save slot is not a save file";
    }
}

}  // namespace

// Slot 3 gives "save3.hsave". A number outside 1 to kSaveSlotCount gives an empty path, which
// callers have to test for.
std::filesystem::path SaveSlotPath(const std::filesystem::path& savesFolder, int slot) {
    if (slot < 1 || slot > kSaveSlotCount) return {};
    return savesFolder / ("save" + std::to_string(slot) + ".hsave");
}

// Reads and validates the whole file, not just its header, so `valid` means that the slot would
// load with these items. Seed and tiles are filled in only then; otherwise the message says why
// not.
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

// The size limit is applied while reading, before any parsing. On failure `result` is left alone,
// since only ParseSavedGame writes to it and does so only on success.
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

// Returns true only when the new save has been read back and renamed into place. The probe may be
// empty; where given, it is told of the steps as they are reached.
bool WriteSaveAtomically(const std::filesystem::path& slotPath, const SavedGame& game, std::string& message,
                         const ItemRegistry& items, const FileWriteProbe& probe) {
    std::vector<uint8_t> bytes;
    // Done before the disk is touched, so a record that cannot be serialized creates no folder,
    // lock or temporary file.
    if (!SerializeSavedGame(game, bytes, message, items)) return false;

    const std::filesystem::path folder = slotPath.parent_path();
    // A bare file name has no parent path, and then there is no folder to create.
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder, error)) {
            message = "Cannot create saves directory";
            return false;
        }
    }

    // Held until the slot holds the new save or the write has given up, so
    // a second game saving to the same slot waits its turn instead of
    // writing into the middle of this save.
    FileLock lock;
    switch (lock.Acquire(WithSuffix(slotPath, ".lock"), kSlotLockWait)) {
        case FileLock::Outcome::kLocked: break;
        case FileLock::Outcome::kBusy: message = "Another game is saving to this slot; try again"; return false;
        case FileLock::Outcome::kFailed: message = WithReason("Cannot lock the save slot", errno); return false;
    }
    // What writes that died left behind; no other writer can be at work now.
    // A backup copy killed after it was linked into place leaves its side
    // file beside the finished backup, which no later write copies again.
    RemoveStaleTemporaries(slotPath);
    const std::filesystem::path legacyTemporary = WithSuffix(slotPath, ".tmp");
    struct stat legacy{};
    // lstat does not follow links, so only a regular file of this name is removed; a link or a
    // folder is left there.
    if (::lstat(legacyTemporary.c_str(), &legacy) == 0 && S_ISREG(legacy.st_mode)) RemoveQuietly(legacyTemporary);
    const std::filesystem::path backup = WithSuffix(slotPath, ".before-signs-v35.bak");
    RemoveQuietly(PartialCopyPathFor(backup));

    SlotKind kind = SlotKind::kMissing;
    int statusError = 0;
    if (!QuerySlotKind(slotPath, kind, statusError)) {
        message = WithReason("Cannot back up the existing save before migration", statusError);
        return false;
    }
    // Only an empty slot or a regular file may be written over. Stopping here leaves anything else
    // untouched.
    if (kind != SlotKind::kMissing && kind != SlotKind::kFile) {
        message = NotASaveFile(kind);
        return false;
    }
    if (kind == SlotKind::kFile) {
        // A backup, once made, is never replaced, whatever stands there.
        struct stat existing{};
        // Only ENOENT proves that there is no backup yet. With any other error one might exist, so
        // the save is given up. The slot's content is not looked at: the first overwrite copies
        // whatever file stands there.
        const bool backupMissing = ::lstat(backup.c_str(), &existing) != 0;
        if (backupMissing && errno != ENOENT) {
            message = WithReason("Cannot back up the existing save before migration", errno);
            return false;
        }
        if (backupMissing && !CopyFileOnceDurably(slotPath, backup)) {
            message = WithReason("Cannot back up the existing save before migration", errno);
            return false;
        }
    }

    const std::filesystem::path temporary = TemporaryPathFor(slotPath);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (WriteFileDurably(temporary, view, probe)) {
        case DurableWriteStatus::kOk: break;
        case DurableWriteStatus::kCreateFailed:
            message = WithReason("Cannot create temporary save", errno);
            return false;
        case DurableWriteStatus::kWriteFailed:
            message = WithReason("Save write or flush failed", errno);
            return false;
    }

    if (probe) probe(FileWriteStep::kVerify);
    // Filled only to prove that the written file loads: its size, structure, checksum and
    // validation all go through the same path as a real load. The record is then dropped, and on
    // failure the message is the reader's.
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
    // Clears any text the caller's string held from before, so success leaves no reason behind.
    message.clear();
    return true;
}

}  // namespace vantrel
