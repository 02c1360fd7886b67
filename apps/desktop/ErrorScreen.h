// What the window shows when the game cannot run: a plain dark screen with a short title, the
// reason in the words it was reported in (wrapped to the width, cut when it does not fit) and
// how to leave. Drawn by the game's own renderer in the window, or off-screen as the picture.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

#include <filesystem>
#include <string>

namespace eng {
class DesktopWindow;
class TextLabel;
} // namespace eng

namespace desktop {

class ErrorScreen {
public:
    ErrorScreen(std::string title, std::string message);
    ErrorScreen(const ErrorScreen&) = delete;
    ErrorScreen& operator=(const ErrorScreen&) = delete;

    /// Draws the screen into `context` (current) with `renderer`, laid out again for a new size.
    void Draw(eng::GlRenderer& renderer, eng::GlContext& context);

private:
    void Layout(eng::GlRenderer& renderer, int width, int height);

    std::string _title, _message;
    eng::Runtime _runtime; // a scene of its own: the game's may be what broke
    eng::TextLabel* _titleLabel = nullptr;
    eng::TextLabel* _messageLabel = nullptr;
    eng::TextLabel* _hintLabel = nullptr;
    int _width = 0, _height = 0;
};

/// Shows `screen` in `window` until Esc or the window's close button.
void ShowUntilClosed(ErrorScreen& screen, eng::GlRenderer& renderer, eng::DesktopWindow& window);

/// What becomes of the off-screen context once the picture is written.
enum class DriverTeardown {
    Tidy,  ///< torn down as usual
    Leave, ///< left to the ending process: after the memory ran out, a driver's teardown can
           ///< wait for ever on its own threads (seen with Mesa's llvmpipe)
};

/// Draws `screen` off-screen at `width` × `height` and writes it to `png`; "" or what failed.
std::string SaveErrorScreen(ErrorScreen& screen, const std::filesystem::path& png, int width, int height,
                            DriverTeardown teardown);

} // namespace desktop
