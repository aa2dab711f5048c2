/*
 * Adds the account and purchase calls to the LuaToGameInterface class that scripts already see.
 * Account calls and the table form of Pay go to PlatformFacade, while the store calls for Google
 * go to GooglePayManager. Both are singletons fetched at each call, so nothing is held here
 * between calls. Since the two export functions extend a class, they must run after the one that
 * exports it.
 */
#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "lua/export.h"
#include "platform/google_pay_manager.h"
#include "platform/platform_facade.h"

namespace adit::api {
namespace {

using base::Log;
using kits::Text;
using lua::ScriptTable;
using platform::GooglePayManager;
using Host = LuaToGameInterface;

platform::PlatformFacade& Facade() {
    return platform::PlatformFacade::Instance();
}

// Checks the table before reading from it, then requires an id, and only a nil id is refused.
// Either failure is logged and ends the call before the store is reached, so the script gets no
// error value. A missing developerPayload is allowed and is passed on as an empty text.
void PayGoogle(const ScriptTable& request) {
    if (!request) return Log::Error("Pay Params Error");
    const lua::ScriptValue id = request.Get("id");
    if (id.IsNil()) return Log::Error("paydata not has itemid");
    const lua::ScriptValue payload = request.Get("developerPayload");
    GooglePayManager::Instance().buy(id.AsText(), payload.IsNil() ? "" : payload.AsText());
}

// Only the presence of the table is checked here. Its contents go to the facade as they are.
void Pay(const ScriptTable& request) {
    if (!request) return Log::Error("Pay Params Error");
    Facade().Pay(request);
}

void PayByName(const Text& /*productName*/, const Text& productId, const Text& /*orderId*/) {
    Log::Info("SDK ================pay MetaId = {}", productId.value_or(""));
}

std::string GetProductPrice(const Text& productId) {
    Log::Info("SDK ==========GetProductPrice Id = {}", productId.value_or(""));
    return "";
}

std::string GetProductPriceCurrencyCode(const Text& productId) {
    Log::Info("SDK ==========GetProductPriceCurrencyCode Id = {}", productId.value_or(""));
    return "";
}

}  // namespace

// The product id fills both productId and priceId, which is why it comes by reference and is
// copied twice, while the other arguments are moved. With product "p1" and order "o9" the result
// has productId "p1", priceId "p1", orderId "o9" and skipOrder true. The named initializers must
// keep the order in which PayData declares its fields.
platform::PayData LuaToGameInterface::CreatePayData(std::string productName, const std::string& productId,
                                                    std::string gameOrderId, std::any extData) {
    return {.productName = std::move(productName),
            .productId = productId,
            .orderId = std::move(gameOrderId),
            .priceId = productId,
            .extData = std::move(extData),
            .skipOrder = true};
}

// The Host argument goes unused because the work is done by the facade. The last three entries
// have empty bodies, so a script can call them but nothing happens.
void ExportAccountOperations() {
    lua::Scope::Extend<Host>()
        .Method("GetPublisherID", [](Host&) { return Facade().GetPublisherID(); })
        .Method("GetPlatforID", [](Host&) { return Facade().GetPlatformId(); })
        .Method("GetPlatformID", [](Host&) { return Facade().GetPlatforID(); })
        .Method("GetPlatformType", [](Host&) { return 1; })
        .Method("GetSdkInitResult", [](Host&) { return Facade().GetSdkInitResult(); })
        .Method("Login", [](Host&) { Facade().Login(); })
        .Method("LoginGuest", [](Host&) { Facade().LoginGuest(); })
        .Method("Exit", [](Host&) { Facade().Exit(); })
        .Method("LoginFB", [](Host&) { Facade().LoginFB(); })
        .Method("Logout", [](Host&) { Facade().Logout(); })
        .Method("SwitchAccount", [](Host&) { Facade().SwitchCount(); })
        .Method("ReportGameData", [](Host&, const ScriptTable& data) { Facade().ReportGameData(data); })
        .Method("BindPlatformAccount", [](Host&, int32_t) {})
        .Method("ChangeAccount", [](Host&, int32_t) {})
        .Method("SetIosKeyChainGuestID", [](Host&, const Text&) {});
}

// Forward takes functions without a Host parameter, whereas Method takes lambdas that have one.
// "Pay" is registered twice, for one table and for three texts, so the arguments must tell the two
// apart.
void ExportPurchaseOperations() {
    lua::Scope::Extend<Host>()
        .Method("InitStoreIAP",
                [](Host&, const ScriptTable& catalogue) { GooglePayManager::Instance().Init(catalogue); })
        .Forward<&PayGoogle>("PayGoogle")
        .Method("FinishProductItemGoogle",
                [](Host&, std::string_view id) { GooglePayManager::Instance().FinishProductItemGoogle(id); })
        .Forward<&Pay>("Pay")
        .Forward<&PayByName>("Pay")
        .Forward<&GetProductPrice>("GetProductPrice")
        .Forward<&GetProductPriceCurrencyCode>("GetProductPriceCurrencyCode")
        .Method("GetPurchasePlatform", [](Host&) { return 2; })
        .Method("InitPayProducts", [](Host&, bool, const Text&, const Text&, bool) {})
        .Method("CheckNoComplateOrder", [](Host&) {})
        .Method("FinishProductItem", [](Host&, const Text&) {})
        .Method("GetRechargeList", [](Host&, const ScriptTable&) {});
}

}  // namespace adit::api
