#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshCache.h"

#include <stdexcept>
#include <string>

namespace eng {

void Renderer::Fields(FieldVisitor& v) {
    Field(v, "mesh", mesh);
    Field(v, "shape", shape);
    Field(v, "materials", materials);
    Field(v, "color", color);
    Field(v, "visible", visible);
    Field(v, "castShadows", castShadows);
    Field(v, "receiveShadows", receiveShadows);
}

const std::shared_ptr<Mesh>& Renderer::ResolvedMesh() const {
    if (mesh) return mesh.shared();
    // The shape may be replaced or edited at any time (loaders, copies, code); either gives it
    // another address, so the resolved mesh is checked against the one it came from.
    if ((_resolved || _shapeFailed) && _resolvedShape == shape.shared()) return _resolved;
    _resolved.reset();
    _resolvedShape = shape.shared(); // a bad shape is not tried again until it changes
    _shapeFailed = false;
    if (shape->empty()) return _resolved;
    try {
        Runtime* runtime = Runtime::Current();
        MeshCache* cache = runtime ? runtime->Service<MeshCache>() : nullptr;
        _resolved = cache ? cache->Get(*shape) : Mesh::Build(*shape);
    } catch (const std::exception& e) {
        _shapeFailed = true;
        Log::Error(TypeName() + " on '" + object().name() + "': bad shape: " + e.what());
    }
    return _resolved;
}

Aabb Renderer::localBounds() const {
    const auto& m = ResolvedMesh();
    return m ? m->bounds() : Aabb{};
}

Aabb Renderer::bounds() const {
    const auto& m = ResolvedMesh();
    const Mat4& world = transform().localToWorldMatrix();
    if (!m) {
        const Vec3 p = TransformPoint(world, Vec3(0.0f));
        return Aabb{p, p};
    }
    return m->bounds().Transformed(world);
}

bool Renderer::IsDrawn() const {
    return visible && isActiveAndEnabled() && ResolvedMesh() != nullptr;
}

Material* Renderer::MaterialAt(size_t index) const {
    if (index >= materials.size())
        throw std::out_of_range("index: material " + std::to_string(index) + " of a renderer with " +
                                std::to_string(materials.size()));
    return materials[index].Get();
}

Material& Renderer::InstanceMaterial(size_t index) {
    Material* current = MaterialAt(index);
    if (!_instances) _instances = std::make_unique<std::vector<std::shared_ptr<Material>>>();
    for (const auto& own : *_instances)
        if (own.get() == current) return *own;
    auto copy = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
    if (current) copy->name = current->name + " (instance)";
    _instances->push_back(copy);
    materials[index] = copy;
    return *copy;
}

} // namespace eng
