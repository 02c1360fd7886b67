// Runs every enabled camera rig once per frame in the camera-rig stage, after behaviours, carts
// and tweens have moved their objects, so the camera sees this frame's poses.
#pragma once

namespace eng {

class Runtime;
class Scene;

class CameraRigSystem {
public:
    /// Installs the rig step as the runtime's camera-rig stage.
    static void Install(Runtime& runtime);
    /// Steps every enabled rig of `scene` by `deltaTime` seconds; a failing rig is logged.
    static void Run(Scene& scene, float deltaTime);
};

} // namespace eng
