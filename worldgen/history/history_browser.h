#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "worldgen/history/world_history.h"

namespace vantrel {

// The history screen's cursor over a WorldHistory: which kind of entity is
// listed, which of them is selected, and which events are shown from where.
// Owned by the screen controller; the screen changes kind, category,
// minImportance and filterByEntity itself.
struct HistoryBrowser {
    uint8_t filterByEntity = 0;        // show only the events of the selected entity
    int32_t kind = kHistoryContinent;  // HistoryEntityKind listed
    int32_t category = kCategoryAll;
    int32_t minImportance = 1;  // 1..5
    uint64_t selected = 0;      // taken modulo the list's length
    uint64_t eventScroll = 0;   // first event shown
    uint64_t detailScroll = 0;  // changed only by the screen

    // The entities of the browser's kind (Independent / Inn also takes guilds
    // and temples without a main faction), by display name as bytes, then by ref.
    std::vector<HistoryEntityRef> ListEntities(const WorldHistory& history) const;
    // Nothing for an empty list.
    std::optional<HistoryEntityRef> SelectedEntity(const WorldHistory& history) const;
    // Indices into the history's events; empty when filtering by an entity and none is selected.
    std::vector<size_t> ListEvents(const WorldHistory& history) const;
    // Steps the selection round the list (either end wraps) and shows the first event.
    void MoveSelection(const WorldHistory& history, int64_t delta);
    // Scrolls the event list, stopping at its first and last event.
    void ScrollEvents(const WorldHistory& history, int64_t delta);
};

}  // namespace vantrel
