/*
 * Builds a windowless GLES 3 context in stages: a surfaceless EGL display, a config, a context
 * made current without any surface, then a framebuffer object to draw into. Once the display is
 * initialised, a failing stage in Create calls Destroy, which copes with a half-built object by
 * releasing just what is set. Destroy leaves the error text alone, so the reason written before it
 * still reaches the caller. Contexts share one count of display users, raised by Create and
 * lowered by Destroy. Resize reuses the GL objects that Create made and replaces their storage.
 */
#include "engine/platform/headless/OffscreenContext.h"

#include <cstdio>
#include <cstring>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <string>

namespace eng {
namespace {

// Contexts on the same EGL display share its initialisation; the display is terminated when
// the last one goes, not under the feet of another.
int& DisplayUsers() {
    // A plain int without locking, so Create and Destroy of different contexts must not overlap on
    // several threads.
    static int users = 0;
    return users;
}

// Matches whole words in a space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base" hits at the start, but the next character is '_', so the search moves on. A
// null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::string EglError(const char* what) {
    char code[16];
    // eglGetError reports on the latest EGL call of this thread, so this must run before Destroy
    // or other EGL calls replace the code.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

} // namespace

OffscreenContext::~OffscreenContext() {
    Destroy();
}

bool OffscreenContext::Create(int width, int height) {
    Destroy();
    if (width <= 0 || height <= 0) {
        _error = "width and height must be positive";
        return false;
    }
    // Without a display this asks for the client extensions, which can be read before anything is
    // initialised.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        _error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        _error = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        _error = EglError("eglGetPlatformDisplayEXT");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        _error = EglError("eglInitialize");
        return false;
    }
    // Counted only after eglInitialize succeeded and together with setting _display, because
    // Destroy lowers the count exactly when _display is set. The earlier returns therefore need no
    // Destroy.
    ++DisplayUsers();
    _display = display;

    // The surface type must be given as 0: left out, EGL defaults to configs that support windows,
    // which a surfaceless display need not have.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, hence the test of count as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        const bool noConfig =
            HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context");
        if (!noConfig) {
            _error = "no EGL config for a GLES 3 context";
            Destroy();
            return false;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    // eglCreateContext makes a context for the API bound on the calling thread, so this has to
    // come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        _error = EglError("eglBindAPI");
        Destroy();
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        _error = EglError("eglCreateContext (GLES 3.0)");
        Destroy();
        return false;
    }
    _context = context;
    if (!MakeCurrent()) {
        _error = EglError("eglMakeCurrent");
        Destroy();
        return false;
    }
    if (!MakeTargets(width, height)) {
        Destroy();
        return false;
    }
    _error.clear();
    return true;
}

// Needs this context to be current. The GL names are generated once and kept, so framebuffer()
// returns the same id after a resize. On success the framebuffer stays bound and the viewport
// covers all of it.
bool OffscreenContext::MakeTargets(int width, int height) {
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    if (!_color) glGenRenderbuffers(1, &_color);
    if (!_depth) glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        _error = "the off-screen framebuffer is incomplete at " + std::to_string(width) + "x" +
                 std::to_string(height);
        return false;
    }
    glViewport(0, 0, width, height);
    _width = width;
    _height = height;
    return true;
}

bool OffscreenContext::Resize(int width, int height) {
    if (!valid() || width <= 0 || height <= 0) return false;
    // An unchanged size returns before any GL call, so the contents survive and the current
    // context stays as it was.
    if (width == _width && height == _height) return true;
    MakeCurrent();
    return MakeTargets(width, height);
}

bool OffscreenContext::MakeCurrent() {
    if (!_display || !_context) return false;
    return eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(_context)) == EGL_TRUE;
}

// With no surface there are no buffers to swap. glFinish acts on the context that is current,
// which this call does not change.
void OffscreenContext::Present() {
    if (valid()) glFinish();
}

void OffscreenContext::Destroy() {
    auto display = static_cast<EGLDisplay>(_display);
    if (_context) {
        // The GL objects belong to this context, so it must be current while they are deleted. It
        // is then unbound, because EGL puts off destroying a context that is still current.
        MakeCurrent();
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_color) glDeleteRenderbuffers(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(_context));
    }
    // eglTerminate ends the display for all its users however often it was initialised. With two
    // contexts the first Destroy takes the count from 2 to 1 and the second to 0, which
    // terminates.
    if (display && --DisplayUsers() == 0) eglTerminate(display);
    _display = _context = nullptr;
    _fbo = _color = _depth = 0;
    _width = _height = 0;
}

} // namespace eng
