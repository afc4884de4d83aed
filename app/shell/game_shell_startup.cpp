// Start-up and shutdown of the game, in their fixed orders.
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <exception>
#include <vector>

#include "actors/art/character_art_registry.h"
#include "app/shell/application.h"
#include "app/shell/developer_overlays.h"
#include "app/shell/game_shell.h"
#include "app/shell/window_placement.h"
#include "audio/engine/audio.h"
#include "core/definitions/object_definitions.h"
#include "core/math/tile_data.h"
#include "core/tuning/tuning_registry.h"
#include "devlab/lab_arms.h"
#include "devlab/lab_state.h"
#include "platform/fs/log_file.h"
#include "platform/fs/read_file.h"
#include "platform/time/high_resolution_timer.h"
#include "platform/window/gl_window.h"
#include "platform/window/message_box.h"
#include "platform/window/work_area.h"
#include "render/far/far_lists.h"
#include "render/map/world_map_view.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/render_resources.h"
#include "render/resources/startup_art.h"
#include "render/scene/first_person_view.h"
#include "render/sky/sky_sprites.h"
#include "render/text/bitmap_font.h"
#include "rules/items/item_registry.h"
#include "ui/input/input_state.h"

namespace vantrel {

namespace {

constexpr const char* kTitle = "Vantrel: Embermoor";

// Every start-up failure: logged, shown in a box (standard error only
// without a display or when dialogs are off), exit code 1.
std::unique_ptr<GameShell> FailStartup(GameShell& shell, const StartupOptions& options, const std::string& text,
                                       int& exitCode, const char* title = kTitle) {
    // Logged before the box, which blocks until it is closed. The owner is null while no window
    // exists. Callers return the null result, which destroys the partly built shell and so runs
    // its shutdown.
    shell.LogLine(text);
    SDL_Window* owner = shell.window ? shell.window->Handle() : nullptr;
    if (options.showDialogs) {
        ShowErrorBox(title, text, owner);
    } else {
        std::fprintf(stderr, "%s: %s\n", title, text.c_str());
    }
    exitCode = 1;
    return nullptr;
}

// The object definitions: compiled, changed by data/objects.hm when it reads
// whole, then frozen. The message says which.
std::string LoadObjectDefinitions(ObjectDefinitionRegistry& objects, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "data" / "objects.hm";
    std::string message;
    if (objects.LoadFile(path, message, ReadRegularFile)) message = "Content loaded: " + path.string();
    // Frozen whether or not the file was read, so the definitions stay fixed from here on.
    objects.Freeze();
    return message;
}

// A bad tuning file must not stop the game: its message is logged and shown
// on the title's status line, and the game starts with every default.
void LoadTuning(GameShell& shell, const std::filesystem::path& folder, std::string& labMessage,
                std::string& titleStatus) {
    TuningRegistry& tuning = TuningRegistry::Instance();
    // A snapshot of the art sets known at this moment, so LoadTuning has to run after the sets are
    // in the registry.
    std::vector<std::string> sets;
    for (const auto& entry : CharacterArtRegistry::Instance().Sets()) sets.push_back(entry.first);
    RegisterAppearanceVariantTypes(tuning, std::move(sets));
    RegisterGameplayTuningType(tuning);
    RegisterFirstPersonMotionTuningType(tuning);
    // The registrations above stand outside the try, so the tuning types exist even when reading
    // the file throws.
    try {
        tuning.LoadFile(folder / "data" / "developer_tuning.hm", labMessage, ReadRegularFile);
    } catch (const std::exception& e) {
        labMessage = std::string("Tuning file not loaded; defaults in use: ") + e.what();
        shell.LogLine(labMessage);
        titleStatus = labMessage;
    }
}

// Sets the fog's values without switching it on, and needs the GL context. Linear fog is absent up
// to 250, complete from 360, and half strength at 305: (360 - 305) / 110 = 0.5.
void SetFog() {
    const GLfloat colour[4] = {0.07f, 0.10f, 0.12f, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 250.0f);
    glFogf(GL_FOG_END, 360.0f);
    glHint(GL_FOG_HINT, GL_NICEST);
}

}  // namespace

GameShell::GameShell() = default;

// Also runs after a start that failed halfway, hence the tests on flags and pointers. The order
// carries the dependencies: the Application goes before the registries it refers to, and GL
// resources go before the window that owns their context.
GameShell::~GameShell() {
    SetMouseLook(false);
    app.reset();
    // The running game went with the Application, so the input state must not keep a pointer into
    // it.
    TheInputState().activeWorld = nullptr;
    SetMouseLook(false);
    if (audioStarted) Audio::Shutdown();
    if (fontsLoaded) ReleaseUiFonts();
    // Textures and lists can only be deleted while the context lives. Without a window there was
    // none, and nothing to release.
    if (window) {
        TheWorldMapView().ReleaseTexture();
        if (sky) sky->Release();
        TheFirstPersonView().ReleaseTextures();
        ReleaseFarTerrainLists();
        TheRenderResources().ReleaseAll();
        if (presenter) presenter->Release();
    }
    // Needs the window's handle, so it comes before the window is destroyed. The member's own
    // destructor then finds nothing active.
    fullscreen.Restore();
    window.reset();
    items.reset();
    objects.reset();
}

void GameShell::LogLine(const std::string& text) const {
    if (logOpen) AppendToLogFile(logPath, text + "\n");
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // The arguments "a" and "b" give "a b", without a space at either end; no arguments give
        // an empty line. Nothing is quoted, so a single argument "a b" gives the same result.
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

// Each step uses what earlier ones built, and each failure returns through FailStartup. The local
// shell is then destroyed, and its destructor undoes just the parts that were reached.
std::unique_ptr<GameShell> StartGameShell(const StartupOptions& options, int& exitCode) {
    exitCode = 0;
    auto shell = std::make_unique<GameShell>();
    shell->folder = options.folder;
    const std::filesystem::path& folder = options.folder;

    // Every start empties the log; each line reaches the file at once.
    shell->logPath = folder / "world-chapter15.log";
    shell->logOpen = RewriteLogFile(shell->logPath, "");
    // Captures the bare pointer, because the local unique_ptr is moved out on return while the
    // shell itself stays where it is. The Application keeps this logger and is owned by the shell,
    // so the pointer outlasts it.
    auto log = [raw = shell.get()](const std::string& line) { raw->LogLine(line); };

    shell->objects = std::make_unique<ObjectDefinitionRegistry>();
    shell->LogLine(LoadObjectDefinitions(*shell->objects, folder));
    shell->items = std::make_unique<ItemRegistry>(BuildItemRegistry(folder / "data" / "items.hm", log));

    // Video is started here only to find the work area near the pointer, and is shut down again
    // before the window is created.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return FailStartup(*shell, options, "Could not create an OpenGL context.", exitCode);
    }
    // Without a display SDL carries on with a driver that has no screen: the
    // game would run at its title, unseen, until killed.
    if (VideoFellBackToNoScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return FailStartup(*shell, options,
                           "Could not create an OpenGL context. No display could be opened: DISPLAY is unset or "
                           "nothing answers there.",
                           exitCode);
    }
    // Room for a 1280 by 720 picture plus 64 each way, which stands if the query below leaves it
    // unchanged.
    DesktopRect work{0, 0, 1280 + 64, 720 + 64};
    WorkAreaNearPointer(work);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const WindowPlacement placement = PlaceFirstWindow(work, 0, 0);
    GlWindowOptions windowOptions;
    windowOptions.width = placement.clientWidth;
    windowOptions.height = placement.clientHeight;
    windowOptions.hidden = options.hiddenWindow;
    std::string error;
    shell->window = GlWindow::Create(windowOptions, error);
    if (!shell->window) return FailStartup(*shell, options, "Could not create an OpenGL context.", exitCode);
    // Read back because the window may not have got the size asked for; the letterbox and
    // PresentFrame work with the real one.
    shell->window->ClientSize(shell->clientWidth, shell->clientHeight);
    // Never smaller than half the picture.
    SDL_SetWindowMinimumSize(shell->window->Handle(), 320, 180);

    shell->presenter = std::make_unique<PalettePresenter>();
    try {
        shell->presenter->Initialise(folder);
    } catch (const std::exception& e) {
        return FailStartup(*shell, options, e.what(), exitCode, "Vantrel: Embermoor palette/display error");
    }

    // Set before the call, so audio is shut down even if its start throws. fontsLoaded, in
    // contrast, is set only once the fonts are there.
    shell->audioStarted = true;
    Audio::Initialize(folder, true);

    shell->sky = std::make_unique<SkySprites>();
    std::string artFailure;
    const bool artLoaded = LoadStartupArt(TheRenderResources(), *shell->sky, folder,
                                          [&artFailure](const std::string&, const std::string& text) { artFailure = text; });
    if (!artLoaded) return FailStartup(*shell, options, artFailure, exitCode);

    std::string labMessage;
    std::string titleStatus;
    LoadTuning(*shell, folder, labMessage, titleStatus);

    if (!LoadUiFonts(folder, error)) return FailStartup(*shell, options, error, exitCode);
    shell->fontsLoaded = true;
    SetFog();

    // Takes the two registries by reference, so both must outlive it; the shell's destructor sees
    // to that.
    shell->app = std::make_unique<Application>(*shell->objects, folder / "saves", log, *shell->items, true,
                                               NewWorldSeed);
    shell->app->SetPresenter(shell->presenter.get());
    shell->app->SetSkySprites(shell->sky.get());
    TheFirstPersonView().SetAssetRoot(folder);  // the horse's head seen while riding
    shell->app->labMessage = labMessage;
    TheLabState().message = labMessage;
    InstallDeveloperOverlays(*shell);
    // Empty unless the tuning file failed to load.
    shell->app->Screens().statusMessage = titleStatus;
    ResetInputState(shell->app->Screens());
    shell->resetFlag = false;
    InstallLoadingCallbacks(*shell);
    shell->stageLogCountdown = 0;

    shell->LogLine("Application starts at Main Menu; no gameplay World");
    shell->LogLine(Audio::StatusLine());

    // Left until all else has succeeded, so no failure box has to appear over a fullscreen window.
    // A refusal is not an error: the game goes on in its window.
    if (!options.windowed) shell->fullscreen.Enter(shell->window->Handle());
    // Started last, so the time spent loading does not count towards the first frame.
    shell->frameClock = CounterNow();
    return shell;
}

void RunFrameLoop(GameShell& shell) {
    // The body is empty because each pass does its work, including any waiting, inside the
    // condition.
    while (RunFramePass(shell)) {
    }
}

}  // namespace vantrel
