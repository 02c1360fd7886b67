// The render fixture with the designer's view shown over the game, the first-time hints learned
// so nothing of them covers the view's words.
#pragma once

#include "apps/common/DesignerColours.h"
#include "apps/common/DesignerView.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <cmath>
#include <memory>
#include <string>

namespace render::test {

/// The overlay's lane path: white.
inline bool LaneColour(const Rgb& c) {
    using game::designer_colour::kLanePath;
    return std::abs(c.r - kLanePath.r * 255.0) < 40 && std::abs(c.g - kLanePath.g * 255.0) < 40 &&
           std::abs(c.b - kLanePath.b * 255.0) < 40;
}

class DesignerRender : public GameRender {
protected:
    /// Starts the game with the hints learned, runs `lines` and shows the designer's view.
    void StartInDesignerView(const std::string& lines) {
        for (const char* key : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"})
            testGame.store.SetInt(key, 1);
        StartGame();
        Do(lines);
        designer = std::make_unique<game::DesignerView>(testGame.sim->session(), *view);
        designer->SetShown(true);
    }

    std::unique_ptr<game::DesignerView> designer;
};

} // namespace render::test
