#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class GameSession;

// The developer test-control panel: while open the game keeps running, the
// HUD gives way to it, and the arrow keys change the player's speed
// multiplier and the game clock's speed or hand out a test equipment set.
// One per process (TheTestControlPanel), never saved; row and set survive
// closing. Main thread only.
struct TestControlPanel {
    bool open = false;
    int32_t row = 0;           // 0 Player Speed, 1 Time Speed, 2 equipment set
    int32_t equipmentSet = 0;  // 0..5

    // A key press while open (virtual-key code); every key is taken. Esc
    // closes; auto-repeats do nothing else. Without a game the values and
    // the kit stay untouched.
    void HandleKey(int virtualKey, bool repeat, GameSession* game);
    // The panel in the 1100 x 700 menu space, over the world scene.
    void Draw(const GameSession& game) const;
};

TestControlPanel& TheTestControlPanel();

// The three rows' texts as the panel draws them, the selected one marked.
std::vector<std::string> TestControlRows(const TestControlPanel& panel, const GameSession& game);

// The item ids of test equipment set `set` mod 6.
const std::vector<std::string>& TestEquipmentSet(int32_t set);

// Gives the player every item of the set that the inventory does not hold
// yet, one each; the first refusal ends it silently.
void GiveTestEquipmentSet(GameSession& game, int32_t set);

}  // namespace vantrel
