// The whole picture while the player talks to a townsperson: the partner's
// panel, the option rows, the scrolling transcript, the trade, training and
// destination blocks, the leave button and the hover pop-up, in 640 x 360 UI
// units. It only draws and registers regions; every change goes through the
// menu commands.
#include <algorithm>
#include <string>
#include <vector>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/text/bitmap_font.h"
#include "rules/character/skills.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "sites/settlement/population/settlement_population.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"
#include "ui/screens/service_screens.h"
#include "ui/widgets/container_items.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

struct Colour {
    float r, g, b;
};
constexpr Colour kText{0.91f, 0.86f, 0.70f};
constexpr Colour kHeader{0.77f, 0.66f, 0.44f};
constexpr Colour kLink{0.56f, 0.78f, 0.77f};

// Six rows of 20 units and one 16-unit subheading run from y 170 to 306, inside the option panel,
// which ends at 321.
constexpr int32_t kVisibleOptions = 6;
// Transcript text starts at x 220, so a full line ends at 616, short of the scroll bar at 621.
constexpr int kTranscriptWidth = 396;

void Text(int x, int y, const std::string& text, Colour c = kText) {
    DrawBitmapText(TheUiFonts().medium, static_cast<float>(x), static_cast<float>(y), c.r, c.g, c.b, text);
}

// Confirm acts on the current selection, so the clicked row has to be selected first. A side of 0
// or 1 also picks the trade column; -1 leaves it as it is.
void ConfirmRow(FrontEndState& state, uint64_t row, int32_t side) {
    SelectMenuRow(state, row, side);
    HandleMenuCommand(state, MenuCommand::Confirm);
}

// A null partner is allowed and shows as "Unavailable". The label is cut to 174 units so that,
// starting at x 23, it stays inside the panel's right edge at 204.
void DrawPartnerPanel(const HumanIdentity* partner) {
    DrawPanel(14, 38, 190, 108);
    FillRect(82, 53, 30, 31, 0.31f, 0.34f, 0.33f);
    FillRect(66, 85, 62, 34, 0.24f, 0.28f, 0.28f);
    const std::string role = partner != nullptr ? HumanRoleLabel(partner->role) : "Unavailable";
    Text(23, 137, FitTextWithEllipsis(TheUiFonts().medium, role, 174));
}

// Draws a window of the option list. `order` maps a display position to an index in `rows`: the
// conversation uses its navigation order, other screens the plain list order. Buttons carry the
// index in `rows`, not the position, because that is what the selection and the menu commands
// count in.
void DrawOptionRows(FrontEndState& state, const std::vector<MenuOption>& rows) {
    DrawPanel(14, 151, 190, 170);
    const bool talk = state.screen == ScreenId::Conversation;
    std::vector<size_t> order;
    if (talk) {
        order = ConversationNavigationOrder(rows);
    } else {
        for (size_t i = 0; i < rows.size(); ++i) order.push_back(i);
    }
    const int32_t count = static_cast<int32_t>(order.size());
    // The corrected value is stored back, since the list can be shorter than when the window was
    // last moved. With 9 rows the top may be 0 to 3; with six or fewer it is 0.
    state.optionWindowTop = std::clamp(state.optionWindowTop, 0, std::max(count - kVisibleOptions, 0));
    std::string heading = "Service / choices";
    if (talk) {
        // The heading names the group of the first visible row, so it changes as the window
        // scrolls. The count test keeps an empty list from being indexed.
        const bool service =
            count > 0 && IsServiceRow(rows[order[static_cast<size_t>(std::min(count - 1, state.optionWindowTop))]]);
        heading = service ? "Services" : "Topics / choices";
    }
    Text(22, 165, heading, kHeader);
    int y = 170;
    const int32_t end = std::min(state.optionWindowTop + kVisibleOptions, count);
    for (int32_t p = state.optionWindowTop; p < end; ++p) {
        const size_t index = order[static_cast<size_t>(p)];
        const MenuOption& row = rows[index];
        // A second heading goes in where a service row is followed by a topic inside the window.
        // The first visible row is left out because the panel heading already covers it. With
        // services at positions 0 and 1 and the top at 0, the heading is written at y 222 and the
        // topic's button moves from 210 to 226.
        if (talk && p > state.optionWindowTop && !IsServiceRow(row) &&
            IsServiceRow(rows[order[static_cast<size_t>(p - 1)]])) {
            Text(24, y + 12, "Topics / choices", kHeader);
            y += 16;
        }
        UiListButton(19, y, 180, 20, row.label, [&state, index](Application&) { ConfirmRow(state, index, -1); },
                     index == state.selection, row.enabled);
        y += 20;
    }
}

// The transcript's display lines: a header per entry, its wrapped text
// carrying the entry's topic key, and an empty line.
struct TranscriptLine {
    std::string text;
    std::string topic;
    bool header = false;
};

// Scrolling counts display lines, not entries: an entry whose text wraps to three lines gives
// five. The last entry also leaves its empty line, which therefore counts in the scroll range.
std::vector<TranscriptLine> TranscriptLines(const std::vector<TranscriptEntry>& transcript) {
    std::vector<TranscriptLine> lines;
    for (const TranscriptEntry& entry : transcript) {
        lines.push_back({entry.speaker + ":", "", true});
        // The wrapped strings are moved out because nothing reads them again; the topic key is
        // copied, as each line of the entry needs its own.
        for (std::string& line : WrapTextToWidth(entry.text, kTranscriptWidth))
            lines.push_back({std::move(line), entry.extra, false});
        lines.push_back({});
    }
    return lines;
}

// Lays out the log for the space the current screen leaves, then settles the scroll position and
// draws the visible lines. The shorter sizes end the panel at y 226 above the trade and training
// blocks and at 177 above the destinations. The track is 10 units shorter than the panel in each
// case.
void DrawTranscript(FrontEndState& state) {
    int visible = 17;
    int panelHeight = 283;
    int trackHeight = 273;
    if (state.screen == ScreenId::Trade || state.screen == ScreenId::Training) {
        visible = 10;
        panelHeight = 188;
        trackHeight = 178;
    } else if (state.screen == ScreenId::TransportDestinations) {
        visible = 8;
        panelHeight = 139;
        trackHeight = 129;
    }
    DrawPanel(211, 38, 415, panelHeight);
    const std::vector<TranscriptLine> lines = TranscriptLines(state.transcript);
    const int count = static_cast<int>(lines.size());
    // The largest scroll position: 40 lines with 17 visible give 23, and a log that fits gives 0.
    const int most = std::max(count - visible, 0);
    // Following jumps to the end before the clamp, so new lines or a smaller window keep the last
    // line in view. A reader who scrolled up stays put. Reaching the end switches following on
    // again, and a log that fits is at its end by definition.
    if (state.transcriptFollowEnd) state.transcriptScroll = most;
    state.transcriptScroll = std::clamp(state.transcriptScroll, 0, most);
    if (state.transcriptScroll == most) state.transcriptFollowEnd = true;
    const int end = std::min(state.transcriptScroll + visible, count);
    for (int i = state.transcriptScroll; i < end; ++i) {
        const TranscriptLine& line = lines[static_cast<size_t>(i)];
        const int k = i - state.transcriptScroll;
        Text(220, 55 + 16 * k, line.text, line.header ? kHeader : line.topic.empty() ? kText : kLink);
        if (line.topic.empty()) continue;
        // The clickable width ends with the text, so the blank space to its right does nothing.
        // Regions are 15 high at a 16-unit pitch and so never overlap.
        const int width = std::min(TextWidth(TheUiFonts().medium, line.text), kTranscriptWidth);
        // The action runs after this function has returned and its lines are gone, so it needs its
        // own copy of the key.
        const std::string topic = line.topic;
        TheUiFrameState().menuHitRegions.push_back(
            {220.0f, static_cast<float>(43 + 16 * k), static_cast<float>(width), 15.0f,
             [&state, topic](Application&) { ChooseConversationTopic(state, topic); }, UiAction{}});
    }
    // Besides hiding the bar when everything fits, this test keeps the division below from
    // dividing by zero.
    if (most > 0) {
        FillRect(621, 43, 2, trackHeight, 0.22f, 0.24f, 0.22f);
        // The track is shortened by the thumb's 12 units so the thumb stops at its lower end.
        // Position 10 of 20 on a 273 track gives 43 + 130 = 173. The cast avoids an integer
        // division, which would give 0 everywhere but at the end.
        const int thumb = 43 + static_cast<int>(static_cast<double>(state.transcriptScroll) / most * (trackHeight - 12));
        FillRect(621, thumb, 2, 12, 0.78f, 0.65f, 0.40f);
    }
}

// An item whose definition is not registered is shown by its id. The price is asked for the item
// type alone, without the quantity shown beside it.
std::string TradeRowLabel(GameSession& game, const ItemInstance* item, bool buying) {
    if (item == nullptr) return "Empty";
    const ItemDefinition* definition = game.itemRegistry.Find(item->definitionId);
    const std::string name = definition != nullptr ? definition->name : item->definitionId;
    return name + " x" + std::to_string(item->quantity) + " / " +
           std::to_string(game.ItemPrice(item->definitionId, buying)) + " Gold";
}

void DrawTradeBlock(FrontEndState& state, GameSession& game) {
    UiListButton(214, 231, 125, 20, "Buy", [&state](Application&) { HandleMenuCommand(state, MenuCommand::Right); },
                 false, true);
    UiListButton(344, 231, 125, 20, "Sell", [&state](Application&) { HandleMenuCommand(state, MenuCommand::Left); },
                 false, true);
    const bool selling = state.leftColumnActive;
    const bool stable = game.IsStableKeeperConversation();
    const SavedContainer* stock = FindContainerRecord(game, game.tradeOffer);
    // Rows come in fixed groups of three: selection 7 shows slots 6 to 8. The limit below cuts the
    // last group short where the slots run out.
    const uint64_t first = state.selection / 3 * 3;
    const uint64_t end = std::min<uint64_t>(first + 3, kServiceColumnSlots);
    for (uint64_t i = first; i < end; ++i) {
        const ItemInstance* item = selling ? game.inventory.ItemAt(static_cast<uint32_t>(i))
                                           : ContainerItemAt(stock, game, i);
        std::string label = TradeRowLabel(game, item, !selling);
        // When buying from a stable keeper, horse offers take the place of the stock's item
        // labels.
        if (stable && !selling) label = StableHorseOfferText(game, static_cast<uint32_t>(i));
        const bool enabled = item != nullptr || (stable && i < kStableOffers);
        // The side matches the column being shown, so clicking a row does not switch between
        // buying and selling.
        const int32_t side = selling ? 0 : 1;
        UiListButton(217, 254 + 20 * static_cast<int>(i - first), 403, 20, label,
                     [&state, i, side](Application&) { ConfirmRow(state, i, side); }, i == state.selection, enabled);
    }
}

// Uses the option panel's space, which is free here because BuildMenuOptions has no rows for the
// trade screen.
void DrawTradeSideText(const FrontEndState& state, const GameSession& game) {
    DrawWrappedText(23, 185, 174, state.leftColumnActive ? "Selling from your inventory" : "Buying from this merchant",
                    3);
    DrawWrappedText(23, 246, 174, "Gold: " + std::to_string(game.economy.gold), 2);
    Text(23, 309, "Up / Down: browse stock");
}

void DrawTrainingBlock(const FrontEndState& state, GameSession& game, const std::vector<MenuOption>& rows) {
    if (state.selection >= rows.size()) return;
    DrawPanel(211, 231, 415, 90);
    DrawWrappedText(220, 248, 394, rows[state.selection].label, 2);
    const std::vector<SkillId> skills = game.PartnerTrainableSkills();
    // Row i is described by skill i, so the training rows and PartnerTrainableSkills must keep the
    // same order. Rows after the skills show only their label.
    if (state.selection < skills.size()) {
        if (const SkillDefinition* skill = FindSkillDefinition(skills[state.selection]))
            DrawWrappedText(220, 282, 394, skill->description, 2);
    }
    Text(220, 314, "Gold: " + std::to_string(game.economy.gold));
}

void DrawDestinationsBlock(FrontEndState& state, const std::vector<MenuOption>& rows) {
    DrawPanel(211, 181, 415, 140);
    // The last row is left out, so four rows give three boxes. The buttons have no label of their
    // own because the two text lines are written over them.
    for (uint64_t i = 0; i < 3 && i + 1 < rows.size(); ++i) {
        const int y = static_cast<int>(44 * i);
        UiListButton(216, 185 + y, 405, 42, "", [&state, i](Application&) { ConfirmRow(state, i, -1); },
                     i == state.selection, true);
        const std::string& label = rows[i].label;
        // The part before the first " / " goes on the upper line and the rest below. Without a
        // separator the whole label stays on the upper line.
        const size_t split = label.find(" / ");
        Text(223, 200 + y, FitTextWithEllipsis(TheUiFonts().medium, label.substr(0, split), 386));
        if (split != std::string::npos) Text(223, 217 + y, label.substr(split + 3));
    }
    if (rows.size() == 1) DrawWrappedText(221, 202, 390, state.statusMessage, 5);
}

void DrawHoverPopup() {
    UiFrameState& ui = TheUiFrameState();
    if (!ui.hoverText.empty()) {
        const std::vector<std::string> lines = WrapTextToWidth(ui.hoverText, 365);
        const int n = std::min<int>(static_cast<int>(lines.size()), 5);
        // The pop-up grows upward from y 320: five lines make it 90 high with its top at 230.
        // Lines past the fifth are dropped.
        const int height = 16 * n + 10;
        DrawPanel(242, 320 - height, 384, height);
        for (int j = 0; j < n; ++j) Text(249, 337 - height + 16 * j, lines[static_cast<size_t>(j)]);
    }
    // Cleared after each drawing, so the pop-up vanishes unless the text is set again for the next
    // frame.
    ui.hoverText.clear();
}

}  // namespace

// Needs a running game, which is dereferenced unchecked; the partner may be null. The order
// matters where things overlap: the trade text goes on after the option panel it sits in, and the
// pop-up comes last to lie on top.
void DrawConversationScreen(FrontEndState& state) {
    GameSession& game = *state.runningGame;
    const HumanIdentity* partner = game.ConversationPartner();
    DrawFullScreenPanel(partner != nullptr ? partner->fullName : "Conversation");
    DrawPartnerPanel(partner);
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    DrawOptionRows(state, rows);
    if (state.screen == ScreenId::Trade) DrawTradeSideText(state, game);
    DrawTranscript(state);
    if (state.screen == ScreenId::Trade) DrawTradeBlock(state, game);
    if (state.screen == ScreenId::Training) DrawTrainingBlock(state, game, rows);
    if (state.screen == ScreenId::TransportDestinations) DrawDestinationsBlock(state, rows);
    UiListButton(14, 327, 190, 21, state.screen == ScreenId::Conversation ? "Goodbye" : "Back to conversation",
                 [&state](Application&) { HandleMenuCommand(state, MenuCommand::Back); }, false, true);
    Text(216, 342, "Wheel: scroll column under pointer");
    DrawHoverPopup();
}

}  // namespace vantrel
