#pragma once

#include <memory>

#include "engine/routine.h"
#include "script/easy_cross_share_table.h"

namespace adit::script {

/// A pooled wait object that carries a question to the scripts, and their answer back. Launch steps use it through
/// Question.
class CrossShareWaitNotifier : public engine::Waitable, public std::enable_shared_from_this<CrossShareWaitNotifier> {
public:
    static std::shared_ptr<CrossShareWaitNotifier> Distribute();

    /// True while it is handed out.
    bool Activating() const { return m_Activating; }
    bool KeepWaiting() const override { return m_Waiting; }

    /// Throws unless it is handed out.
    EasyCrossShareTable& Table();

    /// Sends the event with this as its payload, and waits for Response(). Without a VM it logs that and does not wait.
    CrossShareWaitNotifier& Request(int32_t eventId);
    void Response() { m_Waiting = false; }

    /// Gives it back to the pool, unless it is there already.
    void Dispose();

    void OnInitialize() { m_Activating = false; }
    void OnDistribute() { m_Activating = true; }
    void OnRecycle();

private:
    bool m_Activating = false;
    bool m_Waiting = false;
    bool m_InPool = false;
    EasyCrossShareTable m_Table;
};

/// A launch step's question to the scripts. It is sent when it is made; await it, then read the answer.
class Question : public engine::Waitable {
public:
    Question(int32_t eventId, std::string_view step, std::string_view error = {});

    bool KeepWaiting() const override { return m_Notifier->KeepWaiting(); }

    /// Whether the scripts wrote "true" under the key.
    bool Agreed(std::string_view key) const { return m_Notifier->Table().Get(key) == "true"; }

private:
    struct Lease : std::shared_ptr<CrossShareWaitNotifier> {
        Lease() : shared_ptr(CrossShareWaitNotifier::Distribute()) {}
        Lease(const Lease&) = delete;
        ~Lease() { get()->Dispose(); }
    };

    Lease m_Notifier;
};

}  // namespace adit::script
