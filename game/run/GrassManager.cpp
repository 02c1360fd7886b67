#include "game/run/GrassManager.h"

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/data/Require.h"
#include "game/run/GameManager.h"
#include "game/run/TurnTriggerCtr.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace game {

void GrassManager::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "triggerCtrs", triggerCtrs);
    eng::Field(v, "grassObj", grassObj);
    eng::Field(v, "offset", offset);
    eng::Field(v, "grassArea", grassArea);
    eng::Field(v, "difScale", difScale);
}

namespace {

// Columns (or rows) over `extent`; past the 32-bit range there is no count (and converting it
// would be undefined).
std::int32_t Count(float extent, float offset) {
    if (!(extent >= 0.0f) || !std::isfinite(extent))
        throw std::invalid_argument("grassArea: " + eng::NumberText(extent) +
                                    " is not a finite, non-negative size");
    const float c = std::ceil(extent / offset);
    if (!(c <= static_cast<float>(std::numeric_limits<std::int32_t>::max())))
        throw std::invalid_argument("offset: " + eng::NumberText(offset) + " over a grassArea extent of " +
                                    eng::NumberText(extent) + " gives more tufts than can be counted");
    return static_cast<std::int32_t>(c);
}

} // namespace

std::int64_t GrassManager::TuftCount(float offset, eng::Vec2 area) {
    if (!(offset > 0.0f) || !std::isfinite(offset))
        throw std::invalid_argument("offset: " + eng::NumberText(offset) + " is not a positive grid spacing");
    // Both counts fit in 32 bits, so their product fits in 64.
    const std::int64_t tufts = std::int64_t{Count(area.x, offset)} * Count(area.y, offset);
    if (tufts > kMaxTufts)
        throw std::invalid_argument("offset: " + eng::NumberText(offset) + " over a grassArea of " +
                                    eng::NumberText(area.x) + " x " + eng::NumberText(area.y) + " gives " +
                                    eng::GroupedText(tufts) + " tufts, more than the " +
                                    eng::GroupedText(kMaxTufts) + " a lawn may hold");
    // The grid as built covers offset² per tuft, whatever the area's rounding.
    const double perSquareUnit = 1.0 / (static_cast<double>(offset) * offset);
    if (perSquareUnit > static_cast<double>(kMaxTuftsPerSquareUnit))
        throw std::invalid_argument("offset: " + eng::NumberText(offset) + " packs " +
                                    eng::GroupedText(std::llround(perSquareUnit)) +
                                    " tufts into a square unit, more than the " +
                                    eng::GroupedText(kMaxTuftsPerSquareUnit) + " a lawn may hold");
    return tufts;
}

void GrassManager::CheckFields() const {
    TuftCount(offset, grassArea);
}

eng::IVec2 GrassManager::CountXZ() const {
    TuftCount(offset, grassArea);
    return eng::IVec2(Count(areaX(), offset), Count(areaZ(), offset));
}

void GrassManager::OnAwake() {
    InitTriggers();
}

void GrassManager::Start() {
    Create();
    ShowGrass(true);
    // Never removed: the field lives as long as the scene (the ref covers a destroyed field).
    RequireInstance<GameManager>().reloadGameEvent.Add(
        [self = eng::Ref<GrassManager>(this)] {
            if (self) self->OnReload();
        },
        this);
}

void GrassManager::OnReload() {
    InitTriggers();
}

void GrassManager::InitTriggers() {
    for (const eng::Ref<TurnTriggerCtr>& trigger : triggerCtrs)
        if (TurnTriggerCtr* t = trigger.Get()) t->Init();
}

eng::Object& GrassManager::MakeTuft(std::int32_t i, std::int32_t j) {
    if (!grassObj) throw std::invalid_argument("grassObj: the tuft template is missing");
    eng::Object& tuft = scene().Instantiate(*grassObj, &transform());
    tuft.SetActive(true);
    tuft.transform().SetPosition(transform().position() + eng::Vec3(offset * static_cast<float>(i), 0.0f,
                                                                    offset * static_cast<float>(j)));
    return tuft;
}

void GrassManager::Create() {
    ClearGrass();
    eng::Random& random = scene().runtime().random();
    try {
        // Read once: the grid can hold millions of tufts.
        const eng::IVec2 count = CountXZ();
        const float rotateOffset = RequireConfig().grassConfig.rotateOffset;
        for (std::int32_t i = 0; i < count.x; ++i) {
            for (std::int32_t j = 0; j < count.y; ++j) {
                eng::Object& tuft = MakeTuft(i, j);
                eng::Transform& t = tuft.transform();
                if (difScale) {
                    const float r = random.Range(0.5f, 1.0f);
                    t.SetLocalScale(eng::Vec3(r));
                }
                const float u = random.Range(-offset, offset);
                const float v = random.Range(-offset, offset);
                t.SetLocalPosition(t.localPosition() + eng::Vec3(u * 0.5f, 0.0f, v * 0.5f));
                const float a = random.Range(-rotateOffset, rotateOffset);
                const float b = random.Range(-rotateOffset, rotateOffset);
                t.SetLocalEulerAngles(eng::Vec3(a, 0.0f, b));
            }
        }
    } catch (...) {
        // A grid that cannot be built whole (out of memory) is not left half-built: the memory
        // goes back, and what failed can still be reported.
        ClearGrass();
        throw;
    }
}

void GrassManager::CreateGrass() {
    _pacedColumn = 0;
    _pacedStartFrame = time().frameCount;
}

void GrassManager::Update() {
    // The paced build waits for the frame after it was asked for, then builds a column a frame.
    if (_pacedColumn < 0 || time().frameCount <= _pacedStartFrame) return;
    if (_pacedColumn >= CountXZ().x) {
        _pacedColumn = -1;
        return;
    }
    for (std::int32_t j = 0; j < CountXZ().y; ++j)
        MakeTuft(_pacedColumn, j);
    ++_pacedColumn;
    if (_pacedColumn >= CountXZ().x) _pacedColumn = -1;
}

void GrassManager::ClearGrass() {
    // From the back: each destruction then takes the last child, never shifting the others.
    eng::Transform& self = transform();
    while (self.childCount() > 0)
        scene().DestroyImmediate(self.GetChild(self.childCount() - 1).object());
}

void GrassManager::ShowGrass(bool isShow) {
    eng::Transform& self = transform();
    for (size_t i = 0; i < self.childCount(); ++i)
        self.GetChild(i).object().SetActive(isShow);
}

std::vector<GrassManager::WireBox> GrassManager::GetOutline() const {
    const eng::IVec2 count = CountXZ();
    const float x = offset * static_cast<float>(count.x);
    const float z = offset * static_cast<float>(count.y);
    WireBox box;
    box.center = transform().position() + eng::Vec3(x * 0.5f, 0.0f, z * 0.5f);
    box.size = eng::Vec3(x, offset * 5.0f, z);
    return {box};
}

} // namespace game
