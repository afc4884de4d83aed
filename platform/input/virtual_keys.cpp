/*
 * Translates between SDL scancodes and the game's one-byte key codes in both directions. Letters
 * and digits are computed from their contiguous ranges, and the remaining known keys are looked up
 * by a linear scan of one shared table. Several scancodes may share a key code, so going there and
 * back can end on a different key.
 */
#include "platform/input/virtual_keys.h"

#include <SDL2/SDL_scancode.h>

#include <array>

namespace vantrel {
namespace {

// Row order matters where a key code occurs twice: the reverse lookup returns the earlier row, so
// kReturn gives the main Return key and kShift the left Shift.
struct KeyPair {
    SDL_Scancode scancode;
    int virtualKey;
};

// The one table between the two numberings; letters and digits are added by
// range in VirtualKeyFromScancode.
constexpr std::array<KeyPair, 35> kTable{{
    {SDL_SCANCODE_BACKSPACE, vk::kBack},   {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_RETURN, vk::kReturn},    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_LSHIFT, vk::kShift},     {SDL_SCANCODE_RSHIFT, vk::kShift},
    {SDL_SCANCODE_LCTRL, vk::kControl},    {SDL_SCANCODE_RCTRL, vk::kControl},
    {SDL_SCANCODE_LALT, vk::kMenu},        {SDL_SCANCODE_RALT, vk::kMenu},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital}, {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_SPACE, vk::kSpace},      {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext},    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_HOME, vk::kHome},        {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},            {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},        {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_DELETE, vk::kDelete},    {SDL_SCANCODE_LEFTBRACKET, vk::kOem4},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6}, {SDL_SCANCODE_F1, vk::kF1},
    {SDL_SCANCODE_F2, vk::kF1 + 1},        {SDL_SCANCODE_F3, vk::kF1 + 2},
    {SDL_SCANCODE_F4, vk::kF1 + 3},        {SDL_SCANCODE_F5, vk::kF1 + 4},
    {SDL_SCANCODE_F6, vk::kF1 + 5},        {SDL_SCANCODE_F7, vk::kF1 + 6},
    {SDL_SCANCODE_F8, vk::kF1 + 7},        {SDL_SCANCODE_F11, vk::kF11},
    {SDL_SCANCODE_F12, vk::kF12},
}};

}  // namespace

int VirtualKeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    // SDL puts 0 right after 9, so the arithmetic above would turn it into ':' instead of '0'.
    if (scancode == SDL_SCANCODE_0) return '0';
    for (const KeyPair& pair : kTable) {
        if (pair.scancode == scancode) return pair.virtualKey;
    }
    // No table row uses code 0, so it is free to mean an unknown key; F9 and F10 have no row and
    // end here.
    return 0;
}

int ScancodeFromVirtualKey(int virtualKey) {
    // Only upper-case codes count as letters: 'D' is 3 past 'A' and gives SDL_SCANCODE_D, while
    // 'a' ends as SDL_SCANCODE_UNKNOWN.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return SDL_SCANCODE_A + (virtualKey - 'A');
    if (virtualKey >= '1' && virtualKey <= '9') return SDL_SCANCODE_1 + (virtualKey - '1');
    if (virtualKey == '0') return SDL_SCANCODE_0;
    for (const KeyPair& pair : kTable) {
        if (pair.virtualKey == virtualKey) return pair.scancode;
    }
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace vantrel
