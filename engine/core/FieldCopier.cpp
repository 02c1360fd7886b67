/*
 * Copies the designer fields of one behaviour to another in two walks over their Fields lists. The
 * first walk records a slot for each source value, mostly a pointer to it; the second takes the
 * slots in the same order and writes them to the destination. Field names are ignored, so position
 * alone pairs the values and both behaviours must declare the same fields in the same order.
 * References into the copied objects are redirected through the remap on the way.
 */
#include "engine/core/FieldCopier.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scratch.h"

#include <variant>
#include <vector>

namespace eng {

namespace {

// The source's fields, in declaration order; the destination walks the same list.
using FieldSlot =
    std::variant<bool*, std::int32_t*, float*, std::string*, Vec2*, Vec3*, Vec4*, Color*, AnimationCurve*,
                 ObjectRef*, Behaviour*, std::shared_ptr<Asset>, WholeValue*, size_t, std::int32_t>;

// Most slots point into the source behaviour, so it must stay alive and unchanged until the second
// walk ends.
class Collector final : public FieldVisitor {
public:
    explicit Collector(std::vector<FieldSlot>& into) : slots(into) {}
    std::vector<FieldSlot>& slots;

    void Value(const char*, bool& v) override { slots.emplace_back(&v); }
    void Value(const char*, std::int32_t& v) override { slots.emplace_back(&v); }
    void Value(const char*, float& v) override { slots.emplace_back(&v); }
    void Value(const char*, std::string& v) override { slots.emplace_back(&v); }
    void Value(const char*, Vec2& v) override { slots.emplace_back(&v); }
    void Value(const char*, Vec3& v) override { slots.emplace_back(&v); }
    void Value(const char*, Vec4& v) override { slots.emplace_back(&v); }
    void Value(const char*, Color& v) override { slots.emplace_back(&v); }
    void Value(const char*, AnimationCurve& v) override { slots.emplace_back(&v); }
    // Enumerations arrive through a temporary, so the value itself is kept, not its address.
    void Enum(const char*, std::int32_t& v, const std::vector<std::string_view>&) override {
        slots.emplace_back(std::in_place_type<std::int32_t>, v);
    }
    void Reference(const char*, ObjectRef& r) override { slots.emplace_back(&r); }
    // References arrive through views that last only for the visit: their targets are kept.
    void Reference(const char*, BehaviourRefBase& r) override {
        slots.emplace_back(std::in_place_type<Behaviour*>, r.GetBase());
    }
    // The slot shares ownership, so the asset outlives the temporary view it came from.
    void Reference(const char*, AssetRefBase& r) override { slots.emplace_back(r.GetBase()); }
    // A record takes no slot of its own: its fields join the flat sequence, and the applier
    // descends at the same place.
    void Record(const char*, const std::function<void(FieldVisitor&)>& visit) override { visit(*this); }
    void Whole(const char*, WholeValue& v) override { slots.emplace_back(&v); }
    void List(const char*, size_t& count, const std::function<void(size_t)>&,
              const std::function<void(size_t, FieldVisitor&)>& element) override {
        // The count goes ahead of the elements so the applier can size its list first: three
        // floats take four slots, the count and then three pointers.
        slots.emplace_back(count);
        for (size_t i = 0; i < count; ++i)
            element(i, *this);
    }
};

class Applier final : public FieldVisitor {
public:
    Applier(const std::vector<FieldSlot>& slots, const ObjectRemap& remap) : _slots(slots), _remap(remap) {}

    void Value(const char*, bool& v) override { v = *Next<bool*>(); }
    void Value(const char*, std::int32_t& v) override { v = *Next<std::int32_t*>(); }
    void Value(const char*, float& v) override { v = *Next<float*>(); }
    void Value(const char*, std::string& v) override { v = *Next<std::string*>(); }
    void Value(const char*, Vec2& v) override { v = *Next<Vec2*>(); }
    void Value(const char*, Vec3& v) override { v = *Next<Vec3*>(); }
    void Value(const char*, Vec4& v) override { v = *Next<Vec4*>(); }
    void Value(const char*, Color& v) override { v = *Next<Color*>(); }
    void Value(const char*, AnimationCurve& v) override { v = *Next<AnimationCurve*>(); }
    void Enum(const char*, std::int32_t& v, const std::vector<std::string_view>&) override {
        v = Next<std::int32_t>();
    }
    // A target with a counterpart in the remap becomes that counterpart. An empty reference, or
    // one to an object the remap does not know, is copied as it stands.
    void Reference(const char*, ObjectRef& r) override {
        const ObjectRef& src = *Next<ObjectRef*>();
        Object* target = src.Get();
        Object* mapped = target ? _remap(target) : nullptr;
        r = mapped ? ObjectRef(mapped) : src;
    }
    void Reference(const char*, BehaviourRefBase& r) override {
        Behaviour* target = Next<Behaviour*>();
        if (!target) {
            r.Reset();
            return;
        }
        if (Object* mapped = _remap(&target->object())) {
            // The same behaviour on the copy: same position among the object's behaviours.
            const auto& from = target->object().behaviours();
            const auto& to = mapped->behaviours();
            // Behaviours are matched by index, not type: a target at index 2 of the source object
            // becomes index 2 of its copy. The second bound covers a copy with fewer behaviours.
            for (size_t i = 0; i < from.size() && i < to.size(); ++i)
                if (from[i].get() == target) {
                    r.Assign(to[i].get());
                    return;
                }
            r.Reset(); // the copy lacks that behaviour: nothing sensible to point at
            return;
        }
        // The target's object is not remapped, so both behaviours refer to the same one.
        r.Assign(target);
    }
    void Reference(const char*, AssetRefBase& r) override { r.Assign(Next<std::shared_ptr<Asset>>()); }
    void Record(const char*, const std::function<void(FieldVisitor&)>& visit) override { visit(*this); }
    void Whole(const char*, WholeValue& v) override { v.CopyFrom(*Next<WholeValue*>()); }
    void List(const char*, size_t& count, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, FieldVisitor&)>& element) override {
        count = Next<size_t>();
        // Resizing must come before the visits, since each element is written in place.
        resize(count);
        for (size_t i = 0; i < count; ++i)
            element(i, *this);
    }

private:
    // Each call consumes one slot, so every visit must take exactly what the collector stored for
    // that field. If the two walks disagree, a wrong type throws std::bad_variant_access and
    // running past the end throws std::out_of_range; neighbours of equal type would be swapped
    // silently.
    template <typename T> T Next() { return std::get<T>(_slots.at(_index++)); }

    const std::vector<FieldSlot>& _slots;
    const ObjectRemap& _remap;
    size_t _index = 0;
};

} // namespace

void CopyFields(Behaviour& from, Behaviour& to, const ObjectRemap& remap) {
    Scratch<FieldSlot> slots; // copies come in the hundreds of thousands (a lawn's tufts)
    Collector collector(*slots);
    from.Fields(collector);
    Applier applier(*slots, remap);
    to.Fields(applier);
}

} // namespace eng
