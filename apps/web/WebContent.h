// What the browser app runs, draws and reports on: the game session with the shared game view, or
// (while the game is not part of the build) a small stand-in scene that exercises the same canvas,
// input, store and renderer. The app owns the platform and the loop; the content owns the runtime
// and the renderer.
#pragma once

#include "engine/haptics/Vibrator.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/RendererConfig.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/CopyExchange.h"
#include "engine/settings/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace web {

/// The game's fixed steps a second, on the browser as on the desktop and in the simulator.
inline constexpr float kStepsPerSecond = 60.0f;

class WebContent {
public:
    virtual ~WebContent() = default;

    /// Builds what is left of the content, a step a call, so the page is never held for long:
    /// true once it is whole (and at every later call). Nothing else may be called before.
    /// Throws with a clear message when its configuration or scene is faulty.
    virtual bool ContinueStart() { return true; }
    virtual eng::EngineServices& engine() = 0;
    /// Prepares the renderer on the current GL context: at the start, and again when the browser
    /// gave a lost context back (every GL object died with the old one). False when it cannot,
    /// the reason in `rendererError`.
    virtual bool InitRenderer(const eng::RendererConfig& config) = 0;
    virtual const std::string& rendererError() const = 0;
    /// One step of `seconds` (1 / kStepsPerSecond).
    virtual void Frame(float seconds) = 0;
    /// The page was hidden (false) or shown again (true).
    virtual void SetShown(bool) {}
    /// Draws the scene as it is now into `canvas`.
    virtual void Draw(eng::GlContext& canvas) = 0;
    /// The state object of the run (the simulator's `state` for the game).
    virtual nlohmann::json State() = 0;
    /// Screen pixels (y up) of a named target: a slot index, "lawn", "trash", "buy", …
    virtual std::optional<eng::Vec2> ScreenPointOf(const std::string& target) = 0;
};

/// The content this build was made with, on `store` (and `vibrator` and `copies`, not owned, may be null),
/// for a `width` × `height` pixel screen. `storeFailure` says in plain words why `store` is only a memory
/// stand-in (empty when it is the page's storage). `ContinueStart` builds it.
std::unique_ptr<WebContent> MakeContent(const std::filesystem::path& assets, eng::SettingsStore& store,
                                        const std::string& storeFailure, int width, int height,
                                        eng::Vibrator* vibrator, eng::CopyExchange* copies);

} // namespace web
