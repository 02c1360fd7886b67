// The settings panel behind the gear in the HUD's corner: sound on or off ("Sound"), vibration
// on or off ("Haptic"), large text on or off ("largeText"), the language ("language": auto, then each
// language by its own name), and a reset of the progress that asks "Sure?" first and takes a second tap
// within three seconds. A new language shows on the panel at once and everywhere once it closes (the game
// starts afresh from the store, as after a reset). While it is open the game's time stands still, so the
// mower and the earnings wait; the buttons work on real time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"

#include <string>

namespace game {

class SettingsPanel final : public eng::Behaviour {
public:
    /// How long the "Sure?" of a reset waits for the second tap, in real seconds.
    static constexpr double kConfirmSeconds = 3.0;
    static constexpr const char* kSureKey = "settings.sure";   ///< strings key of "Sure?"
    static constexpr const char* kResetKey = "settings.reset"; ///< strings key of "Reset progress"

    eng::ObjectRef gear;        ///< the button that opens the panel
    eng::ObjectRef panel;       ///< the panel itself, hidden while closed
    eng::ObjectRef soundButton; ///< each button has an eng::Button and a TextLabel below it
    eng::ObjectRef vibrationButton;
    eng::ObjectRef largeTextButton;
    eng::ObjectRef resetButton;
    eng::ObjectRef closeButton;
    eng::Color switchOnColor{0.13f, 0.5f, 0.18f, 1.0f};  ///< a switch's face while on
    eng::Color switchOffColor{0.4f, 0.42f, 0.45f, 1.0f}; ///< and while off
    /// How far a switch's knob (its child "Switch/Knob") sits from the middle of its track, in the
    /// button's units: right when on, left when off.
    float knobTravel = 28.0f;
    eng::ObjectRef languageButton; ///< cycles the language setting (optional)

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(eng::FieldVisitor& v) override;

    void Open();
    void Close();
    bool isOpen() const;
    void ToggleSound();
    void ToggleVibration();
    void ToggleLargeText();
    /// The next language setting: auto, en, es, fr, de, pt, auto, ...
    void CycleLanguage();
    /// What the language button reads: the language's own name, or "Auto (its name)".
    static std::string LanguageWords();
    /// The first tap asks "Sure?"; a second within kConfirmSeconds clears the progress (the
    /// switches and every other setting stay: ClearProgress) and asks the app to start the game
    /// afresh.
    void PressReset();
    bool confirming() const { return _confirmUntil >= 0.0; }

private:
    void Listen(eng::ObjectRef& button, void (SettingsPanel::*action)());
    void Label(eng::ObjectRef& button, const std::string& text);
    /// A switch's words, colour and knob for `on`.
    void ShowSwitch(eng::ObjectRef& button, const std::string& words, bool on);
    void Refresh();

    float _pausedScale = 1.0f;
    double _confirmUntil = -1.0;
    bool _languageChanged = false; ///< since the panel opened: closing starts the game afresh
};

} // namespace game
