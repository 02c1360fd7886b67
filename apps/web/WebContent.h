// What the browser app runs and reports on: the game session, or (while the game is not part of
// the build) a small stand-in scene that exercises the same canvas, input, store and renderer.
// The app owns the platform and the loop; the content owns the runtime.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/haptics/Vibrator.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace web {

class WebContent {
public:
    virtual ~WebContent() = default;

    virtual eng::Runtime& runtime() = 0;
    virtual eng::EngineServices& engine() = 0;
    /// Hands the renderer what the content's scene asks for (its post-processing); called after
    /// every Init of the renderer.
    virtual void PrepareRenderer(eng::GlRenderer&) {}
    /// One frame of `seconds` real time.
    virtual void Frame(float seconds) = 0;
    /// Whether the content started afresh since the last call (its scene, and what the renderer
    /// was handed from it, are new).
    virtual bool TakeRestarted() { return false; }
    /// The state object of the run (the simulator's `state` for the game).
    virtual nlohmann::json State() = 0;
    /// Screen pixels (y up) of a named target: a slot index, "lawn", "trash", "buy", …
    virtual std::optional<eng::Vec2> ScreenPointOf(const std::string& target) = 0;
};

/// The content this build was made with, on `store` (and `vibrator`, not owned, may be null), for a `width` ×
/// `height` pixel screen. `storeFailure` says in plain words why `store` is only a memory stand-in (empty
/// when it is the page's storage). Throws with a clear message when its configuration or scene is faulty.
std::unique_ptr<WebContent> MakeContent(const std::filesystem::path& assets, eng::SettingsStore& store,
                                        const std::string& storeFailure, int width, int height,
                                        eng::Vibrator* vibrator);

} // namespace web
