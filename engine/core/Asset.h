// Shared designer assets (materials, textures, meshes, curves, configuration records) and typed
// references to them. Assets are owned jointly by everything that refers to them.
#pragma once

#include <memory>
#include <string>

namespace eng {

/// Base of every asset kind; `name` is the asset's name in the asset folder.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

/// Untyped base of asset references, so the field machinery can handle every `AssetRef<T>`.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    /// The folder of this asset kind below the assets root ("materials", "textures", ...).
    virtual const char* Kind() const = 0;
    /// Points at `asset` if it has the reference's type; returns whether it did.
    virtual bool Assign(std::shared_ptr<Asset> asset) = 0;
    virtual std::shared_ptr<Asset> GetBase() const = 0;
};

/// A reference to an asset of type T (T derives from Asset and names its folder in `kKind`).
template <typename T>
class AssetRef final : public AssetRefBase {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> a) : _asset(std::move(a)) {} // NOLINT: implicit by design

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& shared() const { return _asset; }

    const char* Kind() const override { return T::kKind; }
    bool Assign(std::shared_ptr<Asset> asset) override {
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed && asset) return false;
        _asset = std::move(typed);
        return true;
    }
    std::shared_ptr<Asset> GetBase() const override { return _asset; }

private:
    std::shared_ptr<T> _asset;
};

} // namespace eng
