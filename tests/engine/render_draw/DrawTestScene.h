// A scene to build draw lists from, with no GL anywhere: a runtime with a Screen of 100 × 200
// pixels, helpers for cameras, meshes, labels and instanced renderers, and a backend that
// records what it is asked to play as one short line per step.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/draw/DrawBackend.h"
#include "engine/render/draw/DrawListBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace eng::test {

using Names = std::vector<std::string>;

// gtest makes a new fixture for each test, so the runtime, scene, screen and builder start fresh
// and nothing carries over. A test fills the scene through the Add helpers, calls Build and reads
// the returned list; a backend is needed just where the order of steps is being checked.
class DrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 200;

    void SetUp() override { rt.SetService<Screen>(&screen); }
    // The runtime was given a bare pointer to a member. `screen` is declared after `rt` and so is
    // destroyed before it; clearing the service here keeps the runtime from holding a dead pointer
    // while it is torn down.
    void TearDown() override { rt.SetService<Screen>(nullptr); }

    /// A camera at `position` looking along +z (rotated by `euler` degrees).
    Camera& AddCamera(const char* name, const Vec3& position, float depth = 0.0f,
                      const Vec3& euler = Vec3(0.0f)) {
        Object& o = rt.scene().Create(name);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        Camera& cam = o.AddComponent<Camera>();
        cam.SetDepth(depth);
        return cam;
    }

    static std::shared_ptr<Material> MakeMaterial(const char* shader, float alpha = 1.0f) {
        auto m = std::make_shared<Material>(shader);
        m->color = Color(1.0f, 1.0f, 1.0f, alpha);
        return m;
    }

    static std::shared_ptr<Mesh> Box(float size = 1.0f) {
        MeshDesc d;
        d.primitive = MeshPrimitive::Box;
        d.size = Vec3(size);
        return Mesh::Build(d);
    }

    /// An object named `name` at `position` drawing `mesh` with `material` (a box, "lit").
    MeshRenderer& AddMesh(const char* name, const Vec3& position,
                          std::shared_ptr<Material> material = nullptr, std::shared_ptr<Mesh> mesh = nullptr,
                          Transform* parent = nullptr) {
        Object& o = rt.scene().Create(name);
        // The parent is set before the position, so the position is applied with the new parent
        // already in place. KeptInstancesTest depends on this when it gives a tuft and the model
        // beneath it the same position.
        if (parent) o.transform().SetParent(parent);
        o.transform().SetPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        // Falling back to the shared `box` and `lit`, rather than building new ones, gives default
        // meshes the same mesh and material pointers.
        r.mesh = mesh ? mesh : box;
        r.materials.push_back(material ? material : lit);
        return r;
    }

    template <typename Label = TextLabel>
    Label& AddLabel(const char* name, const Vec3& position, const char* text) {
        Object& o = rt.scene().Create(name);
        o.transform().SetPosition(position);
        Label& l = o.AddComponent<Label>();
        l.SetText(text);
        return l;
    }

    // The list comes back by reference from the builder, so a test that compares two frames should
    // copy the numbers it needs before building again, as the culling test does with its cell
    // count.
    const DrawList& Build(const DrawSettings& settings = {}) {
        return builder.Build(rt.scene(), kWidth, kHeight, settings);
    }

    /// The names of a stretch of the list's plain meshes.
    static std::vector<std::string> MeshNames(const DrawList& list, DrawRange range) {
        std::vector<std::string> names;
        // The range counts positions in `order`, and `order` holds the indices into `meshes`, so
        // names come out in the list's sorted order and not in storage order. With first 2 and
        // count 3 the loop reads order[2], order[3] and order[4]; an empty range gives no names.
        for (std::uint32_t i = range.first; i < range.end(); ++i)
            names.push_back(list.meshes[list.order[i]].renderer->object().name());
        return names;
    }

    Runtime rt;
    Screen screen{kWidth, kHeight};
    DrawListBuilder builder;
    std::shared_ptr<Mesh> box = Box();
    std::shared_ptr<Material> lit = MakeMaterial("lit");
};

/// The null backend: plays nothing, writes down each step it is given.
class RecordingBackend final : public DrawBackend {
public:
    // Grows across frames, since BeginFrame does not clear it; a test that wants one frame's steps
    // alone has to empty it first.
    std::vector<std::string> steps;

    void BeginFrame(const DrawList& list) override {
        steps.push_back(list.clearBars ? "frame, bars" : "frame");
    }
    void BeginCamera(const CameraDraw& c) override { steps.push_back("camera " + c.camera->object().name()); }
    void DrawMesh(const MeshDraw& m) override { steps.push_back("mesh " + m.renderer->object().name()); }
    void DrawCells(const CameraDraw& c, const DrawList&) override {
        // A camera without cells leaves no line, whereas DrawLines writes its count even when that
        // is 0. Expected step lists have to allow for the difference.
        if (c.cells.count) steps.push_back("cells " + std::to_string(c.cells.count));
    }
    void BeginBlended() override { steps.push_back("blend"); }
    void EndBlended() override { steps.push_back("end blend"); }
    void DrawWorldText(const CameraDraw& c, const DrawList& list) override {
        // Label ranges index `labels` directly, unlike mesh ranges, which go through `order`.
        for (std::uint32_t i = c.labels.first; i < c.labels.end(); ++i) {
            const TextLabelBase& l = *list.labels[i].label;
            // A debug label has no object to name it, so attached() is asked before object() and
            // the text is written instead.
            steps.push_back(l.attached() ? "label " + l.object().name() : "debug label " + l.text());
        }
    }
    void DrawLines(const CameraDraw& c, const DrawList&) override {
        steps.push_back("lines " + std::to_string(c.lines.count));
    }
    void ClearUnseen(const DrawList&) override { steps.push_back("black"); }
    void DrawVignette(const DrawList&) override { steps.push_back("vignette"); }
    void DrawOverlay(const DrawList& list) override {
        for (std::uint32_t i = list.overlay.first; i < list.overlay.end(); ++i)
            steps.push_back("overlay " + list.labels[i].label->object().name());
    }
    void EndFrame(const DrawList&) override { steps.push_back("end"); }
};

} // namespace eng::test
