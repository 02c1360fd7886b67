// Designer fields: each behaviour (and each configuration record) declares its fields once, in a
// `Fields(FieldVisitor&)` function. Visitors walk that one list to load a scene file, to copy a
// template (remapping references into the copied hierarchy) and to print a debug dump.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/Refs.h"
#include "engine/core/SmallVector.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class FieldVisitor;

/// A field that copies as a whole (one pointer to a shared description, say) rather than part by
/// part; loading and dumping still walk its parts.
class WholeValue {
public:
    virtual ~WholeValue() = default;
    /// Walks the parts, as a record's fields.
    virtual void VisitParts(FieldVisitor& v) = 0;
    /// Takes the value of `other`, which is of the same type.
    virtual void CopyFrom(const WholeValue& other) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // A null `name` means "the current element of the enclosing array".
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, std::int32_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vec2& v) = 0;
    virtual void Value(const char* name, Vec3& v) = 0;
    virtual void Value(const char* name, Vec4& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Value(const char* name, AnimationCurve& v) = 0;
    /// An enumeration stored as its integer; `names[i]` is the member name of value `i`
    /// where the enumeration's values are 0, 1, 2, ... (names may be empty).
    virtual void Enum(const char* name, std::int32_t& v, const std::vector<std::string_view>& names) = 0;
    virtual void Reference(const char* name, ObjectRef& r) = 0;
    virtual void Reference(const char* name, BehaviourRefBase& r) = 0;
    virtual void Reference(const char* name, AssetRefBase& r) = 0;
    /// A nested record whose fields `visit` declares.
    virtual void Record(const char* name, const std::function<void(FieldVisitor&)>& visit) = 0;
    /// A list: the visitor reads `count` or sets it (after which the owner resizes the list to it),
    /// then visits each element with a null name.
    virtual void List(const char* name, size_t& count, const std::function<void(size_t)>& resize,
                      const std::function<void(size_t, FieldVisitor&)>& element) = 0;
    /// A whole value; visitors that do not copy see a record of its parts.
    virtual void Whole(const char* name, WholeValue& value) {
        Record(name, [&value](FieldVisitor& inner) { value.VisitParts(inner); });
    }
};

/// Enumerations opt in to named members by overloading this next to their declaration.
template <typename E> const std::vector<std::string_view>& EnumNames(E) {
    static const std::vector<std::string_view> names{};
    return names;
}

/// Implemented by plain records (configuration records, value types in lists).
template <typename T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

/// Declares one field of any supported type.
template <typename T> void Field(FieldVisitor& v, const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::int32_t>(value);
        v.Enum(name, raw, EnumNames(value));
        value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, ObjectRef>) {
        v.Reference(name, value);
    } else if constexpr (std::is_base_of_v<WholeValue, T>) {
        v.Whole(name, value);
    } else if constexpr (HasFields<T>) {
        v.Record(name, [&value](FieldVisitor& inner) { value.Fields(inner); });
    } else {
        v.Value(name, value);
    }
}

template <typename T> void Field(FieldVisitor& v, const char* name, Ref<T>& ref) {
    RefField<T> field(ref);
    v.Reference(name, field);
}

template <typename T> void Field(FieldVisitor& v, const char* name, AssetRef<T>& ref) {
    AssetRefField<T> field(ref);
    v.Reference(name, field);
}

namespace detail {
template <typename List> void ListField(FieldVisitor& v, const char* name, List& list) {
    size_t count = list.size();
    v.List(
        name, count, [&list](size_t n) { list.resize(n); },
        [&list](size_t i, FieldVisitor& ev) { Field(ev, nullptr, list[i]); });
}
} // namespace detail

template <typename T, typename Allocator>
void Field(FieldVisitor& v, const char* name, std::vector<T, Allocator>& list) {
    detail::ListField(v, name, list);
}

template <typename T> void Field(FieldVisitor& v, const char* name, SmallVector<T>& list) {
    detail::ListField(v, name, list);
}

} // namespace eng
