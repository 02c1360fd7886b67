// The on-screen notice that progress is not being saved: the first text label below its object
// shows the settings store's notice, the reason on its own line, and the object's children (the
// label and its backdrop) show for as long as the store has a notice and hide once saving works
// again.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace game {

class SaveNoticeView final : public eng::Behaviour {
public:
    /// The label, found at start.
    eng::Ref<eng::TextLabel> _text;

    /// The text shown for `notice` ("Progress is not being saved: REASON"): the reason on a
    /// second line; empty for an empty notice.
    static std::string Shown(const std::string& notice);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& shown);
    std::string _shown;
};

} // namespace game
