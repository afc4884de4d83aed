#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// What the application is doing; the screen controller's first switch.
enum class AppMode : int32_t {
    MainMenu = 0,           // front end without a running game
    Playing = 1,            // the world runs under the HUD
    Paused = 2,             // the pause menu and the screens reached from it
    InGameScreen = 3,       // an in-game screen over the stopped world
    CharacterCreation = 4,  // the six creation pages
    Loading = 5,            // a world is being built or restored
};

// The open screen. The numbers are the controller's own and are kept.
enum class ScreenId : int32_t {
    Title = 0,
    Paused = 1,
    SaveGame = 2,
    LoadGame = 3,
    Inventory = 4,
    Equipment = 5,
    CharacterSheet = 6,
    WorldMap = 7,
    Spellbook = 8,
    Container = 9,
    Conversation = 10,
    Trade = 11,
    Inn = 12,
    Sleep = 13,
    WorldHistory = 14,
    CreateCharacter = 15,
    LoadingWorld = 16,
    Training = 17,
    QuestJournal = 18,
    AvailableWork = 19,
    QuestOffer = 20,
    Credits = 21,
    Settings = 22,
    TransportDestinations = 23,
    ConfirmJourney = 24,
    TempleHealingDonation = 25,
    NewLanGame = 26,
    FindJoinLanGame = 27,
    LanConnection = 28,
};

// Menu commands, named after the key that gives them in the menus; what one
// does depends on the screen. Buttons issue the same codes. 9 and 11 belong
// to no key and do nothing.
enum class MenuCommand : uint32_t {
    Up = 0,
    Down = 1,
    Confirm = 2,
    Back = 3,
    Tab = 4,
    KeyD = 5,
    KeyE = 6,
    Left = 7,
    Right = 8,
    KeyU = 10,
    Delete = 12,
    KeyH = 13,
    KeyM = 14,
    KeyK = 15,
    KeyG = 16,
    KeyI = 17,
    BracketLeft = 18,
    BracketRight = 19,
    PageUp = 20,
    PageDown = 21,
    Home = 22,
    End = 23,
    KeyJ = 24,
    KeyQ = 25,
};

// One row a screen offers.
struct MenuOption {
    std::string label;
    bool enabled = true;
};

// One block of the conversation and journey log: who speaks, what they say,
// and an extra line under it (empty for none).
struct TranscriptEntry {
    std::string speaker;
    std::string text;
    std::string extra;
};

// The title drawn on a screen: "Vantrel: Embermoor" for the title screen,
// "PAUSED", "CREDITS", ...; the empty string for a value outside 0..28.
std::string ScreenTitle(ScreenId screen);

}  // namespace vantrel
