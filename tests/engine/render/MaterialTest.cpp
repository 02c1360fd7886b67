/*
 * Checks the containers that carry render settings: property ids, materials, textures and the
 * post-process profile. Names are turned into integer ids, and a material accepts either form for
 * the same entry, so a value set one way must be readable the other way. Materials and textures
 * also count their changes, through a revision and a version, and the tests pin down when those
 * counters move. Reading something absent gives a default or null, while malformed names, ids and
 * pixel data throw.
 */
#include "engine/render/Material.h"

#include "engine/render/PostProcessProfile.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Material;
using eng::PropertyToId;
using eng::Vec2;
using eng::Vec4;

// The names differ only by case, a trailing digit or a shared prefix, so an id scheme that folds
// case or compares part of a name would fail here.
TEST(ShaderPropertyTest, IdsAreStableDistinctAndNamed) {
    const std::vector<std::string> names = {"_area",      "_position",  "_position1", "_position2",
                                            "_position3", "_position4", "_MainTex",   "_maintex"};
    std::vector<int> ids;
    for (const auto& n : names)
        ids.push_back(PropertyToId(n));
    // Looking the names up again after all eight are registered shows that later registrations do
    // not shift earlier ids.
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_GE(ids[i], 1);
        EXPECT_EQ(PropertyToId(names[i]), ids[i]) << names[i]; // the same id on every later call
        EXPECT_EQ(eng::PropertyName(ids[i]), names[i]);
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(ids[i], ids[j]) << names[i] << " vs " << names[j];
    }
}

// Ids start at 1, so 0 can never name a property.
TEST(ShaderPropertyTest, BadInputThrows) {
    EXPECT_THROW(PropertyToId(""), std::invalid_argument);
    EXPECT_THROW(eng::PropertyName(0), std::out_of_range);
    EXPECT_THROW(eng::PropertyName(1 << 30), std::out_of_range);
}

// Each value is written with one kind of key and read back with the other.
TEST(MaterialTest, SetAndGetByIdAndByName) {
    Material m("grass");
    const int area = PropertyToId("_area");
    m.SetFloat(area, 0.75f);
    m.SetVector("_position1", Vec4(1, 2, 1, 0));
    auto tex = std::make_shared<eng::Texture>();
    m.SetTexture("_MainTex", tex);

    EXPECT_FLOAT_EQ(m.GetFloat("_area"), 0.75f);
    EXPECT_EQ(m.GetVector(PropertyToId("_position1")), Vec4(1, 2, 1, 0));
    EXPECT_EQ(m.GetTexture(PropertyToId("_MainTex")).Get(), tex.get());
    EXPECT_TRUE(m.HasProperty(area));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_never_set"));
}

// The default scale is 1 rather than 0, which together with a zero offset leaves texture
// coordinates unchanged.
TEST(MaterialTest, AbsentPropertiesAnswerDefaults) {
    const Material m;
    EXPECT_EQ(m.GetFloat("_absent"), 0.0f);
    EXPECT_EQ(m.GetVector("_absent"), Vec4(0.0f));
    EXPECT_FALSE(m.GetTexture("_absent"));
    EXPECT_EQ(m.GetTextureOffset("_absent"), Vec2(0.0f));
    EXPECT_EQ(m.GetTextureScale(PropertyToId("_absent")), Vec2(1.0f));
}

TEST(MaterialTest, OverwritingKeepsOneEntryAndDoesNotReallocate) {
    Material m;
    for (int i = 0; i < 3; ++i) {
        m.SetFloat("_area", static_cast<float>(i));
        m.SetVector("_position", Vec4(static_cast<float>(i)));
    }
    // Taken once the entry exists, so the address comparison below shows that overwriting writes
    // in place. The pointer would not be reliable across the insertion of a new property.
    const float* floatsBefore = &m.floats().front().value;
    const auto revisionBefore = m.revision();
    m.SetFloat("_area", 9.0f);
    EXPECT_EQ(m.floats().size(), 1u);
    EXPECT_EQ(m.vectors().size(), 1u);
    EXPECT_EQ(&m.floats().front().value, floatsBefore);
    EXPECT_FLOAT_EQ(m.GetFloat("_area"), 9.0f);
    // Only growth is required of the revision, not a particular step.
    EXPECT_GT(m.revision(), revisionBefore);
}

// Texture and offset share one entry per property and can be set in either order, so four calls on
// two names leave two entries.
TEST(MaterialTest, TextureOffsetIsPerPropertyAndKeepsTheTexture) {
    Material m;
    auto tex = std::make_shared<eng::Texture>();
    m.SetTexture("_MainTex", tex);
    m.SetTextureOffset("_MainTex", Vec2(1.5f, -0.25f));
    m.SetTextureOffset("_DetailTex", Vec2(3.0f, 4.0f)); // an offset before any texture is set

    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(1.5f, -0.25f));
    EXPECT_EQ(m.GetTexture("_MainTex").Get(), tex.get());
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vec2(3.0f, 4.0f));
    EXPECT_FALSE(m.GetTexture("_DetailTex"));
    m.SetTexture("_DetailTex", tex);
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vec2(3.0f, 4.0f)); // setting the texture keeps the offset
    EXPECT_EQ(m.textures().size(), 2u);
}

// Writing to the copy must not reach the original's values.
TEST(MaterialTest, CopiesAreIndependent) {
    Material a;
    a.SetFloat("_area", 1.0f);
    Material b = a;
    b.SetFloat("_area", 2.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("_area"), 1.0f);
    EXPECT_FLOAT_EQ(b.GetFloat("_area"), 2.0f);
}

TEST(TextureTest, PixelsMustMatchTheSize) {
    eng::Texture t;
    EXPECT_FALSE(t.loaded());
    // Four bytes per pixel: 2 * 3 * 4 = 24.
    t.SetPixels(2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 7));
    EXPECT_TRUE(t.loaded());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.height(), 3);
    const auto v = t.version();

    struct Case {
        int w, h;
        size_t bytes;
    };
    // A 2x2 image needs 16 bytes, so 15 and 17 miss by one on either side. The negative width must
    // be refused by itself, as its byte count is zero.
    for (const Case c : {Case{2, 2, 15}, Case{2, 2, 17}, Case{-1, 2, 0}, Case{100000, 1, 0}}) {
        EXPECT_THROW(t.SetPixels(c.w, c.h, std::vector<std::uint8_t>(c.bytes)), std::invalid_argument)
            << c.w << "x" << c.h << " with " << c.bytes;
    }
    EXPECT_EQ(t.version(), v); // failed writes change nothing
    EXPECT_EQ(t.width(), 2);
    t.SetPixels(1, 1, {1, 2, 3, 4});
    // Exactly one step, although four refused calls came in between.
    EXPECT_EQ(t.version(), v + 1);
}

// Alpha is the fourth byte of each pixel, and a single value below 255 is enough, even 254.
TEST(TextureTest, KnowsWhetherAnyPixelIsSeeThrough) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rgba; // two pixels
        bool seeThrough;
    };
    const Case cases[] = {
        {"opaque", {9, 9, 9, 255, 0, 0, 0, 255}, false},
        {"one pixel nearly opaque", {9, 9, 9, 255, 0, 0, 0, 254}, true},
        {"one pixel clear", {9, 9, 9, 0, 0, 0, 0, 255}, true},
    };
    eng::Texture t;
    EXPECT_FALSE(t.hasTransparency()) << "no pixels yet";
    for (const Case& c : cases) {
        t.SetPixels(2, 1, c.rgba);
        EXPECT_EQ(t.hasTransparency(), c.seeThrough) << c.name;
        // The answer has to outlive the pixels, so it cannot be computed from them on demand.
        t.ReleasePixels();
        EXPECT_EQ(t.hasTransparency(), c.seeThrough) << c.name << ", after the pixels went to the GPU";
    }
    // The last case left the flag true, so this also checks that setting a bare size clears it.
    t.SetSize(4, 4);
    EXPECT_FALSE(t.hasTransparency()) << "a size without pixels";
}

TEST(PostProcessProfileTest, VignetteIsOptional) {
    eng::PostProcessProfile p;
    eng::Vignette stale;
    // Starts non-null so that a lookup which fails without writing to its argument is noticed.
    eng::Vignette* v = &stale; // must be cleared
    EXPECT_FALSE(p.TryGetVignette(v));
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(p.vignette(), nullptr);

    p.AddVignette().intensity = 0.5f;
    ASSERT_TRUE(p.TryGetVignette(v));
    EXPECT_FLOAT_EQ(v->intensity, 0.5f);
    // Same address, so pointers handed out earlier stay valid and the intensity set above is kept.
    EXPECT_EQ(&p.AddVignette(), v); // adding again keeps the one there is
    p.RemoveVignette();
    EXPECT_EQ(p.vignette(), nullptr);
}

} // namespace
