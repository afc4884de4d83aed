/*
 * Ties the front-end state to the running game and advances it one tick at a time. The constructor
 * loads the graphics level, fills the services used for building worlds and registers the screens
 * with the global input state. Tick then takes one of two paths: a LAN session sends input and
 * steps the client, while a local game updates only in Playing mode and can be halted by an
 * arrest. RenderFrame draws whatever state results.
 */
#include "app/shell/application.h"

#include "app/shell/developer_overlays.h"

#include "core/settings/graphics_level.h"
#include "lan/client/lan_input_message.h"
#include "platform/fs/read_file.h"
#include "platform/input/virtual_keys.h"
#include "render/presentation/palette_presenter.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "ui/frame/world_frame.h"
#include "ui/input/input_state.h"
#include "ui/screens/lan_screens.h"

namespace vantrel {

namespace {

// Seconds between two input messages to a LAN host.
constexpr float kLanInputInterval = 0.05f;

}  // namespace

Application::Application(const ObjectDefinitionRegistry& objects, std::filesystem::path savesDir, Logger logger,
                         const ItemRegistry& items, bool terrainEnabled, SeedSource seedSource)
    : objects_(objects),
      items_(items),
      savesDir_(std::move(savesDir)),
      logger_(std::move(logger)),
      seedSource_(std::move(seedSource)),
      terrainEnabled_(terrainEnabled) {
    // The graphics file lies beside the saves folder, not in it.
    LoadGraphicsLevel(savesDir_.parent_path() / "graphics.hm", ReadRegularFile);
    WorldBuildServices& services = screens_.services;
    services.objects = &objects_;
    services.items = &items_;
    services.savesDir = savesDir_;
    services.log = logger_;
    services.seedSource = seedSource_;
    services.terrain = terrainEnabled_;
    services.civilisation = terrainEnabled_;
    screens_.startNewGame = [](FrontEndState& state) { StartNewGame(state); };
    TheInputState().frontEnd = &screens_;
}

Application::~Application() {
    // Cleared only while it still points at this object's screens, so a registration made by
    // another Application survives.
    if (TheInputState().frontEnd == &screens_) TheInputState().frontEnd = nullptr;
}

void Application::Tick(float dt, float forward, float right) {
    FrontEndState& state = screens_;
    if (IsLanSessionActive(state)) {
        TickLanSession(dt, forward, right);
        return;
    }
    if (state.mode != AppMode::Playing || !state.runningGame) return;
    GameSession& game = *state.runningGame;
    game.Update(dt, forward, right);
    // 0 means that no arrest is pending.
    if (game.refinement.jail.pendingArrestCase == 0) return;
    // A guard has stopped the player: the world waits while the demand is
    // answered in the conversation.
    game.streamer.StopWorker();
    // Leaving Playing mode is what halts the world, since the next Tick returns before Update.
    state.mode = AppMode::InGameScreen;
    OpenScreen(state, ScreenId::Conversation);
    state.replyText = game.ConversationGreeting();
    state.transcript.clear();
    state.transcript.push_back({"Guard", state.replyText, ""});
}

void Application::TickLanSession(float dt, float forward, float right) {
    FrontEndState& state = screens_;
    LanClientState& lan = state.lan;
    const bool inputActive = lan.connected && state.mode == AppMode::Playing;
    // The timer restarts rather than counting down, so a late tick never
    // sends a burst.
    lan.inputSendTimer += dt;
    // With ticks of 0.016 s the fourth brings the timer to 0.064 and sends; the extra 0.014 is
    // discarded.
    if (lan.connected && lan.inputSendTimer >= kLanInputInterval) {
        lan.inputSendTimer = 0.0f;
        ++lan.inputSequence;
        LanInputSample sample;
        sample.sequence = lan.inputSequence;
        if (inputActive) {
            const InputState& input = TheInputState();
            sample.forward = forward;
            sample.right = right;
            if (input.heldKeys[static_cast<size_t>(vk::kSpace)] != 0) sample.flags |= kLanInputJump;
            if (input.heldKeys[static_cast<size_t>(vk::kShift)] != 0) sample.flags |= kLanInputShift;
        } else {
            // Messages keep going out while a menu is open, carrying this flag in place of
            // movement and keys.
            sample.flags = kLanInputInactive;
        }
        if (state.runningGame) {
            GameSession& game = *state.runningGame;
            // The view angles are sent even while input is inactive; without a body they stay at
            // the sample's defaults.
            if (const Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId())) {
                sample.yaw = body->yaw;
                sample.pitch = body->pitch;
            }
        }
        lan.transport.Send(BuildLanInputMessage(sample));
    }
    // The local body and the replicas move every tick, whether or not a
    // message went out; without input the body stands.
    if (state.runningGame) {
        state.runningGame->StepLanClient(dt, inputActive ? forward : 0.0f, inputActive ? right : 0.0f);
    }
}

void Application::RenderFrame() {
    if (presenter_ != nullptr) presenter_->BeginScene();
    // Read once, so that the frame and the overlays agree on whether the HUD is replaced. The
    // overlays come last to lie over the finished frame.
    const bool hudHidden = DeveloperOverlayReplacesHud(*this);
    RenderApplicationFrame(*this, screens_, WorldFrameResources{presenter_, skySprites_, hudHidden, DeveloperSceneAids()});
    if (hudHidden) DrawDeveloperOverlays(*this);
}

// The qualifier selects the free function; the bare name would find this member instead.
void Application::ShowRuntimeError(const std::string& message) { vantrel::ShowRuntimeError(screens_, message); }

}  // namespace vantrel
