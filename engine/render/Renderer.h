// What every drawn mesh object has in common: its mesh (a mesh asset or an inline description),
// its materials, a colour tint and its flags, and its box in world space. MeshRenderer and
// SkinnedMeshRenderer are the concrete kinds; the drawing itself is the GL backend's job.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SmallVector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SharedMeshDesc.h"

#include <memory>
#include <vector>

namespace eng {

class Renderer : public Behaviour {
public:
    // The flags first: they fill the padding at the end of the behaviour's own fields, which
    // keeps a renderer (a lawn has a million) 16 bytes smaller.
    bool visible = true;
    bool castShadows = true;
    bool receiveShadows = true;
    AssetRef<Mesh> mesh;                       ///< the mesh asset; when empty, `shape` is used
    SharedMeshDesc shape;                      ///< inline description (copies share one)
    SmallVector<AssetRef<Material>> materials; ///< one per submesh; shared assets
    Color color{1.0f, 1.0f, 1.0f, 1.0f};       ///< tint multiplied with the material colour

    void Fields(FieldVisitor& v) override;
    /// A faulty `shape` (segments out of range, a negative size) is an error of the file.
    void CheckFields() const override;

    /// The mesh drawn: `mesh` when set, otherwise the mesh of `shape` (nullptr when neither). A
    /// bad `shape` is logged once and draws nothing.
    const std::shared_ptr<Mesh>& ResolvedMesh() const;

    /// The mesh's box in the object's own space (zero-sized at the origin without a mesh).
    Aabb localBounds() const;
    /// The mesh's box through the object's local-to-world matrix (zero-sized at the object's
    /// position without a mesh).
    Aabb bounds() const;

    /// Drawn this frame: active, enabled, visible and with a mesh.
    bool IsDrawn() const;

    size_t materialCount() const { return materials.size(); }
    /// The first material, or nullptr.
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }
    /// Material `index` (may be nullptr for an empty slot); throws std::out_of_range when the
    /// list has no entry `index`.
    Material* MaterialAt(size_t index) const;
    /// A copy of material `index` owned by this renderer alone (made on the first call, the same
    /// copy afterwards), so its writes are not seen by other renderers. An empty slot gets a new
    /// default material. Throws std::out_of_range when the list has no entry `index`.
    Material& InstanceMaterial(size_t index);

private:
    /// Materials of this renderer's own (most renderers have none).
    std::unique_ptr<std::vector<std::shared_ptr<Material>>> _instances;
};

} // namespace eng
