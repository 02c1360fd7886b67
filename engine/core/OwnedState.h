// State a runtime keeps for code that reaches it by type rather than through something it was
// handed (class-level accessors): one object of each type, made on first use and destroyed with
// the runtime, the last made first. A new runtime starts with none, so no run sees another's.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

namespace detail {
/// A number of its own for each type that asks (the same for the whole program).
std::size_t NextOwnedSlot();
template <typename T> std::size_t OwnedSlotOf() {
    static const std::size_t slot = NextOwnedSlot();
    return slot;
}
} // namespace detail

class OwnedState {
public:
    OwnedState() = default;
    ~OwnedState() { Clear(); }
    OwnedState(const OwnedState&) = delete;
    OwnedState& operator=(const OwnedState&) = delete;

    /// The T kept here, value-initialised at the first call. T's constructor may ask for state
    /// of other types (not for its own).
    template <typename T> T& Get() {
        const std::size_t slot = detail::OwnedSlotOf<T>();
        if (slot < _entries.size() && _entries[slot].value) return *static_cast<T*>(_entries[slot].value);
        auto made = std::make_unique<Holder<T>>(); // may add entries of other types
        T& value = made->value;
        if (slot >= _entries.size()) _entries.resize(slot + 1);
        _entries[slot] = Entry{std::move(made), &value};
        _made.push_back(slot);
        return value;
    }

    /// The T kept here, or nullptr when none has been made.
    template <typename T> T* Find() const {
        const std::size_t slot = detail::OwnedSlotOf<T>();
        return slot < _entries.size() ? static_cast<T*>(_entries[slot].value) : nullptr;
    }

    /// Destroys everything kept, the last made first (state made from a destructor goes too).
    void Clear();

private:
    struct Kept {
        virtual ~Kept() = default;
    };
    template <typename T> struct Holder final : Kept { T value{}; };
    struct Entry {
        std::unique_ptr<Kept> owner;
        void* value = nullptr;
    };

    std::vector<Entry> _entries;    ///< by slot number
    std::vector<std::size_t> _made; ///< slot numbers in the order their state was made
};

} // namespace eng
