// The kept list of behaviours below an object: after any change of the hierarchy below it it holds
// what a fresh search finds, and while nothing changes it is not searched again.
#include "game/workshop/ComponentsBelow.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

struct Tree {
    eng::Runtime rt;
    eng::Object& root = rt.scene().Create("Mower");
    eng::Object& body = rt.scene().Create("Body", &root.transform());
    eng::Object& blade = rt.scene().Create("Blade", &body.transform());
    eng::Object& elsewhere = rt.scene().Create("Elsewhere");
    Tree() {
        body.AddComponent<eng::Renderer>();
        blade.AddComponent<eng::Renderer>();
    }
};

TEST(ComponentsBelow, FollowsEveryChangeOfTheHierarchyBelow) {
    using Change = void (*)(Tree&);
    struct ChangeCase {
        const char* what;
        Change change;
        size_t count; ///< renderers below the root afterwards
    };
    const ChangeCase cases[] = {
        {"nothing", [](Tree&) {}, 2},
        {"a renderer added", [](Tree& t) { t.root.AddComponent<eng::Renderer>(); }, 3},
        {"a child with a renderer added",
         [](Tree& t) { t.rt.scene().Create("Part", &t.blade.transform()).AddComponent<eng::Renderer>(); }, 3},
        {"a part moved away", [](Tree& t) { t.blade.transform().SetParent(&t.elsewhere.transform()); }, 1},
        {"a part brought in",
         [](Tree& t) {
             t.elsewhere.AddComponent<eng::Renderer>();
             t.elsewhere.transform().SetParent(&t.body.transform());
         },
         3},
        {"a part destroyed", [](Tree& t) { t.rt.scene().DestroyImmediate(t.blade); }, 1},
        {"a part switched off (still listed)", [](Tree& t) { t.blade.SetActive(false); }, 2},
    };
    for (const ChangeCase& c : cases) {
        Tree t;
        game::ComponentsBelow<eng::Renderer> kept;
        ASSERT_EQ(kept.Of(t.root).size(), 2u) << c.what;
        c.change(t);
        const std::vector<eng::Renderer*>& now = kept.Of(t.root);
        EXPECT_EQ(now, t.root.GetComponentsInChildren<eng::Renderer>(true)) << c.what;
        EXPECT_EQ(now.size(), c.count) << c.what;
    }
}

TEST(ComponentsBelow, AnotherRootIsSearchedAfresh) {
    Tree t;
    game::ComponentsBelow<eng::Renderer> kept;
    EXPECT_EQ(kept.Of(t.root).size(), 2u);
    EXPECT_EQ(kept.Of(t.body).size(), 2u);
    EXPECT_EQ(kept.Of(t.blade).size(), 1u);
    EXPECT_TRUE(kept.Of(t.elsewhere).empty());
}

} // namespace
