/*
 * Turns live objects into JSON by passing a Dumper to the code that declares their fields: each
 * visitor call stores one value in the JSON the Dumper refers to. A nested record or list entry
 * gets its own Dumper over a fresh value, which is then moved into the outer one. DumpObject adds
 * the name, tag, active flag and transform, and calls itself for the children.
 */
#include "engine/assets/FieldDump.h"

#include "engine/core/Object.h"

namespace eng {

namespace {

using nlohmann::json;

// Climbs the parents and puts each name in front: an object "Blade" below "Arm" below "Hero" gives
// "Hero/Arm/Blade".
std::string PathOf(const Object& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->object().name() + "/" + path;
    return path;
}

class Dumper final : public FieldVisitor {
public:
    explicit Dumper(json& out) : _out(out) {}

    void Value(const char* n, bool& v) override { Put(n, v); }
    void Value(const char* n, std::int32_t& v) override { Put(n, v); }
    void Value(const char* n, float& v) override { Put(n, v); }
    void Value(const char* n, std::string& v) override { Put(n, v); }
    void Value(const char* n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
    void Value(const char* n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
    void Value(const char* n, Vec4& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
    void Value(const char* n, Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
    void Value(const char* n, AnimationCurve& v) override { Put(n, v.ToJson()); }
    void Enum(const char* n, std::int32_t& v, const std::vector<std::string_view>& names) override {
        if (v >= 0 && static_cast<size_t>(v) < names.size()) {
            Put(n, std::string(names[static_cast<size_t>(v)]));
        } else {
            // An index with no name, such as 7 among three names or -1, is written as the number,
            // so the dump still shows it.
            Put(n, v);
        }
    }
    // Only the target's path is written, not its fields, so objects that refer to each other do
    // not make the dump go round in circles.
    void Reference(const char* n, ObjectRef& r) override { Put(n, r ? json(PathOf(*r)) : json(nullptr)); }
    void Reference(const char* n, BehaviourRefBase& r) override {
        Behaviour* b = r.GetBase();
        Put(n, b ? json(PathOf(b->object())) : json(nullptr));
    }
    void Reference(const char* n, AssetRefBase& r) override {
        auto a = r.GetBase();
        Put(n, a ? json(a->name) : json(nullptr));
    }
    void Record(const char* n, const std::function<void(FieldVisitor&)>& visit) override {
        json inner = json::object();
        Dumper d(inner);
        visit(d);
        Put(n, std::move(inner));
    }
    void List(const char* n, size_t& count, const std::function<void(size_t)>&,
              const std::function<void(size_t, FieldVisitor&)>& element) override {
        json list = json::array();
        for (size_t i = 0; i < count; ++i) {
            json item;
            Dumper d(item);
            // An entry is one bare value, so Put overwrites `item` whole and drops the name. An
            // entry that is a record still keeps its field names, because Record writes them
            // through a second Dumper without this flag.
            d._element = true;
            element(i, d);
            list.push_back(std::move(item));
        }
        Put(n, std::move(list));
    }

private:
    void Put(const char* n, json v) {
        if (_element || !n) {
            _out = std::move(v);
        } else {
            _out[n] = std::move(v);
        }
    }
    json& _out;
    bool _element = false;
};

} // namespace

json DumpFields(Behaviour& b) {
    return DumpRecord([&b](FieldVisitor& v) { b.Fields(v); });
}

json DumpRecord(const std::function<void(FieldVisitor&)>& fields) {
    // Starts as an object so that a record without fields dumps as {} and not as null.
    json out = json::object();
    Dumper d(out);
    fields(d);
    return out;
}

json DumpObject(Object& o) {
    json out;
    out["name"] = o.name();
    out["tag"] = o.tag();
    out["active"] = o.activeSelf();
    const Transform& t = o.transform();
    out["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
    const Vec3 e = t.localEulerAngles();
    out["rotation"] = {e.x, e.y, e.z};
    out["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
    json comps = json::array();
    // Each inner pair begins with a string, so the JSON library builds an object with the members
    // "type" and "fields"; the three plain numbers of a position become a list.
    for (const auto& b : o.behaviours())
        comps.push_back({{"type", b->TypeName()}, {"fields", DumpFields(*b)}});
    out["components"] = std::move(comps);
    json children = json::array();
    for (Transform* c : t.children())
        children.push_back(DumpObject(c->object()));
    out["children"] = std::move(children);
    return out;
}

} // namespace eng
