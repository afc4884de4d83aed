// A sky sprite file on any bytes: the reader gives back exactly the file
// when it holds size x size x 4 bytes, and otherwise refuses it as
// "Missing sky sprite: <name>", for the cloud size and both star sizes.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/memory_file.h"
#include "render/sky/sky_sprites.h"

using namespace vantrel;

namespace {

// A folder whose "sprite.rgba" leads to the fuzz input.
struct SpriteFolder {
    MemoryFile file;
    std::filesystem::path folder;
    SpriteFolder() {
        char pattern[] = "/tmp/vantrel_fuzz_sky_XXXXXX";
        if (::mkdtemp(pattern) == nullptr) __builtin_trap();
        folder = pattern;
        std::filesystem::create_symlink(file.Path(), folder / "sprite.rgba");
    }
    ~SpriteFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SpriteFolder sprites;
    if (!sprites.file.Hold(data, size)) return 0;
    for (int side : {kCloudSpriteSize, 16, 32}) {
        const size_t expected = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
        try {
            const std::vector<uint8_t> pixels = ReadSkySprite(sprites.folder, "sprite", side);
            if (size != expected || pixels.size() != expected || std::memcmp(pixels.data(), data, size) != 0)
                __builtin_trap();
        } catch (const std::runtime_error& e) {
            if (size == expected || std::string(e.what()) != "Missing sky sprite: sprite") __builtin_trap();
        }
    }
    return 0;
}
