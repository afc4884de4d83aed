#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// One thing the random player does, as it is recorded and replayed: a name
// and two numbers drawn when it was chosen (what each means is the action's
// own: a heading, a count of frames, which of several candidates). The
// player reads the game only to aim what the action names, so the same list
// played on the same seed asks the same of the game.
struct MonkeyAction {
    std::string name;
    uint32_t a = 0;
    uint32_t b = 0;

    // "name a b".
    std::string Text() const;
    // The inverse of Text; nullopt for a line that is not one.
    static std::optional<MonkeyAction> Parse(const std::string& line);
};

// The names of every action the player can choose, in the order they are
// listed (the draw's weights follow the same order).
const std::vector<std::string>& MonkeyActionNames();

struct SessionMonkeyOptions {
    std::filesystem::path runFolder;  // the build's run folder (data, art, font)
    std::filesystem::path outFolder;  // the private run folder, saves, logs and replay files
    std::vector<uint64_t> seeds{20261215};
    // Actions played on each seed's world before the next seed's new game.
    uint32_t actionsPerSeed = 1000;
    // When above 0: the seeds are played in turn, again and again (each
    // round with new draws), until this much real time has passed; a seed's
    // world still ends after actionsPerSeed actions.
    double minutes = 0.0;
    // The distant-terrain level written to the run's graphics.hm (0 off, 1
    // balanced, 2 full).
    int graphicsLevel = 0;
    // Every this many actions the capture is also built back into a whole
    // session (a world build) whose own capture must be the same bytes; 0
    // only at saves. Every capture is always serialised, parsed and
    // validated.
    uint32_t rebuildEvery = 25;
    // Every frame carries exactly this much game time (the frame loop cuts
    // it into steps of at most 0.05 s), whatever the machine's speed.
    double frameSeconds = 0.1;
    // The most frames one action may take; a walk that has not arrived by
    // then ends there (keys let go, back to play).
    uint32_t framesPerAction = 300;
    // The developer test controls' player speed, set after each new game.
    float playerSpeed = 2.0f;
    // Memory is the live heap (LiveHeapMiB), not the resident size, which
    // keeps the high-water mark of every load. Within one world it may grow
    // by this much above what it was once the new game's tiles settled: a
    // journey or a walk brings other places into view, whose tiles, site
    // maps and townspeople are as many again as the first ones.
    double memoryGrowthMiB = 384.0;
    // A later new game of a seed already played (the next round of a timed
    // run, or a seed listed twice) settles with at most this much more live
    // heap than its first did: what a world leaves behind when it ends adds
    // up from world to world.
    double memoryLeakMiB = 64.0;
    // The names of the first actions of the first world, in order (their
    // numbers are drawn as usual): a short run sure to cross spaces, save
    // and load.
    std::vector<std::string> opening;
    // Replays this list on the first seed instead of drawing actions.
    std::vector<MonkeyAction> replay;
    // Each line of the account (seed starts, a line every so many actions,
    // failures); may be empty.
    std::function<void(const std::string&)> print;
    // Also prints every action and what came of it.
    bool verbose = false;
    // After a failure the world plays on (each kind of failure told once)
    // instead of ending: to find what else breaks while a known fault is
    // still open.
    bool keepGoing = false;
};

// An invariant broken after an action: where, what, and how to see it again.
struct MonkeyFailure {
    uint64_t seed = 0;
    size_t actionIndex = 0;  // of the seed's list; the failing action is the last of `actions`
    std::string what;
    std::vector<MonkeyAction> actions;  // from the new game up to the failing action
    std::filesystem::path replayFile;   // the same list, for --replay
};

struct SessionMonkeyReport {
    uint64_t actions = 0;
    uint64_t frames = 0;
    uint64_t worlds = 0;            // new games started
    uint64_t capturesChecked = 0;   // serialised, parsed, validated, serialised again to the same bytes
    uint64_t capturesRebuilt = 0;   // ... and built back into a session whose capture is the same bytes
    uint64_t savesWritten = 0;      // through the pause menu into a slot
    uint64_t savesLoaded = 0;       // from a slot through the menus
    uint64_t spacesChanged = 0;     // the player's space (outdoors, a building, a dungeon) or game changed
    uint64_t journeys = 0;          // a journey's new game replaced the running one
    uint64_t deathsThenSaves = 0;   // the player killed, then SAVE GAME tried (and refused)
    uint64_t ridesAcrossTiles = 0;  // rides on the horse that crossed a tile border
    uint64_t tilesCommitted = 0;    // resident tiles seen arriving
    std::map<std::string, uint64_t> actionCounts;  // by name
    std::map<std::string, uint64_t> achieved;      // actions that did what they set out to, by name
    std::map<std::string, uint64_t> arrestsAnswered;    // a guard's demand answered, by the answer
    std::map<std::string, uint64_t> arrestsAsAnswered;  // ... and the game did what the answer asks
    std::vector<MonkeyFailure> failures;
    std::vector<std::string> notes;  // log lines naming an error that broke no invariant, the first few
    double seconds = 0.0;
    double mainThreadSeconds = 0.0;  // CPU time of the thread that played
    double rssEndMiB = 0.0;
    double rssPeakMiB = 0.0;
    double heapEndMiB = 0.0;
    double heapPeakMiB = 0.0;  // after an action
    // Of every seed, the live heap once each of its new games settled, in
    // the order played.
    std::map<uint64_t, std::vector<double>> heapAtNewGameMiB;
    bool Passed() const { return failures.empty(); }
};

// Plays the game the way a player does, with random choices: the real game
// shell in a hidden window (its frame loop streams tiles with the worker and
// the two-frame texture upload, steps the session and draws), input events
// into SDL's queue, and the front end's own screens. For each seed a new
// game, then actions drawn from a generator seeded by the seed; after every
// action the invariants:
//  - no frame or event failed (the log's "GAMEPLAY ERROR");
//  - every live entity of the outdoor World belongs to a resident tile, a
//    site map or the session's own lists, no list names a dead or retired
//    entity, no entity is listed twice, no actor, item, horse or site has
//    two bodies; inside, the same of the interior's actors;
//  - after every frame, the player's body lies within its space: over a
//    building's or dungeon's floor plan and between its lowest floor and
//    its ceiling, or outdoors not under the ground;
//  - outdoors in play, the resident tiles settle to the wanted tiles (let
//    settle after every third action and before every rebuild); between
//    any two frames no tile still wanted stops being resident, and live
//    streaming keeps no tile it does not want;
//  - the capture serialises, parses and validates, the loader's own
//    placement check keeps its player where it is, and (every rebuildEvery
//    actions and at every save) it builds a session whose own capture is
//    the same bytes;
//  - a dead player's SAVE GAME is refused and leaves the slot as it was;
//  - the live heap stays within memoryGrowthMiB of the world's start, and
//    a later new game of the same seed starts within memoryLeakMiB of the
//    first.
// A failure ends that seed's world (the next seed starts a new game) and is
// reported with its list of actions, which is also written to a replay file
// in the out folder. Needs a display; starts and stops the game shell on the
// calling (main) thread.
SessionMonkeyReport RunSessionMonkey(const SessionMonkeyOptions& options);

// Reads a replay file: "seed N" then one action a line. False with the
// reason in `error`.
bool ReadMonkeyReplay(const std::filesystem::path& file, uint64_t& seed, std::vector<MonkeyAction>& actions,
                      std::string& error);

}  // namespace vantrel
