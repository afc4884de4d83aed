#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class GameSession;
class ItemRegistry;
class ObjectDefinitionRegistry;

// The invariants the random player checks after every action, each read
// off the running game between two frames. Each returns the empty string
// when the invariant holds, else what breaks it (one line, the first few
// offenders named).

// The outdoor World's live entities against their owners: each belongs,
// itself or through its parents, to a resident tile's list, a site map or
// one of the session's own (the player, horses, tracked creatures and
// townspeople, guards on their way, the ally, campsites); projectiles and
// previews (EntityType::Other) live on their own. No owner names an entity
// that is not live, no entity is listed by two tiles or sites, and no
// creature, townsperson, world item, horse or site has two live bodies.
// Shown world items lie on their record's resident tile. Inside, the
// interior's World is checked for the same duplicates and for its tracked
// actors being live.
std::string CheckEntityAccounts(const GameSession& game);

// Right after the player changed space (entered or left a building or a
// dungeon) within one game: nothing of the old space's going on follows:
// no arrow or bolt of the player's flies in the outdoor World or the new
// one, no cast waits to release its bolt, the spirit ally is gone.
std::string CheckSpaceChange(const GameSession& game);

// The player's body within the space it is in: inside a building or a
// dungeon, over its floor plan, its feet not below the lowest floor and its
// top not above the ceiling (InteriorSpace::HoldsBody); outdoors, its feet
// not under the ground.
std::string CheckBodyInSpace(const GameSession& game);

// The resident tiles against the wanted tiles of the player's position,
// both as sets; "" when they agree.
std::string CheckResidency(const GameSession& game);

// What a capture of the running game went through: serialised, parsed and
// validated, serialised again to the same bytes, its player's spot kept as
// it is by the loader's own placement check (GameSession::
// JudgeSavedPlayerSpot), and optionally built into a new session whose own
// capture serialises to the same bytes again.
struct CaptureCheck {
    std::string failure;  // empty when every stage passed
    bool rebuilt = false;
    size_t bytes = 0;
    double rebuildSeconds = 0.0;
};
CaptureCheck CheckCapture(GameSession& game, const ObjectDefinitionRegistry& objects, const ItemRegistry& items,
                          bool rebuild);

// The resident set size of this process in MiB (0 when unknown).
double ResidentMemoryMiB();

// What the allocator has handed out and not had back, in MiB: unlike the
// resident size it falls again when memory is freed, so the peak of a
// journey or a load (two games alive for a moment) does not stay in it.
double LiveHeapMiB();

}  // namespace vantrel
