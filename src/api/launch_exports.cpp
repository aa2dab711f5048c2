#include "api/exports.h"
#include "api/patterns.h"
#include "launch/account_scheduler.h"
#include "launch/hotfix_scheduler.h"

namespace adit::api {

void ExportLaunch() {
    using Hotfix = launch::HotfixScheduler;
    SchedulerClass<Hotfix>("HotfixScheduler")
        .ReadOnlyField<&Hotfix::InLauncher>("InLauncher")
        .ReadOnlyField<&Hotfix::Hotfixed>("Hotfixed")
        .ReadOnlyField<&Hotfix::HotfixAssetSucessCount>("HotfixAssetSucessCount")
        .ReadOnlyField<&Hotfix::HotfixAssetTotalCount>("HotfixAssetTotalCount")
        .ReadOnlyField<&Hotfix::HotfixAssetSucessSize>("HotfixAssetSucessSize")
        .ReadOnlyField<&Hotfix::HotfixAssetTemporarySize>("HotfixAssetTemporarySize")
        .ReadOnlyField<&Hotfix::HotfixAssetTotalSize>("HotfixAssetTotalSize");

    using Account = launch::AccountScheduler;
    SchedulerClass<Account>("AccountScheduler")
        .Property(
            "InformationTable", [](Account & self) -> auto& { return self.InformationTable; })
        .Constant("ACCOUNT_TABLE_KEY_USER_ID", Account::ACCOUNT_TABLE_KEY_USER_ID)
        .Constant("ACCOUNT_TABLE_KEY_TOKEN", Account::ACCOUNT_TABLE_KEY_TOKEN)
        .Constant("ACCOUNT_TABLE_KEY_SERVER_URL", Account::ACCOUNT_TABLE_KEY_SERVER_URL)
        .Constant("ACCOUNT_TABLE_KEY_CHAT_URL", Account::ACCOUNT_TABLE_KEY_CHAT_URL)
        .Constant("ACCOUNT_TABLE_KEY_ATTR_URL", Account::ACCOUNT_TABLE_KEY_ATTR_URL)
        .Constant("ACCOUNT_TABLE_KEY_CONFIG_VARIANT", Account::ACCOUNT_TABLE_KEY_CONFIG_VARIANT);
}

}  // namespace adit::api
