/*
 * Places a short message near a refused part and hides it after a moment. Awake registers the view
 * with its runtime, and the static Say finds it there, so callers need no reference to it. Say
 * sizes the backdrop to the words, places them and restarts the countdown that Update runs down to
 * Hide. An empty _shown means that no message is up.
 */
#include "game/workshop/RefusalView.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextScale.h"
#include "game/data/DataManager.h"
#include "game/data/Words.h"
#include "game/foundation/RunState.h"
#include "game/workshop/LabelText.h"
#include "game/workshop/ScreenLayer.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kAbove = 140.0f; // pixels from the part's centre up to the message, clear of its slot
constexpr float kScreenWidth = 1080.0f;
constexpr float kCharWidth = 0.5f;  // a character, in font sizes
constexpr float kPadding = 50.0f;   // pixels of backdrop around the words
constexpr float kClearance = 16.0f; // pixels between the backdrop and what it stands above

/// Half the height of the message on its layer: its backdrop's, or its words' line.
float HalfHeightOf(const eng::Object& words, const eng::TextLabel& label) {
    // The words' line is the least height; a backdrop counts only if it has a mesh and is taller.
    const float line = 0.5f * eng::ShownFontSize(label);
    if (words.transform().childCount() == 0) return line;
    const eng::Transform& backdrop = words.transform().GetChild(0);
    const auto* mesh = backdrop.object().GetComponent<eng::MeshRenderer>();
    if (!mesh) return line;
    return std::max(line, 0.5f * mesh->shape->size.y * backdrop.localScale().y);
}

} // namespace

std::string RefusalView::TopLevel() {
    return Text("refusal.topLevel", {{"level", std::to_string(DataManager::kMaxLvThreshold + 1)}});
}

std::string RefusalView::OnlyEqual() {
    return Text("refusal.onlyEqual");
}

std::string RefusalView::LevelAlready(std::int32_t mowerLv) {
    return Text("refusal.levelAlready", {{"level", std::to_string(mowerLv)}});
}

RefusalView* RefusalView::Current() {
    const Live* live = FindRunState<Live>();
    return live ? live->view.Get() : nullptr;
}

void RefusalView::Awake() {
    // A view woken later takes this place, so Say speaks through the newest.
    scene().runtime().Owned<Live>().view = eng::Ref<RefusalView>(this);
    Hide();
}

void RefusalView::Hide() {
    _shown.clear();
    if (eng::Object* w = words.Get()) w->SetActive(false);
}

void RefusalView::Say(std::string_view reason, const eng::Object& near) {
    // Each missing piece (view, words, place on the layer, label) ends the call before anything
    // changes, so an earlier message stays as it was.
    RefusalView* view = Current();
    if (!view) return;
    eng::Object* w = view->words.Get();
    if (!w) return;
    const std::optional<eng::Vec3> at = OnLayerOf(view->object(), near);
    if (!at) return;
    auto* label = w->GetComponentInChildren<eng::TextLabel>(true);
    if (!label) return;
    view->_shown = std::string(reason);
    view->_left = kShowSeconds;
    label->SetText(view->_shown);
    // For 20 characters at size 40 this is 0.5 × (0.5 × 40 × 20 + 50) = 225, so the backdrop is
    // scaled to 4.5 and x is kept within 245 to 835.
    const float halfWidth =
        0.5f * (kCharWidth * eng::ShownFontSize(*label) * static_cast<float>(CharacterCount(view->_shown)) +
                kPadding);
    // The backdrop (the first child, 100 pixels wide) is as wide as the words.
    if (w->transform().childCount() > 0)
        w->transform().GetChild(0).SetLocalScale(eng::Vec3(2.0f * halfWidth / 100.0f, 1.0f, 1.0f));
    const float x = std::clamp(at->x, halfWidth + 20.0f, kScreenWidth - halfWidth - 20.0f);
    float y = at->y + kAbove;
    // Can only raise the message: with the edge at 600 and a half height of 40, y is at least 600
    // + 16 + 40 = 656.
    if (const eng::Object* above = view->keepAbove.Get())
        if (const std::optional<LayerBox> edge = BoxOnLayerOf(view->object(), *above))
            y = std::max(y, edge->max.y + kClearance + HalfHeightOf(*w, *label));
    w->transform().SetPosition(eng::Vec3(x, y, view->transform().position().z));
    w->SetActive(true);
}

void RefusalView::Update() {
    if (_shown.empty()) return;
    // Unscaled time lets the message go even when game time is slowed or stopped.
    _left -= time().unscaledDeltaTime;
    if (_left <= 0.0f) Hide();
}

void RefusalView::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "words", words);
    eng::Field(v, "keepAbove", keepAbove);
}

} // namespace game
