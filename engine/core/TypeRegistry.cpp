/*
 * Keeps two maps in step: a name leads to a type, and the type leads to its name and factory.
 * Creating by name goes through both, while copying starts from an existing behaviour's runtime
 * type.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Behaviour.h"

#include <stdexcept>

namespace eng {

void TypeRegistry::Add(std::type_index type, std::string name, Factory factory) {
    // The name is copied here and moved only in the next statement, so the order matters.
    _byName.insert_or_assign(name, type);
    // Registering a type again overwrites its entry in place, so pointers held by the memo stay
    // valid.
    _byType.insert_or_assign(type, Entry{std::move(name), std::move(factory)});
}

std::unique_ptr<Behaviour> TypeRegistry::Create(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    if (it == _byName.end()) return nullptr;
    // The lookup finds an entry because Add fills both maps.
    return _byType.at(it->second).factory();
}

std::unique_ptr<Behaviour> TypeRegistry::CreateLike(const Behaviour& like) const {
    const std::type_info& type = typeid(like);
    const Entry* entry = _memo.Get(type, [&]() -> const Entry* {
        auto it = _byType.find(std::type_index(type));
        return it == _byType.end() ? nullptr : &it->second;
    });
    if (!entry)
        throw std::invalid_argument("behaviour type " + like.TypeName() +
                                    " is not registered and cannot be copied");
    return entry->factory();
}

const std::string* TypeRegistry::NameOf(const Behaviour& b) const {
    auto it = _byType.find(std::type_index(typeid(b)));
    return it == _byType.end() ? nullptr : &it->second.name;
}

bool TypeRegistry::Has(std::string_view name) const {
    return _byName.count(std::string(name)) != 0;
}

} // namespace eng
