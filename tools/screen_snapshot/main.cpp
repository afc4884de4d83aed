// Draws one screen the way the game presents it (640 x 360 scene, palette
// shader, letterbox) into a hidden window and writes the window as a PNG.
//   screen_snapshot ui OUT.png                   UI primitives, fonts, textures
//   screen_snapshot worldmap SEED VERSION OUT.png  the world-map screen of a seed
//   screen_snapshot frontend title|credits OUT.png  a front-end screen
//   screen_snapshot creation OUT_FOLDER  every character-creation page, each
//       choice page once per row (page<P>_row<R>.png), with a sample draft
//   screen_snapshot slots OUT_FOLDER  SAVE GAME and LOAD GAME over a saves
//       folder of their own: a saved slot, an empty one and a broken one
//   screen_snapshot flow SEED OUT_FOLDER  NEW GAME on the whole world of a
//       seed, the six pages by commands into play, the world history (H),
//       then save to slot 1, load it back (printing whether the two records
//       are equal) and delete it
//   screen_snapshot menu SEED OUT_FOLDER  the character menu of a new game on
//       the whole world of a seed, walked by its keys (character_menu_shots.h)
//   screen_snapshot talk OUT_FOLDER  a scripted talk with the innkeeper of a
//       generated city: topics, a place list, the inn's trade, a work offer,
//       an arrest demand, and the overlays drawn without a partner
//   screen_snapshot lab SEED OUT_FOLDER  NEW GAME into play, then the
//       Developer Lab over the world: each section, a preview specimen, a
//       property edited by typed number and by slider, saved to a tuning
//       file of its own (OUT_FOLDER/tuning), refused once that file changed
//       on disk, reverted; then the developer test controls; then, facing
//       the nearest townsperson, the world with the Lab's hitboxes, with its
//       actor names, and the first-person view (riding) beside the arms
//       preview that replaces it: no frame, then a frame of a catalogue
//       made up for the picture
// The run folder (data/, font/) is the build's unless VANTREL_RUN_DIR is set.
#include <GL/gl.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "actors/art/character_art_registry.h"
#include "actors/creatures/creature_entity.h"
#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "core/progress/generation_progress.h"
#include "core/definitions/object_definitions.h"
#include "core/tuning/tuning_registry.h"
#include "devlab/lab_arms.h"
#include "devlab/lab_editing.h"
#include "devlab/lab_preview.h"
#include "devlab/lab_scene_aids.h"
#include "devlab/lab_text.h"
#include "devlab/lab_state.h"
#include "devlab/lab_window.h"
#include "devlab/test_controls.h"
#include "platform/fs/read_file.h"
#include "render/resources/render_resources.h"
#include "render/scene/first_person_view.h"
#include "render/sky/sky_sprites.h"
#include "ui/frame/lab_regions.h"
#include "ui/frame/menu_space.h"
#include "ui/frame/world_frame.h"
#include "platform/image/png_image.h"
#include "platform/window/gl_window.h"
#include "render/map/world_map_view.h"
#include "render/presentation/back_buffer_readback.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/procedural_texture.h"
#include "render/text/bitmap_font.h"
#include "rules/character/identity_choices.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "save/slots/save_slots.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "tools/screen_snapshot/character_menu_shots.h"
#include "tests/ui/screens/talk_city_scene.h"
#include "ui/screens/character_creation.h"
#include "ui/screens/world_history_screen.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/in_game_overlay.h"
#include "ui/screens/interact_with_target.h"
#include "ui/screens/front_end.h"
#include "ui/screens/save_slot_screens.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace {

using namespace vantrel;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

int Usage() {
    std::fprintf(stderr, "usage: screen_snapshot ui OUT.png\n"
                         "       screen_snapshot worldmap SEED VERSION OUT.png\n"
                         "       screen_snapshot frontend title|credits OUT.png\n"
                         "       screen_snapshot creation OUT_FOLDER\n"
                         "       screen_snapshot slots OUT_FOLDER\n"
                         "       screen_snapshot flow SEED OUT_FOLDER\n"
                         "       screen_snapshot menu SEED OUT_FOLDER\n"
                         "       screen_snapshot talk OUT_FOLDER\n"
                         "       screen_snapshot lab SEED OUT_FOLDER\n");
    return 2;
}

bool ParseU64(const char* text, uint64_t& out) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return false;
    out = v;
    return true;
}

void TexturedQuad(GLuint texture, int x, int y, int size) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(x, y);
    glTexCoord2f(1, 0);
    glVertex2i(x + size, y);
    glTexCoord2f(1, 1);
    glVertex2i(x + size, y + size);
    glTexCoord2f(0, 1);
    glVertex2i(x, y + size);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void DrawUiScreen() {
    DrawFullScreenPanel("Vantrel: Embermoor");
    UiFrameState& ui = TheUiFrameState();
    ui.pointerX = 60.0f;
    ui.pointerY = 80.0f;
    const UiAction none = [](Application&) {};
    UiListButton(20, 44, 180, 20, "New Game", none, true, true);
    UiListButton(20, 70, 180, 20, "Continue", none, false, true);
    UiListButton(20, 96, 180, 20, "Load Game", none, false, false);
    UiListButton(20, 122, 180, 20, "A row whose label is far too long", none, false, true);
    const UiFonts& fonts = TheUiFonts();
    DrawBitmapText(fonts.medium, 220, 58, 0.93f, 0.86f, 0.67f, "Health " + FormatTextBar(62, 100));
    DrawBitmapText(fonts.medium, 220, 76, 0.93f, 0.86f, 0.67f, "Mana   " + FormatTextBar(17, 40));
    int y = 100;
    for (const std::string& line :
         WrapTextLines("The moor keeps its dead close. Walk the old roads by day, and trust no fire you did "
                       "not light yourself.", 48)) {
        DrawBitmapText(fonts.medium, 220, static_cast<float>(y), 0.91f, 0.86f, 0.70f, line);
        y += 16;
    }
    DrawBitmapText(fonts.small, 220, 170, 0.95f, 0.82f, 0.55f, "9 px: The quick brown fox jumps over the lazy dog. 0123456789");
    DrawBitmapText(fonts.large, 220, 192, 0.95f, 0.84f, 0.58f, "16 px: \x80 \x85 \xC6thelred's \xE9p\xE9\x65");
    int x = 20;
    for (const char* name : {"stone", "floor", "wood", "grass_green", "terrain_dark", "dungeon_up",
                             "settlement_emblem3", "settlement_emblem4", "tree_sprite"}) {
        const GLuint texture = MakeProceduralTexture(name);
        TexturedQuad(texture, x, 220, 56);
        glDeleteTextures(1, &texture);
        x += 66;
    }
    // Colour ramps, to show what the palette does to smooth shading.
    glBegin(GL_QUADS);
    glColor3f(0.02f, 0.04f, 0.10f);
    glVertex2i(20, 290);
    glColor3f(0.95f, 0.55f, 0.20f);
    glVertex2i(620, 290);
    glColor3f(0.20f, 0.75f, 0.35f);
    glVertex2i(620, 340);
    glColor3f(0.50f, 0.30f, 0.70f);
    glVertex2i(20, 340);
    glEnd();
}

void DrawWorldMapScreen(const MacroWorld& world, const WorldSites* sites,
                        const std::vector<MapDungeonEntrance>& dungeons) {
    DrawFullScreenPanel("World Map");
    // The world-map screen lays out in the 1100 x 700 menu space.
    glScalef(640.0f / 1100.0f, 360.0f / 700.0f, 1.0f);
    TheUiFrameState().menuSpaceActive = true;
    const WorldPosition player = WorldPosition::FromWorldXZ(0.0, 0.0);
    TheWorldMapView().Draw(world, player, sites, dungeons, 285, 110, 520, 1100, 700);
    DrawBitmapText(TheUiFonts().small, 285, 660, 0.95f, 0.82f, 0.55f,
                   "Seed " + std::to_string(world.Seed()) + ", version " + std::to_string(world.Version()));
}

// One picture of the game: the scene cleared, drawn by `draw`, presented
// through the palette into the window and written as a PNG.
bool WriteFrame(GlWindow& window, PalettePresenter& presenter, const std::function<void()>& draw,
                const std::filesystem::path& out) {
    presenter.BeginScene();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    int width = 0;
    int height = 0;
    window.ClientSize(width, height);
    presenter.Present(width, height);
    const RgbaImage image = ReadBackBuffer(width, height);
    if (!WritePngFile(out, image)) {
        std::fprintf(stderr, "cannot write %s\n", out.string().c_str());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", out.string().c_str(), width, height);
    return true;
}

// A draft as a player might have left it on the way through the pages.
void SampleDraft(FrontEndState& state) {
    state.draftCharacter.name = "Mira Vell";
    state.draftCharacter.gender = 1;
    state.draftCharacter.identitySign = IdentitySignCatalogue()[3].id;
    state.draftCharacter.power = kPowerOpen;
    state.draftCharacter.timeAffinity = TimeAffinityCatalogue()[0].id;
}

bool WriteCreationPages(GlWindow& window, PalettePresenter& presenter, const std::filesystem::path& folder) {
    FrontEndState state;
    SampleDraft(state);
    const auto page = [&](const std::string& name, int32_t number, uint64_t selection, const std::string& status) {
        ShowCharacterPage(state, number);
        state.selection = selection;
        state.statusMessage = status;
        return WriteFrame(window, presenter, [&state] { DrawCharacterCreation(state); }, folder / (name + ".png"));
    };
    if (!page("page0_name", 0, 0, "") || !page("page0_name_refused", 0, 0, "Please enter your character's name.")) {
        return false;
    }
    for (int32_t number = 1; number <= 4; ++number) {
        const size_t rows = CharacterCreationRows(number).size();
        for (size_t row = 0; row < rows; ++row) {
            const std::string name = "page" + std::to_string(number) + "_row" + std::to_string(row);
            if (!page(name, number, row, "")) return false;
        }
    }
    return page("page5_review_start", 5, 0, "") && page("page5_review_back", 5, 1, "");
}

bool WriteSlotScreens(GlWindow& window, PalettePresenter& presenter, const std::filesystem::path& folder) {
    ItemRegistry items = ItemRegistry::LoadCompiledDefaults();
    items.AddRankedVariants();
    items.Freeze();
    const std::filesystem::path saves = folder / "saves";
    std::filesystem::remove_all(saves);
    SavedGame saved;
    saved.seed = 8675309;
    std::string message;
    if (!WriteSaveAtomically(SaveSlotPath(saves, 1), saved, message, items)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    std::ofstream(SaveSlotPath(saves, 3)) << "not a save";

    FrontEndState state;
    state.services.objects = &ObjectDefinitionRegistry::BuiltIn();
    state.services.items = &items;
    state.services.savesDir = saves;
    const auto screen = [&](const std::string& name) {
        return WriteFrame(window, presenter, [&state] { DrawFrontEndScreen(state); }, folder / (name + ".png"));
    };
    state.mode = AppMode::Paused;
    OpenScreen(state, ScreenId::SaveGame);
    state.statusMessage = "GAME SAVED";
    if (!screen("save_game")) return false;
    state.mode = AppMode::MainMenu;
    OpenScreen(state, ScreenId::LoadGame);
    if (!screen("load_game")) return false;
    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Confirm);  // the broken slot: the reader's message
    if (!screen("load_game_invalid")) return false;
    HandleMenuCommand(state, MenuCommand::Up);
    HandleMenuCommand(state, MenuCommand::Up);
    HandleMenuCommand(state, MenuCommand::Delete);
    if (!screen("load_game_delete_pending")) return false;
    std::filesystem::remove_all(saves);
    return true;
}

// The game's own flow on a whole world: what the player does from the title
// to a saved, reloaded and deleted game, with a picture of every screen.
bool WriteGameFlow(GlWindow& window, PalettePresenter& presenter, uint64_t seed,
                   const std::filesystem::path& runFolder, const std::filesystem::path& folder) {
    // The townspeople of a whole world are dressed from the character sets,
    // which start-up reads as the game does.
    CharacterArtRegistry::Instance().Load(runFolder / "characters");
    ItemRegistry items = ItemRegistry::LoadCompiledDefaults();
    items.AddRankedVariants();
    items.Freeze();
    FrontEndState state;
    WorldBuildServices& services = state.services;
    services.objects = &ObjectDefinitionRegistry::BuiltIn();
    services.items = &items;
    services.savesDir = folder / "saves";
    services.seedSource = [seed] { return seed; };
    services.log = [](const std::string& line) { std::printf("log: %s\n", line.c_str()); };
    std::filesystem::remove_all(services.savesDir);
    state.startNewGame = [](FrontEndState& s) { StartNewGame(s); };
    bool ok = true;
    const auto frame = [&](const std::string& name) {
        ok = WriteFrame(window, presenter,
                        [&state] {
                            if (state.mode == AppMode::CharacterCreation) {
                                DrawCharacterCreation(state);
                            } else {
                                DrawFrontEndScreen(state);
                            }
                        },
                        folder / (name + ".png")) &&
             ok;
    };
    // One picture of the loading screen past the half-way mark.
    bool loadingShown = false;
    state.progress.callback = [&](const GenerationProgress& progress) {
        if (!loadingShown && progress.fraction >= 0.5) {
            loadingShown = true;
            frame("01_loading");
        }
    };
    const auto step = [&state](MenuCommand command, int times = 1) {
        for (int i = 0; i < times; ++i) HandleMenuCommand(state, command);
    };

    frame("00_title");
    const auto started = std::chrono::steady_clock::now();
    step(MenuCommand::Confirm);  // NEW GAME
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (state.mode != AppMode::CharacterCreation || !state.preparedGame) {
        std::fprintf(stderr, "no world prepared: %s\n", state.statusMessage.c_str());
        return false;
    }
    std::printf("world of seed %llu prepared in %.1f s\n", static_cast<unsigned long long>(state.preparedGame->seed),
                seconds);
    frame("02_name_empty");
    for (const char c : std::string("Mira Vell")) TypeCharacterName(state, static_cast<unsigned char>(c));
    frame("03_name");
    step(MenuCommand::Confirm);
    step(MenuCommand::Down);
    frame("04_gender");
    step(MenuCommand::Confirm);
    step(MenuCommand::Down, 3);
    frame("05_sign");
    step(MenuCommand::Confirm);
    step(MenuCommand::Down, 3);
    frame("06_power");
    step(MenuCommand::Confirm);
    frame("07_affinity");
    step(MenuCommand::Confirm);
    frame("08_review");
    step(MenuCommand::Confirm);  // Start
    if (state.mode != AppMode::Playing || !state.runningGame) {
        std::fprintf(stderr, "not in play: %s\n", state.statusMessage.c_str());
        return false;
    }
    GameSession& game = *state.runningGame;
    const Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId());
    const WorldPosition at = body != nullptr ? body->position : WorldPosition{};
    std::printf("playing as %s on tile %lld,%lld (%s) with %zu live entities\n", game.profile.name.c_str(),
                static_cast<long long>(at.tileX), static_cast<long long>(at.tileZ),
                body != nullptr ? "body found" : "no body", game.CurrentWorld().LiveEntityCount());

    step(MenuCommand::KeyH);  // the world's recorded history, over an opaque backdrop
    ok = WriteFrame(window, presenter,
                    [&state] {
                        BeginUi2D();
                        FillRect(0, 0, 640, 360, 0.025f, 0.035f, 0.045f);
                        BeginMenuSpace();
                        DrawBackButton(state);
                        DrawWorldHistoryScreen(state);
                    },
                    folder / "08h_world_history.png") &&
         ok;
    step(MenuCommand::Back);

    step(MenuCommand::Back);  // pause
    step(MenuCommand::Down);
    step(MenuCommand::Confirm);  // SAVE GAME
    step(MenuCommand::Confirm);  // slot 1
    std::printf("save: %s\n", state.statusMessage.c_str());
    frame("09_save_game");
    SavedGame saved;
    state.runningGame->CaptureSavedGame(saved);
    step(MenuCommand::Back);
    step(MenuCommand::Down, 2);
    step(MenuCommand::Confirm);  // LOAD GAME
    frame("10_load_game");
    loadingShown = true;
    step(MenuCommand::Confirm);  // slot 1
    if (state.mode != AppMode::Playing) {
        std::fprintf(stderr, "load failed: %s\n", state.statusMessage.c_str());
        return false;
    }
    SavedGame loaded;
    state.runningGame->CaptureSavedGame(loaded);
    std::printf("loaded record equals the saved one: %s\n", loaded == saved ? "yes" : "no");
    step(MenuCommand::Back);
    step(MenuCommand::Down, 2);
    step(MenuCommand::Confirm);  // LOAD GAME
    step(MenuCommand::Delete);
    frame("11_delete_pending");
    step(MenuCommand::Delete);
    std::printf("delete: %s\n", state.statusMessage.c_str());
    frame("12_deleted");
    step(MenuCommand::Back);
    std::filesystem::remove_all(services.savesDir);
    return ok && loaded == saved;
}

// A talk with an innkeeper of a generated city, pictured screen by screen
// as the frame draws it, then the same screens drawn without a partner (the
// overlays over the dimmed world) and an arrest demand.
bool WriteTalkScreens(GlWindow& window, PalettePresenter& presenter, const std::filesystem::path& folder) {
    testing::TalkCityScene scene;
    FrontEndState& state = scene.state;
    GameSession& game = scene.Game();
    bool ok = true;
    const auto frame = [&](const std::string& name) {
        ok = WriteFrame(window, presenter,
                        [&state] {
                            BeginUi2D();
                            if (InConversation(state)) {
                                DrawConversationScreen(state);
                            } else {
                                DrawInGameScreenOverlay(state);
                            }
                        },
                        folder / (name + ".png")) &&
             ok;
    };
    if (!InteractWithTarget(state) || state.screen != ScreenId::Conversation) {
        std::fprintf(stderr, "no conversation: %s\n", game.statusMessage.c_str());
        return false;
    }
    frame("01_greeting");
    scene.Command(MenuCommand::Up);  // the last service row, first in the walk
    frame("02_services_first");
    scene.Choose("Directions: Inn");
    frame("03_place_list");
    scene.Choose("Back");
    frame("04_place_list_back");
    scene.Choose("SERVICE: Inn");
    frame("05_inn");
    scene.Choose("Buy Food");
    frame("06_trade_buying");
    scene.Command(MenuCommand::Confirm);
    scene.Command(MenuCommand::Left);
    frame("07_trade_selling");
    // The hover pop-up of a shortened label: the pointer over the first row.
    TheUiFrameState().pointerX = 30.0f;
    TheUiFrameState().pointerY = 180.0f;
    scene.Command(MenuCommand::Back);
    scene.Command(MenuCommand::Back);
    scene.Choose("SERVICE: Work");
    frame("08_available_work");
    scene.Command(MenuCommand::Confirm);
    frame("09_quest_offer");
    scene.Choose("Accept");
    frame("10_accepted_quest_rows");
    for (int i = 0; i < 3; ++i) scene.Command(MenuCommand::Down);
    TheUiFrameState().pointerX = -1.0f;
    TheUiFrameState().pointerY = -1.0f;
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].label.rfind("Progress: ", 0) != 0) continue;
        state.selection = i;
        scene.Command(MenuCommand::Confirm);
        break;
    }
    frame("11_quest_progress");

    // The same screens with no partner set: the overlays of the dimmed world.
    const uint64_t partner = game.conversationPartner;
    game.conversationPartner = 0;
    state.selection = 0;
    frame("12_overlay_conversation");
    OpenScreen(state, ScreenId::Inn);
    frame("13_overlay_inn");
    game.conversationPartner = partner;
    scene.Choose("Buy Food");
    game.conversationPartner = 0;
    state.statusMessage = "Item bought";
    frame("14_overlay_trade");
    OpenScreen(state, ScreenId::Container);
    game.openContainer = game.tradeOffer;
    state.selection = 3;
    frame("15_overlay_container");
    game.openContainer = 0;
    OpenScreen(state, ScreenId::Sleep);
    frame("16_overlay_sleep");
    OpenScreen(state, ScreenId::AvailableWork);
    state.availableWork = game.quests.QuestIdsInState(QuestState::Offered);
    frame("17_overlay_work");
    OpenScreen(state, ScreenId::TempleHealingDonation);
    frame("17b_overlay_plain_list");
    game.conversationPartner = partner;

    // A guard's demand, as the play step leaves it: the three answers.
    JailCases& jail = game.refinement.jail;
    jail.cases[1].offences = 2;
    jail.pendingArrestCase = 1;
    game.economy.gold = 99;
    state.mode = AppMode::InGameScreen;
    OpenScreen(state, ScreenId::Conversation);
    state.replyText = game.ConversationGreeting();
    state.transcript.clear();
    state.transcript.push_back({"Guard", state.replyText, ""});
    frame("18_arrest_demand");
    jail.pendingArrestCase = 0;
    jail.cases.clear();
    return ok;
}

// NEW GAME on the world of a seed, through the six pages into play.
bool EnterPlay(FrontEndState& state, ItemRegistry& items, uint64_t seed, const std::filesystem::path& folder) {
    WorldBuildServices& services = state.services;
    services.objects = &ObjectDefinitionRegistry::BuiltIn();
    services.items = &items;
    services.savesDir = folder / "saves";
    services.seedSource = [seed] { return seed; };
    state.startNewGame = [](FrontEndState& s) { StartNewGame(s); };
    HandleMenuCommand(state, MenuCommand::Confirm);  // NEW GAME
    if (state.mode != AppMode::CharacterCreation) return false;
    for (const char c : std::string("Mira Vell")) TypeCharacterName(state, static_cast<unsigned char>(c));
    for (int page = 0; page < 6; ++page) HandleMenuCommand(state, MenuCommand::Confirm);
    return state.mode == AppMode::Playing && state.runningGame != nullptr;
}

std::string Describe(const GameSession& game) {
    const Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId());
    if (body == nullptr) return "no body";
    char line[200];
    std::snprintf(line, sizeof line, "tile %lld,%lld local %.3f %.3f %.3f yaw %.3f pitch %.3f",
                  static_cast<long long>(body->position.tileX), static_cast<long long>(body->position.tileZ),
                  static_cast<double>(body->position.localX), static_cast<double>(body->position.localY),
                  static_cast<double>(body->position.localZ), static_cast<double>(body->yaw),
                  static_cast<double>(body->pitch));
    return line;
}

// The Developer Lab over a new game's world, worked through its own buttons.
bool WriteLabScreens(GlWindow& window, PalettePresenter& presenter, uint64_t seed,
                     const std::filesystem::path& runFolder, const std::filesystem::path& folder) {
    CharacterArtRegistry::Instance().Load(runFolder / "characters");
    ItemRegistry items = ItemRegistry::LoadCompiledDefaults();
    items.AddRankedVariants();
    items.Freeze();
    std::filesystem::remove_all(folder / "saves");
    std::filesystem::remove_all(folder / "tuning");
    std::filesystem::create_directories(folder / "tuning");
    const std::filesystem::path tuningFile = folder / "tuning" / "developer_tuning.hm";
    std::ofstream(tuningFile) << "# developer tuning of the lab snapshots\n";
    TuningRegistry& tuning = TuningRegistry::Instance();
    std::vector<std::string> sets;
    for (const auto& entry : CharacterArtRegistry::Instance().Sets()) sets.push_back(entry.first);
    RegisterAppearanceVariantTypes(tuning, std::move(sets));
    RegisterGameplayTuningType(tuning);
    RegisterFirstPersonMotionTuningType(tuning);
    std::string message;
    tuning.LoadFile(tuningFile, message, ReadRegularFile);

    FrontEndState state;
    if (!EnterPlay(state, items, seed, folder)) {
        std::fprintf(stderr, "not in play: %s\n", state.statusMessage.c_str());
        return false;
    }
    GameSession& game = *state.runningGame;
    RenderResources& resources = TheRenderResources();
    resources.LoadStartupTextures(runFolder);
    SkySprites sky;
    sky.Load(runFolder);
    TheFirstPersonView().SetAssetRoot(runFolder);
    if (game.currentInterior == nullptr) resources.PrepareInitialTerrain(game.streamer);

    LabState& lab = TheLabState();
    lab.open = true;
    // What the app hands the scene each frame; `arms` stands in for the
    // first-person view's catalogue.
    FirstPersonArmsCatalogue arms = TheFirstPersonArmsCatalogue();
    const auto world = [&] {
        WorldFrameResources resources{&presenter, &sky, true};
        resources.developer = Lab::SceneAids(lab, arms);
        DrawRunningWorld(game, false, resources);
    };
    const auto draw = [&] {
        world();
        Lab::DrawWindow(lab, &game, tuning);
    };
    bool ok = true;
    const auto frame = [&](const std::string& name) {
        ok = WriteFrame(window, presenter, draw, folder / (name + ".png")) && ok;
    };
    // A press on the Lab's regions of the last drawn frame.
    const auto press = [&](float x, float y) {
        presenter.BeginScene();
        draw();
        BeginUiPointerPress(x, y);
        EndSliderDrag();
        std::printf("  press %.0f,%.0f -> %s\n", static_cast<double>(x), static_cast<double>(y), lab.message.c_str());
    };
    std::printf("in play: %s\n", Describe(game).c_str());
    if (const Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId())) {
        std::printf("ground %.3f water %.3f\n", static_cast<double>(game.OutdoorGroundHeight(body->position)),
                    static_cast<double>(game.GetMacroWorld().WaterLevel(body->position)));
    }

    frame("lab_00_creatures");
    lab.editMode = kLabEditSearch;
    lab.selectAll = true;
    for (const char c : std::string("wol")) Lab::HandleCharacter(lab, static_cast<unsigned char>(c));
    press(60, 100);  // the first matching row
    press(500, 63);  // Spawn one developer preview
    const EntityID specimen = lab.previewEntity;
    frame("lab_01_creatures_preview");
    press(440, 86);  // Clear Preview
    std::printf("preview %u spawned, after clear: preview entity %u, specimen %s\n", specimen, lab.previewEntity,
                game.CurrentWorld().FindEntity(specimen) == nullptr ? "gone" : "STILL THERE");
    press(500, 63);
    std::printf("spawned again: %u\n", lab.previewEntity);

    press(450, 17);  // Gameplay / Developer Mode
    const TuningDescriptor& property = GlobalTuningDescriptors()[0];
    press(100, 155);  // the value field: typing starts with the value selected
    const std::string typed = Lab::FormatValue(property.maximum);
    for (const char c : typed) Lab::HandleCharacter(lab, static_cast<unsigned char>(c));
    Lab::HandleKey(lab, tuning, 0x0D, false);  // Enter
    std::printf("typed %s: %s %s working %s saved %s\n", typed.c_str(), property.name.c_str(), lab.message.c_str(),
                Lab::FormatValue(tuning.Get("gameplay", property.name)).c_str(),
                Lab::FormatValue(tuning.Get("gameplay", property.name, true)).c_str());
    press(595, 120);  // ">": the next property
    press(20 + 586 * 0.25f, 190);  // the slider at a quarter
    const TuningDescriptor& second = GlobalTuningDescriptors()[1];
    std::printf("slider: %s working %s\n", second.name.c_str(),
                Lab::FormatValue(tuning.Get("gameplay", second.name)).c_str());
    frame("lab_02_gameplay");

    press(250, 35);  // Changes / Save
    frame("lab_03_changes_pending");
    press(280, 206);  // Save as Game Defaults
    std::printf("saved file:\n%s", ReadRegularFile(tuningFile, 1 << 20, OverLimit::kRefuse).bytes.c_str());
    std::printf("previous file exists: %s\n",
                std::filesystem::exists(tuningFile.string() + ".previous") ? "yes" : "no");
    press(60, 35);  // Creatures
    press(500, 63);
    press(450, 17);
    press(330, 157);  // "+" on the gameplay property
    std::ofstream(tuningFile, std::ios::app) << "# edited by hand meanwhile\n";
    press(250, 35);
    press(280, 206);  // Save again: refused
    frame("lab_04_changes_refused");
    press(500, 206);  // Revert Unsaved Changes
    frame("lab_05_changes_reverted");
    std::printf("after revert: unsaved changes %s\n", tuning.HasUnsavedChanges() ? "yes" : "no");

    press(360, 35);  // Arms / Motion
    frame("lab_06_arms");
    press(200, 67);  // Bob / sway
    frame("lab_07_arms_bob_sway");
    press(170, 35);  // Teleport
    frame("lab_08_teleport");
    // The nearest cave and back: the return stands exactly where the
    // teleport started, facing as before.
    Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId());
    if (body != nullptr) {
        body->SetYaw(123.25f);
        body->pitch = 7.5f;
    }
    const std::string before = Describe(game);
    press(84, 154);  // Go to Nearest
    const std::string there = Describe(game);
    if (game.currentInterior == nullptr) resources.PrepareInitialTerrain(game.streamer);
    frame("lab_08b_teleported");
    press(150, 185);  // Return to Previous Location
    const std::string back = Describe(game);
    if (game.currentInterior == nullptr) resources.PrepareInitialTerrain(game.streamer);
    std::printf("before  %s\nthere   %s\nback    %s\nreturned exactly: %s\n", before.c_str(), there.c_str(),
                back.c_str(), before == back ? "yes" : "no");
    frame("lab_08c_returned");
    press(450, 17);
    press(460, 250);  // Character skills / Combat kit
    press(150, 223);  // Add combat and potion kit
    frame("lab_09_skills_kit");

    lab.open = false;
    TestControlPanel& panel = TheTestControlPanel();
    panel.open = true;
    ok = WriteFrame(window, presenter,
                    [&] {
                        DrawRunningWorld(game, false, WorldFrameResources{&presenter, &sky, true});
                        panel.Draw(game);
                    },
                    folder / "lab_10_test_controls.png") &&
         ok;
    panel.open = false;

    // The aids in the world: the townspeople out as the clock wants them
    // (play brings them in its steps), and the nearest faced.
    Lab::ClearPreview(lab, game);
    game.SyncResidents(false);
    if (Entity* me = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId())) {
        float best = 1e9f;
        for (const auto& owned : game.CurrentWorld().Entities()) {
            const auto* creature = dynamic_cast<const CreatureEntity*>(owned.get());
            Vec3 at;
            if (creature == nullptr || !creature->bound || creature->retired ||
                !creature->position.InTileFrame(me->position.Tile(), at)) {
                continue;
            }
            const float dx = at.x - me->position.localX, dz = at.z - me->position.localZ;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d < 3.0f || d >= best) continue;
            best = d;
            me->SetYaw(std::atan2(dx, -dz) * 57.29578f);
        }
        me->pitch = 0.0f;
        std::printf("facing a creature %.1f m off: %s\n", static_cast<double>(best), Describe(game).c_str());
    }
    const auto worldFrame = [&](const std::string& name) {
        ok = WriteFrame(window, presenter, world, folder / (name + ".png")) && ok;
    };
    lab.open = true;
    press(570, 35);  // Hitboxes: ON
    lab.open = false;
    worldFrame("lab_11_hitboxes");
    lab.open = true;
    press(570, 35);  // Hitboxes: OFF
    press(450, 17);  // Gameplay / Developer Mode
    press(100, 67);  // Developer Mode: ON
    press(400, 67);  // Show Actor Names: ON
    frame("lab_12_actor_names_lab_open");
    lab.open = false;
    worldFrame("lab_13_actor_names");
    lab.open = true;
    press(100, 67);  // Developer Mode: OFF
    press(400, 67);  // Show Actor Names: OFF

    // Riding, the horse's head is the first-person view; the Lab open on
    // Arms / Motion with the selected sprite in view replaces it.
    game.horse.mounted = true;
    lab.open = false;
    worldFrame("lab_14_riding");
    lab.open = true;
    press(360, 35);  // Arms / Motion
    std::printf("view selected sprite: %s\n", lab.viewSelectedSprite ? "yes" : "no");
    lab.fullView = true;  // the section's controls hidden, to see the view
    frame("lab_15_arms_preview_no_frame");
    // The riding picture stands in for an arms frame (the first-person
    // pictures' size): the preview shows it whole and untinted, where the
    // overlay follows the rider's turn.
    const std::vector<uint8_t> picture = LoadFixedSizePng(runFolder / "horse" / "first_person.png", 640, 360);
    GLuint frameTexture = 0;
    glGenTextures(1, &frameTexture);
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 360, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    resources.SetNamedTexture("lab_snapshot/arms_frame", frameTexture);
    FirstPersonArmsFrame made;
    made.texture = "lab_snapshot/arms_frame";
    made.armsClass = "bare";
    made.clip = "idle";
    made.part = "horse";
    made.sprite = "sheet";
    made.imagePath = "arms/bare_idle_horse_sheet_0.png";
    arms.push_back(made);
    frame("lab_16_arms_preview_frame");
    arms.clear();
    resources.SetNamedTexture("lab_snapshot/arms_frame", 0);
    lab.fullView = false;
    lab.open = false;
    game.horse.mounted = false;

    resources.ReleaseTerrain();
    std::filesystem::remove_all(folder / "saves");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    uint64_t seed = 0;
    uint64_t version = 0;
    std::string out;
    std::unique_ptr<FrontEndState> frontEnd;
    if (mode == "frontend" && argc == 4) {
        frontEnd = std::make_unique<FrontEndState>();
        const std::string screen = argv[2];
        if (screen == "credits") {
            OpenScreen(*frontEnd, ScreenId::Credits);
        } else if (screen != "title") {
            return Usage();
        }
        out = argv[3];
    } else if ((mode == "ui" || mode == "creation" || mode == "slots" || mode == "talk") && argc == 3) {
        out = argv[2];
    } else if ((mode == "flow" || mode == "menu" || mode == "lab") && argc == 4 && ParseU64(argv[2], seed)) {
        out = argv[3];
    } else if (mode == "worldmap" && argc == 5 && ParseU64(argv[2], seed) && ParseU64(argv[3], version) &&
               version <= 5) {
        out = argv[4];
    } else {
        return Usage();
    }
    const char* runDir = std::getenv("VANTREL_RUN_DIR");
    const std::filesystem::path folder = runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR;

    try {
        std::unique_ptr<MacroWorld> world;
        std::shared_ptr<const WorldSites> sites;
        std::vector<MapDungeonEntrance> dungeons;
        if (mode == "worldmap") {
            world = std::make_unique<MacroWorld>(seed, static_cast<int32_t>(version), false);
            // The whole civilisation, as a new game builds it, so the map shows
            // roads, settlements and dungeon entrances on the shaped ground.
            sites = AcquireWorldSites(*world);
            BuildSettlementWorld(*world, *sites);
            const std::shared_ptr<const DungeonWorld> dungeonWorld =
                BuildDungeonWorld(*world, *sites, DungeonPlacementLimits{});
            for (const DungeonSite& site : dungeonWorld->Sites()) dungeons.push_back({site.id, site.position});
        }

        std::string error;
        GlWindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        const std::unique_ptr<GlWindow> window = GlWindow::Create(options, error);
        if (!window) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        PalettePresenter presenter;
        presenter.Initialise(folder);
        if (!LoadUiFonts(folder, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        bool written = false;
        if (mode == "menu") {
            std::filesystem::create_directories(out);
            written = WriteCharacterMenuShots(
                [&](const std::function<void()>& draw, const std::filesystem::path& file) {
                    return WriteFrame(*window, presenter, draw, file);
                },
                seed, folder, out);
        } else if (mode == "creation" || mode == "slots" || mode == "flow" || mode == "talk" || mode == "lab") {
            std::filesystem::create_directories(out);
            if (mode == "creation") {
                written = WriteCreationPages(*window, presenter, out);
            } else if (mode == "slots") {
                written = WriteSlotScreens(*window, presenter, out);
            } else if (mode == "talk") {
                written = WriteTalkScreens(*window, presenter, out);
            } else if (mode == "lab") {
                written = WriteLabScreens(*window, presenter, seed, folder, out);
            } else {
                written = WriteGameFlow(*window, presenter, seed, folder, out);
            }
        } else {
            written = WriteFrame(*window, presenter,
                                 [&] {
                                     if (frontEnd) {
                                         DrawFrontEndScreen(*frontEnd);
                                     } else if (world) {
                                         DrawWorldMapScreen(*world, sites.get(), dungeons);
                                     } else {
                                         DrawUiScreen();
                                     }
                                 },
                                 out);
        }
        TheWorldMapView().ReleaseTexture();
        ReleaseUiFonts();
        presenter.Release();
        if (!written) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
