// A small burst of particles (clippings, sparks): `count` particles leave the object's position
// at once, fly under gravity and fade over their lifetime. The simulation is tiny and draws from
// the runtime's seeded random numbers, so a run repeats exactly. It restarts whenever its object
// is activated, which is how pooled effects are replayed.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace eng {

class ParticleBurst final : public Behaviour {
public:
    /// One live particle, in world space.
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;      ///< seconds since emission
        float lifetime = 1.0f; ///< seconds
        /// 1 at emission, 0 at the end of its life.
        float Fade() const { return lifetime > 0.0f ? 1.0f - age / lifetime : 0.0f; }
    };

    static constexpr std::int32_t kMaxCount = 1024;

    std::int32_t count = 12;             ///< particles per burst, 0..kMaxCount
    float speed = 2.0f;                  ///< units per second at emission
    float speedSpread = 0.5f;            ///< speeds vary by ± this fraction
    float lifetime = 0.6f;               ///< seconds
    float lifetimeSpread = 0.25f;        ///< lifetimes vary by ± this fraction
    float coneAngle = 45.0f;             ///< degrees around the object's forward (180: all round)
    Vec3 gravity{0.0f, -9.81f, 0.0f};    ///< units per second², world space
    float size = 0.1f;                   ///< world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; ///< at emission; the renderer fades alpha with Fade()
    AssetRef<Material> material;
    bool playOnEnable = true;

    void Fields(FieldVisitor& v) override;

    /// Emits a new burst from the object's current pose, replacing any running one. Throws
    /// std::invalid_argument when `count` is outside 0..kMaxCount or a time or speed is negative.
    void Play();
    /// Removes every particle.
    void Stop() { _particles.clear(); }
    bool isPlaying() const { return !_particles.empty(); }
    const std::vector<Particle>& particles() const { return _particles; }

    /// Advances the particles by `seconds` (nothing for zero or less); dead ones are removed.
    void Simulate(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;

private:
    std::vector<Particle> _particles;
};

} // namespace eng
