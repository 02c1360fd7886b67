/*
 * Builds a small but complete configuration as JSON, writes it with the templates, materials and
 * textures it refers to into a test folder, and checks what GameConfig makes of it. ValidConfig is
 * the common base: tests load it as it stands, or change one thing to provoke an error or a
 * warning. LoadOrThrow reports a broken file by exception, whereas Instance returns null and logs
 * the reason. The loaded configuration outlives a single load, so the tests that load repeatedly
 * call GameConfig::Clear() first. The lookup tests rely on the exact numbers in ValidConfig.
 */
#include "game/data/GameConfig.h"

#include "DataWorld.h"
#include "engine/core/Log.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/TextLabel3D.h"
#include "game/data/PartLvInfo.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::GameConfig;
using game::PartType;
using nlohmann::json;

// A part model with a level label on a child.
json LabelledTemplate(const std::string& name) {
    // PartLvInfo refers to its label by the child's name, so "Label" must match in both places.
    // The explicit json::array calls are needed because nlohmann reads a braced list of
    // string-first pairs as an object.
    return {{"name", name},
            {"components", json::array({{{"type", "PartLvInfo"}, {"fields", {{"text", "Label"}}}}})},
            {"children",
             json::array({{{"name", "Label"}, {"components", json::array({{{"type", "TextLabel3D"}}})}}})}};
}

// The position in the list is the level: Templates("Blade") names Blade0 to Blade4, and the
// fixture writes files under the same names.
json Templates(const std::string& prefix) {
    json list = json::array();
    for (int lv = 0; lv < 5; ++lv)
        list.push_back({{"template", prefix + std::to_string(lv)}});
    return list;
}

// Going through a vector of float gives a JSON list of floating-point numbers even where the
// caller writes whole ones, as for the TuiJinQi gains.
json Levels(std::initializer_list<float> v) {
    return json(std::vector<float>(v));
}

// The smallest configuration that satisfies every shape the game relies on.
json ValidConfig() {
    json widths = json::array();
    json angles = json::array();
    // Width is 1 + row + 0.5 * column, so swapping the two indices gives another number: row 0,
    // column 3 is 2.5, but row 3, column 0 is 4.0. The angle rows grow with the level: row 0 holds
    // {0} and row 3 holds {0, 45, 90, 135}.
    for (int row = 0; row < 5; ++row) {
        widths.push_back({{"data", Levels({1.0f + row, 1.5f + row, 2.0f + row, 2.5f + row, 3.0f + row})}});
        std::vector<int> a;
        for (int arm = 0; arm <= row; ++arm)
            a.push_back(arm * 45);
        angles.push_back({{"angles", a}});
    }
    // Some gaps are deliberate and other tests lean on them: no purchaseConfig, no gains for
    // DaoPian, no thruster models in mowerConfig, and no item for YinQing. texIndex 2 is the last
    // of three sprites, so the texture cycle wraps on its second step.
    return {
        {"scale", 0.75},
        {"inputCtrConfig",
         {{"itemData", json::array({{{"partType", "DaoPian"}, {"_data", {{"dataLis", Templates("Blade")}}}},
                                    {{"partType", "LunTai"}}})},
          {"clickMaxSpeed", 6}}},
        {"grassConfig",
         {{"grassMaterial", "Grass"},
          {"grassLandMaterial", "Land"},
          {"grassEffectMaterial1", "Effect1"},
          {"grassEffectMaterial2", "Effect2"},
          {"sprites", {"TexA", "TexB", "TexC"}},
          {"texIndex", 2}}},
        {"earnConfig", {{"data", {1, 2, 4, 8, 16}}}},
        {"mowerConfig",
         {{"daoPan", {{"dataLis", Templates("Blade")}}},
          {"lunZi", {{"dataLis", Templates("Tyre")}}},
          {"zhiJiaAngleGroups", angles},
          {"_weaponWidth", widths}}},
        {"partEffectConfig",
         {{"data",
           json::array({{{"partType", "LunTai"}, {"datas", Levels({1.0f, 1.1f, 1.2f, 1.3f, 1.4f})}},
                        {{"partType", "TuiJinQi"}, {"datas", Levels({1, 1, 1, 1, 1})}},
                        {{"partType", "YinQing"}, {"datas", Levels({0.5f, 0.6f, 0.7f, 0.8f, 0.9f})}}})},
          {"tempSpeedScale", 1.5}}},
    };
}

struct GameConfigTest : ::testing::Test {
    datatest::DataWorld w;

    // The files must exist before Load, because loading the configuration also resolves the
    // templates it names and fails on a missing one.
    GameConfigTest() {
        for (const char* prefix : {"Blade", "Tyre"})
            for (int lv = 0; lv < 5; ++lv) {
                const std::string name = prefix + std::to_string(lv);
                w.Write("templates/" + name + ".json", LabelledTemplate(name));
            }
        for (const char* m : {"Grass", "Land", "Effect1", "Effect2"})
            w.Write(std::string("materials/") + m + ".json", std::string(R"({"shader": "grass"})"));
        for (const char* t : {"TexA", "TexB", "TexC"})
            w.Write(std::string("textures/") + t + ".json", std::string("{}"));
    }

    // Overwrites the file and loads it. A test that loads more than once calls GameConfig::Clear()
    // before coming back here.
    GameConfig& Load(const json& config = ValidConfig()) {
        w.Write("GameConfig.json", config);
        return GameConfig::LoadOrThrow();
    }
};

TEST_F(GameConfigTest, LoadsTheAssetOverDefaults) {
    GameConfig& c = Load();
    // Instance hands out the very object that LoadOrThrow returned, not a second copy.
    EXPECT_EQ(GameConfig::Instance(), &c);
    EXPECT_FLOAT_EQ(c.scale, 0.75f);
    EXPECT_FLOAT_EQ(c.dur, 0.15f) << "a value the asset leaves out keeps its default";
    EXPECT_FLOAT_EQ(c.inputCtrConfig.clickMaxSpeed, 6.0f);
    // Defaults apply field by field: the asset sets clickMaxSpeed in this same section, and its
    // neighbour still keeps 80.
    EXPECT_FLOAT_EQ(c.inputCtrConfig.model3DArtScale_YinQing, 80.0f);
    EXPECT_FLOAT_EQ(c.partEffectConfig.tempSpeedScale, 1.5f);
    EXPECT_EQ(c.partEffectConfig.speedScaleFrame, 240);
    EXPECT_EQ(c.earnConfig.data, (std::vector<std::int32_t>{1, 2, 4, 8, 16}));
    // Purchases and the earning tick keep the game's own values when the file leaves them out.
    EXPECT_FLOAT_EQ(c.earnConfig.tick, 1.0f);
    EXPECT_FLOAT_EQ(c.purchaseConfig.priceBase, 23.0f);
    EXPECT_EQ(c.purchaseConfig.partLv, 1);
    EXPECT_TRUE(c.purchaseConfig.partOdds.empty());
    EXPECT_EQ(c.grassConfig.grassMaterial->shader, "grass");
    EXPECT_EQ(GameConfig::MainTex, eng::PropertyToId("_MainTex"));
}

TEST_F(GameConfigTest, GetItemCachesHitsAndReportsEveryMiss) {
    auto& input = Load().inputCtrConfig;
    // The lookup table does not exist until the first GetItem call.
    EXPECT_FALSE(input._itemDic.has_value());
    const auto* blade = input.GetItem(PartType::DaoPian);
    // The result points into itemData itself, so adding or removing entries there can invalidate
    // pointers that callers hold.
    ASSERT_EQ(blade, &input.itemData[0]);
    // Once cached, the array is not scanned again: a changed entry is still handed out.
    input.itemData[0].partType = PartType::ZhiJia;
    EXPECT_EQ(input.GetItem(PartType::DaoPian), blade);
    EXPECT_EQ(input.GetItem(PartType::LunTai), &input.itemData[1]);

    eng::LogCapture log;
    // Asked twice on purpose: a miss is not remembered, so a caller that keeps asking logs an
    // error every time.
    EXPECT_EQ(input.GetItem(PartType::YinQing), nullptr);
    EXPECT_EQ(input.GetItem(PartType::YinQing), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "not find the data type of the YinQing"), 2);
}

TEST_F(GameConfigTest, GainsByTypeAndLevel) {
    auto& effects = Load().partEffectConfig;
    // The level is used directly as the index into the part's list, so level 0 reads the first
    // gain and 4 the last.
    EXPECT_FLOAT_EQ(effects.GetGain(PartType::LunTai, 0), 1.0f);
    EXPECT_EQ(effects.dataDic.count(PartType::LunTai), 1u);
    EXPECT_FLOAT_EQ(effects.GetGain(PartType::YinQing, 4), 0.9f);
    // ValidConfig has no gains for DaoPian, and that is an exception here, not a neutral gain of
    // 1.
    EXPECT_THROW(effects.GetGain(PartType::DaoPian, 0), std::out_of_range);
    EXPECT_EQ(effects.dataDic.count(PartType::DaoPian), 0u) << "a miss is not cached";
    // The part is already cached at this point, so the level is still checked on the cached path.
    EXPECT_THROW(effects.GetGain(PartType::LunTai, 5), std::out_of_range);
}

TEST_F(GameConfigTest, ModelsAndWidthsByLevel) {
    auto& mower = Load().mowerConfig;
    eng::LogCapture log;
    // None is an ordinary answer for an empty place: null, and nothing in the log.
    EXPECT_EQ(mower.GetPartModel3d(PartType::None, 2), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // The address is that of the loader's own template, so a caller has to instantiate it and not
    // place it in the scene directly.
    EXPECT_EQ(mower.GetPartModel3d(PartType::LunTai, 2), &w.loader.Template("Tyre2"));
    EXPECT_EQ(mower.GetPartModel3d(PartType::TuiJinQi, 2), nullptr) << "a list the asset lacks";
    // A value outside the enum throws, in contrast to None and to a part without a list, which
    // both give null.
    EXPECT_THROW(mower.GetPartModel3d(static_cast<PartType>(7), 0), std::out_of_range);

    EXPECT_FLOAT_EQ(mower.GetWeaponWidth(3, 0), 2.5f);
    EXPECT_FLOAT_EQ(mower.GetWeaponWidth(1, 4), 5.5f) << "row by bracket level, column by blade level";
    struct Bad {
        std::int32_t dao, zhiJia;
        const char* names;
    };
    // The blade level comes first in the call although it is the column. The -1 case covers the
    // lower bound, which a check against the size alone could miss.
    for (const Bad& b : {Bad{5, 0, "daoLv"}, Bad{0, 5, "zhiJiaLv"}, Bad{-1, 0, "daoLv"}}) {
        try {
            mower.GetWeaponWidth(b.dao, b.zhiJia);
            ADD_FAILURE() << b.names;
        } catch (const std::out_of_range& e) {
            // rfind with position 0 tests for a prefix: the message has to begin with the name of
            // the argument that was out of range.
            EXPECT_EQ(std::string(e.what()).rfind(b.names, 0), 0u) << e.what();
        }
    }
}

TEST_F(GameConfigTest, GetTemplateWritesTheLevelLabelBeforeCopiesAreMade) {
    const auto& daoPan = Load().mowerConfig.daoPan;
    // Here the limit is the number of templates: 4 still has one and is not past the end, 5 is.
    // DataManager::CheckMaxLv draws its line at 4, so the two are not interchangeable.
    EXPECT_TRUE(daoPan.IsMax(5));
    EXPECT_FALSE(daoPan.IsMax(4));
    // The label is written into the shared template before it is returned, which is why the copy
    // made below shows "3" without further work.
    eng::Object* tmpl = daoPan.GetTemplate(3);
    ASSERT_EQ(tmpl, &w.loader.Template("Blade3"));
    auto* label = tmpl->GetComponentInChildren<eng::TextLabel3D>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "3");
    eng::Object& copy = w.rt.scene().Instantiate(*tmpl);
    EXPECT_EQ(copy.GetComponentInChildren<eng::TextLabel3D>()->text(), "3");
    EXPECT_THROW(daoPan.GetTemplate(5), std::out_of_range);
}

TEST_F(GameConfigTest, RefreshTextureCyclesFromTheAssetsIndex) {
    auto& grass = Load().grassConfig;
    // The pointers are taken up front to compare identity; the test loader makes a new Texture for
    // each file, so the three differ.
    const std::vector<eng::Texture*> textures{grass.sprites[0].Get(), grass.sprites[1].Get(),
                                              grass.sprites[2].Get()};
    // The current index is applied first and advanced afterwards: starting from texIndex 2 the
    // calls show 2, then wrap to 0, then 1 and 2 again.
    for (int expected : {2, 0, 1, 2}) {
        grass.RefreshTexture();
        // One refresh must give the same texture to all four materials, or grass and ground would
        // show different ones.
        for (auto* m : {&grass.grassMaterial, &grass.grassLandMaterial, &grass.grassEffectMaterial1,
                        &grass.grassEffectMaterial2})
            EXPECT_EQ((*m)->GetTexture(GameConfig::MainTex).Get(), textures[static_cast<size_t>(expected)]);
    }
}

// Each broken file fails the load with one message naming the file and the field.
TEST_F(GameConfigTest, LoadErrorsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit; ///< null: the file is missing
        std::string raw;                 ///< written instead of the JSON when set
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases{
        {"missing file", nullptr, "", {"GameConfig.json", "cannot be read"}},
        {"malformed JSON", [](json&) {}, "{\"scale\": ", {"GameConfig.json", "malformed JSON"}},
        {"unknown field",
         [](json& j) { j["mowerConfig"]["speeed"] = 2; },
         "",
         {"GameConfig.mowerConfig.speeed: unknown field"}},
        {"list of the wrong length",
         [](json& j) {
             // Five entries are needed because levels run from 0 to 4; the message gives both the
             // need and the count found.
             j["earnConfig"]["data"] = {1, 2, 3};
         },
         "",
         {"GameConfig.earnConfig.data", "at least 5", "found 3"}},
        {"not a list",
         [](json& j) { j["earnConfig"]["data"] = 5; },
         "",
         {"GameConfig.earnConfig.data", "expected a list"}},
        {"wrong element",
         [](json& j) { j["earnConfig"]["data"][1] = "two"; },
         "",
         {"GameConfig.earnConfig.data[1]", "integer"}},
        {"short width row",
         [](json& j) {
             // Just one row is cut short, so the [2] in the expected path proves that the rows are
             // checked one by one.
             j["mowerConfig"]["_weaponWidth"][2]["data"] = {1, 2};
         },
         "",
         {"GameConfig.mowerConfig._weaponWidth[2].data", "found 2"}},
        {"too few width rows",
         [](json& j) { j["mowerConfig"]["_weaponWidth"].erase(4); },
         "",
         {"GameConfig.mowerConfig._weaponWidth", "found 4"}},
        {"too few arm angles",
         [](json& j) {
             // The group for bracket level 3 has four angles in ValidConfig; two are too few for
             // it.
             j["mowerConfig"]["zhiJiaAngleGroups"][3]["angles"] = {0, 90};
         },
         "",
         {"GameConfig.mowerConfig.zhiJiaAngleGroups[3].angles", "found 2"}},
        {"short template list",
         [](json& j) { j["mowerConfig"]["lunZi"]["dataLis"].erase(0); },
         "",
         {"GameConfig.mowerConfig.lunZi.dataLis", "found 4"}},
        {"missing gains",
         [](json& j) { j["partEffectConfig"]["data"].erase(2); },
         "",
         {"GameConfig.partEffectConfig.data", "YinQing"}},
        {"unknown member",
         [](json& j) { j["inputCtrConfig"]["itemData"][0]["partType"] = "Blade"; },
         "",
         {"GameConfig.inputCtrConfig.itemData[0].partType", "Blade"}},
        {"texture index outside",
         [](json& j) { j["grassConfig"]["texIndex"] = 3; },
         "",
         {"GameConfig.grassConfig.texIndex"}},
        {"earning tick of 0",
         [](json& j) { j["earnConfig"]["tick"] = 0; },
         "",
         {"GameConfig.earnConfig.tick", "positive"}},
        {"price base of 0",
         [](json& j) { j["purchaseConfig"]["priceBase"] = 0; },
         "",
         {"GameConfig.purchaseConfig.priceBase", "positive"}},
        {"bought level 0",
         [](json& j) { j["purchaseConfig"]["partLv"] = 0; },
         "",
         {"GameConfig.purchaseConfig.partLv", "1 to 4"}},
        {"bought level past the highest",
         [](json& j) { j["purchaseConfig"]["partLv"] = 5; },
         "",
         {"GameConfig.purchaseConfig.partLv", "1 to 4"}},
        {"negative odds",
         [](json& j) {
             // The extra pair of braces makes a list holding one object, which is why the expected
             // path contains partOdds[0].
             j["purchaseConfig"]["partOdds"] = {{{"partType", "ZhiJia"}, {"weight", -1}}};
         },
         "",
         {"GameConfig.purchaseConfig.partOdds[0].weight"}},
        {"odds for no part",
         [](json& j) {
             j["purchaseConfig"]["partOdds"] = {{{"partType", "None"}, {"weight", 1}}};
         },
         "",
         {"GameConfig.purchaseConfig.partOdds[0].partType"}},
        {"missing template",
         [](json& j) {
             // The configuration itself is well formed here. The failure comes from resolving the
             // template, so the message names that file and not a field.
             j["mowerConfig"]["daoPan"]["dataLis"][1] = {{"template", "Nope"}};
         },
         "",
         {"Nope.json"}},
    };
    for (const Case& c : cases) {
        // Both leftovers have to go: the loaded configuration, and the file of the previous case,
        // which would otherwise be there for a case that expects none.
        GameConfig::Clear();
        std::filesystem::remove(w.root / "GameConfig.json");
        // Raw text wins over edit, since malformed JSON cannot be produced by editing a parsed
        // document. With neither, no file is written.
        if (!c.raw.empty()) {
            w.Write("GameConfig.json", c.raw);
        } else if (c.edit) {
            // A new base for each case keeps one broken field from leaking into the next.
            json j = ValidConfig();
            c.edit(j);
            w.Write("GameConfig.json", j);
        }
        try {
            GameConfig::LoadOrThrow();
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const eng::AssetError& e) {
            const std::string message = e.what();
            // Appending an empty path adds the trailing separator, so the message must contain the
            // full folder and not merely the file's name.
            EXPECT_NE(message.find((w.root / "").string()), std::string::npos) << c.what << ": " << message;
            for (const auto& f : c.fragments)
                EXPECT_NE(message.find(f), std::string::npos) << c.what << ": " << message;
        }
        // Capturing begins after the throwing load, so the single line counted below comes from
        // Instance.
        eng::LogCapture log;
        EXPECT_EQ(GameConfig::Instance(), nullptr) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what << ": Instance logs the reason";
    }
}

} // namespace

// A field the game accepts but does not read says so when the file sets it to another value than
// its default (mowerConfig.speed once changed nothing without a word); left at the default, or
// left out, it says nothing.
TEST_F(GameConfigTest, AFieldNothingReadsIsAWarningWhenSet) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        // Compared by position, so the fragments must stand in the order in which the warnings are
        // logged.
        std::vector<std::string> warnings; ///< fragments, one warning each
    };
    const std::vector<Case> cases{
        {"left out", [](json&) {}, {}},
        {"set to the default",
         [](json& j) {
             // Written as an integer while the default is a float: values are compared, so naming
             // a field without changing it stays silent.
             j["mowerConfig"]["speed"] = 1;
             j["partEffectConfig"]["speedScaleFrame"] = 240;
         },
         {}},
        {"the mower's speed",
         [](json& j) { j["mowerConfig"]["speed"] = 2; },
         {"GameConfig.mowerConfig.speed is 2.0, but nothing in the game reads it (the mower's speed comes "
          "from"}},
        {"two of them",
         [](json& j) {
             // The file says 3 and the warning says 3.0, because the message shows the value as it
             // was read into the field.
             j["range"] = 3;
             j["inputCtrConfig"]["dragOffset"] = {0, 1, 0};
         },
         {"GameConfig.range is 3.0", "GameConfig.inputCtrConfig.dragOffset is [0.0,1.0,0.0]"}},
    };
    for (const Case& c : cases) {
        json config = ValidConfig();
        c.edit(config);
        GameConfig::Clear();
        // Marks the end of the log before loading, so warnings from earlier cases are not counted
        // again.
        const eng::Log::Cursor from = eng::Log::End();
        Load(config);
        std::vector<std::string> warnings;
        for (const eng::LogLine& line : eng::Log::LinesSince(from))
            if (line.level == eng::LogLevel::Warning) warnings.push_back(line.text);
        // Has to be an ASSERT: the loop below indexes c.warnings by the number of warnings found
        // and would run past its end on a mismatch.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.what;
        for (size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << c.what << ": " << warnings[i];
            EXPECT_NE(warnings[i].find("GameConfig.json"), std::string::npos)
                << "names the file: " << warnings[i];
        }
    }
}
