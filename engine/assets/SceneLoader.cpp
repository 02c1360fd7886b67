/*
 * Builds scenes and templates from JSON in fixed stages: measure the extent, build detached
 * objects, resolve references, then go live. Measuring comes first because it loads the templates
 * that entries copy and refuses oversized files before one of their objects exists. A FileContext
 * carries one file's state through the stages: its top objects, which are destroyed if a stage
 * throws, and the path references that wait until the whole file is built. Loading is recursive,
 * since a template's entries and fields can name further templates; _loading holds the chain in
 * progress and _templates the finished ones. NamedIn walks a record with a sink that only notes
 * names, so that LoadNamed can load them ahead of ReadRecord.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

using nlohmann::json;

// Only an absent key gives the fallback; a present null or a list of 2 throws. The size is tested
// before the entries, because indexing a const JSON array past its end is undefined.
Vec3 ReadVec3(const json& node, const char* key, Vec3 fallback, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw std::invalid_argument(where + "." + key + ": expected an array of 3 numbers");
    return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

std::string ReadText(const json& node, const char* key, const std::string& fallback,
                     const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_string()) throw std::invalid_argument(where + "." + key + ": expected a text");
    return it->get<std::string>();
}

// Every key BuildObject understands. An entry with a key outside this list is refused, so a
// misspelt "postion" fails the load instead of being ignored, and a new key has to be added here
// as well as read there.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                   "rotation", "scale", "components", "children", "template"};

} // namespace

// What one file being loaded has built so far, and the references still to resolve.
struct SceneLoader::FileContext final : ReferenceSink {
    SceneLoader& loader;
    // Prefix of the error messages: a file's path, or the `where` of ReadRecord.
    std::string file;
    // Decides how Resolve reads a path: from the template's root, or from the names of the top
    // objects.
    bool isTemplate = false;
    // Objects built without a parent, in file order. A failed load destroys these, and with them
    // what was parented below.
    std::vector<Object*> tops;
    struct PendingObject {
        // Points at the field itself, so the field must stay at this address until ResolvePending
        // writes through it.
        ObjectRef* ref;
        std::string path;
        std::string where;
    };
    struct PendingBehaviour {
        std::unique_ptr<BehaviourRefBase> ref;
        std::string path;
        std::string where;
    };
    std::vector<PendingObject> objects;
    std::vector<PendingBehaviour> behaviours;
    // False for ReadRecord, which has no objects that a path could lead to; path texts are then
    // errors and nothing is queued.
    bool allowPaths = true;

    FileContext(SceneLoader& l, std::string f) : loader(l), file(std::move(f)) {}

    // A template is loaded at once, whereas a path is only queued: its object may stand further
    // down in the file and not exist yet.
    void ObjectReference(ObjectRef& ref, const json& value, const std::string& where) override {
        if (value.is_null()) {
            ref = ObjectRef();
        } else if (value.is_object() && value.contains("template") && value.size() == 1 &&
                   value["template"].is_string()) {
            ref = ObjectRef(&loader.Template(value["template"].get<std::string>()));
        } else if (value.is_string() && allowPaths) {
            objects.push_back({&ref, value.get<std::string>(), where});
        } else {
            throw std::invalid_argument(where + ": expected " + (allowPaths ? "an object path, " : "") +
                                        "{\"template\": name} or null");
        }
    }

    void BehaviourReference(BehaviourRefBase& ref, const json& value, const std::string& where) override {
        if (value.is_null()) {
            ref.Reset();
        } else if (value.is_string() && allowPaths) {
            behaviours.push_back({ref.Clone(), value.get<std::string>(), where});
        } else {
            throw std::invalid_argument(where + ": expected an object path or null");
        }
    }

    void AssetReference(AssetRefBase& ref, const json& value, const std::string& where) override {
        if (value.is_null()) {
            ref.Assign(nullptr);
            return;
        }
        if (!value.is_string()) throw std::invalid_argument(where + ": expected an asset name");
        const std::string name = value.get<std::string>();
        std::shared_ptr<Asset> asset;
        try {
            // Rethrown with the field and asset name in front. As an invalid_argument it also gets
            // the file's name in LoadScene, whose AssetError branch would have left that out.
            asset = loader._assets.Load(ref.Kind(), name);
        } catch (const std::exception& e) {
            throw std::invalid_argument(where + ": asset '" + name + "': " + e.what());
        }
        if (!ref.Assign(asset))
            throw std::invalid_argument(where + ": asset '" + name + "' has the wrong kind");
    }

    // In a template, "Gate/Lamp" is looked up below the root, whose own name is not part of the
    // path, and "." or "" means the root. In a scene, "Yard/Gate/Lamp" picks the top object "Yard"
    // and looks up "Gate/Lamp" below it. Returns null when nothing matches.
    Object* Resolve(const std::string& path) const {
        if (isTemplate) {
            if (tops.empty()) return nullptr;
            if (path == "." || path.empty()) return tops.front();
            Transform* t = tops.front()->transform().Find(path);
            return t ? &t->object() : nullptr;
        }
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (Object* top : tops) {
            // Top objects may share a name: if the rest of the path is not found below one, the
            // next of that name is tried. A path without a slash gives the first.
            if (top->name() != first) continue;
            if (slash == std::string::npos) return top;
            if (Transform* t = top->transform().Find(path.substr(slash + 1))) return &t->object();
        }
        return nullptr;
    }
};

SceneLoader::SceneLoader(Scene& scene, AssetStore& assets) : _scene(scene), _assets(assets) {}

// Builds one entry and, by recursion, its children, all detached. The object is put into `tops` or
// below its parent before the rest of the entry is read, so that an error in a later key still
// leaves it where the cleanup finds it.
Object& SceneLoader::BuildObject(FileContext& file, const json& node, Object* parent,
                                 const std::string& parentPath) {
    if (!node.is_object())
        throw std::invalid_argument(parentPath + ": an object entry must be a JSON object");
    // Read before the other keys so that their errors can name the object: "Lamp" below
    // "Yard/Gate" reports as "Yard/Gate/Lamp".
    const std::string name = ReadText(node, "name", "Object", parentPath);
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (const auto& [key, value] : node.items())
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            throw std::invalid_argument(path + "." + key + ": unknown key of an object");

    Object* o = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string()) throw std::invalid_argument(path + ".template: expected a template name");
        o = &_scene.InstantiateDetached(Template(t->get<std::string>()));
        // The entry's name replaces the template's, even when the entry has none and `name` is
        // "Object".
        o->SetName(name);
    } else {
        o = &_scene.CreateDetached(name);
    }
    if (parent) {
        o->transform().SetParent(&parent->transform(), false);
    } else {
        file.tops.push_back(o);
    }
    if (node.contains("tag")) o->SetTag(ReadText(node, "tag", "Untagged", path));
    if (auto l = node.find("layer"); l != node.end()) {
        if (!l->is_number_integer() || l->get<int>() < 0 || l->get<int>() > 31)
            throw std::invalid_argument(path + ".layer: expected an integer from 0 to 31");
        // Children listed in the file inherit their parent's layer unless they name their own.
        o->SetLayer(static_cast<std::uint8_t>(l->get<int>()));
    } else if (parent) {
        // This applies to a template copy too: without a "layer" of its own, the entry takes its
        // parent's layer and not the one its template set.
        o->SetLayer(parent->layer());
    }
    if (auto a = node.find("active"); a != node.end()) {
        if (!a->is_boolean()) throw std::invalid_argument(path + ".active: expected true or false");
        o->SetActive(a->get<bool>());
    }
    Transform& tr = o->transform();
    // Each part the entry leaves out keeps the object's current value, so a template copy given
    // only a "position" keeps the template's rotation and scale.
    tr.SetLocalPose(ReadVec3(node, "position", tr.localPosition(), path),
                    node.contains("rotation") ? QuatFromEuler(ReadVec3(node, "rotation", Vec3(0), path))
                                              : tr.localRotation(),
                    ReadVec3(node, "scale", tr.localScale(), path));

    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) throw std::invalid_argument(path + ".components: expected a list");
        for (const json& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw std::invalid_argument(path + ".components: each entry needs a \"type\"");
            const std::string type = c["type"].get<std::string>();
            const std::string where = path + ": " + type;
            for (const auto& [key, value] : c.items())
                if (key != "type" && key != "fields" && key != "enabled" && key != "override")
                    throw std::invalid_argument(where + "." + key + ": unknown key of a component");
            Behaviour* b = nullptr;
            // With "override" the first behaviour of the type is changed, and fields the entry
            // does not list are left to the copy. Without it a new behaviour is attached, even if
            // the copy already has one of that type.
            if (c.value("override", false)) {
                // Changes fields of a behaviour that the template copy already carries.
                for (const auto& existing : o->behaviours())
                    if (existing->TypeName() == type) {
                        b = existing.get();
                        break;
                    }
                if (!b)
                    throw std::invalid_argument(where + ": the template carries no behaviour of this type");
            } else {
                std::unique_ptr<Behaviour> created = _scene.runtime().types().Create(type);
                if (!created) throw std::invalid_argument(where + ": unknown behaviour type");
                b = &o->AttachBehaviour(std::move(created));
            }
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean()) throw std::invalid_argument(where + ".enabled: expected true or false");
                b->SetEnabled(e->get<bool>());
            }
            // Named, not a temporary, because the reader keeps a reference to the JSON it reads.
            const json empty = json::object();
            JsonFieldReader reader(c.contains("fields") ? c["fields"] : empty, where, file);
            b->Fields(reader);
            // Has to follow Fields, which is what marks members as consumed; whatever is left over
            // is a key no field declared.
            reader.CheckAllConsumed();
            try {
                // Runs before ResolvePending, so a reference given as a path is not set yet and
                // CheckFields cannot judge it. Its message is joined to `where` with a dot, so it
                // should start with the field's name.
                b->CheckFields();
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument(where + "." + e.what());
            }
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) throw std::invalid_argument(path + ".children: expected a list");
        for (const json& child : *children)
            BuildObject(file, child, o, path);
    }
    return *o;
}

// An entry counts as 1 object, or as its template's whole extent, since the copy's root is the
// entry's object. A template of 3 objects, 2 deep, with two plain children listed in the entry
// gives 3 + 1 + 1 = 5 objects and a depth of max(2, 1 + 1) = 2.
SceneLoader::Extent SceneLoader::Measure(const json& node) {
    Extent extent;
    if (!node.is_object()) return extent; // the build reports it
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        const std::string name = t->get<std::string>();
        // Called for its side effect: once it returns, _templateExtents has the entry read next.
        Template(name);
        extent = _templateExtents[name];
    }
    // The asset store's depth limit bounds this walk; the count stops it early.
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const json& child : *children) {
            const Extent below = Measure(child);
            extent.objects += below.objects;
            extent.depth = std::max(extent.depth, below.depth + 1);
            if (extent.objects > kMaxObjectsPerFile) break;
        }
    return extent;
}

SceneLoader::Extent SceneLoader::CheckExtent(const json& tops) {
    // Starts from zero, not from Extent's default of 1, because the list itself is no object; an
    // empty list passes.
    Extent all{0, 0};
    const auto add = [&](const json& node) {
        const Extent e = Measure(node);
        all.objects += e.objects;
        all.depth = std::max(all.depth, e.depth);
        // Tested before the depth: a walk that Measure cut short has a count past the limit, but
        // its depth may be too small.
        if (all.objects > kMaxObjectsPerFile)
            throw std::invalid_argument("makes more than the " +
                                        GroupedText(static_cast<std::int64_t>(kMaxObjectsPerFile)) +
                                        " objects a file may make, with the copies of its templates");
        if (all.depth > kMaxObjectDepth)
            throw std::invalid_argument("nests objects " + std::to_string(all.depth) +
                                        " deep, more than the " + std::to_string(kMaxObjectDepth) +
                                        " a file may nest, with the copies of its templates");
    };
    if (tops.is_array()) {
        for (const json& node : tops)
            add(node);
    } else {
        add(tops);
    }
    return all;
}

// Needs every object of the file to be built, and runs before GoLive so that behaviours wake with
// their references set.
void SceneLoader::ResolvePending(FileContext& file) {
    for (auto& p : file.objects) {
        Object* target = file.Resolve(p.path);
        if (!target) throw std::invalid_argument(p.where + ": no object at path '" + p.path + "'");
        *p.ref = ObjectRef(target);
    }
    for (auto& p : file.behaviours) {
        Object* target = file.Resolve(p.path);
        if (!target) throw std::invalid_argument(p.where + ": no object at path '" + p.path + "'");
        bool found = false;
        for (const auto& b : target->behaviours())
            if (p.ref->Assign(b.get())) {
                found = true;
                break;
            }
        if (!found)
            throw std::invalid_argument(p.where + ": the object at '" + p.path +
                                        "' has no behaviour of the field's type");
    }
}

std::vector<Object*> SceneLoader::LoadScene(const std::string& name) {
    FileContext file(*this, _assets.PathOf("scenes", name).string());
    try {
        const json data = _assets.ReadJson("scenes", name);
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
            throw std::invalid_argument("expected {\"objects\": [...]}");
        CheckExtent(data["objects"]);
        for (const json& node : data["objects"])
            BuildObject(file, node, nullptr, "");
        ResolvePending(file);
    } catch (const AssetError& e) {
        // Only this file's objects go; templates finished along the way stay loaded for later use.
        for (Object* top : file.tops)
            _scene.DestroyImmediate(*top);
        throw SceneFileError(e.what());
    } catch (const std::exception& e) {
        for (Object* top : file.tops)
            _scene.DestroyImmediate(*top);
        // A template's SceneFileError ends up here too, so its message names the scene's file
        // first and then the template's.
        throw SceneFileError(file.file + ": " + e.what());
    }
    for (Object* top : file.tops)
        _scene.GoLive(*top);
    return file.tops;
}

// Returns the kept template or loads it. A template is entered in _templates only when complete,
// so one that reaches itself through a child's "template" or a reference field is found in
// _loading and refused.
Object& SceneLoader::Template(const std::string& name) {
    if (auto it = _templates.find(name); it != _templates.end() && it->second) return *it->second;
    if (std::find(_loading.begin(), _loading.end(), name) != _loading.end())
        throw std::invalid_argument("template '" + name + "' contains itself");
    // Each template being loaded waits on the next: the chain is as long as the stack it takes.
    if (_loading.size() >= kMaxObjectDepth)
        throw std::invalid_argument("template '" + name + "': templates copy each other more than " +
                                    std::to_string(kMaxObjectDepth) + " deep");
    _loading.push_back(name);
    FileContext file(*this, _assets.PathOf("templates", name).string());
    file.isTemplate = true;
    Extent extent;
    try {
        const json data = _assets.ReadJson("templates", name);
        extent = CheckExtent(data);
        BuildObject(file, data, nullptr, "");
        ResolvePending(file);
    } catch (const std::exception& e) {
        _loading.pop_back();
        for (Object* top : file.tops)
            _scene.DestroyImmediate(*top);
        // Messages of these two types pass unprefixed, so a fault deep in a chain of templates
        // does not collect the name of each file above it.
        if (dynamic_cast<const SceneFileError*>(&e) || dynamic_cast<const AssetError*>(&e))
            throw SceneFileError(e.what());
        throw SceneFileError(file.file + ": " + e.what());
    }
    _loading.pop_back();
    // BuildObject without a parent added exactly one top object.
    Object& root = *file.tops.front();
    _templateExtents[name] = extent;
    // Parented before GoLive, so that the template is already below the holder that keeps it
    // asleep.
    root.transform().SetParent(&_scene.templateRoot().transform(), false);
    _scene.GoLive(root);
    _templates[name] = ObjectRef(&root);
    return root;
}

namespace {

// Writes down what a record names and leaves every reference empty.
struct NameRecorder final : ReferenceSink {
    std::vector<SceneLoader::Named> named;

    // An empty kind marks a template, which is how LoadNamed tells it from an asset. Other forms
    // are passed over without an error.
    void ObjectReference(ObjectRef& ref, const json& value, const std::string&) override {
        if (value.is_object() && value.size() == 1 && value.contains("template") &&
            value["template"].is_string())
            named.push_back({"", value["template"].get<std::string>()});
        ref = ObjectRef();
    }
    void BehaviourReference(BehaviourRefBase& ref, const json&, const std::string&) override { ref.Reset(); }
    void AssetReference(AssetRefBase& ref, const json& value, const std::string&) override {
        if (value.is_string()) named.push_back({ref.Kind(), value.get<std::string>()});
        ref.Assign(nullptr);
    }
};

} // namespace

// The walk writes to the record as it goes: values are filled in and references emptied. The names
// therefore only prepare a later ReadRecord, which sets the references.
std::vector<SceneLoader::Named> SceneLoader::NamedIn(const json& data,
                                                     const std::function<void(FieldVisitor&)>& fields,
                                                     const std::string& where) {
    NameRecorder recorder;
    try {
        JsonFieldReader reader(data, where, recorder);
        fields(reader);
    } catch (const std::exception&) {
        // What it found so far is still what the read loads first; the read says what is wrong.
    }
    return std::move(recorder.named);
}

void SceneLoader::LoadNamed(const Named& named) {
    if (named.kind.empty()) {
        Template(named.name);
    } else {
        _assets.Load(named.kind, named.name);
    }
}

// No ResolvePending is needed, as no path can be queued. Errors reach the caller as thrown,
// without a file prefix.
void SceneLoader::ReadRecord(const json& data, const std::function<void(FieldVisitor&)>& fields,
                             const std::string& where) {
    FileContext ctx(*this, where);
    ctx.allowPaths = false;
    JsonFieldReader reader(data, where, ctx);
    fields(reader);
    reader.CheckAllConsumed();
}

} // namespace eng
