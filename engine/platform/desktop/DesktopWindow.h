// The desktop platform: a resizable GLFW window with a GLES 3.0 context made through EGL, and
// its mouse as pointer events. Esc or the window's close button ask to quit. The app owns the
// loop: PollEvents, run the frame, render into the window, Present.
//
// Pointer events are in framebuffer pixels with y measured UP from the bottom-left corner (the
// engine's screen convention, the same as Camera::WorldToScreenPoint), so they can go straight
// to PointerInput. Only the left mouse button presses; moves are reported with or without a
// press (hover needs them).
#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/render/gl/GlContext.h"

#include <string>
#include <vector>

struct GLFWwindow;

namespace eng {

struct WindowConfig {
    std::string title = "mowforge";
    int width = 540; ///< window units (the framebuffer may be larger on high-DPI screens)
    int height = 960;
    /// Width and height give the shape only: the window opens as large as FitWindow allows on
    /// the primary monitor's work area, centred on it.
    bool fitToScreen = false;
    bool resizable = true;
    bool vsync = true;
};

class DesktopWindow final : public GlContext {
public:
    DesktopWindow() = default;
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens the window with its GLES 3.0 context current. False (reason in `error()`) when there
    /// is no display or no GLES 3 context.
    bool Create(const WindowConfig& config = {});
    void Destroy();
    bool valid() const { return _window != nullptr; }
    const std::string& error() const { return _error; }

    /// Processes the window system's events and appends this window's pointer events to `out`
    /// (which is not cleared) in the order they happened.
    void PollEvents(std::vector<PointerEvent>& out);
    /// Appends the keys pressed since the last call to `out` (not cleared), in order: letters,
    /// digits and punctuation as their upper-case ASCII code, the arrows as engine/input/KeyCodes.h
    /// names them. Esc is not among them: it closes the window.
    void TakeKeyPresses(std::vector<int>& out);
    /// The wheel's steps since the last call (positive: turned away from the user, up), and
    /// none from then on.
    float TakeWheel();
    /// True once Esc was pressed or the window was asked to close.
    bool shouldClose() const;
    void RequestClose();

    bool MakeCurrent() override;
    unsigned framebuffer() const override { return 0; }
    int framebufferWidth() const override { return _fbWidth; }
    int framebufferHeight() const override { return _fbHeight; }
    /// Swaps the window's buffers.
    void Present() override;

    /// Window size in window units.
    int windowWidth() const { return _winWidth; }
    int windowHeight() const { return _winHeight; }
    /// The monitor's content scale (1 on ordinary screens, 2 on "retina" ones).
    float contentScaleX() const { return _scaleX; }
    float contentScaleY() const { return _scaleY; }
    /// Rises by one whenever the framebuffer size changes, so the app can update its Screen.
    unsigned sizeVersion() const { return _sizeVersion; }

private:
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnWindowSize(GLFWwindow* w, int width, int height);
    static void OnContentScale(GLFWwindow* w, float x, float y);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnScroll(GLFWwindow* w, double x, double y);
    static void OnFocus(GLFWwindow* w, int focused);
    Vec2 ToPixels(double x, double y) const;

    GLFWwindow* _window = nullptr;
    std::vector<PointerEvent>* _sink = nullptr; ///< the PollEvents caller's list, during the call
    std::vector<int> _keys;                     ///< pressed since the last TakeKeyPresses
    float _wheel = 0.0f;                        ///< wheel steps since the last TakeWheel
    std::string _error;
    int _fbWidth = 0, _fbHeight = 0;
    int _winWidth = 0, _winHeight = 0;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    unsigned _sizeVersion = 0;
    bool _pressed = false;
    bool _glfwInitialised = false;
};

} // namespace eng
