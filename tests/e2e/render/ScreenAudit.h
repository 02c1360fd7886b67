// What a player sees of the interface in a drawn frame, in screen pixels: every text with the
// size its font is set at and the box its letters fill, and every touch target with the box a
// finger can hit. Read from the frame's draw list (the texts the renderer lays out) and from the
// pickable boxes of the buttons, slots and the trashcan, each projected by the camera that sees it.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/draw/DrawListBuilder.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabelBase.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/Trashcan.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace render::test {

/// A phone as a page sees it: its picture in the phone's own pixels and its pixel ratio (a CSS
/// pixel is that many of the picture's).
struct PhoneProfile {
    const char* name;
    int width;
    int height;
    double pixelRatio;
};

inline void PrintTo(const PhoneProfile& p, std::ostream* os) {
    *os << p.name << " " << p.width << "x" << p.height << " at " << p.pixelRatio;
}

/// Stored integers, as a saved game holds them.
using StoredInts = std::vector<std::pair<const char*, int>>;

/// A screen of the game: how the store starts and the script lines that lead to it.
struct GameScreen {
    const char* name;
    StoredInts store;
    const char* lines;
};

/// Every part of the mower at level `lv`.
inline StoredInts AllPartsAt(int lv) {
    return {{"daopian", lv}, {"zhijia", lv}, {"lunzi", lv}, {"tuijinqi", lv}, {"yinqing", lv}};
}

/// The object's path from the scene's root ("HUD/BuyButton/Price").
inline std::string PathOf(const eng::Object& o) {
    std::string path = o.name();
    for (const eng::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

/// A text on screen: its label, its font size (the em, as a page sets a font's size) and the box
/// of its text block, in screen pixels.
struct ShownText {
    const eng::TextLabelBase* label = nullptr;
    std::string path;
    double fontPixels = 0;
    PixelBox box;
};

/// A touch target on screen and the box of its hit volume, in screen pixels.
struct ShownTarget {
    std::string path;
    PixelBox box;
};

/// Whether any of `b` lies on a `width` × `height` screen.
inline bool OnScreen(const PixelBox& b, int width, int height) {
    return !b.empty() && b.x1 >= 0 && b.y1 >= 0 && b.x0 < width && b.y0 < height;
}

/// Every non-empty text the frame lays out that lies (at least partly) on the screen, as the
/// renderer places it: `toScreen` maps a point of the label's target space to the screen.
inline std::vector<ShownText> ShownTexts(eng::Scene& scene, eng::GlRenderer& renderer, int width, int height,
                                         float referenceHeight) {
    eng::DrawListBuilder builder;
    const eng::DrawList& list = builder.Build(scene, width, height, {referenceHeight, nullptr, nullptr});
    std::vector<ShownText> shown;
    const auto take = [&](const eng::LabelDraw& l, auto&& toScreen) {
        const eng::TextLabelBase& label = *l.label;
        if (label.Parsed().plain.empty()) return;
        const auto at = [&](float x, float y) {
            return toScreen(eng::TransformPoint(l.toTarget, eng::Vec3(x, y, 0.0f) * l.unitsPerFontPixel));
        };
        const eng::Vec2 size = renderer.MeasureText(label);
        const float left = label.alignment == eng::TextAlignment::Left    ? 0.0f
                           : label.alignment == eng::TextAlignment::Right ? -size.x
                                                                          : -0.5f * size.x;
        const float top = label.verticalAlignment == eng::TextVerticalAlignment::Top      ? 0.0f
                          : label.verticalAlignment == eng::TextVerticalAlignment::Bottom ? size.y
                                                                                          : 0.5f * size.y;
        ScreenExtent box;
        for (const float x : {left, left + size.x})
            for (const float y : {top, top - size.y})
                box.Add(at(x, y));
        const eng::Vec3 a = at(0.0f, 0.0f), b = at(0.0f, label.fontSize * renderer.EmPerFontSize());
        ShownText t{&label, PathOf(label.object()), std::hypot(b.x - a.x, b.y - a.y), box.Box()};
        if (OnScreen(t.box, width, height)) shown.push_back(std::move(t));
    };
    for (const eng::CameraDraw& cam : list.cameras)
        for (std::uint32_t i = cam.labels.first; i < cam.labels.end(); ++i)
            take(list.labels[i],
                 [&](const eng::Vec3& world) { return cam.camera->WorldToScreenPoint(world); });
    for (std::uint32_t i = list.overlay.first; i < list.overlay.end(); ++i)
        take(list.labels[i], [](const eng::Vec3& pixels) { return pixels; });
    return shown;
}

/// The screen box of `r`'s own bounds, as `cam` projects them.
inline PixelBox DrawnBox(const eng::Renderer& r, const eng::Camera& cam) {
    const eng::Aabb b = r.bounds();
    ScreenExtent box;
    for (int i = 0; i < 8; ++i)
        box.Add(cam.WorldToScreenPoint(
            {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z}));
    return box.Box();
}

/// The hit box of `o`'s first box volume on screen, as `cam` projects it.
inline PixelBox HitBoxOnScreen(const eng::Object& o, const eng::Camera& cam) {
    const auto* volume = o.GetComponent<eng::TriggerVolume>();
    if (!volume || volume->shape != eng::VolumeShape::Box) return {};
    const eng::Vec3 half = volume->size * 0.5f;
    ScreenExtent box;
    for (int i = 0; i < 8; ++i) {
        const eng::Vec3 corner =
            volume->center +
            eng::Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        box.Add(cam.WorldToScreenPoint(eng::TransformPoint(o.transform().localToWorldMatrix(), corner)));
    }
    return box.Box();
}

/// Every touch target shown now: the active buttons, the workshop's slots and the trashcan.
template <typename CameraOf>
std::vector<ShownTarget> ShownTargets(eng::Scene& scene, int width, int height, CameraOf&& cameraFor) {
    std::vector<const eng::Object*> objects;
    for (const eng::Button* b : scene.FindObjectsOfType<eng::Button>())
        if (b->isActiveAndEnabled()) objects.push_back(&b->object());
    for (const game::ItemPanelCtr* s : scene.FindObjectsOfType<game::ItemPanelCtr>())
        if (s->isActiveAndEnabled()) objects.push_back(&s->object());
    for (const game::Trashcan* t : scene.FindObjectsOfType<game::Trashcan>())
        if (t->isActiveAndEnabled()) objects.push_back(&t->object());
    std::vector<ShownTarget> shown;
    for (const eng::Object* o : objects) {
        ShownTarget t{PathOf(*o), HitBoxOnScreen(*o, cameraFor(*o))};
        if (OnScreen(t.box, width, height)) shown.push_back(std::move(t));
    }
    return shown;
}

} // namespace render::test
