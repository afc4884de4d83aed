// The quest log's text form, as saved games carry it: a failed read leaves the
// log as it was, and what reads writes back to a text that reads to the same
// log and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "town/quests/quest_log.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuestLog log;
    std::string error;
    if (!log.ReadText(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        if (!(log == QuestLog{})) __builtin_trap();
        return 0;
    }
    if (!log.Validate(error)) __builtin_trap();
    const std::string text = log.WriteText();
    QuestLog again;
    if (!again.ReadText(text, error) || !(again == log) || again.WriteText() != text) __builtin_trap();
    return 0;
}
