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
    // The player's words of the copies, all in one place.
    static constexpr const char* kSaveCopy = "Save a copy";
    static constexpr const char* kLoadCopy = "Load a copy";
    static constexpr const char* kReplace = "Replace your progress with this copy?";
    static constexpr const char* kYes = "Yes";
    static constexpr const char* kNo = "No";
    static constexpr const char* kKept = "Progress kept: yes";
    static constexpr const char* kMayBeCleared = "Progress kept: ask the browser";
    static constexpr const char* kNotLoaded = "Not loaded: "; ///< followed by the reason
    static constexpr const char* kCopyWord = "Copy";
    static constexpr const char* kDoneWord = "Done";
    static constexpr const char* kLoadWord = "Load";
    static constexpr const char* kCancelWord = "Cancel";
    static constexpr const char* kPasteHint = "Or paste a code here";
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
