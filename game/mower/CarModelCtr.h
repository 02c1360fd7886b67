// A marker on the mower model naming which mower it is.
#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

namespace game {

class CarModelCtr final : public eng::Behaviour {
public:
    std::int32_t carID = 0; ///< identifier of the mower model (for the designer)

    void Fields(eng::FieldVisitor& v) override { eng::Field(v, "carID", carID); }
};

} // namespace game
