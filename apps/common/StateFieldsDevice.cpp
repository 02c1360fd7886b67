// The state's fields of the device the run plays on: the store, the sound and vibration, and the
// cost of the frames drawn off-screen.
#include "apps/common/GameSession.h"
#include "apps/common/StateFields.h"
#include "engine/render/gl/RenderStats.h"
#include "game/feedback/Feedback.h"

namespace game {

using nlohmann::json;

void WriteDevice(const StateSources& from, json& s) {
    const std::string& notice = from.session.saveNotice();
    s["saveError"] = notice.empty() ? json(nullptr) : json(notice);
    Feedback& feedback = from.session.feedback();
    s["haptics"] = feedback.haptics().requests();
    s["sound"] = feedback.soundOn();
    if (const eng::RenderStats* r = from.renderStats) {
        s["stats"] = {
            {"drawCalls", r->drawCalls},         {"triangles", r->triangles},
            {"grassTufts", r->instances},        {"grassDrawn", r->instancesDrawn},
            {"bytesUploaded", r->bytesUploaded}, {"instanceBytesUploaded", r->instanceBytesUploaded}};
    } else {
        s["stats"] = nullptr;
    }
}

} // namespace game
