// Designer-edited curves of one value over time: keyframes joined by cubic Hermite pieces.
// Tweens ease by them and behaviours read tuning values from them (a size over a jump, a
// strength over a countdown). Pure math, no scene types.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace eng {

/// One key of a curve: the value at a time and the slopes (value per unit time) on either side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key from the left.
    float inTangent = 0.0f;
    /// Slope leaving the key to the right.
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

/// A curve of keyframes with strictly increasing, finite times and finite values and slopes.
///
/// Evaluation: between two keys the curve is the cubic Hermite piece through both values with
/// the left key's `outTangent` and the right key's `inTangent` (slopes, so they are scaled by the
/// key interval). Before the first key it holds the first value, after the last key the last
/// value. An empty curve is 0 everywhere; a curve of one key is that key's value everywhere.
///
/// JSON form (the only one read and written):
///   {"keys": [{"t": 0, "v": 0, "in": 0, "out": 2}, {"t": 1, "v": 1, "in": 0, "out": 0}]}
/// "t" and "v" are required numbers, "in" and "out" are optional numbers (default 0); no other
/// member is allowed in a key, so a misspelt name is reported rather than silently ignored.
/// Keys must already be listed by strictly increasing "t": an out-of-order or repeated time is
/// rejected, because a list the designer believes is ordered but is not is more likely a typo
/// than an intent. Members of the outer object other than "keys" are ignored.
class AnimationCurve {
public:
    /// An empty curve (evaluates to 0).
    AnimationCurve() = default;
    /// A curve of `keys`; throws std::invalid_argument naming `keys` if a value is not finite or
    /// the times are not strictly increasing.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), held outside; requires t0 < t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The value `value` from t0 to t1 (two flat keys); requires t0 < t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    /// An S-shaped ease from (t0, v0) to (t1, v1) with flat ends; requires t0 < t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The curve's value at `time` (a NaN time counts as the first key's time).
    float Evaluate(float time) const;

    /// The keys, ordered by time.
    const std::vector<Keyframe>& Keys() const { return _keys; }
    std::size_t KeyCount() const { return _keys.size(); }
    bool Empty() const { return _keys.empty(); }
    /// Time of the first key (0 when empty).
    float StartTime() const;
    /// Time of the last key (0 when empty).
    float EndTime() const;

    /// Inserts `key` at its place by time and returns its index; throws std::invalid_argument
    /// naming `key` if it is not finite or a key with the same time exists.
    std::size_t AddKey(const Keyframe& key);
    /// Removes the key at `index`; throws std::out_of_range naming `index`.
    void RemoveKey(std::size_t index);

    /// Reads the JSON form above; throws std::invalid_argument that names the offending member.
    static AnimationCurve FromJson(const nlohmann::json& json);
    /// Parses `text` and reads it as FromJson does; a syntax error is std::invalid_argument too.
    static AnimationCurve FromJsonText(std::string_view text);
    /// The JSON form above, with all four members of every key.
    nlohmann::json ToJson() const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

} // namespace eng
