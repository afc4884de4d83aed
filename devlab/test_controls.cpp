/*
 * Turns key presses into changes of one process-wide panel and of the running session, and draws
 * the result as text rows over a dark rectangle. The selected row decides what the left and right
 * keys do: they write a clamped speed straight into the session or cycle the equipment set, which
 * Enter then hands out. Drawing only reads the panel and session, so a change shows at the next
 * draw.
 */
#include "devlab/test_controls.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/primitives/ui_text.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "ui/frame/menu_space.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

constexpr float kPlayerSpeedStep = 0.25f;
constexpr float kPlayerSpeedMin = 1.0f;
constexpr float kPlayerSpeedMax = 10.0f;
// The maxima are also the full scale of the bars in TestControlRows, so a changed limit rescales
// its bar.
constexpr float kTimeSpeedStep = 1.0f;
constexpr float kTimeSpeedMax = 60.0f;
// Sizes the set table and wraps the selection; the "/6" in the row text is a literal and has to
// change with it.
constexpr int32_t kSetCount = 6;

// The first `length` characters of the value printed with "%f".
std::string Leading(float value, size_t length) {
    // Even the largest float needs fewer than 50 characters with "%f", so it fits. The cut
    // truncates and does not round: at length 4, 1.25 gives "1.25" and 10 gives "10.0".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return std::string(buffer).substr(0, length);
}

// Compares definition ids, not item instances, so one item of the kind is enough; slots whose item
// the store can't find are skipped.
bool InventoryHolds(const GameSession& game, const std::string& id) {
    for (const auto& slot : game.inventory.List()) {
        const ItemInstance* item = game.itemStore.Find(slot.id);
        if (item != nullptr && item->definitionId == id) return true;
    }
    return false;
}

}  // namespace

TestControlPanel& TheTestControlPanel() {
    static TestControlPanel panel;
    return panel;
}

void TestControlPanel::HandleKey(int key, bool repeat, GameSession* game) {
    // Handled before the general repeat check, yet a held Esc is ignored too, so only a fresh
    // press closes the panel.
    if (key == vk::kEscape) {
        if (!repeat) open = false;
        return;
    }
    if (repeat) return;
    if (key == vk::kUp) {
        // Adding 2 is a step back modulo 3 without a negative operand: row 0 goes to row 2.
        row = (row + 2) % 3;
    } else if (key == vk::kDown) {
        row = (row + 1) % 3;
    } else if (key == vk::kReturn) {
        if (row == 2 && game != nullptr) GiveTestEquipmentSet(*game, equipmentSet);
    } else if (key == vk::kLeft || key == vk::kRight) {
        const float sign = key == vk::kLeft ? -1.0f : 1.0f;
        // Tested before the session pointer, because cycling the set touches only the panel.
        if (row == 2) {
            equipmentSet = (equipmentSet + (key == vk::kLeft ? kSetCount - 1 : 1)) % kSetCount;
        } else if (game != nullptr && row == 0) {
            // A step past a limit stops there: 1.0 - 0.25 is clamped back to 1.0.
            game->moveScale = std::clamp(game->moveScale + sign * kPlayerSpeedStep, kPlayerSpeedMin, kPlayerSpeedMax);
        } else if (game != nullptr && row == 1) {
            game->timeScale = std::clamp(game->timeScale + sign * kTimeSpeedStep, 0.0f, kTimeSpeedMax);
        }
    }
}

std::vector<std::string> TestControlRows(const TestControlPanel& panel, const GameSession& game) {
    const auto marker = [&panel](int32_t row) { return std::string(panel.row == row ? "> " : "  "); };
    return {
        marker(0) + "Player Speed   " + FormatTextBar(game.moveScale, kPlayerSpeedMax) + " " +
            Leading(game.moveScale, 4) + "x",
        marker(1) + "Time Speed     " + FormatTextBar(game.timeScale, kTimeSpeedMax) + " " +
            Leading(game.timeScale, 5) + "x",
        marker(2) + "FPS kit " + std::to_string(panel.equipmentSet + 1) + "/6 [ENTER add]",
    };
}

void TestControlPanel::Draw(const GameSession& game) const {
    BeginMenuSpace();
    // With texturing left on, the rectangle would be coloured by whatever texture is bound.
    glDisable(GL_TEXTURE_2D);
    // The colour carries its alpha; whether it blends is the frame's state.
    glColor4f(0.025f, 0.035f, 0.045f, 0.94f);
    glBegin(GL_QUADS);
    glVertex2f(290.0f, 170.0f);
    glVertex2f(810.0f, 170.0f);
    glVertex2f(810.0f, 430.0f);
    glVertex2f(290.0f, 430.0f);
    glEnd();
    DrawSmallText(335, 215, "DEVELOPER TEST CONTROLS", 0.95f, 0.78f, 0.45f);
    const std::vector<std::string> rows = TestControlRows(*this, game);
    // One height for each row of TestControlRows; a fourth row would index past the end.
    const std::array<float, 3> ys = {270.0f, 305.0f, 337.0f};
    for (size_t i = 0; i < rows.size(); ++i) DrawSmallText(335, ys[i], rows[i], 0.9f, 0.85f, 0.6f);
    DrawSmallText(335, 382, "Up/Down Select", 0.65f, 0.7f, 0.71f);
    DrawSmallText(335, 402, "Left/Right Adjust", 0.65f, 0.7f, 0.71f);
    // No session is ever a debug world, so the character-editor hint never shows.
    DrawSmallText(335, 423, "F3 or ESC Close", 0.65f, 0.7f, 0.71f);
}

const std::vector<std::string>& TestEquipmentSet(int32_t set) {
    static const std::array<std::vector<std::string>, kSetCount> sets = {{
        {"body_clothes", "robe_blue", "robe_green", "robe_red"},
        {"leather_armour", "leather_dark", "leather_green"},
        {"steel_armour", "steel_bronze", "steel_dark"},
        {"iron_sword", "sword_gold", "sword_cool", "dagger"},
        {"mace", "axe", "greatmace", "greataxe"},
        {"greatsword", "bow", "wooden_shield", "shield_green"},
    }};
    // In C++ % keeps the sign of its left operand, so the second round brings negatives into
    // range: -1 becomes 5, and 6 becomes 0.
    return sets[static_cast<size_t>(((set % kSetCount) + kSetCount) % kSetCount)];
}

void GiveTestEquipmentSet(GameSession& game, int32_t set) {
    for (const std::string& id : TestEquipmentSet(set)) {
        // The check makes a repeated call resume: items given before a refusal stay, and the next
        // call goes on with those still not held.
        if (InventoryHolds(game, id)) continue;
        std::string error;
        if (!game.GiveItem(id, 1, error)) return;
    }
}

}  // namespace vantrel
