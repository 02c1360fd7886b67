// Loads the designer's scene and template files (JSON) into the scene. A file describes
// objects with their tags, active flags, transforms, children and behaviours with their fields;
// fields may refer to objects of the same file (by path), to templates and to assets (by name).
// A faulty file fails as a whole with an error naming the file, the object and the field, and
// leaves nothing half-built behind.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Fields.h"

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class Object;
class Scene;

/// A scene or template file that cannot be loaded; the message names file, object and field.
class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneLoader {
public:
    /// The most objects one file may make, the copies of the templates it names included: a
    /// template copying others a few levels deep multiplies quickly.
    static constexpr std::size_t kMaxObjectsPerFile = 1'000'000;
    /// The deepest an object may sit in a file, its top object being 1 deep and the objects of
    /// the templates it copies counted: the designer's files nest about a dozen, and the scene's
    /// work on a hierarchy (copies, activation, destruction) goes as deep as it does.
    static constexpr std::size_t kMaxObjectDepth = 32;

    SceneLoader(Scene& scene, AssetStore& assets);

    /// Loads `scenes/<name>.json` into the running scene and wakes it; returns its top objects.
    std::vector<Object*> LoadScene(const std::string& name);
    /// The template `templates/<name>.json`, loaded once and kept asleep below the scene's
    /// template holder.
    Object& Template(const std::string& name);
    /// Reads a record's fields from JSON (configuration assets): templates and assets resolve,
    /// object paths are not allowed. `where` names the source in errors.
    void ReadRecord(const nlohmann::json& data, const std::function<void(FieldVisitor&)>& fields,
                    const std::string& where);

    /// A template (`kind` empty) or an asset (of `kind`) that a record names.
    struct Named {
        std::string kind;
        std::string name;
        bool operator==(const Named&) const = default;
    };
    /// What `ReadRecord` of the same record would load, in the order it would load it, found
    /// without loading anything: a start spread over several steps loads them ahead a few at a
    /// time (`LoadNamed`), and the read itself then finds each one loaded. Stops at the first
    /// value it cannot read, which the read itself reports.
    std::vector<Named> NamedIn(const nlohmann::json& data, const std::function<void(FieldVisitor&)>& fields,
                               const std::string& where);
    /// Loads one of what `NamedIn` found, and keeps it as the read would.
    void LoadNamed(const Named& named);

private:
    struct FileContext;
    Object& BuildObject(FileContext& file, const nlohmann::json& node, Object* parent,
                        const std::string& path);
    void ResolvePending(FileContext& file);
    /// How many objects an entry makes and how deep they nest.
    struct Extent {
        std::size_t objects = 1;
        std::size_t depth = 1;
    };
    /// The extent of `node` and its children, loading the templates they name (the count stops
    /// early once past kMaxObjectsPerFile).
    Extent Measure(const nlohmann::json& node);
    /// The extent of a file's top entries (a list, or a template's one object); throws past
    /// kMaxObjectsPerFile or kMaxObjectDepth, before anything of the file is built.
    Extent CheckExtent(const nlohmann::json& tops);

    Scene& _scene;
    AssetStore& _assets;
    std::map<std::string, ObjectRef> _templates;
    std::map<std::string, Extent> _templateExtents; ///< what one copy of a template makes
    std::vector<std::string> _loading;              ///< template names being loaded, to refuse cycles
};

} // namespace eng
