// The designer's files gone wrong, as a designer or a damaged disk leaves them: each start ends
// with one error that names the file and the field, a non-zero status, and neither hangs on a
// file that is not a file nor runs out of memory first. Each case runs the simulator on its own
// copy of the assets, within 256 MiB of address space (or the case's own limit); a guard kills a
// run that hangs, so a hang fails the case instead of the whole test run.
#include "tests/common/RunProgram.h"
#include "tests/common/SourceTree.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces its address sanitizer with this macro, while Clang answers through __has_feature.
// The __has_feature calls sit in an #if of their own because a compiler without that feature test
// could not parse them in the #elif line.
#define MOWFORGE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MOWFORGE_SANITIZED 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A fresh copy of the designer's assets, removed again at the end of the case.
struct AssetsCopy {
    // The process id in the folder name keeps test processes running side by side apart, and the
    // case name keeps the cases of one process apart.
    fs::path root;
    explicit AssetsCopy(const std::string& name)
        : root(fs::temp_directory_path() / ("mowforge-bad-" + std::to_string(::getpid()) + "-" + name)) {
        // A killed run may have left a folder of this name, and the recursive copy below throws on
        // a file that already exists.
        fs::remove_all(root);
        fs::copy(mf::test::SourceAssetsDir(), root, fs::copy_options::recursive);
    }
    // The error_code overload matters here: the throwing remove_all would end the whole test
    // program if it failed inside a destructor. Links are removed as links, so a case that points
    // the configuration at a device leaves the device alone.
    ~AssetsCopy() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    json Read(const std::string& file) const { return json::parse(std::ifstream(root / file)); }
    // The keys come back in sorted order and each level is indented by one space, with a space
    // after each colon. NumberOverflow searches for exactly that form.
    void Write(const std::string& file, const json& j) const { std::ofstream(root / file) << j.dump(1); }
    // For content a json value cannot carry, such as a file of nothing but blanks: 17u << 20 of
    // them make the 17,825,792 bytes that FileOver16MiB expects in the error.
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream(root / file) << text;
    }
    /// Replaces `file` by what `make` puts at its path.
    void Replace(const std::string& file, const std::function<void(const fs::path&)>& make) const {
        // The path has to be free first: neither mkfifo nor a new link or folder can take the
        // place of an existing file.
        fs::remove(root / file);
        make(root / file);
    }
    /// Edits the fields of the first behaviour of `type` in the scene file.
    void EditBehaviour(const std::string& type, const std::function<void(json&)>& edit) const {
        // The search goes depth first, a node's own components before its children, and stops at
        // the first match. It reads only what stands in the scene file, so a behaviour inside a
        // referenced template is not found. With no match the scene is written back unedited, and
        // the case then fails for want of its error.
        json scene = Read("scenes/Main.json");
        // A std::function rather than a plain lambda, because the search has to call itself for
        // the children.
        std::function<bool(json&)> visit = [&](json& node) {
            if (node.contains("components"))
                for (json& c : node["components"])
                    if (c.value("type", "") == type) {
                        // The reference points into the parsed scene, so the edit is part of what
                        // is written back at the end.
                        edit(c["fields"]);
                        return true;
                    }
            if (node.contains("children"))
                for (json& child : node["children"])
                    if (visit(child)) return true;
            return false;
        };
        for (json& top : scene["objects"])
            if (visit(top)) break;
        Write("scenes/Main.json", scene);
    }
};

// One way to go wrong: spoil damages the copy before the run and args goes on the command line. A
// null spoil leaves the files whole, and the trouble then comes from args alone.
struct BadCase {
    const char* name;
    std::function<void(const AssetsCopy&)> spoil;
    std::string args;                   ///< more options for the simulator
    std::vector<std::string> fragments; ///< the error names these
    bool needsMemoryLimit = false;      ///< meaningful only within the address space below
    int memoryMiB = 256;                ///< the address space the run may take
};

void EditConfig(const AssetsCopy& a, const std::function<void(json&)>& edit) {
    json j = a.Read("GameConfig.json");
    edit(j);
    a.Write("GameConfig.json", j);
}

// Two limits guard the lawn. An offset of 0.005 gives 10 / 0.005 = 2,000 by 20 / 0.005 = 4,000, so
// 8,000,000 tufts, over the total. An offset of 0.0071 stays just under 4,000,000 on the same
// area, but 1 / 0.0071² is 19,837 tufts to a square unit, so only the density limit catches it.
// The --lawn 500,500 cases pass both limits and must fail later, when memory runs out.
const std::vector<BadCase>& Cases() {
    static const std::vector<BadCase> cases{
        // Sizes and counts.
        {"TinyGrassOffset",
         [](const AssetsCopy& a) { a.EditBehaviour("GrassManager", [](json& f) { f["offset"] = 0.005; }); },
         "",
         {"scenes/Main.json",
          "GrassManager.offset: 0.005 over a grassArea of 10 x 20 gives 8,000,000 tufts, more "
          "than the 4,000,000 a lawn may hold"}},
        {"DenseGrassOffset",
         [](const AssetsCopy& a) { a.EditBehaviour("GrassManager", [](json& f) { f["offset"] = 0.0071; }); },
         "",
         {"scenes/Main.json",
          "GrassManager.offset: 0.0071 packs 19,837 tufts into a square unit, more than the 64"}},
        {"HugeGrassArea",
         [](const AssetsCopy& a) {
             // The area alone is 10,000,000,000 square units, more than 32 bits can count, so a
             // product that wrapped round could slip under the limit.
             a.EditBehaviour("GrassManager", [](json& f) { f["grassArea"] = {100000, 100000}; });
         },
         "",
         {"scenes/Main.json", "GrassManager.offset", "more than the 4,000,000 a lawn may hold"}},
        {"HugeLawnOption", nullptr, "--lawn 10000,10000", {"lawn 10000,10000", "more than the 4,000,000"}},
        {"TemplatesCopiedTwelveDeep",
         [](const AssetsCopy& a) {
             // Deep1 has four leaves and each later template four copies of the one before, so a
             // template makes 1 + 4n objects where the previous one made n: 5, 21, 85 and so on.
             // Deep9 makes 349,525 and Deep10 1,398,101, which is why the error names Deep10
             // although the scene asks for Deep12. Small files thus stand for over 22 million
             // objects.
             for (int k = 1; k <= 12; ++k) {
                 json node = {{"name", "Deep" + std::to_string(k)}, {"children", json::array()}};
                 for (int i = 0; i < 4; ++i)
                     node["children"].push_back(
                         k == 1 ? json{{"name", "leaf"}}
                                : json{{"name", "copy"}, {"template", "Deep" + std::to_string(k - 1)}});
                 a.Write("templates/Deep" + std::to_string(k) + ".json", node);
             }
             json scene = a.Read("scenes/Main.json");
             // One reference is enough to set off the whole chain of copies.
             scene["objects"].push_back({{"name", "Deep"}, {"template", "Deep12"}});
             a.Write("scenes/Main.json", scene);
         },
         "",
         {"templates/Deep10.json", "more than the 1,000,000 objects a file may make"}},
        {"CylinderOfTwoBillionSegments",
         [](const AssetsCopy& a) {
             // Two billion still fits a signed 32-bit integer, so the number itself reads well and
             // only the range check can refuse it before a mesh of that size is built.
             a.EditBehaviour("MeshRenderer", [](json& f) {
                 f["shape"] = {{"primitive", "cylinder"}, {"segments", 2000000000}};
             });
         },
         "",
         {"scenes/Main.json", "MeshRenderer.shape.segments: 2000000000 is outside 3..256"}},
        {"CylinderOfNegativeSegments",
         [](const AssetsCopy& a) {
             // Read as unsigned, -3 would turn into a huge count; the message has to show the
             // number as the designer wrote it.
             a.EditBehaviour("MeshRenderer", [](json& f) {
                 f["shape"] = {{"primitive", "cylinder"}, {"segments", -3}};
             });
         },
         "",
         {"MeshRenderer.shape.segments: -3 is outside 3..256"}},
        {"FileOver16MiB",
         [](const AssetsCopy& a) { a.WriteText("GameConfig.json", std::string(17u << 20, ' ')); },
         "",
         {"GameConfig.json: 17825792 bytes, more than the 16 MiB an asset file may hold"}},
        {"LawnAtTheLimitWithoutTheMemory",
         nullptr,
         "--lawn 500,500",
         {"out of memory in GrassManager.Start", "std::bad_alloc"},
         true},
        // The more was built before memory ran out, the more there is to give back: the clean-up
        // is linear in it (it used to take minutes, freeing tuft by tuft).
        {"LawnAtTheLimitWithin300MiB",
         nullptr,
         "--lawn 500,500",
         {"out of memory in GrassManager.Start"},
         true,
         300},
        {"LawnAtTheLimitWithin600MiB",
         nullptr,
         "--lawn 500,500",
         {"out of memory in GrassManager.Start"},
         true,
         600},
        {"LawnAtTheLimitWithin900MiB",
         nullptr,
         "--lawn 500,500",
         {"out of memory in GrassManager.Start"},
         true,
         900},

        // Files that are not files.
        {"ConfigIsAFifo",
         [](const AssetsCopy& a) {
             // Opening a FIFO for reading waits until someone opens it for writing, which nobody
             // does here. The kind of file has to be found out before it is opened, or the run
             // hangs until the guard kills it.
             a.Replace("GameConfig.json", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); });
         },
         "",
         {"GameConfig.json: is a FIFO, not a file"}},
        {"TemplateIsAFifo",
         [](const AssetsCopy& a) {
             // The same trap one step later, in a template instead of the configuration.
             a.Replace("templates/GrassTuft.json", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); });
         },
         "",
         {"templates/GrassTuft.json: is a FIFO, not a file"}},
        {"ConfigLinksToDevZero",
         [](const AssetsCopy& a) {
             // The device never ends and reports a size of 0, so a limit on the reported file size
             // would not stop the read.
             a.Replace("GameConfig.json", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); });
         },
         "",
         {"GameConfig.json: links to /dev/zero, outside the assets folder"}},
        {"ConfigLinksToDevUrandom",
         [](const AssetsCopy& a) {
             a.Replace("GameConfig.json", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); });
         },
         "",
         {"GameConfig.json: links to /dev/urandom, outside the assets folder"}},
        {"ConfigLinksOutOfTheFolder",
         [](const AssetsCopy& a) {
             // The target lies beside the copy and its path begins with the copy's whole path, so
             // a plain comparison of leading characters would take it for a file inside the
             // folder.
             const fs::path outside = a.root.string() + "-outside.json";
             // The target is a good configuration, so its place is the only reason left to refuse
             // it.
             fs::copy_file(a.root / "GameConfig.json", outside, fs::copy_options::overwrite_existing);
             a.Replace("GameConfig.json", [&](const fs::path& p) { fs::create_symlink(outside, p); });
         },
         "",
         {"GameConfig.json: links to", "outside the assets folder"}},
        {"ConfigIsAFolder",
         [](const AssetsCopy& a) {
             a.Replace("GameConfig.json", [](const fs::path& p) { fs::create_directory(p); });
         },
         "",
         {"GameConfig.json: is a folder, not a file"}},

        // What is wrong, said as it is.
        {"ConfigHoldsNull",
         [](const AssetsCopy& a) { a.WriteText("GameConfig.json", "null"); },
         "",
         {"GameConfig.json: GameConfig: expected an object of the configuration's sections, found null"}},
        {"NumberOverflow",
         [](const AssetsCopy& a) {
             // The number goes in as text because a double ends near 1.8e308: a json value could
             // not hold 1e400 to write it out.
             json j = a.Read("GameConfig.json");
             std::string text = j.dump(1);
             const std::string key = "\"areaScale\": ";
             const size_t at = text.find(key) + key.size();
             // Only the number is replaced: it ends at the comma, or at the line's end when it is
             // the last entry of its section. From "areaScale": 1.5, the 1.5 goes and the comma
             // stays.
             text.replace(at, text.find_first_of(",\n", at) - at, "1e400");
             a.WriteText("GameConfig.json", text);
         },
         "",
         {"GameConfig.json: grassConfig.areaScale: ", "number overflow"}},
        {"MissingGrassConfig",
         [](const AssetsCopy& a) { EditConfig(a, [](json& j) { j.erase("grassConfig"); }); },
         "",
         {"GameConfig.json: GameConfig.grassConfig: missing"}},
        {"MissingMowerConfig",
         [](const AssetsCopy& a) { EditConfig(a, [](json& j) { j.erase("mowerConfig"); }); },
         "",
         {"GameConfig.json: GameConfig.mowerConfig: missing"}},
        {"EmptyBladeModels",
         [](const AssetsCopy& a) {
             // An empty list is reported with the same word as an absent one.
             EditConfig(a, [](json& j) { j["mowerConfig"]["daoPan"]["dataLis"] = json::array(); });
         },
         "",
         {"GameConfig.mowerConfig.daoPan.dataLis: missing"}},
        {"UnknownShader",
         [](const AssetsCopy& a) {
             json m = a.Read("materials/GrassTuft.json");
             m["shader"] = "grasss";
             a.Write("materials/GrassTuft.json", m);
         },
         "",
         {"materials/GrassTuft.json: shader: 'grasss' is not a shader"}},
        {"NegativeSpeed",
         [](const AssetsCopy& a) { EditConfig(a, [](json& j) { j["mowerConfig"]["speedScale"] = -1; }); },
         "",
         {"GameConfig.mowerConfig.speedScale: -1 is not a positive factor"}},
        {"NegativeGain",
         [](const AssetsCopy& a) {
             // The indices in the expected path count from 0, as they do here.
             EditConfig(a, [](json& j) { j["partEffectConfig"]["data"][0]["datas"][1] = -2; });
         },
         "",
         {"GameConfig.partEffectConfig.data[0].datas[1]: -2 is negative"}},
        {"NegativeEarning",
         [](const AssetsCopy& a) { EditConfig(a, [](json& j) { j["earnConfig"]["data"][2] = -5; }); },
         "",
         {"GameConfig.earnConfig.data[2]: -5 is negative"}},
        {"ZeroDuration",
         [](const AssetsCopy& a) { EditConfig(a, [](json& j) { j["dur"] = 0; }); },
         "",
         {"GameConfig.dur: 0 is not a positive duration"}},
        {"ZeroBoostDuration",
         [](const AssetsCopy& a) {
             EditConfig(a, [](json& j) { j["partEffectConfig"]["speedScaleDur"] = 0; });
         },
         "",
         {"GameConfig.partEffectConfig.speedScaleDur: 0 is not a positive duration"}},
        {"ZeroCutWidth",
         [](const AssetsCopy& a) {
             EditConfig(a, [](json& j) { j["mowerConfig"]["_weaponWidth"][1]["data"][3] = 0; });
         },
         "",
         {"GameConfig.mowerConfig._weaponWidth[1].data[3]: 0 is not a positive cut width"}},
    };
    return cases;
}

class BadData : public ::testing::TestWithParam<BadCase> {};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits. It also names the folder of the copy.
INSTANTIATE_TEST_SUITE_P(Files, BadData, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BadData, EndsTheStartWithItsNamedErrorAndANonZeroStatus) {
    const BadCase& c = GetParam();
#ifdef MOWFORGE_SANITIZED
    // A sanitizer reserves far more address space than the limit allows.
    if (c.needsMemoryLimit) GTEST_SKIP() << "runs only without a sanitizer";
    // The cases that stay are refused by a check rather than by lack of memory, so they hold
    // without a limit too.
    const std::string limit;
#else
    // ulimit counts in KiB, so 256 MiB becomes 262144. The shell sets it on itself, and the
    // programs it starts inherit it.
    const std::string limit = "ulimit -v " + std::to_string(c.memoryMiB * 1024) + "; ";
#endif
    AssetsCopy assets(c.name);
    // The damage has to be done between the copy and the run, since the simulator reads the files
    // at its start.
    if (c.spoil) c.spoil(assets);
    const std::string sim = (mf::test::BuildDir() / "apps/sim/mowforge-sim").string();
    // The guard: a run that has not ended after a minute is killed (status 137) and fails here.
    const mf::test::ProgramResult r =
        mf::test::RunProgram(limit + "exec timeout -s KILL 60 " + sim + " --assets " + assets.root.string() +
                             " " + c.args + " --seconds 1");
    // This stops the test at once, so a hang is reported as one and not as a wrong status.
    ASSERT_NE(r.status, 137) << "the run hung and was killed:\n" << r.out;
    // The run is asked for one second of play, so bad data that slips through ends with status 0
    // and fails here.
    EXPECT_EQ(r.status, 1) << r.out;
    // The fragments are looked for one by one; their order in the message does not matter.
    for (const std::string& f : c.fragments)
        EXPECT_NE(r.out.find(f), std::string::npos) << "expected '" << f << "' in:\n" << r.out;
    // The first line break after the program's name must be the last character of the output, so
    // nothing may follow the error line. Text before the name is allowed.
    EXPECT_EQ(r.out.find("\n", r.out.find("mowforge-sim: ")), r.out.size() - 1) << "one line:\n" << r.out;
}

} // namespace
