// The copies of the progress in the settings panel, on a device that offers them (a stand-in for
// the browser's page), driven through the pointer pipeline: "Save a copy" hands over the file and
// the code of what the store holds, "Load a copy" checks what comes back whole, asks first, and
// replaces the progress in one step; a refused copy or a "No" changes nothing.
#include "engine/settings/CopyExchange.h"
#include "engine/ui/TextLabel.h"
#include "game/data/ProgressCopy.h"
#include "game/data/StoredKeys.h"
#include "game/workshop/ProgressCopyCtr.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using nlohmann::json;

/// The page as the game sees it: what it was handed, what it was asked, the player's answer.
class PageExchange final : public eng::CopyExchange {
public:
    struct Offered {
        std::string fileName, fileText, code;
        eng::CopyExchangeWords words;
    };
    std::vector<Offered> offers;
    int asked = 0;
    std::optional<std::string> answer;
    eng::StoragePersistence kept = eng::StoragePersistence::Unknown;

    void Offer(const std::string& fileName, const std::string& fileText, const std::string& code,
               const eng::CopyExchangeWords& words) override {
        offers.push_back({fileName, fileText, code, words});
    }
    void Ask(const eng::CopyExchangeWords&) override { ++asked; }
    std::optional<std::string> TakeAnswer() override { return std::exchange(answer, std::nullopt); }
    eng::StoragePersistence persistence() const override { return kept; }
};

class CopySim : public SimWorld {
protected:
    void SetUp() override { StartWithPage(); }
    void StartWithPage() {
        game::SessionOptions options = Options();
        options.copyExchange = &page;
        StartSession(options);
    }
    json Settings() { return json::parse(Do("settings")); }
    void Tap(const char* target) {
        const auto p = sim->gestures().ScreenPointOf(target);
        ASSERT_TRUE(p) << target << " cannot be reached";
        sim->gestures().Tap(*p);
    }
    /// Opens the panel, asks for a copy and gives it `text`; the game reads it in its next frame.
    void Give(const std::string& text) {
        if (!State()["copy"].is_object()) Do("settings-open");
        Tap("load-copy");
        page.answer = text;
        Do("frames 1");
    }
    std::string Note() { return State()["copy"].value("note", ""); }

    PageExchange page;
};

/// A copy of another player's progress: levels, money, purchases and a workshop.
std::string OtherPlayersCopy() {
    eng::MemorySettingsStore other;
    other.SetInt("daopian", 3);
    other.SetInt("lunzi", 2);
    other.SetInt("Money", 12345);
    other.SetInt("buyTimes", 9);
    other.SetText("workshopGrid", R"({"slots":[[2,3],[0,-1],[5,1]]})");
    return game::CopyCode(game::TakeCopy(other));
}

TEST_F(CopySim, ADeviceWithoutCopiesShowsNoCopyButtonsAndNoNote) {
    StartSession(Options()); // the desktop and the simulator offer none
    Do("settings-open");
    for (const char* target : {"save-copy", "load-copy", "copy-yes", "copy-no"})
        EXPECT_FALSE(sim->gestures().ScreenPointOf(target)) << target;
    EXPECT_FALSE(State().contains("copy")) << "the state has no copy field there";
    // No gap where the copies would be: the reset follows the last switch as it follows the sound.
    eng::Scene& scene = sim->session().runtime().scene();
    const auto y = [&](const char* name) {
        return scene.Find(("HUD/Settings/Panel/" + std::string(name)).c_str())->transform().localPosition().y;
    };
    EXPECT_NEAR(y("LargeText") - y("Reset"), y("Sound") - y("Vibration"), 10.0f);
    EXPECT_NEAR(y("Reset") - y("Close"), y("Sound") - y("Vibration"), 10.0f);
}

TEST_F(CopySim, SaveHandsOverTheFileAndTheCodeOfTheStoredProgress) {
    Do("money 777\nlevel ZhiJia 2\nbuy\nrun 0.5");
    EXPECT_TRUE(State()["copy"].is_null()) << "the panel is closed";
    Do("settings-open");
    Tap("save-copy");
    ASSERT_EQ(page.offers.size(), 1u);
    const PageExchange::Offered& offer = page.offers[0];
    EXPECT_EQ(offer.fileName, "mowforge-copy.json");
    EXPECT_EQ(offer.words.copy, "Copy");
    EXPECT_EQ(offer.words.paste, "Or paste a code here");
    const game::ProgressCopy stored = game::TakeCopy(*settings);
    EXPECT_EQ(game::ReadCopy(offer.fileText), stored);
    EXPECT_EQ(game::ReadCopy(offer.code), stored);
    EXPECT_EQ(offer.code.rfind("MF1.", 0), 0u);
    const json file = json::parse(offer.fileText);
    EXPECT_EQ(file["progress"]["zhijia"], 2);
    EXPECT_FALSE(file["progress"].contains("Sound")) << "never the switches";
}

TEST_F(CopySim, TheNoteSaysWhetherTheDeviceKeepsTheProgress) {
    Do("settings-open");
    EXPECT_EQ(Note(), "Progress kept: ask the browser") << "before the device has said";
    page.kept = eng::StoragePersistence::Kept;
    Do("frames 1");
    EXPECT_EQ(Note(), "Progress kept: yes");
    page.kept = eng::StoragePersistence::MayBeCleared;
    Do("frames 1");
    EXPECT_EQ(Note(), "Progress kept: ask the browser");
}

TEST_F(CopySim, LoadingAsksFirstAndNoChangesNothing) {
    Do("money 50\nrun 0.5");
    Give(OtherPlayersCopy());
    EXPECT_EQ(page.asked, 1);
    const json asking = State()["copy"];
    EXPECT_EQ(asking["asking"], true);
    EXPECT_EQ(asking["note"], "Replace your progress with this copy?");
    EXPECT_FALSE(sim->gestures().ScreenPointOf("save-copy")) << "yes and no take the buttons' place";
    const json before = Settings();
    Tap("copy-no");
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(State()["copy"]["asking"], false);
    EXPECT_TRUE(sim->gestures().ScreenPointOf("load-copy"));

    // A panel closed on the question is a no as well.
    Give(OtherPlayersCopy());
    Do("settings-close\nsettings-open");
    EXPECT_EQ(State()["copy"]["asking"], false);
    EXPECT_EQ(Settings(), before);
}

TEST_F(CopySim, YesReplacesTheProgressInOneStepAndPlaysOnFromIt) {
    Do("money 5000\nlevel YinQing 2\nbuy\nsettings-open\ntoggle sound\nsettings-close\nrun 0.5");
    store.SetText("window", "540x1170"); // a key the game does not know stays
    Give(OtherPlayersCopy());
    const std::int64_t now = sim->session().clock().NowMs();
    Tap("copy-yes");
    Do("frames 2");
    const json s = State();
    EXPECT_EQ(s["money"], 12345);
    EXPECT_EQ(s["levels"]["DaoPian"], 3);
    EXPECT_EQ(s["levels"]["LunTai"], 2);
    EXPECT_EQ(s["levels"]["YinQing"], 0) << "a key the copy lacks starts afresh";
    EXPECT_EQ(s["buyTimes"], 9);
    EXPECT_EQ(s["slots"][0]["partType"], "ZhiJia");
    EXPECT_EQ(s["slots"][0]["lv"], 3);
    EXPECT_EQ(s["slots"][2]["partType"], "YinQing");
    EXPECT_TRUE(s["copy"].is_null()) << "the game starts afresh, the panel closed";
    EXPECT_EQ(s["sound"], false) << "the switches stay";
    const json keys = Settings();
    EXPECT_EQ(keys.value("window", ""), "540x1170");
    const std::int64_t loadedAt = std::stoll(keys.value("lastPlayed", "0"));
    EXPECT_GE(loadedAt, now);
    EXPECT_LE(loadedAt, now + 1000) << "the time of last play is the time of loading";
    EXPECT_TRUE(s["away"].is_null()) << "no time away is paid for a loaded copy";
}

TEST_F(CopySim, ARefusedCopySaysWhyAndChangesNothing) {
    const std::string good = OtherPlayersCopy();
    std::string damaged = good;
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"not a copy at all", "hello", "Not loaded: this is not a mowforge copy"},
        {"another game's file", R"({"game":"lawnmania","format":1,"progress":{}})",
         "Not loaded: this is not a mowforge copy"},
        {"a damaged code", damaged, "Not loaded: the code is damaged"},
        {"a level out of range", R"({"game":"mowforge","format":1,"progress":{"daopian":9}})",
         "Not loaded: "},
        {"empty", "", "Not loaded: it is empty"},
    };
    Do("money 321\nrun 0.5");
    const json before = Settings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Give(c.text);
        const json copy = State()["copy"];
        EXPECT_EQ(copy["asking"], false);
        EXPECT_EQ(copy["note"].get<std::string>().rfind(c.says, 0), 0u) << copy["note"];
        EXPECT_EQ(Settings(), before);
    }
    // The next good copy is asked about as any other.
    Give(good);
    EXPECT_EQ(State()["copy"]["asking"], true);
}

TEST_F(CopySim, TheCopyButtonsAreAFingerWideAndTheWordsReadableOnASmallPhone) {
    // 360 × 640 CSS pixels at a device pixel ratio of 3: 1920 pixels show the 2340 of the layout.
    sim->session().engine().screen().SetSize(1080, 1920);
    Do("frames 1\nsettings-open");
    Give(OtherPlayersCopy()); // yes and no show
    Tap("copy-no");
    for (const char* b : {"Save", "Load", "Yes", "No"}) {
        const eng::Vec2 size = CssSizeOf(("HUD/Settings/Panel/Copy/" + std::string(b)).c_str(), 1.0f / 3.0f);
        EXPECT_GE(size.x, 44.0f) << b;
        EXPECT_GE(size.y, 44.0f) << b;
    }
    const float cssPerLayoutPixel = 1920.0f / 2340.0f / 3.0f;
    for (const char* path : {"HUD/Settings/Panel/Copy/Save/Label", "HUD/Settings/Panel/Copy/Note"}) {
        const auto* label = sim->session().runtime().scene().Find(path)->GetComponent<eng::TextLabel>();
        EXPECT_GE(label->fontSize * cssPerLayoutPixel, 12.0f) << path;
    }
}

// As with a reset: a yes in the very frame a dropped part sets its level must not let the old
// game's landing write into the loaded copy. Every frame around the landing is tried.
TEST_F(CopySim, AYesInTheFrameAPartLandsLoadsTheCopyAsItIs) {
    const std::string drop = "money 5000\nbuy\ndrag 0 lawn";
    Do(drop);
    int landing = 0;
    const json unchanged = State()["levels"];
    while (State()["levels"] == unchanged) {
        ASSERT_LT(++landing, 600) << "the part never landed";
        Do("frames 1");
    }
    const std::string copy = OtherPlayersCopy();
    // The panel's tap, the load's, the answer's frame and the yes take a frame each: the yes
    // comes `spent` frames after the wait.
    const int spent = 4;
    for (int before = std::max(0, landing - spent - 4); before <= landing - spent + 1; ++before) {
        SCOPED_TRACE("yes " + std::to_string(before + spent) + " frames after the drop, landing after " +
                     std::to_string(landing));
        store.Clear();
        StartWithPage();
        Do(drop + "\nframes " + std::to_string(before) + "\nsettings-open");
        Tap("load-copy");
        page.answer = copy;
        Do("frames 1");
        Tap("copy-yes");
        Do("frames 2");
        const json levels = State()["levels"];
        EXPECT_EQ(levels, json::parse(R"({"DaoPian":3,"LunTai":2,"TuiJinQi":0,"YinQing":0,"ZhiJia":0})"));
    }
}

} // namespace
} // namespace sim::test
