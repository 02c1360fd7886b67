// The designer's overlay on the game's own picture, at the default lawn and a wide one: the grass
// outline in pure green exactly where the field's outline lies, the checkpoint and the blades'
// volumes at the mower, and none of it without the designer's view.
#include "apps/common/DesignerOverlay.h"
#include "engine/physics/TriggerVolume.h"
#include "game/run/GameEndCheck.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCheckPoint.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <optional>

namespace render::test {
namespace {

bool Pure(const Rgb& c, const eng::Color& want) {
    return std::abs(c.r - want.r * 255.0) < 40 && std::abs(c.g - want.g * 255.0) < 40 &&
           std::abs(c.b - want.b * 255.0) < 40;
}

eng::Color LegendColour(std::string_view name) {
    for (const game::OverlayColour& c : game::OverlayLegend())
        if (c.name == name) return c.color;
    throw std::invalid_argument("name: no legend entry " + std::string(name));
}

class DesignerOverlayRender : public GameRender,
                              public ::testing::WithParamInterface<std::optional<eng::Vec2>> {
protected:
    // Of the points along the outline's bottom edges that show above the workshop panel, how many
    // have the outline's green within two pixels, and how many there are.
    std::pair<int, int> OutlineHits() {
        const auto* grass = scene().FindObjectOfType<game::GrassManager>();
        const game::GrassManager::WireBox box = grass->GetOutline().at(0);
        const eng::Vec3 h = box.size * 0.5f;
        const eng::Vec3 c = box.center - eng::Vec3(0.0f, h.y, 0.0f);
        const eng::Vec3 corners[] = {c + eng::Vec3(-h.x, 0, -h.z), c + eng::Vec3(h.x, 0, -h.z),
                                     c + eng::Vec3(h.x, 0, h.z), c + eng::Vec3(-h.x, 0, h.z)};
        const eng::Object& field = grass->object();
        int hits = 0, shown = 0;
        for (int e = 0; e < 4; ++e)
            for (int i = 1; i < 40; ++i) {
                const eng::Vec3 p = glm::mix(corners[e], corners[(e + 1) % 4], static_cast<float>(i) / 40.0f);
                const eng::Vec3 s = Project(field, p);
                if (s.z <= 0.0f || s.x < 3 || s.x > kWidth - 4 || s.y < panelTop + 4 || s.y > kHeight - 4)
                    continue;
                ++shown;
                if (picture
                        .Count(Around(s, 2),
                               [](const Rgb& px) { return Pure(px, LegendColour("grass outline")); })
                        .first > 0)
                    ++hits;
            }
        return {hits, shown};
    }

    // Pixels of `colour` in the screen box of the trigger volume's object.
    int ColourAt(const eng::Object& o, std::string_view colour) {
        const PixelBox around = Around(Project(o), 60);
        return picture.Count(around, [&](const Rgb& px) { return Pure(px, LegendColour(colour)); }).first;
    }
};

TEST_P(DesignerOverlayRender, TheOutlineTheCheckpointAndTheBladesShowOnlyInTheDesignersView) {
    StartGame(GetParam());
    Do("run 3");
    Draw();
    const auto [plainHits, plainShown] = OutlineHits();
    ASSERT_GT(plainShown, 20) << "the outline shows above the workshop";
    const eng::Object& check = scene().FindObjectOfType<game::PlayerCheckPoint>()->object();
    const int plainYellow = ColourAt(check, "checkpoint");

    // Turned on and off again, the view shows nothing of it.
    view->SetDesigner(true);
    view->SetDesigner(false);
    Draw();
    EXPECT_EQ(OutlineHits().first, plainHits);

    view->SetDesigner(true);
    Draw();
    const auto [hits, shown] = OutlineHits();
    // The interface is drawn over the world: the goal bar and the hints hide a few points.
    EXPECT_GE(hits, shown * 3 / 4) << hits << " of " << shown << " outline points are green";
    EXPECT_LE(plainHits, plainShown / 10) << "green as pure as the outline's is not the game's own";
    EXPECT_GT(ColourAt(check, "checkpoint"), plainYellow + 10);
    int cyan = 0;
    for (const eng::TriggerVolume* v : scene().FindObjectsOfType<eng::TriggerVolume>())
        if (v->object().CompareTag(game::GameEndCheck::kWeaponTag))
            cyan += ColourAt(v->object(), "blade volume");
    EXPECT_GT(cyan, 10);
}

INSTANTIATE_TEST_SUITE_P(Lawns, DesignerOverlayRender,
                         ::testing::Values(std::nullopt, std::optional<eng::Vec2>(eng::Vec2(30.0f, 20.0f))),
                         [](const auto& info) {
                             return info.param ? std::string("Wide") : std::string("Default");
                         });

} // namespace
} // namespace render::test
