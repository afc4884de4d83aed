#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class GameSession;
class TuningRegistry;
struct LabState;

namespace Lab {

// The rows of CreatureTuningTypes whose lower-cased name contains the
// lower-cased search text, in row order; every row for an empty search.
std::vector<int32_t> MatchingTypeRows(const std::string& searchText);

// The highest page of eight for `count` entries.
int32_t LastPageOf(size_t count);

// Draws the Lab over the world scene and registers this frame's buttons and
// sliders (the regions of earlier frames are dropped). Nothing while the
// Lab is closed or without a running game.
void DrawWindow(LabState& lab, GameSession* game, TuningRegistry& registry);

}  // namespace Lab
}  // namespace vantrel
