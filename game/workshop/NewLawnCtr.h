// The way on once every part of the mower is at the highest level: a "New lawn" button that asks
// first ("Sure? Tap again") and, at a second tap within three seconds, starts the next lawn in one
// saved step (DataManager::StartNewLawn) and the scene afresh from the store. It also shows the
// lawn the player is on ("Lawn 2").
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <cstdint>
#include <string>

namespace game {

class NewLawnCtr final : public eng::Behaviour {
public:
    /// How long the question waits for the second tap, real seconds.
    static constexpr double kConfirmSeconds = 3.0;
    static constexpr const char* kNewLawnKey = "lawn.new"; ///< strings key of "New lawn"
    static constexpr const char* kSureKey = "lawn.sure";   ///< strings key of "Sure? Tap again"

    eng::ObjectRef button;    ///< an eng::Button with a text label below it, shown once all is at max
    eng::ObjectRef lawnLabel; ///< its text label shows the lawn number

    void Fields(eng::FieldVisitor& v) override;

    /// The first tap asks; a second within kConfirmSeconds starts the next lawn.
    void Press();
    bool confirming() const { return _confirmUntil >= 0.0; }
    /// The lawn label's words for lawn `lawn`.
    static std::string LawnWords(std::int32_t lawn);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Label(const std::string& text);

    double _confirmUntil = -1.0;
    int _shown = -1; ///< whether the button shows, as last set (-1: not yet)
};

} // namespace game
