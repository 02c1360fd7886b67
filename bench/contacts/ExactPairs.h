// The exact answers the engine's step gives, for implementations whose broadphase only offers
// candidates (Bullet's tree, the plain grid, the brute-force reference): each blade's pose and path
// this frame, the tufts' poses, which tufts are on, and each blade's set of tufts it overlaps.
//
// A pair begins when the blade's path touches a tuft it did not overlap at the last frame (not
// when it only stopped overlapping it this frame); it is held while they overlap at the frame's
// end. A tuft switched off loses its pairs at once. These are the engine's rules for two volumes
// of which one moves.
#pragma once

#include "bench/contacts/Workloads.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/PosedShape.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace contacts {

/// A contact that began: blade and tuft.
using Pair = std::pair<int, uint32_t>;

class ExactPairs {
public:
    ExactPairs(const Workload& w, int n) : _w(w), _n(n) {
        _tufts.resize(static_cast<size_t>(n));
        ForEachTuft(w, n, [&](int i, const Mat4& m) { _tufts[static_cast<size_t>(i)] = Pose(w.tuft, m); });
        _state.assign(static_cast<size_t>(n), 0);
        for (int b = 0; b < kBlades; ++b)
            _was[b] = ToAffine(w.bladeAt(n, 0, b));
    }

    int Count() const { return _n; }
    const PosedShape& Tuft(uint32_t t) const { return _tufts[t]; }
    bool On(uint32_t t) const { return !(_state[t] & kOff); }
    /// The box holding blade b's whole path this frame.
    const Aabb& Path(int b) const { return _path[b]; }
    size_t Bytes() const {
        return _tufts.capacity() * sizeof(PosedShape) + _state.capacity() * sizeof(uint16_t);
    }

    /// Starts `frame`: tufts due grow back, each blade's path is sampled and its held pairs that
    /// no longer overlap end.
    void Begin(int64_t frame) {
        while (!_regrow.empty() && _regrow.front().frame <= frame) {
            _state[_regrow.front().tuft] &= static_cast<uint16_t>(~kOff);
            _regrow.pop_front();
        }
        for (int b = 0; b < kBlades; ++b) {
            const Affine now = ToAffine(_w.bladeAt(_n, frame, b));
            Motion(_w.blade[b], _was[b], now, SweepSteps(_was[b], now), _motion[b]);
            _was[b] = now;
            _now[b] = Prepare(_motion[b].poses[_motion[b].steps]);
            _path[b] = _motion[b].poses[0].Bounds();
            for (int k = 1; k <= _motion[b].steps; ++k)
                _path[b].Encapsulate(_motion[b].poses[k].Bounds());
            const auto bit = static_cast<uint16_t>(1u << b);
            auto& held = _held[b];
            _ended[b].clear();
            held.erase(std::remove_if(held.begin(), held.end(),
                                      [&](uint32_t t) {
                                          if (!(_state[t] & bit)) return true; // cut meanwhile
                                          if (Overlaps(_now[b], Prepare(_tufts[t]))) return false;
                                          _ended[b].push_back(t);
                                          return true;
                                      }),
                       held.end());
        }
    }

    /// Tests a candidate (blade b and tuft t, their boxes may overlap); appends a begun pair.
    void Test(int b, uint32_t t, std::vector<Pair>& begun) {
        const auto bit = static_cast<uint16_t>(1u << b);
        if (_state[t] & (kOff | bit)) return;
        const PosedShape& tuft = _tufts[t];
        const PreparedShape prepared = Prepare(tuft);
        if (!_path[b].Overlaps(prepared.bounds)) return;
        const bool now = _now[b].bounds.Overlaps(prepared.bounds) && Overlaps(_now[b], prepared);
        if (!now && !SweptOverlaps(_motion[b], tuft)) return;
        begun.emplace_back(b, t);
        if (now) {
            _state[t] |= bit;
            _held[b].push_back(t);
        }
    }

    /// Ends `frame`: pairs that ended in it may begin again later; every tuft met is cut.
    void End(int64_t frame, const std::vector<Pair>& begun) {
        for (int b = 0; b < kBlades; ++b)
            for (uint32_t t : _ended[b])
                _state[t] &= static_cast<uint16_t>(~(1u << b));
        if (_w.regrowFrames == 0) return;
        for (const Pair& p : begun) {
            if (_state[p.second] & kOff) continue;
            _state[p.second] = kOff;
            _regrow.push_back(Regrow{frame + _w.regrowFrames, p.second});
        }
    }

private:
    static constexpr uint16_t kOff = 0x100; // below: one bit per blade holding a pair with it
    static_assert(kBlades <= 8);
    struct Regrow {
        int64_t frame;
        uint32_t tuft;
    };

    const Workload& _w;
    int _n;
    std::vector<PosedShape> _tufts;
    std::vector<uint16_t> _state;
    std::deque<Regrow> _regrow; // in the order they were cut, so due ones lead
    Affine _was[kBlades];
    ShapeMotion _motion[kBlades];
    PreparedShape _now[kBlades];
    Aabb _path[kBlades];
    std::vector<uint32_t> _held[kBlades];
    std::vector<uint32_t> _ended[kBlades];
};

} // namespace contacts
