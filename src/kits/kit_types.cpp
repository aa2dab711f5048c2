/*
 * Enters the kits' classes in the type registry under the full names by which they are looked up.
 * It has to run before the first call of TypeUtil::GetAllTypes, which keeps the list it finds
 * then.
 */
#include "kits/kit_types.h"

#include "kits/analytics/other_bridges.h"
#include "kits/analytics/qmd_sdk.h"
#include "kits/analytics/qmd_setting.h"
#include "kits/plugin/loom_util.h"
#include "kits/plugin/plugin_runtime_ext.h"

namespace adit::kits {

void RegisterKitTypes(engine::TypeRegistry& types) {
    types.Register<QMDIosMessage>("Quenmark.SDK.BI.QMDIosMessage");
    types.Register<QMDSdk>("Quenmark.SDK.BI.QMDSdk");
    types.Register<QMDSetting>("Quenmark.SDK.BI.QMDSetting");
    types.Register<QMDWebGLMessage>("Quenmark.SDK.BI.QMDWebGLMessage");
    types.Register<CommSetting>("QMSDK.Plugin.CommSettings.CommSetting");
    types.Register<CommonSetting>("QMSDK.Plugin.CommSettings.CommonSetting");
    // Shares the constant with PluginRuntimeExtMgr, whose lookup by this name would find nothing
    // if the two differed.
    types.Register<PluginRuntimeExt>(std::string(PluginRuntimeExtMgr::kTypeName));
    types.Register<LoomUtil>("QMSDK.Util.LoomUtil");
}

}  // namespace adit::kits
