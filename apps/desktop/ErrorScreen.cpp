/*
 * Draws a title, a reason and a hint on a dark background, from a scene the ErrorScreen owns. Draw
 * compares the framebuffer's size with the last one and calls Layout when it changed; Layout
 * measures text with the renderer, so the renderer must be initialised first. ShowUntilClosed
 * repeats Draw in a window, and SaveErrorScreen does it once off-screen and writes a PNG.
 */
#include "apps/desktop/ErrorScreen.h"

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextWrap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace desktop {

namespace {

const eng::Color kBackground{0.07f, 0.08f, 0.1f, 1.0f};
const eng::Color kTitleColor{1.0f, 0.66f, 0.5f, 1.0f};
const eng::Color kMessageColor{0.92f, 0.93f, 0.95f, 1.0f};
const eng::Color kHintColor{0.62f, 0.65f, 0.7f, 1.0f};
constexpr const char* kHint = "Press Esc or close the window to quit.";

eng::TextLabel& AddLabel(eng::Scene& scene, const char* name, const eng::Color& color) {
    eng::TextLabel& label = scene.Create(name).AddComponent<eng::TextLabel>();
    label.screenSpace = true;
    label.richText = false; // a message may hold '<' of its own
    label.alignment = eng::TextAlignment::Left;
    label.verticalAlignment = eng::TextVerticalAlignment::Top;
    label.color = color;
    return label;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Sets `label`'s text to `text` wrapped to `width` in at most `maxLines`; returns its height.
float Fill(eng::GlRenderer& renderer, eng::TextLabel& label, const std::string& text, float width,
           size_t maxLines) {
    // Measures with the label itself, so its font size must be set before Fill is called. Each
    // trial overwrites the label's text; the SetText after the wrapping puts the final text in.
    const auto measure = [&](std::string_view line) {
        label.SetText(std::string(line));
        return renderer.MeasureText(label).x;
    };
    label.SetText(Joined(eng::WrapText(text, width, maxLines, measure)));
    return renderer.MeasureText(label).y;
}

// Pixels from one line of `label`'s text to the next.
float LineHeight(eng::GlRenderer& renderer, eng::TextLabel& label) {
    // The difference between two lines and one gives the step from line to line, which the height
    // of a single line need not equal. It leaves "A\nA" in the label, so Fill has to come
    // afterwards.
    label.SetText("A");
    const float one = renderer.MeasureText(label).y;
    label.SetText("A\nA");
    return renderer.MeasureText(label).y - one;
}

} // namespace

ErrorScreen::ErrorScreen(std::string title, std::string message)
    : _title(std::move(title)), _message(std::move(message)) {
    eng::Scene& scene = _runtime.scene();
    eng::Camera& camera = scene.Create("Camera").AddComponent<eng::Camera>();
    camera.clearFlags = eng::CameraClearFlags::SolidColor;
    camera.clearColor = kBackground;
    _titleLabel = &AddLabel(scene, "Title", kTitleColor);
    _messageLabel = &AddLabel(scene, "Message", kMessageColor);
    _hintLabel = &AddLabel(scene, "Hint", kHintColor);
}

void ErrorScreen::Layout(eng::GlRenderer& renderer, int width, int height) {
    _width = width;
    _height = height;
    if (!renderer.textReady()) return; // the dark screen alone: the message is on the terminal
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Sizes follow the narrow side of a phone held upright, and the height of a wide window.
    const float unit = std::min(w, h * 0.75f);
    // In a 540x1170 picture unit is 540, which gives a margin of 38 and font sizes of 36, 27 and
    // 23; the text width is 540 - 76 = 464. In a 1920x1080 window unit is 810 and the message size
    // 41, so the text stops at 1476 instead of filling the 1806 between the margins.
    const float margin = std::round(unit * 0.07f);
    _titleLabel->fontSize = std::round(unit / 15.0f);
    _messageLabel->fontSize = std::round(unit / 20.0f);
    _hintLabel->fontSize = std::round(unit / 24.0f);
    // Lines of at most about 70 characters, the most an eye follows back to the next one.
    const float textWidth = std::min(w - 2.0f * margin, _messageLabel->fontSize * 36.0f);

    const float hintHeight = Fill(renderer, *_hintLabel, kHint, textWidth, 2);
    // y counts up from the bottom edge and a label hangs down from its position, so the hint's
    // last line ends at the margin.
    _hintLabel->transform().SetPosition(eng::Vec3(margin, margin + hintHeight, 0.0f));

    const float titleTop = h - std::max(margin, h * 0.1f);
    _titleLabel->transform().SetPosition(eng::Vec3(margin, titleTop, 0.0f));
    const float titleHeight = Fill(renderer, *_titleLabel, _title, textWidth, 2);

    const float messageTop = titleTop - titleHeight - _messageLabel->fontSize * 1.2f;
    // The message gets what the title and the hint leave, less a gap of one and a half font sizes
    // above the hint, so both must be filled and measured before this.
    const float room = messageTop - (margin + hintHeight + _messageLabel->fontSize * 1.5f);
    const float lineHeight = LineHeight(renderer, *_messageLabel);
    // At least one line is kept even when a low window makes room negative; converting a negative
    // float to size_t would be undefined.
    const auto lines = static_cast<size_t>(std::max(1.0f, std::floor(room / lineHeight)));
    _messageLabel->transform().SetPosition(eng::Vec3(margin, messageTop, 0.0f));
    Fill(renderer, *_messageLabel, _message, textWidth, lines);
}

void ErrorScreen::Draw(eng::GlRenderer& renderer, eng::GlContext& context) {
    const int w = context.framebufferWidth(), h = context.framebufferHeight();
    // A window without any area, as a minimised one can be, is skipped and keeps its last layout.
    if (w <= 0 || h <= 0) return;
    if (w != _width || h != _height) Layout(renderer, w, h);
    renderer.Render(_runtime.scene(), context);
}

void ShowUntilClosed(ErrorScreen& screen, eng::GlRenderer& renderer, eng::DesktopWindow& window) {
    std::vector<eng::PointerEvent> events; // clicks mean nothing here
    while (!window.shouldClose()) {
        events.clear();
        window.PollEvents(events);
        screen.Draw(renderer, window);
        window.Present();
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a still picture
    }
}

std::string SaveErrorScreen(ErrorScreen& screen, const std::filesystem::path& png, int width, int height,
                            DriverTeardown teardown) {
    struct Driver {
        eng::OffscreenContext context; // first: outlives the renderer's GL objects
        eng::GlRenderer renderer;
    };
    // Held through a pointer so that it can be abandoned; members of a local object would be
    // destroyed on return in any case.
    auto driver = std::make_unique<Driver>();
    // Declared after the driver, so it runs first, on every way out (a throw included).
    struct LeaveIfAsked {
        std::unique_ptr<Driver>& driver;
        DriverTeardown teardown;
        ~LeaveIfAsked() {
            // Giving up the pointer without deleting it means that neither the renderer's nor the
            // context's destructor runs.
            if (teardown == DriverTeardown::Leave) (void)driver.release();
        }
    } leave{driver, teardown};
    // The returned text is built before the locals are destroyed, so the error is still there to
    // be read.
    if (!driver->context.Create(width, height)) return "no off-screen GL context: " + driver->context.error();
    if (!driver->renderer.Init()) return "renderer: " + driver->renderer.lastError();
    screen.Draw(driver->renderer, driver->context);
    if (!driver->renderer.SaveScreenshot(png)) return "screenshot: " + driver->renderer.lastError();
    return {};
}

} // namespace desktop
