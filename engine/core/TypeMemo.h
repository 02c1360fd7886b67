// A small memo in front of a lookup keyed by a behaviour's type. The address of a type's
// type_info stands for that type as long as the program runs, so a hit skips hashing the type's
// name (copying a lawn's tufts looks up the same three types a million times). A miss, or a type
// whose type_info sits at another address (as across shared libraries), takes the slow path.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

namespace eng {

template <typename V> class TypeMemo {
public:
    /// The value remembered for `type`, or else what `find()` returns, remembered unless it is
    /// the empty value (so that a type registered later is still found).
    template <typename Find> V Get(const std::type_info& type, Find&& find) {
        Slot& slot = _slots[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % kSlots];
        if (slot.type == &type) return slot.value;
        V value = find();
        if (value != V{}) slot = Slot{&type, value};
        return value;
    }

private:
    static constexpr std::size_t kSlots = 16;
    struct Slot {
        const std::type_info* type = nullptr;
        V value{};
    };
    std::array<Slot, kSlots> _slots{};
};

} // namespace eng
