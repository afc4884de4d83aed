// The in-game screens over the dimmed world, in the 1100 x 700 menu space.
#include <algorithm>
#include <string>

#include "render/text/bitmap_font.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/records/saved_container.h"
#include "ui/frame/menu_space.h"
#include "ui/screens/front_end.h"
#include "ui/screens/in_game_overlay.h"
#include "ui/screens/service_screens.h"
#include "ui/widgets/container_items.h"
#include "ui/widgets/text_helpers.h"
#include "worldgen/history/world_date.h"

namespace vantrel {

namespace {

struct Colour {
    float r, g, b;
};
constexpr Colour kTitle{0.95f, 0.75f, 0.44f};
constexpr Colour kPlain{0.75f, 0.79f, 0.77f};
constexpr Colour kStatus{1.0f, 0.80f, 0.40f};

// A space at index 105 still counts as a break, so a full line of 105 characters fits without
// losing its last word.
constexpr size_t kReplyLineLength = 105;
constexpr size_t kReplyLines = 4;

void Text(float x, float y, std::string_view text, Colour c) { DrawSmallText(x, y, text, c.r, c.g, c.b); }

// Both prefixes are two characters long, so a label starts at the same character position whether
// or not its row is selected.
std::string RowLabel(const MenuOption& row, bool selected) { return (selected ? "> " : "  ") + row.label; }

// Conversation, inn, bed and training.
void DrawDialogueLayout(FrontEndState& state, GameSession& game) {
    Text(55.0f, 62.0f, ScreenTitle(state.screen), kTitle);
    if (state.screen == ScreenId::Conversation) {
        // The reply is wrapped again on each draw and nothing is cached, so a changed replyText
        // shows up on the next draw.
        const std::vector<std::string> lines = OverlayReplyLines(state.replyText);
        for (size_t k = 0; k < lines.size(); ++k)
            Text(55.0f, 155.0f + 18.0f * static_cast<float>(k), lines[k], {0.80f, 0.84f, 0.82f});
    }
    if (state.screen == ScreenId::Sleep) {
        const bool prison = game.IsAtPrisonBed();
        Text(55.0f, 115.0f,
             prison ? "Serving time advances the calendar; timed quests can expire."
                    : "Sleep restores Health, Mana and Fatigue. Hunger is preserved.",
             kPlain);
        if (prison) Text(55.0f, 145.0f, "Up to 3 trained skills lose 1 rank per year (maximum 3).", kPlain);
        const auto rental = game.economy.bedRentals.find(game.bedInUse);
        // Bed 0 means no bed is in use. A bed without a rental record simply gets no expiry line.
        if (game.bedInUse != 0 && rental != game.economy.bedRentals.end()) {
            // Only the day and second come from the rental; any other field of the clock keeps its
            // initial value. The line sits at y 160, below the prison warning at 145, so both can
            // show together.
            GameClock expiry;
            expiry.day = rental->second.day;
            expiry.second = rental->second.second;
            Text(55.0f, 160.0f, "Access expires: " + FormatWorldDate(game.seed, expiry), kPlain);
        }
    }
    if (state.screen == ScreenId::Training) {
        Text(55.0f, 165.0f,
             "Trainer limit: " + std::to_string(kTrainerLimit) + "   Gold: " + std::to_string(game.economy.gold), kPlain);
    }
    DrawCommandButton(state, 55.0f, 580.0f, "Previous", MenuCommand::Up, 120.0f);
    DrawCommandButton(state, 190.0f, 580.0f, "Next", MenuCommand::Down, 120.0f);
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    // Rows come in fixed pages of seven, and the page is the one holding the selection: selection
    // 9 gives 9 - 2 = 7, so rows 7 to 13 are shown. The list jumps by a page rather than scrolling
    // by a row.
    const uint64_t first = state.selection - state.selection % 7;
    // The bound stops at the last row: with 10 rows the second page draws rows 7, 8 and 9. An
    // empty list draws nothing.
    for (uint64_t i = first; i < std::min<uint64_t>(first + 7, rows.size()); ++i) {
        // As first is a multiple of seven, i % 7 is the place on the page: row 9 is drawn at 240 +
        // 2 * 42 = 324.
        const float y = 240.0f + 42.0f * static_cast<float>(i % 7);
        // The region carries the row's index in the whole list, not its place on the page, so it
        // matches state.selection. The -1 stands where the two-column layout passes its column, 0
        // or 1.
        AddMenuRowRegion(state, 55.0f, y, 960.0f, i, -1);
        Text(55.0f, y, RowLabel(rows[i], i == state.selection), {0.85f, 0.80f, 0.60f});
    }
    Text(55.0f, 550.0f, state.statusMessage, kStatus);
    Text(55.0f, 615.0f, "UP/DOWN: select   E/ENTER: choose   ESC: back   Gameplay paused", kPlain);
}

// Available work and the quest offer.
void DrawWorkLayout(FrontEndState& state, GameSession& game) {
    Text(35.0f, 45.0f, ScreenTitle(state.screen), {1.0f, 0.80f, 0.45f});
    DrawCommandButton(state, 35.0f, 575.0f, "Previous", MenuCommand::Up, 120.0f);
    DrawCommandButton(state, 165.0f, 575.0f, "Next", MenuCommand::Down, 120.0f);
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    // The same paging as in the dialogue layout, with twelve rows to a page: selection 14 gives
    // first = 12, and that row is drawn at 115 + 2 * 30 = 175.
    const uint64_t first = state.selection - state.selection % 12;
    for (uint64_t i = first; i < std::min<uint64_t>(first + 12, rows.size()); ++i) {
        const float y = 115.0f + 30.0f * static_cast<float>(i - first);
        // A region 300 wide ends at x 335, just left of the offer text at 345. Widening it would
        // make the rows overlap the offer.
        AddMenuRowRegion(state, 35.0f, y, 300.0f, i, -1);
        Text(35.0f, y, RowLabel(rows[i], i == state.selection), kPlain);
    }
    if (state.screen == ScreenId::QuestOffer) {
        Text(345.0f, 105.0f, state.replyText, kPlain);
        // The id may be unset, or Find may return null for it. In both cases the reply text above
        // is all that is drawn of the offer.
        const Quest* quest = state.offeredQuestId ? game.quests.Find(*state.offeredQuestId) : nullptr;
        if (quest != nullptr) {
            const std::string lines[] = {game.DeliveryObjectiveText(quest->id),
                                         "Payment: " + std::to_string(quest->reward) + " Gold",
                                         "Please finish within 30 days of accepting."};
            // The height carries over from line to line, so a long objective pushes the payment
            // down. An objective of 100 characters takes pieces of 76 and 24 at y 140 and 162, and
            // the payment follows at 184.
            float y = 140.0f;
            for (const std::string& line : lines) {
                for (const std::string& piece : FixedWidthPieces(line, 76)) {
                    Text(345.0f, y, piece, {0.85f, 0.85f, 0.75f});
                    y += 22.0f;
                }
            }
        }
    }
    Text(35.0f, 600.0f, state.statusMessage, {1.0f, 0.80f, 0.45f});
    Text(35.0f, 640.0f, "Q: Journal   UP/DOWN: select   ENTER/E: choose   ESC/TAB: back", kPlain);
}

// Builds one slot's text, for example "> 3. Name [Equipped] x2 15g" for slot index 2: the index
// counts from 0 and is shown from 1. A null item gives the number and "[Empty]", with no quantity
// or price.
std::string SlotText(GameSession& game, const ItemInstance* item, uint64_t slot, bool marked, bool playerColumn,
                     bool trade) {
    std::string text = (marked ? "> " : "  ") + std::to_string(slot + 1) + ". ";
    if (item == nullptr) return text + "[Empty]";
    const ItemDefinition* definition = game.itemRegistry.Find(item->definitionId);
    // An item whose definition is not in the registry shows its raw id, so the slot still reads as
    // occupied.
    text += definition != nullptr ? definition->name : item->definitionId;
    if (playerColumn && game.equipment.IsEquipped(item->id)) text += " [Equipped]";
    text += " x" + std::to_string(item->quantity);
    // The flag is true for the merchant's column, where the player buys, and false for the
    // player's own, where they sell. The price is looked up from the definition alone, so it does
    // not grow with the quantity shown before it.
    if (trade) text += " " + std::to_string(game.ItemPrice(item->definitionId, !playerColumn)) + "g";
    return text;
}

// Containers and trade: the player's items on the left, the stock's on the right.
void DrawColumnsLayout(FrontEndState& state, GameSession& game) {
    const bool trade = state.screen == ScreenId::Trade;
    Text(55.0f, 62.0f, trade ? "TRADE - ONE ITEM PER TRANSACTION" : "CONTAINER", kTitle);
    // Trade and containers share one record lookup and differ only in the id they pass.
    const SavedContainer* stock = FindContainerRecord(game, trade ? game.tradeOffer : game.openContainer);
    // Leaving here also skips the row regions and the status message, so no slot can be hit while
    // there is no stock to show.
    if (stock == nullptr) {
        Text(55.0f, 150.0f, "Container unavailable. ESC to close.", kPlain);
        return;
    }
    Text(55.0f, 100.0f, state.leftColumnActive ? "> PLAYER INVENTORY" : "PLAYER INVENTORY", kPlain);
    Text(620.0f, 100.0f,
         std::string(state.leftColumnActive ? "" : "> ") +
             std::string(trade ? std::string_view("MERCHANT") : ContainerKindName(stock->kind)),
         kPlain);
    // The loop runs over a fixed number of slots, not over the items held, so empty slots are
    // drawn and get a region too. Both columns share the height of a pass, which keeps equal slot
    // numbers side by side.
    for (uint64_t i = 0; i < kServiceColumnSlots; ++i) {
        const float y = 140.0f + 22.0f * static_cast<float>(i);
        for (int32_t column = 0; column < 2; ++column) {
            const bool left = column == 0;
            const ItemInstance* item =
                left ? game.inventory.ItemAt(static_cast<uint32_t>(i)) : ContainerItemAt(stock, game, i);
            // The two columns share one selection index, and leftColumnActive decides which of
            // them it applies to. Without the second test the same slot would be marked on both
            // sides.
            const bool marked = i == state.selection && left == state.leftColumnActive;
            const float x = left ? 55.0f : 620.0f;
            // The column number is what tells the left slot from the right one with the same
            // index.
            AddMenuRowRegion(state, x, y, 425.0f, i, column);
            Text(x, y, SlotText(game, item, i, marked, left, trade), {0.70f, 0.74f, 0.72f});
        }
    }
    Text(55.0f, 620.0f,
         trade ? "LEFT: sell / RIGHT: buy   UP/DOWN: select   E/ENTER: trade one"
               : "LEFT/RIGHT: choose inventory   UP/DOWN: select   E/ENTER: transfer stack",
         kPlain);
    Text(55.0f, 650.0f, "TAB/ESC: close   Gameplay paused", kPlain);
    Text(620.0f, 590.0f, state.statusMessage, kStatus);
}

// Takes no GameSession, since it draws from the front end's state alone. Its rows are not paged:
// row i is always at 125 + 23 * i, so row 10 sits at 355.
void DrawPlainListLayout(FrontEndState& state) {
    constexpr Colour kHint{0.65f, 0.70f, 0.71f};
    Text(55.0f, 62.0f, ScreenTitle(state.screen), kTitle);
    DrawScreenTabs(state);
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    for (uint64_t i = 0; i < rows.size(); ++i) {
        const float y = 125.0f + 23.0f * static_cast<float>(i);
        AddMenuRowRegion(state, 55.0f, y, 550.0f, i, -1);
        Text(55.0f, y, RowLabel(rows[i], i == state.selection), {0.85f, 0.78f, 0.65f});
    }
    Text(620.0f, 166.0f, "Empty slot", kHint);
    Text(55.0f, 630.0f, "UP/DOWN or W/S: select     TAB or ESC: return", kHint);
    Text(55.0f, 656.0f, "Gameplay paused", {0.45f, 0.52f, 0.56f});
    Text(620.0f, 598.0f, state.statusMessage, kTitle);
}

}  // namespace

// Eats the view from the front, one line per pass. Each pass removes at least one character or
// leaves the loop, so it ends. Text left over after the fourth line is dropped, and empty text
// gives no lines at all.
std::vector<std::string> OverlayReplyLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty() && lines.size() < kReplyLines) {
        // A line feed ends a line too: the small font has no glyph for it.
        const size_t feed = text.find('\n');
        // A feed at index 105 ends a line of exactly 105 characters, hence <= and not <. A feed
        // further on is left for a later pass, after the text before it has been wrapped.
        if (feed != std::string_view::npos && feed <= kReplyLineLength) {
            lines.emplace_back(text.substr(0, feed));
            // The feed itself goes too. Two feeds in a row therefore give an empty line, which
            // counts towards the four; spaces after a feed are kept.
            text.remove_prefix(feed + 1);
            continue;
        }
        // A feed in a text this short was already taken above, so the rest is one final line.
        if (text.size() <= kReplyLineLength) {
            lines.emplace_back(text);
            break;
        }
        // The search runs backwards from index 105, which exists because the text is longer than
        // that. A word ending at index 104 with a space behind it stays whole.
        size_t end = text.rfind(' ', kReplyLineLength);
        // A space at position 0 would give an empty line, so it is treated like no space at all
        // and the text is cut after 105 characters.
        if (end == std::string_view::npos || end == 0) end = kReplyLineLength;
        lines.emplace_back(text.substr(0, end));
        // The space at the break is still in front after this; the loop below drops it along with
        // any that follow.
        text.remove_prefix(end);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return lines;
}

// A width of 0 would never advance the loop, so the line comes back whole. With width 76, a line
// of 160 characters gives pieces of 76, 76 and 8; substr shortens the last one itself. Cuts ignore
// spaces and can fall inside a word.
std::vector<std::string> FixedWidthPieces(std::string_view line, size_t width) {
    std::vector<std::string> pieces;
    if (line.empty() || width == 0) return {std::string(line)};
    for (size_t at = 0; at < line.size(); at += width) pieces.emplace_back(line.substr(at, width));
    return pieces;
}

void DrawInGameScreenOverlay(FrontEndState& state) {
    // Every layout below is drawn for a running game, so without one even the menu space is left
    // alone.
    if (!state.runningGame) return;
    GameSession& game = *state.runningGame;
    // Has to come before the first text, because all positions below are given in that space.
    BeginMenuSpace();
    Text(55.0f, 680.0f, game.StatusLine(), {0.90f, 0.82f, 0.58f});
    switch (state.screen) {
        case ScreenId::Conversation:
        case ScreenId::Inn:
        case ScreenId::Sleep:
        case ScreenId::Training: DrawDialogueLayout(state, game); return;
        case ScreenId::AvailableWork:
        case ScreenId::QuestOffer: DrawWorkLayout(state, game); return;
        case ScreenId::Container:
        case ScreenId::Trade: DrawColumnsLayout(state, game); return;
        default: DrawPlainListLayout(state); return;
    }
}

}  // namespace vantrel
