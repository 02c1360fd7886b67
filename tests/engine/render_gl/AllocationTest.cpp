// Steady-state frames must not allocate: this binary counts every operator new while a test
// asks it to.
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "GlTestFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// Every plain form is replaced, not just the one the project's code calls: the GL driver allocates
// with the others (nothrow, arrays), and a form left to the runtime would hand out memory that the
// replaced delete then frees with free(), a mismatch the address sanitizer stops on.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace eng::test {
namespace {

TEST_F(GlTest, SteadyStateFramesAllocateNothing) {
    AddCamera(Vec3(0, 6, -8), Color(0, 0, 0, 1)).transform().SetEulerAngles(Vec3(35, 0, 0));
    ASSERT_TRUE(renderer.RegisterInstancedShader(TestInstancedShader()));
    auto grass = MakeMaterial("instanced", Color(0.2f, 0.8f, 0.2f, 1));
    grass->SetFloat("_Shade", 1.0f);
    auto tuft = Box(Vec3(0.1f, 0.4f, 0.1f));
    for (int i = 0; i < 400; ++i)
        AddMesh(tuft, grass, Vec3((i % 20 - 10) * 0.2f, 0, (i / 20 - 10) * 0.2f));
    AddMesh(Box(Vec3(1.0f)), MakeMaterial("lit", Color(1, 0, 0, 1)), Vec3(2, 0.5f, 0));
    AddMesh(Box(Vec3(1.0f)), MakeMaterial("unlit", Color(0, 0, 1, 0.5f)), Vec3(-2, 0.5f, 0));
    Object& label = rt.scene().Create("Label");
    label.transform().SetPosition(Vec3(40, 80, 0));
    auto& overlay = label.AddComponent<TextLabel>();
    overlay.screenSpace = true;
    overlay.SetText("<sprite index=1>123$");
    rt.scene().Create("Label3D").AddComponent<TextLabel3D>().SetText("<color=#FF0000>$5</color>");

    for (int i = 0; i < 3; ++i)
        renderer.Render(rt.scene(), context); // warm-up: caches fill
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 5; ++i) {
        grass->SetFloat("_Shade", 1.0f - i * 0.1f); // a uniform changes every frame, as in play
        renderer.Render(rt.scene(), context);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(renderer.stats().instancesDrawn, 400);
}

} // namespace
} // namespace eng::test
