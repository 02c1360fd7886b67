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

/// A reference to an asset of type T (T derives from Asset and names its folder in `kKind`).
template <typename T> class AssetRef final {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> a) : _asset(std::move(a)) {} // NOLINT: implicit by design

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& shared() const { return _asset; }

    /// The folder of this asset kind below the assets root ("materials", "textures", ...).
    static const char* Kind() { return T::kKind; }
    /// Points at `asset` if it has the reference's type (nullptr empties it); returns whether it
    /// did.
    bool Assign(std::shared_ptr<Asset> asset) {
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed && asset) return false;
        _asset = std::move(typed);
        return true;
    }

private:
    std::shared_ptr<T> _asset;
};

/// An asset reference as the field machinery sees it: any `AssetRef<T>`, with its kind, for the
/// length of a visit.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    virtual const char* Kind() const = 0;
    virtual bool Assign(std::shared_ptr<Asset> asset) = 0;
    virtual std::shared_ptr<Asset> GetBase() const = 0;
};

template <typename T> class AssetRefField final : public AssetRefBase {
public:
    explicit AssetRefField(AssetRef<T>& ref) : _ref(&ref) {}
    const char* Kind() const override { return AssetRef<T>::Kind(); }
    bool Assign(std::shared_ptr<Asset> asset) override { return _ref->Assign(std::move(asset)); }
    std::shared_ptr<Asset> GetBase() const override { return _ref->shared(); }

private:
    AssetRef<T>* _ref;
};

} // namespace eng
