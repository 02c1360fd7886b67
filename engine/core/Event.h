// Events with listeners, with or without arguments.
// Listeners run in subscription order. A listener added during a dispatch first runs at the next
// dispatch; a listener removed during a dispatch is not called again, not even later in the same
// dispatch. An exception leaving a listener is logged and the remaining listeners still run.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Identifies one subscription; 0 is never handed out.
using ListenerId = std::uint64_t;

namespace detail {
void ReportListenerFailure(const char* what);
}

template <typename... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a listener. `key` (optional) lets the subscriber remove it later by the same key,
    /// the way a callback is removed by naming it again.
    ListenerId Add(Callback cb, const void* key = nullptr) {
        const ListenerId id = ++_nextId;
        _listeners.push_back(Listener{id, key, std::move(cb)});
        return id;
    }

    /// Removes the subscription `id`. Returns whether it was present.
    bool Remove(ListenerId id) {
        // Ids only grow and compaction keeps the order, so the list is sorted by id.
        auto it = std::lower_bound(_listeners.begin(), _listeners.end(), id,
                                   [](const Listener& l, ListenerId v) { return l.id < v; });
        if (it == _listeners.end() || it->id != id || !it->alive()) return false;
        return Kill(*it);
    }

    /// Removes the most recent subscription made with `key`. Returns whether one was present.
    bool Remove(const void* key) {
        if (key == nullptr) return false;
        for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
            if (it->key == key && it->alive()) return Kill(*it);
        }
        return false;
    }

    /// Removes every subscription made with `key`.
    void RemoveAll(const void* key) {
        for (auto& l : _listeners)
            if (l.key == key && l.alive()) Kill(l);
    }

    void Clear() {
        for (auto& l : _listeners)
            if (l.alive()) Kill(l);
    }

    /// Number of live listeners.
    size_t Count() const {
        size_t n = 0;
        for (const auto& l : _listeners)
            n += l.alive() ? 1 : 0;
        return n;
    }

    /// Calls every listener with `args`.
    void Invoke(Args... args) {
        ++_depth;
        const size_t n = _listeners.size(); // listeners added now wait for the next dispatch
        for (size_t i = 0; i < n; ++i) {
            if (!_listeners[i].alive()) continue;
            // Copy: the listener may remove itself, and the vector may grow under us.
            Callback cb = _listeners[i].callback;
            try {
                cb(args...);
            } catch (const std::exception& e) {
                NoteIfOutOfMemory(e, "an event listener");
                detail::ReportListenerFailure(e.what());
            } catch (...) {
                detail::ReportListenerFailure("unknown exception");
            }
        }
        if (--_depth == 0 && _dead * 2 > _listeners.size()) Compact();
    }

    void operator()(Args... args) { Invoke(args...); }

private:
    // A removed listener's key points here, an address no subscriber can pass, so that the flag
    // costs no room: a lawn's tufts add a million listeners to one event.
    static inline const char kRemoved = 0;

    struct Listener {
        ListenerId id;
        const void* key;
        Callback callback;
        bool alive() const { return key != &kRemoved; }
    };

    bool Kill(Listener& l) {
        l.key = &kRemoved;
        l.callback = nullptr; // what it captured goes now, not at the next compaction
        ++_dead;
        // Compacting lazily keeps removing many listeners one by one linear overall.
        if (_depth == 0 && _dead * 2 > _listeners.size()) Compact();
        return true;
    }

    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return !l.alive(); });
        _dead = 0;
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _depth = 0;
    size_t _dead = 0;
};

} // namespace eng
