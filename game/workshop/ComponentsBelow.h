// The behaviours of one type at and below an object (the mower's renderers, the workshop's
// slots), kept from one frame to the next: asking every behaviour of a few hundred objects for its
// type costs microseconds, while walking them to see whether anything changed (an object added or
// moved away, a behaviour added or gone) costs a fraction of that. They are gathered again only then.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Refs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

/// A fingerprint of the hierarchy at and below `root`: its objects, in order, and their behaviours.
std::uint64_t HierarchyFingerprint(const eng::Object& root);

template <typename T> class ComponentsBelow {
public:
    /// The behaviours of type T at and below `root`, inactive ones included (whether each is
    /// active now is for the caller to ask), valid until the next call.
    const std::vector<T*>& Of(const eng::Object& root) {
        const std::uint64_t fingerprint = HierarchyFingerprint(root);
        const bool gone = std::any_of(_refs.begin(), _refs.end(), [](const auto& r) { return !r; });
        if (!_gathered || fingerprint != _fingerprint || gone) {
            _gathered = true;
            _fingerprint = fingerprint;
            // Inactive ones too: parts and effects are switched on and off all the time.
            _found = root.GetComponentsInChildren<T>(true);
            _refs.assign(_found.begin(), _found.end());
        }
        return _found;
    }

private:
    bool _gathered = false;
    std::uint64_t _fingerprint = 0;
    std::vector<eng::Ref<T>> _refs; ///< one is empty when its behaviour was destroyed
    std::vector<T*> _found;
};

} // namespace game
