#pragma once

#include <cstdint>

namespace vantrel {

// The game numbers keys the way its key-state table and menu-key table do:
// one byte per key, letters and digits by their upper-case ASCII code.
// Left and right Shift and Ctrl share one code each.
namespace vk {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kCapital = 0x14;  // Caps Lock
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;  // Page Up
inline constexpr int kNext = 0x22;   // Page Down
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kF1 = 0x70;
inline constexpr int kF11 = 0x7A;
inline constexpr int kF12 = 0x7B;
inline constexpr int kOem4 = 0xDB;  // [
inline constexpr int kOem6 = 0xDD;  // ]
// 'A'..'Z' and '0'..'9' are their own codes.
}  // namespace vk

// The game's key code of an SDL scancode (an SDL_Scancode value), or 0 for a
// key the game does not know. Letters follow the physical position of the
// key, so W/A/S/D move the same on every layout.
int VirtualKeyFromScancode(int scancode);

// The first SDL scancode that maps to a key code, or 0 (SDL_SCANCODE_UNKNOWN).
int ScancodeFromVirtualKey(int virtualKey);

}  // namespace vantrel
