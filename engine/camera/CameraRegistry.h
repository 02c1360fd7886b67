// Finding cameras in a scene: the main camera, a camera by its object's tag, and the enabled
// cameras in drawing order (the renderer) or top-most first (pointer picking).
#pragma once

#include "engine/camera/Camera.h"

#include <string_view>
#include <vector>

namespace eng {

class Scene;

class CameraRegistry {
public:
    /// The tag that marks the main camera's object.
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    /// The enabled camera on an object tagged "MainCamera", else the first enabled camera, else
    /// nullptr. Cameras are only found on objects active in the hierarchy.
    static Camera* Main(const Scene& scene);
    /// `Main` of the current runtime's scene (nullptr when there is no runtime).
    static Camera* Main();
    /// The enabled camera on the first active object tagged `tag` that has one, or nullptr.
    static Camera* FindWithTag(const Scene& scene, std::string_view tag);
    /// Every enabled camera in drawing order: by depth, lowest first (ties keep scene order).
    static std::vector<Camera*> AllByDepth(const Scene& scene);
    /// Puts `cameras` in drawing order in place: by depth, lowest first, a depth that is not a
    /// number counting as 0, ties keeping their order. Allocates nothing (the renderer calls it
    /// every frame on the cameras it gathered).
    static void SortByDepth(std::vector<Camera*>& cameras);
    /// The enabled cameras that take pointer input, top-most first (the reverse of drawing order).
    static std::vector<Camera*> PointerCameras(const Scene& scene);
};

} // namespace eng
