// The Developer Lab's window: the title row, the six sections and the
// message line, immediate-mode like the screens (every frame registers
// its own regions, whose actions capture what that frame showed).
#include "devlab/lab_window.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_appearance_sets.h"
#include "devlab/lab_arms.h"
#include "devlab/lab_character_kit.h"
#include "devlab/lab_editing.h"
#include "devlab/lab_preview.h"
#include "devlab/lab_state.h"
#include "devlab/lab_text.h"
#include "devlab/lab_value_editor.h"
#include "devlab/lab_widgets.h"
#include "devlab/lab_window_sections.h"
#include "session/game_session.h"
#include "ui/frame/lab_regions.h"

namespace vantrel::Lab {

namespace {

constexpr float kPanelR = 0.025f;
constexpr float kPanelG = 0.035f;
constexpr float kPanelB = 0.04f;
// Used by the type list, the change list and LastPageOf alike, so the page limit always matches
// the rows drawn.
constexpr int32_t kRowsPerPage = 8;

void SelectSection(LabState& lab, int32_t section) {
    lab.section = section;
    // Ends any search or number entry, so that typing does not carry on into a control of the
    // section just left.
    lab.editMode = kLabEditNone;
}

void DrawTitleRow(LabState& lab, TuningRegistry& registry) {
    FillRect(6, 6, 628, 43, kPanelR, kPanelG, kPanelB, 0.96f);
    DrawText(14, 19, "VANTREL: EMBERMOOR - DEVELOPER LAB");
    // The asterisk tells of unsaved changes from whichever section is open. Like the other
    // captions here it is read while drawing, so a click shows in the next frame drawn.
    Button(360, 9, 188, registry.HasUnsavedChanges() ? "Gameplay * / Developer Mode" : "Gameplay / Developer Mode",
           [&lab] { SelectSection(lab, kLabSectionGameplay); });
    // The caption names the key; the button itself closes nothing.
    Button(558, 9, 67, "Close F8", [] {});
    Button(14, 27, 115, "Creatures / Tuning", [&lab] { SelectSection(lab, kLabSectionCreatures); });
    Button(134, 27, 75, "Teleport", [&lab] { SelectSection(lab, kLabSectionTeleport); });
    Button(214, 27, 100, "Changes / Save", [&lab] { SelectSection(lab, kLabSectionChanges); });
    Button(319, 27, 85, "Arms / Motion", [&lab] { SelectSection(lab, kLabSectionArms); });
    Button(409, 27, 108, lab.worldPaused ? "World: PAUSED" : "World: RUNNING",
           [&lab] { lab.worldPaused = !lab.worldPaused; });
    Button(522, 27, 103, lab.showHitboxes ? "Hitboxes: ON" : "Hitboxes: OFF",
           [&lab] { lab.showHitboxes = !lab.showHitboxes; });
}

// Cuts at a byte count and adds no ellipsis, which keeps a long row inside its button or panel.
std::string Cut(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

void DrawCreaturesSection(LabState& lab, GameSession& game, TuningRegistry& registry) {
    const auto& rows = CreatureTuningTypes();
    DrawText(14, 66, "Search creature / NPC type");
    Button(14, 70, 145, lab.searchText.empty() ? "Type to search..." : lab.searchText, [&lab] {
        lab.editMode = kLabEditSearch;
        lab.selectAll = true;
    });
    const std::vector<int32_t> matching = MatchingTypeRows(lab.searchText);
    // The clamp runs on every draw because a longer search text can shrink the list under the
    // current page, and because Next adds one without a limit. With 20 matches the last page is 2,
    // so Next on page 2 stores 3 and this line brings it back to 2.
    lab.typeListPage = std::clamp(lab.typeListPage, 0, LastPageOf(matching.size()));
    for (int32_t i = 0; i < kRowsPerPage; ++i) {
        const size_t at = static_cast<size_t>(lab.typeListPage * kRowsPerPage + i);
        if (at >= matching.size()) break;
        // The entries are row numbers in the full type list, not positions among the matches, so
        // the selection keeps its meaning when the search text changes.
        const int32_t row = matching[at];
        const std::string label = (row == lab.selectedTypeRow ? "> " : "  ") + rows[static_cast<size_t>(row)].key;
        Button(14, 93.0f + 19.0f * static_cast<float>(i), 145, Cut(label, 24), [&lab, row] {
            lab.selectedTypeRow = row;
            // Appearance and property both depend on the type: the number of appearance sets and
            // of properties on offer can differ. Starting both at 0 keeps an index from the former
            // type from being used with the new one.
            lab.appearanceIndex = 0;
            lab.selectedProperty = 0;
            lab.editMode = kLabEditNone;
        });
    }
    Button(14, 248, 66, "Previous", [&lab] { lab.typeListPage = std::max(lab.typeListPage - 1, 0); });
    Button(85, 248, 74, "Next", [&lab] { lab.typeListPage = lab.typeListPage + 1; });
    Button(14, 271, 145, "Inspect Target", [&lab, &game] { InspectTarget(lab, game); });

    const CreatureTuningType& row = SelectedTypeRow(lab);
    const size_t setCount = AppearanceSetsForTuningType(row).size();
    // Index 0 stands for all appearances of the type, and any other value for a single appearance.
    // The caption, the property count and the appearance line below all follow from this.
    const bool appearance = lab.appearanceIndex != 0;
    DrawWrappedText(170, 66, appearance ? CurrentTuningType(lab) : "All " + row.key + " (type-wide)", 31);
    DrawNote(170, 91, "Property (applies immediately)");
    // A single appearance, and the "horse" type as a whole, offer only the first two properties;
    // other types offer the full actor set.
    const int32_t n = appearance || row.key == "horse" ? 2 : static_cast<int32_t>(kActorTuningPropertyCount);
    Button(170, 97, 25, "<", [&lab, n] {
        // Adding n before subtracting keeps the left side of the remainder from going negative:
        // with n = 2, index 0 steps back to (0 + 2 - 1) % 2 = 1.
        lab.selectedProperty = (lab.selectedProperty + n - 1) % n;
        lab.editMode = kLabEditNone;
    });
    Button(337, 97, 26, ">", [&lab, n] {
        lab.selectedProperty = (lab.selectedProperty + 1) % n;
        lab.editMode = kLabEditNone;
    });
    DrawWrappedText(200, 109, AllTuningDescriptors()[static_cast<size_t>(lab.selectedProperty)].label, 22);
    DrawValueEditor(lab, registry, CreaturesValueEditorLayout());
    Button(170, 250, 25, "<", [&lab, &game] { StepAppearance(lab, game, -1); });
    DrawText(200, 262,
             appearance ? "Appearance " + std::to_string(lab.appearanceIndex) + " / " + std::to_string(setCount)
                        : std::string("All appearances"));
    Button(337, 250, 26, ">", [&lab, &game] { StepAppearance(lab, game, 1); });
    DrawNote(170, 282, "Visual changes keep collision unchanged.");

    Button(383, 55, 240, "Spawn one developer preview", [&lab, &game] { SpawnPreview(lab, game); });
    Button(383, 78, 115, "Clear Preview", [&lab, &game] { ClearPreview(lab, game); });
    Button(503, 78, 120, "Replay animation", [&lab, &game] {
        // The preview is looked up when the click runs rather than captured while drawing, since
        // it may have been cleared or replaced in between. Without a live preview the click does
        // nothing.
        if (Preview* preview = LivePreview(lab, game)) preview->visual.animationTime = 0.0f;
    });
    Button(383, 102, 240, std::string("Preview state: ") + PreviewStateName(lab.previewState) + " >",
           [&lab, &game] { NextPreviewState(lab, game); });
    if (const Preview* preview = LivePreview(lab, game)) {
        DrawText(385, 137, "Preview: " + TuningTypeOf(*preview) + " (AI frozen)");
    } else {
        DrawNote(385, 137, "AI frozen; available sprite clips only.");
    }
    DrawNote(385, 150, "Close Lab to walk around specimen.");
}

void DrawChangesSection(LabState& lab, TuningRegistry& registry) {
    const std::vector<std::string> lines = registry.PendingChanges();
    DrawText(14, 67, std::to_string(lines.size()) + " property changes to commit:");
    // The list is fetched anew for each draw and can be shorter than last time, so the stored page
    // is brought back into range before any row is indexed. This also absorbs a Next pressed on
    // the last page.
    lab.changesPage = std::clamp(lab.changesPage, 0, LastPageOf(lines.size()));
    for (int32_t i = 0; i < kRowsPerPage; ++i) {
        const size_t at = static_cast<size_t>(lab.changesPage * kRowsPerPage + i);
        if (at >= lines.size()) break;
        // Eight rows 13 units apart put the last baseline at 176, clear of the buttons at 198.
        // More rows per page would run into them.
        DrawText(14, 85.0f + 13.0f * static_cast<float>(i), Cut(lines[at], 98));
    }
    Button(14, 198, 75, "Previous", [&lab] { lab.changesPage = std::max(lab.changesPage - 1, 0); });
    Button(94, 198, 75, "Next", [&lab] { lab.changesPage = lab.changesPage + 1; });
    Button(180, 198, 209, "Save as Game Defaults", [&lab, &registry] { SaveChanges(lab, registry); });
    Button(395, 198, 223, "Revert Unsaved Changes", [&lab, &registry] { RevertChanges(lab, registry); });
    const std::u8string path = registry.FilePath().u8string();
    // The path is UTF-8 held in char8_t, which does not convert to std::string by itself, so it is
    // copied unit by unit.
    DrawWrappedText(14, 235, "Project file: " + std::string(path.begin(), path.end()), 99);
    DrawText(14, 283, "Previous version: developer_tuning.hm.previous | No character save is written.");
}

// False when full view ends the window here.
bool DrawArmsSection(LabState& lab, TuningRegistry& registry) {
    const FirstPersonArmsCatalogue& catalogue = TheFirstPersonArmsCatalogue();
    // Full view offers just the way back and a caption. The return button must stay registered
    // here, since the title row with its section buttons is not drawn in this state.
    if (lab.fullView) {
        Button(14, 58, 160, "Return to arms controls", [&lab] { lab.fullView = false; });
        DrawText(185, 71, "Selected sprite preview; gameplay is unchanged.");
        return false;
    }
    // This section paints its own panel because DrawWindow leaves the shared one out for it. The
    // panel covers only the left side, so the picture stays visible behind the controls on the
    // right.
    FillRect(6, 52, 286, 245, kPanelR, kPanelG, kPanelB, 0.96f);
    Button(14, 59, 128, lab.bobSwayGroup ? "Sprite placement" : "Sprite placement *", [&lab] {
        lab.bobSwayGroup = false;
        // The two groups differ in length, six properties for bob and sway against four for
        // placement. Going back to 0 keeps an index such as 5 from being carried into the shorter
        // group.
        lab.motionProperty = 0;
        lab.editMode = kLabEditNone;
    });
    Button(147, 59, 135, lab.bobSwayGroup ? "Bob / sway *" : "Bob / sway", [&lab] {
        lab.bobSwayGroup = true;
        lab.motionProperty = 0;
        lab.editMode = kLabEditNone;
    });
    Button(305, 58, 150, lab.viewSelectedSprite ? "View: selected sprite" : "View: equipped",
           [&lab] { lab.viewSelectedSprite = !lab.viewSelectedSprite; });
    Button(460, 58, 165, "Full view / hide controls", [&lab] { lab.fullView = true; });
    Button(305, 82, 25, "<", [&lab] { PreviousArmsClass(lab); });
    // Clamped so that a stored value outside 0 to 3 still picks one of the names instead of
    // reading past them.
    DrawText(337, 94, ArmsClassNames()[static_cast<size_t>(std::clamp(lab.armsClass, 0, 3))]);
    Button(600, 82, 25, ">", [&lab] { NextArmsClass(lab); });
    const std::vector<std::string> clips = ArmsClipList(lab, catalogue);
    Button(305, 106, 25, "<", [&lab, &catalogue] { PreviousArmsClip(lab, catalogue); });
    // The empty test has to come first: for an empty list the upper bound would be -1, below the
    // lower bound of 0, which std::clamp does not allow. The sprite list below follows the same
    // pattern.
    DrawText(337, 118, clips.empty() ? "No equipment" : clips[static_cast<size_t>(std::clamp<int32_t>(
                                                            lab.armsClip, 0, static_cast<int32_t>(clips.size()) - 1))]);
    Button(600, 106, 25, ">", [&lab, &catalogue] { NextArmsClip(lab, catalogue); });
    const std::vector<std::string> sprites = ArmsSpriteList(lab, catalogue);
    Button(305, 130, 25, "<", [&lab, &catalogue] { PreviousArmsSprite(lab, catalogue); });
    DrawText(337, 142, sprites.empty() ? "No clips" : sprites[static_cast<size_t>(std::clamp<int32_t>(
                                                          lab.armsSprite, 0, static_cast<int32_t>(sprites.size()) - 1))]);
    Button(600, 130, 25, ">", [&lab, &catalogue] { NextArmsSprite(lab, catalogue); });
    const size_t frames = ArmsFrameList(lab, catalogue).size();
    Button(305, 154, 25, "<", [&lab, &catalogue] { PreviousArmsFrame(lab, catalogue); });
    // The frame index is kept from 0 and shown from 1.
    DrawText(338, 166, "Frame " + std::to_string(lab.armsFrame + 1) + " / " + std::to_string(frames));
    Button(430, 154, 25, ">", [&lab, &catalogue] { NextArmsFrame(lab, catalogue); });
    Button(460, 154, 80, lab.playClip ? "Pause clip" : "Play clip", [&lab] { ToggleArmsClipPlay(lab); });
    Button(545, 154, 80, lab.motionTest ? "Motion ON" : "Test motion", [&lab] { lab.motionTest = !lab.motionTest; });
    if (lab.bobSwayGroup) {
        DrawText(14, 96, "Scope: global cosmetic motion");
    } else {
        Button(14, 83, 268, lab.wholeClipScope ? "Scope: whole animation + hand" : "Scope: this individual sprite",
               [&lab] {
                   lab.wholeClipScope = !lab.wholeClipScope;
                   // A change of scope stops the running clip and ends number entry, so a
                   // half-typed value is not carried over to the other scope.
                   lab.playClip = false;
                   lab.editMode = kLabEditNone;
               });
    }
    // Must match the number of properties in the chosen group, as both step buttons wrap around at
    // n: with six, stepping back from 0 gives 5.
    const int32_t n = lab.bobSwayGroup ? 6 : 4;
    Button(14, 110, 25, "<", [&lab, n] {
        lab.motionProperty = (lab.motionProperty + n - 1) % n;
        lab.editMode = kLabEditNone;
    });
    const TuningDescriptor* descriptor = ArmsMotionDescriptor(lab);
    // Without a descriptor the caption is left blank.
    DrawText(46, 122, descriptor != nullptr ? descriptor->label : std::string());
    Button(257, 110, 25, ">", [&lab, n] {
        lab.motionProperty = (lab.motionProperty + 1) % n;
        lab.editMode = kLabEditNone;
    });
    DrawValueEditor(lab, registry, ArmsValueEditorLayout());
    DrawText(14, 269, lab.bobSwayGroup ? "Cosmetic only; no physical movement." : "Clip + sprite offsets combine at runtime.");
    DrawText(14, 282, "Changes / Save commits to project defaults.");
    // DrawWindow does not use this result, as it tests for full view itself before drawing the
    // title row.
    return true;
}

void DrawGameplaySection(LabState& lab, TuningRegistry& registry) {
    const auto count = static_cast<int32_t>(GlobalTuningDescriptors().size());
    // Brings any stored index into 0 to count - 1, negative ones included, since % keeps the sign
    // in C++: with a count of 5, -1 becomes (-1 + 5) % 5 = 4. It needs at least one global
    // descriptor, as a count of 0 would divide by zero.
    lab.gameplayProperty = ((lab.gameplayProperty % count) + count) % count;
    Button(14, 59, 290, lab.developerMode ? "Developer Mode: ON" : "Developer Mode: OFF",
           [&lab] { lab.developerMode = !lab.developerMode; });
    Button(314, 59, 304, lab.showActorNames ? "Show Actor Names: ON" : "Show Actor Names: OFF",
           [&lab] { lab.showActorNames = !lab.showActorNames; });
    DrawText(14, 95, "Names require both switches. These preferences are temporary.");
    Button(14, 112, 35, "<", [&lab, count] {
        lab.gameplayProperty = (lab.gameplayProperty + count - 1) % count;
        lab.editMode = kLabEditNone;
    });
    DrawText(65, 125, GlobalTuningDescriptors()[static_cast<size_t>(lab.gameplayProperty)].label);
    Button(578, 112, 40, ">", [&lab, count] {
        lab.gameplayProperty = (lab.gameplayProperty + 1) % count;
        lab.editMode = kLabEditNone;
    });
    DrawValueEditor(lab, registry, GameplayValueEditorLayout());
    Button(314, 242, 304, "Character skills / Combat kit", [&lab] { SelectSection(lab, kLabSectionSkills); });
    DrawText(14, 283, "CAPS: walk toggle | CTRL: sneak toggle | walk 1 / run 2 / sneak 1.5");
}

void DrawSkillsSection(LabState& lab, GameSession& game) {
    const auto count = static_cast<uint64_t>(SkillCatalogue().size());
    const SkillDefinition& skill = SelectedSkill(lab);
    // The skill buttons capture this id rather than the index, so a click changes the skill that
    // was on show when they were drawn.
    const SkillId id = skill.id;
    DrawText(14, 76, "Character skills (saved with this character)");
    // The count is added first because the arithmetic is unsigned, where 0 - 1 would wrap to a
    // huge number. With 10 skills, index 0 steps back to 9.
    Button(14, 96, 35, "<", [&lab, count] { lab.skillIndex = (lab.skillIndex + count - 1) % count; });
    DrawText(65, 110, skill.name);
    Button(578, 96, 40, ">", [&lab, count] { lab.skillIndex = (lab.skillIndex + 1) % count; });
    DrawText(65, 145, SkillLevelLine(game, id));
    Button(14, 169, 90, "- 5", [&game, id] { LowerSkillFive(game, id); });
    Button(114, 169, 90, "+ 5", [&game, id] { RaiseSkillFive(game, id); });
    Button(214, 169, 120, "Baseline 5", [&game, id] { SkillToBaseline(game, id); });
    Button(344, 169, 120, "Master 100", [&game, id] { SkillToMaster(game, id); });
    Button(14, 215, 280, "Add combat and potion kit", [&lab, &game] {
        GrantCombatTestKit(game);
        // The kit reports through the game's status message, while the Lab's message line shows
        // only `lab.message`, so the text is copied across.
        lab.message = game.statusMessage;
    });
    Button(314, 215, 304, "Find live enemies: Teleport", [&lab] {
        // Opens Teleport with category and example both at 0, whatever was chosen there before.
        lab.section = kLabSectionTeleport;
        lab.destinationCategory = 0;
        lab.destinationExample = 0;
    });
    DrawText(14, 271, "Use Teleport to enter a dungeon for live combat.");
}

void DrawMessageLine(const LabState& lab) {
    FillRect(6, 301, 628, 53, kPanelR, kPanelG, kPanelB, 0.96f);
    // At most four lines are drawn, with baselines from 314 to 347, which fits the panel ending at
    // 354. An empty message gives way to the standing hint.
    DrawWrappedText(14, 314,
                    lab.message.empty() ? "Desktop developer tool. Preview first, then Changes / Save to commit."
                                        : lab.message,
                    100);
}

}  // namespace

// Finds the search text anywhere in a key, ignoring case, and returns row numbers in list order.
// An empty search text matches every row, so the full list shows until something is typed.
std::vector<int32_t> MatchingTypeRows(const std::string& searchText) {
    const std::string needle = LowercaseCopy(searchText);
    std::vector<int32_t> rows;
    const auto& all = CreatureTuningTypes();
    for (size_t i = 0; i < all.size(); ++i) {
        if (LowercaseCopy(all[i].key).find(needle) != std::string::npos) rows.push_back(static_cast<int32_t>(i));
    }
    return rows;
}

int32_t LastPageOf(size_t count) {
    // Pages count from 0: 8 entries give page 0 and 9 give page 1. Zero is handled apart because
    // count is unsigned and count - 1 would wrap.
    return count == 0 ? 0 : static_cast<int32_t>((count - 1) / kRowsPerPage);
}

void DrawWindow(LabState& lab, GameSession* game, TuningRegistry& registry) {
    // The sections take the game by reference, so a null pointer has to stop here.
    if (!lab.open || game == nullptr) return;
    LabRegions& regions = TheLabRegions();
    // Regions from the last drawing hold old values and positions. They must go before any widget
    // adds its own, or they would pile up and stay clickable.
    regions.clickRegions.clear();
    regions.sliderRegions.clear();
    // This action, like those of the widgets, refers to `lab` itself, so the state must outlive
    // the registered regions.
    regions.endTextEntry = [&lab] { lab.editMode = kLabEditNone; };
    // The window is flat coloured quads and text laid over each other in drawing order, which
    // depth testing, fog or a bound texture would spoil. None of the three is switched back on
    // here, so later drawing has to set what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps 640 by 360 units onto the whole viewport, with 360 passed as the bottom and 0 as the
    // top so that y grows downwards.
    glOrtho(0.0, 640.0, 360.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Full view of the arms shows the first-person picture with only its
    // way back: no title row, no message line, and the blending stays on.
    if (lab.section == kLabSectionArms && lab.fullView) {
        DrawArmsSection(lab, registry);
        return;
    }
    DrawTitleRow(lab, registry);
    if (lab.section != kLabSectionArms) {
        // For creatures the panel ends at x = 372, which leaves the preview controls from 383 on
        // standing over the scene. It is drawn before the section so that it lies beneath the
        // controls.
        FillRect(6, 52, lab.section == kLabSectionCreatures ? 366.0f : 628.0f, 245, kPanelR, kPanelG, kPanelB, 0.94f);
    }
    switch (lab.section) {
        case kLabSectionCreatures: DrawCreaturesSection(lab, *game, registry); break;
        case kLabSectionTeleport: DrawTeleportSection(lab, *game); break;
        case kLabSectionChanges: DrawChangesSection(lab, registry); break;
        case kLabSectionArms: DrawArmsSection(lab, registry); break;
        case kLabSectionGameplay: DrawGameplaySection(lab, registry); break;
        case kLabSectionSkills: DrawSkillsSection(lab, *game); break;
        // An unknown section still gets the title row, so another one can be chosen from there.
        default: break;
    }
    DrawMessageLine(lab);
    glDisable(GL_BLEND);
}

}  // namespace vantrel::Lab
