/*
 * Checks that instances kept from one frame to the next come out just as a fresh walk of the scene
 * would pack them. Expected does such a walk by itself and Drawn collects what the builder holds,
 * both as maps from layer and cell to floats, so one comparison covers grouping, order and values.
 * Kept tells whether the kept path was taken at all, without which equal results would prove
 * little. ChangeAndCompare applies a run of changes and compares after each one, once with the
 * lawn in view and once with the camera turned away.
 */
#include "DrawTestScene.h"
#include "engine/render/ParticleBurst.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace eng::test {
namespace {

const std::vector<InstanceAttribute> kMatrixAndTint = {{InstanceValue::WorldMatrix, 4},
                                                       {InstanceValue::Tint, 9}};

using CellValues = std::map<std::tuple<int, int, int, int>, std::vector<float>>; ///< by layer, x, y, z

// A lawn large enough to be kept: 16 × 16 tufts 0.2 apart under one object, seen from above.
class KeptInstancesTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        builder.batches().SetLayout("instanced", kMatrixAndTint);
        AddCamera("Camera", Vec3(0, 12, 0), 0.0f, Vec3(90, 0, 0));
        lawn = &rt.scene().Create("Lawn");
        // Tufts stand from -1.6 to 1.4 on both axes, so the lawn starts out in cells -1 and 0 each
        // way.
        for (int i = 0; i < 256; ++i)
            Plant(Vec3(static_cast<float>(i % 16 - 8) * 0.2f, 0, static_cast<float>(i / 16 - 8) * 0.2f));
    }

    // Builds three levels: the lawn, a tuft object and the model that is drawn. `tufts` holds the
    // model's renderer, so tests reach the tuft object through transform().parent().
    MeshRenderer& Plant(const Vec3& at) {
        Object& tuftObject = rt.scene().Create("Tuft", &lawn->transform());
        tuftObject.transform().SetPosition(at);
        // The drawn model below the tuft, as the game's tufts have it.
        MeshRenderer& r = AddMesh("Model", at, field, tuft, &tuftObject.transform());
        tufts.push_back(&r);
        return r;
    }

    // What a walk of every drawn tuft in the scene's order packs, by cell.
    CellValues Expected() const {
        CellValues out;
        // A depth-first walk with its own stack. The order of visits matters, because the floats
        // of a cell are compared in sequence and not as a set.
        std::vector<const Transform*> stack{&lawn->transform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const auto* r = t->object().GetComponent<MeshRenderer>();
            // The material check leaves out plain renderers that a test has put inside the lawn,
            // since those do not belong in a cell.
            if (r && r->IsDrawn() && r->sharedMaterial() == field.get()) {
                const Mat4 m = t->localToWorldMatrix();
                // m[3] is the translation column of the world matrix, so the cell follows moves of
                // the lawn and of the tuft object as well as of the model.
                std::vector<float>& v = out[{t->object().layer(), static_cast<int>(std::floor(m[3].x / 2.0f)),
                                             static_cast<int>(std::floor(m[3].y / 2.0f)),
                                             static_cast<int>(std::floor(m[3].z / 2.0f))}];
                v.insert(v.end(), &m[0][0], &m[0][0] + 16);
                v.insert(v.end(), {r->color.r, r->color.g, r->color.b, r->color.a});
            }
            // Nothing below an inactive object is drawn, so its whole branch is left out.
            if (!t->object().activeInHierarchy()) continue;
            // Children are pushed in reverse so that the first child is popped first, which gives
            // the scene's own order.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
                stack.push_back(*it);
        }
        return out;
    }

    // The built frame's non-empty cells of the only batch.
    CellValues Drawn() const {
        CellValues out;
        for (const auto& b : builder.batches().batches()) {
            // A batch that this frame did not use can still hold floats from an earlier one, for
            // example after the lawn is switched off.
            if (!builder.batches().UsedThisFrame(*b)) continue;
            for (const InstanceCell& c : b->cells) {
                // Expected makes no entry for a cell without tufts, so an emptied cell has to be
                // skipped for the maps to match.
                if (c.values.empty()) continue;
                EXPECT_EQ(c.values.size(), c.renderers.size() * 20);
                // A cell's key also has a keeper, which this map leaves out, so cells that differ
                // in that alone are joined into one entry.
                std::vector<float>& v = out[{b->layer, c.key.x, c.key.y, c.key.z}];
                v.insert(v.end(), c.values.begin(), c.values.end());
            }
        }
        return out;
    }

    // Judges by the first cell that holds values. Unlike Drawn it does not ask whether the batch
    // was used this frame, so it can still answer true while the lawn is switched off and nothing
    // is drawn.
    bool Kept() const {
        for (const auto& b : builder.batches().batches())
            for (const InstanceCell& c : b->cells)
                if (!c.values.empty()) return c.key.keeper != 0;
        return false;
    }

    Object* lawn = nullptr;
    std::shared_ptr<Material> field = MakeMaterial("instanced");
    std::shared_ptr<Mesh> tuft = Box(0.2f);
    std::vector<MeshRenderer*> tufts;

    // Each change, then a frame: its cells as a full walk packs them. Out of view only the
    // scene's changes show at once; a renderer's own values show when its cell is seen.
    void ChangeAndCompare(bool inView) {
        struct Case {
            const char* what;
            std::function<void()> change;
            bool showsOutOfView = true;
        };
        // The changes pile up, so a case starts from the scene the ones before it left. Moving
        // tuft 3 to x = 2.5 opens cell 1, which the lawn did not reach before. Shifting the lawn
        // by 0.3 carries tufts across a border as well: one at x = -0.2 goes to 0.1, from cell -1
        // to cell 0.
        const std::vector<Case> cases = {
            {"the first frame", [] {}},
            {"a tuft moved to another cell",
             [&] { tufts[3]->object().transform().SetPosition(Vec3(2.5f, 0, 0.1f)); }},
            {"a tuft's parent moved within its cell",
             [&] { tufts[40]->transform().parent()->SetLocalPosition(Vec3(0.05f, 0, 0)); }},
            {"a model switched off (cut)", [&] { tufts[7]->object().SetActive(false); }},
            {"a tuft switched off", [&] { tufts[8]->transform().parent()->object().SetActive(false); }},
            {"both back on",
             [&] {
                 tufts[7]->object().SetActive(true);
                 tufts[8]->transform().parent()->object().SetActive(true);
             }},
            {"a renderer disabled", [&] { tufts[9]->SetEnabled(false); }},
            {"a tint in view", [&] { tufts[10]->color = Color(0.5f, 1.0f, 0.25f, 1.0f); }, false},
            {"a renderer hidden in view", [&] { tufts[11]->visible = false; }, false},
            {"another layer (a batch of its own)", [&] { tufts[12]->object().SetLayer(2); }},
            {"the lawn moved", [&] { lawn->transform().SetPosition(Vec3(0.3f, 0, 0)); }},
            {"the lawn switched off", [&] { lawn->SetActive(false); }},
            {"and on", [&] { lawn->SetActive(true); }},
            {"a tuft destroyed",
             [&] {
                 rt.scene().DestroyImmediate(tufts[20]->transform().parent()->object());
                 // Destroying the tuft object takes the model below it along, so the stored
                 // pointer has to go too.
                 tufts.erase(tufts.begin() + 20);
             }},
            {"a tuft planted", [&] { Plant(Vec3(-0.9f, 0, 0.7f)); }},
            {"nothing", [] {}},
        };
        for (const Case& c : cases) {
            // A skipped case is not applied at all, so neither Expected nor the later cases see
            // its change.
            if (!inView && !c.showsOutOfView) continue;
            c.change();
            Build();
            EXPECT_EQ(Drawn(), Expected()) << c.what << (inView ? " (in view)" : " (out of view)");
            EXPECT_TRUE(Kept()) << c.what;
        }
    }
};

TEST_F(KeptInstancesTest, EveryChangeInViewShowsAsAFullWalkWouldDrawIt) {
    ChangeAndCompare(true);
}

TEST_F(KeptInstancesTest, EveryChangeOfTheSceneOutOfViewShowsAtOnce) {
    rt.scene().Find("Camera")->transform().SetEulerAngles(Vec3(-90, 0, 0)); // looking up, away
    ChangeAndCompare(false);
}

TEST_F(KeptInstancesTest, AFrameWithNothingChangedSendsNothing) {
    // The first build makes the cells new, and so changed. It has to come before the cut, or the
    // count below would take in the whole lawn.
    Build();
    tufts[5]->object().SetActive(false);
    Build();
    size_t changed = 0;
    for (const InstanceCell& c : builder.batches().batches().front()->cells)
        changed += c.changed ? 1 : 0;
    EXPECT_EQ(changed, 1u) << "only the cut tuft's cell";
    Build();
    for (const InstanceCell& c : builder.batches().batches().front()->cells)
        EXPECT_FALSE(c.changed);
}

TEST_F(KeptInstancesTest, ALawnHoldingAnythingElseTheWalkDrawsIsWalkedEveryFrame) {
    struct Case {
        const char* what;
        std::function<void(Object&)> add;
    };
    const std::vector<Case> cases = {
        {"a plain renderer", [&](Object& o) { AddMesh("Plain", Vec3(0.0f), lit, box, &o.transform()); }},
        {"a particle burst", [](Object& o) { o.AddComponent<ParticleBurst>(); }},
    };
    for (const Case& c : cases) {
        // Confirms that the lawn is kept before something foreign is added, so the EXPECT_FALSE
        // below shows an effect of the addition.
        Build();
        ASSERT_TRUE(Kept()) << c.what;
        c.add(tufts[0]->transform().parent()->object());
        const DrawList& list = Build();
        EXPECT_FALSE(Kept()) << c.what;
        EXPECT_EQ(Drawn(), Expected()) << c.what;
        // The added component is not an instance, so the count stays at the number of tufts: 256
        // in the first case, 255 in the second.
        EXPECT_EQ(list.instances, static_cast<std::int32_t>(tufts.size())) << c.what;
        // Undo, so the next case starts from a kept lawn again.
        Object& tuftObject = tufts[0]->transform().parent()->object();
        // The addition sits on the tuft object or below it, so destroying that object removes it
        // together with the tuft. The next case then works on the new first tuft.
        rt.scene().DestroyImmediate(tuftObject);
        tufts.erase(tufts.begin());
    }
}

} // namespace
} // namespace eng::test
