// Every word of every language fits where it shows: each text the game writes, with the widest
// numbers it can carry, laid out with the shipped font at its label's size, stays inside its
// button or panel (or, for the words that float over the lawn, inside the narrowest screen the
// overlay is laid out on: 1080 reference pixels, a 1080 × 2340 phone; a 360 × 640 one is wider).
// Boxes and sizes are read from the designer's scene, so a change of the layout is measured too.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/SpriteSheet.h"
#include "engine/render/gl/TextMesher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/GuardedSettingsStore.h"
#include "engine/ui/TextLabel.h"
#include "game/data/AwayRules.h"
#include "game/data/GoalRules.h"
#include "game/data/Languages.h"
#include "game/data/SaveCtr.h"
#include "game/data/StoredKeys.h"
#include "game/data/Words.h"
#include "game/workshop/GoalView.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/LargeText.h"
#include "game/workshop/NewLawnCtr.h"
#include "game/workshop/ProgressCopyCtr.h"
#include "game/workshop/RefusalView.h"
#include "game/workshop/SaveNoticeView.h"
#include "game/workshop/SettingsPanel.h"
#include "game/workshop/WelcomeBack.h"
#include "tests/support/TestGame.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::Text;

constexpr float kScreenWidth = 1080.0f; // the narrowest overlay, in reference pixels
constexpr float kMargin = 16.0f;        // kept clear inside a box on each side
constexpr float kRounding = 0.01f;      // of the measure, in pixels
// Added once to a floating text's width, so it covers both sides together. Such a text may measure
// at most 1080 - 2 * 16 - 60 = 988 reference pixels.
constexpr float kFloatPadding = 60.0f;
// The screen's height sets this limit: 2340 reference pixels over 640 CSS pixels is about 3.66 to
// one, and 12 times that is 43.9, rounded up to 44.
constexpr float kSmallestText = 44.0f; // reference pixels: 12 CSS pixels on a 360 x 640 phone  // the
                                       // floating words' backdrop around them (hint, refusal)

std::string FontPath() {
    // The build's own copy of the font wins, but only if the file is really there. The system path
    // is returned unchecked, so SetUp tests that it exists before loading.
    if (const char* bin = std::getenv("MOWFORGE_BINARY_DIR")) {
        const auto p = std::filesystem::path(bin) / "assets/fonts/DejaVuSans.ttf";
        if (std::filesystem::exists(p)) return p.string();
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Crosses every listed kind with every listed part and two targets, 60 texts in all, without
// asking which pairs the game offers. A new goal kind or part has to be added to these lists to be
// measured.
std::vector<std::string> GoalBarTexts() {
    std::vector<std::string> texts;
    using K = game::GoalKind;
    using P = game::PartType;
    for (K kind : {K::Buy, K::Merge, K::Earn, K::Upgrade, K::Level})
        for (P part : {P::None, P::DaoPian, P::ZhiJia, P::LunTai, P::TuiJinQi, P::YinQing})
            // The widest a target reads: three digits of a count, or a short amount to earn.
            for (std::int32_t target : {1, kind == K::Earn ? 999999 : 999}) {
                // Both passes of the target loop end up at 4 here, so a level goal reads 3 of 4
                // and is simply measured twice. The change touches only this pass's copy of the
                // target.
                if (kind == K::Level) target = 4;
                const game::GoalWords said = game::GoalWordsOf(game::Goal{"", kind, part, target, 0});
                // One short of the target is the longest progress an unfinished goal can show: 998
                // of 999, or 999998 of 999999 for money.
                texts.push_back(game::GoalView::Words(Text(said.key, {{"n", said.n}}), target - 1, target));
            }
    return texts;
}

// An offer with long numbers in it: 23 hours 59 minutes away gives two digits for both hours and
// minutes, and the amount has six digits before it is shortened. The two offers measured differ
// only in `capped`.
game::AwayOffer Offer(bool capped) {
    game::AwayOffer offer;
    offer.outcome = game::AwayOutcome::Offer;
    offer.seconds = 23 * 3600.0 + 59 * 60.0;
    offer.amount = 999999;
    offer.capped = capped;
    return offer;
}

// Collects the button's words in two passes: first with each language as the saved setting and in
// use, then with the setting on auto while only the language in use varies. It changes the
// session's state as it goes, so it must run after SetUp has started one, and it leaves the
// setting on auto.
std::vector<std::string> LanguageButtonTexts() {
    std::vector<std::string> texts;
    // Kept as a string of its own, so the UseLanguage calls below cannot alter what is put back at
    // the end.
    const std::string here = game::CurrentLanguage();
    for (std::string_view setting : game::kLanguages) {
        game::SaveCtr::Instance()->Set(game::SaveKeys::kLanguage, setting);
        game::UseLanguage(setting);
        texts.push_back(game::SettingsPanel::LanguageWords());
    }
    game::SaveCtr::Instance()->Set(game::SaveKeys::kLanguage, game::kAutoLanguage);
    for (std::string_view code : game::kLanguages) {
        game::UseLanguage(code);
        texts.push_back(game::SettingsPanel::LanguageWords());
    }
    // Without this, the places after the language button would be measured in the last language of
    // the list, while their failure messages name the test's own.
    game::UseLanguage(here);
    return texts;
}

// One label to measure, the box it must stay in and the texts it can show. The paths are looked up
// in the scene anew by each test, so a renamed object makes the test fail rather than pass
// unmeasured.
struct Place {
    const char* what;
    const char* label; ///< the label's object
    const char* box;   ///< the object whose box holds it; nullptr: the screen's width
    // A function and not a ready list, because the words depend on the language in use at the
    // moment they are asked for.
    std::function<std::vector<std::string>()> texts;
};

const std::vector<Place>& Places() {
    using game::Hint;
    // Built once and shared by all readings. That works because the entries hold paths and
    // functions; finished strings here would stay in the language of the first test that ran.
    static const std::vector<Place> places = {
        {"settings title", "HUD/Settings/Panel/Title", "HUD/Settings/Panel/Card",
         [] { return std::vector{Text("settings.title")}; }},
        {"sound switch", "HUD/Settings/Panel/Sound/Label", "HUD/Settings/Panel/Sound",
         [] {
             return std::vector{Text("settings.soundOn"), Text("settings.soundOff")};
         }},
        {"large text switch", "HUD/Settings/Panel/LargeText/Label", "HUD/Settings/Panel/LargeText",
         [] {
             return std::vector{Text("settings.largeTextOn"), Text("settings.largeTextOff")};
         }},
        {"vibration switch", "HUD/Settings/Panel/Vibration/Label", "HUD/Settings/Panel/Vibration",
         [] {
             return std::vector{Text("settings.vibrationOn"), Text("settings.vibrationOff")};
         }},
        {"reset", "HUD/Settings/Panel/Reset/Label", "HUD/Settings/Panel/Reset",
         [] {
             return std::vector{Text("settings.reset"), Text("settings.sure")};
         }},
        {"close", "HUD/Settings/Panel/Close/Label", "HUD/Settings/Panel/Close",
         [] { return std::vector{Text("settings.close")}; }},
        {"language button", "HUD/Settings/Panel/Language/Label", "HUD/Settings/Panel/Language",
         LanguageButtonTexts},
        {"buy button", "HUD/BuyButton/Price", "HUD/BuyButton",
         [] {
             return std::vector{Text("buy.full"), Text("buy.allMax")};
         }},
        {"goal bar", "HUD/Goal/Bar/Words", "HUD/Goal/Bar/Backdrop", GoalBarTexts},
        {"goal collect", "HUD/Goal/Collect/Label", "HUD/Goal/Collect",
         [] { return std::vector{game::GoalView::CollectWords(999999)}; }},
        {"welcome title", "HUD/WelcomeBack/Panel/Title", "HUD/WelcomeBack/Panel/Card",
         [] { return std::vector{Text("welcome.title")}; }},
        {"welcome words", "HUD/WelcomeBack/Panel/Words", "HUD/WelcomeBack/Panel/Card",
         [] {
             return std::vector{game::WelcomeBack::Words(Offer(false)),
                                game::WelcomeBack::Words(Offer(true))};
         }},
        {"welcome collect", "HUD/WelcomeBack/Panel/Collect/Label", "HUD/WelcomeBack/Panel/Collect",
         [] { return std::vector{game::WelcomeBack::CollectWords(999999)}; }},
        {"new lawn", "HUD/NewLawn/Button/Label", "HUD/NewLawn/Button",
         [] {
             return std::vector{Text(game::NewLawnCtr::kNewLawnKey), Text(game::NewLawnCtr::kSureKey)};
         }},
        {"lawn number", "HUD/NewLawn/Lawn/Text", "HUD/NewLawn/Lawn/Backdrop",
         [] { return std::vector{game::NewLawnCtr::LawnWords(99)}; }},
        {"levels strip", "HUD/Levels/DaoPian/Label", "HUD/Levels/DaoPian/Backdrop",
         [] {
             return std::vector{Text("level.label", {{"level", "4"}})};
         }},
        {"save notice", "HUD/SaveNotice/Text", "HUD/SaveNotice/Backdrop",
         [] {
             // The message starts with the store's own head constant, so this entry follows along
             // if the head is reworded. The rest is only a minimal detail after it.
             return std::vector{
                 game::SaveNoticeView::Shown(std::string(eng::GuardedSettingsStore::kNoticeHead) + ": x")};
         }},
        {"save a copy", "HUD/Settings/Panel/Copy/Save/Label", "HUD/Settings/Panel/Copy/Save",
         [] { return std::vector{Text(game::ProgressCopyCtr::kSaveCopy)}; }},
        {"load a copy", "HUD/Settings/Panel/Copy/Load/Label", "HUD/Settings/Panel/Copy/Load",
         [] { return std::vector{Text(game::ProgressCopyCtr::kLoadCopy)}; }},
        {"yes", "HUD/Settings/Panel/Copy/Yes/Label", "HUD/Settings/Panel/Copy/Yes",
         [] { return std::vector{Text(game::ProgressCopyCtr::kYes)}; }},
        {"no", "HUD/Settings/Panel/Copy/No/Label", "HUD/Settings/Panel/Copy/No",
         [] { return std::vector{Text(game::ProgressCopyCtr::kNo)}; }},
        {"hints", "HUD/Hint/Words", nullptr,
         [] {
             return std::vector{game::HintCtr::WordsOf(Hint::Tap), game::HintCtr::WordsOf(Hint::Buy),
                                game::HintCtr::WordsOf(Hint::Upgrade), game::HintCtr::WordsOf(Hint::Merge)};
         }},
        {"refusals", "HUD/Refusal/Words", nullptr,
         [] {
             return std::vector{game::RefusalView::TopLevel(), game::RefusalView::OnlyEqual(),
                                game::RefusalView::LevelAlready(4)};
         }},
        {"boost", "HUD/BoostView/Words", nullptr, [] { return std::vector{Text("boost.words")}; }},
    };
    return places;
}

// One run of the tests: a language at a text size.
struct Reading {
    std::string_view language;
    float textScale; ///< 1, or the "Large text" switch's
};

// Each test gets its own session, so probes added to the scene and settings changed while
// measuring do not reach the next reading.
class WordsFit : public ::testing::TestWithParam<Reading> {
protected:
    void SetUp() override {
        // A machine without the font skips, since widths measured with another font would say
        // nothing about the shipped one.
        if (!std::filesystem::exists(FontPath())) GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core)";
        ASSERT_TRUE(font.Load(FontPath(), 48.0f)) << font.error();
        game.StartSession(game.Options());
        // Comes after the session has started, so that the test's language is the last one set.
        game::UseLanguage(GetParam().language);
    }
    eng::Scene& scene() { return game.sim->session().runtime().scene(); }
    // Throws on a missing path, which GoogleTest reports as a failure of the test, so callers can
    // use the reference without a check.
    eng::Object& Find(const char* path) {
        eng::Object* o = scene().Find(path);
        if (!o) throw std::runtime_error(std::string("the scene has no ") + path);
        return *o;
    }
    /// The box's left and right edges in reference pixels.
    std::pair<float, float> Edges(const char* path) {
        // The box is taken as centred on its object and unrotated. A shape 400 wide at world scale
        // 1.5 and x = 100 has half = 300 and reaches from -200 to 400.
        eng::Object& o = Find(path);
        const auto* mesh = o.GetComponent<eng::MeshRenderer>();
        if (!mesh) throw std::runtime_error(std::string(path) + " draws no box");
        const float half = 0.5f * mesh->shape->size.x * o.transform().lossyScale().x;
        const float x = o.transform().position().x;
        return {x - half, x + half};
    }

    mf::test::TestGame game;
    eng::FontAtlas font;
    eng::SpriteSheet sprites = eng::SpriteSheet::MakeDefault();
    // Built from `font` and `sprites`, so it has to stay declared below them: members are
    // initialised in the order they are declared.
    eng::TextMesher mesher{font, sprites};
};

TEST_P(WordsFit, EveryTextStaysInsideItsBox) {
    // Starts above any real size, so the first text measured replaces it. It serves only the line
    // printed at the end.
    float smallest = 1e9f;
    for (const Place& place : Places()) {
        eng::Object& labelObject = Find(place.label);
        auto* shown = labelObject.GetComponent<eng::TextLabel>();
        // A missing label ends this reading's test at once, whereas the EXPECT checks below let it
        // go on and list every text that does not fit.
        ASSERT_NE(shown, nullptr) << place.label;
        const float scale = labelObject.transform().lossyScale().x;
        // A label of the same size, alignment and widest width to measure with, so the scene's
        // stays as it is. A text wider than the label's maxWidth is drawn smaller.
        eng::TextLabel& probe = scene().Create("Probe").AddComponent<eng::TextLabel>();
        probe.fontSize = shown->fontSize;
        probe.alignment = shown->alignment;
        probe.maxWidth = shown->maxWidth;
        const float anchor = labelObject.transform().position().x;
        for (const std::string& text : place.texts()) {
            probe.SetText(text);
            // Measure answers in the label's own units; the world scale turns them into the
            // reference pixels that the anchor and the box edges use.
            const float width = mesher.Measure(probe, GetParam().textScale).x * scale;
            // The same text measured again with maxWidth left unset, to learn how far the limit
            // shrank it. At font size 60 and both scales 1, a text 500 wide held to 400 is drawn
            // at 60 * 400 / 500 = 48, which passes; held to 350 it is drawn at 42 and fails. An
            // empty text has no width to divide by and counts as unshrunk.
            const float full = [&] {
                eng::TextLabel& wide = scene().Create("Wide").AddComponent<eng::TextLabel>();
                wide.fontSize = shown->fontSize;
                wide.SetText(text);
                return mesher.Measure(wide, GetParam().textScale).x * scale;
            }();
            // The size the letters are drawn at, which a small phone shows at 12 CSS pixels or
            // more (44 of the 2340 reference pixels) however much a long word shrinks its line.
            const float drawn =
                shown->fontSize * scale * GetParam().textScale * (full > 0.0f ? width / full : 1.0f);
            smallest = std::min(smallest, drawn);
            EXPECT_GE(drawn, kSmallestText) << GetParam().language << " " << place.what << ": \"" << text
                                            << "\" drawn at " << drawn << " px";
            // Floating words have no box, so only their width with the padding is compared with
            // the screen's; where they stand is not looked at.
            if (!place.box) {
                EXPECT_LE(width + kFloatPadding, kScreenWidth - 2 * kMargin)
                    << GetParam().language << " " << place.what << ": \"" << text << "\" is " << width
                    << " px wide";
                continue;
            }
            // Where the text lies around its anchor by the label's alignment.
            const float left = shown->alignment == eng::TextAlignment::Left    ? anchor
                               : shown->alignment == eng::TextAlignment::Right ? anchor - width
                                                                               : anchor - 0.5f * width;
            // A centred text 300 wide at anchor 100 runs from -50 to 250. In a box from -80 to 280
            // it must stay between -64 and 264, so it fits. An off-centre label can fail on one
            // side even when the box is wide enough.
            const auto [boxLeft, boxRight] = Edges(place.box);
            EXPECT_GE(left, boxLeft + kMargin - kRounding)
                << GetParam().language << " " << place.what << ": \"" << text << "\" (" << width << " px) in "
                << boxRight - boxLeft << " px";
            EXPECT_LE(left + width, boxRight - kMargin + kRounding)
                << GetParam().language << " " << place.what << ": \"" << text << "\" (" << width << " px) in "
                << boxRight - boxLeft << " px";
        }
    }
    std::cout << "[ words ] " << GetParam().language << ": smallest text " << smallest << " reference px\n";
}

// Reads the language's whole string table instead of the texts in Places, so words that no place
// lists are checked too. Each text is decoded from UTF-8 by hand, one code point at a time.
TEST_P(WordsFit, EveryLetterIsInTheFont) {
    const game::StringTable table =
        game::ReadStringTable(*game.sim->session().runtime().Service<eng::AssetStore>(), GetParam().language);
    for (const auto& [key, text] : table.entries()) {
        // No step in the loop's head: `i` moves on by the length of the letter just read, one byte
        // or two.
        for (size_t i = 0; i < text.size();) {
            // Plain char may be signed, and a byte such as 0xC3 would then be negative and miss
            // the range checks below.
            const auto c = static_cast<unsigned char>(text[i]);
            std::uint32_t cp = c;
            size_t n = 1;
            // A two-byte letter: five bits from the first byte, six from the second. The bytes C3
            // A9 give (3 << 6) | 0x29 = 0xE9, and the largest result is 0x7FF. The length check
            // keeps the read of the second byte inside the text.
            if (c >= 0xC0 && c < 0xE0 && i + 1 < text.size()) {
                cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
                n = 2;
            } else if (c >= 0xE0) {
                ADD_FAILURE() << GetParam().language << " " << key
                              << ": a letter past U+07FF, which the font's atlas lacks";
                // Leaves only this text, so it reports one failure and the next key is still
                // checked.
                break;
            }
            // A line break only starts a new line and needs no glyph.
            if (cp != '\n') {
                EXPECT_NE(font.Find(cp), nullptr)
                    << GetParam().language << " " << key << ": U+" << std::hex << cp;
            }
            i += n;
        }
    }
}

// Two readings for each language, at normal and at large size, so a language added to
// game::kLanguages is tested without a change here.
std::vector<Reading> Readings() {
    std::vector<Reading> all;
    for (std::string_view code : game::kLanguages)
        for (float scale : {1.0f, game::kLargeTextScale})
            all.push_back({code, scale});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Languages, WordsFit, ::testing::ValuesIn(Readings()),
                         [](const ::testing::TestParamInfo<Reading>& info) {
                             // GoogleTest needs each name to be unique and made of letters, digits
                             // and underscores. The suffix keeps a language's two readings apart,
                             // which relies on kLargeTextScale being above 1.
                             return std::string(info.param.language) +
                                    (info.param.textScale > 1.0f ? "Large" : "");
                         });

} // namespace
