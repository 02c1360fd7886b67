// Assets by name: the designer's files below one assets folder. Names are plain names, never
// paths: a name with a path separator or ".." is refused, so nothing outside the folder is read.
// Loaded assets are cached per kind and name and shared by everything that refers to them.
#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetFileCache;

/// A failure to find, read or understand an asset; the message names the file.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetStore {
public:
    /// Builds an asset of one kind from its JSON file.
    using Loader = std::function<std::shared_ptr<Asset>(const nlohmann::json& data, const std::string& name,
                                                        AssetStore& store)>;

    /// The deepest nesting of lists and objects an asset file may hold. A designer's file nests a
    /// few dozen levels at most; much deeper text is a mistake, and the code that walks what was
    /// read (copies, comparisons, the scene's build) goes as deep as the data does.
    static constexpr std::size_t kMaxJsonDepth = 100;

    /// The assets below `root`; with `files`, every file is read through that cache (shared with
    /// other stores, it must outlive them), so stores that share it see the same bytes.
    explicit AssetStore(std::filesystem::path root, AssetFileCache* files = nullptr);

    const std::filesystem::path& root() const { return _root; }

    /// Throws std::invalid_argument unless `name` is a plain asset name.
    static void CheckName(std::string_view name);

    /// The file of asset `name` of `kind` ("" for the top folder) with extension `ext`.
    std::filesystem::path PathOf(std::string_view kind, std::string_view name,
                                 std::string_view ext = ".json") const;
    /// Reads and parses a JSON asset; AssetError naming the file when missing, malformed or nested
    /// deeper than kMaxJsonDepth.
    nlohmann::json ReadJson(std::string_view kind, std::string_view name) const;
    /// Reads a file's bytes; AssetError naming the file when missing.
    std::string ReadText(std::string_view kind, std::string_view name, std::string_view ext) const;

    /// For a tool that changes a file this store read: its bytes now, which are the bytes read.
    /// AssetError naming the file when this store has not read it, or when it changed on disk
    /// since (another editor saved it: a write would lose that change).
    std::string ReadForWriting(std::string_view kind, std::string_view name,
                               std::string_view ext = ".json") const;
    /// Puts `bytes` in place of a file this store read, when the file still holds what was read
    /// (checked again just before). Written beside it and renamed over it, so the file is never
    /// seen half written; afterwards the store counts `bytes` as read. AssetError naming the file
    /// otherwise, the file left as it was.
    void WriteUnchanged(std::string_view kind, std::string_view name, std::string_view bytes,
                        std::string_view ext = ".json");

    /// Every file this store has read, once each, in no particular order.
    std::vector<std::filesystem::path> FilesRead() const;
    /// Whether `path`, a file this store read, holds other bytes now than it read (a file that
    /// cannot be read now counts as changed; one never read, as not).
    bool ChangedSinceRead(const std::filesystem::path& path) const;

    /// Registers how assets of `kind` are built from their JSON.
    void RegisterLoader(std::string kind, Loader loader);
    /// The asset `name` of `kind`, loaded on first request and cached; AssetError on failure.
    std::shared_ptr<Asset> Load(const std::string& kind, const std::string& name);
    /// Adds an asset made in code (a generated texture, say) to the cache.
    void Put(const std::string& kind, std::shared_ptr<Asset> asset);
    /// The cached asset, or nullptr.
    std::shared_ptr<Asset> Find(const std::string& kind, const std::string& name) const;

private:
    std::filesystem::path _root;
    AssetFileCache* _files;
    /// A digest of each file's bytes as read, by path: what a write checks the file against.
    mutable std::map<std::filesystem::path, std::uint64_t> _readDigests;
    std::map<std::string, Loader> _loaders;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> _cache;
};

} // namespace eng
