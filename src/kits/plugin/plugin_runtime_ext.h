#pragma once

#include "engine/type_registry.h"
#include "kits/plugin/comm_setting.h"

namespace adit::kits {

/// What the kit asks of the project that it is used in, while that runs in the editor.
class IPluginRuntimeExt : public engine::Object {
public:
    virtual const engine::TypeInfo* GetCommonSettingType() const { return nullptr; }
    virtual AppPlatform GetCurPlatform() const { return AppPlatform::unknownPlatform; }
};

/// This project's extension: its settings are a CommonSetting, and in the editor it stands for Android.
class PluginRuntimeExt final : public IPluginRuntimeExt {
public:
    const engine::TypeInfo* GetCommonSettingType() const override;
    AppPlatform GetCurPlatform() const override { return AppPlatform::Android; }
};

/// Finds the project's extension, which is registered as a type under kTypeName.
struct PluginRuntimeExtMgr {
    static constexpr std::string_view kTypeName = "QMSDK.Plugin.PluginRuntimeExt";

    /// Made once, from the type of that name. Empty while there is no such extension.
    static engine::Handle<IPluginRuntimeExt> RuntimeExt();
};

/// Finds registered types by their full names. Null when there is none.
struct TypeUtil {
    /// The program is a single module, so every module name stands for all of it, the engine included.
    static const engine::TypeInfo* GetType(std::string_view assemblyName, std::string_view typeName);

    /// Among GetAllTypes().
    static const engine::TypeInfo* GetType(std::string_view typeFullName);

    /// Those that are not the engine's, as they were when this was first asked.
    static const std::vector<const engine::TypeInfo*>& GetAllTypes();
};

}  // namespace adit::kits
