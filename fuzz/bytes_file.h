#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/file_reader.h"

namespace vantrel {

// A FileReader that serves `bytes` as the file at any path, keeping the byte
// limit the way ReadRegularFile does, so a fuzz input runs the reader's own
// handling of long files too.
inline FileReader BytesAsFile(const uint8_t* data, size_t size) {
    return [data, size](const std::filesystem::path&, size_t maxBytes, OverLimit overLimit) {
        FileReadResult result;
        if (size > maxBytes && overLimit == OverLimit::kRefuse) {
            result.status = FileReadStatus::kTooLarge;
            return result;
        }
        result.status = FileReadStatus::kOk;
        result.bytes.assign(reinterpret_cast<const char*>(data), size > maxBytes ? maxBytes : size);
        return result;
    };
}

}  // namespace vantrel
