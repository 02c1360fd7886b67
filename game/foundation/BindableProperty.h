// An observable value whose storage lives elsewhere: four callbacks tell the property how to write,
// read, test and default the stored value; the property adds a cache of the last written value and
// two change events. Every saved value of the game (levels, money, purchases) is one of these.
#pragma once

#include "engine/core/Event.h"

#include <exception>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace game {

template <typename T> class BindableProperty {
public:
    using SetCallback = std::function<void(T)>;
    using GetCallback = std::function<T()>;
    using ExistsCallback = std::function<bool()>;
    using DefaultCallback = std::function<T()>;
    using ValueCallback = typename eng::Event<T>::Callback;

    /// Binds the property to its storage. Nothing is read or written yet.
    BindableProperty(SetCallback setAction, GetCallback getFunc, ExistsCallback isExit,
                     DefaultCallback defValue)
        : defValueAction(std::move(defValue)), SetAction(std::move(setAction)), GetFunc(std::move(getFunc)),
          IsExit(std::move(isExit)) {}
    virtual ~BindableProperty() = default;
    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;

    /// The current value: the cache once written through this property, the storage before that.
    /// Reading a property whose storage holds nothing writes the default first.
    virtual T value() {
        if (hasValue) return temp;
        if (IsExit && !IsExit()) value(Require(defValueAction, "defValue")());
        // Read back even right after writing the default: the storage has the last word.
        return Require(GetFunc, "getFunc")();
    }

    /// Whether the storage holds a value.
    bool ExitValue() { return Require(IsExit, "isExit")(); }

    /// Writes `v` unless the storage already holds an equal value, notifying once per write, and
    /// then (with `isBoard`) notifies once more. Errors of the storage callbacks are printed and
    /// passed on; listener errors are logged by the event itself.
    virtual BindableProperty& Set(T v, bool isBoard = true) {
        try {
            if (!(Require(IsExit, "isExit")() && v == value())) {
                value(v);
                OnValueChanged.Invoke(value());
                OnValueChangedTrigger.Invoke();
            }
        } catch (const std::exception& e) {
            std::cout << e.what() << std::endl;
            throw;
        } catch (...) {
            std::cout << "unknown error while setting a property" << std::endl;
            throw;
        }
        if (isBoard) Board();
        return *this;
    }

    /// Notifies the current value without writing anything.
    virtual BindableProperty& Board() {
        OnValueChanged.Invoke(value());
        OnValueChangedTrigger.Invoke();
        return *this;
    }

    /// Subscribes `cb` to `OnValueChanged` and calls it at once with the current value.
    /// `key` lets the subscriber remove it later with `OnValueChanged.Remove(key)`.
    eng::ListenerId AddValueChangedWithTrigger(ValueCallback cb, const void* key = nullptr) {
        const bool present = static_cast<bool>(cb);
        ValueCallback now = cb;
        const eng::ListenerId id = OnValueChanged.Add(std::move(cb), key);
        if (present) now(value());
        return id;
    }

    /// Produces the value written when the storage holds nothing.
    DefaultCallback defValueAction;
    /// Writes a value to the storage.
    SetCallback SetAction;
    /// Reads the value from the storage.
    GetCallback GetFunc;
    /// Answers whether the storage holds a value.
    ExistsCallback IsExit;

    /// Raised with the new value after a change and on every broadcast.
    eng::Event<T> OnValueChanged;
    /// Raised right after every `OnValueChanged`.
    eng::Event<> OnValueChangedTrigger;

protected:
    /// Fills the cache and writes the storage; raises nothing.
    virtual void value(T v) {
        hasValue = true;
        temp = v;
        Require(SetAction, "setAction")(std::move(v));
    }

    bool hasValue = false;
    T temp{};

private:
    template <typename F> static F& Require(F& f, const char* name) {
        if (!f) throw std::invalid_argument(std::string(name) + ": the property has no such callback");
        return f;
    }
};

} // namespace game
