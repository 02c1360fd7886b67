/*
 * Runs tweens, delayed calls and sequences out of a pool of reusable slots, once per frame.
 * Creation checks its arguments, takes a slot with Allocate and lists it in _active; Update walks
 * that list, and Advance turns elapsed time into a value or hands a sequence to AdvanceSequence,
 * which drives its children. Killing only marks a record dead and changes its generation. Compact
 * gives the slot back at the end of an Update, so code still using the record around a callback
 * keeps valid data. Callbacks, getters and setters run inside Guarded, which reports what they
 * throw.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenValues.h"

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

void RequireDuration(float seconds, const char* name) {
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw std::invalid_argument(std::string(name) + ": must be a finite, non-negative number of seconds");
}

void RequireFinite(const Vec3& v, const char* name) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string(name) + ": must be finite");
}

std::uint32_t NextGeneration(std::uint32_t g) {
    // Wraps from UINT32_MAX to 1, so 0 is never given out as a new generation.
    return g == UINT32_MAX ? 1u : g + 1u;
}

void ReportFailure(const ObjectRef& target, const char* what, const char* message) {
    ReportSafely(what, [&] {
        std::string line = std::string("tween ") + what + " failed";
        if (const Object* o = target.Get()) line += " on '" + o->name() + "'";
        Log::Error(line + ": " + message);
    });
}

// The failure boundary of every callback and getter / setter a tween calls.
template <typename F> bool Guarded(const ObjectRef& target, const char* what, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        NoteIfOutOfMemory(e, what);
        ReportFailure(target, what, e.what());
    } catch (...) {
        ReportFailure(target, what, "unknown exception");
    }
    return false;
}

} // namespace

TweenSystem::~TweenSystem() {
    // Another system may have been installed since, and its service and stage must be left alone.
    // The stage function captures this, so it is replaced with an empty one before the object goes
    // away.
    if (_runtime && _runtime->Service<TweenSystem>() == this) {
        _runtime->SetService<TweenSystem>(nullptr);
        _runtime->SetStage(FrameStage::Tweens, [] {});
    }
}

void TweenSystem::Install(Runtime& runtime) {
    _runtime = &runtime;
    runtime.SetService<TweenSystem>(this);
    runtime.SetStage(FrameStage::Tweens, [this, &runtime] {
        Update(runtime.time().deltaTime, runtime.time().unscaledDeltaTime);
    });
}

Random& TweenSystem::random() {
    if (_runtime) return _runtime->random();
    if (Runtime* current = Runtime::Current()) return current->random();
    return _ownRandom;
}

// ---- Pool ----

TweenData* TweenSystem::Find(TweenId id) {
    // Besides a null id, an index beyond the pool, a slot that is dead or free, and a slot with a
    // newer generation all give null. For example, id {5, 3} stops matching once slot 5 is killed
    // and moves to generation 4.
    if (id.IsNull() || id.index >= _size) return nullptr;
    TweenData& e = At(id.index);
    return e.state == SlotState::Live && e.generation == id.generation ? &e : nullptr;
}

const TweenData* TweenSystem::Find(TweenId id) const {
    return const_cast<TweenSystem*>(this)->Find(id);
}

TweenId TweenSystem::Allocate(TweenKind kind, bool ownRecord) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_size == _chunks.size() * kChunk) _chunks.push_back(std::make_unique<TweenData[]>(kChunk));
        index = static_cast<std::uint32_t>(_size++);
    }
    TweenData& e = At(index);
    // Start from a fresh record but keep the generation and the buffers of the slot's last user.
    const std::uint32_t generation = e.generation;
    std::vector<SequenceItem> items = std::move(e.items);
    std::vector<Vec3> shakePoints = std::move(e.shakePoints);
    e = TweenData();
    e.generation = generation;
    e.items = std::move(items);
    // The moved vectors still hold the last user's entries; clearing drops them but keeps the
    // capacity.
    e.items.clear();
    e.shakePoints = std::move(shakePoints);
    e.shakePoints.clear();
    e.state = SlotState::Live;
    e.kind = kind;
    if (ownRecord) _active.push_back(index);
    return TweenId{index, generation};
}

void TweenSystem::KillRecord(std::uint32_t index) {
    TweenData& e = At(index);
    if (e.state != SlotState::Live) return;
    // A new generation at once, so handles go stale now; the slot is freed when the pass is over.
    e.state = SlotState::Dead;
    e.generation = NextGeneration(e.generation);
    _needsCompact = true;
    // Update does not step children itself, so the sequence has to take them down with it. A child
    // that died earlier fails the lookup and is skipped, which keeps its generation from changing
    // twice.
    if (e.kind == TweenKind::Sequence)
        for (size_t i = 0; i < At(index).items.size(); ++i) {
            const TweenId child = At(index).items[i].id;
            if (Find(child)) KillRecord(child.index);
        }
}

void TweenSystem::FreeRecord(std::uint32_t index) {
    TweenData& e = At(index);
    if (e.state == SlotState::Free) return;
    // A dead record got its new generation in KillRecord; only a live one still needs it here to
    // cut off old handles.
    if (e.state == SlotState::Live) e.generation = NextGeneration(e.generation);
    e.state = SlotState::Free;
    // Children of a sequence are never freed on their own, so their slots are still theirs.
    for (size_t i = 0; i < At(index).items.size(); ++i)
        FreeRecord(At(index).items[i].id.index);
    TweenData& f = At(index);
    f.items.clear();
    f.shakePoints.clear();
    f.onComplete = nullptr;
    f.getter = nullptr;
    f.setter = nullptr;
    f.target = ObjectRef();
    f.curve = AnimationCurve();
    _free.push_back(index);
}

void TweenSystem::Compact() {
    if (!_needsCompact) return; // the steady state: nothing finished, nothing to walk
    _needsCompact = false;
    size_t w = 0;
    // Squeezes the list in place: w trails r and survivors keep their order, which Update relies
    // on to let newer tweens write last. With A, a dead B, and C, C moves to position 1 and the
    // size becomes 2.
    for (size_t r = 0; r < _active.size(); ++r) {
        const std::uint32_t index = _active[r];
        const TweenData& e = At(index);
        if (e.state == SlotState::Free) continue;
        if (!e.parent.IsNull()) continue; // owned by its sequence from now on
        if (e.state == SlotState::Dead) {
            FreeRecord(index);
            continue;
        }
        _active[w++] = index;
    }
    _active.resize(w);
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t index : _active) {
        const TweenData& e = At(index);
        if (e.state == SlotState::Live && e.parent.IsNull()) ++n;
    }
    return n;
}

// ---- Creation ----

TweenHandle TweenSystem::MakeTransformTween(TweenKind kind, Object& target, const Vec3& to, float duration) {
    // Both checks come before Allocate, so a bad argument leaves no half-filled record in the
    // pool.
    RequireDuration(duration, "duration");
    RequireFinite(to, "to");
    const TweenId id = Allocate(kind, true);
    TweenData& e = At(id.index);
    e.target = ObjectRef(&target);
    e.hasTarget = true;
    e.to = to;
    e.duration = duration;
    return TweenHandle(this, id);
}

TweenHandle TweenSystem::Scale(Object& target, float to, float duration) {
    return MakeTransformTween(TweenKind::Scale, target, Vec3(to), duration);
}

TweenHandle TweenSystem::Scale(Object& target, const Vec3& to, float duration) {
    return MakeTransformTween(TweenKind::Scale, target, to, duration);
}

TweenHandle TweenSystem::LocalMove(Object& target, const Vec3& to, float duration, bool snapping) {
    TweenHandle h = MakeTransformTween(TweenKind::LocalMove, target, to, duration);
    At(h.id().index).snapping = snapping;
    return h;
}

TweenHandle TweenSystem::Rotate(Object& target, const Vec3& eulerDegrees, float duration) {
    return MakeTransformTween(TweenKind::Rotate, target, eulerDegrees, duration);
}

TweenHandle TweenSystem::LocalRotate(Object& target, const Vec3& eulerDegrees, float duration) {
    return MakeTransformTween(TweenKind::LocalRotate, target, eulerDegrees, duration);
}

TweenHandle TweenSystem::LocalJump(Object& target, const Vec3& end, float height, int numJumps,
                                   float duration, bool snapping) {
    if (numJumps < 1) throw std::invalid_argument("numJumps: must be at least 1");
    if (!std::isfinite(height)) throw std::invalid_argument("height: must be finite");
    TweenHandle h = MakeTransformTween(TweenKind::LocalJump, target, end, duration);
    TweenData& e = At(h.id().index);
    e.jumpHeight = height;
    e.numJumps = numJumps;
    e.snapping = snapping;
    return h;
}

TweenHandle TweenSystem::ShakePosition(Object& target, float duration, const Vec3& strength, int vibrato,
                                       float randomness, bool snapping, bool fadeOut) {
    if (vibrato < 1) throw std::invalid_argument("vibrato: must be at least 1");
    RequireFinite(strength, "strength");
    TweenHandle h = MakeTransformTween(TweenKind::ShakePosition, target, Vec3(0.0f), duration);
    TweenData& e = At(h.id().index);
    e.strength = strength;
    e.vibrato = vibrato;
    e.randomness = randomness;
    e.snapping = snapping;
    e.fadeOut = fadeOut;
    e.ease = Ease::Linear;
    return h;
}

TweenHandle TweenSystem::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                            float duration) {
    if (!getter) throw std::invalid_argument("getter: must not be empty");
    if (!setter) throw std::invalid_argument("setter: must not be empty");
    if (!std::isfinite(to)) throw std::invalid_argument("to: must be finite");
    RequireDuration(duration, "duration");
    const TweenId id = Allocate(TweenKind::Float, true);
    TweenData& e = At(id.index);
    e.getter = std::move(getter);
    e.setter = std::move(setter);
    // A single float travels in x, so it can share the vector fields of the other kinds.
    e.to = Vec3(to, 0.0f, 0.0f);
    e.duration = duration;
    return TweenHandle(this, id);
}

TweenHandle TweenSystem::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    RequireDuration(seconds, "seconds");
    const TweenId id = Allocate(TweenKind::Delay, true);
    TweenData& e = At(id.index);
    // The wait is held as duration rather than delay: the record starts on its first step, and
    // reaching t = 1 runs fn as its completion callback. Zero seconds gives t = 1 on that first
    // step.
    e.duration = seconds;
    e.unscaled = unscaled;
    e.ease = Ease::Linear;
    e.onComplete = std::move(fn);
    return TweenHandle(this, id);
}

Sequence TweenSystem::CreateSequence() {
    return Sequence(this, Allocate(TweenKind::Sequence, true));
}

void TweenSystem::AddToSequence(TweenId sequence, const TweenHandle& tween, bool join) {
    TweenData* s = Find(sequence);
    if (!s || s->completed) throw std::invalid_argument("sequence: has already finished");
    TweenData* t = tween.system() == this ? Find(tween.id()) : nullptr;
    if (!t) throw std::invalid_argument("tween: is not a running tween of this system");
    if (t->kind == TweenKind::Sequence) throw std::invalid_argument("tween: sequences do not nest");
    if (!t->parent.IsNull()) throw std::invalid_argument("tween: already belongs to a sequence");
    // The checks run before anything is written, so a refused tween goes on by itself unchanged.
    // The elapsed test also catches a tween that is still in its delay, which has not started but
    // has used up time.
    if (t->started || t->elapsed > 0.0) throw std::invalid_argument("tween: has already started running");
    if (t->speedBased) throw std::invalid_argument("tween: a speed-based tween cannot join a sequence");
    t->parent = sequence;
    _needsCompact = true; // the tween leaves the list of records that run on their own
    const float span = t->delay + t->duration;
    // Joining reuses the last start; appending begins at the end so far. With cursor 2 and
    // lastStart 1, a joined tween with delay 0.5 and duration 2 starts at 1 and moves cursor to
    // max(2, 3.5) = 3.5; appended, it would start at 2 and move cursor to 4.5.
    const float start = join ? s->lastStart : s->cursor;
    s->items.push_back(SequenceItem{tween.id(), start, false});
    s->lastStart = start;
    s->cursor = std::max(s->cursor, start + span);
}

// ---- Advancing ----

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    if (_updating) return; // a callback that calls Update again must not run the pass twice
    _updating = true;
    struct PassEnd {
        TweenSystem* self;
        // A destructor, so that compaction happens and the flag is cleared on the way out even
        // when an exception ends the pass.
        ~PassEnd() {
            self->Compact();
            self->_updating = false;
        }
    } passEnd{this};
    // Records made during the pass land behind `n` and wait for the next one.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        const std::uint32_t index = _active[i];
        const TweenData& e = At(index);
        if (e.state != SlotState::Live || !e.parent.IsNull() || e.completed) continue;
        // The clock is chosen here only, so a child follows its sequence's setting and its own
        // unscaled flag has no effect.
        const double step = e.unscaled ? unscaledDeltaTime : deltaTime;
        Advance(index, e.elapsed + step);
    }
}

void TweenSystem::Advance(std::uint32_t index, double elapsed) {
    TweenData& e = At(index);
    if (e.kind == TweenKind::Sequence) {
        AdvanceSequence(index, elapsed);
        return;
    }
    Object* object = nullptr;
    if (e.hasTarget) {
        object = e.target.Get();
        if (!object) {
            KillRecord(index); // its object is gone: stop without a word
            return;
        }
    }
    e.elapsed = elapsed;
    if (e.elapsed < e.delay) return;
    const ObjectRef target = e.target;
    bool done = false;
    const bool ok = Guarded(target, "update", [&] {
        if (!e.started) {
            BeginTween(e, object, random());
            e.started = true;
        }
        const double run = e.elapsed - e.delay;
        // Share of the duration, capped at 1. With delay 0.5, duration 2 and elapsed 1.5, run is 1
        // and t is 0.5. A zero duration gives 1 directly, which avoids dividing by zero and ends
        // the tween on its first step past the delay.
        const float t = e.duration > 0.0f ? static_cast<float>(std::min(1.0, run / e.duration)) : 1.0f;
        ApplyTween(e, object, t, EasedProgress(e, t));
        done = t >= 1.0f;
    });
    if (!ok) {
        KillRecord(index);
        return;
    }
    if (done) Complete(index);
}

void TweenSystem::AdvanceSequence(std::uint32_t index, double elapsed) {
    TweenData& s = At(index);
    s.elapsed = elapsed;
    if (s.elapsed < s.delay) return;
    s.started = true;
    const double local = s.elapsed - s.delay;
    const TweenId self{index, s.generation};
    bool allDone = true;
    // Callbacks may add records (moving the pool) or kill this sequence, so look it up each time.
    for (size_t i = 0;; ++i) {
        TweenData* seq = Find(self);
        if (!seq) return;
        if (i >= seq->items.size()) break;
        // Copied, because a callback inside Advance may append to items and move the vector's
        // storage.
        const SequenceItem item = seq->items[i];
        if (item.done) continue;
        if (local < item.start) {
            allDone = false;
            continue;
        }
        // The child gets the time since its own start, so a late frame loses nothing: local 1.2
        // with start 1 puts it at 0.2.
        if (TweenData* child = Find(item.id); child && !child->completed)
            Advance(item.id.index, local - item.start);
        seq = Find(self);
        if (!seq) return;
        // A child that was killed, for instance because its object is gone, counts as done, so it
        // cannot hold up the sequence.
        const TweenData* child = Find(item.id);
        if (!child || child->completed)
            seq->items[i].done = true;
        else
            allDone = false;
    }
    TweenData* seq = Find(self);
    // Finished children alone are not enough: the cursor may lie past them, for example when a
    // child died early, and the sequence still waits for that time.
    if (seq && allDone && local >= seq->cursor) Complete(index);
}

void TweenSystem::Complete(std::uint32_t index) {
    TweenData& e = At(index);
    // A child of a sequence is not killed below. It stays live with this flag set, which lets
    // AdvanceSequence see it as done and RewindRecord still find it.
    e.completed = true;
    // Moved into a local, so the function stays alive while it runs and the record cannot call it
    // a second time.
    std::function<void()> fn = std::move(e.onComplete);
    e.onComplete = nullptr;
    const ObjectRef target = e.target;
    // A finished tween is gone before its callback runs, so the callback sees it as finished.
    if (e.parent.IsNull() && e.autoKill) KillRecord(index);
    if (fn) Guarded(target, e.kind == TweenKind::Delay ? "callback" : "OnComplete", fn);
}

// ---- Stopping ----

bool TweenSystem::Animates(const TweenData& e, const ObjectRef& target) const {
    if (e.hasTarget && e.target == target) return true;
    if (e.kind != TweenKind::Sequence) return false;
    // One matching child is enough, so stopping by object takes down the whole sequence, including
    // children that animate other objects.
    for (const SequenceItem& item : e.items)
        if (const TweenData* child = Find(item.id); child && child->hasTarget && child->target == target)
            return true;
    return false;
}

void TweenSystem::RestoreStart(std::uint32_t index) {
    TweenData& e = At(index);
    // The record may already be dead: KillRecord leaves its values in place, and RewindRecord
    // depends on that. A tween still in its delay, without From, has no start value to put back.
    if (e.kind == TweenKind::Delay || e.kind == TweenKind::Sequence || !(e.started || e.hasFrom)) return;
    Object* object = e.hasTarget ? e.target.Get() : nullptr;
    if (e.hasTarget && !object) return;
    Guarded(e.target, "rewind", [&] { RestoreTweenStart(e, object); });
}

void TweenSystem::RewindRecord(std::uint32_t index) {
    TweenData& e = At(index);
    if (e.state != SlotState::Live) return;
    // Stopped before anything is put back, so a setter that rewinds again finds nothing to do;
    // the records keep their values until the end of the pass.
    if (e.kind != TweenKind::Sequence) {
        KillRecord(index);
        RestoreStart(index);
        return;
    }
    // Collected before the kill, since afterwards the children's ids are stale and Find would
    // return null. Finished children are still live and are included.
    std::vector<std::uint32_t> children;
    for (const SequenceItem& item : e.items)
        if (Find(item.id)) children.push_back(item.id.index);
    KillRecord(index);
    // Backwards, so a value that several tweens of the sequence animate ends at the first start.
    for (size_t i = children.size(); i-- > 0;)
        RestoreStart(children[i]);
}

int TweenSystem::Kill(const Object& target) {
    const ObjectRef ref(target);
    int count = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const std::uint32_t index = _active[i];
        const TweenData& e = At(index);
        if (e.state != SlotState::Live || !e.parent.IsNull() || !Animates(e, ref)) continue;
        KillRecord(index);
        ++count;
    }
    return count;
}

int TweenSystem::Rewind(const Object& target) {
    const ObjectRef ref(target);
    int count = 0;
    // Newest first: if one tween moved a value from 0 to 5 and a later one from 5 to 9, this
    // writes 5 and then 0.
    for (size_t i = _active.size(); i-- > 0;) {
        const std::uint32_t index = _active[i];
        const TweenData& e = At(index);
        if (e.state != SlotState::Live || !e.parent.IsNull() || !Animates(e, ref)) continue;
        RewindRecord(index);
        ++count;
    }
    return count;
}

void TweenSystem::KillAll() {
    // Entries that are already dead return at once, and the slots are freed by the next Compact.
    // No completion callback runs.
    for (size_t i = 0; i < _active.size(); ++i)
        KillRecord(_active[i]);
}

} // namespace eng
