#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"

namespace vantrel::testing {

// A session without terrain or civilisation, built from `saved` (a default
// record unless given) against the game's item catalogue: no height map, no
// layout, no towns, so it is ready in milliseconds.
inline std::unique_ptr<GameSession> MakeFlatSession(const SavedGame& saved = SavedGame(),
                                                    GameSession::LogHook log = {}) {
    return std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, std::move(log), GameItems(), false,
                                         false, false);
}

// Collects the lines a session logs.
struct LogLines {
    std::vector<std::string> lines;
    GameSession::LogHook Hook() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

}  // namespace vantrel::testing
