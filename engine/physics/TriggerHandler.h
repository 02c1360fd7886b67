// Implemented by behaviours that want to hear when a trigger contact begins on their object
// (or on a volume of the physics body on their object).
#pragma once

namespace eng {

class TriggerVolume;

class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    /// A contact of one of this object's volumes with `other` began.
    virtual void OnTriggerEnter(TriggerVolume& other) = 0;
};

} // namespace eng
