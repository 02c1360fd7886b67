/*
 * Settles which mesh and materials a renderer uses. The boxes and the draw test go through
 * ResolvedMesh, which prefers the asset and otherwise builds the inline shape on demand, so merely
 * asking for a box can trigger a build. InstanceMaterial puts its copy into the materials list, so
 * later reads of that slot see the copy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshBuilder.h"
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

// Checks the shape even when a mesh asset is set, and prefixes the message with "shape." so it
// gives the path of the field.
void Renderer::CheckFields() const {
    try {
        CheckMeshDesc(*shape);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("shape.") + e.what());
    }
}

const std::shared_ptr<Mesh>& Renderer::ResolvedMesh() const {
    if (mesh) return mesh.shared();
    // The mesh is kept with the description, so the copies of a template make it once. Replacing
    // or editing the shape gives this renderer another description, and so another mesh.
    SharedMeshDesc::Built& built = shape.built();
    if (built.tried || shape->empty()) return built.mesh;
    // Set before the build, so a throw leaves the mark in place and the holders of this
    // description log one error between them.
    built.tried = true; // a bad shape is not tried again until it changes
    try {
        Runtime* runtime = Runtime::Current();
        MeshCache* cache = runtime ? runtime->Service<MeshCache>() : nullptr;
        // Without a runtime or a cache service the mesh is built directly.
        built.mesh = cache ? cache->Get(*shape) : Mesh::Build(*shape);
    } catch (const std::exception& e) {
        Log::Error(TypeName() + " on '" + object().name() + "': bad shape: " + e.what());
    }
    return built.mesh;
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
    // Matches by pointer, not by slot: a slot given another material since the last call gets a
    // fresh copy.
    for (const auto& own : *_instances)
        if (own.get() == current) return *own;
    auto copy = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
    if (current) copy->name = current->name + " (instance)";
    _instances->push_back(copy);
    materials[index] = copy;
    return *copy;
}

} // namespace eng
