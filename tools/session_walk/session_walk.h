#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

// A scripted walk through a newly built world, stepped as the game steps it:
// 0.05 s session steps, the tile-preparation worker running, at most one
// prepared tile committed after each step. The player runs a square of four
// legs, then mounts a horse of their own and rides the same square; kept alive
// (health refilled each step) so that the walk goes on whatever it meets.
struct SessionWalkOptions {
    uint64_t seed = 1;
    double minutes = 10.0;  // game steps of 0.05 s, 1200 a minute
    // Hold each step to real time, as the frame loop does, so that the
    // worker prepares tiles at the pace of play; otherwise run flat out.
    bool paced = true;
    // One line per minute of walking (and at the start and end); may be empty.
    std::function<void(const std::string&)> print;
};

struct SessionWalkReport {
    uint64_t steps = 0;
    uint64_t commits = 0;          // prepared tiles made resident
    uint64_t heldBackSteps = 0;    // steps the player waited at an unready tile
    uint64_t tilesVisited = 0;     // distinct tiles the player stood on
    uint64_t exceptions = 0;       // thrown by a step or a commit
    uint64_t orphans = 0;          // live outdoor entities nothing accounts for, at the worst check
    uint64_t staleItems = 0;       // shown world items whose entity is gone or on no tile
    uint64_t creaturesSpawned = 0;  // tracked outdoor creatures seen, over the walk
    bool rode = false;              // the second square was ridden
    size_t maxEntities = 0;
    double rssStartMiB = 0.0;  // after the first minute
    double rssEndMiB = 0.0;
    double rssPeakMiB = 0.0;
    // The item laid down at the start: still recorded, its tile resident at
    // the end, and shown.
    bool droppedItemKept = false;
    bool droppedItemTileResident = false;
    bool droppedItemShown = false;
    std::vector<std::string> errors;  // the first few exception messages

    // No exception, no orphan, no stale item, the start item kept and shown
    // exactly while its tile is resident, and memory flat: the resident size
    // grew by less than 64 MiB after the first minute.
    bool Clean() const;
};

// Builds the world of `seed` as a new game and walks it. Throws what the
// world build throws (a seed whose layout fails).
SessionWalkReport RunSessionWalk(const SessionWalkOptions& options);

}  // namespace vantrel
