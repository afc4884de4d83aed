// The refinement text of a save's REF1 block: a failed read leaves the state
// as it was; what reads is valid and writes a text that reads to the same
// state and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/records/refinement_state.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RefinementState state;
    state.alarmTimer = 1.5f;
    const RefinementState untouched = state;
    if (!RefinementState::ReadText(std::string_view(reinterpret_cast<const char*>(data), size), state)) {
        if (!(state == untouched)) __builtin_trap();
        return 0;
    }
    if (!RefinementState::IsValid(state)) __builtin_trap();
    const std::string text = RefinementState::WriteText(state);
    RefinementState again;
    if (!RefinementState::ReadText(text, again) || !(again == state) || RefinementState::WriteText(again) != text)
        __builtin_trap();
    return 0;
}
