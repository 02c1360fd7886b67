// The on-screen counter of one currency (in practice the money): it follows the stored balance,
// rewrites its label on every change and, after the first value, pulses its container, growing
// when the value rose and shrinking when it fell.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/ui/TextLabel.h"
#include "game/data/TokenType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class DataManager;

class AssetNum final : public eng::Behaviour {
public:
    AssetNum() = default;
    /// Leaves the progress store, which outlives scenes.
    ~AssetNum() override;

    eng::Ref<eng::TextLabel> _text; ///< the first interface label on the object or below (at wake-up)
    eng::ObjectRef _container;      ///< the object's first child, which the pulse scales (at wake-up)
    TokenType tokenType = TokenType::None;
    bool playAnim = true;      ///< whether changes pulse
    bool isPlayerInfo = false; ///< "$" and plain digits instead of the short form
    float lastValue = 0.0f;    ///< the value last shown
    bool _isNotFirst = false;  ///< a value has been shown

    /// The label text of `value`: "$1234" with `isPlayerInfo`, the short form rounded down otherwise.
    std::string TextOf(std::int32_t value) const;
    /// Rewrites the label and pulses after the first value (not for a repeated value).
    void OnValueChanged(std::int32_t value);

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::weak_ptr<DataManager> _store;
};

} // namespace game
