#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "engine/component.h"

namespace adit::device {

constexpr std::string_view kGooglePlay = "GooglePlay";

enum class ProductType { Consumable, Permanent, Subscription };

enum class StoreFailure { Unavailable, NoProducts };

constexpr auto EnumNames(StoreFailure) {
    using enum StoreFailure;
    return base::Names<StoreFailure>({{"Unavailable", Unavailable}, {"NoProducts", NoProducts}});
}

/// The scripts see these numbers.
enum class PurchaseFailure { Cancelled = 1, Declined, UnknownProduct, AlreadyPending, NotRecorded };

constexpr auto EnumNames(PurchaseFailure) {
    using enum PurchaseFailure;
    return base::Names<PurchaseFailure>({{"Cancelled", Cancelled},
                                         {"Declined", Declined},
                                         {"UnknownProduct", UnknownProduct},
                                         {"AlreadyPending", AlreadyPending},
                                         {"NotRecorded", NotRecorded}});
}

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;

    /// Its id in each store, by the store's name. In any other store it goes by `id`.
    std::map<std::string, std::string, std::less<>> storeIds;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    double price = 0;
    std::string priceText;
    std::string currencyCode;

    // Empty but in the report of a purchase.
    std::string transactionId;
    std::string receipt;
};

/// One purchase of a receipt.
struct PurchaseRecord {
    std::string store;
    std::string productId;
    base::DateTime purchaseDate;
    std::string transactionId;
    std::string purchaseToken;
};

enum class PurchaseProcessing { Complete, Pending };

/// Hears the store, on the main thread. Once it is destroyed it hears nothing, and its purchases stay pending.
class StoreListener : public engine::Component {
public:
    virtual void OnInitializeFailed(StoreFailure reason) = 0;

    /// A purchase left pending, also by a failure, is reported again whenever the store is next initialised.
    virtual PurchaseProcessing ProcessPurchase(const Product& product) = 0;

    virtual void OnPurchaseFailed(const Product& product, PurchaseFailure reason) = 0;
    virtual void OnInitialized() = 0;
};

/// The store's purchasing package.
class Store {
public:
    static Store& Instance();
    virtual ~Store() = default;

    virtual bool CanMakePayments() const = 0;
    virtual void Initialize(engine::Handle<StoreListener> listener, std::vector<ProductDefinition> catalogue) = 0;

    /// Those of the last initialisation that succeeded.
    virtual std::vector<Product> Products() const = 0;

    /// What the store attaches to the purchases that are started from now on.
    virtual void SetPurchaser(std::string accountId, std::string profileId) = 0;

    virtual void Purchase(std::string productId, std::string payload) = 0;

    /// Nothing happens when the product has no pending purchase.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;

    /// A malformed receipt is an error, which does not quote it.
    virtual std::vector<PurchaseRecord> ReadReceipt(std::string_view receipt) const = 0;
};

}  // namespace adit::device
