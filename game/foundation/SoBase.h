// Configuration assets: designer data loaded by name on first use. The asset of T is the file named
// after the class ("GameConfig" → GameConfig.json in the assets folder), read field by field, so
// templates and assets named in it resolve. A faulty or missing file yields nothing and is tried
// again at the next read; `LoadOrThrow` gives the apps the error to stop the start with. The loaded
// asset is kept by the runtime it was loaded into, and goes with it.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/foundation/SingleBase.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

/// Base of configuration assets; T is the subclass itself, names itself in
/// `static constexpr const char* kClassName`, declares its fields in `Fields(eng::FieldVisitor&)`,
/// may check the shapes of its values in `Validate(const std::string& where)` (throwing
/// std::invalid_argument), may list the fields it accepts but does not read that a file set in
/// `UnusedFieldsSet()` (each logged as a warning), may name the members its file must hold in
/// `kRequiredFields` (a list of names), and has a parameterless constructor the base can call.
template <typename T> class SoBase {
public:
    virtual ~SoBase() = default;
    SoBase(const SoBase&) = delete;
    SoBase& operator=(const SoBase&) = delete;

    /// The configuration, loaded on first read; nullptr (with the reason logged as an error) when it
    /// cannot be loaded, in which case the next read tries again. Dropped with the runtime it was
    /// loaded into.
    static T* Instance() {
        if (T* loaded = Loaded()) return loaded;
        try {
            return &Store(Load());
        } catch (const std::exception& e) {
            eng::Log::Error(e.what());
            return nullptr;
        }
    }

    /// The configuration, loaded now if needed; throws eng::AssetError naming the file and the field
    /// when it cannot be. The apps call it at start so that a bad file stops the start with a message.
    static T& LoadOrThrow() {
        if (T* loaded = Loaded()) return *loaded;
        return Store(Load());
    }

    /// Makes `config` the instance of the running runtime without reading a file (tools, and tests
    /// of the code that reads the configuration); std::logic_error when no runtime is running.
    static T& Provide(std::shared_ptr<T> config) {
        if (!config) throw std::invalid_argument("config: a configuration is required");
        return Store(std::move(config));
    }

    /// A new configuration read from the file as it is now, checked as a first load checks it,
    /// and not made the instance (a reload takes it only when it loads); throws eng::AssetError
    /// naming the file and the field.
    static std::shared_ptr<T> ReadAgain() { return Load(); }

    /// What loading the configuration loads (the templates and assets it names, in the order it
    /// loads them), found without loading them: a start in steps loads them ahead a few at a time.
    /// Empty when the file cannot be read (the load says why).
    static std::vector<eng::SceneLoader::Named> NamedInFile() {
        try {
            const File file = ReadFile();
            std::shared_ptr<T> scratch(new T());
            return file.loader->NamedIn(
                file.data, [&scratch](eng::FieldVisitor& v) { scratch->Fields(v); }, file.where);
        } catch (const std::exception&) {
            return {};
        }
    }

    /// The configuration when it is loaded already, or nullptr; loads nothing and logs nothing.
    static T* FindLoaded() { return Loaded(); }

    /// Forgets the configuration of the running runtime; the next read loads it again.
    static void Clear() {
        if (Slot* slot = FindRunState<Slot>()) slot->instance.reset();
    }

protected:
    SoBase() = default;

private:
    /// The asset's file, read through the runtime's asset store, with the loader that reads it.
    struct File {
        eng::SceneLoader* loader;
        std::string path;
        std::string where; ///< names the file and the class in errors
        nlohmann::json data;
    };
    /// Throws eng::AssetError.
    static File ReadFile() {
        eng::Runtime* runtime = eng::Runtime::Current();
        eng::AssetStore* assets = runtime ? runtime->Service<eng::AssetStore>() : nullptr;
        eng::SceneLoader* loader = runtime ? runtime->Service<eng::SceneLoader>() : nullptr;
        if (!assets || !loader)
            throw eng::AssetError(std::string(T::kClassName) +
                                  ": the runtime has no asset store and scene loader to load it from");
        File file{loader, assets->PathOf("", T::kClassName).string(), "", {}};
        file.where = file.path + ": " + T::kClassName;
        file.data = assets->ReadJson("", T::kClassName); // names the file on failure
        if (!file.data.is_object())
            throw eng::AssetError(file.where +
                                  ": expected an object of the configuration's sections, found " +
                                  file.data.type_name());
        return file;
    }

    /// Reads the asset through the runtime's asset store and scene loader; throws eng::AssetError.
    static std::shared_ptr<T> Load() {
        const File source = ReadFile();
        eng::SceneLoader* loader = source.loader;
        const std::string& file = source.path;
        const nlohmann::json& data = source.data;
        const std::string& where = source.where;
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
            // Values the game would not go by: said, never refused (the file still loads).
            if constexpr (requires(T & t) { t.UnusedFieldsSet(); })
                for (const std::string& line : made->UnusedFieldsSet())
                    eng::Log::Warning(where + "." + line);
        } catch (const eng::AssetError&) {
            throw;
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // Messages from the field reader already start with the file; others get it here.
            throw eng::AssetError(what.rfind(file, 0) == 0 ? what : file + ": " + what);
        }
        return made;
    }

    struct Slot {
        std::shared_ptr<T> instance;
        bool listening = false; ///< its Clear is on the runtime's teardown event
    };

    static T* Loaded() {
        Slot* slot = FindRunState<Slot>();
        return slot ? slot->instance.get() : nullptr;
    }

    /// Keeps `loaded` in the running runtime; its Clear goes on that runtime's teardown event once.
    static T& Store(std::shared_ptr<T> loaded) {
        Slot& slot = RunState<Slot>(T::kClassName);
        slot.instance = std::move(loaded);
        if (!slot.listening) {
            detail::GameManagerDestroyEvent().Add([&slot] { slot.instance.reset(); });
            slot.listening = true;
        }
        return *slot.instance;
    }
};

} // namespace game
