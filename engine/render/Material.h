// Materials: a shader name, a colour and the shader's float, vector and texture properties by id.
// A material is an asset shared by every renderer that lists it, so a write is seen by all of
// them; renderers that need a private variant copy it (`Renderer::InstanceMaterial`).
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Material final : public Asset {
public:
    static constexpr const char* kKind = "materials";

    /// A texture property: the texture (may be empty) and its offset and scale in uv units.
    struct TextureSlot {
        int id = 0;
        AssetRef<Texture> texture;
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = "lit"; ///< shader program by name: "lit", "unlit", or one registered as instanced…
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    // Setting a property that exists already overwrites it in place (no allocation); getters of
    // absent properties answer zero (or no texture, offset 0, scale 1).

    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetVector(int id, const Vec4& value);
    Vec4 GetVector(int id) const;
    void SetTexture(int id, AssetRef<Texture> texture);
    /// The texture of property `id`; empty when absent.
    AssetRef<Texture> GetTexture(int id) const;
    /// Offset of texture property `id` in uv units (the property is created when absent).
    void SetTextureOffset(int id, const Vec2& offset);
    Vec2 GetTextureOffset(int id) const;
    void SetTextureScale(int id, const Vec2& scale);
    Vec2 GetTextureScale(int id) const;
    /// Whether a float, vector or texture property `id` has been set.
    bool HasProperty(int id) const;

    // By name: the same as the id forms with `PropertyToId(name)`.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& value);
    Vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, AssetRef<Texture> texture);
    AssetRef<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // For the renderer: every property, in the order first set.
    struct FloatProperty {
        int id;
        float value;
    };
    struct VectorProperty {
        int id;
        Vec4 value;
    };
    const std::vector<FloatProperty>& floats() const { return _floats; }
    const std::vector<VectorProperty>& vectors() const { return _vectors; }
    const std::vector<TextureSlot>& textures() const { return _textures; }

    /// Rises by one on every property write, so a renderer can skip unchanged materials.
    std::uint64_t revision() const { return _revision; }

private:
    TextureSlot& Slot(int id);
    const TextureSlot* FindSlot(int id) const;

    // Flat lists: a material carries a handful of properties, a linear scan beats a map.
    std::vector<FloatProperty> _floats;
    std::vector<VectorProperty> _vectors;
    std::vector<TextureSlot> _textures;
    std::uint64_t _revision = 0;
};

} // namespace eng
