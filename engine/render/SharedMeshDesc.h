// A mesh description held by reference: equal descriptions share one copy, so the thousands of
// renderers copied from one template (a lawn's tufts) hold a pointer each rather than the whole
// description, and the mesh made from it is kept with it, made once for all of them. Reading goes
// through `*` and `->`; `Edit` gives a copy of this holder's own to change; assigning or loading a
// description shares the copy of an equal one still in use.
#pragma once

#include "engine/render/MeshDesc.h"

#include <memory>

namespace eng {

class Mesh;

class SharedMeshDesc final : public WholeValue {
public:
    /// The mesh made from one description, shared by everyone holding that description.
    struct Built {
        std::shared_ptr<Mesh> mesh;
        bool tried = false; ///< making it was attempted (a bad description is not tried again)
    };

    SharedMeshDesc();
    SharedMeshDesc(const MeshDesc& desc); // NOLINT: a description converts to a shared one
    SharedMeshDesc(const SharedMeshDesc&) = default;
    SharedMeshDesc& operator=(const SharedMeshDesc&) = default;
    SharedMeshDesc& operator=(const MeshDesc& desc) { return *this = SharedMeshDesc(desc); }

    const MeshDesc& operator*() const { return _node->desc; }
    const MeshDesc* operator->() const { return &_node->desc; }
    /// Whether both hold the very same copy (not merely equal descriptions).
    bool SharesWith(const SharedMeshDesc& o) const { return _node == o._node; }
    /// The mesh of the description held, for the renderer that makes it (an edit starts afresh).
    Built& built() const { return _node->built; }

    /// A copy of the description for this holder alone, to change in place (each call makes a
    /// new one, with nothing built yet); other holders keep seeing the old one.
    MeshDesc& Edit();

    /// Loading writes into a copy, which is then shared like an assigned description.
    void VisitParts(FieldVisitor& v) override;
    /// Copies of a template share the template's description.
    void CopyFrom(const WholeValue& other) override;

    bool operator==(const SharedMeshDesc& o) const { return _node == o._node || **this == *o; }
    bool operator==(const MeshDesc& o) const { return **this == o; }

    /// What the holders of one description share: the description and the mesh made from it.
    struct Node {
        MeshDesc desc;
        mutable Built built;
    };

private:
    std::shared_ptr<const Node> _node;
};

} // namespace eng
