#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct FrontEndState;

// The in-game screens drawn over the dimmed world without a conversation
// partner (in play: the bed and the container), in the 1100 x 700 menu space:
// the dialogue layout for the conversation, inn, bed and training screens,
// the work-offer layout, the two columns of trade and containers, and a plain
// list for any other screen. Registers the rows' and buttons' regions.
void DrawInGameScreenOverlay(FrontEndState& state);

// The partner's reply as the dialogue layout shows it: at most four lines
// of at most 105 characters, each broken at the last space at or before
// position 105 (hard when there is none, or only at position 0), the
// leading spaces of the rest dropped. A line feed also ends a line.
std::vector<std::string> OverlayReplyLines(std::string_view text);

// A line cut into pieces of exactly `width` characters (the last may be
// shorter); an empty line is one empty piece.
std::vector<std::string> FixedWidthPieces(std::string_view line, size_t width);

}  // namespace vantrel
