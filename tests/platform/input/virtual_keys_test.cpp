/*
 * Tests the translation between SDL scancodes and the virtual key codes the game uses. A table
 * pins chosen keys in one direction, and a loop over the code range checks that the reverse lookup
 * agrees with it.
 */
#include "platform/input/virtual_keys.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(VirtualKeys, MapsTheKeysTheGameReads) {
    // Several scancodes may share one code, as both Enter keys and both Shift keys do. A key
    // without a code gives 0.
    const struct {
        SDL_Scancode scancode;
        int virtualKey;
    } cases[] = {
        {SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_W, 'W'},          {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},          {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_UP, vk::kUp},     {SDL_SCANCODE_DOWN, vk::kDown}, {SDL_SCANCODE_RETURN, vk::kReturn},
        {SDL_SCANCODE_KP_ENTER, vk::kReturn}, {SDL_SCANCODE_ESCAPE, vk::kEscape},
        {SDL_SCANCODE_LSHIFT, vk::kShift}, {SDL_SCANCODE_RSHIFT, vk::kShift},
        {SDL_SCANCODE_RCTRL, vk::kControl}, {SDL_SCANCODE_CAPSLOCK, vk::kCapital},
        {SDL_SCANCODE_LEFTBRACKET, vk::kOem4}, {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6},
        {SDL_SCANCODE_PAGEUP, vk::kPrior}, {SDL_SCANCODE_PAGEDOWN, vk::kNext},
        {SDL_SCANCODE_F11, vk::kF11},   {SDL_SCANCODE_DELETE, vk::kDelete},
        {SDL_SCANCODE_UNKNOWN, 0},      {SDL_SCANCODE_F13, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey) << static_cast<int>(c.scancode);
    }
}

TEST(VirtualKeys, EveryKnownCodeRoundTrips) {
    // The trip starts from the virtual key because the other way loses information: keypad Enter
    // would come back as the main Enter.
    for (int v = 1; v < 256; ++v) {
        const int scancode = ScancodeFromVirtualKey(v);
        // Codes that no scancode stands for are skipped.
        if (scancode == SDL_SCANCODE_UNKNOWN) continue;
        EXPECT_EQ(VirtualKeyFromScancode(scancode), v) << v;
    }
    EXPECT_EQ(ScancodeFromVirtualKey(0xFF), SDL_SCANCODE_UNKNOWN);
}

}  // namespace
}  // namespace vantrel
