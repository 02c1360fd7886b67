/*
 * Runs a button that needs two taps, and a label with the lawn number. Update shows the button
 * while the store allows a new lawn and ends a question left unanswered; Press asks at the first
 * tap and at the second starts the lawn and requests a restart. _confirmUntil links the two: a
 * time while the question stands, -1 otherwise.
 */
#include "game/workshop/NewLawnCtr.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/data/DataManager.h"
#include "game/data/Words.h"
#include "game/feedback/Feedback.h"
#include "game/workshop/LabelText.h"

namespace game {

void NewLawnCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "button", button);
    eng::Field(v, "lawnLabel", lawnLabel);
}

std::string NewLawnCtr::LawnWords(std::int32_t lawn) {
    return Text("lawn.number", {{"number", std::to_string(lawn)}});
}

void NewLawnCtr::Start() {
    if (button)
        if (auto* b = button->GetComponent<eng::Button>()) b->onClick.Add([this] { Press(); }, this);
    SetLabelText(lawnLabel, LawnWords(DataManager::Instance()->lawnNumber.value()));
    // _shown is still -1 here, so this first pass sets the button's state and words whichever way
    // the store answers.
    Update();
}

void NewLawnCtr::OnDestroy() {
    if (button)
        if (auto* b = button->GetComponent<eng::Button>()) b->onClick.RemoveAll(this);
}

void NewLawnCtr::Label(const std::string& text) {
    SetLabelText(button, text);
}

void NewLawnCtr::Press() {
    DataManager& store = *DataManager::Instance();
    if (!store.CanStartNewLawn()) return;
    if (!confirming()) {
        // Unscaled time keeps the wait in real seconds: a tap at 10.0 waits until 13.0.
        _confirmUntil = time().unscaledTime + kConfirmSeconds;
        Label(Text(kSureKey));
        return;
    }
    _confirmUntil = -1.0;
    if (!store.StartNewLawn()) return;
    eng::Log::Info("new lawn: " + std::to_string(store.lawnNumber.value()));
    Feedback::Send(Cue::Buy);
    scene().runtime().RequestRestart();
}

void NewLawnCtr::Update() {
    if (confirming() && time().unscaledTime > _confirmUntil) {
        _confirmUntil = -1.0;
        Label(Text(kNewLawnKey));
    }
    // Levels rise through drops, not through this button: look once a frame.
    const int shown = DataManager::Instance()->CanStartNewLawn() ? 1 : 0;
    if (shown == _shown) return;
    _shown = shown;
    if (button) button->SetActive(shown == 1);
    Label(Text(kNewLawnKey));
}

} // namespace game
