// World-space lines, wire boxes and labels a program asks to be drawn over its scene this frame:
// a tool's view of what the scene does not show (volumes, paths, outlines). Plain data: whoever
// submits them fills it, the draw list copies it for every camera that sees `layer`, and the
// renderer draws the lines on top of the scene and the labels as world text facing the camera.
// The engine gives the shapes no meaning.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class DebugDraw {
public:
    struct Line {
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct Label {
        Vec3 position{0.0f};
        std::string text;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        float height = 0.5f; ///< world units per line of text
    };
    /// A line of text on the screen: left-aligned at `position`, pixels from the bottom-left
    /// corner of the screen's area, `height` pixels per line (a legend, a readout).
    struct ScreenLabel {
        Vec2 position{0.0f};
        std::string text;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        float height = 24.0f;
    };

    /// The cameras that draw these shapes: those whose culling mask holds this layer.
    std::uint32_t layer = 0;

    void AddLine(const Vec3& from, const Vec3& to, const Color& color);
    /// The twelve edges of the box of `size` around `center`, placed by `toWorld` (the box is
    /// axis-aligned in the frame it maps from).
    void AddWireBox(const Vec3& center, const Vec3& size, const Color& color,
                    const Mat4& toWorld = Mat4(1.0f));
    /// The lines from point to point of `points` (none for fewer than two).
    void AddPath(const std::vector<Vec3>& points, const Color& color);
    void AddLabel(const Vec3& position, std::string text, const Color& color, float height = 0.5f);
    void AddScreenLabel(const Vec2& position, std::string text, const Color& color, float height);
    /// Forgets every shape (a program that redraws each frame calls this first).
    void Clear();

    const std::vector<Line>& lines() const { return _lines; }
    const std::vector<Label>& labels() const { return _labels; }
    const std::vector<ScreenLabel>& screenLabels() const { return _screenLabels; }
    bool empty() const { return _lines.empty() && _labels.empty() && _screenLabels.empty(); }

private:
    std::vector<Line> _lines;
    std::vector<Label> _labels;
    std::vector<ScreenLabel> _screenLabels;
};

} // namespace eng
