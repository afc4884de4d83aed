// dungeon_map: prints each level of a generated dungeon as text, or checks
// many generated sites of every kind and version.
//
//   dungeon_map [--seed N] [--kind 0-3] [--size 0-2] [--version 1-3] [--site N]
//   dungeon_map --check N [--seed N]
//
// Map legend: '.' floor, '#' wall, 'E' entrance, 'T' terminal chamber, 'v' lift down,
// '^' lift up, '$' treasure, 'c' creature, '*' main-path module centre.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_geometry.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"

namespace vantrel {
namespace {

// Draws dungeon sites from a seed, generates their layouts, and either prints one as character
// maps or runs a batch through validation. Both modes take the same path: MakeSite turns a seed
// and a site number into a site, GenerateDungeonLayout builds the layout, and LayoutDigest folds
// it into 64 bits through the Mix overloads. PrintLevels paints each level in layers, so later
// layers overwrite earlier ones. Check instead folds the layout digests into one per version and
// kind, then into a total, so two runs with the same arguments can be compared by their last line.
uint64_t Mix(uint64_t h, uint64_t v) { return HashMix64(h ^ v); }
// Hashes the float's bit pattern, not its value, so even the smallest change alters the digest;
// 0.0 and -0.0 also count as different.
uint64_t Mix(uint64_t h, float v) { return Mix(h, static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
// Goes through uint32_t so that a negative number is not sign-extended: -1 is mixed in as
// 0x00000000ffffffff.
uint64_t Mix(uint64_t h, int32_t v) { return Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(v))); }

// Order-sensitive digest of everything a layout holds.
uint64_t LayoutDigest(const DungeonLayout& l) {
    // Each Mix hashes the running value together with the next field, so adding, dropping or
    // reordering a field here changes the digests of unchanged layouts, and they no longer compare
    // with earlier output.
    uint64_t h = Mix(Mix(Mix(0, l.version), l.siteId), l.seed);
    h = Mix(Mix(Mix(Mix(Mix(h, l.style), l.levelCount), l.tail), l.deadEndCount), l.loopCount);
    for (const DungeonModule& m : l.modules) {
        h = Mix(Mix(Mix(Mix(h, m.id), static_cast<int32_t>(m.kind)), m.x), m.y);
        h = Mix(Mix(Mix(Mix(Mix(Mix(h, m.z), m.rotation), m.level), m.depth), m.height), m.room ? 1 : 0);
        h = Mix(h, m.onMainPath ? 1 : 0);
        for (const FloorRect& r : m.floorRects) h = Mix(Mix(Mix(Mix(h, r.minX), r.minZ), r.maxX), r.maxZ);
        for (const DungeonSocket& s : m.sockets) {
            h = Mix(Mix(Mix(Mix(h, s.x), s.y), s.z), s.direction);
            h = Mix(Mix(Mix(Mix(h, s.width), s.height), static_cast<int32_t>(s.connector)), s.target);
        }
    }
    for (const DungeonLayoutCell& c : l.cells) h = Mix(Mix(Mix(Mix(Mix(h, c.x), c.z), c.level), c.module), c.height);
    for (int32_t i : l.mainPath) h = Mix(h, i);
    return h;
}

// The site number is hashed before it meets the seed, so neighbouring numbers give unrelated ids,
// and the same seed and number repeat the same id. A negative kind or size keeps the default
// weights of the limits.
DungeonSite MakeSite(uint64_t seed, uint64_t n, int32_t kind, int32_t size, int32_t version) {
    DungeonPlacementLimits limits;
    limits.layoutVersion = version;
    // One weight of 1 among zeros leaves the draw a single choice: kind 2 gives {0, 0, 1, 0}.
    if (kind >= 0) limits.kindWeights = {kind == 0, kind == 1, kind == 2, kind == 3};
    if (size >= 0) limits.sizeWeights = {size == 0, size == 1, size == 2};
    return DrawDungeonSite(HashMix64(seed ^ HashMix64(n)), seed, limits);
}

void PrintLevels(const DungeonLayout& layout) {
    // These three lists cover the whole dungeon, so they are built once and filtered for each
    // level inside the loop.
    const std::vector<TreasureSpot> treasure = TreasureSpots(layout, 0.55f);
    const std::vector<CreatureSpawnRecord> creatures = DungeonCreatureSpawns(layout);
    const std::vector<DungeonGeometryPart> parts = layout.BuildGeometry();
    for (int32_t level = 0; level < layout.levelCount; ++level) {
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const DungeonModule& m : layout.modules) {
            if (m.level != level) continue;
            // The farthest side of any floor rectangle, at least 10, is used along both axes, so
            // the square still covers the module if a quarter turn swaps x and z. A rectangle of x
            // -4..14, z -6..6 gives 14, and a module at x 100 then spans 86..114.
            float reach = 10.0f;
            for (const FloorRect& r : m.floorRects)
                reach = std::max({reach, std::fabs(r.minX), std::fabs(r.maxX), std::fabs(r.minZ), std::fabs(r.maxZ)});
            minX = std::min(minX, m.x - reach);
            maxX = std::max(maxX, m.x + reach);
            minZ = std::min(minZ, m.z - reach);
            maxZ = std::max(maxZ, m.z + reach);
        }
        // Levels are stacked downwards; the sample height lies half a unit above the level's base.
        const float y = -kDungeonLevelSpacing * static_cast<float>(level) + 0.5f;
        // The extra column keeps a point exactly on maxX inside the grid: 86..114 gives 29
        // columns, and x 114 falls in column 28.
        const int cols = static_cast<int>((maxX - minX) / 1.0f) + 1;
        const int rows = static_cast<int>(maxZ - minZ) + 1;
        std::vector<std::string> grid(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), ' '));
        auto cellOf = [&](double x, double z, int& c, int& r) {
            // floor, not a plain cast, because a cast rounds towards zero: a point 0.3 left of
            // minX must become column -1 and be refused, not land in column 0.
            c = static_cast<int>(std::floor((x - minX) / 1.0));
            r = static_cast<int>(std::floor(z - minZ));
            return c >= 0 && r >= 0 && c < cols && r < rows;
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (layout.ContainsPoint(DungeonPoint(minX + c + 0.5f, y, minZ + r + 0.5f)))
                    grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = '.';
        // Walls and pillars standing at walking height, over the characters
        // whose centre they cover; a wall thinner than a character is widened
        // to one so that it always shows. Floor that runs on past a wall is
        // no passage.
        for (const DungeonGeometryPart& part : parts) {
            if (part.texture.rfind("dungeon_wall", 0) != 0) continue;
            const double py = part.centre.localY;
            // Keeps parts that reach into the band from 1.0 to 1.5 above the level's base. A wall
            // from 0 to 4 passes, a lintel starting at 2 or a kerb ending at 0.8 does not, and
            // walls of other levels drop out the same way.
            if (py - part.sizeY / 2.0 > y + 1.0 || py + part.sizeY / 2.0 < y + 0.5) continue;
            const double hx = std::max<double>(part.sizeX, 1.0) / 2.0;
            const double hz = std::max<double>(part.sizeZ, 1.0) / 2.0;
            const double px = part.centre.WorldX();
            const double pz = part.centre.WorldZ();
            for (int r = 0; r < rows; ++r) {
                const double cz = minZ + r + 0.5;
                if (cz < pz - hz || cz > pz + hz) continue;
                for (int c = 0; c < cols; ++c) {
                    const double cx = minX + c + 0.5;
                    // Both ends count, so a span one unit wide always meets a centre: 6.7..7.7
                    // covers only 7.5, while 6.5..7.5 marks two columns.
                    if (cx < px - hx || cx > px + hx) continue;
                    grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
                }
            }
        }
        auto mark = [&](double x, double z, char ch) {
            int c, r;
            if (cellOf(x, z, c, r)) grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = ch;
        };
        // Marks go on after the walls, in rising priority: modules, then creatures, then treasure.
        // Where several share a character, '$' replaces 'c', and 'c' replaces a module's letter.
        for (const DungeonModule& m : layout.modules) {
            if (m.level != level) continue;
            char ch = 0;
            switch (m.kind) {
                case DungeonModuleKind::Entrance: ch = 'E'; break;
                case DungeonModuleKind::TerminalChamber: ch = 'T'; break;
                case DungeonModuleKind::DescendingLift: ch = 'v'; break;
                case DungeonModuleKind::AscendingLift: ch = '^'; break;
                // From version 2 on, only main-path modules that are rooms get a star; in version
                // 1 every remaining main-path module does. Zero leaves the character as drawn.
                default: ch = m.onMainPath && m.room ? '*' : (m.onMainPath && layout.version == 1 ? '*' : 0);
            }
            if (ch) mark(m.x, m.z, ch);
        }
        for (const CreatureSpawnRecord& c : creatures)
            if (layout.LevelAt(c.position) == level) mark(c.position.WorldX(), c.position.WorldZ(), 'c');
        for (const TreasureSpot& t : treasure)
            if (layout.LevelAt(t.position) == level) mark(t.position.WorldX(), t.position.WorldZ(), '$');
        std::printf("-- level %d (x %.0f..%.0f, z %.0f..%.0f; one character 1 x 1 unit)\n", level, minX,
                    maxX, minZ, maxZ);
        for (const std::string& row : grid) {
            // Trailing blanks are cut, but an empty row still prints its newline, so each line
            // stays one unit of z.
            const size_t end = row.find_last_not_of(' ');
            std::printf("%s\n", end == std::string::npos ? "" : row.substr(0, end + 1).c_str());
        }
    }
    std::printf("modules %zu, main path %zu, dead ends %d, loops %d, treasure %zu, creatures %zu\n",
                layout.modules.size(), layout.mainPath.size(), layout.deadEndCount, layout.loopCount, treasure.size(),
                creatures.size());
}

// Covers 12 combinations, so a count of 100 generates 1200 layouts. The first invalid one ends the
// run with 1.
int Check(uint64_t seed, int count) {
    const DungeonGenerationLimits limits;
    uint64_t all = 0;
    for (int32_t version = 1; version <= 3; ++version) {
        for (int32_t kind = 0; kind < 4; ++kind) {
            uint64_t digest = 0;
            size_t modules = 0, spots = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                // Size -1 leaves the size class to the draw, so a batch is not tied to one size.
                const DungeonSite site = MakeSite(seed, static_cast<uint64_t>(i), kind, -1, version);
                const DungeonLayout layout = GenerateDungeonLayout(site, limits);
                std::string message;
                if (!layout.Validate(message)) {
                    std::printf("site %d of kind %d version %d fails: %s\n", i, kind, version, message.c_str());
                    return 1;
                }
                modules += layout.modules.size();
                spots += TreasureSpots(layout, 0.55f).size();
                digest = Mix(digest, LayoutDigest(layout));
            }
            // The time includes validation, treasure placement and digesting as well as
            // generation.
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%-15s v%d: %d sites valid, %zu modules, %zu treasure spots, %.1f ms, digest %016llx\n",
                        DungeonKindName(kind), version, count, modules, spots, ms,
                        static_cast<unsigned long long>(digest));
            all = Mix(all, digest);
        }
    }
    std::printf("all: %016llx\n", static_cast<unsigned long long>(all));
    return 0;
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
    using namespace vantrel;
    uint64_t seed = 1;
    int32_t kind = 0, size = 1, version = 3;
    uint64_t siteNumber = 0;
    int check = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* key = argv[i];
        const char* value = argv[i + 1];
        // Base 0 also accepts hexadecimal: 0x10 is 16, and a leading zero means octal.
        if (!std::strcmp(key, "--seed")) seed = std::strtoull(value, nullptr, 0);
        else if (!std::strcmp(key, "--kind")) kind = std::atoi(value);
        else if (!std::strcmp(key, "--size")) size = std::atoi(value);
        else if (!std::strcmp(key, "--version")) version = std::atoi(value);
        else if (!std::strcmp(key, "--site")) siteNumber = std::strtoull(value, nullptr, 0);
        else if (!std::strcmp(key, "--check")) check = std::atoi(value);
        else {
            std::fprintf(stderr, "unknown option %s\n", key);
            return 2;
        }
    }
    try {
        // A positive count takes over the run, and kind, size, version and site number are then
        // ignored.
        if (check > 0) return Check(seed, check);
        const DungeonSite site = MakeSite(seed, siteNumber, kind, size, version);
        const DungeonLayout layout = GenerateDungeonLayout(site, DungeonGenerationLimits{});
        std::printf("%s, size class %d, version %d -> layout version %d, %d levels, site %016llx\n",
                    DungeonKindName(static_cast<int32_t>(site.kind)), site.sizeClass, site.layoutVersion,
                    layout.version, layout.levelCount, static_cast<unsigned long long>(site.id));
        PrintLevels(layout);
        // This is the bare layout digest; Check mixes it into a running value, so even a count of
        // 1 prints a different number.
        std::printf("digest %016llx\n", static_cast<unsigned long long>(LayoutDigest(layout)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
