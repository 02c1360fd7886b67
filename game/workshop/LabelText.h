// Writing the words of an interface object whose text label sits on it or below it.
#pragma once

#include "engine/core/Refs.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

/// Sets the first text label on `o` or below it (inactive ones included) to `text`; nothing when
/// `o` is empty, has no label or already shows `text` (a label is meshed again on every change).
void SetLabelText(eng::ObjectRef& o, const std::string& text);

/// The characters of UTF-8 `text` (not its bytes): "Größe" has five.
std::size_t CharacterCount(std::string_view text);

} // namespace game
