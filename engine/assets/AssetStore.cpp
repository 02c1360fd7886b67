#include "engine/assets/AssetStore.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetFileCache.h"
#include "engine/core/FileOutput.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace eng {

namespace {

// Follows the members and list entries a parse walks through, so a value that cannot be read
// (a number past the range of a double, say) is reported with the field it belongs to.
class JsonPlace final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonPlace(const std::string& text) : _text(text) {}

    /// The field being read where the text stopped, as "grassConfig.sprites[2]" ("" at the top).
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i < _levels.size(); ++i) {
            const Level& l = _levels[i];
            if (l.array) {
                // A fault that goes on from the entry just read (a "2x" or "2.5.1": the parser took
                // "2" or "2.5" as the entry) belongs to that entry, not the next.
                const bool previous = i + 1 == _levels.size() && _continuesEntry && l.index > 0;
                path += "[" + std::to_string(previous ? l.index - 1 : l.index) + "]";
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
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // A syntax fault (101); a number too large to hold (406) is a value of its own, read whole.
        _continuesEntry = e.id == 101 && GoesOnFromAValue(position);
        return false;
    }

private:
    /// Whether the character that stopped the parser (the `position`-th read) is glued to a value
    /// the parser had already taken whole: "2x" and "2.5.1" give the entry "2" or "2.5" first,
    /// "{...}x" the object; "1e," or a fault after a space or a separator took none.
    bool GoesOnFromAValue(std::size_t position) const {
        if (position == 0 || position > _text.size()) return false; // at the end: nothing glued
        const std::size_t bad = position - 1;
        if (bad == 0) return false;
        const char before = _text[bad - 1];
        if (before == '}' || before == ']' || before == '"') return true;
        std::size_t start = bad;
        while (start > 0 && IsWordChar(_text[start - 1]))
            --start;
        const std::string_view word(_text.data() + start, bad - start);
        return !word.empty() && (IsJsonNumber(word) || word == "true" || word == "false" || word == "null");
    }
    static bool IsWordChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
    }
    /// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    static bool IsJsonNumber(std::string_view w) {
        size_t i = 0;
        const auto digits = [&] {
            const size_t from = i;
            while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i])))
                ++i;
            return i > from;
        };
        if (i < w.size() && w[i] == '-') ++i;
        if (i < w.size() && w[i] == '0') {
            ++i;
        } else if (!digits()) {
            return false;
        }
        if (i < w.size() && w[i] == '.') {
            ++i;
            if (!digits()) return false;
        }
        if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
            ++i;
            if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == w.size();
    }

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
    const std::string& _text;
    std::vector<Level> _levels;
    bool _continuesEntry = false;
};

// FNV-1a over the bytes: tells a changed file from the one read (not a guard against forgery).
std::uint64_t Digest(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

AssetStore::AssetStore(std::filesystem::path root, AssetFileCache* files)
    : _root(std::move(root)), _files(files) {}

// Empty is tested first because front() needs a character. A NUL is refused since a C string ends
// there, which would drop the extension. ".." is refused anywhere, so "a..b" fails too.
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
    // The extension is added to the whole name, so "tree.v2" becomes "tree.v2.json" and keeps its
    // ".v2".
    p /= std::string(name) + std::string(ext);
    return p;
}

std::string AssetStore::ReadText(std::string_view kind, std::string_view name, std::string_view ext) const {
    const std::filesystem::path path = PathOf(kind, name, ext);
    std::string bytes = _files ? _files->Read(_root, path) : ReadAssetFile(_root, path);
    _readDigests[path] = Digest(bytes);
    return bytes;
}

std::string AssetStore::ReadForWriting(std::string_view kind, std::string_view name,
                                       std::string_view ext) const {
    const std::filesystem::path path = PathOf(kind, name, ext);
    const auto read = _readDigests.find(path);
    if (read == _readDigests.end())
        throw AssetError(path.string() + ": not written back, since this run has not read it");
    std::string now = ReadAssetFile(_root, path);
    if (Digest(now) != read->second)
        throw AssetError(path.string() +
                         ": changed on disk since this run read it; not overwritten (that change would be "
                         "lost): load it again, then write back");
    return now;
}

void AssetStore::WriteUnchanged(std::string_view kind, std::string_view name, std::string_view bytes,
                                std::string_view ext) {
    ReadForWriting(kind, name, ext);
    const std::filesystem::path path = PathOf(kind, name, ext);
    std::error_code ec;
    // A link inside the folder keeps being a link: its target is the file written.
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) throw AssetError(path.string() + ": cannot be written (" + ec.message() + ")");
    const std::filesystem::path part = real.string() + ".part";
    FileOutput out(part);
    out.Write(bytes);
    if (!out.Close()) {
        std::filesystem::remove(part, ec);
        throw AssetError(path.string() + ": not written: " + out.error());
    }
    std::filesystem::rename(part, real, ec);
    if (ec) {
        const std::string why = ec.message();
        std::filesystem::remove(part, ec);
        throw AssetError(path.string() + ": not written (" + why + ")");
    }
    _readDigests[path] = Digest(bytes);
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
        JsonPlace place(text);
        nlohmann::json::sax_parse(text, &place);
        const std::string field = place.Path();
        throw AssetError(PathOf(kind, name).string() + ": " + (field.empty() ? "" : field + ": ") +
                         "malformed JSON: " + e.what());
    }
}

std::vector<std::filesystem::path> AssetStore::FilesRead() const {
    std::vector<std::filesystem::path> files;
    for (const auto& [path, digest] : _readDigests)
        files.push_back(path);
    return files;
}

bool AssetStore::ChangedSinceRead(const std::filesystem::path& path) const {
    const auto read = _readDigests.find(path);
    if (read == _readDigests.end()) return false;
    try {
        return Digest(ReadAssetFile(_root, path)) != read->second;
    } catch (const AssetError&) {
        return true;
    }
}

// A second registration for a kind replaces the first; assets already cached stay as they were
// built.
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
        // Already names the file at fault, which may be another asset this loader asked the store
        // for, so it is not wrapped again.
        throw;
    } catch (const std::exception& e) {
        throw AssetError(PathOf(kind, name).string() + ": " + e.what());
    }
    asset->name = name;
    // Stored only after the loader has succeeded, so a failed load leaves no entry and the next
    // request tries again.
    _cache[{kind, name}] = asset;
    return asset;
}

void AssetStore::Put(const std::string& kind, std::shared_ptr<Asset> asset) {
    // The key is built from the asset's name before the assignment empties the pointer. An asset
    // already under that key is replaced here, but those who hold it keep it.
    _cache[{kind, asset->name}] = std::move(asset);
}

std::shared_ptr<Asset> AssetStore::Find(const std::string& kind, const std::string& name) const {
    auto it = _cache.find({kind, name});
    return it == _cache.end() ? nullptr : it->second;
}

} // namespace eng
