#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vantrel {

// The steps of a write that goes through a named temporary file, in order.
// kVerify is the caller's own check of the written file before it replaces
// the target; kDone follows the last step.
enum class FileWriteStep : uint8_t { kCreate, kWrite, kSync, kClose, kVerify, kRename, kSyncFolder, kDone };

// Called before each step (tests stop the process there to prove that no
// moment of a write can tear the target). May be empty.
using FileWriteProbe = std::function<void(FileWriteStep)>;

enum class DurableWriteStatus : uint8_t {
    kOk,
    kCreateFailed,  // could not be created, or something already exists at the path
    kWriteFailed,   // writing every byte, syncing or closing failed; the file was removed
};

// Creates `path` afresh (never opening what already exists there, a link
// included), makes `bytes` its whole content and syncs it to the disk before
// returning kOk. Not atomic by itself: callers write a temporary file of a
// name of their own with it and rename that over the target. On failure
// errno says why.
DurableWriteStatus WriteFileDurably(const std::filesystem::path& path, std::string_view bytes,
                                    const FileWriteProbe& probe = {});

// Atomically puts `from` in place of `to` (replacing a file there), then
// syncs the folder so that the rename survives a power loss (best effort:
// once renamed, a failed folder sync is not a failure). False, with nothing
// changed, when the rename itself failed.
bool RenameDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                   const FileWriteProbe& probe = {});

// Copies the regular file `from` to `to` unless something exists at `to`,
// which is never overwritten. The copy is written
// and synced beside it (PartialCopyPathFor(to)) and then linked into place,
// so `to` never exists half written. False when `to` exists or anything
// failed; no side file is left. Whatever a copy that died left at the side
// path is replaced, so the caller must keep other copies to `to` away (the
// save slot's lock does).
bool CopyFileOnceDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Where CopyFileOnceDurably writes its copy before linking it to `to`: to +
// ".partial". A process killed between the link and the removal leaves it
// behind beside a complete `to`.
std::filesystem::path PartialCopyPathFor(const std::filesystem::path& to);

}  // namespace vantrel
