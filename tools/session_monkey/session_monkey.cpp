/*
 * Plays the game by random or replayed actions and checks between them that the running game still
 * keeps its invariants. RunSessionMonkey prepares a run folder, starts one hidden game shell for
 * the whole run and hands worlds to MonkeyRun one after another. PlaySeed begins a world, performs
 * its actions and turns what goes wrong into a failure with a replay file, which ReadMonkeyReplay
 * can read back. Meanwhile WatchFrame, hooked to the player's frames, compares each frame with the
 * one before and leaves the first break in frameFailure_, where CheckAfterAction picks it up. The
 * run folder has to be complete before the shell starts, as the game runs from it.
 */
#include "tools/session_monkey/session_monkey.h"

#include <time.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <sstream>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/math/hash.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"
#include "tools/play_through/play_through.h"
#include "tools/play_through/play_through_player.h"
#include "tools/session_monkey/monkey_actions.h"
#include "tools/session_monkey/monkey_checks.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long the resident tiles may take to settle after an action, in real
// time: a sanitised build's worker prepares a tile in about a second.
constexpr double kSettleSeconds = 120.0;
// A line of the account every so many actions.
constexpr uint64_t kReportEvery = 50;
// The notes hold distinct log lines that name an error without failing the run; past this many,
// further ones are not kept.
constexpr size_t kMostNotes = 20;

// The game writes its logs and saves beside its data: a folder of the run's
// own, linked to the build's run folder for everything else.
fs::path MakeRunFolder(const fs::path& runFolder, const fs::path& outFolder, int graphicsLevel) {
    // Emptied first: creating a link over an entry left by an earlier run would throw, and an old
    // log would be read as this run's.
    const fs::path dir = outFolder / "run";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(runFolder)) {
        const std::string name = entry.path().filename().string();
        // What the game writes must not be linked, or the writes would go through the link into
        // the build's own folder. graphics.hm is left out for the same reason, since it is written
        // just below.
        if (name.ends_with(".log") || name == "saves" || name == "vantrel" || name == "graphics.hm" ||
            name == "developer_tuning.hm" || name.starts_with("developer_tuning")) {
            continue;
        }
        // A relative link target is resolved from the folder the link lies in, not from the
        // working directory, so the target is made absolute.
        fs::create_symlink(fs::absolute(entry.path()), dir / name);
    }
    std::ofstream(dir / "graphics.hm") << graphicsLevel << "\n";
    return dir;
}

// The lines the game's log gained since the last call.
class LogFollower {
public:
    explicit LogFollower(fs::path path) : path_(std::move(path)) {}
    // Opens the file anew each time and goes on from offset_, which moves only past whole lines. A
    // file that cannot be opened gives no lines and leaves the offset as it was.
    std::vector<std::string> NewLines() {
        std::vector<std::string> lines;
        std::ifstream in(path_, std::ios::binary);
        if (!in) return lines;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // With 500 bytes read and only 120 in the file now, the old offset points past the end, so
        // reading begins again from the top.
        if (size < offset_) offset_ = 0;  // rewritten
        in.seekg(offset_);
        std::string line;
        while (std::getline(in, line)) {
            // getline reaches the end of the file only when the last line has no newline yet.
            // Leaving before offset_ moves keeps that part for the next call: "abc\nde" gives
            // "abc" and offset 4, and "de" is read again once it is complete.
            if (in.eof()) break;  // a line still being written
            lines.push_back(line);
            offset_ = in.tellg();
        }
        return lines;
    }

private:
    fs::path path_;
    std::streamoff offset_ = 0;
};

// A plain, case-sensitive search within the line, so "0 failed" matches as well. That is enough
// here, because a match only adds a note to the report and does not fail the run.
bool NamesAnError(const std::string& line) {
    for (const char* word : {"ERROR", "Error", "error", "failed", "Failed", "FAILED", "exception"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

// Formats as printf does, so a std::string has to be passed as c_str() and 64-bit values need the
// PRI macros. Text beyond 1023 characters is cut.
std::string Line(const char* format, auto... values) {
    char text[1024];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The calling thread's CPU time: on a shared machine the measure of what a
// run costs, where wall time depends on the neighbours.
double MainThreadSeconds() {
    // Only the difference between two calls on the same thread means anything; work done by the
    // streamer's worker is not in it.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Kind 1 with id 12 gives "building 12", and a kind other than 0 or 1 reads as a dungeon. PlaySeed
// also compares these texts to tell whether an action changed the space.
std::string SpaceText(const GameSession& game) {
    const SpaceKey key = game.CurrentSpaceKey();
    return key.kind == 0 ? std::string("outdoors") : (key.kind == 1 ? "building " : "dungeon ") + std::to_string(key.id);
}

// Lives across all worlds of a run: the log position, the failures already told and the report
// carry over from one world to the next. It keeps references to what it is given, and the player's
// frame hook points back at it, so no frame may be drawn once it is gone.
class MonkeyRun {
public:
    MonkeyRun(GameShell& shell, Player& player, const SessionMonkeyOptions& options, SessionMonkeyReport& report,
              PlayThroughResult& playResult)
        : shell_(shell), p_(player), options_(options), report_(report), playResult_(playResult),
          log_(shell.logPath), start_(Clock::now()) {
        // Frames drawn inside an action or while settling are watched too, so a break that heals
        // before the action ends is still caught.
        p_.afterFrame = [this] { WatchFrame(); };
    }

    // One world: a new game of `seed`, then the actions (drawn, or the
    // replay's). False once the game shell has ended.
    bool PlaySeed(uint64_t seed, uint64_t round, const std::vector<MonkeyAction>* replay, Clock::time_point deadline);

    void Print(const std::string& line) const {
        if (options_.print) options_.print(line);
    }

private:
    // Asking to quit counts as ended, even while the application itself still runs.
    bool ShellRunning() const { return shell_.appRunning && !shell_.app->Screens().quitRequested; }
    bool Alive() { return p_.Game() != nullptr && p_.Game()->vitals.health > 0; }
    void WatchFrame();
    std::string CheckAfterAction(bool rebuild, bool settle);
    std::string Settle();
    void Fail(uint64_t seed, const std::vector<MonkeyAction>& actions, const std::string& what);
    void TrackMemory();
    // The live heap of a world whose new game just settled: the world's
    // baseline, and against the seed's first new game.
    std::string StartWorldMemory(uint64_t seed);

    GameShell& shell_;
    Player& p_;
    const SessionMonkeyOptions& options_;
    SessionMonkeyReport& report_;
    PlayThroughResult& playResult_;
    LogFollower log_;
    Clock::time_point start_;
    // Live heap that growth within the world is measured against: set roughly when the game
    // begins, then again once its tiles have settled.
    double worldHeapBaseline_ = 0.0;
    // The first 48 characters of each failure told so far, used only when the run keeps going. It
    // is not cleared between worlds.
    std::set<std::string> seenFailures_;
    // What the frames saw: the resident tiles of the last outdoor frame of
    // the running game, and the first thing broken between two frames.
    uint64_t watchedSerial_ = 0;
    SpaceKey lastSpace_;
    std::set<std::pair<int64_t, int64_t>> lastResident_;
    // Keeps the first break only, as later ones are often its consequences; CheckAfterAction
    // empties it when it reports it.
    std::string frameFailure_;
    // Counted from 0; it goes into the name of the replay file.
    uint64_t round_ = 0;
};

// After every frame: a tile that was resident outdoors in an earlier frame
// of this game (before an interior, the last frame outside) and is wanted
// where the player stands now must still be resident; streaming never drops
// what it still wants.
void MonkeyRun::WatchFrame() {
    GameSession* game = p_.Game();
    if (game == nullptr || game->streamer.Macro() == nullptr) return;
    const SpaceKey space = game->CurrentSpaceKey();
    // Another serial means another game, whose tiles have nothing to do with the last one's.
    // Taking over its space here as well keeps the next test from reporting a change of space
    // between two games.
    if (game->serial != watchedSerial_) {
        watchedSerial_ = game->serial;
        lastResident_.clear();
        lastSpace_ = space;
    }
    if (!(space == lastSpace_)) {
        lastSpace_ = space;
        if (frameFailure_.empty()) frameFailure_ = CheckSpaceChange(*game);
    }
    // An excursion out of the space and back within one action counts too.
    if (frameFailure_.empty()) {
        if (std::string why = CheckBodyInSpace(*game); !why.empty()) frameFailure_ = "body after a frame: " + why;
    }
    if (game->currentInterior != nullptr) {
        // Indoors nothing streams: a tile let go meanwhile went with a move
        // that loads the neighbourhood of another spot at once (the Lab's
        // teleport to the entrance), and the way out streams it back.
        std::erase_if(lastResident_, [game](const std::pair<int64_t, int64_t>& tile) {
            return game->streamer.FindResidentTile(TileCoord{tile.first, tile.second}) == nullptr;
        });
        // Leaves without replacing lastResident_, so the first frame back outside is compared with
        // the last one before going in.
        return;
    }
    const Entity* body = game->world.FindEntity(game->playerId);
    std::vector<TileCoord> wanted;
    // The wanted tiles are worked out afresh from where the body stands now, not taken from the
    // streamer's own list, which the second test below uses.
    if (body == nullptr || !game->streamer.ComputeWantedTiles(body->position, wanted)) return;
    std::set<std::pair<int64_t, int64_t>> resident;
    for (const auto& [coord, tile] : game->streamer.ResidentTiles()) resident.insert({coord.x, coord.z});
    if (frameFailure_.empty()) {
        std::string dropped;
        size_t count = 0;
        for (const TileCoord& tile : wanted) {
            // Say (0,0), (0,1) and (0,2) were resident, (0,1), (0,2) and (0,3) are wanted now, and
            // only (0,2) is resident. Then (0,1) was dropped; (0,0) is no longer wanted and (0,3)
            // may still be on its way, so neither counts.
            if (lastResident_.count({tile.x, tile.z}) != 0 && resident.count({tile.x, tile.z}) == 0) {
                // The count goes on past four, but only the first four tiles are named.
                if (++count <= 4) dropped += Line(" (%" PRId64 ",%" PRId64 ")", tile.x, tile.z);
            }
        }
        // Live streaming keeps nothing it does not want.
        if (count == 0 && p_.State().mode == AppMode::Playing && game->streamer.HasWorker() &&
            !game->streamer.IsPaused()) {
            // The opposite test, against the streamer's own list: one resident tile missing from
            // it is enough to report.
            const std::vector<TileCoord>& want = game->streamer.WantedTiles();
            for (const auto& [x, z] : resident) {
                if (std::find(want.begin(), want.end(), TileCoord{x, z}) == want.end()) {
                    frameFailure_ = Line("tile (%" PRId64 ",%" PRId64 ") is resident but not wanted after a frame "
                                         "(%zu resident, %zu wanted)",
                                         x, z, resident.size(), want.size());
                    break;
                }
            }
        }
        if (count > 0) {
            frameFailure_ = Line("%zu tiles still wanted stopped being resident between two frames (%zu of %zu resident "
                                 "left, player at tile (%" PRId64 ",%" PRId64 ")):",
                                 count, resident.size(), lastResident_.size(), body->position.tileX,
                                 body->position.tileZ) +
                            dropped;
        }
    }
    // Done last, and also when a failure is already waiting, so the next frame is always compared
    // with its direct predecessor outdoors.
    lastResident_ = std::move(resident);
}

// Sampled only where it is called, so a peak within an action that is gone again by the check does
// not show.
void MonkeyRun::TrackMemory() {
    const double rss = ResidentMemoryMiB();
    report_.rssEndMiB = rss;
    report_.rssPeakMiB = std::max(report_.rssPeakMiB, rss);
    const double heap = LiveHeapMiB();
    report_.heapEndMiB = heap;
    report_.heapPeakMiB = std::max(report_.heapPeakMiB, heap);
}

// Compares with the seed's first new game rather than the previous one, so a slow leak adds up.
// With a limit of 50 MiB, worlds settling at 400, 430 and 460 MiB fail at the third, though each
// step is only 30. A seed's first world has nothing to compare with and passes.
std::string MonkeyRun::StartWorldMemory(uint64_t seed) {
    TrackMemory();
    worldHeapBaseline_ = report_.heapEndMiB;
    std::vector<double>& earlier = report_.heapAtNewGameMiB[seed];
    earlier.push_back(worldHeapBaseline_);
    if (earlier.size() > 1 && worldHeapBaseline_ - earlier.front() > options_.memoryLeakMiB) {
        return Line("memory: a new game of this seed settled with %.0f MiB of live heap, its first with %.0f MiB "
                    "(%zu worlds played since)",
                    worldHeapBaseline_, earlier.front(), earlier.size() - 1);
    }
    return {};
}

// Stands still (frames with no input) until the resident tiles are the
// wanted ones, in play outdoors; the reason when they never are.
std::string MonkeyRun::Settle() {
    const auto started = Clock::now();
    std::string why;
    for (;;) {
        GameSession* game = p_.Game();
        // Asked again on every turn, since a frame can end the game, kill the player or open
        // another screen. There is then nothing to wait for, which is no failure.
        if (game == nullptr || p_.State().mode != AppMode::Playing || game->currentInterior != nullptr ||
            game->vitals.health <= 0 || game->streamer.Macro() == nullptr) {
            return {};
        }
        why = CheckResidency(*game);
        if (why.empty()) return {};
        // Tested after the residency check, so tiles that arrive with the last frame still pass;
        // why then holds the mismatch that remained, for the message below.
        if (std::chrono::duration<double>(Clock::now() - started).count() > kSettleSeconds) break;
        p_.Frame();
        if (!ShellRunning()) return "the game ended while the tiles settled";
    }
    return "the resident tiles did not settle to the wanted tiles in " + std::to_string(static_cast<int>(kSettleSeconds)) +
           " s: " + why;
}

std::string MonkeyRun::CheckAfterAction(bool rebuild, bool settle) {
    // The first thing found wrong is returned and the later checks are skipped. The frame failure
    // comes first because it happened first, and the exchange empties it so that the next action
    // starts with none.
    if (!frameFailure_.empty()) return std::exchange(frameFailure_, std::string());
    for (const std::string& line : log_.NewLines()) {
        // An exception caught by the frame loop fails the run, while other lines that name an
        // error only become notes.
        if (line.find("GAMEPLAY ERROR") != std::string::npos) return "the frame loop caught: " + line;
        if (NamesAnError(line) && report_.notes.size() < kMostNotes &&
            std::find(report_.notes.begin(), report_.notes.end(), line) == report_.notes.end()) {
            report_.notes.push_back(line);
        }
    }
    // Comes after the log, so that an error caught on the way is told instead of the bare end of
    // the game.
    if (!ShellRunning()) return "the game ended";
    GameSession* game = p_.Game();
    if (game == nullptr) return {};
    if (settle) {
        if (std::string why = Settle(); !why.empty()) return why;
    }
    // Settling draws frames, which may replace or end the game, so the pointer from before must
    // not be used any more.
    game = p_.Game();
    if (game == nullptr) return {};
    if (std::string why = CheckEntityAccounts(*game); !why.empty()) return "entities: " + why;
    if (std::string why = CheckBodyInSpace(*game); !why.empty()) return "body: " + why;
    const CaptureCheck capture = CheckCapture(*game, *shell_.objects, *shell_.items, rebuild);
    if (!capture.failure.empty()) return "capture: " + capture.failure;
    ++report_.capturesChecked;
    if (capture.rebuilt) ++report_.capturesRebuilt;
    TrackMemory();
    // Growth within one world; StartWorldMemory compares one new game of a seed with another.
    if (report_.heapEndMiB - worldHeapBaseline_ > options_.memoryGrowthMiB) {
        return Line("memory: %.0f MiB of live heap, %.0f MiB when the world's new game settled", report_.heapEndMiB,
                    worldHeapBaseline_);
    }
    return {};
}

// The last entry of actions is the one that failed. An empty list means the new game itself
// failed, and index 0 then stands for no action.
void MonkeyRun::Fail(uint64_t seed, const std::vector<MonkeyAction>& actions, const std::string& what) {
    MonkeyFailure failure;
    failure.seed = seed;
    failure.actionIndex = actions.empty() ? 0 : actions.size() - 1;
    failure.what = what;
    failure.actions = actions;
    // The number of failures so far keeps the names apart within a run: the first failure, with
    // seed 7 in round 0, goes to replay_7_0_1.txt.
    failure.replayFile = options_.outFolder / Line("replay_%" PRIu64 "_%" PRIu64 "_%zu.txt", seed, round_,
                                                   report_.failures.size() + 1);
    // The format ReadMonkeyReplay expects: "seed N" on the first line, then one action per line as
    // MonkeyAction::Text writes it.
    std::ofstream out(failure.replayFile);
    out << "seed " << seed << "\n";
    for (const MonkeyAction& action : actions) out << action.Text() << "\n";
    Print(Line("FAILED seed %" PRIu64 " at action %zu (%s): %s", seed, failure.actionIndex,
               actions.empty() ? "new game" : actions.back().Text().c_str(), what.c_str()));
    std::string list;
    for (size_t i = 0; i < actions.size(); ++i) {
        list += (list.empty() ? "" : "; ") + actions[i].Text();
        // Actions are gathered until the line passes 110 characters, so a printed line can run
        // longer by the last action; a closing ";" shows that the list goes on.
        if (list.size() > 110 || i + 1 == actions.size()) {
            Print("  " + list + (i + 1 == actions.size() ? "" : ";"));
            list.clear();
        }
    }
    Print("  replay: session_monkey " + options_.outFolder.string() + " --replay " + failure.replayFile.string());
    report_.failures.push_back(std::move(failure));
}

bool MonkeyRun::PlaySeed(uint64_t seed, uint64_t round, const std::vector<MonkeyAction>* replay,
                         Clock::time_point deadline) {
    round_ = round;
    // A world's saves are its own: a replay finds the slots as the run did.
    std::error_code ignored;
    fs::remove_all(options_.outFolder / "run" / "saves", ignored);
    // The round is mixed in here but not into creation below. Each round of a seed thus begins
    // with the same new game, which makes their heaps comparable, but draws other actions.
    MonkeyRandom random(HashMix64(seed ^ HashMix64(round + 0x4D4F4E4Bull)));
    MonkeyMemory memory;
    memory.seed = seed;
    memory.playerSpeed = options_.playerSpeed;
    std::vector<MonkeyAction> played;
    MonkeyRandom creation(HashMix64(seed));
    const double cpuBefore = MainThreadSeconds();
    const bool started = StartMonkeyGame(p_, seed, creation, options_.playerSpeed);
    // Rounds are printed from 1 and the first is left unsaid: round 1 shows as "(round 2)", while
    // the replay file's name keeps the 1.
    Print(Line("seed %" PRIu64 "%s: new game (%.1f s of the main thread)", seed,
               round > 0 ? Line(" (round %" PRIu64 ")", round + 1).c_str() : "", MainThreadSeconds() - cpuBefore));
    if (!started) {
        Fail(seed, played, "the new game did not begin: " + p_.State().statusMessage);
        // A failed start ends only this world; while the shell runs, the caller goes on to the
        // next seed.
        return ShellRunning();
    }
    ++report_.worlds;
    worldHeapBaseline_ = LiveHeapMiB();  // not yet settled: no growth is judged by it
    std::string settled = CheckAfterAction(false, true);
    if (settled.empty()) settled = StartWorldMemory(seed);
    if (!settled.empty()) {
        Fail(seed, played, settled);
        return ShellRunning();
    }
    const size_t count = replay != nullptr ? replay->size() : options_.actionsPerSeed;
    for (size_t i = 0; i < count; ++i) {
        // The time limit is looked at between actions, so one under way is finished. A replay is
        // played to its end regardless.
        if (replay == nullptr && options_.minutes > 0.0 && Clock::now() >= deadline) break;
        MonkeyAction action = replay != nullptr ? (*replay)[i] : DrawMonkeyAction(random, p_, memory);
        // Only the first world of the run gets the opening. Just the name is replaced, the drawn a
        // and b stay, and an entry whose turn comes while the player is dead or not in play is
        // passed over.
        if (replay == nullptr && report_.worlds == 1 && i < options_.opening.size() &&
            p_.State().mode == AppMode::Playing && Alive()) {
            action.name = options_.opening[i];
        }
        // Recorded before it is performed, so that an action that throws or breaks something is
        // the last one in its replay.
        played.push_back(action);
        GameSession* before = p_.Game();
        // Serial, space and tiles are copied now, because the action may load or start another
        // game and before would then no longer be valid.
        const uint64_t serialBefore = before != nullptr ? before->serial : 0;
        const std::string spaceBefore = before != nullptr ? SpaceText(*before) : "";
        std::set<std::pair<int64_t, int64_t>> tilesBefore;
        if (before != nullptr) {
            for (const auto& [coord, tile] : before->streamer.ResidentTiles()) tilesBefore.insert({coord.x, coord.z});
        }
        MonkeyEvents events;
        const auto actionStart = Clock::now();
        const int64_t framesBefore = p_.FramesDrawn();
        const double cpuBefore = MainThreadSeconds();
        bool achieved = false;
        std::string thrown;
        try {
            achieved = PerformMonkeyAction(p_, action, memory, events, options_.framesPerAction);
        } catch (const std::exception& e) {
            thrown = e.what();
        }
        // What the player's helpers recorded as failed during the action is dropped; whether the
        // run failed is decided by why below.
        playResult_.failures.clear();
        ++report_.actions;
        ++report_.actionCounts[action.name];
        if (achieved) ++report_.achieved[action.name];
        report_.savesWritten += events.savesWritten;
        report_.savesLoaded += events.savesLoaded;
        report_.journeys += events.journeys;
        report_.ridesAcrossTiles += events.ridesAcrossTiles;
        report_.deathsThenSaves += events.deathsThenSaves;
        if (!events.arrestAnswer.empty()) {
            ++report_.arrestsAnswered[events.arrestAnswer];
            if (achieved) ++report_.arrestsAsAnswered[events.arrestAnswer];
        }
        // With rebuildEvery at 10, the actions at index 9, 19 and so on are rebuilt; 0 leaves only
        // those where the action itself asks for it.
        const bool rebuild = events.rebuildNow || (options_.rebuildEvery > 0 && (i + 1) % options_.rebuildEvery == 0);
        // The tiles are let settle after every third action: between, the
        // next action starts while tiles still stream in.
        const bool settle = rebuild || i % 3 == 2;
        // After a throw or a failure the action reported itself, the checks are not run, so the
        // cause is told and not its effects.
        std::string why = !thrown.empty()           ? "the action threw: " + thrown
                          : !events.failure.empty() ? events.failure
                                                    : CheckAfterAction(rebuild, settle);
        GameSession* after = p_.Game();
        if (after != nullptr) {
            if (after->serial != serialBefore || SpaceText(*after) != spaceBefore) ++report_.spacesChanged;
            for (const auto& [coord, tile] : after->streamer.ResidentTiles()) {
                // If tiles A and B were resident and now B and C are, one tile is counted; if the
                // game is another one, both are. Tiles that came and went within the action do not
                // count.
                if (after->serial != serialBefore || tilesBefore.count({coord.x, coord.z}) == 0) ++report_.tilesCommitted;
            }
        }
        if (options_.verbose && after != nullptr &&
            (!after->statusMessage.empty() || !after->combatMessage.empty() || !p_.State().statusMessage.empty())) {
            Print("    \"" + after->statusMessage + "\" \"" + after->combatMessage + "\" \"" + p_.State().statusMessage + "\"");
        }
        if (options_.verbose) {
            Print(Line("  %zu %s: %s in %.1f s (%" PRId64 " frames, %.1f s of the main thread); %s, health %d, %zu tiles, "
                       "%.0f MiB of heap",
                       i, action.Text().c_str(), achieved ? "done" : "nothing to do",
                       std::chrono::duration<double>(Clock::now() - actionStart).count(),
                       p_.FramesDrawn() - framesBefore, MainThreadSeconds() - cpuBefore,
                       after != nullptr ? SpaceText(*after).c_str() : "no game",
                       after != nullptr ? after->vitals.health : 0,
                       after != nullptr ? after->streamer.ResidentTiles().size() : size_t{0}, report_.heapEndMiB));
        }
        if (!why.empty()) {
            // Going on, a broken invariant that stays broken is told once.
            const std::string kind = why.substr(0, 48);
            // Only the first 48 characters are compared, so the same break with other numbers
            // further on counts as known: two failures to settle match although they name
            // different tiles.
            if (options_.keepGoing && !seenFailures_.insert(kind).second) continue;
            Fail(seed, played, why);
            // Unless the run keeps going, the first failure ends this world but not the run, which
            // goes on with the next seed while the shell runs.
            if (!options_.keepGoing || !ShellRunning()) return ShellRunning();
        }
        if (report_.actions % kReportEvery == 0) {
            report_.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
            Print(Line("%.0f s: %" PRIu64 " actions, %" PRIu64 " captures (%" PRIu64 " rebuilt), %" PRIu64
                       " saves, %" PRIu64 " loads, %" PRIu64 " journeys, %" PRIu64 " deaths then saves, %" PRIu64
                       " spaces changed, %.0f MiB of heap, %.0f MiB resident",
                       report_.seconds, report_.actions, report_.capturesChecked, report_.capturesRebuilt,
                       report_.savesWritten, report_.savesLoaded, report_.journeys, report_.deathsThenSaves,
                       report_.spacesChanged, report_.heapEndMiB, report_.rssEndMiB));
        }
    }
    return ShellRunning();
}

}  // namespace

std::string MonkeyAction::Text() const { return name + " " + std::to_string(a) + " " + std::to_string(b); }

// Takes exactly a name and two numbers: "menu 3 12" is read, while "menu 3" and "menu 3 12 x" are
// refused. A name has to be one of MonkeyActionNames or "menu", so a misspelt replay is refused
// before it is played.
std::optional<MonkeyAction> MonkeyAction::Parse(const std::string& line) {
    std::istringstream in(line);
    MonkeyAction action;
    if (!(in >> action.name >> action.a >> action.b)) return std::nullopt;
    std::string rest;
    if (in >> rest) return std::nullopt;
    const std::vector<std::string>& names = MonkeyActionNames();
    if (std::find(names.begin(), names.end(), action.name) == names.end() && action.name != "menu") return std::nullopt;
    return action;
}

// On failure error says why, and seed and actions may already have been changed, so the caller
// must not use them.
bool ReadMonkeyReplay(const fs::path& file, uint64_t& seed, std::vector<MonkeyAction>& actions, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line.rfind("seed ", 0) != 0) {
        error = "the first line is not \"seed N\"";
        return false;
    }
    char* end = nullptr;
    seed = std::strtoull(line.c_str() + 5, &end, 10);
    actions.clear();
    size_t number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        const std::optional<MonkeyAction> action = MonkeyAction::Parse(line);
        if (!action) {
            error = "line " + std::to_string(number) + " is not an action: " + line;
            return false;
        }
        actions.push_back(*action);
    }
    return true;
}

SessionMonkeyReport RunSessionMonkey(const SessionMonkeyOptions& options) {
    SessionMonkeyReport report;
    const auto start = Clock::now();
    const double cpuStart = MainThreadSeconds();
    fs::create_directories(options.outFolder);
    const fs::path run = MakeRunFolder(options.runFolder, options.outFolder, options.graphicsLevel);
    // No sound card is needed: SDL's dummy driver keeps the music thread.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The run has nobody at the screen: a dialog would wait for an answer that does not come.
    StartupOptions startup;
    startup.folder = run;
    startup.windowed = true;
    startup.hiddenWindow = true;
    startup.showDialogs = false;
    int exitCode = 0;
    std::unique_ptr<GameShell> shell = StartGameShell(startup, exitCode);
    // A failed start is reported like any other failure, but without a seed, actions or a replay
    // file.
    if (!shell) {
        MonkeyFailure failure;
        failure.what = "start-up failed with exit code " + std::to_string(exitCode);
        report.failures.push_back(failure);
        return report;
    }
    PlayThroughOptions playOptions;
    playOptions.runFolder = options.runFolder;
    playOptions.outFolder = options.outFolder;
    playOptions.picturesOfFailures = false;
    playOptions.frameSeconds = options.frameSeconds;
    // The helpers' own account of a missed goal, in the verbose account.
    if (options.verbose && options.print) {
        playOptions.report = [&options](const std::string& line) { options.print("    " + line); };
    }
    PlayThroughResult playResult;
    // The player and the monkey hold references to the shell, the options and the results, so
    // these are set up first.
    Player player(*shell, playOptions, playResult);
    MonkeyRun monkey(*shell, player, options, report, playResult);
    player.Frame();

    // Counted from the beginning of the run, so start-up uses up part of it: 1.5 minutes allow 90
    // seconds in all.
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.minutes * 60.0));
    // A replay plays once, with the first seed and as round 0, and the other seeds are ignored.
    if (!options.replay.empty() && !options.seeds.empty()) {
        monkey.PlaySeed(options.seeds.front(), 0, &options.replay, deadline);
    } else {
        bool running = true;
        // Seeds 5 and 9 without a time limit are played once each. With time left they come again
        // as round 1, with the same new games but other actions.
        for (uint64_t round = 0; running; ++round) {
            for (const uint64_t seed : options.seeds) {
                running = monkey.PlaySeed(seed, round, nullptr, deadline);
                // PlaySeed also returns true when the time ran out within a world, so the limit is
                // tested here again.
                if (!running || (options.minutes > 0.0 && Clock::now() >= deadline)) {
                    running = false;
                    break;
                }
            }
            if (options.minutes <= 0.0) break;
        }
    }
    // The totals are taken before the shell is closed, so shutting down is not part of the time.
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    report.frames = static_cast<uint64_t>(player.FramesDrawn());
    report.mainThreadSeconds = MainThreadSeconds() - cpuStart;
    shell.reset();
    return report;
}

}  // namespace vantrel
