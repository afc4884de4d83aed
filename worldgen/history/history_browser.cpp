/*
 * Answers the history screen's questions about its cursor, reading the lists afresh from the
 * history on each call and caching nothing. ListEntities supplies the order that SelectedEntity
 * indexes, and SelectedEntity supplies the filter for ListEvents. MoveSelection and ScrollEvents
 * are the two that write cursor fields, and both measure the current list first.
 */
#include "worldgen/history/history_browser.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vantrel {

std::vector<HistoryEntityRef> HistoryBrowser::ListEntities(const WorldHistory& history) const {
    std::vector<std::pair<std::string, HistoryEntityRef>> named;
    for (const auto& [ref, e] : history.Entities()) {
        // A factionless guild or temple is listed here as well as under its own kind.
        const bool independentInstitution = kind == kHistoryIndependent &&
                                            (ref.kind == kHistoryGuild || ref.kind == kHistoryTemple) &&
                                            e.mainFaction == 0;
        if (ref.kind == kind || independentInstitution) named.emplace_back(history.DisplayName(ref), ref);
    }
    // std::string compares as unsigned bytes, a prefix first; equal names fall back to the ref.
    std::sort(named.begin(), named.end());
    std::vector<HistoryEntityRef> refs;
    refs.reserve(named.size());
    for (const auto& entry : named) refs.push_back(entry.second);
    return refs;
}

std::optional<HistoryEntityRef> HistoryBrowser::SelectedEntity(const WorldHistory& history) const {
    const std::vector<HistoryEntityRef> list = ListEntities(history);
    if (list.empty()) return std::nullopt;
    // A position left over from a longer list still lands on an entry: 7 in a list of 3 selects
    // index 1.
    return list[selected % list.size()];
}

std::vector<size_t> HistoryBrowser::ListEvents(const WorldHistory& history) const {
    if (filterByEntity == 0) return history.EventsOf(std::nullopt, category, minImportance);
    const std::optional<HistoryEntityRef> entity = SelectedEntity(history);
    if (!entity) return {};
    return history.EventsOf(entity, category, minImportance);
}

void HistoryBrowser::MoveSelection(const WorldHistory& history, int64_t delta) {
    const uint64_t length = ListEntities(history).size();
    if (length != 0) {
        // Adding 1 before negating keeps the lowest int64_t from overflowing. With length 5, delta
        // -2 becomes a step of 3 forward, so index 1 moves to 4.
        const uint64_t step = delta >= 0 ? static_cast<uint64_t>(delta) % length
                                         : length - (static_cast<uint64_t>(-(delta + 1)) + 1) % length;
        // Both terms are reduced first so the sum cannot wrap.
        selected = (selected % length + step) % length;
    }
    eventScroll = 0;
}

void HistoryBrowser::ScrollEvents(const WorldHistory& history, int64_t delta) {
    const uint64_t length = ListEvents(history).size();
    if (length == 0) {
        eventScroll = 0;
        return;
    }
    uint64_t scroll = eventScroll;
    if (delta >= 0) {
        const uint64_t up = static_cast<uint64_t>(delta);
        // Saturates instead of wrapping, so a huge delta ends at the last event.
        scroll = scroll > UINT64_MAX - up ? UINT64_MAX : scroll + up;
    } else {
        const uint64_t down = static_cast<uint64_t>(-(delta + 1)) + 1;
        scroll = scroll > down ? scroll - down : 0;
    }
    eventScroll = std::min(scroll, length - 1);
}

}  // namespace vantrel
