#include "ui/screens/front_end.h"

namespace vantrel {

std::string ScreenTitle(ScreenId screen) {
    switch (screen) {
        case ScreenId::Title: return "Vantrel: Embermoor";
        case ScreenId::Credits: return "Credits";
    }
    return {};
}

std::vector<MenuOption> BuildMenuOptions(const FrontEndState& state) {
    switch (state.screen) {
        case ScreenId::Title: return {{"NEW GAME"}, {"LOAD GAME"}, {"QUIT"}, {"CREDITS"}};
        case ScreenId::Credits: return {{"BACK"}};
    }
    return {};
}

const std::vector<std::string>& CreditsLines() {
    // The shipped font file is a freely licensed stand-in under the name the
    // game asks for; the credit names whose work it is.
    static const std::vector<std::string> lines{"Alagard Font - DejaVu fonts team (Bitstream Vera derivative)"};
    return lines;
}

void OpenScreen(FrontEndState& state, ScreenId screen) {
    state.screen = screen;
    state.selection = 0;
}

void HandleFrontEndCommand(FrontEndState& state, int32_t command) {
    const auto cmd = static_cast<MenuCommand>(command);
    if (state.screen == ScreenId::Credits) {
        if (cmd == MenuCommand::Confirm || cmd == MenuCommand::Back || cmd == MenuCommand::Tab) {
            OpenScreen(state, ScreenId::Title);
        }
        return;
    }
    const int32_t count = static_cast<int32_t>(BuildMenuOptions(state).size());
    if (count == 0) return;
    switch (cmd) {
        case MenuCommand::Up: state.selection = (state.selection + count - 1) % count; break;
        case MenuCommand::Down: state.selection = (state.selection + 1) % count; break;
        case MenuCommand::Confirm:
            if (state.screen != ScreenId::Title) break;
            switch (state.selection) {
                case 2: state.quitRequested = true; break;
                case 3: OpenScreen(state, ScreenId::Credits); break;
                default: break;  // NEW GAME and LOAD GAME open screens still to come
            }
            break;
        default: break;  // Back on the title does nothing
    }
}

}  // namespace vantrel
