/*
 * Carries tool changes from the running game back into the configuration and scene files in two
 * passes. The first reads each file's text, compares it with the live objects, collects number
 * edits and applies them in memory; the second writes the results. A fault in the first pass
 * throws before anything is written, so the checks belong there and not in the write loop. Edits
 * address numbers by their JSON path, which is why objects in the game must still match their
 * entries in the file.
 */
#include "apps/common/WriteBack.h"

#include "apps/common/NumberEdits.h"
#include "apps/common/SceneFilePath.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/GameConfig.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/workshop/LayOutTool.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

namespace {

// A file's edited text, held in memory until each file has passed its checks; `values` counts the
// numbers changed in it.
struct PendingFile {
    std::string kind;
    std::string name;
    std::string text;
    std::size_t values = 0;
};

// Tells whether the text has a value at `path`. Only a JsonEditError means no; other exceptions go
// on to the caller.
bool Holds(std::string_view text, const eng::JsonPath& path) {
    try {
        eng::FindJsonValue(text, path);
        return true;
    } catch (const eng::JsonEditError&) {
        return false;
    }
}

std::vector<std::vector<float>> Rows(const std::vector<eng::Vec3>& points) {
    std::vector<std::vector<float>> rows;
    for (const eng::Vec3& p : points)
        rows.push_back({p.x, p.y, p.z});
    return rows;
}

// Takes the path by value, so the caller's path stays usable as a prefix for the next child or
// axis.
eng::JsonPath Then(eng::JsonPath path, std::initializer_list<eng::JsonStep> steps) {
    path.insert(path.end(), steps.begin(), steps.end());
    return path;
}

// Adds nothing when no configuration is loaded, so the edits stay empty.
void AddWidthTable(std::string_view text, std::vector<NumberEdit>& edits) {
    const GameConfig* config = GameConfig::FindLoaded();
    if (!config) return;
    std::vector<std::vector<float>> rows;
    for (const GameConfig::WeaponWidthConfigData1& row : config->mowerConfig._weaponWidth)
        rows.push_back(row.data);
    AddRowEdits(text, {std::string("mowerConfig"), std::string("_weaponWidth")}, rows, edits, "data");
}

void AddTurnArounds(eng::Scene& scene, std::string_view text, const nlohmann::json& file,
                    std::vector<NumberEdit>& edits) {
    // A builder whose offsets were changed while the file has no list for them still goes to
    // AddRowEdits; it is not passed over silently.
    for (DoolTrackPathCtr* builder : scene.FindObjectsOfType<DoolTrackPathCtr>()) {
        const eng::JsonPath path = Then(SceneComponentPath(file, builder->object(), "DoolTrackPathCtr"),
                                        {std::string("fields"), std::string("addPoints_Forward")});
        // A builder the file leaves at its made offsets, still at them, has nothing to write.
        if (!Holds(text, path) && builder->addPoints_Forward == DoolTrackPathCtr().addPoints_Forward)
            continue;
        AddRowEdits(text, path, Rows(builder->addPoints_Forward), edits);
    }
}

void AddLayouts(eng::Scene& scene, const nlohmann::json& file, std::vector<NumberEdit>& edits) {
    for (LayOutTool* tool : scene.FindObjectsOfType<LayOutTool>()) {
        const eng::Object& target = tool->object();
        const eng::JsonPath path = SceneObjectPath(file, target);
        const eng::Transform::ChildList& children = target.transform().children();
        // A missing "children" entry reads as an empty list, so an object without children on
        // either side passes the count check.
        const nlohmann::json fileChildren = SceneEntry(file, path).value("children", nlohmann::json::array());
        const auto refuse = [&](const std::string& what) {
            throw std::invalid_argument(
                ScenePathOf(target) + ": " + what +
                "; only positions are written back (renaming or wrapping would change "
                "the paths, and the workshop's slot order, that saved games rely on)");
        };
        // Children are paired by index, so count and names must agree before a position is taken.
        // With A, B in the file and B, A in the game, child 0 is refused; otherwise each would
        // receive the other's position.
        if (fileChildren.size() != children.size())
            refuse("the scene file lists " + std::to_string(fileChildren.size()) + " children and the game " +
                   std::to_string(children.size()));
        for (std::size_t k = 0; k < children.size(); ++k) {
            const std::string name = fileChildren[k].value("name", std::string());
            const eng::Object& child = children[k]->object();
            if (name != child.name())
                refuse("child " + std::to_string(k) + " is '" + name + "' in the scene file and '" +
                       child.name() + "' in the game");
            const eng::JsonPath position = Then(path, {std::string("children"), k, std::string("position")});
            const eng::Vec3 p = children[k]->localPosition();
            // Without a position in the file there is no number to edit in place. That is accepted
            // only while the child sits at its parent's origin.
            if (!fileChildren[k].contains("position")) {
                if (p == eng::Vec3(0.0f)) continue;
                refuse(ScenePathOf(child) + " has no position in the scene file to change (add one by hand)");
            }
            // Each axis is an edit of its own: for child 1, y has the path children, 1, position,
            // 1 below the tool's object.
            for (std::size_t c = 0; c < 3; ++c)
                edits.push_back({Then(position, {c}), p[static_cast<int>(c)]});
        }
    }
}

// Runs `step`, giving a fault the name of the file it is about.
template <typename F> void ForFile(const std::string& file, F step) {
    // An AssetError passes through as it is; other exceptions, such as the invalid_argument from a
    // refused layout, become an AssetError with the file's name in front.
    try {
        step();
    } catch (const eng::AssetError&) {
        throw;
    } catch (const std::exception& e) {
        throw eng::AssetError(file + ": " + e.what());
    }
}

} // namespace

std::vector<WrittenFile> WriteBack(eng::Scene& scene, eng::AssetStore& assets, std::string_view sceneName) {
    std::vector<PendingFile> pending;
    // Prepares one file: `addEdits` sees the text as read, and the edited text replaces it only
    // afterwards. A file with no changed number is not queued, so it is neither written nor
    // listed.
    const auto prepare = [&](std::string kind, std::string name, auto addEdits) {
        const std::string file = assets.PathOf(kind, name).string();
        ForFile(file, [&] {
            PendingFile p{kind, name, assets.ReadForWriting(kind, name)};
            std::vector<NumberEdit> edits;
            addEdits(p.text, edits);
            p.text = ApplyNumberEdits(p.text, edits, p.values);
            if (p.values > 0) pending.push_back(std::move(p));
        });
    };
    // The configuration is optional here, while the scene file is prepared on each call.
    if (GameConfig::FindLoaded())
        prepare("", GameConfig::kClassName,
                [](std::string_view text, std::vector<NumberEdit>& edits) { AddWidthTable(text, edits); });
    prepare("scenes", std::string(sceneName),
            [&scene](std::string_view text, std::vector<NumberEdit>& edits) {
                // The parsed copy serves to find paths and compare entries; the edits go into the
                // original text, which keeps its layout.
                const nlohmann::json file = nlohmann::json::parse(text);
                AddTurnArounds(scene, text, file, edits);
                AddLayouts(scene, file, edits);
            });

    std::vector<WrittenFile> written;
    // Reached only when each file above was prepared without a fault.
    for (const PendingFile& p : pending) {
        assets.WriteUnchanged(p.kind, p.name, p.text);
        written.push_back({assets.PathOf(p.kind, p.name).string(), p.values});
    }
    return written;
}

} // namespace game
