#pragma once

#include <vector>

namespace vantrel {

// One named world texture read from a PNG at start-up.
struct TexturePackEntry {
    const char* alias;  // "pack/<name>" or "underwater/<animation>/<frame 0-7>"
    const char* path;   // PNG below the executable's folder, "/" separated
    bool clamp;         // drawn once across a face (GL_CLAMP) instead of repeated
};

// The 434 rows in load order: 242 pack textures, then 24 underwater animations
// of 8 frames. Built on first call, never changed; rows and their texts stay
// valid until the program ends. Safe to call from any thread.
const std::vector<TexturePackEntry>& TexturePackManifest();

}  // namespace vantrel
