// A GL test fixture: an off-screen EGL context, a renderer and a runtime with an empty scene,
// plus helpers to build small scenes and read pixels. Tests skip when no EGL display exists.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace eng::test {

using Rgba = std::array<int, 4>;

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        if (!context.Create(kWidth, kHeight)) GTEST_SKIP() << "no off-screen GL context: " << context.error();
        ASSERT_TRUE(renderer.Init()) << renderer.lastError();
    }

    /// A camera at `position` looking along +z (unrotated), clearing to `clear`.
    Camera& AddCamera(const Vec3& position, const Color& clear, float depth = 0.0f) {
        Object& o = rt.scene().Create("Camera");
        o.transform().SetPosition(position);
        Camera& cam = o.AddComponent<Camera>();
        cam.clearColor = clear;
        cam.SetDepth(depth);
        return cam;
    }

    /// A material of `shader` with `color`.
    static std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& color) {
        auto m = std::make_shared<Material>(shader);
        m->color = color;
        return m;
    }

    /// A small instanced shader, "instanced": each instance's matrix and tint, unlit, its colour
    /// times the material's "_Shade" (1 while unset).
    static InstancedShader TestInstancedShader() {
        InstancedShader s;
        s.name = "instanced";
        s.vertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 9) in vec4 aTint;
uniform mat4 uViewProj;
out vec4 vTint;
void main() {
    vTint = aTint;
    gl_Position = uViewProj * mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0);
}
)";
        s.fragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vTint;
uniform vec4 uColor;
uniform float uShade;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * vTint.rgb * uShade, 1.0); }
)";
        s.instanceAttributes = {{InstanceValue::WorldMatrix, 4}, {InstanceValue::Tint, 9}};
        s.uniforms = {{"uShade", "_Shade", MaterialUniform::Kind::Float, Vec4(1.0f)}};
        return s;
    }

    /// An object at `position` drawing `mesh` with `material`.
    MeshRenderer& AddMesh(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                          const Vec3& position, const char* name = "Mesh") {
        Object& o = rt.scene().Create(name);
        o.transform().SetPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.materials.push_back(material);
        return r;
    }

    static std::shared_ptr<Mesh> Box(const Vec3& size) {
        MeshDesc d;
        d.primitive = MeshPrimitive::Box;
        d.size = size;
        return Mesh::Build(d);
    }

    void Draw() {
        renderer.Render(rt.scene(), context);
        ASSERT_TRUE(renderer.ReadPixels(width, height, pixels));
    }

    /// Pixel at (x, y) counted from the TOP-left, as images are stored.
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    static bool Near(const Rgba& a, const Rgba& b, int tolerance = 6) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }

    /// Number of pixels in the box [x0, x1) × [y0, y1) (top-left origin) that differ from `bg`.
    int CountDiffering(int x0, int y0, int x1, int y1, const Rgba& bg) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(At(x, y), bg, 12)) ++n;
        return n;
    }

    OffscreenContext context; // declared first: destroyed last, after the renderer's GL objects
    GlRenderer renderer;
    Runtime rt;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace eng::test
