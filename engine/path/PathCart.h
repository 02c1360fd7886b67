// A cart that carries its object along a smooth path at a speed (distance per second) while
// it is enabled, and puts the object at its point of the path facing along it every frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/path/SmoothPath.h"

namespace eng {

class PathCart : public Behaviour {
public:
    Ref<SmoothPath> path;
    float speed = 1.0f;    ///< distance per second
    float position = 0.0f; ///< distance from the path's start

    void Fields(FieldVisitor& v) override {
        Field(v, "path", path);
        Field(v, "speed", speed);
        Field(v, "position", position);
    }

    void SetPath(SmoothPath* p) { path = p; }
    /// Moves by `deltaTime` of travel and places the object (run by the cart stage).
    void Advance(float deltaTime);
    /// Places the object at the current position without moving on.
    void Place();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Runs every enabled cart once per frame, in the frame's cart stage.
class PathCartSystem {
public:
    /// Registers the system as a service of `runtime` and installs its frame stage.
    static void Install(Runtime& runtime, PathCartSystem& system);

    void Add(PathCart& cart);
    void Remove(PathCart& cart);
    void Update(float deltaTime);

private:
    std::vector<Ref<PathCart>> _carts;
};

} // namespace eng
