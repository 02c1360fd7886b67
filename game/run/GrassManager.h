// The lawn: a rectangle from the manager's world position along +X and +Z filled with grass tufts
// on a square grid, built once when the manager starts and reused for every pass (each tuft
// restores itself at a reset). It also owns the field's two turn markers and re-initialises them.
// It belongs to the run control, which lays the lanes and places the mower by it; the tufts and
// what they earn are the lawn's.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "game/foundation/MonoSingleBase.h"
#include "game/run/TurnTriggerCtr.h"

#include <cstdint>
#include <vector>

namespace game {

class GrassManager final : public MonoSingleBase<GrassManager> {
public:
    static constexpr const char* kClassName = "GrassManager";
    /// The most tufts a lawn may hold: the grid is built whole in one frame, and each tuft is an
    /// object with a trigger volume. The apps' other lawn sizes stay within it too.
    static constexpr std::int64_t kMaxTufts = 4'000'000;
    /// The most tufts a lawn may pack into one square unit (a spacing of at least 0.125; the
    /// designer's lawn has 16): a blade touches more tufts a frame the denser they stand, and up
    /// to this a frame costs what the tuft count says, as on a lawn of the designer's spacing.
    static constexpr std::int64_t kMaxTuftsPerSquareUnit = 64;

    /// The tufts of a grid of spacing `offset` over `area`: columns times rows, each the ceiling
    /// of extent over spacing. Throws std::invalid_argument naming `offset` or `grassArea` when
    /// there is no such grid, it holds more than kMaxTufts or packs more than
    /// kMaxTuftsPerSquareUnit.
    static std::int64_t TuftCount(float offset, eng::Vec2 area);

    /// A wire box for the scene editor's view (world centre and size); never drawn in play.
    struct WireBox {
        eng::Vec3 center{0.0f};
        eng::Vec3 size{0.0f};
        eng::Color color{0.0f, 1.0f, 0.0f, 1.0f};
    };

    // ---- Designer fields ----
    std::vector<eng::Ref<TurnTriggerCtr>> triggerCtrs; ///< the field's turn markers (at least two)
    eng::ObjectRef grassObj;                           ///< the tuft template
    float offset = 0.0f;                               ///< grid spacing along X and Z; positive
    eng::Vec2 grassArea{0.0f};                         ///< x: extent along world X, y: along world Z
    bool difScale = false;                             ///< give each tuft a random uniform size

    void Fields(eng::FieldVisitor& v) override;
    void CheckFields() const override;

    float areaX() const { return grassArea.x; }
    float areaZ() const { return grassArea.y; }

    /// The editor outline of the grid as built (it can reach past `grassArea`: counts are ceilings).
    std::vector<WireBox> GetOutline() const;

    /// Whether the paced build (`CreateGrass`) is still running.
    bool creatingGrass() const { return _pacedColumn >= 0; }

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;

private:
    friend struct GrassManagerTestAccess;

    /// Columns along X and rows along Z. Throws std::invalid_argument naming `offset` or
    /// `grassArea` when they give no countable grid.
    eng::IVec2 CountXZ() const;
    void OnReload();
    void Create();
    /// Starts the paced build: from the next frame on, one column per frame, without clearing
    /// and without random size, jitter or tilt.
    void CreateGrass();
    void ClearGrass();
    void ShowGrass(bool isShow);
    void ShowGrass() { ShowGrass(true); }
    void HideGrass() { ShowGrass(false); }
    void InitTriggers();
    eng::Object& MakeTuft(std::int32_t i, std::int32_t j);

    std::int32_t _pacedColumn = -1; ///< next column of the paced build; -1 when idle
    long long _pacedStartFrame = 0; ///< the frame in which the paced build was asked for
};

} // namespace game
