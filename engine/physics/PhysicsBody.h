// Marks an object as a physics body: the trigger volumes on it and below it belong to the body,
// and their contacts are also reported to the behaviours on the body's object.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {

class PhysicsBody : public Behaviour {};

/// The first physics body on `object` or below it, inactive objects included; nullptr if none.
PhysicsBody* FindFirstBody(Object& object);

} // namespace eng
