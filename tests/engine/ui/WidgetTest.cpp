/*
 * Checks buttons and text labels as components on scene objects, driven directly through their
 * methods with no input or drawing. The button tests follow a click from the conditions that allow
 * it to the listeners, including one that throws. The label tests follow a text from SetText to
 * the parsed result. Both kinds are also copied by instantiating their object, and created by
 * their registered names.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using eng::Button;

struct WidgetTest : ::testing::Test {
    eng::Runtime rt;
    WidgetTest() { eng::RegisterUiTypes(rt.types()); }
};

TEST_F(WidgetTest, ClickReachesListenersOnlyWhenInteractableAndActive) {
    auto& b = rt.scene().Create("buy").AddComponent<Button>();
    int clicks = 0;
    b.onClick.Add([&] { ++clicks; });

    EXPECT_TRUE(b.Click());
    EXPECT_EQ(clicks, 1);

    b.SetInteractable(false);
    // The return value tells whether the click was accepted, and a refused click must leave the
    // counter alone.
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(clicks, 1);

    b.SetInteractable(true);
    b.object().SetActive(false); // a hidden button cannot be pressed
    EXPECT_FALSE(b.Click());
    b.object().SetActive(true);
    b.SetEnabled(false);
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(clicks, 1);
    b.SetEnabled(true);
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, FailingListenerIsLoggedAndTheOthersStillRun) {
    auto& b = rt.scene().Create("b").AddComponent<Button>();
    int after = 0;
    b.onClick.Add([] { throw std::runtime_error("listener broke"); });
    b.onClick.Add([&] { ++after; });
    eng::LogCapture log;
    // True although the first listener throws: the result reports that the button took the click,
    // not that its listeners succeeded.
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("listener broke"));
}

TEST_F(WidgetTest, DisabledLookFollowsInteractable) {
    auto& b = rt.scene().Create("b").AddComponent<Button>();
    EXPECT_EQ(b.CurrentColor(), b.normalColor);
    b.SetInteractable(false);
    EXPECT_EQ(b.CurrentColor(), b.disabledColor);
    // With the look switched off, the button is still not interactable but shows its normal
    // colour.
    b.disabledLook = false;
    EXPECT_EQ(b.CurrentColor(), b.normalColor);
}

TEST_F(WidgetTest, CopiedButtonKeepsItsFlagButNotTheListeners) {
    auto& b = rt.scene().Create("b").AddComponent<Button>();
    b.SetInteractable(false);
    int clicks = 0;
    b.onClick.Add([&] { ++clicks; });
    auto* copy = rt.scene().Instantiate(b.object()).GetComponent<Button>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->interactable());
    // The copy starts with no listeners, so clicking it cannot run code that was bound to the
    // original.
    EXPECT_EQ(copy->onClick.Count(), 0u);
}

TEST_F(WidgetTest, LabelParsesItsTextWhenItChanges) {
    auto& label = rt.scene().Create("cost").AddComponent<eng::TextLabel>();
    label.SetText("<sprite name=\"SetIcon\">23$");
    // Kept as the base for the two checks below: the same text leaves the version alone, a
    // different one adds exactly one.
    const auto v = label.textVersion();
    ASSERT_EQ(label.Parsed().sprites.size(), 1u);
    EXPECT_EQ(label.Parsed().sprites[0].name, "SetIcon");
    EXPECT_EQ(label.Parsed().plain, "23$");

    label.SetText("<sprite name=\"SetIcon\">23$"); // the same text is no change
    EXPECT_EQ(label.textVersion(), v);
    label.SetText("69$");
    EXPECT_EQ(label.textVersion(), v + 1);
    EXPECT_TRUE(label.Parsed().sprites.empty());
    EXPECT_EQ(label.Parsed().plain, "69$");

    // The colour is a plain field with no setter call, so Parsed has to notice the change by
    // itself.
    label.color = eng::Color(1, 0, 0, 1); // a colour change reaches the runs
    EXPECT_EQ(label.Parsed().runs.at(0).color, label.color);

    label.richText = false;
    label.SetText("<b>x</b>");
    EXPECT_EQ(label.Parsed().plain, "<b>x</b>");
    // The earlier text would stay literal even with rich text on, since its tag is unknown. A
    // valid colour tag shows that parsing is really off.
    label.SetText("<color=#FF0000>x</color>");
    EXPECT_EQ(label.Parsed().plain, "<color=#FF0000>x</color>");
}

TEST_F(WidgetTest, InterfaceAndWorldLabelsAreDistinctTypes) {
    auto& root = rt.scene().Create("root");
    rt.scene().Create("a", &root.transform()).AddComponent<eng::TextLabel3D>().SetText("3");
    // The child holds a world label, which a search for the interface type must not find, though a
    // search for the shared base does.
    EXPECT_EQ(root.GetComponentInChildren<eng::TextLabel>(), nullptr);
    ASSERT_NE(root.GetComponentInChildren<eng::TextLabel3D>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<eng::TextLabelBase>()->text(), "3");
}

TEST_F(WidgetTest, CopiedLabelKeepsItsText) {
    auto& label = rt.scene().Create("fly").AddComponent<eng::TextLabel3D>();
    label.SetText("$25");
    label.fontSize = 12.0f;
    auto* copy = rt.scene().Instantiate(label.object()).GetComponent<eng::TextLabel3D>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), "$25");
    EXPECT_EQ(copy->Parsed().plain, "$25");
    EXPECT_EQ(copy->fontSize, 12.0f);
}

TEST_F(WidgetTest, TypesAreRegisteredByName) {
    for (const char* name : {"Button", "TextLabel", "TextLabel3D"}) {
        auto b = rt.types().Create(name);
        ASSERT_NE(b, nullptr) << name;
        // Goes from name to object and back, so both directions of the registry must agree.
        EXPECT_EQ(*rt.types().NameOf(*b), name);
    }
}

} // namespace
