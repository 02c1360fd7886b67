/*
 * Keeps a material's properties in three unsorted lists, one each for floats, vectors and
 * textures, searched by integer id. Setters overwrite the entry they find or append a new one, and
 * raise the revision either way; getters fall back to a default without adding anything. The
 * overloads that take a name turn it into an id and forward to the id forms.
 */
#include "engine/render/Material.h"

#include "engine/render/ShaderProperty.h"

namespace eng {
namespace {

// Deducing the return type from front() gives a const pointer for a const list and a mutable one
// otherwise. That expression is never evaluated, so an empty list simply yields nullptr.
template <typename List> auto Find(List& list, int id) -> decltype(&list.front()) {
    for (auto& p : list)
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace

void Material::SetFloat(int id, float value) {
    ++_revision;
    if (auto* p = Find(_floats, id)) {
        p->value = value;
        return;
    }
    _floats.push_back({id, value});
}

float Material::GetFloat(int id) const {
    const auto* p = Find(_floats, id);
    return p ? p->value : 0.0f;
}

void Material::SetVector(int id, const Vec4& value) {
    ++_revision;
    if (auto* p = Find(_vectors, id)) {
        p->value = value;
        return;
    }
    _vectors.push_back({id, value});
}

Vec4 Material::GetVector(int id) const {
    const auto* p = Find(_vectors, id);
    return p ? p->value : Vec4(0.0f);
}

// Finds or creates the slot for a write, so it raises the revision itself. A later insertion may
// reallocate the list: use the reference at once and do not keep it.
Material::TextureSlot& Material::Slot(int id) {
    ++_revision;
    if (auto* s = Find(_textures, id)) return *s;
    _textures.push_back(TextureSlot{id, {}, Vec2(0.0f), Vec2(1.0f)});
    return _textures.back();
}

const Material::TextureSlot* Material::FindSlot(int id) const {
    return Find(_textures, id);
}

void Material::SetTexture(int id, AssetRef<Texture> texture) {
    Slot(id).texture = std::move(texture);
}

AssetRef<Texture> Material::GetTexture(int id) const {
    const auto* s = FindSlot(id);
    return s ? s->texture : AssetRef<Texture>();
}

void Material::SetTextureOffset(int id, const Vec2& offset) {
    Slot(id).offset = offset;
}

Vec2 Material::GetTextureOffset(int id) const {
    const auto* s = FindSlot(id);
    return s ? s->offset : Vec2(0.0f);
}

void Material::SetTextureScale(int id, const Vec2& scale) {
    Slot(id).scale = scale;
}

Vec2 Material::GetTextureScale(int id) const {
    const auto* s = FindSlot(id);
    return s ? s->scale : Vec2(1.0f);
}

// One id can sit in several lists, since no setter looks at the others. A slot created by setting
// only an offset counts too, though its texture is empty.
bool Material::HasProperty(int id) const {
    return Find(_floats, id) || Find(_vectors, id) || FindSlot(id);
}

void Material::SetFloat(std::string_view name, float value) {
    SetFloat(PropertyToId(name), value);
}
float Material::GetFloat(std::string_view name) const {
    return GetFloat(PropertyToId(name));
}
void Material::SetVector(std::string_view name, const Vec4& value) {
    SetVector(PropertyToId(name), value);
}
Vec4 Material::GetVector(std::string_view name) const {
    return GetVector(PropertyToId(name));
}
void Material::SetTexture(std::string_view name, AssetRef<Texture> texture) {
    SetTexture(PropertyToId(name), std::move(texture));
}
AssetRef<Texture> Material::GetTexture(std::string_view name) const {
    return GetTexture(PropertyToId(name));
}
void Material::SetTextureOffset(std::string_view name, const Vec2& offset) {
    SetTextureOffset(PropertyToId(name), offset);
}
Vec2 Material::GetTextureOffset(std::string_view name) const {
    return GetTextureOffset(PropertyToId(name));
}
bool Material::HasProperty(std::string_view name) const {
    return HasProperty(PropertyToId(name));
}

} // namespace eng
