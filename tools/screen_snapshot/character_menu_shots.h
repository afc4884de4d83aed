#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace vantrel {

// Writes one picture: `draw` draws the 640 x 360 scene, which is presented
// and saved as `out`. False when it could not be written.
using SnapshotWriter = std::function<bool(const std::function<void()>& draw, const std::filesystem::path& out)>;

// screen_snapshot menu SEED OUT_FOLDER: a new game on the whole world of a
// seed with a few items carried, then the character menu as the keys walk
// it: Tab, every sub-page of every page by Right and ], the equipment view,
// an item equipped and one dropped with the message box, the help box, and
// the travel map zoomed onto a marker with the journey confirmation.
bool WriteCharacterMenuShots(const SnapshotWriter& write, uint64_t seed, const std::filesystem::path& runFolder,
                             const std::filesystem::path& folder);

}  // namespace vantrel
