/*
 * Builds the text shown for a clicked object. InspectorLines writes the path of what was hit, lets
 * DescribedObject climb to the object worth describing, then lists that one's behaviours and their
 * field values.
 */
#include "apps/common/DesignerInspector.h"

#include "engine/assets/RecordValues.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

std::string PathOf(const eng::Object& o) {
    std::string path = o.name();
    for (const eng::Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->object().name() + "/" + path;
    return path;
}

// An object with no behaviours answers false too, so bare grouping nodes are passed over on the
// climb.
bool CarriesMoreThanRenderers(const eng::Object& o) {
    for (const auto& b : o.behaviours())
        if (!dynamic_cast<const eng::Renderer*>(b.get())) return true;
    return false;
}

std::string Cut(std::string text) {
    // The dots count towards the 28: a 40-character value keeps its first 25.
    if (text.size() > kInspectorValueWidth) text = text.substr(0, kInspectorValueWidth - 3) + "...";
    return text;
}

} // namespace

eng::Object& DescribedObject(eng::Object& hit) {
    for (eng::Object* o = &hit; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (CarriesMoreThanRenderers(*o)) return *o;
    return hit;
}

std::vector<std::string> InspectorLines(eng::Object& hit) {
    eng::Object& described = DescribedObject(hit);
    std::vector<std::string> lines{PathOf(hit)};
    // Shown only when the climb left the clicked object, since the fields below then belong to
    // another one.
    if (&described != &hit) lines.push_back("part of " + PathOf(described));
    for (const auto& b : described.behaviours()) {
        lines.push_back(b->TypeName());
        const nlohmann::json fields = eng::RecordValues([&b](eng::FieldVisitor& v) { b->Fields(v); });
        for (const auto& [name, value] : fields.items())
            lines.push_back("  " + name + " = " + Cut(value.dump()));
    }
    return lines;
}

} // namespace game
