#pragma once

#include <filesystem>
#include <string_view>

#include "core/io/atomic_file_writer.h"

namespace vantrel {

// Replaces the whole content of `target` with `bytes` so that the target is at
// every moment either the old or the new version, even across a crash:
//  1. create target + ".tmp-<pid>-<ms since boot>" exclusively;
//  2. write every byte, fsync, close;
//  3. when the target exists: replace it keeping it as target + ".previous"
//     (ReplaceKeepingPrevious: ".previous" changes only once the target
//     has); otherwise rename the temporary to the target;
//  4. fsync the folder.
// On failure the temporary file is removed and the target is untouched.
// Before step 1, RemoveStaleTemporaries(target). Matches AtomicFileWriter.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same without the ".previous" copy: settings files, whose last value
// is all that matters. Whatever stood at the target (a link, a pipe) is
// replaced, never written through.
AtomicWriteResult ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// A fresh name for a temporary file beside `target`, of the form
// RemoveStaleTemporaries clears once its process is gone:
// target + ".tmp-<pid>-<ms since boot>".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Removes what writes of `target` left behind when their process died
// part-way (killed, power lost): the files target + ".tmp-<pid>-<ms>" and
// target + ".tmp-<pid>-<ms>.previous" whose process no longer runs. Temporaries
// of a running process (this one included) and every other file stay. Best
// effort: failures are ignored.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace vantrel
