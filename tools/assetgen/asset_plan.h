#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

struct PlanOptions {
    // Only what start-up loads, with the two civilian sets as the only
    // characters and no sound: the small tree the tests load.
    bool startupOnly = false;
    bool music = true;
};

// One unit of work: writes one or more files below the output folder.
struct AssetJob {
    std::string label;
    std::function<void(const std::filesystem::path& root)> write;
};

// Every file the game reads beside the executable, named from the game's own
// tables (texture-pack manifest, decoration and cave catalogues, effect
// table, sky sets, character sets), as independent jobs in a fixed order.
// `palette` must outlive the jobs.
std::vector<AssetJob> PlanAssets(const Palette& palette, const PlanOptions& options);

// Writes `bytes` to root / relative, creating folders; throws on failure.
void WriteBytes(const std::filesystem::path& root, const std::string& relative, const std::vector<uint8_t>& bytes);

}  // namespace vantrel::assetgen
