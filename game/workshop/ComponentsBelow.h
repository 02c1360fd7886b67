// The behaviours of one type at and below an object (the mower's renderers, the workshop's
// slots), kept from one frame to the next: asking every behaviour of a few hundred objects for its
// type costs microseconds a frame, while what lies below an object changes only when the scene's
// structure does (an object made, destroyed or moved to another parent, a behaviour added). They
// are gathered again only then.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Refs.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

template <typename T> class ComponentsBelow {
public:
    /// The behaviours of type T at and below `root`, inactive ones included (whether each is
    /// active now is for the caller to ask), valid until the next call.
    const std::vector<T*>& Of(const eng::Object& root) {
        const std::uint64_t version = root.scene().structureVersion();
        const bool gone = std::any_of(_refs.begin(), _refs.end(), [](const auto& r) { return !r; });
        if (!_gathered || version != _version || root.id() != _root || &root.scene() != _scene || gone) {
            _gathered = true;
            _version = version;
            _root = root.id();
            _scene = &root.scene();
            // Inactive ones too: parts and effects are switched on and off all the time.
            _found = root.GetComponentsInChildren<T>(true);
            _refs.assign(_found.begin(), _found.end());
        }
        return _found;
    }

private:
    bool _gathered = false;
    std::uint64_t _version = 0;
    eng::ObjectId _root;
    const eng::Scene* _scene = nullptr;
    std::vector<eng::Ref<T>> _refs; ///< one is empty when its behaviour was destroyed
    std::vector<T*> _found;
};

} // namespace game
