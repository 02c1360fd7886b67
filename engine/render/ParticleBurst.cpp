/*
 * Emits a set of particles at once, then moves and ages them until the last one dies. Play
 * replaces whatever particles remain and switches updates on; Update advances them through
 * Simulate and switches updates off once the list is empty.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

void ParticleBurst::Fields(FieldVisitor& v) {
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "speedSpread", speedSpread);
    Field(v, "lifetime", lifetime);
    Field(v, "lifetimeSpread", lifetimeSpread);
    Field(v, "coneAngle", coneAngle);
    Field(v, "gravity", gravity);
    Field(v, "size", size);
    Field(v, "color", color);
    Field(v, "material", material);
    Field(v, "playOnEnable", playOnEnable);
}

void ParticleBurst::Play() {
    if (count < 0 || count > kMaxCount)
        throw std::invalid_argument("count: " + std::to_string(count) + " is outside 0.." +
                                    std::to_string(kMaxCount));
    // Written as a negated comparison so that NaN is rejected too. These checks come before the
    // list is cleared, so a throw leaves the running burst intact.
    if (!(speed >= 0.0f)) throw std::invalid_argument("speed: must not be negative");
    if (!(lifetime >= 0.0f)) throw std::invalid_argument("lifetime: must not be negative");

    Random& random = scene().runtime().random();
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    // The angle is measured from the axis to the cone's edge: 60 gives a cosine of 0.5, 90 a
    // hemisphere and 180 the full sphere.
    const float cosCone = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad);
    const float speedJitter = std::clamp(speedSpread, 0.0f, 1.0f);
    const float lifeJitter = std::clamp(lifetimeSpread, 0.0f, 1.0f);

    _particles.clear();
    _particles.reserve(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +z: cos θ uniform in [cos cone, 1].
        const float cosTheta = random.Range(cosCone, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, 2.0f * kPi);
        const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * (speed * (1.0f + random.Range(-speedJitter, speedJitter)));
        // A lifetime of 2 with a spread of 0.25 gives 1.5 to 2.5 seconds. The spread is clamped to
        // 1, so the factor cannot go negative.
        p.lifetime = lifetime * (1.0f + random.Range(-lifeJitter, lifeJitter));
        _particles.push_back(p);
    }
    SetUpdates(true);
}

void ParticleBurst::Simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    // Advance and drop the dead in one pass, keeping the order.
    const Vec3 dv = gravity * seconds;
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated before position, so the step moves with the new velocity; swapping
        // the two lines would change the paths.
        p.velocity += dv;
        p.position += p.velocity * seconds;
        // Since kept never exceeds i, this overwrites only entries that have already been read.
        _particles[kept++] = p;
    }
    _particles.resize(kept);
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleBurst::Update() {
    Simulate(time().deltaTime);
    // A finished burst sleeps until it is played again (pooled effects wait most of the time).
    if (_particles.empty()) SetUpdates(false);
}

} // namespace eng
