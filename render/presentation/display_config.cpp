/*
 * Gets the palette path from the first line of the display file. The file reader fetches a bounded
 * start of the file and hands the bytes to the line parser, and both fail with the same message.
 */
#include "render/presentation/display_config.h"

#include <stdexcept>

#include "platform/fs/read_file.h"

namespace vantrel {
namespace {

[[noreturn]] void MissingConfiguration() {
    throw std::runtime_error("Missing palette path configuration: data/display.hm");
}

}  // namespace

std::string PalettePathLine(std::string_view bytes) {
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    if (line.size() > kDisplayLineLimit) MissingConfiguration();
    // The carriage return goes first: a line of only "\r" is empty too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) MissingConfiguration();
    return std::string(line);
}

std::string ReadPalettePathLine(const std::filesystem::path& displayFile) {
    // The one byte past the limit lets the parser notice an over-long line.
    const FileReadResult file = ReadRegularFile(displayFile, kDisplayLineLimit + 1, OverLimit::kReadStart);
    if (file.status != FileReadStatus::kOk) MissingConfiguration();
    return PalettePathLine(file.bytes);
}

}  // namespace vantrel
