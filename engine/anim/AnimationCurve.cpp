/*
 * Builds, edits, evaluates and serialises keyframe curves. The constructor and AddKey refuse
 * non-finite values and times that do not strictly increase, and Evaluate relies on that for its
 * search and its division. The factories and FromJson all finish in the constructor, so no curve
 * gets round its checks. FromJson tests the same rules earlier as well, so that its errors can
 * name the JSON member at fault.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

bool IsFinite(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) &&
           std::isfinite(k.outTangent);
}

// Runs before the factories compute anything: equal times would make Linear divide by zero.
// `factory` puts the called function's name in the message.
void RequireInterval(float t0, float t1, const char* factory) {
    if (!(std::isfinite(t0) && std::isfinite(t1) && t0 < t1))
        throw std::invalid_argument(std::string("AnimationCurve::") + factory +
                                    ": t0 must be less than t1 and both finite");
}

std::string KeyName(std::size_t index) {
    return "keys[" + std::to_string(index) + "]";
}

// Only absence is forgiven for an optional member, which then reads as 0. One that is present but
// null or a string is still an error.
float ReadNumber(const nlohmann::json& key, const char* member, std::size_t index, bool required) {
    const auto it = key.find(member);
    if (it == key.end()) {
        if (required)
            throw std::invalid_argument("AnimationCurve: " + KeyName(index) + " lacks \"" + member + "\"");
        return 0.0f;
    }
    if (!it->is_number())
        throw std::invalid_argument("AnimationCurve: " + KeyName(index) + ".\"" + member +
                                    "\" is not a number");
    const double d = it->get<double>();
    // The float conversion of a huge double is infinite, so test after narrowing.
    const float f = static_cast<float>(d);
    // A value such as 1e39 is finite as a double but beyond float's range of about 3.4e38, so both
    // forms are tested.
    if (!std::isfinite(d) || !std::isfinite(f))
        throw std::invalid_argument("AnimationCurve: " + KeyName(index) + ".\"" + member +
                                    "\" is not a finite float");
    return f;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        if (!IsFinite(_keys[i]))
            throw std::invalid_argument("keys: " + KeyName(i) + " has a value that is not finite");
        // Strict order rules out duplicates too, so neighbouring keys never have a zero interval.
        // Finiteness was tested first, so no NaN reaches this comparison.
        if (i > 0 && !(_keys[i - 1].time < _keys[i].time))
            throw std::invalid_argument("keys: " + KeyName(i) +
                                        " is not later than the key before it (times must increase)");
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    RequireInterval(t0, t1, "Linear");
    // With both tangents equal to the chord's slope the cubic reduces to a line: from (0, 1) to
    // (2, 5) the slope is 2, and time 1 gives 0.5 + 0.5 + 2.5 - 0.5 = 3. If the subtraction
    // overflows, the constructor rejects the infinite slope.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    RequireInterval(t0, t1, "Constant");
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    RequireInterval(t0, t1, "EaseInOut");
    // Zero slopes leave only the two value weights. From 0 to 1, a quarter of the way through
    // gives 0.15625 and halfway gives 0.5.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN needs its own test: it fails both comparisons, and the search below would then return
    // the end iterator, which must not be dereferenced. With a single key, these two clamps answer
    // for every time.
    if (std::isnan(time) || time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // First key later than `time`; the clamps above guarantee 1 <= index < size.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // A time exactly on an inner key selects the piece that starts there, so s is 0 and the key's
    // value comes back unchanged.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s in [0, 1): h00 and h01 blend the values and sum to 1, while h10 and
    // h11 weigh the slopes and vanish at both ends.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time but s spans the whole interval, hence the factor dt. With dt =
    // 2 and an outTangent of 1, the left slope adds 0.125 * 2 * 1 = 0.25 at the midpoint.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::StartTime() const {
    return _keys.empty() ? 0.0f : _keys.front().time;
}

float AnimationCurve::EndTime() const {
    return _keys.empty() ? 0.0f : _keys.back().time;
}

// Both checks come before the insertion, so a rejected key leaves the curve as it was.
std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    if (!IsFinite(key)) throw std::invalid_argument("key: a value is not finite");
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound stops at the first key not earlier than the new one, so a duplicate time can
    // only be at this position.
    if (at != _keys.end() && at->time == key.time)
        throw std::invalid_argument("key: the curve already has a key at time " + std::to_string(key.time));
    // Taken before the insertion, which may reallocate and invalidate `at`. Adding time 1.5 to
    // keys at 0, 1 and 2 returns 2.
    const auto index = static_cast<std::size_t>(at - _keys.begin());
    _keys.insert(at, key);
    return index;
}

// Removal cannot disturb the order of the remaining keys, and taking out the last one leaves a
// valid empty curve. Later keys move down by one index.
void AnimationCurve::RemoveKey(std::size_t index) {
    if (index >= _keys.size())
        throw std::out_of_range("index: " + std::to_string(index) + " is not below the key count " +
                                std::to_string(_keys.size()));
    _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(index));
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("AnimationCurve: the curve is not a JSON object");
    const auto keysIt = json.find("keys");
    if (keysIt == json.end()) throw std::invalid_argument("AnimationCurve: the curve lacks \"keys\"");
    if (!keysIt->is_array()) throw std::invalid_argument("AnimationCurve: \"keys\" is not an array");

    std::vector<Keyframe> keys;
    keys.reserve(keysIt->size());
    for (std::size_t i = 0; i < keysIt->size(); ++i) {
        const nlohmann::json& k = (*keysIt)[i];
        if (!k.is_object())
            throw std::invalid_argument("AnimationCurve: " + KeyName(i) + " is not an object");
        // Unknown names are looked for before required ones, so {"time": 0, "v": 1} is reported
        // for "time" rather than for lacking "t".
        for (const auto& member : k.items()) {
            const std::string& name = member.key();
            if (name != "t" && name != "v" && name != "in" && name != "out")
                throw std::invalid_argument("AnimationCurve: " + KeyName(i) + " has an unknown member \"" +
                                            name + "\" (allowed: t, v, in, out)");
        }
        Keyframe key;
        key.time = ReadNumber(k, "t", i, true);
        key.value = ReadNumber(k, "v", i, true);
        key.inTangent = ReadNumber(k, "in", i, false);
        key.outTangent = ReadNumber(k, "out", i, false);
        // Compares times after narrowing to float, so 16777216 and 16777217 count as equal and are
        // rejected.
        if (i > 0 && !(keys.back().time < key.time))
            throw std::invalid_argument("AnimationCurve: " + KeyName(i) +
                                        ".\"t\" is not later than the key before it (times must increase)");
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::FromJsonText(std::string_view text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::invalid_argument(std::string("AnimationCurve: the text is not valid JSON: ") + e.what());
    }
    // Kept outside the try block, so errors about the curve's structure keep their own wording.
    return FromJson(json);
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    // Floats widen to double exactly, so FromJson on this result gives back an equal curve. An
    // empty curve is written with an empty "keys" array, which FromJson accepts.
    for (const Keyframe& k : _keys)
        keys.push_back({{"t", k.time}, {"v", k.value}, {"in", k.inTangent}, {"out", k.outTangent}});
    return nlohmann::json{{"keys", std::move(keys)}};
}

} // namespace eng
