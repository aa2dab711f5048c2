#include "device/desktop/desktop_store.h"

#include <random>
#include <set>

#include "base/json.h"
#include "base/log.h"
#include "device/desktop/desktop_system_info.h"
#include "engine/application.h"
#include "engine/time.h"

namespace adit::device {
namespace {

Product Offer(const ProductDefinition& definition) {
    const base::Settings& settings = engine::Application::Instance().Settings();
    const double price = settings.Int("storePriceCents", 99) / 100.0;
    const std::string currency = settings.Text("storeCurrency", "USD");
    return {definition, true, price, fmt::format("{:.2f} {}", price, currency), currency};
}

std::string NewOrderId() {
    std::random_device random;
    return fmt::format("ORDER-{:08X}-{:08X}", random(), random());
}

}  // namespace

Store& Store::Instance() {
    return DesktopStore::Instance();
}

DesktopStore& DesktopStore::Instance() {
    return base::Static<DesktopStore>();
}

void DesktopStore::Initialize(engine::Handle<StoreListener> listener, std::vector<ProductDefinition> catalogue) {
    engine::Application::Instance().Post([this, listener = std::move(listener), catalogue = std::move(catalogue)] {
        if (listener) FinishInitialize(listener, catalogue);
    });
}

void DesktopStore::FinishInitialize(const engine::Handle<StoreListener>& listener,
                                    const std::vector<ProductDefinition>& catalogue) {
    if (!CanMakePayments()) return listener->OnInitializeFailed(StoreFailure::Unavailable);
    if (catalogue.empty()) return listener->OnInitializeFailed(StoreFailure::NoProducts);

    m_Listener = listener;
    m_Products.clear();
    std::set<std::string> known;
    for (const ProductDefinition& definition : catalogue)
        if (known.insert(definition.id).second) m_Products.push_back(Offer(definition));

    // A listener that fails over the prices, or over one purchase, must still hear of the others.
    base::Guarded([&] { listener->OnInitialized(); });
    for (const Product& product : m_Products) base::Guarded([&] { ReportIfPending(product); });
}

void DesktopStore::SetPurchaser(std::string accountId, std::string profileId) {
    m_AccountId = std::move(accountId);
    m_ProfileId = std::move(profileId);
}

void DesktopStore::Purchase(std::string productId, std::string payload) {
    Order order{{"accountId", m_AccountId}, {"profileId", m_ProfileId}, {"payload", std::move(payload)}};
    engine::Application::Instance().Post([this, productId = std::move(productId), order = std::move(order)] {
        if (m_Listener) FinishPurchase(productId, order);
    });
}

void DesktopStore::FinishPurchase(const std::string& productId, const Order& order) {
    const auto found = std::find_if(m_Products.begin(), m_Products.end(),
                                    [&](const Product& product) { return product.definition.id == productId; });
    if (found == m_Products.end()) return m_Listener->OnPurchaseFailed({{productId}}, PurchaseFailure::UnknownProduct);

    if (const auto failure = Sell(*found, order))
        m_Listener->OnPurchaseFailed(*found, *failure);
    else
        ReportIfPending(*found);
}

std::optional<PurchaseFailure> DesktopStore::Sell(const Product& product, Order order) {
    const ProductDefinition& definition = product.definition;
    try {
        if (m_Pending.Find(definition.id)) return PurchaseFailure::AlreadyPending;
        if (purchaseOutcome == Outcome::Cancel) return PurchaseFailure::Cancelled;
        if (purchaseOutcome == Outcome::Fail) return PurchaseFailure::Declined;

        const auto storeId = definition.storeIds.find(kGooglePlay);
        order["productId"] = storeId == definition.storeIds.end() ? definition.id : storeId->second;
        order["orderId"] = NewOrderId();
        order["ticks"] = std::to_string(engine::Time::GetClock().UtcNow().ticks);
        m_Pending.Set(definition.id, TextsToJson(order));
        return std::nullopt;
    } catch (const std::exception& failure) {
        base::Log::Exception(failure);
        return PurchaseFailure::NotRecorded;
    }
}

void DesktopStore::ReportIfPending(Product product) {
    const std::optional<std::string> order = m_Pending.Find(product.definition.id);
    if (!order || !m_Listener) return;

    product.transactionId = base::JsonValue::Parse(*order, "a pending purchase")["orderId"].Text();
    product.receipt = fmt::format(R"({{"store": "{}", "purchases": [{{"order": {}, "token": "{}"}}]}})", kGooglePlay,
                                  *order, MachineId(product.transactionId));
    if (m_Listener->ProcessPurchase(product) == PurchaseProcessing::Complete) ConfirmPendingPurchase(product);
}

std::vector<PurchaseRecord> DesktopStore::ReadReceipt(std::string_view receipt) const {
    const base::JsonValue json = base::JsonValue::Parse(receipt, "the receipt");
    std::vector<PurchaseRecord> records;
    for (const base::JsonValue& purchase : json["purchases"].Items()) {
        const base::JsonValue order = purchase["order"];
        records.push_back({
            .store = json["store"].Text(),
            .productId = order["productId"].Text(),
            .purchaseDate = {base::ParseNumber<int64_t>(order["ticks"].Text()).value_or(0)},
            .transactionId = order["orderId"].Text(),
            .purchaseToken = purchase["token"].Text(),
        });
    }
    return records;
}

}  // namespace adit::device
