/*
 * Draws menu controls and registers the regions that make them clickable, both in menu units.
 * BeginMenuSpace scales the drawing through OpenGL, while AddMenuHitRegion applies the same
 * factors to the regions itself, so the two stay aligned only if both use the same constants.
 */
#include "ui/frame/menu_space.h"

#include <GL/gl.h>

#include <iterator>

#include "render/text/bitmap_font.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/front_end.h"

namespace vantrel {

void BeginMenuSpace() {
    TheUiFrameState().menuSpaceActive = true;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom 360 and top 0 make y grow downwards, as the hit regions expect.
    glOrtho(0.0, 640.0, 360.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(kMenuScaleX, kMenuScaleY, 1.0f);
}

void AddMenuHitRegion(float x, float y, float w, float h, UiAction onClick, UiAction onHover) {
    // The y passed in is the one the label is drawn at, and the box starts 17 units above it: y 88
    // with height 23 covers 71 to 94 before scaling.
    TheUiFrameState().menuHitRegions.push_back(
        {x * kMenuScaleX, (y - 17.0f) * kMenuScaleY, w * kMenuScaleX, h * kMenuScaleY, std::move(onClick),
         std::move(onHover)});
}

void DrawBackButton(FrontEndState& state) {
    DrawCommandButton(state, 978.0f, 35.0f, "[ Back ]", MenuCommand::Back, 95.0f);
}

void DrawCommandButton(FrontEndState& state, float x, float y, const std::string& label, MenuCommand command,
                       float width) {
    // The action holds a reference to the state, which must outlive the region; the command is
    // copied.
    AddMenuHitRegion(x, y, width, 23.0f, [&state, command](Application&) { HandleMenuCommand(state, command); },
                     UiAction{});
    DrawBitmapText(TheUiFonts().small, x + 4.0f, y, 0.95f, 0.82f, 0.55f, label);
}

void DrawScreenTabs(FrontEndState& state) {
    struct Tab {
        const char* label;
        ScreenId screen;
    };
    static constexpr Tab kTabs[] = {
        {"Inventory", ScreenId::Inventory},   {"Equipment", ScreenId::Equipment},     {"Character", ScreenId::CharacterSheet},
        {"World Map", ScreenId::WorldMap},    {"Spells", ScreenId::Spellbook},        {"History", ScreenId::WorldHistory},
        {"Quests", ScreenId::QuestJournal},
    };
    for (size_t k = 0; k < std::size(kTabs); ++k) {
        // Tabs are 137 wide at a spacing of 143, leaving gaps of 6; the seventh starts at 55 + 6 *
        // 143 = 913.
        const float x = 55.0f + 143.0f * static_cast<float>(k);
        const ScreenId screen = kTabs[k].screen;
        AddMenuHitRegion(x, 88.0f, 137.0f, 23.0f, [&state, screen](Application&) { SwitchToScreenTab(state, screen); },
                         UiAction{});
        DrawBitmapText(TheUiFonts().small, x + 3.0f, 88.0f, 0.85f, 0.78f, 0.60f, kTabs[k].label);
    }
}

void AddMenuRowRegion(FrontEndState& state, float x, float y, float width, uint64_t row, int32_t side) {
    auto hover = [&state, row, side](Application&) { SelectMenuRow(state, row, side); };
    auto click = [&state, row, side](Application&) {
        // Selects again so that the command acts on this row even if no hover came first.
        SelectMenuRow(state, row, side);
        // Read when the click happens, not when the row is registered.
        const bool items = state.screen == ScreenId::Inventory || state.screen == ScreenId::Equipment;
        HandleMenuCommand(state, items ? MenuCommand::KeyE : MenuCommand::Confirm);
    };
    AddMenuHitRegion(x, y, width, 23.0f, std::move(click), std::move(hover));
}

}  // namespace vantrel
