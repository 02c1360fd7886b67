/*
 * Fills declared fields from a JSON object: each visitor method asks Take for its member, checks
 * the type and range, and writes the value. An absent member leaves the field as it was, so
 * defaults set beforehand survive. Take also notes the names it finds, and CheckAllConsumed
 * compares them with the object's members, so it must run after the fields have been visited.
 * Records and lists are read by nested readers that share the sink and extend the path used in
 * error messages.
 */
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace eng {

namespace {

// The integer of an integer JSON value. Unsigned values past the signed range read as its maximum:
// converted as they are they would wrap to negatives and pass range checks as small numbers.
long long IntegerOf(const nlohmann::json& j) {
    // The parser stores integers without a minus sign as unsigned, so ordinary positive numbers
    // come this way too. 18446744073709551615 gives 9223372036854775807 here, where a plain
    // conversion would give -1.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        constexpr auto kMax = std::numeric_limits<long long>::max();
        return u > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<long long>(u);
    }
    return j.get<long long>();
}

// A short description of a value for an error message: scalars as written, containers by their
// kind only (writing out a container recurses through its depth, and any depth can be parsed).
std::string Describe(const nlohmann::json& j) {
    return j.is_structured() ? std::string(j.type_name()) : j.dump();
}

// The readers of list elements look only at the current element; they get this empty object as
// their own members, which outlives every reader.
const nlohmann::json& NoMembers() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

} // namespace

// The data and the sink are held by reference and must outlive the reader. Null is accepted as an
// object without members: every named lookup then finds nothing.
JsonFieldReader::JsonFieldReader(const nlohmann::json& data, std::string where, ReferenceSink& sink)
    : _data(data), _where(std::move(where)), _sink(sink) {
    if (!_data.is_object() && !_data.is_null())
        throw std::invalid_argument(_where + ": expected an object of fields, found " + _data.type_name());
}

// Record calls this for its inner reader; for a reader made elsewhere, its owner has to call it.
void JsonFieldReader::CheckAllConsumed() const {
    if (!_data.is_object()) return;
    for (const auto& [key, value] : _data.items()) {
        if (std::find(_consumed.begin(), _consumed.end(), key) == _consumed.end())
            throw std::invalid_argument(_where + "." + key + ": unknown field");
    }
}

const nlohmann::json* JsonFieldReader::Take(const char* name) {
    // A null name stands for the current list element. Outside a list _element is null, so such a
    // field counts as absent.
    if (!name) return _element;
    if (!_data.is_object()) return nullptr;
    auto it = _data.find(name);
    if (it == _data.end()) return nullptr;
    // Noted as soon as it is found, before its type is checked. Fields that were asked for but are
    // absent are not noted.
    _consumed.emplace_back(name);
    return &*it;
}

std::string JsonFieldReader::Where(const char* name) const {
    // With _where "Mover", the field "speed" gives "Mover.speed"; in a list reader whose _where is
    // "Mover.path", a null name at index 2 gives "Mover.path[2]".
    return name ? _where + "." + name : _where + "[" + std::to_string(_elementIndex) + "]";
}

void JsonFieldReader::Fail(const char* name, const std::string& what) const {
    throw std::invalid_argument(Where(name) + ": " + what);
}

float JsonFieldReader::Number(const char* name, const nlohmann::json& j) const {
    if (!j.is_number()) Fail(name, std::string("expected a number, found ") + j.type_name());
    const double d = j.get<double>();
    // Checked as a double, before the cast, because converting a value outside float's range is
    // undefined: 1e39 is refused, being above about 3.4e38. Tiny values are not refused and may
    // round to 0.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(name, "number out of range");
    return static_cast<float>(d);
}

void JsonFieldReader::Value(const char* name, bool& v) {
    if (const auto* j = Take(name)) {
        if (!j->is_boolean()) Fail(name, std::string("expected true or false, found ") + j->type_name());
        v = j->get<bool>();
    }
}

void JsonFieldReader::Value(const char* name, std::int32_t& v) {
    if (const auto* j = Take(name)) {
        // Goes by how the number is written: 2 is accepted, 2.0 is a floating-point value and is
        // refused.
        if (!j->is_number_integer()) Fail(name, "expected an integer, found " + Describe(*j));
        const auto x = IntegerOf(*j);
        if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
            Fail(name, "integer out of 32-bit range");
        v = static_cast<std::int32_t>(x);
    }
}

void JsonFieldReader::Value(const char* name, float& v) {
    if (const auto* j = Take(name)) v = Number(name, *j);
}

void JsonFieldReader::Value(const char* name, std::string& v) {
    if (const auto* j = Take(name)) {
        if (!j->is_string()) Fail(name, std::string("expected a text, found ") + j->type_name());
        v = j->get<std::string>();
    }
}

// Writes N floats in a row from `out`, so a vector passed by its x must keep its components
// adjacent and in order. The length must match exactly, but the numbers are checked one by one: if
// the third is bad, the first two have already been written.
template <int N> void JsonFieldReader::Floats(const char* name, float* out) {
    const auto* j = Take(name);
    if (!j) return;
    if (!j->is_array() || j->size() != N)
        Fail(name, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i)
        out[i] = Number(name, (*j)[static_cast<size_t>(i)]);
}

void JsonFieldReader::Value(const char* name, Vec2& v) {
    Floats<2>(name, &v.x);
}
void JsonFieldReader::Value(const char* name, Vec3& v) {
    Floats<3>(name, &v.x);
}
void JsonFieldReader::Value(const char* name, Vec4& v) {
    Floats<4>(name, &v.x);
}

void JsonFieldReader::Value(const char* name, Color& v) {
    const auto* j = Take(name);
    if (!j) return;
    if (!j->is_array() || (j->size() != 3 && j->size() != 4))
        Fail(name, "expected a colour [r, g, b] or [r, g, b, a]");
    v.r = Number(name, (*j)[0]);
    v.g = Number(name, (*j)[1]);
    v.b = Number(name, (*j)[2]);
    // Without a fourth number alpha becomes 1, whatever the field held before.
    v.a = j->size() == 4 ? Number(name, (*j)[3]) : 1.0f;
}

void JsonFieldReader::Value(const char* name, AnimationCurve& v) {
    const auto* j = Take(name);
    // Null keeps the current curve, just as an absent member does.
    if (!j || j->is_null()) return;
    try {
        v = AnimationCurve::FromJson(*j);
    } catch (const std::exception& e) {
        // Whatever the curve parser throws is rethrown with the field's path in front.
        Fail(name, std::string("bad curve: ") + e.what());
    }
}

void JsonFieldReader::Enum(const char* name, std::int32_t& v, const std::vector<std::string_view>& names) {
    const auto* j = Take(name);
    if (!j) return;
    if (j->is_string()) {
        const auto s = j->get<std::string>();
        // The position in `names` is the value stored, so the names must be listed in the order of
        // enumerators that count up from 0. Case matters in the comparison.
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                v = static_cast<std::int32_t>(i);
                return;
            }
        Fail(name, "'" + s + "' is not a member of the enumeration");
    }
    if (!j->is_number_integer()) Fail(name, "expected a member name or an integer");
    const auto x = IntegerOf(*j);
    // With three names 0 to 2 pass, while -1 and 3 are refused. Without names, any integer that
    // fits 32 bits is taken.
    if (!names.empty() && (x < 0 || x >= static_cast<long long>(names.size())))
        Fail(name, j->dump() + " is not a member of the enumeration");
    if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
        Fail(name, "integer out of 32-bit range");
    v = static_cast<std::int32_t>(x);
}

// The JSON goes to the sink unchecked, null included, so the sink decides what each form means. An
// absent member never reaches it and the reference stays as it was.
void JsonFieldReader::Reference(const char* name, ObjectRef& r) {
    if (const auto* j = Take(name)) _sink.ObjectReference(r, *j, Where(name));
}

void JsonFieldReader::Reference(const char* name, BehaviourRefBase& r) {
    if (const auto* j = Take(name)) _sink.BehaviourReference(r, *j, Where(name));
}

void JsonFieldReader::Reference(const char* name, AssetRefBase& r) {
    if (const auto* j = Take(name)) _sink.AssetReference(r, *j, Where(name));
}

void JsonFieldReader::Record(const char* name, const std::function<void(FieldVisitor&)>& visit) {
    const auto* j = Take(name);
    if (!j || j->is_null()) return;
    JsonFieldReader inner(*j, Where(name), _sink);
    visit(inner);
    // The outer reader only notes the record's own name, so unknown members inside it have to be
    // caught here.
    inner.CheckAllConsumed();
}

void JsonFieldReader::List(const char* name, size_t& count, const std::function<void(size_t)>& resize,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
    const auto* j = Take(name);
    if (!j || j->is_null()) return;
    if (!j->is_array()) Fail(name, std::string("expected a list, found ") + j->type_name());
    count = j->size();
    // The list gets its new length before any element is read, so that element(i) has a place to
    // write to. An empty array therefore empties the list, while null or an absent member leaves
    // it as it was.
    resize(count);
    // Elements are read by a reader whose current element is the list item.
    JsonFieldReader items(NoMembers(), Where(name), _sink);
    for (size_t i = 0; i < count; ++i) {
        // One reader serves all the items by moving along the array. The callback must visit its
        // element with a null name, since a named lookup searches the empty object and finds
        // nothing. A list inside a list makes its own reader, so this index is not disturbed.
        items._element = &(*j)[i];
        items._elementIndex = i;
        element(i, items);
    }
}

} // namespace eng
