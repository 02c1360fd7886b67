// The workshop panel that holds the slot grid. It marks the panel; its hooks do nothing.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class InputPanelCtr final : public eng::Behaviour {};

} // namespace game
