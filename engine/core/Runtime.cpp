#include "engine/core/Runtime.h"

#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"

#include <exception>
#include <string>

namespace eng {

namespace {
Runtime*& CurrentSlot() {
    static Runtime* current = nullptr;
    return current;
}

const char* StageName(FrameStage s) {
    switch (s) {
    case FrameStage::PlatformInput:
        return "platform input";
    case FrameStage::PointerEvents:
        return "pointer events";
    case FrameStage::Contacts:
        return "contacts";
    case FrameStage::Behaviours:
        return "behaviours";
    case FrameStage::Carts:
        return "carts";
    case FrameStage::Tweens:
        return "tweens";
    case FrameStage::CameraRig:
        return "camera rig";
    case FrameStage::EndOfFrame:
        return "end of frame";
    case FrameStage::Render:
        return "render";
    case FrameStage::Count:
        break;
    }
    return "?";
}
} // namespace

Runtime::Runtime(std::uint64_t seed) : _random(seed), _previous(CurrentSlot()) {
    CurrentSlot() = this;
    _scene = std::make_unique<Scene>(*this);
    // Ordinary stage work: a later SetStage on this stage replaces it, and behaviours then no
    // longer start or update unless the new work sees to it.
    SetStage(FrameStage::Behaviours, [this] { _scene->RunStartsAndUpdates(); });
    SetStage(FrameStage::EndOfFrame, [this] { _scene->FlushDestroyed(); });
}

Runtime::~Runtime() {
    _scene.reset();
    // After the scene, whose objects may hold on to it, while this is still the current runtime.
    _owned.Clear();
    if (CurrentSlot() == this) CurrentSlot() = _previous;
}

Runtime* Runtime::Current() {
    return CurrentSlot();
}

void Runtime::SetStage(FrameStage stage, std::function<void()> work) {
    auto& list = _stages[static_cast<size_t>(stage)];
    // Marked rather than erased: a stage may be replaced while a frame walks it.
    for (StageWork& w : list)
        w.removed = true;
    _workRemoved = true;
    // Incremented before use, so the first id is 1 and 0 stays free to mean no work.
    list.push_back({++_lastWorkId, std::move(work), false});
    DropRemovedWork();
}

StageWorkId Runtime::AddStageWork(FrameStage stage, std::function<void()> work) {
    _stages[static_cast<size_t>(stage)].push_back({++_lastWorkId, std::move(work), false});
    return {_lastWorkId};
}

void Runtime::RemoveStageWork(StageWorkId id) {
    if (!id) return;
    for (auto& list : _stages)
        for (StageWork& w : list)
            if (w.id == id.value && !w.removed) {
                // The entry may be the one running now, so its function must outlive the call.
                w.removed = true;
                _workRemoved = true;
                DropRemovedWork();
                return;
            }
}

void Runtime::DropRemovedWork() {
    if (_inFrame || !_workRemoved) return;
    for (auto& list : _stages)
        std::erase_if(list, [](const StageWork& w) { return w.removed; });
    _workRemoved = false;
}

void Runtime::Frame(float realSeconds) {
    _time.Advance(_fixedStep > 0.0f ? _fixedStep : realSeconds);
    _inFrame = true;
    struct FrameOver {
        Runtime& rt;
        ~FrameOver() {
            rt._inFrame = false;
            rt.DropRemovedWork();
        }
    } over{*this};
    for (size_t i = 0; i < _stages.size(); ++i) {
        auto& list = _stages[i];
        // By index: work may add work to this stage while it runs.
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k].removed) continue;
            // Each system guards its own callbacks; this catches faults of a system itself.
            try {
                list[k].work();
            } catch (const std::exception& e) {
                const char* stage = StageName(static_cast<FrameStage>(i));
                NoteIfOutOfMemory(e, stage);
                ReportSafely(
                    stage, [&] { Log::Error(std::string("frame stage ") + stage + " failed: " + e.what()); });
            } catch (...) {
                // Not every throw is a std::exception; the frame goes on all the same.
                const char* stage = StageName(static_cast<FrameStage>(i));
                ReportSafely(stage, [&] {
                    Log::Error(std::string("frame stage ") + stage + " failed: an unknown exception");
                });
            }
        }
    }
    ++_time.frameCount;
}

} // namespace eng
