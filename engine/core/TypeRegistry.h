// Names and factories of behaviour types, so scene files can name them and copies can be made.
#pragma once

#include "engine/core/TypeMemo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace eng {

class Behaviour;

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    /// Registers T under `name`; T must be default-constructible.
    template <typename T> void Register(std::string name) {
        Add(std::type_index(typeid(T)), std::move(name), [] { return std::make_unique<T>(); });
    }

    /// A new behaviour of the type registered as `name`, or nullptr when unknown.
    std::unique_ptr<Behaviour> Create(std::string_view name) const;
    /// A new behaviour of the same type as `like`; throws std::invalid_argument when unregistered.
    std::unique_ptr<Behaviour> CreateLike(const Behaviour& like) const;
    /// The registered name of `b`'s type, or nullptr.
    const std::string* NameOf(const Behaviour& b) const;
    bool Has(std::string_view name) const;

private:
    void Add(std::type_index type, std::string name, Factory factory);

    struct Entry {
        std::string name;
        Factory factory;
    };
    std::unordered_map<std::string, std::type_index> _byName;
    std::unordered_map<std::type_index, Entry> _byType;
    mutable TypeMemo<const Entry*> _memo; ///< entries are nodes: their addresses stay
};

} // namespace eng
