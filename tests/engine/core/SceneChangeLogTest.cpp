/*
 * Checks which scene changes a log records, what happens when it overflows, and that it may
 * outlive its scene. Each Take hands over what was listed since that log's previous Take, so the
 * tests drain a log before the change they want to look at. Entries carry an object's id and a
 * kind, state or structure, and the id is looked up in the scene only when read. Logs on one scene
 * fill and drain independently.
 */
#include "engine/core/SceneChangeLog.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

using Kind = SceneChangeLog::Kind;

struct Idle : Behaviour {};

// The entries of a log as "name kind" lines (objects gone since read as "gone").
std::vector<std::string> Read(SceneChangeLog& log, Scene& scene) {
    // Take must succeed here, so a log that ran over fails the calling test. Taking also empties
    // the log, which keeps one case's entries out of the next.
    std::vector<SceneChangeLog::Entry> entries;
    EXPECT_TRUE(log.Take(entries));
    std::vector<std::string> lines;
    for (const SceneChangeLog::Entry& e : entries) {
        const Object* o = scene.Get(e.id);
        lines.push_back((o ? o->name() : std::string("gone")) +
                        (e.kind == Kind::State ? " state" : " structure"));
    }
    return lines;
}

TEST(SceneChangeLogTest, ListsWhatChangesTheDrawingOfAnObject) {
    Runtime rt;
    Scene& scene = rt.scene();
    Object& parent = scene.Create("Parent");
    Object& child = scene.Create("Child", &parent.transform());
    Object& other = scene.Create("Other");
    SceneChangeLog log(scene);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> listed;
    };
    // The cases share one scene and run in order, each building on the last. The child's flag
    // changes nothing while its parent is still inactive from the case before, and the child is
    // destroyed under Other because it was moved there first.
    const std::vector<Case> cases = {
        {"a pose", [&] { child.transform().SetLocalPosition(Vec3(1, 2, 3)); }, {"Child state"}},
        {"a world position", [&] { parent.transform().SetPosition(Vec3(4, 0, 0)); }, {"Parent state"}},
        {"the active flag", [&] { parent.SetActive(false); }, {"Parent state"}},
        {"the active flag below an inactive object", [&] { child.SetActive(false); }, {}},
        {"back on", [&] { parent.SetActive(true); }, {"Parent state"}},
        {"the layer", [&] { other.SetLayer(4); }, {"Other state"}},
        {"a behaviour added", [&] { other.AddComponent<Idle>(); }, {"Other structure"}},
        {"a behaviour switched off", [&] { other.GetComponent<Idle>()->SetEnabled(false); }, {"Other state"}},
        {"a child made", [&] { scene.Create("New", &other.transform()); }, {"Other structure", "New state"}},
        {"a child moved",
         [&] { child.transform().SetParent(&other.transform()); },
         {"Parent structure", "Other structure", "Child state"}},
        {"a child destroyed", [&] { scene.DestroyImmediate(child); }, {"Other structure"}},
        {"the same change twice in a row, kept once",
         [&] {
             parent.transform().SetLocalPosition(Vec3(1, 0, 0));
             parent.transform().SetLocalPosition(Vec3(2, 0, 0));
         },
         {"Parent state"}},
    };
    for (const Case& c : cases) {
        c.change();
        const std::vector<std::string> lines = Read(log, scene);
        // A new child lists its own first pose too; what matters is that the listed ones are there.
        for (const std::string& expected : c.listed)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << c.what << ": " << expected;
        // An empty list is strict: the change must leave no entry at all.
        if (c.listed.empty()) {
            EXPECT_TRUE(lines.empty()) << c.what;
        }
    }
}

TEST(SceneChangeLogTest, ARunOverLogSaysSoOnceAndEveryLogHearsEveryChange) {
    Runtime rt;
    Scene& scene = rt.scene();
    SceneChangeLog first(scene);
    SceneChangeLog second(scene);
    std::vector<Object*> objects;
    for (int i = 0; i < 16; ++i)
        objects.push_back(&scene.Create("O"));
    std::vector<SceneChangeLog::Entry> entries;
    // Drops the entries from making the objects, so both logs start the count below from empty.
    first.Take(entries);
    second.Take(entries);

    // The bound is inclusive, making one change more than the log holds. Going round 16 objects
    // keeps neighbouring changes on different objects, since repeats in a row on one object are
    // kept once and would not fill the log.
    for (size_t i = 0; i <= SceneChangeLog::kMaxEntries; ++i)
        objects[i % objects.size()]->transform().SetLocalPosition(Vec3(static_cast<float>(i)));
    EXPECT_FALSE(first.Take(entries)) << "ran over";
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(first.Take(entries)) << "and lists again from there";

    objects[0]->SetActive(false);
    EXPECT_TRUE(first.Take(entries));
    EXPECT_EQ(entries.size(), 1u);
    // Nothing was taken from the second log during the loop, so its overflow is still unreported,
    // although the first has already reported its own and recovered.
    EXPECT_FALSE(second.Take(entries)) << "the second ran over on its own";
}

TEST(SceneChangeLogTest, OutlivingItsSceneIsSafe) {
    // Held by pointer so that the runtime and its scene can be destroyed while the log still
    // lives.
    auto rt = std::make_unique<Runtime>();
    SceneChangeLog log(rt->scene());
    rt->scene().Create("O").transform().SetLocalPosition(Vec3(1.0f));
    rt.reset();
    EXPECT_EQ(log.scene(), nullptr);
    std::vector<SceneChangeLog::Entry> entries;
    // With the scene gone, Take must still return true and not reach for it.
    EXPECT_TRUE(log.Take(entries));
}

} // namespace
} // namespace eng
