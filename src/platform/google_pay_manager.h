#pragma once

#include "device/store.h"
#include "lua/script_value.h"

namespace adit::platform {

/// Runs the in-app purchases for the scripts. A purchase stays pending in the store, also across restarts, until they
/// confirm it.
class GooglePayManager final : public device::StoreListener {
public:
    struct PurchaseItemData {
        std::string productId;
        std::string itemName;
        device::ProductType productType{};
        std::string description;
        std::string currencyCode;
        float price = 0;
        std::string priceString;
    };

    /// The first one created. It is an error when no scene has provided one.
    static GooglePayManager& Instance();

    static void ShowFacebookKey();

    /// The catalogue is an array of tables, each with the game's "id" of a product and the store's, "gp".
    void Init(const lua::ScriptTable& catalogue);
    void InitProducts(const lua::ScriptTable& catalogue);

    // Until the store is initialised these do nothing.
    void buy(const std::string& productId, const std::string& developerPayload);
    void FinishProductItemGoogle(std::string_view itemId);

    std::vector<std::string> GetProduceList() const;
    void addItemTollvane() {}

    void OnInitializeFailed(device::StoreFailure reason) override;
    device::PurchaseProcessing ProcessPurchase(const device::Product& product) override;
    void OnPurchaseFailed(const device::Product& product, device::PurchaseFailure reason) override;
    void OnInitialized() override;

private:
    void OnCreate() override;

    std::vector<device::Product> Products() const;

    bool m_ProductsInitFlag = false;
};

}  // namespace adit::platform
