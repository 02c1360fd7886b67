// Scrolls the main texture of one material of the renderer on the same object with game time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/render/Renderer.h"

#include <cstdint>

namespace game {

class UVscroll final : public eng::Behaviour {
public:
    std::int32_t materialId = 0; ///< index in the renderer's material list
    float scrollSpeedX = 0.5f;   ///< uv offset per second along u
    float scrollSpeedY = 0.5f;   ///< uv offset per second along v

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Start() override;
    /// Throws std::out_of_range when `materialId` is outside the renderer's list.
    void Update() override;

private:
    eng::Ref<eng::Renderer> rend;
};

} // namespace game
