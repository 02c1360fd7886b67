// Shares one mesh between equal descriptions: every tuft of a template with an inline box gets
// the same mesh, so the renderer uploads it once.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class MeshCache {
public:
    /// The shared mesh of `desc`, built on first request; nullptr for an empty description.
    /// Throws std::invalid_argument (from the builder) when `desc` is bad; nothing is cached then.
    std::shared_ptr<Mesh> Get(const MeshDesc& desc);

    /// Number of distinct meshes held.
    size_t size() const { return _count; }
    /// Drops the cache's hold on every mesh (renderers keep theirs).
    void Clear();

private:
    struct Entry {
        MeshDesc desc;
        std::shared_ptr<Mesh> mesh;
    };
    std::unordered_map<std::size_t, std::vector<Entry>> _byHash;
    size_t _count = 0;
};

} // namespace eng
