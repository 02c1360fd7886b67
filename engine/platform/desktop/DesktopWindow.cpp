/*
 * Opens and closes a GLFW window and turns GLFW's callbacks into state that the engine reads.
 * Create stores the object in the window's user pointer and then installs the static callbacks,
 * which find their object again through Self. Pointer events go straight to the list handed to
 * PollEvents, while keys and wheel steps gather in members until TakeKeyPresses and TakeWheel
 * empty them. The size callbacks keep the cached sizes current, and ToPixels depends on these to
 * convert cursor positions. Destroy undoes Create, also when Create fails halfway.
 */
#include "engine/platform/desktop/DesktopWindow.h"

#include "engine/core/Log.h"
#include "engine/input/KeyCodes.h"
#include "engine/platform/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

namespace eng {
namespace {

// The keys are passed on as GLFW numbers them.
static_assert(kKeyRight == GLFW_KEY_RIGHT && kKeyLeft == GLFW_KEY_LEFT && kKeyDown == GLFW_KEY_DOWN &&
              kKeyUp == GLFW_KEY_UP);

// glfwInit and glfwTerminate are process-wide: count the windows that need GLFW.
int& GlfwUsers() {
    static int users = 0;
    return users;
}

void OnGlfwError(int code, const char* text) {
    Log::Error("GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
}

// Where the window opens: the config's size, or with fitToScreen the fit on the primary monitor.
// GLFW scales a window's size by the monitor's content scale itself (GLFW_SCALE_TO_MONITOR), so
// the fit, measured in screen coordinates, is asked for in unscaled units.
ScreenRect Placement(const WindowConfig& config) {
    ScreenRect area;
    GLFWmonitor* monitor = config.fitToScreen ? glfwGetPrimaryMonitor() : nullptr;
    // Without fitToScreen, or when GLFW reports no primary monitor, the configured size is used as
    // it stands.
    if (!monitor) return ScreenRect{0, 0, config.width, config.height};
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
    ScreenRect fit = FitWindow(area, config.width, config.height);
    float scaleX = 1.0f, scaleY = 1.0f;
    glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    if (scaleX > 0.0f && scaleY > 0.0f) {
        // At a content scale of 1.5 a fit of 546x972 is asked for as 364x648, which GLFW scales
        // back up. The lower bound of 1 keeps the cast from yielding a zero size, which GLFW
        // rejects.
        fit.width = std::max(1, static_cast<int>(fit.width / scaleX));
        fit.height = std::max(1, static_cast<int>(fit.height / scaleY));
    }
    Log::Info("window: work area " + std::to_string(area.width) + "x" + std::to_string(area.height) +
              ", opening at " + std::to_string(fit.width) + "x" + std::to_string(fit.height));
    return fit;
}

DesktopWindow* Self(GLFWwindow* w) {
    return static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
}

} // namespace

DesktopWindow::~DesktopWindow() {
    Destroy();
}

bool DesktopWindow::Create(const WindowConfig& config) {
    // Makes a second Create start afresh. It runs before the size check, so a refused size also
    // closes the window that was open.
    Destroy();
    if (config.width <= 0 || config.height <= 0) {
        _error = "window width and height must be positive";
        return false;
    }
    // GLFW allows this before glfwInit, so errors raised by the initialisation itself are logged
    // too.
    glfwSetErrorCallback(OnGlfwError);
    if (GlfwUsers() == 0 && !glfwInit()) {
        _error = "glfwInit failed (no display?)";
        return false;
    }
    // Counted only once GLFW is up. The flag notes that this window holds one count, so Destroy
    // gives it back exactly once however often it is called.
    ++GlfwUsers();
    _glfwInitialised = true;

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE); // shown once in its place
    const ScreenRect place = Placement(config);
    _window = glfwCreateWindow(place.width, place.height, config.title.c_str(), nullptr, nullptr);
    if (!_window) {
        _error = "cannot create a window with a GLES 3.0 context";
        // Returns the GLFW count taken above; Destroy leaves _error alone, so the reason survives.
        Destroy();
        return false;
    }
    if (config.fitToScreen) glfwSetWindowPos(_window, place.x, place.y);
    glfwShowWindow(_window);
    // Must precede the callbacks below, which dereference the pointer that Self returns.
    glfwSetWindowUserPointer(_window, this);
    glfwMakeContextCurrent(_window);
    // Acts on the current context, hence after glfwMakeContextCurrent.
    glfwSwapInterval(config.vsync ? 1 : 0);
    // The callbacks report only later changes, so the starting sizes and scale are read here.
    glfwGetFramebufferSize(_window, &_fbWidth, &_fbHeight);
    glfwGetWindowSize(_window, &_winWidth, &_winHeight);
    glfwGetWindowContentScale(_window, &_scaleX, &_scaleY);
    glfwSetFramebufferSizeCallback(_window, OnFramebufferSize);
    glfwSetWindowSizeCallback(_window, OnWindowSize);
    glfwSetWindowContentScaleCallback(_window, OnContentScale);
    glfwSetMouseButtonCallback(_window, OnMouseButton);
    glfwSetCursorPosCallback(_window, OnCursor);
    glfwSetKeyCallback(_window, OnKey);
    glfwSetScrollCallback(_window, OnScroll);
    glfwSetWindowFocusCallback(_window, OnFocus);
    // A new window counts as a size change, even when it has the same size as the one before it.
    ++_sizeVersion;
    _error.clear();
    return true;
}

void DesktopWindow::Destroy() {
    if (_window) glfwDestroyWindow(_window);
    _window = nullptr;
    // The window is already gone here, and glfwTerminate waits for the last user because it would
    // destroy the windows of the others as well.
    if (_glfwInitialised && --GlfwUsers() == 0) glfwTerminate();
    _glfwInitialised = false;
    _pressed = false;
    _fbWidth = _fbHeight = _winWidth = _winHeight = 0;
}

void DesktopWindow::PollEvents(std::vector<PointerEvent>& out) {
    if (!_window) return;
    // The callbacks run inside glfwPollEvents and append through _sink. It is null outside this
    // call, so no pointer to the caller's list outlives it.
    _sink = &out;
    glfwPollEvents();
    _sink = nullptr;
}

bool DesktopWindow::shouldClose() const {
    // A missing window counts as closed, so a loop that tests this ends.
    return !_window || glfwWindowShouldClose(_window);
}

void DesktopWindow::RequestClose() {
    if (_window) glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

bool DesktopWindow::MakeCurrent() {
    if (!_window) return false;
    glfwMakeContextCurrent(_window);
    return true;
}

void DesktopWindow::Present() {
    if (_window) glfwSwapBuffers(_window);
}

Vec2 DesktopWindow::ToPixels(double x, double y) const {
    // Cursor positions are in window units from the top-left; the engine wants framebuffer
    // pixels from the bottom-left.
    const double sx = _winWidth > 0 ? static_cast<double>(_fbWidth) / _winWidth : 1.0;
    // With a 540x960 window on a 1080x1920 framebuffer both factors are 2, so the cursor at (100,
    // 200) becomes (200, 1520). A zero window size falls back to 1 instead of dividing by zero.
    const double sy = _winHeight > 0 ? static_cast<double>(_fbHeight) / _winHeight : 1.0;
    return Vec2(static_cast<float>(x * sx), static_cast<float>(_fbHeight - y * sy));
}

void DesktopWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    DesktopWindow* self = Self(w);
    self->_fbWidth = width;
    self->_fbHeight = height;
    ++self->_sizeVersion;
}

void DesktopWindow::OnWindowSize(GLFWwindow* w, int width, int height) {
    DesktopWindow* self = Self(w);
    self->_winWidth = width;
    self->_winHeight = height;
}

void DesktopWindow::OnContentScale(GLFWwindow* w, float x, float y) {
    DesktopWindow* self = Self(w);
    self->_scaleX = x;
    self->_scaleY = y;
}

void DesktopWindow::OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    DesktopWindow* self = Self(w);
    if (button != GLFW_MOUSE_BUTTON_LEFT || !self->_sink) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // _pressed keeps Down and Up paired: a second press is ignored, and so is a release whose
    // press was already cancelled by OnFocus.
    if (action == GLFW_PRESS && !self->_pressed) {
        self->_pressed = true;
        self->_sink->push_back(PointerEvent{PointerAction::Down, self->ToPixels(x, y), false});
    } else if (action == GLFW_RELEASE && self->_pressed) {
        self->_pressed = false;
        self->_sink->push_back(PointerEvent{PointerAction::Up, self->ToPixels(x, y), false});
    }
}

void DesktopWindow::OnCursor(GLFWwindow* w, double x, double y) {
    DesktopWindow* self = Self(w);
    if (self->_sink) self->_sink->push_back(PointerEvent{PointerAction::Move, self->ToPixels(x, y), false});
}

void DesktopWindow::OnFocus(GLFWwindow* w, int focused) {
    DesktopWindow* self = Self(w);
    // The release of a press held while the window loses focus may never come back to us.
    if (focused || !self->_pressed || !self->_sink) return;
    self->_pressed = false;
    // The position is only a placeholder, as no cursor position is read here.
    self->_sink->push_back(PointerEvent{PointerAction::Cancel, Vec2(0.0f), false});
}

void DesktopWindow::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    // Held keys repeat as GLFW_REPEAT, so a key is queued once per press.
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(w, GLFW_TRUE);
        return;
    }
    // GLFW's codes of letters and digits are their upper-case ASCII codes; a key held down for
    // long is dropped past a generous queue rather than growing it without end.
    constexpr size_t kMaxQueued = 64;
    DesktopWindow* self = Self(w);
    // When the queue is full the newest press is lost and the older ones keep their order.
    if (self && self->_keys.size() < kMaxQueued) self->_keys.push_back(key);
}

void DesktopWindow::OnScroll(GLFWwindow* w, double /*x*/, double y) {
    DesktopWindow* self = Self(w);
    // Steps add up between calls of TakeWheel; a single NaN would otherwise spoil the sum until it
    // is taken.
    if (self && std::isfinite(y)) self->_wheel += static_cast<float>(y);
}

float DesktopWindow::TakeWheel() {
    return std::exchange(_wheel, 0.0f);
}

void DesktopWindow::TakeKeyPresses(std::vector<int>& out) {
    out.insert(out.end(), _keys.begin(), _keys.end());
    _keys.clear();
}

} // namespace eng
