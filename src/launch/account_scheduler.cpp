/*
 * Adds the login step to the launch: it asks the scripts to log in, waits for them, and then
 * selects the config variant from the account's table.
 */
#include "launch/account_scheduler.h"

#include "assets/asset_scheduler.h"
#include "assets/config/config_scheduler.h"
#include "core/build_switches.h"
#include "core/global_variable.h"
#include "core/scheduler_manager.h"
#include "script/cross_share_wait_notifier.h"

namespace adit::launch {

void AccountScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<>, 1000);
}

engine::Routine AccountScheduler::Launching() {
    // After an update the launch runs again, and the new scripts do the login.
    if (assets::AssetScheduler::Instance().AssetsDirty || IsLoggedIn()) co_return;

    const script::Question login(core::GlobalVariable::Event_Account_Message, "AccountLogin");
    // The variant is read only after this wait, since the login may change the table.
    co_await login;

    const std::string variant = InformationTable.Get(ACCOUNT_TABLE_KEY_CONFIG_VARIANT);
    // An empty entry means that the account has no variant of its own, so the build's default
    // applies.
    assets::ConfigScheduler::Instance().SwitchConfigVariant(
        variant.empty() ? core::BuildSwitches::Instance().DefaultConfigVariant() : variant);
}

// Needs both texts: a user id without a token still leads to a login.
bool AccountScheduler::IsLoggedIn() const {
    return !InformationTable.Get(ACCOUNT_TABLE_KEY_USER_ID).empty() &&
           !InformationTable.Get(ACCOUNT_TABLE_KEY_TOKEN).empty();
}

}  // namespace adit::launch
