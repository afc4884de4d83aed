#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel {

// Plain-text logs beside the executable. Neither call blocks on a pipe,
// writes into a device or writes through a link (which may point outside the
// run folder): a log path that is not a regular file (or cannot be created)
// is skipped and the call returns false. Logs need no crash safety, so
// neither goes through a temporary file.

// Creates the log or empties it, then writes `text`.
bool RewriteLogFile(const std::filesystem::path& path, std::string_view text);

// Creates the log when missing and appends `text` at its end.
bool AppendToLogFile(const std::filesystem::path& path, std::string_view text);

}  // namespace vantrel
