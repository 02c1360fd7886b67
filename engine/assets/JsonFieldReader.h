// Reads declared fields from JSON: the visitor that loads designer data into behaviours and
// configuration records. Unknown fields and malformed values are errors that name the field.
#pragma once

#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

/// Where references found while reading go: the loader decides how a path or a name resolves.
class ReferenceSink {
public:
    virtual ~ReferenceSink() = default;
    /// `value` is the field's JSON (a path text or {"template": name}); `where` names the field.
    virtual void ObjectReference(ObjectRef& ref, const nlohmann::json& value, const std::string& where) = 0;
    virtual void BehaviourReference(BehaviourRefBase& ref, const nlohmann::json& value,
                                    const std::string& where) = 0;
    virtual void AssetReference(AssetRefBase& ref, const nlohmann::json& value, const std::string& where) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    /// Reads the members of `data` (a JSON object); `where` prefixes error messages.
    JsonFieldReader(const nlohmann::json& data, std::string where, ReferenceSink& sink);

    /// Throws std::invalid_argument naming the first member that no field declared.
    void CheckAllConsumed() const;

    void Value(const char* name, bool& v) override;
    void Value(const char* name, std::int32_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vec2& v) override;
    void Value(const char* name, Vec3& v) override;
    void Value(const char* name, Vec4& v) override;
    void Value(const char* name, Color& v) override;
    void Value(const char* name, AnimationCurve& v) override;
    void Enum(const char* name, std::int32_t& v, const std::vector<std::string_view>& names) override;
    void Reference(const char* name, ObjectRef& r) override;
    void Reference(const char* name, BehaviourRefBase& r) override;
    void Reference(const char* name, AssetRefBase& r) override;
    void Record(const char* name, const std::function<void(FieldVisitor&)>& visit) override;
    void List(const char* name, size_t& count, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, FieldVisitor&)>& element) override;

private:
    /// The member `name` (or the current list element), or nullptr when absent.
    const nlohmann::json* Take(const char* name);
    std::string Where(const char* name) const;
    [[noreturn]] void Fail(const char* name, const std::string& what) const;
    float Number(const char* name, const nlohmann::json& j) const;
    template <int N> void Floats(const char* name, float* out);

    const nlohmann::json& _data;
    std::string _where;
    ReferenceSink& _sink;
    std::vector<std::string> _consumed;
    const nlohmann::json* _element = nullptr; ///< current list element
    size_t _elementIndex = 0;
};

} // namespace eng
