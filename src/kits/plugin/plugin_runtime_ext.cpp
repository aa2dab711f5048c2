/*
 * Finds types in the engine's registry by name, and uses that to make the project's extension,
 * which is then kept in a shared instance slot.
 */
#include "kits/plugin/plugin_runtime_ext.h"

#include "core/singleton_component.h"

namespace adit::kits {

const engine::TypeInfo* PluginRuntimeExt::GetCommonSettingType() const {
    return engine::TypeRegistry::Instance().Find(typeid(CommonSetting));
}

engine::Handle<IPluginRuntimeExt> PluginRuntimeExtMgr::RuntimeExt() {
    // A reference to the slot itself, so the assignment below is what later calls find.
    engine::Handle<IPluginRuntimeExt>& runtimeExt = core::InstanceSlot<IPluginRuntimeExt>();
    if (runtimeExt) return runtimeExt;

    const engine::TypeInfo* type = TypeUtil::GetType("QMPluginHandlerRuntime", kTypeName);
    if (!type || !type->create) return nullptr;
    std::unique_ptr<engine::Object> object = type->create();
    runtimeExt = dynamic_cast<IPluginRuntimeExt*>(object.get());
    // Ownership passes on only if the cast succeeded. Otherwise the object is destroyed on return,
    // the slot stays empty, and the next call tries again.
    if (runtimeExt) engine::detail::Adopt(std::move(object));
    return runtimeExt;
}

const engine::TypeInfo* TypeUtil::GetType(std::string_view, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    // Accepts the registry's answer only if its full name is exactly the one asked for.
    return type && type->fullName == typeName ? type : nullptr;
}

const engine::TypeInfo* TypeUtil::GetType(std::string_view typeFullName) {
    for (const engine::TypeInfo* type : GetAllTypes())
        if (type->fullName == typeFullName) return type;
    return nullptr;
}

// The list is filled when Static constructs it, and types registered later do not appear. It holds
// pointers into the registry, so the entries there must stay in place.
const std::vector<const engine::TypeInfo*>& TypeUtil::GetAllTypes() {
    struct AllTypes : std::vector<const engine::TypeInfo*> {
        AllTypes() {
            for (const engine::TypeInfo& type : engine::TypeRegistry::Instance().All())
                if (!type.fullName.starts_with("Engine.")) push_back(&type);
        }
    };
    return base::Static<AllTypes>();
}

}  // namespace adit::kits
