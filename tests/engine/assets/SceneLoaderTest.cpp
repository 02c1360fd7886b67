/*
 * Checks how JSON files under an assets folder become live objects, and how bad files are refused.
 * Each fixture test writes its own scene, template and record files into a temporary folder; a
 * store rooted there reads them, and a loader built on that store and one runtime's scene turns
 * them into objects. Mover and Settings describe their data through Fields, and the same visitor
 * calls serve reading, dumping and listing what a record names. A loaded template stays in the
 * scene as a sleeping object, so every object count taken around a load has to allow for it.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldDump.h"
#include "engine/core/Runtime.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Carries one field for each kind of value the scenes here write: a number, an integer, object
// references, a behaviour reference and a list. The two ObjectRef fields take either form, a path
// string as in target or a {"template": ...} object as in prefab. awakes is left out of Fields, so
// a file cannot set it and it counts real Awake calls.
struct Mover : eng::Behaviour {
    float speed = 1.0f;
    std::int32_t lanes = 0;
    eng::ObjectRef target;
    eng::ObjectRef prefab;
    eng::Ref<Mover> other;
    std::vector<eng::ObjectRef> marks;
    int awakes = 0;
    // These strings are the keys accepted under "fields" in a file, and they come back in error
    // messages such as "Mover.speed: expected a number". Renaming one breaks the scenes and the
    // expected texts below.
    void Fields(eng::FieldVisitor& v) override {
        eng::Field(v, "speed", speed);
        eng::Field(v, "lanes", lanes);
        eng::Field(v, "target", target);
        eng::Field(v, "prefab", prefab);
        eng::Field(v, "other", other);
        eng::Field(v, "marks", marks);
    }
    void Awake() override { ++awakes; }
};

// A temporary assets folder with scene and template files written by each test.
struct SceneLoaderTest : ::testing::Test {
    // Members are initialised in the order declared: root needs folder, store needs root, and
    // loader needs both rt and store. Reordering them would hand a later member something not yet
    // built.
    mf::test::TestFolder folder{"assets"};
    const fs::path& root = folder.path();
    eng::Runtime rt;
    eng::AssetStore store{root};
    eng::SceneLoader loader{rt.scene(), store};

    // The folders must exist before a test writes or links files in them, and Mover must be
    // registered before a scene names it, or the load ends with "unknown behaviour type".
    SceneLoaderTest() {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        rt.types().Register<Mover>("Mover");
    }
    void Write(const std::string& rel, const std::string& text) { folder.Write(rel, text); }

    // Saves the text as scenes/bad.json, loads it and returns the message of the SceneFileError
    // that must follow. The object count is compared in the handler, so objects built before the
    // failure have to be gone by then. If the load passes, the test is marked failed and the empty
    // text returned makes the caller's searches fail too.
    std::string LoadError(const std::string& sceneText) {
        Write("scenes/bad.json", sceneText);
        const size_t before = rt.scene().objectCount();
        try {
            loader.LoadScene("bad");
        } catch (const eng::SceneFileError& e) {
            EXPECT_EQ(rt.scene().objectCount(), before) << "a failed load leaves nothing behind";
            return e.what();
        }
        ADD_FAILURE() << "load did not fail";
        return {};
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsWithFieldsReferencesAndTemplates) {
    // Inside a template a path starts below the template's root, so "Model" means its own child,
    // while a scene's paths start at the top objects.
    Write("templates/Tuft.json", R"({"name": "Tuft", "tag": "Grass", "children": [{"name": "Model"}],
        "components": [{"type": "Mover", "fields": {"target": "Model", "lanes": 2}}]})");
    // Field comes first but refers to Mower and Mower/Blade, which are listed after it, so
    // references can only be resolved once every object has been built. It also names itself in
    // marks.
    Write("scenes/main.json", R"({"objects": [
        {"name": "Field", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Mover", "fields": {"speed": 2.5, "target": "Mower/Blade",
             "prefab": {"template": "Tuft"}, "other": "Mower", "marks": ["Mower", "Field"]}}]},
        {"name": "Mower", "active": true, "components": [{"type": "Mover"}],
         "children": [{"name": "Blade", "tag": "Weapon"}]},
        {"name": "Copy", "template": "Tuft", "position": [5, 0, 0]}]})");
    const auto tops = loader.LoadScene("main");
    // The result holds the scene's own top objects in file order. The sleeping Tuft template is
    // not among them.
    ASSERT_EQ(tops.size(), 3u);
    auto* field = tops[0]->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(field->speed, 2.5f);
    EXPECT_EQ(field->target.Get(), &tops[1]->transform().GetChild(0).object());
    // A behaviour reference is written as an object path too, and resolves to the Mover on that
    // object.
    EXPECT_EQ(field->other.Get(), tops[1]->GetComponent<Mover>());
    ASSERT_EQ(field->marks.size(), 2u);
    EXPECT_EQ(field->marks[1].Get(), tops[0]);
    ASSERT_TRUE(field->prefab);
    EXPECT_FALSE(field->prefab->activeInHierarchy()) << "templates stay asleep";
    EXPECT_EQ(field->prefab->GetComponent<Mover>()->awakes, 0);
    EXPECT_EQ(field->awakes, 1);
    // The template copy placed in the scene is live and its internal reference points inside it.
    auto* copy = tops[2]->GetComponent<Mover>();
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(copy->lanes, 2);
    EXPECT_EQ(copy->target.Get(), &tops[2]->transform().GetChild(0).object());
    EXPECT_EQ(tops[2]->tag(), "Grass");
    // A yaw of 90 degrees turns forward from +z to +x, so x is sin 90 = 1.
    EXPECT_NEAR(tops[0]->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(&loader.Template("Tuft"), field->prefab.Get()) << "templates load once";
    // The dump uses the same field list.
    const auto dump = eng::DumpFields(*field);
    // A reference is dumped as the path that leads to its object, the same text the scene file
    // used.
    EXPECT_EQ(dump["target"], "Mower/Blade");
    EXPECT_FLOAT_EQ(dump["speed"].get<float>(), 2.5f);
}

// Each message has to give the file, the object's path from the top, then the behaviour, the field
// and the reason. A nested object is named by its full path, as in "A/B: Mover.sped: unknown
// field".
TEST_F(SceneLoaderTest, ErrorsNameFileObjectAndFieldAndLoadNothing) {
    struct Case {
        const char* scene;
        const char* expected;
    };
    // The expected texts are searched for as parts of the message, so they can leave out the
    // folder and the parser's own details.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "A: Nope: unknown behaviour type"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Mover",
            "fields": {"sped": 1}}]}]}]})",
         "A/B: Mover.sped: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"target": "A/Missing"}}]}]})",
         "A: Mover.target: no object at path 'A/Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})",
         "A: Mover.speed: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"lanes": 3.5}}]}]})",
         "A: Mover.lanes: expected an integer"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "A.position: expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"prefab": {"template": "../x"}}}]}]})",
         "not a plain name"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"prefab": {"template": "Gone"}}}]}]})",
         "Gone.json: cannot be read"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Mover", "fields": {"other": "A"}}]}]})",
         "B: Mover.other: the object at 'A' has no behaviour"},
        {R"({"objects": [ {"name": "A",]})", "malformed JSON"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.scene);
        // The scene file is named even when the fault lies in a template it uses: the message for
        // Gone holds both bad.json and Gone.json.
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message << "\n  expected: " << c.expected;
    }
}

// A value the parser cannot take is reported at its field, however deep, and a link inside the
// folder is followed while one out of it is not.
TEST_F(SceneLoaderTest, UnreadableValuesNameTheirFieldAndLinksStayInTheFolder) {
    struct Case {
        const char* text;
        const char* field;
    };
    // 1e400 is well-formed JSON but beyond the range of a double, which ends near 1.8e308, so the
    // parser refuses it. A path is built from keys and zero-based indexes: the second entry of the
    // second list in a bare array is [1][1]. Text that stops after two entries is reported at
    // index 2, where it broke off.
    const Case cases[] = {{R"({"a": 1e400})", "bad.json: a: malformed JSON"},
                          {R"({"a": {"b": [1, 2, {"c": -1e999}]}})", "bad.json: a.b[2].c: malformed JSON"},
                          {R"([[0], [1, 1e400]])", "bad.json: [1][1]: malformed JSON"},
                          {R"({"a": [1, 2)", "bad.json: a[2]: malformed JSON"},
                          // A typo in an entry names that entry, not the next one.
                          {R"({"data": [1, 2x, 3]})", "bad.json: data[1]: malformed JSON"},
                          {R"({"data": [1, 2.5.1, 3]})", "bad.json: data[1]: malformed JSON"},
                          {R"({"data": [7x]})", "bad.json: data[0]: malformed JSON"},
                          {R"({"data": [1, 1e, 3]})", "bad.json: data[1]: malformed JSON"},
                          {R"({"data": [1, x]})", "bad.json: data[1]: malformed JSON"},
                          {R"({"data": [{"v": 1}x]})", "bad.json: data[0]: malformed JSON"},
                          {R"({"data": [[1, 2], [3y]]})", "bad.json: data[1][0]: malformed JSON"}};
    for (const Case& c : cases) {
        Write("scenes/bad.json", c.text);
        try {
            // Read through the store, without the loader, so the error is an AssetError and no
            // objects are involved.
            store.ReadJson("scenes", "bad");
            ADD_FAILURE() << c.text << ": read";
        } catch (const eng::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    Write("scenes/real.json", R"({"objects": []})");
    fs::create_symlink(root / "scenes/real.json", root / "scenes/inside.json");
    EXPECT_NO_THROW(store.ReadJson("scenes", "inside"));
    // Appending to the folder's own path gives a file beside the folder, not in it. The test
    // therefore removes it itself at the end.
    const fs::path outside = root.string() + "-outside.json";
    // The target exists and holds valid JSON, so only the place the link leads to can make the
    // read fail. The temporary stream closes at the end of this statement, which puts the text on
    // disk before the link is read.
    std::ofstream(outside) << "{}";
    fs::create_symlink(outside, root / "scenes/outside.json");
    EXPECT_THROW(store.ReadJson("scenes", "outside"), eng::AssetError);
    fs::remove(outside);
}

// An object entry with `depth` objects in a chain of children; the last copies `leafTemplate`.
std::string Chain(int depth, const std::string& leafTemplate = "") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    if (!leafTemplate.empty()) text += R"({"name": "Leaf", "template": ")" + leafTemplate + R"("})";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// Deep data is refused by a named limit before anything is built: a file nested thousands of
// levels deep used to overflow the stack of the build and of the object count.
TEST_F(SceneLoaderTest, DataNestedPastTheLimitsIsRefusedBeforeAnythingIsBuilt) {
    // The limit is 32 objects, as the messages below spell out. Deep.json is one short of it at
    // 31, which leaves room for exactly one object above a copy.
    constexpr int kDeepest = static_cast<int>(eng::SceneLoader::kMaxObjectDepth);
    // templates/Deep.json, and a scene that copies it at the end of a chain of two objects.
    Write("templates/Deep.json", Chain(kDeepest - 1));
    Write("templates/Abyss.json", Chain(20000));
    loader.Template("Deep"); // loaded templates stay: loaded first, it is not counted as left behind
    struct Case {
        std::string scene;
        const char* expected;
    };
    // Two limits are at work. An object adds two JSON levels, itself and its children list, so 33
    // objects give 2 + 33 * 2 = 68 levels, under 100, and only the object limit can refuse them.
    // The 20000 chains and the 50000 brackets pass the limit on plain nesting first. Chain(2,
    // "Deep") comes to 2 + 31 = 33 objects.
    const Case cases[] = {
        {R"({"objects": [)" + Chain(20000) + "]}", "nested more than 100 deep"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speed": )" +
             std::string(50000, '[') + std::string(50000, ']') + "}}]}]}",
         "nested more than 100 deep"},
        {R"({"objects": [)" + Chain(kDeepest + 1) + "]}", "nests objects 33 deep, more than the 32"},
        // Each file within the limits, the template's copy at the end of the chain past them.
        {R"({"objects": [)" + Chain(2, "Deep") + "]}", "nests objects 33 deep"},
        {R"({"objects": [)" + Chain(1, "Abyss") + "]}", "Abyss.json: lists and objects nested more than 100"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.scene);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message << "\n  expected: " << c.expected;
    }
    // At the limits, the file loads.
    Write("scenes/deep.json", R"({"objects": [)" + Chain(1, "Deep") + "," + Chain(kDeepest) + "]}");
    // Both chains are exactly 32 deep: 1 + 31 through the template, and 32 written out. The result
    // counts top objects only, hence 2.
    EXPECT_EQ(loader.LoadScene("deep").size(), 2u);
}

// A start spread over several steps loads what a record names ahead of reading it: found in the
// order the read loads it, without loading anything; loaded ahead, the read finds it all there.
struct Note final : eng::Asset {
    // The same word is the folder the files lie in, the key the loader is registered under and the
    // kind in the Named entry below, so all of them must agree.
    static constexpr const char* kKind = "notes";
};
// A plain record, not a behaviour: it belongs to no object and is read through a callback that
// calls Fields. The order of the calls in Fields is the reading order the test expects.
struct Settings {
    eng::ObjectRef first;
    eng::AssetRef<Note> note;
    std::vector<eng::ObjectRef> more;
    void Fields(eng::FieldVisitor& v) {
        eng::Field(v, "first", first);
        eng::Field(v, "note", note);
        eng::Field(v, "more", more);
    }
};

TEST_F(SceneLoaderTest, WhatARecordNamesIsFoundInReadingOrderAndLoadedAheadOfTheRead) {
    int notesMade = 0;
    // Counts how often a note is really made, so a second load of the same file would show as 2.
    store.RegisterLoader("notes", [&notesMade](const nlohmann::json&, const std::string&, eng::AssetStore&) {
        ++notesMade;
        return std::make_shared<Note>();
    });
    fs::create_directories(root / "notes");
    Write("notes/Quiet.json", "{}");
    for (const char* name : {"A", "B", "C"})
        Write(std::string("templates/") + name + ".json", std::string(R"({"name": ")") + name + R"("})");
    // Keys in another order than the fields read them: the read's order counts.
    const nlohmann::json record = nlohmann::json::parse(
        R"({"more": [{"template": "C"}, {"template": "A"}], "note": "Quiet", "first": {"template": "B"}})");
    Settings settings;
    // Finding and reading both run this one callback, which is what keeps their order the same. It
    // refers to settings, so the read fills that very object.
    const auto fields = [&settings](eng::FieldVisitor& v) { settings.Fields(v); };

    const size_t objectsBefore = rt.scene().objectCount();
    const std::vector<eng::SceneLoader::Named> named = loader.NamedIn(record, fields, "Settings");
    // The order follows Fields: first gives B, note gives Quiet, and more gives C and then A as
    // its list has them.
    const std::vector<eng::SceneLoader::Named> expected = {
        {"", "B"}, {"notes", "Quiet"}, {"", "C"}, {"", "A"}};
    EXPECT_EQ(named, expected);
    EXPECT_EQ(rt.scene().objectCount(), objectsBefore) << "finding loads nothing";
    EXPECT_EQ(notesMade, 0);

    for (const auto& n : named)
        loader.LoadNamed(n);
    const size_t objectsLoaded = rt.scene().objectCount();
    loader.ReadRecord(record, fields, "Settings");
    EXPECT_EQ(rt.scene().objectCount(), objectsLoaded) << "the read found every template loaded";
    // Still one after both the loading ahead and the read: the read took the note that was already
    // there.
    EXPECT_EQ(notesMade, 1);
    EXPECT_EQ(settings.first.Get(), &loader.Template("B"));
    EXPECT_EQ(settings.more.at(1).Get(), &loader.Template("A"));
    EXPECT_NE(settings.note.Get(), nullptr);

    // An unreadable value ends the list there; the read itself reports it.
    const nlohmann::json broken = nlohmann::json::parse(R"({"first": {"template": "B"}, "note": 5})");
    // The 5 is no asset name, so the list stops after B without an error being thrown.
    EXPECT_EQ(loader.NamedIn(broken, fields, "Settings"), (std::vector<eng::SceneLoader::Named>{{"", "B"}}));
}

TEST(AssetStoreTest, RefusesNamesThatAreNotPlainNames) {
    // Covers both kinds of slash, steps to a parent folder, a leading dot and a drive-style colon,
    // since a name is joined into a file path.
    for (const char* bad : {"../etc/passwd", "a/b", "a\\b", "..", "", ".hidden", "C:x"}) {
        EXPECT_THROW(eng::AssetStore::CheckName(bad), std::invalid_argument) << bad;
    }
    eng::AssetStore store("/tmp/does-not-matter");
    EXPECT_THROW(store.ReadJson("", "../GameConfig"), std::invalid_argument);
    EXPECT_NO_THROW(eng::AssetStore::CheckName("GameConfig"));
    // The .json ending is added by the store, so names are given without it.
    EXPECT_EQ(store.PathOf("", "GameConfig"), fs::path("/tmp/does-not-matter/GameConfig.json"));
}

} // namespace
