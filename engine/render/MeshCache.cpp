/*
 * Looks a description up by hash and then by full equality within the bucket, so descriptions
 * whose hashes collide still get separate meshes.
 */
#include "engine/render/MeshCache.h"

namespace eng {

std::shared_ptr<Mesh> MeshCache::Get(const MeshDesc& desc) {
    if (desc.empty()) return nullptr;
    auto& bucket = _byHash[HashOf(desc)];
    for (const Entry& e : bucket)
        if (e.desc == desc) return e.mesh;
    auto mesh = Mesh::Build(desc);
    mesh->name = std::string(EnumNames(desc.primitive)[static_cast<size_t>(desc.primitive)]);
    bucket.push_back({desc, mesh});
    ++_count;
    return mesh;
}

void MeshCache::Clear() {
    _byHash.clear();
    _count = 0;
}

} // namespace eng
