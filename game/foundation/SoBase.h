// Configuration assets: designer data loaded by name on first use. The asset of T is the file named
// after the class ("GameConfig" → GameConfig.json in the assets folder), read field by field, so
// templates and assets named in it resolve. A faulty or missing file yields nothing and is tried
// again at the next read; `LoadOrThrow` gives the apps the error to stop the start with.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/foundation/SingleBase.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace game {

namespace detail {
/// Sits on the scene's template holder and tells when that scene goes away: a configuration holds
/// references to templates of that scene, which must not outlive it.
class SceneLifetimeWatch final : public eng::Behaviour {
public:
    explicit SceneLifetimeWatch(std::function<void()> onGone) : _onGone(std::move(onGone)) {}
    ~SceneLifetimeWatch() override {
        if (_onGone) _onGone();
    }

private:
    std::function<void()> _onGone;
};
} // namespace detail

/// Base of configuration assets; T is the subclass itself, names itself in
/// `static constexpr const char* kClassName`, declares its fields in `Fields(eng::FieldVisitor&)`,
/// may check the shapes of its values in `Validate(const std::string& where)` (throwing
/// std::invalid_argument), may name the members its file must hold in `kRequiredFields` (a
/// list of names), and has a parameterless constructor the base can call.
template <typename T> class SoBase {
public:
    virtual ~SoBase() = default;
    SoBase(const SoBase&) = delete;
    SoBase& operator=(const SoBase&) = delete;

    /// The configuration, loaded on first read; nullptr (with the reason logged as an error) when it
    /// cannot be loaded, in which case the next read tries again. Dropped when the scene it was
    /// loaded into goes away.
    static T* Instance() {
        if (!_instance) {
            try {
                Store(Load());
            } catch (const std::exception& e) {
                eng::Log::Error(e.what());
                return nullptr;
            }
        }
        return _instance.get();
    }

    /// The configuration, loaded now if needed; throws eng::AssetError naming the file and the field
    /// when it cannot be. The apps call it at start so that a bad file stops the start with a message.
    static T& LoadOrThrow() {
        if (!_instance) Store(Load());
        return *_instance;
    }

    /// Makes `config` the instance without reading a file (tools, and tests of the code that reads
    /// the configuration). It is tied to the current runtime's scene like a loaded one.
    static T& Provide(std::shared_ptr<T> config) {
        if (!config) throw std::invalid_argument("config: a configuration is required");
        eng::Runtime* runtime = eng::Runtime::Current();
        static_cast<SoBase&>(*config)._scene = runtime ? &runtime->scene() : nullptr;
        Store(std::move(config));
        return *_instance;
    }

    /// Forgets the configuration; the next read loads it again.
    static void Clear() { _instance.reset(); }

protected:
    SoBase() = default;

private:
    /// Reads the asset through the runtime's asset store and scene loader; throws eng::AssetError.
    static std::shared_ptr<T> Load() {
        eng::Runtime* runtime = eng::Runtime::Current();
        eng::AssetStore* assets = runtime ? runtime->Service<eng::AssetStore>() : nullptr;
        eng::SceneLoader* loader = runtime ? runtime->Service<eng::SceneLoader>() : nullptr;
        if (!assets || !loader)
            throw eng::AssetError(std::string(T::kClassName) +
                                  ": the runtime has no asset store and scene loader to load it from");
        const std::string file = assets->PathOf("", T::kClassName).string();
        const nlohmann::json data = assets->ReadJson("", T::kClassName); // names the file on failure
        const std::string where = file + ": " + T::kClassName;
        if (!data.is_object())
            throw eng::AssetError(where + ": expected an object of the configuration's sections, found " +
                                  data.type_name());
        if constexpr (requires { T::kRequiredFields; }) {
            for (const auto& field : T::kRequiredFields)
                if (!data.contains(field))
                    throw eng::AssetError(where + "." + std::string(field) + ": missing");
        }
        std::shared_ptr<T> made(new T());
        try {
            loader->ReadRecord(
                data, [&made](eng::FieldVisitor& v) { made->Fields(v); }, where);
            if constexpr (requires(T & t) { t.Validate(where); }) made->Validate(where);
        } catch (const eng::AssetError&) {
            throw;
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // Messages from the field reader already start with the file; others get it here.
            throw eng::AssetError(what.rfind(file, 0) == 0 ? what : file + ": " + what);
        }
        made->_scene = &runtime->scene();
        return made;
    }

    static void Store(std::shared_ptr<T> loaded) {
        const std::uint64_t serial = ++_serial;
        _loadSerial = serial;
        _instance = std::move(loaded);
        if (eng::Scene* scene = static_cast<SoBase&>(*_instance)._scene)
            scene->templateRoot().AddComponent<detail::SceneLifetimeWatch>([serial] {
                if (_loadSerial == serial) Clear();
            });
        detail::GameManagerDestroyEvent().Add([] { Clear(); });
    }

    eng::Scene* _scene = nullptr; ///< the scene whose templates the fields refer to
    static inline std::shared_ptr<T> _instance;
    static inline std::uint64_t _serial = 0;
    static inline std::uint64_t _loadSerial = 0;
};

} // namespace game
