// Values stored one by one, each under its own key, through four callbacks that take the key.
// There is no cache: every read goes to the storage and every `Set` writes.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace game {

template <typename K, typename V> class IndexProperty {
public:
    using ExistsCallback = std::function<bool(K)>;
    using GetCallback = std::function<V(K)>;
    using SetCallback = std::function<void(K, V)>;
    using DefaultCallback = std::function<V(K)>;

    /// The callbacks must make `isExit(i)` answer true once `setAction(i, ...)` has run.
    IndexProperty(ExistsCallback isExit, GetCallback getFunc, SetCallback setAction,
                  DefaultCallback defValueAction)
        : DefValueAction(std::move(defValueAction)), IsExit(std::move(isExit)), GetFunc(std::move(getFunc)),
          SetAction(std::move(setAction)) {}
    virtual ~IndexProperty() = default;

    /// Whether the storage holds a value for `i`.
    bool Exit(const K& i) { return Require(IsExit, "isExit")(i); }

    /// The stored value of `i`; an absent key is first written with its default and notified.
    V Get(const K& i) {
        if (Exit(i)) return Require(GetFunc, "getFunc")(i);
        return WriteDefault(i, Require(DefValueAction, "defValueAction")(i));
    }

    /// The stored value of `i`; an absent key is first written with `def` and notified.
    V Get(const K& i, const V& def) {
        if (Exit(i)) return Require(GetFunc, "getFunc")(i);
        return WriteDefault(i, def);
    }

    /// Writes `v` under `i` (always) and, with `isBoard`, notifies once.
    void Set(const K& i, const V& v, bool isBoard = true) {
        Require(SetAction, "setAction")(i, v);
        if (isBoard) Board(i);
    }

    /// Notifies the value of `i` as read again from the storage.
    void Board(const K& i) {
        OnValueChanged.Invoke(i, Get(i));
        OnValueChangedTrigger.Invoke(i);
    }

    /// The default of a key; whether a key is stored; reading and writing a key's value.
    DefaultCallback DefValueAction;
    ExistsCallback IsExit;
    GetCallback GetFunc;
    SetCallback SetAction;

    /// Raised with the key and its value.
    eng::Event<K, V> OnValueChanged;
    /// Raised with the key after every `OnValueChanged`.
    eng::Event<K> OnValueChangedTrigger;

private:
    V WriteDefault(const K& i, const V& d) {
        Require(SetAction, "setAction")(i, d);
        // Without this check callbacks that never report the key as written would recurse
        // through Board and Get until the stack runs out.
        if (!Exit(i))
            throw std::invalid_argument("isExit: still answers false for a key that setAction has written");
        Board(i);
        return d;
    }

    template <typename F> static F& Require(F& f, const char* name) {
        if (!f) throw std::invalid_argument(std::string(name) + ": the property has no such callback");
        return f;
    }
};

} // namespace game
