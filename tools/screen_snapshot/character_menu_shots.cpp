/*
 * Starts a game session directly from a seed, without the title screen or character creation, and
 * steers its menu with the same commands the keys send, saving a picture after chosen steps. The
 * front-end state owns the session, and the drawing, the commands and the travel map all work on
 * that one state, so each step starts from where the last one left the cursor, page and message
 * box. Moving or adding a step therefore changes the pictures after it. Printed lines report what
 * a picture may not show.
 */
#include "tools/screen_snapshot/character_menu_shots.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "actors/art/character_art_registry.h"
#include "app/primitives/ui_frame_state.h"
#include "core/definitions/object_definitions.h"
#include "core/progress/generation_progress.h"
#include "render/resources/render_resources.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "ui/frame/click_dispatch.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/journeys.h"
#include "ui/screens/travel/travel_map.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

// Indexed by the menu's page number, so the order must follow it: 1 is Items, where Tab opens, and
// 3 is the map opened further down.
const char* const kPageNames[] = {"stats", "items", "spells", "map"};

}  // namespace

// The result speaks for the picture files alone: an item not given or a map point not found does
// not turn it false.
bool WriteCharacterMenuShots(const SnapshotWriter& write, uint64_t seed, const std::filesystem::path& runFolder,
                             const std::filesystem::path& folder) {
    // The preview's far trees and the flower pictures are textures of the
    // run folder; the townspeople need the character sets it loads too.
    try {
        TheRenderResources().LoadStartupTextures(runFolder);
    } catch (const std::exception& e) {
        std::printf("textures not loaded (%s); the pictures go without them\n", e.what());
        // The throw may have come before the character sets were read, so they are loaded here by
        // themselves. A second failure is not caught here and goes to the caller.
        CharacterArtRegistry::Instance().Load(runFolder / "characters");
    }
    // Static, so it is built on the first call and outlives the state, which keeps a pointer to
    // it. The variants go in before the freeze.
    static ItemRegistry items = [] {
        ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
        registry.AddRankedVariants();
        registry.Freeze();
        return registry;
    }();
    FrontEndState state;
    state.services.objects = &ObjectDefinitionRegistry::BuiltIn();
    state.services.items = &items;
    {
        // The inner block ends the progress scope, and drops the seed record, as soon as the
        // session is built.
        ProgressSinkScope scope(&state.progress);
        SavedGame saved;
        saved.seed = seed;
        state.runningGame =
            std::make_unique<GameSession>(*state.services.objects, saved, nullptr, items, true, true, true);
    }
    GameSession& game = *state.runningGame;
    for (const auto& [id, count] : std::initializer_list<std::pair<const char*, uint32_t>>{
             {"iron_sword", 1}, {"leather_armour", 1}, {"bread", 3}, {"health_potion", 2}, {"camping_supplies", 1},
             {"torch", 1}, {"arrow", 20}}) {
        std::string error;
        if (!game.GiveItem(id, count, error)) std::printf("%s not given: %s\n", id, error.c_str());
    }
    // Two more known places, so the travel map has markers to pick.
    for (const TravelDestination& d : game.travelDestinations) {
        // The limit counts places known from the start: with one known, two cities are added; with
        // three, none.
        if (game.discoveredDestinations.size() >= 3) break;
        if (d.kind == kDestinationCity) game.discoveredDestinations.insert(d.id);
    }
    state.mode = AppMode::Playing;

    bool ok = true;
    UiFrameState& ui = TheUiFrameState();
    const auto shot = [&](const std::string& name) {
        // The write stands left of the && so that it still runs after an earlier failure; one bad
        // picture makes the result false but does not stop the rest.
        ok = write(
                 [&state] {
                     BeginFrameRegions(state);
                     if (IsCharacterMenuOpen(state)) {
                         DrawCharacterMenu(state);
                     } else {
                         DrawFrontEndScreen(state);
                     }
                 },
                 folder / (name + ".png")) &&
             ok;
    };
    const auto press = [&state](MenuCommand command, int times = 1) {
        for (int i = 0; i < times; ++i) HandleMenuCommand(state, command);
    };
    // A pointer outside the scene keeps hover effects out of the pictures until one is wanted.
    ui.pointerX = -1.0f;
    ui.pointerY = -1.0f;

    press(MenuCommand::Tab);  // opens on Items
    std::printf("Tab: screen %d page %d\n", static_cast<int>(state.screen), state.characterMenu.page);
    // ] from Items walks Spells, World Map, Stats and back to Items; Right
    // walks each page's five sub-pages.
    for (int step = 0; step < 4; ++step) {
        const int32_t page = state.characterMenu.page;
        for (int32_t sub = 0; sub < 5; ++sub) {
            shot("page" + std::to_string(page) + "_" + kPageNames[page] + "_sub" + std::to_string(sub));
            press(MenuCommand::Right);
        }
        press(MenuCommand::BracketRight);
    }
    press(MenuCommand::BracketLeft);
    std::printf("[ from Items: page %d\n", state.characterMenu.page);
    // Undoes the [ above, since the item steps below must start on Items.
    press(MenuCommand::BracketRight);

    // Items: E equips the sword, the armour; D drops the bread.
    press(MenuCommand::KeyE);
    press(MenuCommand::Confirm);
    press(MenuCommand::Down);
    press(MenuCommand::KeyE);
    press(MenuCommand::Confirm);
    shot("items_equipped");
    press(MenuCommand::Down);
    press(MenuCommand::KeyD);
    // Printed before the OK below, while the box and its message are still as D left them.
    std::printf("after D: %zu stacks carried, %zu lying; box %s: %s\n", game.inventory.List().size(),
                game.worldItems.size(), state.characterMenu.messageOpen ? "open" : "closed",
                state.characterMenu.message.c_str());
    shot("items_dropped");
    press(MenuCommand::Confirm);  // OK
    // The row is counted from the end of the list, so a change to the items given above can put
    // another item under the cursor.
    press(MenuCommand::End);
    press(MenuCommand::Up, 2);  // the camping supplies
    press(MenuCommand::KeyE);
    shot("items_message_box");
    press(MenuCommand::Confirm);
    SwitchToScreenTab(state, ScreenId::Equipment);
    shot("items_equipment_view");
    press(MenuCommand::Tab);
    state.characterMenu.message = "";
    // Scene units of the 640 x 360 picture. The click below takes window pixels at twice that
    // size: 527, 15 becomes 1054, 30 in 1280 x 720.
    ui.pointerX = 527.0f;
    ui.pointerY = 15.0f;
    shot("items_hover_help");
    DispatchUiClick(*reinterpret_cast<Application*>(alignof(std::max_align_t)), state, 527 * 2, 15 * 2, 1280, 720,
                    true);
    ui.pointerX = -1.0f;
    ui.pointerY = -1.0f;
    shot("help_box");
    press(MenuCommand::Back);

    // The travel map zoomed onto a known city, clicked, and its journey.
    OpenCharacterMenu(state, 3);
    SetCharacterMenuSubpage(state, 1);
    const TravelDestination* target = nullptr;
    for (const TravelDestination& d : game.travelDestinations) {
        // No break, so the last known city in the list is taken. With none known, the travel
        // pictures are left out and the result stays as it was.
        if (game.discoveredDestinations.count(d.id) != 0 && d.kind == kDestinationCity) target = &d;
    }
    if (target != nullptr) {
        if (const std::optional<MacroMapCoord> uv = MacroMapUV(target->sitePosition)) {
            // Zoom first: the clamping of the centre below depends on the zoom reached here.
            ZoomTravelMap(state, 126.0f, 154.0f, 5);
            state.travelMap.centreX = ClampTravelMapCentre(uv->u, state.travelMap.zoom);
            state.travelMap.centreY = ClampTravelMapCentre(uv->v, state.travelMap.zoom);
            float x = 0.0f;
            float y = 0.0f;
            // Clamping can leave a city near the map's edge away from the middle of the view, so
            // the point to click is worked out from the final centre and zoom.
            TravelMapScreenPoint(state.travelMap, uv->u, uv->v, x, y);
            shot("travel_zoomed");
            HandleTravelMapMouse(state, x, y, kTravelMapPress);
            // Released at the point where it was pressed, so the map has not been dragged in
            // between.
            HandleTravelMapMouse(state, x, y, kTravelMapRelease);
            std::printf("marker %llu (%s)\n", static_cast<unsigned long long>(state.travelMap.marker),
                        target->name.c_str());
            shot("travel_marker");
            QuoteJourney(state, target->id, kTravelWalking);
            shot("travel_confirm");
            std::printf("confirm screen: %s\n", state.statusMessage.c_str());
        }
    }
    return ok;
}

}  // namespace vantrel
