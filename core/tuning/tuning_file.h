#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/io/file_reader.h"

// The tuning file (data/developer_tuning.hm) is read and written by
// TuningRegistry::LoadFile and TuningRegistry::SaveToProject; this header holds
// its fixed names and the raw reader they share.
namespace vantrel {

inline constexpr std::size_t kTuningFileByteLimit = 1048576;
inline constexpr const char* kTuningFileName = "developer_tuning.hm";
inline constexpr const char* kTuningFileHeader =
    "# Vantrel: Embermoor authoritative game tuning. type property value";

// The whole file as raw bytes, read through `reader`. A path where nothing
// exists reads as ""; a file over kTuningFileByteLimit throws
// std::runtime_error("Tuning file exceeds 1 MiB") without being read; anything
// else that cannot be read (a folder, pipe or device included) throws
// std::runtime_error("Cannot read tuning file").
std::string ReadTuningFileText(const std::filesystem::path& path, const FileReader& reader);

}  // namespace vantrel
