// The copies of the progress in the settings panel, where the device offers them (the browser):
// "Save a copy" hands the player a file and a short code (ProgressCopy), "Load a copy" asks the
// device for one. A copy given back is checked whole first; a refused one says why and changes
// nothing, an accepted one asks "Replace your progress with this copy?" and a yes replaces the
// progress in one saved step and starts the game afresh from it. The note line says whether the
// device keeps the progress for good.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "game/data/ProgressCopy.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class CopyExchange;
struct CopyExchangeWords;
} // namespace eng

namespace game {

class ProgressCopyCtr final : public eng::Behaviour {
public:
    // The strings keys of the player's words of the copies, all in one place (the English words
    // in assets/strings/en.json: "Save a copy", "Load a copy", "Replace your progress with this
    // copy?", "Yes", "No", "Progress kept: yes", "Progress kept: ask the browser", "Not loaded:
    // {reason}", and the dialog's "Copy", "Done", "Load", "Cancel", "Or paste a code here").
    static constexpr const char* kSaveCopy = "copy.save";
    static constexpr const char* kLoadCopy = "copy.load";
    static constexpr const char* kReplace = "copy.replace";
    static constexpr const char* kYes = "copy.yes";
    static constexpr const char* kNo = "copy.no";
    static constexpr const char* kKept = "copy.kept";
    static constexpr const char* kMayBeCleared = "copy.mayBeCleared";
    static constexpr const char* kNotLoaded = "copy.notLoaded"; ///< with the reason in {reason}
    static constexpr const char* kCopyWord = "copy.dialogCopy";
    static constexpr const char* kDoneWord = "copy.dialogDone";
    static constexpr const char* kLoadWord = "copy.dialogLoad";
    static constexpr const char* kCancelWord = "copy.dialogCancel";
    static constexpr const char* kPasteHint = "copy.dialogPaste";
    /// The name of the downloaded file.
    static constexpr const char* kFileName = "mowforge-copy.json";

    eng::ObjectRef saveButton; ///< each button has an eng::Button and a TextLabel below it
    eng::ObjectRef loadButton;
    eng::ObjectRef yesButton; ///< shown in place of save and load while a copy waits for an answer
    eng::ObjectRef noButton;
    eng::ObjectRef note; ///< its text label: whether progress is kept, a refusal, the question
    /// How wide the note's lines may be, pixels of the reference screen.
    float noteWidth = 700.0f;
    /// Where the device offers no copies, these (the buttons below the copies) move up by
    /// `space` and the panel's `card` (a box shape) loses as much at its bottom, so no gap stays.
    std::vector<eng::ObjectRef> belowCopies;
    eng::ObjectRef card;
    float space = 0.0f; ///< pixels of the reference screen

    void Fields(eng::FieldVisitor& v) override;
    void CheckFields() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    /// Whether the device offers copies (else the buttons and the note stay hidden).
    bool offered() const;
    /// A checked copy waits for the player's yes or no.
    bool asking() const { return _waiting.has_value(); }
    /// The note's words now.
    const std::string& noteText() const { return _noteText; }

    /// "Save a copy": the device hands the player the file and the code of the progress now.
    void PressSave();
    /// "Load a copy": the device asks the player for one.
    void PressLoad();
    /// Replaces the progress with the waiting copy and starts the game afresh; nothing without one.
    void Accept();
    /// Forgets the waiting copy; nothing changes.
    void Decline();

private:
    eng::CopyExchange* Exchange() const;
    void Listen(eng::ObjectRef& button, void (ProgressCopyCtr::*action)());
    void CloseUpWithoutCopies();
    void TakeAnswer();
    void Refresh();

    std::optional<ProgressCopy> _waiting;
    std::string _refusal; ///< why the last copy given was not loaded, until the next try
    std::string _noteText;
};

} // namespace game
