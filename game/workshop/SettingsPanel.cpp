/*
 * Connects the panel's buttons to the settings and redraws them from the current state: each
 * toggle changes its setting and then calls Refresh, which reads everything back. Open saves the
 * time scale and sets it to zero, and Close or OnDestroy puts it back. The reset confirmation is a
 * deadline in unscaled time, armed by PressReset and expired by Update. A language change only
 * raises a flag, which Close turns into a restart request.
 */
#include "game/workshop/SettingsPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Languages.h"
#include "game/data/ProgressReset.h"
#include "game/data/SaveCtr.h"
#include "game/data/StoredKeys.h"
#include "game/data/TextKey.h"
#include "game/data/Words.h"
#include "game/feedback/Feedback.h"
#include "game/workshop/LargeText.h"

#include <exception>
#include <new>
#include <utility>

namespace game {

namespace {

eng::Button* ButtonOf(eng::ObjectRef& o) {
    return o ? o->GetComponent<eng::Button>() : nullptr;
}

} // namespace

void SettingsPanel::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "gear", gear);
    eng::Field(v, "panel", panel);
    eng::Field(v, "soundButton", soundButton);
    eng::Field(v, "vibrationButton", vibrationButton);
    eng::Field(v, "largeTextButton", largeTextButton);
    eng::Field(v, "resetButton", resetButton);
    eng::Field(v, "closeButton", closeButton);
    eng::Field(v, "switchOnColor", switchOnColor);
    eng::Field(v, "switchOffColor", switchOffColor);
    eng::Field(v, "knobTravel", knobTravel);
    eng::Field(v, "languageButton", languageButton);
}

void SettingsPanel::Listen(eng::ObjectRef& button, void (SettingsPanel::*action)()) {
    // The second argument tags the listener with this panel, so that OnDestroy can take it off
    // again with RemoveAll(this); the lambda must not outlive the panel it captures.
    if (eng::Button* b = ButtonOf(button)) b->onClick.Add([this, action] { (this->*action)(); }, this);
}

void SettingsPanel::Start() {
    Listen(gear, &SettingsPanel::Open);
    Listen(closeButton, &SettingsPanel::Close);
    Listen(soundButton, &SettingsPanel::ToggleSound);
    Listen(vibrationButton, &SettingsPanel::ToggleVibration);
    Listen(largeTextButton, &SettingsPanel::ToggleLargeText);
    Listen(resetButton, &SettingsPanel::PressReset);
    Listen(languageButton, &SettingsPanel::CycleLanguage);
    // Hidden directly, not through Close, which would write _pausedScale to the time scale before
    // Open has saved anything in it.
    if (panel) panel->SetActive(false);
    ApplyLargeText(scene().runtime());
    Refresh();
}

void SettingsPanel::OnDestroy() {
    for (eng::ObjectRef* o : {&gear, &closeButton, &soundButton, &vibrationButton, &largeTextButton,
                              &resetButton, &languageButton})
        if (eng::Button* b = ButtonOf(*o)) b->onClick.RemoveAll(this);
    // A scene that ends with the panel open must not leave the next one standing still.
    if (isOpen()) scene().runtime().time().timeScale = _pausedScale;
}

bool SettingsPanel::isOpen() const {
    return panel && panel->activeSelf();
}

void SettingsPanel::Open() {
    // The isOpen check protects _pausedScale: a second Open would save the zero set by the first,
    // and Close would then leave the game standing still.
    if (!panel || isOpen()) return;
    eng::Time& time = scene().runtime().time();
    _pausedScale = time.timeScale;
    time.timeScale = 0.0f;
    panel->SetActive(true);
    if (gear) gear->SetActive(false);
    _confirmUntil = -1.0;
    Refresh();
}

// Returns early when closed, so a stray call cannot overwrite the time scale. The language flag is
// read and cleared in one go, so one change asks for one restart.
void SettingsPanel::Close() {
    if (!isOpen()) return;
    panel->SetActive(false);
    if (gear) gear->SetActive(true);
    scene().runtime().time().timeScale = _pausedScale;
    _confirmUntil = -1.0;
    Refresh();
    // Every view says its words again in the new language.
    if (std::exchange(_languageChanged, false)) scene().runtime().RequestRestart();
}

void SettingsPanel::ToggleSound() {
    if (Feedback* f = Feedback::Current()) f->SetSoundOn(!f->soundOn());
    Refresh();
}

void SettingsPanel::ToggleVibration() {
    if (Feedback* f = Feedback::Current()) {
        f->SetVibrationOn(!f->vibrationOn());
        if (f->vibrationOn()) f->haptics().Pulse(HapticKind::Buy); // a taste of it
    }
    Refresh();
}

void SettingsPanel::ToggleLargeText() {
    eng::Runtime& runtime = scene().runtime();
    const auto* store = runtime.Service<eng::SettingsStore>();
    // Without a store the current state counts as off, the same reading as in Refresh, so the
    // toggle asks for on.
    SetLargeText(runtime, !(store && LargeTextOn(*store)));
    Refresh();
}

void SettingsPanel::CycleLanguage() {
    SaveCtr& sav = *SaveCtr::Instance();
    const std::string next(NextLanguageSetting(sav.GetString(SaveKeys::kLanguage)));
    // Stored before the words are loaded: if loading fails with an ordinary exception, the choice
    // stays in the store and closing the panel still asks for a restart.
    sav.Set(SaveKeys::kLanguage, next);
    try {
        UseLanguage(ResolveLanguage("", next, SystemLanguages()));
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to come first, or running
        // out of memory would be logged as a language problem.
        throw;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("language: ") + e.what()); // the words stay as they were
    }
    _languageChanged = true;
    if (panel)
        for (TextKey* fixed : panel->GetComponentsInChildren<TextKey>(true))
            fixed->Apply();
    Refresh();
}

std::string SettingsPanel::LanguageWords() {
    const std::string name = Text("language.name");
    // A setting that is not itself a language gets the automatic form, with the name taken from
    // the words now in use.
    if (IsLanguage(SaveCtr::Instance()->GetString(SaveKeys::kLanguage))) return name;
    return Text("language.auto", {{"name", name}});
}

// A tap at 100.0 s sets the deadline to 103.0. Only confirming() is tested here, not the deadline;
// Update ends the wait on the first frame past 103.0. Both use unscaled time, because the open
// panel holds the time scale at zero.
void SettingsPanel::PressReset() {
    const double now = time().unscaledTime;
    if (!confirming()) {
        _confirmUntil = now + kConfirmSeconds;
        Refresh();
        return;
    }
    _confirmUntil = -1.0;
    eng::Runtime& runtime = scene().runtime();
    if (auto* store = runtime.Service<eng::SettingsStore>()) ClearProgress(*store);
    eng::Log::Info("progress reset");
    // The panel is not closed here, so the time scale stays at zero until Close or OnDestroy
    // restores it.
    runtime.RequestRestart();
}

void SettingsPanel::Update() {
    if (confirming() && time().unscaledTime > _confirmUntil) {
        _confirmUntil = -1.0;
        Refresh();
    }
}

void SettingsPanel::Label(eng::ObjectRef& button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<eng::TextLabel>(true))
        if (label->text() != text) label->SetText(text);
}

void SettingsPanel::ShowSwitch(eng::ObjectRef& button, const std::string& words, bool on) {
    Label(button, words);
    if (!button) return;
    if (eng::Button* b = button->GetComponent<eng::Button>())
        b->normalColor = on ? switchOnColor : switchOffColor;
    if (eng::Transform* knob = button->transform().Find("Switch/Knob")) {
        const eng::Vec3 at = knob->localPosition();
        // The position is set outright, not moved by a step, so repeated refreshes do not drift:
        // with a knobTravel of 28, x is 28 when on and -28 when off.
        knob->SetLocalPosition(eng::Vec3(on ? knobTravel : -knobTravel, at.y, at.z));
    }
}

void SettingsPanel::Refresh() {
    const Feedback* f = Feedback::Current();
    // Without a Feedback the two defaults differ: sound reads as on, vibration as off.
    const bool soundOn = !(f && !f->soundOn());
    ShowSwitch(soundButton, Text(soundOn ? "settings.soundOn" : "settings.soundOff"), soundOn);
    const bool vibrationOn = f && f->vibrationOn();
    ShowSwitch(vibrationButton, Text(vibrationOn ? "settings.vibrationOn" : "settings.vibrationOff"),
               vibrationOn);
    const auto* store = scene().runtime().Service<eng::SettingsStore>();
    const bool large = store && LargeTextOn(*store);
    ShowSwitch(largeTextButton, Text(large ? "settings.largeTextOn" : "settings.largeTextOff"), large);
    Label(resetButton, Text(confirming() ? kSureKey : kResetKey));
    Label(languageButton, LanguageWords());
}

} // namespace game
