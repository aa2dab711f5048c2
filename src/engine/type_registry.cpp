/*
 * Keeps each registered class once and finds it by type, full name or short name, through two maps
 * that point into m_Types.
 */
#include "engine/type_registry.h"

#include "base/error.h"
#include "base/statics.h"

namespace adit::engine {

TypeRegistry& TypeRegistry::Instance() {
    return base::Static<TypeRegistry>();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto found = m_ByName.find(name);
    return found == m_ByName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto found = m_ByType.find(type);
    return found == m_ByType.end() ? nullptr : found->second;
}

void TypeRegistry::Add(TypeInfo info) {
    const TypeInfo* known = Find(info.fullName);
    if (Find(info.type) || (known && known->fullName == info.fullName))
        throw base::Error("the type {} is registered twice", info.fullName);
    // A deque does not move its elements when it grows at the end, so the pointers in the maps
    // stay valid.
    const TypeInfo& added = m_Types.emplace_back(std::move(info));
    m_ByType.emplace(added.type, &added);
    // A full name takes the entry over from a short one; emplace leaves a short name with its
    // first holder.
    m_ByName[added.fullName] = &added;
    m_ByName.emplace(added.ShortName(), &added);
}

}  // namespace adit::engine
