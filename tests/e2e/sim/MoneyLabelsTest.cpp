// The money labels on the designer's scene: payments of one moment close together share one
// label with their sum, in the big-number format.
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel3D.h"
#include "game/run/GameManager.h"
#include "tests/e2e/sim/SimWorld.h"

#include <algorithm>

namespace sim::test {
namespace {

class MoneyLabelsSim : public SimWorld {
protected:
    /// The texts of the money labels shown now.
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        eng::Camera* main = eng::CameraRegistry::Main(sim->session().runtime().scene());
        for (eng::TextLabel3D* t : main->object().GetComponentsInChildren<eng::TextLabel3D>())
            if (!t->text().empty() && t->text()[0] == '$') texts.push_back(t->text());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    eng::Transform& At(const char* path) { return sim->session().runtime().scene().Find(path)->transform(); }
    /// The money label showing `text`, or nullptr.
    eng::Object* Label(const std::string& text) {
        eng::Camera* main = eng::CameraRegistry::Main(sim->session().runtime().scene());
        for (eng::TextLabel3D* t : main->object().GetComponentsInChildren<eng::TextLabel3D>())
            if (t->text() == text) return &t->object();
        return nullptr;
    }
};

TEST_F(MoneyLabelsSim, PaymentsOfOneMomentCloseTogetherShareOneLabelWithTheSum) {
    Do("frames 1");
    game::GameManager& gm = *game::GameManager::Instance();
    const auto before = Shown();
    ASSERT_TRUE(before.empty());
    // Three blades of one mower (its anchors sit within a unit) and one far across the lawn.
    gm.SetFlyCount(At("Mower/Anchors/DaoPian"), 500);
    gm.SetFlyCount(At("Mower/Anchors/ZhiJia"), 500);
    gm.SetFlyCount(At("Mower/Anchors/Center"), 296);
    gm.SetFlyCount(At("Lawn/TurnFar"), 45);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"$1.29K", "$45"})) << "1296 as one label, and the far one";
    // A moment later (the blades' timers run out of step) a payment still joins the label.
    Do("frames 6");
    gm.SetFlyCount(At("Mower/Anchors/DaoPian"), 704);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"$2K", "$45"}));
    // Past the moment, a payment away from the label gets a label of its own (one whose label
    // would cover it is added to it: see below).
    Do("run 0.5");
    gm.SetFlyCount(At("Lawn/TurnNear"), 15);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"$15", "$2K", "$45"}));
    Do("run 2.5");
    for (const std::string& t : Shown()) // the mower's own payments may show by now
        EXPECT_TRUE(t != "$2K" && t != "$45") << "every label goes after its two seconds: " << t;
}

TEST_F(MoneyLabelsSim, ALaterPaymentJoinsAYoungLabelWhereItHasRisenTo) {
    Do("frames 1");
    game::GameManager& gm = *game::GameManager::Instance();
    // Out-of-step blades side by side pay a few tenths of a second apart: one label takes them,
    // rather than a second one starting under the first and running into it.
    gm.SetFlyCount(At("Mower/Anchors/DaoPian"), 500);
    Do("frames 18");
    eng::Object* label = Label("$500");
    ASSERT_NE(label, nullptr);
    const float risen = label->transform().position().y;
    gm.SetFlyCount(At("Mower/Anchors/DaoPian"), 500);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"$1K"}));
    EXPECT_EQ(Label("$1K"), label) << "the young label took the payment";
    EXPECT_NEAR(label->transform().position().y, risen, 1e-4f) << "it goes on rising from where it was";
}

TEST_F(MoneyLabelsSim, APaymentPastTheMomentGoesToALabelItsOwnWouldCover) {
    Do("frames 1");
    game::GameManager& gm = *game::GameManager::Instance();
    gm.SetFlyCount(At("Mower/Anchors/DaoPian"), 500);
    Do("run 0.6"); // past the moment, but the label has not yet risen its own line
    gm.SetFlyCount(At("Mower/Anchors/DaoPian"), 300);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"$800"})) << "a second label would lie over the first";
    gm.SetFlyCount(At("Lawn/TurnFar"), 45);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"$45", "$800"})) << "a payment far away has its own";
}

} // namespace
} // namespace sim::test
