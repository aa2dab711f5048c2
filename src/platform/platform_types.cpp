/*
 * Enters the platform layer's classes in the engine's type registry under text names. Each name
 * repeats its class name but is a separate literal, so renaming a class does not change it.
 */
#include "platform/platform_types.h"

#include "platform/account/platform_variants.h"
#include "platform/account/sdk_listener.h"
#include "platform/advert_manager.h"
#include "platform/google_pay_manager.h"

namespace adit::platform {

void RegisterPlatformTypes(engine::TypeRegistry& types) {
    types.Register<AdvertManager>("AdvertManager");
    types.Register<AndroidPlatform_GP>("AndroidPlatform_GP");
    types.Register<AndroidPlatform_ZP>("AndroidPlatform_ZP");
    types.Register<ATTAuth>("ATTAuth");
    types.Register<GooglePayManager>("GooglePayManager");
    types.Register<SDKListener>("SDKListener");
    types.Register<WinPlatform>("WinPlatform");
}

}  // namespace adit::platform
