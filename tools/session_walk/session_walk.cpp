#include "tools/session_walk/session_walk.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "core/math/angles.h"
#include "core/math/vec3.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/records/record_identities.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/streaming/support/streaming_fixture.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

constexpr float kStep = 0.05f;  // what the frame loop hands the session at most
constexpr int kStepsPerMinute = 1200;
constexpr int kLegs = 8;                // a square, then the same square fast
constexpr float kLegYaw[4] = {90.0f, 0.0f, 270.0f, 180.0f};  // east, north (-z), west, south
constexpr float kHorseAhead = 1.6f;     // where the owned horse waits when the ride begins
constexpr double kStuckDistance = 0.5;  // in 2 s: the player turns a quarter
constexpr double kFlatGrowthMiB = 64.0;
constexpr size_t kMaxErrors = 5;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    if (!(statm >> size >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const ItemRegistry& Items() {
    static const ItemRegistry registry = [] {
        ItemRegistry r = ItemRegistry::LoadCompiledDefaults();
        r.AddRankedVariants();
        r.Freeze();
        return r;
    }();
    return registry;
}

// Live outdoor entities that nothing accounts for, through their parents:
// not a resident tile, a site root, the player, a horse, a townsperson the
// session tracks or its ally. Projectiles in flight live on their own and
// are not counted.
uint64_t CountOrphans(const GameSession& session) {
    const TileStreamer& streamer = session.streamer;
    std::set<EntityID> roots{session.playerId, session.ally.id};
    for (const auto& [horse, id] : session.horseRiding.entities) roots.insert(id);
    for (const auto& [key, id] : session.level.trackedHumans) roots.insert(id);
    for (const auto& [coord, tile] : streamer.ResidentTiles()) roots.insert(tile.entityIds.begin(), tile.entityIds.end());
    for (const auto* map : {&streamer.BuildingEntities(), &streamer.LampEntities(), &streamer.DungeonEntities()}) {
        for (const auto& [index, id] : *map) roots.insert(id);
    }
    uint64_t orphans = 0;
    for (const auto& e : session.world.Entities()) {
        if (e->retired || e->type == EntityType::Other) continue;
        const Entity* at = e.get();
        while (at != nullptr && roots.count(at->id) == 0 && at->parentId != 0) at = session.world.FindEntity(at->parentId);
        if (at == nullptr || roots.count(at->id) == 0) ++orphans;
    }
    return orphans;
}

// Shown world items whose entity is gone, or not tied to its record's
// resident tile.
uint64_t CountStaleItems(const GameSession& session) {
    uint64_t stale = 0;
    for (const auto& [id, entity] : session.liveWorldItems) {
        const auto record = session.worldItems.find(id);
        const ResidentTile* tile =
            record != session.worldItems.end() ? session.streamer.FindResidentTile(record->second.position.Tile()) : nullptr;
        bool tied = false;
        if (tile != nullptr) {
            for (EntityID held : tile->entityIds) tied = tied || held == entity;
        }
        if (session.world.FindEntity(entity) == nullptr || !tied) ++stale;
    }
    return stale;
}

std::string Line(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Gives the player the first stable's first horse, standing just ahead, and
// mounts it as the use key would. False (with the reason printed) when the
// world has no stable or the horse cannot be mounted there.
bool MountOwnHorse(GameSession& session, const std::function<void(const std::string&)>& print) {
    session.SyncHorseEntities();
    Entity* body = session.world.FindEntity(session.playerId);
    if (session.horseRiding.stables.empty() || body == nullptr) {
        print("no horse stable in this world: the second square stays on foot");
        return false;
    }
    HorseRecord owned;
    owned.stable = session.horseRiding.stables.front();
    owned.index = 0;
    owned.id = StableHorseId(owned.stable, owned.index);
    const float heading = body->yaw;
    // The horse waits just ahead, its side to the rider; where something is
    // in the way the rider turns to another side.
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f, 135.0f, 225.0f, 315.0f}) {
        const float yaw = NormalizeDegrees(heading + turn);
        const double radians = static_cast<double>(yaw) * 3.14159265358979323846 / 180.0;
        owned.position = body->position;
        if (!owned.position.Offset(Vec3{static_cast<float>(std::sin(radians)) * kHorseAhead, 0.0f,
                                        static_cast<float>(-std::cos(radians)) * kHorseAhead}))
            continue;
        owned.position.localY = session.world.groundHeight ? session.world.groundHeight(owned.position) : 0.0f;
        owned.yaw = NormalizeDegrees(yaw + 90.0f);
        session.horse = owned;
        session.SyncHorseEntities();
        body->SetYaw(yaw);
        for (float pitch = 0.0f; pitch <= 60.0f; pitch += 5.0f) {
            body->pitch = pitch;
            if (session.MountHorse(owned.id)) return true;
        }
    }
    print("the horse could not be mounted here (" + session.statusMessage + "): the second square stays on foot");
    return false;
}


// Takes the player, as a journey would, to open country a few tiles from
// the first site, whose town walls would otherwise hem the walk in: the
// first of the candidate spots where the body stands free, with its
// neighbourhood loaded at once.
void StartInOpenCountry(GameSession& session, const std::function<void(const std::string&)>& print) {
    Entity* body = session.world.FindEntity(session.playerId);
    const WorldPosition home = body->position;
    for (const Vec3 away : {Vec3{384.0f, 0.0f, 0.0f}, Vec3{-384.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 384.0f},
                            Vec3{0.0f, 0.0f, -384.0f}, Vec3{384.0f, 0.0f, 384.0f}, Vec3{-384.0f, 0.0f, -384.0f}}) {
        WorldPosition spot = home;
        if (!spot.Offset(away)) continue;
        spot.localY = session.world.groundHeight(spot) + body->scale.y;
        if (!session.streamer.LoadAround(spot) || session.world.IsBlockedAt(session.playerId, spot, true)) continue;
        body->SetPosition(spot);
        session.outdoorPosition = spot;
        print(Line("the walk starts in open country at tile (%" PRId64 ",%" PRId64 ")", spot.tileX, spot.tileZ));
        return;
    }
    session.streamer.LoadAround(home);
    print("no open country found near the first site: the walk starts there");
}

}  // namespace

bool SessionWalkReport::Clean() const {
    return exceptions == 0 && orphans == 0 && staleItems == 0 && droppedItemKept &&
           droppedItemShown == droppedItemTileResident && rssEndMiB - rssStartMiB < kFlatGrowthMiB;
}

SessionWalkReport RunSessionWalk(const SessionWalkOptions& options) {
    auto print = [&options](const std::string& line) {
        if (options.print) options.print(line);
    };
    testing::LoadShippedCharacterArt();
    SavedGame saved;
    saved.seed = options.seed;
    const auto built = std::chrono::steady_clock::now();
    GameSession session(ObjectDefinitionRegistry::BuiltIn(), saved, {}, Items(), true, true, true);
    const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
    session.streamer.StartWorker(testing::FlatMaterials());

    SessionWalkReport report;
    Entity* body = session.world.FindEntity(session.playerId);
    print(Line("seed %" PRIu64 ": world built in %.1f s, player at tile (%" PRId64 ",%" PRId64 "), %zu tiles resident, "
               "%.0f MiB",
               options.seed, buildSeconds, body->position.tileX, body->position.tileZ,
               session.streamer.ResidentTiles().size(), ResidentMiB()));

    StartInOpenCountry(session, print);
    body = session.world.FindEntity(session.playerId);

    // Something of the player's lies at the start; it must come and go with
    // its tile and be there again when the walk comes back.
    std::string error;
    WorldPosition start = body->position;
    const uint64_t dropped = session.PlaceWorldItem("gold", 7, start, error);
    if (dropped == 0) print("could not place the start item: " + error);

    const uint64_t totalSteps = static_cast<uint64_t>(options.minutes * kStepsPerMinute);
    const uint64_t legSteps = std::max<uint64_t>(1, totalSteps / kLegs);
    std::set<std::pair<int64_t, int64_t>> visited;
    std::set<uint64_t> creatures;
    WorldPosition checkpoint = body->position;
    float turn = 0.0f;
    const auto wallStart = std::chrono::steady_clock::now();
    auto failed = [&report](const std::exception& e) {
        ++report.exceptions;
        if (report.errors.size() < kMaxErrors) report.errors.push_back(e.what());
    };

    for (uint64_t step = 0; step < totalSteps; ++step) {
        const uint64_t leg = step / legSteps;
        body = session.world.FindEntity(session.playerId);
        if (body == nullptr) break;
        if (step % legSteps == 0) turn = 0.0f;
        if (step == legSteps * (kLegs / 2)) report.rode = MountOwnHorse(session, print);
        const float heading = NormalizeDegrees(kLegYaw[leg % 4] + turn);
        float steer = 0.0f;
        if (session.horse.mounted) {
            // The rider steers the horse with the turn keys.
            float off = NormalizeDegrees(heading - session.horse.yaw);
            if (off > 180.0f) off -= 360.0f;
            steer = off > 2.0f ? 1.0f : off < -2.0f ? -1.0f : 0.0f;
        } else {
            body->SetYaw(heading);
            body->pitch = 0.0f;
        }
        session.vitals.health = session.vitals.maxHealth;
        const uint64_t heldBefore = session.streamer.heldBackSteps;
        try {
            session.Update(kStep, 1.0f, steer);
        } catch (const std::exception& e) {
            failed(e);
        }
        // Flat out, a busy machine's worker falls behind the walker: a held
        // step waits up to 2 s for the next tile, as play would in frames.
        const bool waitForTile = !options.paced && session.streamer.heldBackSteps > heldBefore;
        try {
            std::unique_ptr<PreparedTile> tile = session.streamer.TakeReadyTile();
            for (int wait = 0; tile == nullptr && waitForTile && wait < 400; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                tile = session.streamer.TakeReadyTile();
            }
            if (tile != nullptr && session.streamer.CommitPreparedTile(std::move(tile))) ++report.commits;
        } catch (const std::exception& e) {
            failed(e);
        }
        ++report.steps;
        body = session.world.FindEntity(session.playerId);
        if (body == nullptr) break;
        visited.insert({body->position.tileX, body->position.tileZ});
        for (const auto& [key, id] : session.trackedCreatures) creatures.insert(key);
        report.maxEntities = std::max(report.maxEntities, session.world.LiveEntityCount());

        if (step % 40 == 39) {
            // Walked into something: try a quarter turn for the rest of the leg.
            if (WorldPosition::PlanarDistance(checkpoint, body->position) < kStuckDistance) turn += 90.0f;
            checkpoint = body->position;
        }
        if (step % 200 == 199) {
            report.orphans = std::max(report.orphans, CountOrphans(session));
            report.staleItems = std::max(report.staleItems, CountStaleItems(session));
        }
        if ((step + 1) % kStepsPerMinute == 0 || step + 1 == totalSteps) {
            const double rss = ResidentMiB();
            if (step + 1 == kStepsPerMinute || report.rssStartMiB == 0.0) report.rssStartMiB = rss;
            report.rssPeakMiB = std::max(report.rssPeakMiB, rss);
            print(Line("minute %.1f: tile (%" PRId64 ",%" PRId64 ") %s, %zu resident, %zu entities, %zu creatures, "
                       "%zu items shown, %" PRIu64 " commits, %" PRIu64 " held back, %" PRIu64 " exceptions, %.0f MiB",
                       static_cast<double>(step + 1) / kStepsPerMinute, body->position.tileX, body->position.tileZ,
                       session.horse.mounted ? "riding" : "running", session.streamer.ResidentTiles().size(),
                       session.world.LiveEntityCount(), session.trackedCreatures.size(),
                       session.liveWorldItems.size(), report.commits, session.streamer.heldBackSteps,
                       report.exceptions, rss));
        }
        if (options.paced) {
            std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>((step + 1) * kStep)));
        }
    }

    report.orphans = std::max(report.orphans, CountOrphans(session));
    report.staleItems = std::max(report.staleItems, CountStaleItems(session));
    report.rssEndMiB = ResidentMiB();
    report.heldBackSteps = session.streamer.heldBackSteps;
    report.tilesVisited = visited.size();
    report.creaturesSpawned = creatures.size();
    if (dropped != 0) {
        const auto record = session.worldItems.find(dropped);
        report.droppedItemKept = record != session.worldItems.end();
        report.droppedItemShown = session.liveWorldItems.count(dropped) != 0;
        report.droppedItemTileResident =
            report.droppedItemKept && session.streamer.FindResidentTile(record->second.position.Tile()) != nullptr;
    }
    session.streamer.StopWorker();
    return report;
}

}  // namespace vantrel
