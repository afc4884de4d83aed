#pragma once

#include <cstdint>
#include <string>

#include "tools/session_monkey/session_monkey.h"

namespace vantrel {

class Player;

// The random player's draws: SplitMix64 from one seed, so a seed gives the
// same choices on every machine.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // 0 .. n-1 (0 for n 0).
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }

private:
    uint64_t state_;
};

// What the player remembers between actions of one world.
struct MonkeyMemory {
    uint64_t seed = 0;
    float playerSpeed = 2.0f;
    bool savedSlot[3] = {false, false, false};  // slots this world saved into
    uint32_t actionsPlayed = 0;                  // in this world
};

// Chooses the next action from what the game shows now: menus and screens
// get their keys, a dead player loads, play gets everything else, each with
// its weight.
MonkeyAction DrawMonkeyAction(MonkeyRandom& random, Player& p, const MonkeyMemory& memory);

// Plays one action through input events, the front end and the game's own
// frames. True when it did what it set out to (a door entered, a blow
// landed); false when the place gave it nothing to do or it was refused,
// which is no failure. `counts` gains the game-wide events it saw (saves,
// loads, journeys, rides across tiles).
struct MonkeyEvents {
    uint64_t savesWritten = 0;
    uint64_t savesLoaded = 0;
    uint64_t journeys = 0;
    uint64_t ridesAcrossTiles = 0;  // rides whose horse crossed a tile border
    uint64_t deathsThenSaves = 0;   // deaths followed by a save attempt from the pause menu
    std::string arrestAnswer;       // how a guard's demand was answered, if one was
    bool rebuildNow = false;  // a save was made: the capture is built back this time
    std::string failure;      // an invariant the action itself found broken
};
// Plays at most `frames` frames (the action then ends where it is, keys
// let go and back in play).
bool PerformMonkeyAction(Player& p, const MonkeyAction& action, MonkeyMemory& memory, MonkeyEvents& events,
                         uint32_t frames);

// A new game of `seed` from the title: NEW GAME, then the creation pages
// with choices drawn from `random`, then the test controls' player speed.
// False when play did not begin.
bool StartMonkeyGame(Player& p, uint64_t seed, MonkeyRandom& random, float playerSpeed);

}  // namespace vantrel
