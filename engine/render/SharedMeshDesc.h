// A mesh description held by reference: equal descriptions share one copy, so the thousands of
// renderers copied from one template (a lawn's tufts) hold a pointer each rather than the whole
// description. Reading goes through `*` and `->`; `Edit` gives a copy of this holder's own to
// change; assigning or loading a description shares the copy of an equal one still in use.
#pragma once

#include "engine/render/MeshDesc.h"

#include <memory>

namespace eng {

class SharedMeshDesc final : public WholeValue {
public:
    SharedMeshDesc();
    SharedMeshDesc(const MeshDesc& desc); // NOLINT: a description converts to a shared one
    SharedMeshDesc(const SharedMeshDesc&) = default;
    SharedMeshDesc& operator=(const SharedMeshDesc&) = default;
    SharedMeshDesc& operator=(const MeshDesc& desc) { return *this = SharedMeshDesc(desc); }

    const MeshDesc& operator*() const { return *_desc; }
    const MeshDesc* operator->() const { return _desc.get(); }
    /// The description itself, for holders that keep what they were built from.
    const std::shared_ptr<const MeshDesc>& shared() const { return _desc; }

    /// A copy of the description for this holder alone, to change in place (each call makes a
    /// new one, at a new address); other holders keep seeing the old one.
    MeshDesc& Edit();

    /// Loading writes into a copy, which is then shared like an assigned description.
    void VisitParts(FieldVisitor& v) override;
    /// Copies of a template share the template's description.
    void CopyFrom(const WholeValue& other) override;

    bool operator==(const SharedMeshDesc& o) const { return _desc == o._desc || *_desc == *o._desc; }
    bool operator==(const MeshDesc& o) const { return *_desc == o; }

private:
    std::shared_ptr<const MeshDesc> _desc;
};

} // namespace eng
