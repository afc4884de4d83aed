#include "app/shell/application.h"

#include "core/settings/graphics_level.h"
#include "render/presentation/palette_presenter.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"

namespace vantrel {

Application::Application(const ObjectDefinitionRegistry& objects, std::filesystem::path savesDir, Logger logger,
                         const ItemRegistry& items, bool terrainEnabled, SeedSource seedSource)
    : objects_(objects),
      items_(items),
      savesDir_(std::move(savesDir)),
      logger_(std::move(logger)),
      seedSource_(std::move(seedSource)),
      terrainEnabled_(terrainEnabled) {
    LoadGraphicsLevel(savesDir_.parent_path() / "graphics.hm");
    WorldBuildServices& services = screens_.services;
    services.objects = &objects_;
    services.items = &items_;
    services.savesDir = savesDir_;
    services.log = logger_;
    services.seedSource = seedSource_;
    services.terrain = terrainEnabled_;
    services.civilisation = terrainEnabled_;
    screens_.startNewGame = [](FrontEndState& state) { StartNewGame(state); };
}

Application::~Application() = default;

void Application::Tick(float dt, float forward, float right) {
    // The running game's step arrives with the session's own step; until
    // then a game in play stands still.
    (void)dt;
    (void)forward;
    (void)right;
}

void Application::RenderFrame() {
    if (presenter_ != nullptr) presenter_->BeginScene();
    RenderApplicationFrame(*this, screens_);
}

const ItemDefinition* Application::FindItemDefinition(std::string_view id) const { return items_.Find(id); }

void Application::ShowRuntimeError(const std::string& message) { vantrel::ShowRuntimeError(screens_, message); }

}  // namespace vantrel
