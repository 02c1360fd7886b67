// The game in another language, driven through the simulator: the settings panel's language
// button cycles the setting and speaks it at once, closing the panel starts the game afresh in
// it; a stored choice speaks from the start, "auto" follows the system's; and the simulator's
// command line speaks English unless told, with an output that is the same in every language.
#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "tests/e2e/sim/RunSim.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using nlohmann::json;

// Starts sessions with a chosen stored language and list of system languages, and judges the
// result by the words on the labels. The setting is read back through the script's own settings
// output, and the session's restart count tells a relabelled panel from a game begun afresh. The
// command line is tested from outside, by comparing the whole output of separate runs.
class LanguageSim : public SimWorld {
protected:
    std::string StoredLanguage() {
        // A setting never stored gives an empty string, which keeps it apart from a stored "auto".
        const json s = json::parse(Do("settings"));
        return s.contains("language") ? s["language"].get<std::string>() : "";
    }
    void StartWith(const std::string& stored, std::vector<std::string> system) {
        // The choice has to be in the store before the session starts. An empty one is not
        // written, so the key stays absent.
        if (!stored.empty()) settings->SetText("language", stored);
        game::SessionOptions options = Options();
        options.systemLanguages = std::move(system);
        StartSession(options);
        Do("run 0.1");
    }
};

TEST_F(LanguageSim, TheButtonCyclesTheSettingAndTheGameSpeaksItOnceThePanelCloses) {
    Do("run 0.1");
    EXPECT_EQ(LabelOf("HUD/Hint/Words"), "Tap the lawn to speed up");
    Do("settings-open");
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/Language"), "Auto (English)");
    // The setting begins at auto, so six presses go once round and back to it. The last two go on
    // to Spanish, which leaves a changed language for the close below.
    const struct Step {
        const char* stored;
        const char* button;
        const char* title;
        const char* sound;
    } steps[] = {
        {"en", "English", "Settings", "Sound: On"},
        {"es", "Español", "Ajustes", "Sonido: Sí"},
        {"fr", "Français", "Réglages", "Son : oui"},
        {"de", "Deutsch", "Einstellungen", "Ton: An"},
        {"pt", "Português", "Configurações", "Som: Ligado"},
        {"auto", "Auto (English)", "Settings", "Sound: On"},
        {"en", "English", "Settings", "Sound: On"},
        {"es", "Español", "Ajustes", "Sonido: Sí"},
    };
    for (const Step& s : steps) {
        Do("toggle language");
        EXPECT_EQ(StoredLanguage(), s.stored);
        EXPECT_EQ(LabelOf("HUD/Settings/Panel/Language"), s.button);
        EXPECT_EQ(LabelOf("HUD/Settings/Panel/Title"), s.title) << "the panel speaks it at once";
        EXPECT_EQ(LabelOf("HUD/Settings/Panel/Sound"), s.sound);
    }
    // Eight changes and no restart yet: the panel's labels change within the running session.
    EXPECT_EQ(sim->session().restarts(), 0);
    Do("settings-close\nrun 0.1");
    EXPECT_EQ(sim->session().restarts(), 1) << "closing after a change starts the game afresh";
    EXPECT_EQ(LabelOf("HUD/Hint/Words"), "Toca el césped para acelerar");
    Do("settings-open");
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/Close"), "Cerrar");
    // Closing without a change does not start it again.
    Do("settings-close\nrun 0.1");
    // The count runs on over the session, so a second restart would show here as 2.
    EXPECT_EQ(sim->session().restarts(), 1);
}

TEST_F(LanguageSim, AStoredChoiceSpeaksFromTheStartAndAutoFollowsTheSystem) {
    // A stored "de" wins over a French system. Without a usable choice the system's list is
    // searched in order: zh-CN is not spoken, so pt-BR gives Portuguese, and the unknown "klingon"
    // is passed over for es-MX. Japanese alone falls back to English. Both spellings of a locale
    // occur, with an underscore and encoding or with a hyphen.
    const struct Case {
        const char* stored;
        std::vector<std::string> system;
        const char* hint;
    } cases[] = {
        {"de", {"fr_FR.UTF-8"}, "Tippe auf den Rasen für mehr Tempo"},
        {"auto", {"fr_FR.UTF-8"}, "Touche la pelouse pour accélérer"},
        {"", {"zh-CN", "pt-BR"}, "Toque no gramado para acelerar"},
        {"klingon", {"es-MX"}, "Toca el césped para acelerar"},
        {"", {"ja_JP.UTF-8"}, "Tap the lawn to speed up"},
    };
    for (const Case& c : cases) {
        // Without this the empty cases would inherit the choice of the case before, such as
        // "klingon" in the last one.
        settings->Clear();
        StartWith(c.stored, c.system);
        EXPECT_EQ(LabelOf("HUD/Hint/Words"), c.hint) << c.stored;
    }
}

TEST(LanguageCommandLine, EnglishUnlessToldAndTheOutputIsTheSameInEveryLanguage) {
    // The same seed and length are used in all three compared runs, so a difference in output can
    // only come from the language.
    const Result english = RunSim("--seed 3 --seconds 5");
    ASSERT_EQ(english.status, 0) << english.out;
    // The assignments stand in front of the command and so hold for this one run.
    const Result machine = mf::test::RunProgram("LANGUAGE=de LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 " +
                                                SimCommandLine("--seed 3 --seconds 5"));
    EXPECT_EQ(machine.out, english.out) << "the machine's language changes nothing";
    const Result german = RunSim("--seed 3 --seconds 5 --language de");
    EXPECT_EQ(german.status, 0) << german.out;
    EXPECT_EQ(german.out, english.out) << "no word reaches the state or the log";
    const Result bad = RunSim("--language xx --seconds 1");
    // An unknown language ends the run with status 2 and a message listing the accepted codes,
    // where a good run gives 0.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--language: 'xx' is not a language the game speaks; use en, es, fr, de or pt"),
              std::string::npos)
        << bad.out;
}

} // namespace
} // namespace sim::test
