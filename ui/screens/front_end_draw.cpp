#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/text/bitmap_font.h"
#include "ui/screens/front_end.h"

namespace vantrel {

void DrawFrontEndScreen(const FrontEndState& state) {
    DrawFullScreenPanel(ScreenTitle(state.screen));
    const BitmapFont& font = TheUiFonts().medium;
    if (state.screen == ScreenId::Credits) {
        const std::vector<std::string>& lines = CreditsLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            int y = 75 + 32 * static_cast<int>(i);
            for (const std::string& line : WrapTextLines(lines[i], 90)) {
                DrawBitmapText(font, 35, static_cast<float>(y), 0.91f, 0.86f, 0.70f, line);
                y += 16;
            }
        }
    }
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    const int32_t count = static_cast<int32_t>(rows.size());
    const int32_t first = state.selection - state.selection % 6;
    for (int32_t i = first; i < count && i < first + 6; ++i) {
        const int y = state.screen == ScreenId::Credits ? 305 : 70 + 32 * (i - first);
        UiListButton(62, y, 516, 24, FitTextWithEllipsis(font, rows[i].label, 500), UiAction{}, i == state.selection,
                     rows[i].enabled);
    }
    if (!state.statusMessage.empty()) DrawBitmapText(font, 24, 292, 0.91f, 0.86f, 0.70f, state.statusMessage);
}

}  // namespace vantrel
