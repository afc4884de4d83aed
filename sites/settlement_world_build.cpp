/*
 * Connects the macro world to its settlement world: it supplies the build input, finds the
 * installed world, and builds and installs one if there is none.
 */
#include "sites/settlement_world_build.h"

namespace vantrel {

SettlementWorldInput SettlementInputFrom(const MacroWorld& macro) {
    SettlementWorldInput input;
    input.seed = macro.Seed();
    input.version = macro.Version();
    // Holds macro by reference, so the input must not outlive it.
    input.sampleHeight = [&macro](const WorldPosition& p) { return macro.SampleHeight(p); };
    return input;
}

const SettlementWorld* SettlementWorldOf(const MacroWorld& macro) {
    return dynamic_cast<const SettlementWorld*>(macro.Settlements().get());
}

std::shared_ptr<const SettlementWorld> BuildSettlementWorld(MacroWorld& macro, const SettlementWorldInput& layout) {
    if (macro.Settlements()) {
        // An existing world is returned as it is and layout is ignored.
        return std::dynamic_pointer_cast<const SettlementWorld>(macro.Settlements());
    }
    // Built before it is installed, so that its own height samples see the
    // unshaped ground.
    auto world = std::make_shared<const SettlementWorld>(layout);
    macro.ShapeForSettlements(world);
    return world;
}

}  // namespace vantrel
