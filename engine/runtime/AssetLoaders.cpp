/*
 * Turns parsed JSON into materials, textures, meshes and post-processing profiles.
 * RegisterEngineAssetLoaders ties one function to each asset kind; each takes the JSON, the
 * asset's name and the store, and returns a new asset or throws. Textures, meshes and the vignette
 * effect describe their own fields and are read through ReadFields, while LoadMaterial checks its
 * JSON by hand. Only materials go back to the store, to load the textures they name, so loading
 * one asset can start the loading of others. Bad input raises std::invalid_argument with the place
 * of the error in its message.
 */
#include "engine/runtime/AssetLoaders.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/ShaderNames.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureGenerator.h"

#include <nlohmann/json.hpp>

namespace eng {

namespace {

using nlohmann::json;

// Engine assets hold no references to other files except the textures of materials.
class NoReferences final : public ReferenceSink {
public:
    void ObjectReference(ObjectRef&, const json&, const std::string& where) override { Refuse(where); }
    void BehaviourReference(BehaviourRefBase&, const json&, const std::string& where) override {
        Refuse(where);
    }
    void AssetReference(AssetRefBase&, const json&, const std::string& where) override { Refuse(where); }

private:
    // Throws for all three kinds of reference, so a record that contains one fails to load with
    // the field's location.
    [[noreturn]] static void Refuse(const std::string& where) {
        throw std::invalid_argument(where + ": references are not allowed here");
    }
};

// Works for any record with a Fields(reader) method, which names the fields and has them filled
// in. CheckAllConsumed has to follow it, because before Fields runs nothing has been consumed.
template <typename Record> void ReadFields(const json& data, Record& record, const std::string& where) {
    NoReferences sink;
    JsonFieldReader reader(data, where, sink);
    record.Fields(reader);
    reader.CheckAllConsumed();
}

// Gives an empty object for an absent key, so callers can loop over an optional section without
// testing for it. The fallback is static because the result is a reference that must outlive this
// call.
const json& Member(const json& data, const char* key) {
    static const json empty = json::object();
    auto it = data.find(key);
    return it == data.end() ? empty : *it;
}

Vec4 ReadVec4(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 1 || j.size() > 4)
        throw std::invalid_argument(where + ": expected 1 to 4 numbers");
    // Components that are not given stay 0: [0.5, 2] becomes (0.5, 2, 0, 0).
    Vec4 v(0.0f);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw std::invalid_argument(where + ": expected numbers");
        v[static_cast<int>(i)] = j[i].get<float>();
    }
    return v;
}

std::shared_ptr<Asset> LoadMaterial(const json& data, const std::string& name, AssetStore& store) {
    if (!data.is_object()) throw std::invalid_argument("a material is a JSON object");
    // Unknown keys are refused before anything is built, so a misspelled field is an error and not
    // a setting silently ignored. A new material field has to be added to this list as well as
    // read below.
    for (const auto& [key, value] : data.items())
        if (key != "shader" && key != "color" && key != "floats" && key != "vectors" && key != "textures" &&
            key != "offsets" && key != "scales")
            throw std::invalid_argument(key + ": unknown field of a material");
    const auto shader = data.find("shader");
    if (shader != data.end() && !shader->is_string())
        throw std::invalid_argument("shader: expected a shader name");
    // The shader may be left out; the material then uses "lit".
    const std::string shaderName = shader != data.end() ? shader->get<std::string>() : std::string("lit");
    if (!IsShaderName(shaderName)) {
        std::string known;
        for (const std::string& n : ShaderNames())
            known += (known.empty() ? "" : ", ") + n;
        // Lists the valid names, and cuts the given one after 80 bytes to keep the message short.
        throw std::invalid_argument("shader: '" + shaderName.substr(0, 80) +
                                    (shaderName.size() > 80 ? "..." : "") + "' is not a shader (" + known +
                                    ")");
    }
    auto m = std::make_shared<Material>(shaderName);
    if (data.contains("color")) {
        const Vec4 c = ReadVec4(data["color"], "color");
        // Alpha counts only when four numbers are given. ReadVec4 would leave it at 0 for [1, 0.5,
        // 0], making the colour transparent, so it becomes 1 instead.
        m->color = Color(c.x, c.y, c.z, data["color"].size() == 4 ? c.w : 1.0f);
    }
    for (const auto& [prop, value] : Member(data, "floats").items()) {
        if (!value.is_number()) throw std::invalid_argument("floats." + prop + ": expected a number");
        m->SetFloat(prop, value.get<float>());
    }
    for (const auto& [prop, value] : Member(data, "vectors").items())
        m->SetVector(prop, ReadVec4(value, "vectors." + prop));
    for (const auto& [prop, value] : Member(data, "textures").items()) {
        if (!value.is_string()) throw std::invalid_argument("textures." + prop + ": expected a texture name");
        AssetRef<Texture> tex;
        // The store may run LoadTexture here. That loader never uses the store, so the chain ends
        // there and materials cannot form a loading cycle. Assign fails when the loaded asset is
        // not a Texture.
        if (!tex.Assign(store.Load("textures", value.get<std::string>())))
            throw std::invalid_argument("textures." + prop + ": not a texture");
        m->SetTexture(prop, tex);
    }
    for (const auto& [prop, value] : Member(data, "offsets").items()) {
        // Only the first two numbers are used, here and for scales; a third or fourth is accepted
        // and dropped.
        const Vec4 v = ReadVec4(value, "offsets." + prop);
        m->SetTextureOffset(prop, Vec2(v.x, v.y));
    }
    for (const auto& [prop, value] : Member(data, "scales").items()) {
        const Vec4 v = ReadVec4(value, "scales." + prop);
        m->SetTextureScale(PropertyToId(prop), Vec2(v.x, v.y));
    }
    (void)name;
    return m;
}

std::shared_ptr<Asset> LoadTexture(const json& data, const std::string& name, AssetStore&) {
    TextureRecipe recipe;
    ReadFields(data, recipe, "texture " + name);
    auto t = std::make_shared<Texture>();
    // A recipe has a single size for both sides, so these textures are square.
    t->SetPixels(recipe.size, recipe.size, GenerateTexture(recipe));
    return t;
}

std::shared_ptr<Asset> LoadMesh(const json& data, const std::string& name, AssetStore&) {
    MeshDesc desc;
    // The name serves only to locate errors; the mesh is built from the description alone.
    ReadFields(data, desc, "mesh " + name);
    return Mesh::Build(desc);
}

std::shared_ptr<Asset> LoadProfile(const json& data, const std::string& name, AssetStore&) {
    if (!data.is_object()) throw std::invalid_argument("a profile is a JSON object");
    auto p = std::make_shared<PostProcessProfile>();
    // An empty object is valid and gives a profile with no effects. A new effect needs its own
    // branch here, since any key but "vignette" throws.
    for (const auto& [key, value] : data.items()) {
        if (key != "vignette") throw std::invalid_argument(key + ": unknown effect of a profile");
        // The effect is added first and its fields are then read straight into it.
        ReadFields(value, p->AddVignette(), "profile " + name + ".vignette");
    }
    return p;
}

} // namespace

void RegisterEngineAssetLoaders(AssetStore& store) {
    // The kind names are also used for lookups: LoadMaterial asks the store for "textures", so the
    // two strings must stay equal.
    store.RegisterLoader("materials", LoadMaterial);
    store.RegisterLoader("textures", LoadTexture);
    store.RegisterLoader("meshes", LoadMesh);
    store.RegisterLoader("profiles", LoadProfile);
}

} // namespace eng
