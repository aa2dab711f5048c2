#pragma once

#include "engine/component.h"
#include "platform/platform_records.h"

namespace adit::platform {

/// A platform variant: one publisher's way of doing the account operations.
class IPlatformFacade : public engine::Component {
public:
    virtual int32_t PublisherId() const = 0;
    virtual int32_t PlatformId() const = 0;

    /// -1 until the account SDK's init answer has come, and then the status that it carried.
    virtual int32_t InitFlag() const = 0;

    virtual const SDKUserInfo& SDKInfo() const = 0;
    virtual const SDKConfigInfo& ConfigInfo() const = 0;

    virtual void Init() = 0;
    virtual void Login() = 0;
    virtual void LoginGuest() = 0;
    virtual void Logout() = 0;
    virtual void Bind(std::optional<int32_t> loginPlatform = {}) = 0;
    virtual void UnBind(std::optional<int32_t> loginPlatform = {}) = 0;
    virtual std::string GetUserInfo() = 0;
    virtual void Exit() = 0;
    virtual void Pay(const lua::ScriptTable& data) = 0;
    virtual void ReportGameData(const lua::ScriptTable& data) = 0;
    virtual void Dispose() = 0;
    virtual void SwitchAccount() = 0;
    virtual void InitCallBack(int32_t status, const std::string& json) = 0;
    virtual void LoginCallBack(int32_t status, const std::string& json) = 0;
    virtual bool isAppFirstStartup() const = 0;
};

/// What all the variants do alike.
class AbstractPlatformFacade : public IPlatformFacade {
public:
    static constexpr std::string_view Orientation = "PORTRAIT";
    static constexpr std::string_view SDKMode = "WEAK_LINE";
    static constexpr std::string_view Domain = "RELEASE";

    int32_t PublisherId() const override { return static_cast<int32_t>(m_Publisher); }
    int32_t PlatformId() const override { return static_cast<int32_t>(m_Platform); }
    int32_t InitFlag() const override { return m_InitFlag; }
    const SDKUserInfo& SDKInfo() const override { return m_SdkInfo; }
    const SDKConfigInfo& ConfigInfo() const override { return m_SdkConfigInfo; }
    bool isAppFirstStartup() const override { return false; }
    bool IsSwitchingAccount() const { return m_SwitchAccountCallBackFlag; }

    void Exit() override {}
    void ReportGameData(const lua::ScriptTable&) override {}
    void Dispose() override {}
    void SwitchAccount() override;
    void InitCallBack(int32_t status, const std::string& json) override;

protected:
    /// The name is the one that it logs under.
    AbstractPlatformFacade(std::string_view name, PlatformType platform, PublisherType publisher);

private:
    std::string_view m_LogName;
    PlatformType m_Platform;
    PublisherType m_Publisher;
    SDKUserInfo m_SdkInfo;
    SDKConfigInfo m_SdkConfigInfo = SDKConfigInfo::FromSettings();
    int32_t m_InitFlag = -1;
    bool m_SwitchAccountCallBackFlag = false;
};

/// The variant that the game is built with. It asks nothing of the account SDK, and only passes its answers on.
class AndroidPlatform_ZP : public AbstractPlatformFacade {
public:
    AndroidPlatform_ZP();

    void Init() override {}
    void Login() override;
    void LoginGuest() override;
    void Logout() override {}
    void Bind(std::optional<int32_t>) override {}
    void UnBind(std::optional<int32_t>) override {}
    std::string GetUserInfo() override { return ""; }

    /// Checks the request and starts nothing: purchases go through GooglePayManager.
    void Pay(const lua::ScriptTable& data) override;

    void LoginCallBack(int32_t status, const std::string& json) override;
};

/// The variant of a desktop build, which does not log in.
class WinPlatform final : public AndroidPlatform_ZP {
public:
    void Login() override {}
};

/// The Google publisher's variant: the account SDK logs in, and its answer reaches the scripts as a table.
class AndroidPlatform_GP final : public AbstractPlatformFacade {
public:
    static void ShowFacebookKey();

    AndroidPlatform_GP();

    void Init() override;
    void Login() override;
    void Logout() override;
    void Pay(const lua::ScriptTable&) override {}
    void LoginCallBack(int32_t status, const std::string& json) override;

    // These are errors.
    void LoginGuest() override;
    void Bind(std::optional<int32_t>) override;
    void UnBind(std::optional<int32_t>) override;
    std::string GetUserInfo() override;
};

/// Makes the variant that PlatformFacade uses.
class IPlatformFacadeFactory {
public:
    virtual ~IPlatformFacadeFactory() = default;
    virtual engine::Handle<IPlatformFacade> CreatePlatform() = 0;
};

/// Builds an AndroidPlatform_ZP, on the lasting scene object "PlatformFacade".
class PlatformFacadeFactory final : public IPlatformFacadeFactory {
public:
    engine::Handle<IPlatformFacade> CreatePlatform() override;
};

// What iOS would need, of which an Android build has nothing.
class ATTAuth final : public engine::Component {};
class IOSSdk {};

}  // namespace adit::platform
