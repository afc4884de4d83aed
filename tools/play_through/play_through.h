#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

class Player;

struct PlayThroughOptions {
    std::filesystem::path runFolder;  // the build's run folder (data, art, font)
    std::filesystem::path outFolder;  // pictures, the private run folder, saves and logs
    uint64_t seed = 20261215;
    // The distant-terrain level written to the run's graphics.hm (0 off, 1
    // balanced, 2 full); -1 leaves the game's own default.
    int graphicsLevel = -1;
    // The steps 07 to 13 to play (by number); empty plays them all. Steps
    // 01 to 06 and the save, quit and load at the end always run.
    std::vector<int> steps;
    // The developer test controls' "Player Speed" (F3, 1 to 10) set by their
    // own keys before the steps 07 to 13: walking a town at 1 takes minutes
    // of real time. Riding is not sped up.
    float playerSpeed = 1.0f;
    // Each step's line as it finishes.
    std::function<void(const std::string&)> report;
    // Above 0: every frame carries exactly this much game time, however
    // long it took (tools that replay many actions: the same game time
    // whatever the machine, and on a slow build fewer frames for it).
    double frameSeconds = 0.0;
    // A picture of the window at every failed check (tools that use the
    // player's helpers for goals they may miss turn it off).
    bool picturesOfFailures = true;
    // Played instead of the play-through's own steps, in the same run
    // folder, window and log reading (tools with a script of their own).
    std::function<void(Player&)> script;
};

struct PlayThroughResult {
    std::vector<std::string> failures;   // one line per failed check
    std::vector<std::string> logErrors;  // log lines that name an error
    size_t logLines = 0;                 // log lines read
    double worldSeconds = 0.0;           // NEW GAME to the character's name page
    bool Passed() const { return failures.empty() && logErrors.empty(); }
};

// Plays the game the way a player does, through SDL input events pushed into
// the real window's queue and the game's own frame loop: the title, a new
// game of `seed`, character creation, the first town, walking, turning and
// drawing the weapon, a townsperson's talk, a shop's trade, the inn's work
// and the journal, the stable's horse and a ride across tiles, a wolf, a
// cave and an inn's bed (the last two reached by the Developer Lab's
// teleports), then saving, quitting to the main menu and loading the save
// again, which must give the same game. Takes a picture after every step and
// reads every line of the game's logs at the end. Needs a display; runs on
// the calling (main) thread and starts and stops the game shell itself.
PlayThroughResult RunPlayThrough(const PlayThroughOptions& options);

}  // namespace vantrel
