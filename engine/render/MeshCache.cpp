#include "engine/render/MeshCache.h"

namespace eng {

std::shared_ptr<Mesh> MeshCache::Get(const MeshDesc& desc) { return GetShared(desc).mesh; }

MeshCache::Shared MeshCache::GetShared(const MeshDesc& desc) {
    if (desc.empty()) return {};
    auto& bucket = _byHash[HashOf(desc)];
    for (const Shared& e : bucket)
        if (*e.desc == desc) return e;
    auto mesh = Mesh::Build(desc);
    mesh->name = std::string(EnumNames(desc.primitive)[static_cast<size_t>(desc.primitive)]);
    bucket.push_back({std::make_shared<const MeshDesc>(desc), mesh});
    ++_count;
    return bucket.back();
}

void MeshCache::Clear() {
    _byHash.clear();
    _count = 0;
}

} // namespace eng
