// What a player with poor eyesight sees, measured from the drawn pictures of a small phone and a
// Pixel 7: every text stands out 4.5:1 or more from the pixels right around it (or from its
// outline), and every icon (the parts' art on its square in the slots and the levels strip, the
// coin, the gear, the trashcan, the switches' knobs on their tracks) 3:1 or more. MOWFORGE_PRINT_CONTRAST=1
// prints the lowest of each per phone.
#include "engine/ui/TextLabel.h"
#include "tests/e2e/render/Contrast.h"
#include "tests/e2e/render/ScreenAudit.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace render::test {
namespace {

constexpr PhoneProfile kPhones[] = {{"small", 720, 1280, 2.0}, {"pixel7", 1082, 2402, 2.625}};

const StoredInts kLevel2 = AllPartsAt(2);
const StoredInts kLevel4 = AllPartsAt(4);

// The first-time hints learned: the hand would stand over the slots a screen looks at.
const StoredInts kLearned = {{"hintTap", 1}, {"hintBuy", 1}, {"hintUpgrade", 1}, {"hintMerge", 1}};

const GameScreen kScreens[] = {
    {"FreshStart", {}, "frames 10"},
    {"Earning", kLevel2, "money 40\nrun 3"},
    {"BladesBracketsTyres", kLearned, "fill-line 0 blade\nfill-line 1 bracket\nfill-line 2 tyre\nframes 4"},
    {"ThrustersEngines", kLearned, "fill-line 0 thruster\nfill-line 1 engine\nframes 4"},
    {"FullGrid", kLevel2, "fill-all 3\nmoney 100000\nframes 2"},
    {"RefusedDrop", kLevel2, "money 1000\nbuy\nframes 2\ndrag 0 lawn\nframes 4"},
    {"SettingsOff", {}, "settings-open\nframes 2"},
    {"SettingsOn", {{"Haptic", 1}, {"largeText", 1}}, "settings-open\nframes 2"},
    {"AllMax", kLevel4, "frames 10"},
};

constexpr double kTextRatio = 4.5;
constexpr double kIconRatio = 3.0;

class ContrastRender : public GameRender, public ::testing::WithParamInterface<PhoneProfile> {
protected:
    ContrastRender() {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
    }
    /// About two CSS pixels of the picture.
    int Ring() const { return std::max(2, static_cast<int>(std::lround(2.0 * GetParam().pixelRatio))); }
    void Show(const GameScreen& s) {
        testGame.store.Clear(); // each screen from a fresh store
        for (const auto& [key, value] : s.store)
            testGame.store.SetInt(key, value);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        Do(s.lines);
        ASSERT_NO_FATAL_FAILURE(Draw());
    }
    /// The path of the open modal panel whose shade dims everything else, or "" when none is open.
    std::string OpenModal() {
        for (const char* path : {"HUD/Settings/Panel", "HUD/WelcomeBack/Panel"})
            if (Find(path).activeInHierarchy()) return path;
        return "";
    }
    /// Whether the player reads what lies at `path` now: not behind an open modal's shade.
    bool InSight(const std::string& path) {
        const std::string modal = OpenModal();
        return modal.empty() || path.rfind(modal, 0) == 0;
    }
    /// An icon shown, and the square it is drawn on (none: what lies around it).
    struct ShownIcon {
        std::string path;
        PixelBox box;
        std::optional<PixelBox> ground;
    };
    /// The icons shown: each part art's Icon on its square (in a slot, carried or in the levels
    /// strip), the coin, the gear and the closed trashcan, and each switch's knob on its track.
    std::vector<ShownIcon> Icons() {
        std::vector<ShownIcon> icons;
        const auto add = [&](const eng::Object& o, std::optional<PixelBox> ground) {
            const PixelBox b = ScreenBounds(o);
            if (OnScreen(b, screenWidth, screenHeight)) icons.push_back({PathOf(o), b, ground});
        };
        for (const eng::Renderer* r : scene().FindObjectsOfType<eng::Renderer>()) {
            const eng::Transform* art = r->transform().parent();
            if (!art || r->object().name() != "Back" || art->object().name().rfind("Art_", 0) != 0) continue;
            const eng::Transform* icon = art->Find("Icon");
            if (r->IsDrawn() && icon && icon->object().activeInHierarchy())
                add(icon->object(), ScreenBounds(r->object()));
        }
        for (const char* path : {"HUD/Money/Pulse/Coin", "HUD/Settings/Gear/Teeth",
                                 "MainCamera/UI/WorkshopPanel/TrashCan/Closed"}) {
            eng::Object& o = Find(path);
            if (o.activeInHierarchy()) add(o, std::nullopt);
        }
        for (const char* sw : {"Sound", "Vibration", "LargeText"}) {
            eng::Object* knob =
                scene().Find(("HUD/Settings/Panel/" + std::string(sw) + "/Switch/Knob").c_str());
            if (knob && knob->activeInHierarchy()) {
                const eng::Renderer* track =
                    knob->transform().parent()->object().GetComponent<eng::Renderer>();
                add(*knob, track ? std::optional<PixelBox>(DrawnBox(*track, CameraFor(track->object())))
                                 : std::nullopt);
            }
        }
        return icons;
    }
};

TEST_P(ContrastRender, EveryTextAndIconStandsOutFromWhatIsAroundIt) {
    Contrast lowestText{1e9}, lowestIcon{1e9};
    std::string lowestTextAt, lowestIconAt;
    for (const GameScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(Show(s));
        for (const ShownText& t : ShownTexts(scene(), view->renderer(), screenWidth, screenHeight, 0.0f)) {
            if (t.box.x0 < 0 || t.box.y0 < 0 || t.box.x1 >= screenWidth || t.box.y1 >= screenHeight) continue;
            if (!InSight(t.path)) continue;
            const bool outlined =
                t.label->outlineWidth > 0.0f || dynamic_cast<const eng::TextLabel*>(t.label) == nullptr;
            const Contrast c = TextContrast(picture, t.box, Ring(), outlined);
            EXPECT_GE(c.ratio, kTextRatio)
                << t.path << " \"" << t.label->text() << "\": luminance " << c.own << " against " << c.around;
            if (c.ratio < lowestText.ratio)
                lowestText = c,
                lowestTextAt = std::string(s.name) + " " + t.path + " \"" + t.label->text() + "\"";
        }
        for (const ShownIcon& icon : Icons()) {
            const std::string& path = icon.path;
            if (!InSight(path)) continue;
            const Contrast c = IconContrast(picture, icon.box, Ring(), icon.ground ? &*icon.ground : nullptr);
            EXPECT_GE(c.ratio, kIconRatio) << path << ": luminance " << c.own << " against " << c.around;
            if (c.ratio < lowestIcon.ratio) lowestIcon = c, lowestIconAt = std::string(s.name) + " " + path;
        }
    }
    if (std::getenv("MOWFORGE_PRINT_CONTRAST"))
        std::printf("%s: lowest text contrast %.2f:1 (%s), lowest icon contrast %.2f:1 (%s)\n",
                    GetParam().name, lowestText.ratio, lowestTextAt.c_str(), lowestIcon.ratio,
                    lowestIconAt.c_str());
}

std::string PhoneName(const ::testing::TestParamInfo<PhoneProfile>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Phones, ContrastRender, ::testing::ValuesIn(kPhones), PhoneName);

} // namespace
} // namespace render::test
