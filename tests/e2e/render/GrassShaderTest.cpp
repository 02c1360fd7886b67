// The game's grass shader on a small field: tufts near a shown blade are pressed and darkened,
// parked blades leave them alone, and a texture swap or a moving blade sends no instance data.
#include "apps/common/GrassShader.h"

#include "tests/engine/render_gl/GlTestFixture.h"

namespace render::test {
namespace {

using namespace eng;

class GrassShaderTest : public eng::test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.RegisterInstancedShader(game::GrassShader())) << renderer.lastError();
        grass = MakeMaterial(game::kGrassShaderName, Color(0.2f, 0.9f, 0.2f, 1.0f));
        MeshDesc d;
        d.primitive = MeshPrimitive::Box;
        d.size = Vec3(0.18f, 0.5f, 0.18f);
        d.center = Vec3(0.0f, 0.25f, 0.0f);
        const std::shared_ptr<Mesh> tuft = Mesh::Build(d);
        Camera& cam = AddCamera(Vec3(0, 12, 0), Color(0.3f, 0.2f, 0.1f, 1));
        cam.transform().SetEulerAngles(Vec3(90, 0, 0)); // straight down on the field
        for (int i = 0; i < 32 * 32; ++i)
            AddMesh(tuft, grass, Vec3((i % 32 - 16) * 0.2f, 0, (i / 32 - 16) * 0.2f), "Tuft");
    }

    int Brightness(const std::vector<std::uint8_t>& px, int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return px[i] + px[i + 1] + px[i + 2];
    }

    std::shared_ptr<Material> grass;
};

TEST_F(GrassShaderTest, BladesWithinTheAreaPressAndDarkenTheGrassAndParkedBladesDoNothing) {
    grass->SetFloat("_area", 1.5f);
    for (const char* n : {"_position", "_position1", "_position2", "_position3", "_position4"})
        grass->SetVector(n, Vec4(-100, -100, -1, 0));
    Draw();
    const std::vector<std::uint8_t> untouched = pixels;
    EXPECT_EQ(renderer.stats().instancesDrawn, 1024);

    grass->SetVector("_position2", Vec4(0, 0, 0, 0)); // a shown blade (marker 0) at the centre
    Draw();
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 0) << "blades are uniforms, not instance data";
    // Right under the blade the grass is darker; well outside the area it is unchanged.
    int darker = 0;
    for (int y = kHeight / 2 - 3; y <= kHeight / 2 + 3; ++y)
        for (int x = kWidth / 2 - 3; x <= kWidth / 2 + 3; ++x)
            if (Brightness(pixels, x, y) + 20 < Brightness(untouched, x, y)) ++darker;
    EXPECT_GT(darker, 20);
    EXPECT_EQ(Brightness(pixels, 12, kHeight / 2), Brightness(untouched, 12, kHeight / 2));

    grass->SetVector("_position2", Vec4(-100, -100, -1, 0)); // parked again
    Draw();
    EXPECT_EQ(pixels, untouched);
}

TEST_F(GrassShaderTest, UnwrittenBladesAreParkedNotAtTheOrigin) {
    Draw();
    const std::vector<std::uint8_t> unwritten = pixels;
    grass->SetFloat("_area", 1.5f); // a reach, but still no blade written
    Draw();
    EXPECT_EQ(pixels, unwritten);
}

TEST_F(GrassShaderTest, ANewTextureSendsNoInstanceData) {
    Draw();
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(1, 1, {40, 200, 40, 255});
    grass->SetTexture("_MainTex", texture);
    Draw();
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 0);
}

} // namespace
} // namespace render::test
