#pragma once

#include "core/scheduler.h"
#include "script/easy_cross_share_table.h"

namespace adit::launch {

/// The last launch member: it has the scripts log the player in, and prepares the account's config variant.
class AccountScheduler : public core::Scheduler<AccountScheduler> {
public:
    static constexpr const char* ACCOUNT_TABLE_KEY_USER_ID = "user_id";
    static constexpr const char* ACCOUNT_TABLE_KEY_TOKEN = "token";
    static constexpr const char* ACCOUNT_TABLE_KEY_SERVER_URL = "server_url";
    static constexpr const char* ACCOUNT_TABLE_KEY_CHAT_URL = "chat_url";
    static constexpr const char* ACCOUNT_TABLE_KEY_ATTR_URL = "attr_url";
    static constexpr const char* ACCOUNT_TABLE_KEY_CONFIG_VARIANT = "config_variant";

    static void OnSchedulerRegister();

    engine::Routine Launching() override;

    /// The scripts fill it in. It outlives their VM, so a launch that runs again does not ask again.
    script::EasyCrossShareTable InformationTable;

private:
    bool IsLoggedIn() const;
};

}  // namespace adit::launch
