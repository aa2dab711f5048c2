#pragma once

#include "device/desktop/device_files.h"
#include "device/desktop/outcome.h"
#include "device/store.h"

namespace adit::device {

/// Sells every product of the catalogue, all at one price. A purchase is in "purchases.json" from before it is reported
/// until it is confirmed, and its product cannot be bought again meanwhile.
class DesktopStore final : public Store {
public:
    static DesktopStore& Instance();

    Outcome initOutcome = OutcomeOf("storeInitOutcome");
    Outcome purchaseOutcome = OutcomeOf("purchaseOutcome");

    bool CanMakePayments() const override { return initOutcome == Outcome::Succeed; }
    void Initialize(engine::Handle<StoreListener> listener, std::vector<ProductDefinition> catalogue) override;
    std::vector<Product> Products() const override { return m_Products; }
    void SetPurchaser(std::string accountId, std::string profileId) override;
    void Purchase(std::string productId, std::string payload) override;
    void ConfirmPendingPurchase(const Product& product) override { m_Pending.Erase(product.definition.id); }
    std::vector<PurchaseRecord> ReadReceipt(std::string_view receipt) const override;

private:
    using Order = std::map<std::string, std::string>;

    void FinishInitialize(const engine::Handle<StoreListener>& listener,
                          const std::vector<ProductDefinition>& catalogue);
    void FinishPurchase(const std::string& productId, const Order& order);
    std::optional<PurchaseFailure> Sell(const Product& product, Order order);
    void ReportIfPending(Product product);

    engine::Handle<StoreListener> m_Listener;
    std::vector<Product> m_Products;
    std::string m_AccountId;
    std::string m_ProfileId;

    /// Each order as JSON, by the id of its product.
    DeviceRecords m_Pending{"purchases.json"};
};

}  // namespace adit::device
