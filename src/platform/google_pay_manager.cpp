/*
 * Carries purchases between the device store and the Lua scripts. Init() turns the scripts'
 * catalogue into product definitions and registers this object as the store's listener;
 * OnInitialized() then opens the way for the other calls and sends the price list. buy() starts a
 * purchase, whose outcome reaches the scripts through PayCallBackIAP with 0 for success or 1 for
 * failure. The scripts end a successful one with FinishProductItemGoogle().
 */
#include "platform/google_pay_manager.h"

#include "base/composite_format.h"
#include "base/date_format.h"
#include "core/singleton_component.h"
#include "platform/account/platform_variants.h"
#include "script/game_to_lua_interface.h"
#include "script/lua_manager.h"

namespace adit::platform {
namespace {

using base::Log;
using device::Product;
using device::Store;
using script::GameToLuaInterface;

using Members = std::initializer_list<std::pair<lua::ScriptValue, lua::ScriptValue>>;

// The store also answers between two VMs. What it reports then stays pending, for the next initialisation.
bool ScriptsRun() {
    // The manager may be absent as well as stopped, so the handle is tested before it is used.
    const engine::Handle<script::LuaManager> host = script::LuaManager::Find();
    return host && host->IsRunning();
}

// Allocates in the running Lua VM, so callers check ScriptsRun() first.
lua::ScriptTable NewTable(Members members = {}) {
    lua::ScriptTable table = core::Base::LuaManager().NewTable();
    for (const auto& [key, value] : members) table.Set(key, value);
    return table;
}

// Products are all declared consumable. An entry with id "gem1" and gp "shop.gem1" becomes
// definition "gem1" with "shop.gem1" as its Google Play id.
device::ProductDefinition ReadDefinition(const lua::ScriptTable& entry) {
    device::ProductDefinition definition{entry.Get("id").AsText(), device::ProductType::Consumable};
    // Without "gp" no store id is recorded, and the definition carries the game's id alone.
    if (const lua::ScriptValue storeId = entry.Get("gp"); !storeId.IsNil())
        definition.storeIds.emplace(device::kGooglePlay, storeId.AsText());
    return definition;
}

}  // namespace

GooglePayManager& GooglePayManager::Instance() {
    // Dereferences the slot that OnCreate() fills, so it must not be called before then.
    return *core::InstanceSlot<GooglePayManager>();
}

void GooglePayManager::OnCreate() {
    // A later instance leaves the slot to the first one.
    if (!core::InstanceSlot<GooglePayManager>()) core::InstanceSlot<GooglePayManager>() = this;
    ShowFacebookKey();
    Owner().KeepAcrossScenes();
}

void GooglePayManager::ShowFacebookKey() {
    AndroidPlatform_GP::ShowFacebookKey();
}

void GooglePayManager::Init(const lua::ScriptTable& catalogue) {
    // The answer is only logged; restricted payments do not stop the initialisation.
    Log::Info(Store::Instance().CanMakePayments() ? "可以支付 (payments are possible)"
                                                  : "支付受限 (payments are restricted)");
    InitProducts(catalogue);
}

void GooglePayManager::InitProducts(const lua::ScriptTable& catalogue) {
    std::vector<device::ProductDefinition> definitions;
    for (const lua::ScriptValue& entry : catalogue.ToArray()) definitions.push_back(ReadDefinition(entry.AsTable()));
    // The store keeps this object as its listener and answers through OnInitialized() or
    // OnInitializeFailed().
    Store::Instance().Initialize(this, std::move(definitions));
}

std::vector<Product> GooglePayManager::Products() const {
    // The empty list before initialisation is what turns FinishProductItemGoogle() and
    // GetProduceList() into harmless calls at that stage.
    return m_ProductsInitFlag ? Store::Instance().Products() : std::vector<Product>();
}

void GooglePayManager::OnInitialized() {
    // Set before Products() is called below, which would otherwise return nothing. It also
    // precedes the script check, so the store counts as initialised even when no VM is there to
    // receive the prices.
    m_ProductsInitFlag = true;
    Log::Info("OnInitialized");
    if (!ScriptsRun()) return;

    std::vector<lua::ScriptTable> prices;
    for (const Product& product : Products()) {
        Log::Info(product.definition.id);
        prices.push_back(NewTable({{"id", product.definition.id},
                                   {"gpPriceStr", product.priceText},
                                   {"gpPrice", product.price},
                                   {"isoCurrencyCode", product.currencyCode}}));
        Log::Info("OnInitialized_id#{0}_gp#{1}_code#{2}_localizedPrice#{3}", product.definition.id, product.priceText,
                  product.currencyCode, product.price);
    }
    // Sent even when the store knows no products; the scripts then get an empty table.
    GameToLuaInterface::Instance().GetRechargeListBackGp(script::ListToTable(prices));
}

void GooglePayManager::OnInitializeFailed(device::StoreFailure reason) {
    Log::Info("OnInitializeFailed_{}", base::NameOf(reason));
}

void GooglePayManager::buy(const std::string& productId, const std::string& developerPayload) {
    Log::Info("GooglePayManager Pay___{}", productId);
    Log::Info("GooglePayManager developerPayload{}", developerPayload);
    // A purchase asked for too early is dropped with no PayCallBackIAP, so the scripts hear
    // nothing about it.
    if (!m_ProductsInitFlag) return;
    // The payload fills both purchaser arguments and also travels with the purchase itself. The
    // purchaser is set first so that it is in place when the purchase starts.
    Store::Instance().SetPurchaser(developerPayload, developerPayload);
    Store::Instance().Purchase(productId, developerPayload);
}

device::PurchaseProcessing GooglePayManager::ProcessPurchase(const Product& product) {
    Log::Info("purchaseEvent.purchasedProduct.hasReceipt:{}", base::ToText(!product.receipt.empty()));
    Log::Info("purchaseEvent.purchasedProduct.availableToPurchase:{}", base::ToText(product.availableToPurchase));
    Log::Info("purchaseEvent.purchasedProduct.transactionID:{}", product.transactionId);
    Log::Info("purchaseEvent.purchasedProduct.definition:{}", product.definition.id);

    // One receipt can yield several records, and each that passes the check below gives the
    // scripts a callback of its own.
    for (const device::PurchaseRecord& record : Store::Instance().ReadReceipt(product.receipt)) {
        Log::Info("ProductID:{0} PurchaseDate:{1} Transaction:{2}", record.productId,
                  base::FormatDateTime(record.purchaseDate, "s"), record.transactionId);
        // Skipping a record loses nothing when the scripts are down, because the purchase is still
        // reported as pending at the end.
        if (record.store != device::kGooglePlay || !ScriptsRun()) continue;

        Log::Info("orderId:{} productId:{}", record.transactionId, record.productId);
        // "configID" is the game's id, the one FinishProductItemGoogle() compares with, while
        // "productId" is the id found in the receipt. "receipt" is the whole text, the same for
        // each record.
        GameToLuaInterface::Instance().PayCallBackIAP(0, NewTable({{"configID", product.definition.id},
                                                                   {"orderId", record.transactionId},
                                                                   {"purchaseToken", record.purchaseToken},
                                                                   {"productId", record.productId},
                                                                   {"receipt", product.receipt}}));
    }
    // Returned whether or not the scripts were told. Completing the purchase here would take away
    // the chance to deliver it again if the scripts had not granted it yet.
    return device::PurchaseProcessing::Pending;
}

void GooglePayManager::OnPurchaseFailed(const Product& product, device::PurchaseFailure reason) {
    Log::Info("OnPurchaseFailed{}", product.definition.id);
    Log::Info("OnPurchaseFailed{}", base::NameOf(reason));
    // The table is built only when the check passes, as NewTable() needs the VM.
    if (ScriptsRun()) GameToLuaInterface::Instance().PayCallBackIAP(1, NewTable({{"failureReason", reason}}));
}

void GooglePayManager::FinishProductItemGoogle(std::string_view itemId) {
    // Takes the game's id, not the store's. An unknown id matches no product and confirms nothing.
    for (const Product& product : Products())
        if (product.definition.id == itemId) Store::Instance().ConfirmPendingPurchase(product);
}

std::vector<std::string> GooglePayManager::GetProduceList() const {
    std::vector<std::string> ids;
    for (const Product& product : Products()) ids.push_back(product.definition.id);
    return ids;
}

}  // namespace adit::platform
