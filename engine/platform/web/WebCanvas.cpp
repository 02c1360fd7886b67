/*
 * Turns a canvas of the page into a WebGL 2 drawing surface and a queue of pointer events.
 * `Create` makes the context, then routes the browser's events to this object and measures the
 * canvas. The C callbacks get the object as user data and forward to its `On...` methods, which
 * convert positions with the sizes `UpdateSize` last stored and append to `_events` until
 * `PollEvents` drains it. Touch and mouse share that queue, and a set `_finger` silences the
 * mouse.
 */
#include "engine/platform/web/WebCanvas.h"

#include <cmath>
#include <emscripten/html5.h>

namespace eng {

namespace {

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    static_cast<WebCanvas*>(user)->OnTouch(type, e);
    return EM_TRUE; // handled: no scrolling, zooming or emulated mouse events
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    static_cast<WebCanvas*>(user)->OnMouse(type, e);
    return EM_TRUE;
}

EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebCanvas*>(user)->OnBlur();
    return EM_FALSE;
}

EM_BOOL ContextCallback(int type, const void*, void* user) {
    static_cast<WebCanvas*>(user)->OnContext(type);
    return EM_TRUE; // handled: lets the browser restore the context later
}

// Points every input and context event of the canvas `s` at `canvas`, or with null clears them.
void Route(const char* s, WebCanvas* canvas) {
    const bool on = canvas != nullptr;
    const auto touch = on ? TouchCallback : nullptr;
    const auto mouse = on ? MouseCallback : nullptr;
    const auto context = on ? reinterpret_cast<em_webgl_context_callback>(ContextCallback) : nullptr;
    emscripten_set_touchstart_callback(s, canvas, EM_TRUE, touch);
    emscripten_set_touchmove_callback(s, canvas, EM_TRUE, touch);
    emscripten_set_touchend_callback(s, canvas, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(s, canvas, EM_TRUE, touch);
    emscripten_set_mousedown_callback(s, canvas, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(s, canvas, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(s, canvas, EM_TRUE, mouse);
    emscripten_set_webglcontextlost_callback(s, canvas, EM_TRUE, context);
    emscripten_set_webglcontextrestored_callback(s, canvas, EM_TRUE, context);
    // Focus is lost by the page and not by the canvas, so this one listens on the window.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, canvas, EM_TRUE,
                                 on ? BlurCallback : nullptr);
}

} // namespace

WebCanvas::~WebCanvas() {
    Destroy();
}

bool WebCanvas::Create(const WebCanvasConfig& config) {
    // Must run before `_selector` changes, because it clears the callbacks through the old
    // selector.
    Destroy();
    _selector = config.selector;
    // A cap of zero or less would shrink the buffer to a single pixel, so it becomes 1.
    _maxRatio = config.maxPixelRatio > 0 ? config.maxPixelRatio : 1.0;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = config.antialias ? EM_TRUE : EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Accepts a slow context, such as a software-rendered one, instead of failing.
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(_selector.c_str(), &attributes);
    // `_context` is still 0 here, so `valid()` stays false and there is nothing to destroy.
    if (context <= 0) {
        _error = "this browser has no WebGL 2 (error " + std::to_string(context) + ")";
        return false;
    }
    _context = static_cast<int>(context);
    if (!MakeCurrent()) {
        _error = "the WebGL 2 context cannot be made current";
        Destroy();
        return false;
    }
    // From here until `Destroy` the browser holds a raw pointer to this object, which is why the
    // class cannot be copied.
    Route(_selector.c_str(), this);
    UpdateSize();
    return true;
}

// Clears the callbacks before the context goes, so no event reaches an object that is being torn
// down. Zeroing `_context` makes a second call do nothing, which lets both `Create` and the
// destructor call it unconditionally.
void WebCanvas::Destroy() {
    if (!_context) return;
    Route(_selector.c_str(), nullptr);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
    _context = 0;
}

bool WebCanvas::MakeCurrent() {
    return _context &&
           emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context)) ==
               EMSCRIPTEN_RESULT_SUCCESS;
}

// A 360 × 640 CSS canvas on a device ratio of 3 with a cap of 2 gets a 720 × 1280 buffer. The CSS
// size and ratio are stored even when the buffer keeps its size, because the point conversions
// depend on them.
bool WebCanvas::UpdateSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(_selector.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    const double ratio = emscripten_get_device_pixel_ratio();
    _cssWidth = w;
    _cssHeight = h;
    _ratio = std::min(ratio > 0 ? ratio : 1.0, _maxRatio);
    // A canvas hidden or not laid out yet still gets one pixel: a zero size is no drawing surface.
    const int fbw = std::max(1, static_cast<int>(std::lround(w * _ratio)));
    const int fbh = std::max(1, static_cast<int>(std::lround(h * _ratio)));
    // Setting a canvas's size clears its contents even when the value is the same, so an unchanged
    // size returns first.
    if (fbw == _fbWidth && fbh == _fbHeight) return false;
    emscripten_set_canvas_element_size(_selector.c_str(), fbw, fbh);
    _fbWidth = fbw;
    _fbHeight = fbh;
    return true;
}

// With a 720 × 1280 buffer over 360 × 640 CSS pixels, (10, 20) becomes (20, 1240): both are
// doubled, then y is counted from the bottom.
Vec2 WebCanvas::ToFramebuffer(double cssX, double cssY) const {
    // The ratio of the buffer to the CSS box, not the pixel ratio alone: the buffer was rounded.
    const double sx = _cssWidth > 0 ? _fbWidth / _cssWidth : _ratio;
    const double sy = _cssHeight > 0 ? _fbHeight / _cssHeight : _ratio;
    return Vec2(static_cast<float>(cssX * sx), static_cast<float>(_fbHeight - cssY * sy));
}

// Undoes `ToFramebuffer`, so y is flipped in buffer pixels before scaling: (20, 1240) gives (10,
// 20) again.
Vec2 WebCanvas::ToCss(Vec2 p) const {
    const double sx = _cssWidth > 0 ? _cssWidth / _fbWidth : 1.0 / _ratio;
    const double sy = _cssHeight > 0 ? _cssHeight / _fbHeight : 1.0 / _ratio;
    return Vec2(static_cast<float>(p.x * sx), static_cast<float>((_fbHeight - p.y) * sy));
}

void WebCanvas::PollEvents(std::vector<PointerEvent>& out) {
    out.insert(out.end(), _events.begin(), _events.end());
    _events.clear();
}

bool WebCanvas::TakeRestored() {
    const bool r = _restored;
    _restored = false;
    return r;
}

void WebCanvas::OnTouch(int type, const void* event) {
    const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list also holds touches that are down but did not cause this event; they must not
        // produce events of their own.
        if (!t.isChanged) continue;
        const Vec2 p = ToFramebuffer(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (_finger >= 0) continue; // a second finger while one is down
            _finger = t.identifier;
            _last = p;
            _events.push_back({PointerAction::Down, p, true});
            continue;
        }
        if (t.identifier != _finger) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            // Kept because a cancelled touch reports this position and not its own.
            _last = p;
            _events.push_back({PointerAction::Move, p, true});
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            _events.push_back({PointerAction::Up, p, true});
            // Frees the pointer for the next touch start. A second finger already resting on the
            // canvas does not take over, since only a start sets `_finger`.
            _finger = -1;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            // The system took the touch (a call, a gesture of its own): no release will come.
            _events.push_back({PointerAction::Cancel, _last, true});
            _finger = -1;
        }
    }
}

void WebCanvas::OnMouse(int type, const void* event) {
    const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
    const Vec2 p = ToFramebuffer(static_cast<double>(e.targetX), static_cast<double>(e.targetY));
    if (_finger >= 0) return; // a finger is the pointer now
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Only the primary button presses, and a second down without an up between them is
        // dropped.
        if (e.button != 0 || _mousePressed) return;
        _mousePressed = true;
        _events.push_back({PointerAction::Down, p, false});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e.button != 0 || !_mousePressed) return;
        _mousePressed = false;
        _events.push_back({PointerAction::Up, p, false});
    } else {
        // Moves are queued with no button held too, so hovering is reported.
        _events.push_back({PointerAction::Move, p, false});
    }
}

void WebCanvas::OnBlur() {
    // The page lost focus (another tab, another app): a held press ends unreleased.
    if (_finger < 0 && !_mousePressed) return;
    _events.push_back({PointerAction::Cancel, _last, _finger >= 0});
    // With both cleared, a release that still arrives for the ended press is ignored instead of
    // following the cancel with an up.
    _finger = -1;
    _mousePressed = false;
}

void WebCanvas::OnContext(int type) {
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
        _lost = true;
    } else {
        _lost = false;
        // Stays set until `TakeRestored` reads it, so a restore between two frames is not missed.
        _restored = true;
    }
}

} // namespace eng
