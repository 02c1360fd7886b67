#include "engine/assets/AssetStore.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetFileCache.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace eng {

namespace {

// Follows the members and list entries a parse walks through, so a value that cannot be read
// (a number past the range of a double, say) is reported with the field it belongs to.
class JsonPlace final : public nlohmann::json_sax<nlohmann::json> {
public:
    /// The field being read where the text stopped, as "grassConfig.sprites[2]" ("" at the top).
    std::string Path() const {
        std::string path;
        for (const Level& l : _levels) {
            if (l.array) {
                path += "[" + std::to_string(l.index) + "]";
            } else if (l.hasKey) {
                if (!path.empty()) path += ".";
                path += l.key;
            }
        }
        return path;
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        _levels.push_back({});
        return true;
    }
    bool key(string_t& k) override {
        _levels.back().key = k;
        _levels.back().hasKey = true;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        _levels.push_back({true});
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Level {
        bool array = false;
        bool hasKey = false;
        std::size_t index = 0;
        std::string key;
    };
    // A value ends the entry it fills: the next one of a list has the next index.
    bool Value() {
        if (!_levels.empty() && _levels.back().array) ++_levels.back().index;
        return true;
    }
    bool End() {
        _levels.pop_back();
        return Value();
    }
    std::vector<Level> _levels;
};

} // namespace

AssetStore::AssetStore(std::filesystem::path root, AssetFileCache* files)
    : _root(std::move(root)), _files(files) {}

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
    const std::filesystem::path path = PathOf(kind, name, ext);
    return _files ? _files->Read(_root, path) : ReadAssetFile(_root, path);
}

nlohmann::json AssetStore::ReadJson(std::string_view kind, std::string_view name) const {
    const std::string text = ReadText(kind, name, ".json");
    struct TooDeep {};
    // The parser itself keeps its own stack, so any depth parses; the limit is for what walks
    // the result. Checked as the text is read: nothing deeper is ever built.
    using Event = nlohmann::json::parse_event_t;
    const auto depthCheck = [](int depth, Event event, nlohmann::json&) {
        // `depth` counts the lists and objects around the one starting here.
        if ((event == Event::object_start || event == Event::array_start) &&
            static_cast<std::size_t>(depth) >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, depthCheck);
    } catch (const TooDeep&) {
        throw AssetError(PathOf(kind, name).string() + ": lists and objects nested more than " +
                         std::to_string(kMaxJsonDepth) + " deep, the most an asset file may hold");
    } catch (const nlohmann::json::exception& e) {
        // Parsed again only to say where: the field whose value could not be read.
        JsonPlace place;
        nlohmann::json::sax_parse(text, &place);
        const std::string field = place.Path();
        throw AssetError(PathOf(kind, name).string() + ": " + (field.empty() ? "" : field + ": ") +
                         "malformed JSON: " + e.what());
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
