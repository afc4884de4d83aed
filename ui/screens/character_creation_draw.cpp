// The six character-creation pages: the name field, the four choice lists
// with their emblems and descriptions, and the review of the character.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/text/bitmap_font.h"
#include "rules/character/attributes.h"
#include "rules/character/identity_choices.h"
#include "ui/screens/character_creation.h"
#include "ui/screens/front_end.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

struct Colour {
    float r;
    float g;
    float b;
};

constexpr Colour kText{0.91f, 0.86f, 0.70f};
constexpr Colour kTitleGold{0.95f, 0.84f, 0.58f};
constexpr Colour kEmblemGold{0.78f, 0.63f, 0.36f};
constexpr Colour kEmblemDark{0.055f, 0.073f, 0.078f};  // the panels' inner fill
constexpr Colour kEyeGrey{0.1f, 0.1f, 0.1f};

constexpr int kDescriptionWidth = 365;
constexpr int kDescriptionLines = 7;
// Twelve rows of 20 units starting at y 44 end at 284, inside the list panel, which ends at 308.
constexpr uint64_t kChoiceRowsPerPage = 12;
constexpr int kEmblemX = 442;
constexpr int kEmblemY = 90;

const char* const kPageTitles[kCreationPageCount] = {
    "1 / 6 - Your Name",     "2 / 6 - Gender",        "3 / 6 - Solar Sign",
    "4 / 6 - Lunar Power",   "5 / 6 - Time Affinity", "6 / 6 - Review Your Character"};

void DrawTextWithFont(int x, int y, const std::string& text, Colour colour, bool large) {
    const UiFonts& fonts = TheUiFonts();
    DrawBitmapText(large ? fonts.large : fonts.medium, static_cast<float>(x), static_cast<float>(y), colour.r,
                   colour.g, colour.b, text);
}

void Fill(int x, int y, int w, int h, Colour colour) { FillRect(x, y, w, h, colour.r, colour.g, colour.b); }

// The rectangle from corner (x0, y0) to corner (x1, y1).
void Span(int x0, int y0, int x1, int y1, Colour colour) { Fill(x0, y0, x1 - x0, y1 - y0, colour); }

// A disc as 2r + 1 one-pixel rows.
void DrawFilledCircle(int cx, int cy, int r, Colour colour) {
    for (int i = -r; i <= r; ++i) {
        // Half the row's width by Pythagoras. With r = 15 and i = 9 it is sqrt(225 - 81) = 12, a
        // row of 25 pixels; at i = 15 it is 0, a single pixel. The + 1 below is needed because
        // Span excludes its right and bottom edges.
        const int h = static_cast<int>(std::sqrt(static_cast<double>(r * r - i * i)));
        Span(cx - h, cy + i, cx + h + 1, cy + i + 1, colour);
    }
}

void DrawSunEmblem(int cx, int cy, Colour colour) {
    DrawFilledCircle(cx, cy, 15, colour);
    // Eight rays, 5 x 5 squares set 45 degrees apart at a distance of 26. The casts cut towards
    // zero, so opposite rays stay symmetric: the diagonal offset 18.38 becomes 18 on one side and
    // -18 on the other.
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979323846 / 4.0;
        const int x = cx + static_cast<int>(26.0 * std::cos(a));
        const int y = cy + static_cast<int>(26.0 * std::sin(a));
        Span(x - 2, y - 2, x + 3, y + 3, colour);
    }
}

void DrawMoonEmblem(int cx, int cy, Colour colour) {
    DrawFilledCircle(cx, cy, 24, colour);
    // The crescent is what this second disc leaves of the first. In row cy - 8 the gold starts at
    // cx - 22 and the dark at cx - 9, leaving 13 pixels. It works only on a background of
    // kEmblemDark, and the gold disc must come first.
    DrawFilledCircle(cx + 12, cy - 8, 21, kEmblemDark);
}

// Builds the emblem by painting shapes over one another, so the order of the calls within a case
// matters. A choice without its own case gets the last emblem.
void DrawSignArt(int choice, int cx, int cy) {
    const Colour gold = kEmblemGold;
    switch (choice) {
        case 0: DrawSunEmblem(cx, cy, gold); return;
        case 1:  // Lion
            // Two discs make a ring 8 pixels thick for the mane; the head and ears go over it, and
            // the eyes must come last to stay visible.
            DrawFilledCircle(cx, cy, 28, gold);
            DrawFilledCircle(cx, cy, 20, kEmblemDark);
            Fill(cx - 14, cy - 12, 28, 27, gold);
            Fill(cx - 13, cy - 22, 8, 14, gold);
            Fill(cx + 5, cy - 22, 8, 14, gold);
            Fill(cx - 10, cy - 5, 4, 4, kEyeGrey);
            Fill(cx + 6, cy - 5, 4, 4, kEyeGrey);
            return;
        case 2:  // Earth
            DrawFilledCircle(cx, cy, 25, gold);
            // Two dark bars cut the disc into quarters.
            Fill(cx - 24, cy - 2, 49, 4, kEmblemDark);
            Fill(cx - 2, cy - 24, 4, 49, kEmblemDark);
            return;
        case 3:  // Eagle
            // The body is placed in absolute units, cx - 5 and cy - 10 for the centre (442, 90).
            // If kEmblemX or kEmblemY changes, these numbers must change with them.
            Fill(437, 80, 10, 27, gold);
            Fill(cx - 3, cy - 18, 9, 9, gold);
            Fill(cx + 6, cy - 16, 7, 4, gold);
            // Each wing is four 9 x 9 squares stepping 7 inwards and 4 down, so neighbours overlap
            // and no gap shows. The left wing runs from cx - 31 to cx - 1 and the right one
            // mirrors it.
            for (int j = 0; j < 4; ++j) {
                Span(cx - 31 + 7 * j, cy - 15 + 4 * j, cx - 22 + 7 * j, cy - 6 + 4 * j, gold);
                Span(cx + 22 - 7 * j, cy - 15 + 4 * j, cx + 31 - 7 * j, cy - 6 + 4 * j, gold);
            }
            Fill(cx - 9, cy + 15, 6, 10, gold);
            Fill(cx + 3, cy + 15, 6, 10, gold);
            return;
        case 4: DrawMoonEmblem(cx, cy, gold); return;
        case 5:  // Snake
            // The angle runs from -3 to 2.88 radians, a little less than one full wave. At i = 13
            // the offset is 12 pixels. Slices are two pixels high but advance by one, so they
            // overlap.
            for (int i = -25; i < 25; ++i) {
                const int x = cx + static_cast<int>(13.0 * std::sin(0.12 * i));
                Span(x, cy + i, x + 7, cy + i + 2, gold);
            }
            return;
        default:  // Shadow
            DrawMoonEmblem(cx, cy, gold);
            // Trims the crescent's left edge: the moon begins at cx - 24 and this strip covers the
            // columns up to cx - 21, over more than the disc's height.
            Fill(cx - 28, cy - 27, 8, 55, kEmblemDark);
            return;
    }
}

// Draws the moon first and sets a small gold symbol into its dark part. The choice is a row of the
// power catalogue, not an id, so the cases depend on the catalogue's order. Row 4 has no case and
// takes the default.
void DrawPowerArt(int choice, int cx, int cy) {
    const Colour gold = kEmblemGold;
    DrawMoonEmblem(cx, cy, gold);
    switch (choice) {
        case 0:  // Sanctuary
            // A wide block above a narrower one, both centred on cx + 9, gives a shield.
            Fill(cx, cy - 3, 18, 17, gold);
            Fill(cx + 4, cy + 14, 10, 5, gold);
            return;
        case 1:  // Moonshadow
            // A second, smaller crescent, made like the large one by covering gold with dark.
            DrawFilledCircle(cx + 9, cy + 5, 8, gold);
            DrawFilledCircle(cx + 12, cy + 3, 6, kEmblemDark);
            return;
        case 2:  // Moonstep
            Fill(cx + 5, cy - 7, 8, 22, gold);
            Fill(cx + 5, cy + 13, 17, 6, gold);
            return;
        case 3:  // Open
            // Disc, shaft and downward tooth form a key.
            DrawFilledCircle(cx + 9, cy + 5, 7, gold);
            Fill(cx + 9, cy + 5, 24, 4, gold);
            Fill(cx + 28, cy + 5, 4, 10, gold);
            return;
        case 5:  // Lunar Wrath
            // Three bars, shifted to the left on the way down, form a lightning bolt.
            Fill(cx + 6, cy - 12, 9, 20, gold);
            Fill(cx - 1, cy + 5, 18, 6, gold);
            Fill(cx, cy + 10, 7, 13, gold);
            return;
        case 6:  // Second Life
            Fill(cx + 6, cy - 7, 6, 25, gold);
            Fill(cx - 3, cy + 2, 25, 6, gold);
            return;
        default:  // Absorption
            // The dark disc is off centre, so the ring is thicker on its lower left side.
            DrawFilledCircle(cx + 9, cy + 5, 14, gold);
            DrawFilledCircle(cx + 12, cy + 3, 8, kEmblemDark);
            return;
    }
}

// The emblem panel of a choice page; kind 0 gender, 1 sign, 2 power, 3
// affinity; choice is the row, or on the sign page the sign id minus 1.
void DrawCreationChoiceArt(int kind, int choice) {
    // The panel goes first because its inner fill is the background that the dark shapes blend
    // into. Its middle is at x 442, the emblem's centre.
    DrawPanel(366, 42, 152, 100);
    const int cx = kEmblemX;
    const int cy = kEmblemY;
    const Colour gold = kEmblemGold;
    switch (kind) {
        case 0:
            // The head, again in absolute units: cx - 9 to cx + 9 and cy - 28 to cy - 7. It must
            // move together with the emblem centre.
            Span(433, 62, 451, 83, gold);
            Span(cx - 17, cy - 3, cx + 17, cy + 25, gold);
            // Widens the lower part of the body from 34 to 42 units and lengthens it by 3.
            if (choice == 1) Span(cx - 21, cy + 14, cx + 21, cy + 28, gold);
            return;
        case 1: DrawSignArt(choice, cx, cy); return;
        case 2: DrawPowerArt(choice, cx, cy); return;
        case 3:
            if (choice == 0) {
                DrawSunEmblem(cx, cy, gold);
                // Hides the lower half of the sun to make a horizon. The lowest ray ends at cy +
                // 28, so a cover from cy + 4 to cy + 31 leaves nothing below the line drawn next.
                Fill(cx - 35, cy + 4, 70, 27, kEmblemDark);
                Fill(cx - 38, cy + 4, 76, 2, gold);
            } else if (choice == 1) {
                DrawSunEmblem(cx, cy, gold);
            } else if (choice == 2) {
                DrawMoonEmblem(cx, cy, gold);
            }
            return;
        default: return;
    }
}

std::string AttributeName(size_t index) { return std::string(AttributeCatalogue()[index].name); }

std::string ChoiceName(const std::vector<IdentityChoice>& catalogue, uint16_t id) {
    const IdentityChoice* choice = FindIdentityChoice(catalogue, id);
    // An id that the catalogue does not hold still gives a readable label, such as "Unknown (9)".
    return choice != nullptr ? choice->name : "Unknown (" + std::to_string(id) + ")";
}

// The description of row `row` of a choice page, with what the choice
// changes for the character.
std::string ChoiceDescription(const FrontEndState& state, int32_t page, uint64_t row) {
    // Page 1 needs no catalogue. On the other pages the row is used as an index without a check,
    // so the caller must pass one that exists; a page other than 1 to 3 is read as time affinity.
    if (page == 1) return "Player appearance. Attributes and skills are unchanged.";
    if (page == 2) {
        const IdentityChoice& sign = IdentitySignCatalogue()[row];
        // A copy of the draft that carries the sign in focus. The figures show what the choice
        // would give, while the draft itself changes only when the page is accepted.
        CharacterProfile preview = state.draftCharacter;
        preview.identitySign = sign.id;
        std::string text = sign.description;
        // Two attributes share a line to save height: with the resource line below, the figures
        // take four of the seven visible lines if none of them wraps.
        const size_t pairs[3][2] = {{kAttributeStrength, kAttributeEndurance},
                                    {kAttributeAgility, kAttributeSpeed},
                                    {kAttributeIntelligence, kAttributeWillpower}};
        for (const auto& pair : pairs) {
            text += "\n" + AttributeName(pair[0]) + " " + std::to_string(preview.EffectiveAttribute(pair[0], 0)) +
                    " / " + AttributeName(pair[1]) + " " + std::to_string(preview.EffectiveAttribute(pair[1], 0));
        }
        // Intelligence 50 and agility 40 show as MP 500 and FP 40 * 5 + 50 = 250. DrawReviewPage
        // repeats both formulas, so a change here belongs there too.
        text += "\nStart full: HP " + std::to_string(ComputeDerivedStats(preview).maxHealth) + " / MP " +
                std::to_string(preview.EffectiveAttribute(kAttributeIntelligence, 0) * 10) + " / FP " +
                std::to_string(preview.EffectiveAttribute(kAttributeAgility, 0) * 5 + 50);
        return text;
    }
    if (page == 3) {
        const IdentityChoice& power = PowerCatalogue()[row];
        return power.description + (power.id == kPowerOpen ? " Starts ready: through Easy locks." : "");
    }
    return TimeAffinityCatalogue()[row].description + " No gameplay bonus is implemented for time affinity.";
}

void DrawStatusLine(const FrontEndState& state) {
    // Cut to 335 units: from x 148 the text ends by 483, short of the button at 494.
    DrawTextWithFont(148, 338, FitTextWithEllipsis(TheUiFonts().medium, state.statusMessage, 335), kText, false);
}

void DrawBackButton(FrontEndState& state, bool selected) {
    // The action holds the state by reference and runs on a later click, so the state must outlive
    // the registered button. It takes the same Back command as the menu.
    UiListButton(16, 324, 115, 22, "Back", [&state](Application&) { HandleMenuCommand(state, MenuCommand::Back); },
                 selected, true);
}

void DrawAcceptButton(FrontEndState& state, const std::string& label) {
    UiListButton(494, 324, 130, 22, label, [&state](Application&) { AcceptCharacterPage(state); }, false, true);
}

void DrawNamePage(FrontEndState& state) {
    DrawPanel(34, 65, 572, 217);
    DrawTextWithFont(52, 94, "What is your name?", kTitleGold, true);
    DrawPanel(52, 113, 536, 38);
    // The underscore is a drawn caret and not part of the name.
    DrawTextWithFont(63, 138, state.draftCharacter.name + "_", kText, false);
    DrawTextWithFont(52, 177, "Type your name (up to 24 characters).", kText, false);
    DrawTextWithFont(52, 201, "Backspace: erase. Ctrl+A or Delete: clear.", kText, false);
    DrawTextWithFont(52, 246, "Your world is ready.", kText, false);
    DrawBackButton(state, false);
    DrawAcceptButton(state, "Continue");
    DrawStatusLine(state);
}

void DrawChoicePage(FrontEndState& state) {
    const int32_t page = state.creationPage;
    const std::vector<MenuOption> rows = CharacterCreationRows(page);
    // Without this, count - 1 below would wrap to a huge number and the row lookups would run
    // outside the list.
    if (rows.empty()) return;
    const uint64_t count = rows.size();
    // Limits only what is drawn; the stored selection is not corrected here.
    const uint64_t focus = std::min<uint64_t>(count - 1, state.selection);
    // Whole-number division finds the first row of the list page: focus 14 gives 14 / 12 * 12 =
    // 12, so rows 12 to 23 are listed and row 14 is drawn at y 84.
    const uint64_t first = focus / kChoiceRowsPerPage * kChoiceRowsPerPage;
    DrawPanel(14, 38, 222, 270);
    for (uint64_t i = first; i < std::min(first + kChoiceRowsPerPage, count); ++i) {
        // The row is captured by value because i has moved on by the time of the click. The scroll
        // returns to 0 since it belonged to the description shown before.
        UiAction choose = [&state, i](Application&) {
            SelectMenuRow(state, i, -1);
            state.creationDetailScroll = 0;
        };
        UiListButton(19, 44 + 20 * static_cast<int>(i - first), 212, 20, rows[i].label, std::move(choose), i == focus,
                     true);
    }
    // The sign emblem follows the sign's id, so it does not depend on the order of that catalogue;
    // the other pages pass the row.
    const int choice = page == 2 ? static_cast<int>(IdentitySignCatalogue()[focus].id) - 1 : static_cast<int>(focus);
    // Pages 1 to 4 become kinds 0 to 3.
    DrawCreationChoiceArt(page - 1, choice);
    DrawTextWithFont(251, 161, rows[focus].label, kTitleGold, true);

    const std::vector<std::string> lines = WrapTextToWidth(ChoiceDescription(state, page, focus), kDescriptionWidth);
    const int32_t lineCount = static_cast<int32_t>(lines.size());
    // Must follow the wrapping, since the limit depends on the number of lines: 10 lines allow a
    // scroll of up to 3, and 7 or fewer allow none. The result is stored, so scrolling past the
    // end does not build up.
    state.creationDetailScroll = std::clamp(state.creationDetailScroll, 0, std::max(lineCount - kDescriptionLines, 0));
    for (int32_t k = 0; k < kDescriptionLines && state.creationDetailScroll + k < lineCount; ++k) {
        DrawTextWithFont(251, 184 + 16 * k, lines[static_cast<size_t>(state.creationDetailScroll + k)], kText, false);
    }
    DrawBackButton(state, false);
    DrawAcceptButton(state, page == 4 ? "Review" : "Accept");
    DrawStatusLine(state);
}

void DrawReviewPage(FrontEndState& state) {
    const CharacterProfile& draft = state.draftCharacter;
    DrawPanel(14, 42, 304, 263);
    DrawPanel(326, 42, 300, 263);
    DrawTextWithFont(26, 66, draft.name, kTitleGold, true);
    DrawTextWithFont(26, 96, draft.gender == 1 ? "Female" : "Male", kText, false);
    DrawTextWithFont(26, 126, "Solar: " + ChoiceName(IdentitySignCatalogue(), draft.identitySign), kText, false);
    DrawTextWithFont(26, 152, "Lunar: " + ChoiceName(PowerCatalogue(), draft.power), kText, false);
    DrawTextWithFont(26, 178, "Time: " + ChoiceName(TimeAffinityCatalogue(), draft.timeAffinity), kText, false);
    DrawTextWithFont(26, 225, "Full starting resources", kText, false);
    DrawTextWithFont(26, 249, "Health: " + std::to_string(ComputeDerivedStats(draft).maxHealth), kText, false);
    DrawTextWithFont(26, 271,
                     "Mana: " + std::to_string(draft.EffectiveAttribute(kAttributeIntelligence, 0) * 10) +
                         " / Fatigue: " + std::to_string(draft.EffectiveAttribute(kAttributeAgility, 0) * 5 + 50),
                     kText, false);
    DrawTextWithFont(340, 66, "Attributes", kTitleGold, true);
    for (const AttributeDefinition& attribute : AttributeCatalogue()) {
        // The attribute's own index sets its height, not its place in the loop: index 3 is drawn
        // at 96 + 75 = 171.
        DrawTextWithFont(340, 96 + 25 * static_cast<int>(attribute.index),
                         std::string(attribute.name) + ": " +
                             std::to_string(draft.EffectiveAttribute(attribute.index, 0)),
                         kText, false);
    }
    DrawTextWithFont(340, 271, "Ready to begin your journey.", kText, false);
    // The highlights follow the rows of CharacterCreationRows(5): 0 is Start, 1 is Back.
    DrawBackButton(state, state.selection == 1);
    UiListButton(494, 324, 130, 22, "Start",
                 [&state](Application&) {
                     // Selecting row 0 first is needed because AcceptCharacterPage reads row 1 as
                     // Back: with Back highlighted by the keyboard, a click on Start would
                     // otherwise return to page 4.
                     SelectMenuRow(state, 0, -1);
                     AcceptCharacterPage(state);
                 },
                 state.selection == 0, true);
}

}  // namespace

void DrawCharacterCreation(FrontEndState& state) {
    // Keeps the index into kPageTitles in range without changing the stored page.
    const int32_t page = std::clamp(state.creationPage, 0, kCreationPageCount - 1);
    DrawFullScreenPanel(kPageTitles[page]);
    if (page == 0) {
        DrawNamePage(state);
    } else if (page == 5) {
        DrawReviewPage(state);
    } else {
        DrawChoicePage(state);
    }
}

}  // namespace vantrel
