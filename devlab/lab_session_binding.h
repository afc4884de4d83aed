#pragma once

namespace vantrel {

class GameSession;
struct LabState;

namespace Lab {

// Called by the main loop once per frame before the simulation steps, with
// the running game or null, whether or not the Lab is open. Binds the Lab
// to the game: a different game (told by its serial) or a different world
// seed resets the Lab (closed, no editing, no hitboxes, no specimen, no
// return point). Then a specimen left behind in another space is removed.
void SyncWithSession(LabState& lab, GameSession* game);

// Called once per frame after the simulation steps with the frame's
// elapsed seconds: binds as above, removes the specimens when the player
// changed space, else animates the specimen.
void UpdatePreview(LabState& lab, GameSession* game, float elapsed);

}  // namespace Lab
}  // namespace vantrel
