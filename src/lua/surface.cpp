/*
 * Keeps the register of what the scripts may see: classes are added with their C++ types, members
 * gather their overloads, and lookups lead from a type or a live object to its ClassInfo. Entries
 * sit in deques that this code only appends to, so the pointers held in the maps, in `owner` and
 * in `lastAdded` stay valid. Bases, base offsets and dynamic types are worked out on first use and
 * then remembered.
 */
#include "lua/surface.h"

#include <algorithm>

#include "base/statics.h"

namespace adit::lua {

std::string Member::Signature(const Overload& overload) const {
    std::string text;
    for (const ValueType* parameter : overload.parameters.subspan(HasSelf() ? 1 : 0))
        text += (text.empty() ? "" : ", ") + parameter->name();
    const std::string result = overload.result();
    return '(' + text + ')' + (result.empty() ? "" : " -> " + result);
}

const ClassInfo* ClassInfo::FindBase() const {
    // Base() comes here only when a base type is set, so it can be dereferenced. A failed search
    // leaves m_Base null, and the next call searches again.
    m_Base = Surface::Instance().Find(*baseType);
    if (!m_Base) throw base::Error("the base class of {} is not exported", fullName);
    return m_Base;
}

void* ClassInfo::ToBaseFirst(void* object) const {
    void* base = toBase(object);
    // A virtual base can lie at another distance in another object, so its offset stays unknown
    // and each conversion comes back here.
    if (baseAtFixedOffset) m_BaseOffset = static_cast<char*>(base) - static_cast<char*>(object);
    return base;
}

void ClassInfo::Add(std::string_view name, Member::Kind kind, const Overload& overload) {
    const auto member = std::find_if(members.begin(), members.end(),
                                     [&](const Member& other) { return other.kind == kind && other.name == name; });
    if (member == members.end()) {
        lastAdded = &members.emplace_back(Member{this, std::string(name), kind, {overload}});
    } else {
        member->overloads.push_back(overload);
        lastAdded = &*member;
    }
}

Surface& Surface::Instance() {
    return base::Static<Surface>();
}

ClassInfo& Surface::AddClass(std::string fullName, const std::type_info& type) {
    // Checked before AddAlias(), so a duplicate throws without leaving an entry behind.
    if (const ClassInfo* known = Find(type))
        throw base::Error("{} is exported already, as {}", fullName, known->fullName);
    ClassInfo& info = AddAlias(std::move(fullName));
    info.type = &type;
    m_ByType[&type] = &info;
    return info;
}

ClassInfo& Surface::AddAlias(std::string fullName) {
    ClassInfo& info = m_Classes.emplace_back();
    info.id = m_Classes.size() - 1;
    info.fullName = std::move(fullName);
    info.type = &typeid(void);
    return info;
}

ClassInfo* Surface::Find(const std::type_info& type) const {
    const auto found = m_ByType.find(&type);
    return found == m_ByType.end() ? nullptr : found->second;
}

const ClassInfo& Surface::ClassOf(engine::Object& object) {
    // A reference into the map: setting `best` below also stores the answer for later objects of
    // this type. If nothing fits it stays null, and the next call searches again.
    const ClassInfo*& best = m_ByDynamicType[&typeid(object)];
    if (best) return *best;

    int bestDepth = 0;
    for (const ClassInfo& candidate : m_Classes) {
        if (!candidate.fromEngineObject || !candidate.fromEngineObject(object)) continue;
        int depth = 0;
        // Counts the class and its bases, so a class with two above it gets 3 and beats its direct
        // base at 2. On a tie, the class added first stays.
        for (const ClassInfo* at = &candidate; at; at = at->Base()) ++depth;
        if (depth > bestDepth) {
            best = &candidate;
            bestDepth = depth;
        }
    }
    if (!best) throw base::Error("{} is not exported to the scripts", base::TypeName(typeid(object)));
    return *best;
}

std::string Surface::NameOf(const std::type_info& type) const {
    const ClassInfo* info = Find(type);
    return info ? info->fullName : base::TypeName(type);
}

}  // namespace adit::lua
