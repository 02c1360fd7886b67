// The browser platform: a WebGL 2 context on the page's canvas, its size kept at the canvas's
// CSS size × the device pixel ratio, at most `maxPixelRatio` (a phone's 2.6 or 3 would draw up to
// twice the pixels a player can tell apart on so small a screen), and its touches and
// mouse as pointer events. The browser shows a frame when the main-loop callback returns, so
// Present has nothing to do.
//
// Pointer events are in framebuffer pixels with y measured UP from the bottom-left corner, the
// engine's screen convention, so they go straight to PointerInput. One finger is the pointer:
// the first to touch; others are ignored until it lifts. A touch the browser cancels (a system
// gesture took it) is released off-screen, so it drops nothing on what happened to be under it.
// Every touch and mouse callback tells the browser it was handled: the page neither scrolls nor
// zooms nor selects.
#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/render/gl/GlContext.h"

#include <string>
#include <vector>

namespace eng {

struct WebCanvasConfig {
    std::string selector = "#canvas"; ///< CSS selector of the canvas element
    bool antialias = true;
    /// The most framebuffer pixels per CSS pixel, whatever the device's pixel ratio.
    double maxPixelRatio = 2.0;
};

class WebCanvas final : public GlContext {
public:
    WebCanvas() = default;
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Makes the WebGL 2 context current and installs the input callbacks. False (reason in
    /// `error()`) when the browser has no WebGL 2.
    bool Create(const WebCanvasConfig& config = {});
    void Destroy();
    bool valid() const { return _context != 0; }
    const std::string& error() const { return _error; }

    /// Resizes the drawing buffer to the canvas's CSS size × the pixel ratio when either changed
    /// (a rotation, a resize, a zoom); true when the framebuffer size changed.
    bool UpdateSize();
    /// Appends the pointer events since the last call to `out` (not cleared), in order.
    void PollEvents(std::vector<PointerEvent>& out);

    /// True while the browser has taken the GL context away (the tab went to the background on
    /// some phones); nothing can be drawn until it is restored.
    bool contextLost() const { return _lost; }
    /// True once after the context came back: every GL object must be made again.
    bool TakeRestored();

    bool MakeCurrent() override;
    unsigned framebuffer() const override { return 0; }
    int framebufferWidth() const override { return _fbWidth; }
    int framebufferHeight() const override { return _fbHeight; }
    void Present() override {}

    /// The canvas's size in CSS pixels and the device pixel ratio used for the framebuffer.
    double cssWidth() const { return _cssWidth; }
    double cssHeight() const { return _cssHeight; }
    double pixelRatio() const { return _ratio; }
    /// A framebuffer point (y up) in the canvas's CSS pixels (y down), as the page sees it.
    Vec2 ToCss(Vec2 framebufferPoint) const;
    /// A CSS point on the canvas (y down) in framebuffer pixels (y up).
    Vec2 ToFramebuffer(double cssX, double cssY) const;

    // The browser's callbacks; public only so the C callbacks can reach them.
    void OnTouch(int type, const void* event);
    void OnMouse(int type, const void* event);
    void OnContext(int type);
    void OnBlur();

private:
    std::string _selector;
    std::string _error;
    int _context = 0; ///< EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::vector<PointerEvent> _events;
    double _cssWidth = 0, _cssHeight = 0, _ratio = 1;
    double _maxRatio = 2.0;
    int _fbWidth = 0, _fbHeight = 0;
    long _finger = -1; ///< identifier of the touch that is the pointer, -1 when none
    Vec2 _last{0.0f};
    bool _mousePressed = false;
    bool _lost = false;
    bool _restored = false;
};

} // namespace eng
