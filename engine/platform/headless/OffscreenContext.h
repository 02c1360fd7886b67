// An off-screen GLES 3.0 context: EGL on Mesa's surfaceless platform (no X server or display;
// llvmpipe renders in software where there is no GPU), drawing into a framebuffer object with a
// colour and a depth/stencil renderbuffer. For tests, screenshots and headless rendering.
#pragma once

#include "engine/render/gl/GlContext.h"

#include <string>

namespace eng {

class OffscreenContext final : public GlContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Creates the context and a `width` × `height` framebuffer and makes it current. False (the
    /// reason in `error()`) when EGL has no surfaceless display, no GLES 3 context can be made or
    /// the size is not positive; nothing is left behind then.
    bool Create(int width, int height);
    /// Resizes the framebuffer (contents are lost); false for a non-positive size.
    bool Resize(int width, int height);
    void Destroy();
    bool valid() const { return _context != nullptr; }
    const std::string& error() const { return _error; }

    bool MakeCurrent() override;
    unsigned framebuffer() const override { return _fbo; }
    int framebufferWidth() const override { return _width; }
    int framebufferHeight() const override { return _height; }
    /// Waits until the GPU has finished the frame.
    void Present() override;

private:
    bool MakeTargets(int width, int height);

    void* _display = nullptr; ///< EGLDisplay
    void* _context = nullptr; ///< EGLContext
    unsigned _fbo = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    int _width = 0;
    int _height = 0;
    std::string _error;
};

} // namespace eng
