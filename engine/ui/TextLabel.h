// Interface text. It belongs to the interface's own space: the objects of a world-space
// interface seen by an interface camera, or, when `screenSpace` is set, the screen overlay.
#pragma once

#include "engine/ui/TextLabelBase.h"

namespace eng {

/// A text label of the interface, placed by its object's transform.
class TextLabel final : public TextLabelBase {
public:
    /// Drawn on the screen overlay in pixels instead of in the world by the cameras that see it.
    bool screenSpace = false;

    void Fields(FieldVisitor& v) override {
        TextLabelBase::Fields(v);
        Field(v, "screenSpace", screenSpace);
    }
};

} // namespace eng
