#include "engine/render/SharedMeshDesc.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

// The descriptions in use, by hash. Entries whose description nobody holds any more are swept
// out when the table has doubled since the last sweep, so it stays proportional to what is held.
class DescPool {
public:
    std::shared_ptr<const SharedMeshDesc::Node> Share(const MeshDesc& desc) {
        auto& bucket = _byHash[HashOf(desc)];
        for (const auto& weak : bucket)
            if (auto held = weak.lock(); held && held->desc == desc) return held;
        auto made = std::make_shared<const SharedMeshDesc::Node>(SharedMeshDesc::Node{desc, {}});
        bucket.push_back(made);
        if (++_entries > 2 * _afterSweep) Sweep();
        return made;
    }

private:
    void Sweep() {
        _entries = 0;
        for (auto it = _byHash.begin(); it != _byHash.end();) {
            std::erase_if(it->second, [](const auto& weak) { return weak.expired(); });
            _entries += it->second.size();
            it = it->second.empty() ? _byHash.erase(it) : std::next(it);
        }
        _afterSweep = std::max<size_t>(_entries, 64);
    }

    std::unordered_map<std::size_t, std::vector<std::weak_ptr<const SharedMeshDesc::Node>>> _byHash;
    size_t _entries = 0;
    size_t _afterSweep = 64;
};

DescPool& Pool() {
    // Never destroyed: renderers may be freed by other static destructors at exit.
    static DescPool* pool = new DescPool;
    return *pool;
}

} // namespace

SharedMeshDesc::SharedMeshDesc() {
    static const auto* empty =
        new std::shared_ptr<const Node>(std::make_shared<const Node>(Node{MeshDesc(), {}}));
    _node = *empty;
}

SharedMeshDesc::SharedMeshDesc(const MeshDesc& desc) : _node(Pool().Share(desc)) {}

MeshDesc& SharedMeshDesc::Edit() {
    auto own = std::make_shared<Node>(Node{**this, {}});
    MeshDesc& desc = own->desc;
    _node = std::move(own);
    return desc;
}

void SharedMeshDesc::VisitParts(FieldVisitor& v) {
    // Visitors that keep the addresses of parts copy whole values instead, so a copy is safe.
    MeshDesc desc = **this;
    desc.Fields(v);
    if (!(desc == **this)) *this = desc;
}

void SharedMeshDesc::CopyFrom(const WholeValue& other) {
    _node = static_cast<const SharedMeshDesc&>(other)._node;
}

} // namespace eng
