#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "ui/screens/front_end.h"

namespace vantrel {

class GameSession;
class ItemRegistry;
struct ItemDefinition;
class ObjectDefinitionRegistry;
class PalettePresenter;
struct SkySprites;

// The one program object: the screen controller's state with the running
// game, the registries and callables start-up hands it, and the hooks the
// loading callbacks install. Built once by start-up after the GL context and
// the fonts exist, destroyed first at shutdown. Main thread only.
class Application {
public:
    using Logger = std::function<void(const std::string&)>;
    using SeedSource = std::function<uint64_t()>;

    // Reads graphics.hm beside the saves folder's parent (the executable's
    // folder) into the process-wide distant-terrain level. `objects` and
    // `items` must outlive the Application.
    Application(const ObjectDefinitionRegistry& objects, std::filesystem::path savesDir, Logger logger,
                const ItemRegistry& items, bool terrainEnabled, SeedSource seedSource);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One simulation step of dt seconds with the movement axes (-1, 0, 1).
    // In a local game in play: the running game's step, and when the step
    // leaves an arrest demand open, the conversation with the guard. In a
    // LAN session: the input message to the host every 0.05 s while
    // connected. In the other modes nothing.
    void Tick(float dt, float forward, float right);

    // Draws the whole picture of the current state into the presenter's
    // scene target (set by SetPresenter; without one, into whatever is bound).
    void RenderFrame();
    void SetPresenter(const PalettePresenter* presenter) { presenter_ = presenter; }
    // The sky pictures the world scene draws (not owned; may stay null).
    void SetSkySprites(const SkySprites* sprites) { skySprites_ = sprites; }

    // After a failed frame: pauses a running game and shows "Runtime error: <message>".
    void ShowRuntimeError(const std::string& message);

    FrontEndState& Screens() { return screens_; }
    const FrontEndState& Screens() const { return screens_; }
    const Logger& Log() const { return logger_; }
    const ItemRegistry& Items() const { return items_; }

    // The Developer Lab's one-line message (the tuning file's load result).
    std::string labMessage;

private:
    void TickLanSession(float dt, float forward, float right);

    // Destroyed in reverse: the screen state (with the running game, then
    // the prepared one) goes before the logger it may still write to.
    const ObjectDefinitionRegistry& objects_;
    const ItemRegistry& items_;
    std::filesystem::path savesDir_;
    Logger logger_;
    SeedSource seedSource_;
    bool terrainEnabled_ = true;
    const PalettePresenter* presenter_ = nullptr;
    const SkySprites* skySprites_ = nullptr;
    FrontEndState screens_;
};

}  // namespace vantrel
