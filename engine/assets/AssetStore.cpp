#include "engine/assets/AssetStore.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

AssetStore::AssetStore(std::filesystem::path root) : _root(std::move(root)) {}

void AssetStore::CheckName(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("asset name: empty");
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos ||
        name.front() == '.' || name.find(':') != std::string_view::npos)
        throw std::invalid_argument("asset name: '" + std::string(name) + "' is not a plain name");
}

std::filesystem::path AssetStore::PathOf(std::string_view kind, std::string_view name,
                                         std::string_view ext) const {
    CheckName(name);
    if (!kind.empty()) CheckName(kind);
    std::filesystem::path p = _root;
    if (!kind.empty()) p /= std::string(kind);
    p /= std::string(name) + std::string(ext);
    return p;
}

std::string AssetStore::ReadText(std::string_view kind, std::string_view name, std::string_view ext) const {
    const auto path = PathOf(kind, name, ext);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot be read (missing or no access)");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json AssetStore::ReadJson(std::string_view kind, std::string_view name) const {
    const std::string text = ReadText(kind, name, ".json");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(PathOf(kind, name).string() + ": malformed JSON: " + e.what());
    }
}

void AssetStore::RegisterLoader(std::string kind, Loader loader) {
    _loaders[std::move(kind)] = std::move(loader);
}

std::shared_ptr<Asset> AssetStore::Load(const std::string& kind, const std::string& name) {
    if (auto found = Find(kind, name)) return found;
    auto it = _loaders.find(kind);
    if (it == _loaders.end())
        throw AssetError("no loader for assets of kind '" + kind + "' (asset '" + name + "')");
    const nlohmann::json data = ReadJson(kind, name);
    std::shared_ptr<Asset> asset;
    try {
        asset = it->second(data, name, *this);
    } catch (const AssetError&) {
        throw;
    } catch (const std::exception& e) {
        throw AssetError(PathOf(kind, name).string() + ": " + e.what());
    }
    asset->name = name;
    _cache[{kind, name}] = asset;
    return asset;
}

void AssetStore::Put(const std::string& kind, std::shared_ptr<Asset> asset) {
    _cache[{kind, asset->name}] = std::move(asset);
}

std::shared_ptr<Asset> AssetStore::Find(const std::string& kind, const std::string& name) const {
    auto it = _cache.find({kind, name});
    return it == _cache.end() ? nullptr : it->second;
}

} // namespace eng
