#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

enum class AppMode : int32_t { MainMenu = 0, Playing = 1, Paused = 2, Dialogue = 3, CharacterCreation = 4, Loading = 5 };

// Screens of the front end built so far (the controller's numbering).
enum class ScreenId : int32_t { Title = 0, Credits = 7 };

// Menu commands by number, named after their keys.
enum class MenuCommand : int32_t { Up = 0, Down = 1, Confirm = 2, Back = 3, Tab = 4 };

struct MenuOption {
    std::string label;
    bool enabled = true;
};

// The screen controller's state the front end reads and changes. A plain
// record so that the Application above owns it and ui/ keeps no state.
struct FrontEndState {
    AppMode mode = AppMode::MainMenu;
    ScreenId screen = ScreenId::Title;
    int32_t selection = 0;  // row of the current screen
    std::string statusMessage;
    bool quitRequested = false;
};

// "Vantrel: Embermoor" for the title, "Credits" for the credits screen.
std::string ScreenTitle(ScreenId screen);

// The rows of the current screen.
std::vector<MenuOption> BuildMenuOptions(const FrontEndState& state);

// The credits, built once and kept for the life of the process.
const std::vector<std::string>& CreditsLines();

// Opens a screen at its first row.
void OpenScreen(FrontEndState& state, ScreenId screen);

// Applies one menu command (a MenuCommand number) to the front end. Commands
// a row's screen does not take do nothing.
void HandleFrontEndCommand(FrontEndState& state, int32_t command);

// Draws the current front-end screen into the bound 640 x 360 scene and
// registers the click regions of its enabled rows.
void DrawFrontEndScreen(const FrontEndState& state);

}  // namespace vantrel
