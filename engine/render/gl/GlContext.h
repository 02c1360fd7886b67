// The renderer's view of a GLES 3.0 context: something that can be made current, names the
// framebuffer to draw into and its size, and shows a finished frame. The off-screen EGL context
// (engine/platform/headless) and the desktop window (engine/platform/desktop) implement it; an
// SDL2, Android or browser platform would be one more implementation beside them.
#pragma once

namespace eng {

class GlContext {
public:
    virtual ~GlContext() = default;

    /// Makes the context current on the calling thread; false when it could not be.
    virtual bool MakeCurrent() = 0;
    /// GL name of the framebuffer a frame is drawn into (0: the window's default framebuffer).
    virtual unsigned framebuffer() const = 0;
    /// Size of that framebuffer in pixels (not window units: they differ on high-DPI screens).
    virtual int framebufferWidth() const = 0;
    virtual int framebufferHeight() const = 0;
    /// Shows the finished frame: swaps buffers for a window, waits for the GPU off-screen.
    virtual void Present() = 0;
};

} // namespace eng
