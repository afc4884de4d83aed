#include "tools/play_through/play_through.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "actors/people/human_entity.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "platform/fs/executable_folder.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "devlab/test_controls.h"
#include "session/records/saved_game.h"
#include "tools/play_through/play_through_player.h"
#include "tools/play_through/play_through_steps.h"
#include "ui/input/input_state.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game writes its logs and saves beside its data: a folder of the run's
// own, linked to the build's run folder for everything else.
fs::path MakeRunFolder(const fs::path& runFolder, const fs::path& outFolder) {
    const fs::path dir = outFolder / "run";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(runFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".log") || name == "saves" || name == "vantrel") continue;
        fs::create_symlink(fs::absolute(entry.path()), dir / name);
    }
    return dir;
}

// A log line that reports something gone wrong, in any of the game's words
// for it.
bool NamesAnError(const std::string& line) {
    for (const char* word : {"ERROR", "Error", "error", "failed", "Failed", "FAILED", "Missing", "exception"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

size_t CreaturesWithin(const World& world, const WorldPosition& at, double distance) {
    size_t count = 0;
    for (const auto& entity : world.Entities()) {
        if (entity->retired || entity->type != EntityType::Creature) continue;
        if (WorldPosition::PlanarDistance(entity->position, at) <= distance) ++count;
    }
    return count;
}

// The nearest townsperson who is not a guard, within `distance`; 0 for none.
EntityID NearestTownsperson(const World& world, const WorldPosition& at, double distance) {
    EntityID best = 0;
    for (const auto& entity : world.Entities()) {
        const auto* person = dynamic_cast<const HumanEntity*>(entity.get());
        if (person == nullptr || person->retired || !person->IsAlive() || person->IsGuardBody()) continue;
        const double d = WorldPosition::PlanarDistance(person->position, at);
        if (d <= distance) best = person->id, distance = d;
    }
    return best;
}

// The developer test controls (F3): "Player Speed", the first row, stepped
// by Left and Right (0.25 a press) to `speed`; F3 closes them again.
void SetPlayerSpeed(Player& p, float speed) {
    constexpr int kTestControlsKey = vk::kF1 + 2;
    p.Press(kTestControlsKey);
    p.Check(TheTestControlPanel().open, "F3 did not open the test controls");
    for (int i = 0; i < 3 && TheTestControlPanel().row != 0; ++i) p.Press(vk::kUp);
    GameSession& game = *p.Game();
    for (int i = 0; i < 40 && game.moveScale < speed - 0.01f; ++i) p.Press(vk::kRight);
    for (int i = 0; i < 40 && game.moveScale > speed + 0.01f; ++i) p.Press(vk::kLeft);
    p.Picture("06b_test_controls");
    p.Press(kTestControlsKey);
    p.Check(!TheTestControlPanel().open && std::fabs(game.moveScale - speed) < 0.01f,
            "the player speed is " + std::to_string(game.moveScale));
}

// Saves to slot 1 from the pause menu, quits to the main menu, loads slot 1
// and checks that the loaded game is the saved one; the steps are numbered
// from `first`.
void SaveQuitAndLoad(Player& p, int first) {
    FrontEndState& state = p.State();
    const auto name = [first](int k) { return (first + k < 10 ? "0" : "") + std::to_string(first + k); };

    p.Step(name(0) + " save");
    p.Press(vk::kEscape);
    p.Check(state.mode == AppMode::Paused, "Esc did not pause");
    p.Press(vk::kDown);
    p.Press(vk::kReturn);  // SAVE GAME
    p.Press(vk::kReturn);  // slot 1
    p.Check(state.statusMessage == "GAME SAVED", "saving said \"" + state.statusMessage + "\"");
    p.Picture(name(0) + "_saved");
    SavedGame saved;
    p.Game()->CaptureSavedGame(saved);

    p.Step(name(1) + " quit to the main menu");
    p.Press(vk::kEscape);
    p.Press(vk::kDown, 3);
    p.Press(vk::kReturn);  // QUIT TO MAIN MENU
    p.Check(state.mode == AppMode::MainMenu && state.runningGame == nullptr, "not back on the main menu");
    p.Picture(name(1) + "_main_menu");

    p.Step(name(2) + " load the save: the same game");
    p.Press(vk::kDown);
    p.Press(vk::kReturn);  // LOAD GAME
    p.Press(vk::kReturn);  // slot 1
    if (!p.Check(state.mode == AppMode::Playing && p.Game() != nullptr, "the save did not load: " + state.statusMessage)) {
        return;
    }
    SavedGame loaded;
    p.Game()->CaptureSavedGame(loaded);
    // Wild creatures go back to their spawn points on loading (the
    // spawner does not read where they last stood): their placements are
    // the one part of the record a load does not give back.
    saved.creaturePlacements.clear();
    loaded.creaturePlacements.clear();
    if (!p.Check(loaded == saved, "the loaded game differs from the saved one")) {
        std::string fields;
#define VANTREL_COMPARE(field) \
    if (!(loaded.field == saved.field)) fields += " " #field;
        VANTREL_COMPARE(playerPosition) VANTREL_COMPARE(playerYaw) VANTREL_COMPARE(playerPitch)
        VANTREL_COMPARE(spaceKind) VANTREL_COMPARE(spaceId) VANTREL_COMPARE(worldState)
        VANTREL_COMPARE(creatureStates) VANTREL_COMPARE(containers) VANTREL_COMPARE(items)
        VANTREL_COMPARE(inventory) VANTREL_COMPARE(worldItems) VANTREL_COMPARE(equipment) VANTREL_COMPARE(vitals)
        VANTREL_COMPARE(character) VANTREL_COMPARE(spellbook) VANTREL_COMPARE(selectedSpell)
        VANTREL_COMPARE(weaponDrawn) VANTREL_COMPARE(clockDay) VANTREL_COMPARE(clockSecond) VANTREL_COMPARE(economy)
        VANTREL_COMPARE(quests) VANTREL_COMPARE(refinement) VANTREL_COMPARE(factionMembership)
        VANTREL_COMPARE(nextItemId)
#undef VANTREL_COMPARE
        p.Say("  differing:" + fields);
    }
    p.Say("  the same game: " + std::to_string(loaded.inventory.size()) + " items carried, " +
          std::to_string(loaded.quests.quests.size()) + " quests, gold " + std::to_string(loaded.economy.gold) +
          ", horse " + (p.Game()->horse.id != 0 ? "owned" : "none") + ", day " + std::to_string(loaded.clockDay) +
          " " + std::to_string(loaded.clockSecond / 3600) + ":" + std::to_string(loaded.clockSecond / 60 % 60));
    p.RunFor(0.5);
    p.Picture(name(2) + "_loaded");
}

void Play(Player& p, PlayThroughResult& result, const PlayThroughOptions& options) {
    const uint64_t seed = options.seed;
    const auto chosen = [&options](int step) {
        return options.steps.empty() || std::find(options.steps.begin(), options.steps.end(), step) != options.steps.end();
    };
    FrontEndState& state = p.State();
    state.services.seedSource = [seed] { return seed; };

    p.Step("01 title");
    p.Frame();
    p.Check(state.mode == AppMode::MainMenu && state.screen == ScreenId::Title, "the game does not open on the title");
    p.Picture("01_title");

    p.Step("02 new game: the world is built");
    const auto started = Clock::now();
    p.Press(vk::kReturn);  // NEW GAME
    result.worldSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!p.Check(state.mode == AppMode::CharacterCreation && state.preparedGame != nullptr,
                 "no character creation after NEW GAME: " + state.statusMessage)) {
        return;
    }
    p.Say("  world of seed " + std::to_string(state.preparedGame->seed) + " ready in " +
          std::to_string(result.worldSeconds) + " s");
    p.Picture("02_creation_name");

    p.Step("03 character creation");
    p.Type("Mira Vell");
    p.Press(vk::kReturn);
    p.Press(vk::kDown);  // female
    p.Picture("03_creation_gender");
    p.Press(vk::kReturn);
    p.Press(vk::kReturn);  // sign
    p.Press(vk::kReturn);  // power
    p.Press(vk::kReturn);  // affinity
    p.Picture("03_creation_review");
    p.Press(vk::kReturn);  // start
    if (!p.Check(state.mode == AppMode::Playing && p.Game() != nullptr, "not in play after creation")) return;
    p.Check(p.Game()->profile.name == "Mira Vell", "the character is not named Mira Vell");

    p.Step("04 the first town");
    p.RunFor(1.0);
    const Entity* body = p.Body();
    if (!p.Check(body != nullptr, "the player has no body")) return;
    const WorldPosition start = body->position;
    p.Check(CreaturesWithin(p.Game()->CurrentWorld(), start, 80.0) >= 3, "fewer than 3 townspeople within 80 units");
    p.Picture("04_first_town");

    p.Step("05 walk and look around");
    p.Click(320.0f, 180.0f);  // takes the mouse for looking
    p.Check(TheInputState().mouseLookActive, "the click did not start mouse look");
    const float yaw = p.Body()->yaw;
    p.Look(240, 0);
    p.Check(std::fabs(p.Body()->yaw - yaw) > 5.0f, "the mouse did not turn the view");
    p.Key('W', true);
    p.RunFor(2.5);
    p.Key('W', false);
    p.Frame();
    const double walked = WorldPosition::PlanarDistance(p.Body()->position, start);
    p.Say("  walked " + std::to_string(walked) + " units");
    p.Check(walked > 3.0, "holding W did not walk");
    p.Picture("05_walked");

    p.Step("06 draw the weapon");
    p.Click(320.0f, 180.0f);
    p.RunFor(0.5);
    p.Check(p.Game()->weaponDrawn, "the click did not draw the weapon");
    p.Picture("06_weapon_drawn");

    if (options.playerSpeed != 1.0f) {
        p.Step("06b the test controls' player speed");
        SetPlayerSpeed(p, options.playerSpeed);
    }
    if (chosen(7)) {
        p.Step("07 talk to a townsperson");
        const EntityID person = NearestTownsperson(p.Game()->CurrentWorld(), p.Body()->position, 60.0);
        if (!p.Check(person != 0, "no townsperson within 60 units")) return;
        if (!TalkTo(p, person)) return;
        p.Check(!ConversationRows(state).empty(), "the conversation shows no rows");
        const size_t said = state.transcript.size();
        p.Press(vk::kReturn);  // the first topic
        p.Check(state.transcript.size() > said, "choosing a topic added nothing to the transcript");
        p.Picture("07_conversation");
        p.Press(vk::kEscape);
        p.Check(state.mode == AppMode::Playing && !InConversation(state), "Esc did not end the conversation");
    }
    if (chosen(8)) {
        p.Step("08 buy from a merchant");
        if (!BuyFromMerchant(p)) return;
        p.Picture("08_back_outside");
    }
    if (chosen(9)) {
        p.Step("09 accept a town quest");
        if (!AcceptTownQuest(p)) return;
    }
    if (chosen(10)) {
        p.Step("10 buy a horse and ride out of town");
        if (!BuyAndRideHorse(p)) return;
    }
    if (chosen(11)) {
        p.Step("11 fight a wolf");
        if (!FightWolf(p)) return;
    }
    if (chosen(12)) {
        p.Step("12 into a cave and out");
        if (!VisitDungeon(p)) return;
    }
    if (chosen(13)) {
        p.Step("13 sleep at an inn");
        if (!SleepAtInn(p)) return;
    }

    SaveQuitAndLoad(p, 14);
}

// Every log the run wrote: the game's logs in its run folder (world,
// civilian assets, palette, ...) and the start-up diagnostics, which go
// beside the executable. A log that is missing altogether is a failure too.
void ReadLogs(const fs::path& folder, PlayThroughResult& result) {
    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".log" && !entry.is_symlink()) logs.push_back(entry.path());
    }
    std::sort(logs.begin(), logs.end());
    logs.push_back(ExecutableFolder() / "startup-diagnostics.log");
    size_t lines = 0;
    for (const fs::path& path : logs) {
        std::ifstream in(path);
        if (!in) {
            result.failures.push_back("no log " + path.string());
            continue;
        }
        const std::string name = path.filename().string();
        std::string line;
        while (std::getline(in, line)) {
            ++lines;
            if (NamesAnError(line)) result.logErrors.push_back(name + ": " + line);
        }
    }
    if (logs.size() < 2 || lines == 0) result.failures.push_back("the run wrote no log lines");
    result.logLines = lines;
}

}  // namespace

PlayThroughResult RunPlayThrough(const PlayThroughOptions& options) {
    PlayThroughResult result;
    fs::create_directories(options.outFolder);
    const fs::path run = MakeRunFolder(options.runFolder, options.outFolder);
    if (options.graphicsLevel >= 0) {
        fs::remove(run / "graphics.hm");  // a link would write into the build's run folder
        std::ofstream(run / "graphics.hm") << options.graphicsLevel << "\n";
    }
    // No sound card is needed: SDL's dummy driver keeps the music thread.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StartupOptions startup;
    startup.folder = run;
    startup.windowed = true;
    // A hidden window takes no focus from other windows on the display (and
    // loses none to them, which would pause the game mid-step); the events
    // go into SDL's queue all the same.
    startup.hiddenWindow = true;
    startup.showDialogs = false;
    int exitCode = 0;
    {
        std::unique_ptr<GameShell> shell = StartGameShell(startup, exitCode);
        if (!shell) {
            result.failures.push_back("start-up failed with exit code " + std::to_string(exitCode));
        } else {
            Player player(*shell, options, result);
            if (options.script) {
                options.script(player);
            } else {
                Play(player, result, options);
            }
        }
    }
    ReadLogs(run, result);
    return result;
}

}  // namespace vantrel
