/*
 * Polls the settings store's notice on every update and puts it on a label. Shown rewrites the
 * text, and Show runs only when the result differs from _shown. A missing store counts as an empty
 * notice, which hides the children.
 */
#include "game/workshop/SaveNoticeView.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/settings/GuardedSettingsStore.h"
#include "game/data/Words.h"

namespace game {

std::string SaveNoticeView::Shown(const std::string& notice) {
    std::string shown = notice;
    const std::string head = std::string(eng::GuardedSettingsStore::kNoticeHead) + ": ";
    // The reason is the store's own (a file name, a system error) and stays as it came.
    if (shown.rfind(head, 0) == 0) shown = Text("save.notSaved") + "\n" + shown.substr(head.size());
    return shown;
}

void SaveNoticeView::Start() {
    _text = eng::Ref<eng::TextLabel>(object().GetComponentInChildren<eng::TextLabel>(true));
    // Called directly because Update would find the empty text equal to the initial _shown and
    // leave the children active.
    Show("");
}

void SaveNoticeView::Update() {
    const auto* store = scene().runtime().Service<eng::GuardedSettingsStore>();
    const std::string shown = Shown(store ? store->Notice() : std::string());
    if (shown != _shown) Show(shown);
}

void SaveNoticeView::Show(const std::string& shown) {
    _shown = shown;
    if (_text) _text->SetText(shown);
    for (eng::Transform* child : transform().children())
        child->object().SetActive(!shown.empty());
}

} // namespace game
