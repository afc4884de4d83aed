#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The tuning file (data/developer_tuning.hm) is read and written by
// TuningRegistry::LoadFile and TuningRegistry::SaveToProject; this header holds
// its fixed names and the raw reader they share.
namespace vantrel {

inline constexpr std::size_t kTuningFileByteLimit = 1048576;
inline constexpr const char* kTuningFileName = "developer_tuning.hm";
inline constexpr const char* kTuningFileHeader =
    "# Vantrel: Embermoor authoritative game tuning. type property value";

// The whole file as raw bytes. A path where nothing exists reads as "";
// anything else that cannot be read (a folder included) throws
// std::runtime_error("Cannot read tuning file").
std::string ReadTuningFileText(const std::filesystem::path& path);

}  // namespace vantrel
