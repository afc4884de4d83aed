// settlement_map: writes a picture of a settlement seen from above.
//   settlement_map OUT.png SEED [VERSION] [INDEX] [PIXELS_PER_UNIT]
//   settlement_map --census FIRST_SEED COUNT [VERSION]   (builds and checks many seeds)

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_digest.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"
#include "tools/settlement_map/settlement_drawing.h"

namespace {

// Fills the fields that every demo site needs. The road node is put on the site's own centre, so
// roads and settlement share one point. `owner` is a position in the site list and not an id, with
// -1 for a site that has no owner.
vantrel::SettlementSiteInput Site(uint64_t id, int32_t kind, double x, double z, const char* name, int32_t owner,
                                  int32_t faction) {
    vantrel::SettlementSiteInput site;
    site.id = id;
    site.kind = kind;
    site.position = vantrel::PositionAtWorld(x, z, 0.0f);
    site.roadNode = site.position;
    site.ownerIndex = owner;
    site.factionIndex = faction;
    site.name = name;
    return site;
}

// A demonstration layout: a city, a village and a castle inland, and a
// harbour city with a fishing village on the coast.
vantrel::SettlementWorldInput DemoInput(uint64_t seed) {
    vantrel::SettlementWorldInput input;
    input.seed = seed;
    // The demo input carries its own version, so the VERSION argument has an effect on generated
    // worlds only.
    input.version = 5;
    // Flat land, with the sea north of z = 2100 for the harbour city.
    input.sampleHeight = [](const vantrel::WorldPosition& p) { return p.WorldZ() > 2100.0 ? -6.0f : 9.0f; };
    // The order of these calls matters because owners are given by list position: owner 0 is Demo
    // City (id 1) and owner 3 is Demo Harbour (id 4). A site inserted in front of them would shift
    // those numbers.
    input.sites.push_back(Site(1, vantrel::kSiteCity, 0.0, 0.0, "Demo City", -1, 0));
    input.sites.push_back(Site(2, vantrel::kSiteVillage, 600.0, 0.0, "Demo Village", 0, 0));
    input.sites.push_back(Site(3, vantrel::kSiteCastle, 0.0, 700.0, "Demo Keep", 0, 0));
    input.sites.push_back(Site(4, vantrel::kSiteCity, 0.0, 2000.0, "Demo Harbour", -1, 1));
    // `back()` is the site pushed just above, so this line must stay directly after its push. With
    // the shore at z = 2100, the harbour city's centre lies 100 units from the sea and the fishing
    // village's 60.
    input.sites.back().waterfrontSide = 1;
    input.sites.push_back(Site(5, vantrel::kSiteVillage, 700.0, 2040.0, "Demo Fishers", 3, 1));
    input.sites.back().waterfrontSide = 1;
    return input;
}

}  // namespace

// Builds the settlements of `count` seeds from `first`, each twice, and says
// for each whether every city was built (with a digest of both builds) or
// which message stopped the world build.
int Census(uint64_t first, uint64_t count, int32_t version) {
    // Each seed ends in exactly one of `built`, `failed` or `layoutFailed`. `mismatched` is a
    // subset of `built`, so the four printed numbers do not add up to the number of seeds.
    int built = 0, failed = 0, layoutFailed = 0, mismatched = 0;
    for (uint64_t seed = first; seed < first + count; ++seed) {
        vantrel::MacroWorld macro(seed, version, false);
        std::unique_ptr<vantrel::WorldSites> layout;
        // The layout has a try block of its own so that a seed without a civilisation layout is
        // counted apart from one whose settlements fail. The pointer is declared outside the block
        // because both settlement builds below still need it.
        try {
            layout = std::make_unique<vantrel::WorldSites>(macro, vantrel::CivilisationCounts{});
        } catch (const std::exception& error) {
            std::printf("seed %llu: no civilisation layout: %s\n", static_cast<unsigned long long>(seed), error.what());
            ++layoutFailed;
            continue;
        }
        try {
            // Both builds read the same macro world and the same layout, so a difference between
            // them comes from the settlement build. The layout itself is made once and is not
            // tested for repeatability here.
            const vantrel::SettlementWorld a(macro, *layout);
            const vantrel::SettlementWorld b(macro, *layout);
            const uint64_t digest = vantrel::SettlementWorldDigest(a);
            const bool same = digest == vantrel::SettlementWorldDigest(b);
            int cities = 0, walkGrids = 0;
            for (const vantrel::Settlement& s : a.settlements) {
                cities += s.IsCity();
                // A city counts only when it has both a walk grid and yards. When this number is
                // below the city count, some city lacks one of the two.
                walkGrids += s.IsCity() && !s.walkGrid.empty() && !s.yards.empty();
            }
            std::printf("seed %llu: %zu settlements, %d cities (%d with walk grid and yards), %zu buildings, "
                        "%zu warnings, digest %016llx%s\n",
                        static_cast<unsigned long long>(seed), a.settlements.size(), cities, walkGrids,
                        a.buildings.size(), a.warnings.size(), static_cast<unsigned long long>(digest),
                        same ? "" : " (SECOND BUILD DIFFERS)");
            ++built;
            mismatched += !same;
        } catch (const std::exception& error) {
            std::printf("seed %llu: %s\n", static_cast<unsigned long long>(seed), error.what());
            ++failed;
        }
    }
    std::printf("%d built, %d stopped by a settlement message, %d without a layout, %d not deterministic\n", built,
                failed, layoutFailed, mismatched);
    // Only a differing second build makes the exit status 1. A run in which some seeds stopped
    // with a message still returns 0, so a script has to read the summary line to notice those.
    return mismatched == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--census") {
        // Base 0 lets the seeds be written in decimal or with a 0x prefix.
        return Census(std::strtoull(argv[2], nullptr, 0), std::strtoull(argv[3], nullptr, 0),
                      argc > 4 ? std::atoi(argv[4]) : 5);
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: settlement_map OUT.png SEED [VERSION] [INDEX] [PIXELS_PER_UNIT]\n"
                     "       settlement_map --census FIRST_SEED COUNT [VERSION]\n"
                     "  SEED   world seed (decimal or 0x hex), or \"demo\" for a small layout on flat ground\n"
                     "  INDEX  settlement to draw (default 0, the first city)\n");
        return 2;
    }
    // The word is tested before any number is parsed, since strtoull would turn "demo" into 0.
    const bool demo = std::string(argv[2]) == "demo";
    const uint64_t seed = demo ? 1 : std::strtoull(argv[2], nullptr, 0);
    const int32_t version = argc > 3 ? std::atoi(argv[3]) : 5;
    const size_t index = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 0;
    // At the default of 4 pixels to a unit, an inland city, drawn 280 units across, gives a
    // picture 1120 pixels square.
    const double scale = argc > 5 ? std::atof(argv[5]) : 4.0;
    try {
        // Stays null for the demo, which takes its heights from the sampler in DemoInput. It is
        // declared before `world`, so it is destroyed after it.
        std::unique_ptr<vantrel::MacroWorld> macro;
        std::shared_ptr<const vantrel::SettlementWorld> world;
        if (demo) {
            world = std::make_shared<const vantrel::SettlementWorld>(DemoInput(seed));
        } else {
            macro = std::make_unique<vantrel::MacroWorld>(seed, version, false);
            const vantrel::WorldSites layout(*macro, vantrel::CivilisationCounts{});
            world = vantrel::BuildSettlementWorld(*macro, layout);
        }
        // DrawSettlement indexes the list without a check of its own, so the range has to be
        // tested here. A negative INDEX wraps to a huge unsigned value in strtoull and is turned
        // away by the same test.
        if (index >= world->settlements.size()) {
            std::fprintf(stderr, "settlement_map: no settlement %zu\n", index);
            return 1;
        }
        const vantrel::tools::Picture picture = vantrel::tools::DrawSettlement(*world, index, scale);
        if (!vantrel::tools::WritePng(picture, argv[1])) {
            std::fprintf(stderr, "settlement_map: cannot write %s\n", argv[1]);
            return 1;
        }
        std::printf("%s: %s, %zu buildings\n", argv[1], world->settlements[index].name.c_str(),
                    world->settlements[index].buildingIndices.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settlement_map: %s\n", error.what());
        return 1;
    }
    return 0;
}
