#pragma once

#include <deque>
#include <string_view>
#include <typeindex>

#include "base/text.h"
#include "engine/object.h"

namespace adit::engine {

class Component;

using ObjectFactory = std::unique_ptr<Object> (*)();

template <class T>
std::unique_ptr<Object> MakeObject() {
    return std::make_unique<T>();
}

/// A class of engine object that files and scripts may name.
struct TypeInfo {
    /// With its scopes, as in "Engine.UI.Image".
    std::string fullName;
    std::type_index type;

    /// Null for a class that is abstract or needs arguments.
    ObjectFactory create;
    bool (*accepts)(const Object& object);
    bool isComponent;

    std::string_view ShortName() const { return base::AfterLast(fullName, '.'); }
};

/// The classes known by name. The application's wiring fills it.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <std::derived_from<Object> T>
    TypeRegistry& Register(std::string fullName) {
        ObjectFactory create = nullptr;
        if constexpr (std::is_default_constructible_v<T>) create = &MakeObject<T>;
        Add({std::move(fullName), typeid(T), create, &IsA<T>, std::is_base_of_v<Component, T>});
        return *this;
    }

    /// By its full name, or by its short one: of two that share that, the one registered first. Null when unknown.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;

    const std::deque<TypeInfo>& All() const { return m_Types; }

private:
    void Add(TypeInfo info);

    std::deque<TypeInfo> m_Types;
    base::TextMap<const TypeInfo*> m_ByName;
    std::unordered_map<std::type_index, const TypeInfo*> m_ByType;
};

}  // namespace adit::engine
