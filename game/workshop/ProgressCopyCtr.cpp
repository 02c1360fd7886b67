/*
 * Drives the save, load, yes and no buttons and the note of the progress copies. PressSave hands
 * the stored progress to the device's exchange; PressLoad asks it for a copy, and Update polls for
 * the answer. A copy that reads well waits in _waiting until Accept writes it and requests a
 * restart or Decline drops it; one that is refused leaves its reason in _refusal. Refresh derives
 * the buttons and the note from these two and the exchange, so it can run every frame.
 */
#include "game/workshop/ProgressCopyCtr.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/CopyExchange.h"
#include "engine/settings/GuardedSettingsStore.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/TextWrap.h"
#include "game/data/Words.h"
#include "game/workshop/LabelText.h"

#include <stdexcept>

namespace game {

namespace {

// The note's lines are broken by an estimate of the label font's widths (about 0.58 of its size
// for an average letter), which the game can make without the renderer.
constexpr float kLetterWidth = 0.58f;
constexpr std::size_t kNoteLines = 4;

// Counts characters, not bytes, so accented letters are not measured twice: 10 characters at size
// 44 give 10 × 0.58 × 44 = 255.2 pixels.
float EstimatedWidth(std::string_view line, float fontSize) {
    return static_cast<float>(CharacterCount(line)) * kLetterWidth * fontSize;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Refresh calls this every frame, so it touches only an object whose own state differs; an empty
// reference is skipped.
void SetShown(eng::ObjectRef& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

eng::CopyExchangeWords DialogWords() {
    return {Text(ProgressCopyCtr::kCopyWord), Text(ProgressCopyCtr::kDoneWord),
            Text(ProgressCopyCtr::kLoadWord), Text(ProgressCopyCtr::kCancelWord),
            Text(ProgressCopyCtr::kPasteHint)};
}

} // namespace

void ProgressCopyCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "saveButton", saveButton);
    eng::Field(v, "loadButton", loadButton);
    eng::Field(v, "yesButton", yesButton);
    eng::Field(v, "noButton", noButton);
    eng::Field(v, "note", note);
    eng::Field(v, "noteWidth", noteWidth);
    eng::Field(v, "belowCopies", belowCopies);
    eng::Field(v, "card", card);
    eng::Field(v, "space", space);
}

// The conditions are negated comparisons so that NaN, which fails every ordered comparison, is
// refused too.
void ProgressCopyCtr::CheckFields() const {
    if (!(noteWidth > 0.0f)) throw std::invalid_argument("noteWidth: must be above 0");
    if (!(space >= 0.0f)) throw std::invalid_argument("space: must be 0 or more");
}

eng::CopyExchange* ProgressCopyCtr::Exchange() const {
    return scene().runtime().Service<eng::CopyExchange>();
}

bool ProgressCopyCtr::offered() const {
    return Exchange() != nullptr;
}

// `this` is the key under which OnDestroy removes the listener; an empty reference or an object
// without a Button is passed over.
void ProgressCopyCtr::Listen(eng::ObjectRef& button, void (ProgressCopyCtr::*action)()) {
    if (!button) return;
    if (auto* b = button->GetComponent<eng::Button>())
        b->onClick.Add([this, action] { (this->*action)(); }, this);
}

void ProgressCopyCtr::Start() {
    Listen(saveButton, &ProgressCopyCtr::PressSave);
    Listen(loadButton, &ProgressCopyCtr::PressLoad);
    Listen(yesButton, &ProgressCopyCtr::Accept);
    Listen(noButton, &ProgressCopyCtr::Decline);
    SetLabelText(saveButton, Text(kSaveCopy));
    SetLabelText(loadButton, Text(kLoadCopy));
    SetLabelText(yesButton, Text(kYes));
    SetLabelText(noButton, Text(kNo));
    if (!offered()) CloseUpWithoutCopies();
    Refresh();
}

// The moves are relative to the present layout, so this must run only once; Start is its one
// caller.
void ProgressCopyCtr::CloseUpWithoutCopies() {
    for (eng::ObjectRef& o : belowCopies)
        if (o) o->transform().SetLocalPosition(o->transform().localPosition() + eng::Vec3(0.0f, space, 0.0f));
    auto* box = card ? card->GetComponent<eng::MeshRenderer>() : nullptr;
    if (!box) return;
    eng::Transform& t = card->transform();
    const float height = box->shape->size.y * t.localScale().y;
    // A card no taller than `space` would shrink to nothing or flip, so it keeps its size.
    if (height <= space) return;
    // The top stays where it is.
    t.SetLocalPosition(t.localPosition() + eng::Vec3(0.0f, space / 2.0f, 0.0f));
    // With height 800 and space 100, the centre rises 50 and the scale is multiplied by 700 / 800,
    // so the top stays put and the bottom rises 100.
    t.SetLocalScale(
        eng::Vec3(t.localScale().x, t.localScale().y * (height - space) / height, t.localScale().z));
}

void ProgressCopyCtr::OnDestroy() {
    for (eng::ObjectRef* o : {&saveButton, &loadButton, &yesButton, &noButton})
        if (*o)
            if (auto* b = (*o)->GetComponent<eng::Button>()) b->onClick.RemoveAll(this);
}

void ProgressCopyCtr::OnEnable() {
    Refresh();
}

void ProgressCopyCtr::OnDisable() {
    // A panel closed on a question is a no; it opens afresh.
    _waiting.reset();
    _refusal.clear();
}

void ProgressCopyCtr::Update() {
    TakeAnswer();
    Refresh(); // the device's answer on keeping the store may come at any time
}

void ProgressCopyCtr::PressSave() {
    eng::CopyExchange* exchange = Exchange();
    const auto* store = scene().runtime().Service<eng::SettingsStore>();
    if (!exchange || !store) return;
    // One snapshot feeds both the file and the code, so they hold the same progress.
    const ProgressCopy copy = TakeCopy(*store);
    exchange->Offer(kFileName, CopyFileText(copy), CopyCode(copy), DialogWords());
    _refusal.clear();
    eng::Log::Info("copy of the progress offered (" + std::to_string(copy.entries.size()) + " keys)");
    Refresh();
}

void ProgressCopyCtr::PressLoad() {
    eng::CopyExchange* exchange = Exchange();
    if (!exchange) return;
    // An earlier copy or refusal no longer counts once the player asks for another.
    _waiting.reset();
    _refusal.clear();
    exchange->Ask(DialogWords());
    Refresh();
}

void ProgressCopyCtr::TakeAnswer() {
    eng::CopyExchange* exchange = Exchange();
    if (!exchange) return;
    const std::optional<std::string> text = exchange->TakeAnswer();
    // No answer yet: a waiting question or a refusal shown earlier must survive this poll, which
    // runs each frame.
    if (!text) return;
    _waiting.reset();
    _refusal.clear();
    // When ReadCopy throws, _waiting is not assigned, so a refused copy leaves no question open
    // and the stored progress untouched.
    try {
        _waiting = ReadCopy(*text);
    } catch (const CopyRefused& e) {
        _refusal = e.what();
        eng::Log::Warning(std::string("copy not loaded: ") + e.what());
    }
}

void ProgressCopyCtr::Accept() {
    if (!_waiting) return;
    eng::Runtime& runtime = scene().runtime();
    auto* store = runtime.Service<eng::SettingsStore>();
    const auto* clock = runtime.Service<eng::WallClock>();
    // Without a store or a clock the copy stays in _waiting, so the question stays up.
    if (!store || !clock) {
        eng::Log::Error("copy not loaded: the game has no store or no clock");
        return;
    }
    // Must come before the writes are dropped below, so that the copy's own are kept.
    game::LoadCopy(*store, *_waiting, clock->NowMs());
    // The game that loaded it is over: nothing it still writes (a part landing later in this
    // frame) may mix into the copy before the fresh game starts from it.
    if (auto* guarded = runtime.Service<eng::GuardedSettingsStore>()) guarded->DropWritesUntilReopen();
    _waiting.reset();
    eng::Log::Info("progress loaded from a copy");
    runtime.RequestRestart();
}

void ProgressCopyCtr::Decline() {
    _waiting.reset();
    Refresh();
}

void ProgressCopyCtr::Refresh() {
    const eng::CopyExchange* exchange = Exchange();
    SetShown(saveButton, exchange && !asking());
    SetShown(loadButton, exchange && !asking());
    SetShown(yesButton, exchange && asking());
    SetShown(noButton, exchange && asking());
    SetShown(note, exchange != nullptr);
    if (!exchange) {
        _noteText.clear();
        return;
    }
    // A refusal's reason is the copy check's own (what is wrong with which value) and stays as it came.
    if (asking())
        _noteText = Text(kReplace);
    else if (!_refusal.empty())
        _noteText = Text(kNotLoaded, {{"reason", _refusal}});
    else
        _noteText = Text(exchange->persistence() == eng::StoragePersistence::Kept ? kKept : kMayBeCleared);
    const auto* label = note ? note->GetComponentInChildren<eng::TextLabel>(true) : nullptr;
    const float fontSize = label ? eng::ShownFontSize(*label) : 44.0f;
    // Runs every frame, but SetLabelText leaves a label alone that already shows the same text, so
    // it is meshed again only on a change.
    SetLabelText(note,
                 Joined(eng::WrapText(_noteText, noteWidth, kNoteLines, [fontSize](std::string_view line) {
                     return EstimatedWidth(line, fontSize);
                 })));
}

} // namespace game
