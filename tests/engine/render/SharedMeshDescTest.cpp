#include "engine/render/SharedMeshDesc.h"

#include <gtest/gtest.h>

namespace {

using eng::MeshDesc;
using eng::MeshPrimitive;
using eng::SharedMeshDesc;
using eng::Vec3;

MeshDesc Box(float edge) {
    MeshDesc d;
    d.primitive = MeshPrimitive::Box;
    d.size = Vec3(edge);
    return d;
}

// Writes every field of a description through the field visitor, as a loader or a copy does.
struct Writer : eng::FieldVisitor {
    MeshDesc from;
    explicit Writer(const MeshDesc& d) : from(d) {}
    void Value(const char* name, Vec3& v) override {
        if (std::string(name) == "size") v = from.size;
        if (std::string(name) == "center") v = from.center;
    }
    void Enum(const char*, std::int32_t& v, const std::vector<std::string_view>&) override {
        v = static_cast<std::int32_t>(from.primitive);
    }
    void Value(const char*, std::int32_t& v) override { v = from.segments; }
    void Value(const char*, eng::Color& v) override { v = from.color; }
    void Value(const char*, bool&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, eng::Vec2&) override {}
    void Value(const char*, eng::Vec4&) override {}
    void Value(const char*, eng::AnimationCurve&) override {}
    void Reference(const char*, eng::ObjectRef&) override {}
    void Reference(const char*, eng::BehaviourRefBase&) override {}
    void Reference(const char*, eng::AssetRefBase&) override {}
    void Record(const char*, const std::function<void(FieldVisitor&)>& visit) override { visit(*this); }
    void List(const char*, size_t& count, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, FieldVisitor&)>&) override {
        count = 0;
        resize(0);
    }
};

TEST(SharedMeshDesc, EqualDescriptionsShareOneCopy) {
    const SharedMeshDesc a = Box(1.0f), b = Box(1.0f), c = Box(2.0f);
    EXPECT_TRUE(a.SharesWith(b));
    EXPECT_FALSE(a.SharesWith(c));
    EXPECT_TRUE(SharedMeshDesc()->empty());
}

// An edit changes this holder's description only, and gives it another copy with nothing built
// yet (so a renderer builds its mesh again), also when the holder edits twice in a row.
TEST(SharedMeshDesc, AnEditIsSeenByItsHolderAlone) {
    SharedMeshDesc a = Box(1.0f);
    const SharedMeshDesc b = a;
    a.built().tried = true;
    a.Edit().size = Vec3(3.0f);
    EXPECT_EQ(a->size, Vec3(3.0f));
    EXPECT_EQ(b->size, Vec3(1.0f));
    EXPECT_FALSE(a.SharesWith(b));
    EXPECT_FALSE(a.built().tried);
    EXPECT_TRUE(b.built().tried) << "what was built for the shared copy stays with it";
    const SharedMeshDesc edited = a;
    a.Edit().size = Vec3(4.0f);
    EXPECT_EQ(edited->size, Vec3(3.0f)); // whoever held the edited one still sees it
    EXPECT_EQ(a->size, Vec3(4.0f));
    EXPECT_FALSE(a.SharesWith(edited));
    EXPECT_TRUE(SharedMeshDesc(Box(1.0f)).SharesWith(b)); // the shared one is untouched
}

TEST(SharedMeshDesc, LoadedDescriptionsAreShared) {
    SharedMeshDesc first, second;
    Writer write(Box(5.0f));
    eng::Field(write, "shape", first);
    eng::Field(write, "shape", second);
    EXPECT_EQ(first->size, Vec3(5.0f));
    EXPECT_EQ(first->primitive, MeshPrimitive::Box);
    EXPECT_TRUE(first.SharesWith(second));
}

} // namespace
