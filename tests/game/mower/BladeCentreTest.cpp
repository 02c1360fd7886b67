/*
 * Runs the blade centre against a small mower world and reads back what it wrote into the grass
 * material. The fixture builds a five-arm bracket with a blade mount on each arm, lets frames
 * pass, and compares five vectors, one per mount: world x, world z, a marker and zero, or a parked
 * value. Visibility comes from the bracket level, which decides the arms that are active. The last
 * test is separate and follows a texture offset over game time.
 */
#include "engine/core/Log.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/GameConfig.h"
#include "game/mower/DaoPianCtr.h"
#include "game/mower/UVscroll.h"
#include "game/mower/WeaponCenter.h"
#include "game/mower/ZhiJiaCtr.h"
#include "MowerWorld.h"

#include <gtest/gtest.h>

namespace {

// Expected for a mount that is hidden or whose centre is disabled. The marker -1 differs from the
// 0 and 1 that shown mounts carry.
const eng::Vec4 kParked(-100.0f, -100.0f, -1.0f, 0.0f);
// Entry k belongs to mount k. The first name has no digit, so the names can't be formed from the
// index alone.
const char* const kNames[5] = {"_position", "_position1", "_position2", "_position3", "_position4"};

struct BladeCentreTest : ::testing::Test {
    mowertest::MowerWorld w;
    mowertest::MowerWorld::Bracket b;
    game::WeaponCenter* centre = nullptr;

    BladeCentreTest() {
        // The bracket comes back asleep. Its components are added and its arm list filled first,
        // so that everything is in place when the root is activated at the end.
        b = w.MakeBracket();
        auto& bracket = b.root->AddComponent<game::ZhiJiaCtr>();
        for (eng::Object* arm : b.arms)
            bracket.ls.emplace_back(arm);
        for (eng::Object* mount : b.mounts)
            mount->AddComponent<game::DaoPianCtr>();
        centre = &b.root->AddComponent<game::WeaponCenter>();
        b.root->SetActive(true);
    }

    eng::Vec4 Sent(int k) const { return w.grass->GetVector(kNames[k]); }
};

void ExpectVec(const eng::Vec4& got, const eng::Vec4& want, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " component " << i;
}

TEST_F(BladeCentreTest, HiddenMountsAreParkedAndMountZeroIsAlwaysSent) {
    w.rt.Frame(1.0f / 60.0f);
    ASSERT_EQ(centre->_daoPianCtrs.size(), 5u) << "hidden mounts are collected too";
    const eng::Vec3 p0 = b.mounts[0]->transform().position();
    ExpectVec(Sent(0), eng::Vec4(p0.x, p0.z, 0.0f, 0.0f), kNames[0]);
    // At bracket level 0 only arm 0 is active, so mounts 1 to 4 sit below hidden arms.
    for (int k = 1; k < 5; ++k)
        ExpectVec(Sent(k), kParked, kNames[k]);

    b.arms[0]->SetActive(false); // mount 0 goes out even when hidden
    w.rt.Frame(1.0f / 60.0f);
    ExpectVec(Sent(0), eng::Vec4(p0.x, p0.z, 0.0f, 0.0f), kNames[0]);
}

TEST_F(BladeCentreTest, ShownMountsCarryTheirMarkersAndHorizontalPosition) {
    w.data().zhiJiaLv.Set(4);
    w.rt.Frame(1.0f / 60.0f);
    const float markers[5] = {0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    for (int k = 0; k < 5; ++k) {
        const eng::Vec3 p = b.mounts[static_cast<size_t>(k)]->transform().position();
        ExpectVec(Sent(k), eng::Vec4(p.x, p.z, markers[k], 0.0f), kNames[k]);
    }
    // The height 5 must drop out: (2, 5, 7) is sent as x = 2, z = 7. Moving the mount between two
    // frames also shows that the vector is written again, not just once at the start.
    b.mounts[3]->transform().SetPosition(eng::Vec3(2.0f, 5.0f, 7.0f));
    w.rt.Frame(1.0f / 60.0f);
    ExpectVec(Sent(3), eng::Vec4(2.0f, 7.0f, 1.0f, 0.0f), kNames[3]);
}

TEST_F(BladeCentreTest, DisablingParksEveryMount) {
    w.data().zhiJiaLv.Set(4);
    w.rt.Frame(1.0f / 60.0f);
    centre->SetEnabled(false);
    // No frame has run since the disable, so the parked values must be written by the disabling
    // itself.
    for (int k = 0; k < 5; ++k)
        ExpectVec(Sent(k), kParked, kNames[k]);
    w.rt.Frame(1.0f / 60.0f);
    ExpectVec(Sent(0), kParked, "nothing is written while disabled");
}

TEST(BladeCentre, FewerThanFiveMountsWriteNothing) {
    mowertest::MowerWorld w;
    eng::Object& root = w.rt.scene().Create("Mower");
    eng::Object& mount = w.rt.scene().Create("Mount", &root.transform());
    mount.AddComponent<game::DaoPianCtr>();
    root.AddComponent<game::WeaponCenter>();
    w.rt.Frame(1.0f / 60.0f);
    // Asking for the property, not its value, shows that not even the one mount present was sent.
    EXPECT_FALSE(w.grass->HasProperty("_position"));
}

// ---- Texture scroll ---------------------------------------------------------------------------

TEST(UVscroll, OffsetFollowsGameTimeAndABadIndexIsReportedEachFrame) {
    mowertest::MowerWorld w;
    auto material = std::make_shared<eng::Material>("unlit");
    eng::Object& o = w.rt.scene().Create("Water");
    o.AddComponent<eng::MeshRenderer>().materials.emplace_back(material);
    auto& scroll = o.AddComponent<game::UVscroll>();
    for (int i = 0; i < 4; ++i)
        w.rt.Frame(1.0f);
    const eng::Vec2 offset = material->GetTextureOffset(game::GameConfig::MainTex);
    EXPECT_NEAR(offset.x, 2.0f, 1e-5f);
    EXPECT_NEAR(offset.y, 2.0f, 1e-5f);

    // The renderer has one material, so index 1 is just past the end.
    scroll.materialId = 1;
    eng::LogCapture log;
    w.rt.Frame(1.0f);
    w.rt.Frame(1.0f);
    int errors = 0;
    // Only errors that name the field count, which keeps other log lines out of the total. Two
    // frames must give two reports.
    for (const eng::LogLine& line : log.Lines())
        errors += line.level == eng::LogLevel::Error && line.text.find("materialId") != std::string::npos;
    EXPECT_EQ(errors, 2);
}

} // namespace
