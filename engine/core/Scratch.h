// A vector for a function's own temporary use that keeps its storage between calls: code that
// runs hundreds of thousands of times (copying a lawn's tufts) allocates once instead of on every
// call. A nested or recursive use starts with an empty vector of its own; whichever storage is
// larger is kept for next time.
#pragma once

#include <utility>
#include <vector>

namespace eng {

template <typename T> class Scratch {
public:
    Scratch() : _items(std::move(Spare())) { _items.clear(); }
    ~Scratch() {
        if (_items.capacity() > Spare().capacity()) Spare() = std::move(_items);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    static std::vector<T>& Spare() {
        thread_local std::vector<T> spare;
        return spare;
    }
    std::vector<T> _items;
};

} // namespace eng
