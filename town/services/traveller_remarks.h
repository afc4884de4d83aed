#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace vantrel {

// What one conversation remembers of the remarks it gave, so that a partner
// does not repeat themselves: emptied when a conversation starts and ends.
struct RemarkMemory {
    static constexpr size_t kRecentLimit = 12;

    uint64_t count = 0;              // remarks given in this conversation
    std::deque<std::string> recent;  // oldest first, at most kRecentLimit

    void Clear() {
        count = 0;
        recent.clear();
    }
};

inline constexpr size_t kTravellerRemarkCount = 80;

// Remark `index` of the fixed table (taken modulo its size).
const char* TravellerRemark(size_t index);

// The next "rumors" answer of a partner in this world: seeded by the world,
// the partner and how many remarks the conversation has had, skipping the
// ones still in the recent queue. Counts the remark and remembers it.
std::string PickTravellerRemark(uint64_t worldSeed, uint64_t partnerId, RemarkMemory& memory);

}  // namespace vantrel
