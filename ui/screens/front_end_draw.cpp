/*
 * Draws a front-end screen as a titled full panel with either the loading progress or one page of
 * list rows. The rows are rebuilt from BuildMenuOptions on each drawing, and a click selects its
 * row and then sends Confirm, so mouse and keys share one path through the menu commands.
 */
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/text/bitmap_font.h"
#include "ui/screens/front_end.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

constexpr uint64_t kRowsPerPage = 6;

void DrawLoadingScreen(const GenerationProgress& progress) {
    DrawWrappedText(40, 105, 560, progress.stage, 100);
    // A fraction of 0.5 fills 280 of the 560 units and reads 50%. Both values are cut, not
    // rounded, so 0.999 still reads 99%.
    const double f = std::clamp(progress.fraction, 0.0, 1.0);
    FillRect(40, 169, 560, 12, 0.13f, 0.16f, 0.16f);
    FillRect(40, 169, static_cast<int>(f * 560.0), 12, 0.70f, 0.55f, 0.30f);
    const BitmapFont& font = TheUiFonts().medium;
    DrawBitmapText(font, 40, 205, 0.91f, 0.86f, 0.70f, std::to_string(static_cast<int>(f * 100.0)) + "%");
    DrawBitmapText(font, 40, 255, 0.91f, 0.86f, 0.70f, "Preparing a world for your journey. Esc: cancel.");
}

}  // namespace

void DrawFrontEndScreen(FrontEndState& state) {
    DrawFullScreenPanel(ScreenTitle(state.screen));
    if (state.mode == AppMode::Loading) {
        DrawLoadingScreen(state.progress);
        return;
    }
    if (state.screen == ScreenId::Credits) {
        const std::vector<std::string>& lines = CreditsLines();
        for (size_t i = 0; i < lines.size(); ++i) DrawWrappedText(35, 75 + 32 * static_cast<int>(i), 560, lines[i], 100);
    }
    const BitmapFont& font = TheUiFonts().medium;
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    const uint64_t count = rows.size();
    // The first row of the page holding the selection: selection 8 gives 6, so rows 6 to 11 are
    // shown.
    const uint64_t first = state.selection - state.selection % kRowsPerPage;
    for (uint64_t i = first; i < count && i < first + kRowsPerPage; ++i) {
        // The credits screen's one row sits at the bottom, clear of the text above.
        const int y = state.screen == ScreenId::Credits ? 305 : 70 + 32 * static_cast<int>(i - first);
        UiAction action = [&state, i](Application&) {
            SelectMenuRow(state, i, -1);
            HandleMenuCommand(state, MenuCommand::Confirm);
        };
        UiListButton(62, y, 516, 24, FitTextWithEllipsis(font, rows[i].label, 500), std::move(action),
                     i == state.selection, rows[i].enabled);
    }
    const bool slotList = state.screen == ScreenId::SaveGame || state.screen == ScreenId::LoadGame;
    // Repeats the selected label in full, since its button may have cut it with an ellipsis.
    if (slotList && state.selection < count) DrawWrappedText(24, 234, 590, rows[state.selection].label, 3);
    DrawWrappedText(24, 292, 590, state.statusMessage, 3);
    // Only rows 0 to 2 stand for save slots.
    if (slotList && state.selection < 3) {
        UiListButton(442, 325, 180, 21, "Delete selected save",
                     [&state](Application&) { HandleMenuCommand(state, MenuCommand::Delete); }, false, true);
    }
}

}  // namespace vantrel
