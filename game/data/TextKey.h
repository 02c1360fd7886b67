// Puts the words of a strings key on the text label of its object (interface or 3D) when the
// object starts: the scene's and the templates' fixed words ("Settings", "Close", "Lv") come from
// the table of the language in use like every other text.
#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace game {

class TextKey final : public eng::Behaviour {
public:
    std::string key; ///< designer: the strings key ("settings.title")

    /// Writes the key's words on the label again (after the language changed).
    void Apply();

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Start() override;
};

} // namespace game
