/*
 * Declares the records and codes that the platform layer exchanges with SDKs, settings and
 * scripts. Most are open structs that the caller fills, while ResponseMessage is built whole and
 * shows its one text as either data or error, depending on succ.
 */
#pragma once

#include <any>
#include <optional>
#include <string>

#include "lua/script_value.h"

namespace adit::platform {

enum class PlatformType { Editor, Android_ZP, IOS_KW, Android_GP };
enum class PublisherType { Editor, ZP, GP };
enum class ResponseErrorLevel { CanIgnore, CanRewind, Fatal };
// Baidu and Tourist are the same value, so they compare equal and a switch can have a case for
// just one of them.
enum class ChannelType { Editor = 0, Baidu = 1, Tourist = 1, Facebook = 2, Google = 3, GameCenter = 4 };

// Unscoped with a fixed base, so a code converts by itself to the int32_t that ResponseMessage
// takes.
enum SDKOptionResponseCode : int32_t {
    SDKOptionResponseCode_Success = 0,
    SDKOptionResponseCode_Failed = 1,
    SDKOptionResponseCode_Cancel = 2,
    SDKOptionResponseCode_Unkown = 999,
};

struct SDKUserInfo {
    std::string channelid;
    std::string uid;
    std::string token;
    std::string jsonStr;

    lua::ScriptTable ToLuaTable() const;
};

/// The ids and keys of the SDKs that a platform variant stands for.
struct SDKConfigInfo {
    static SDKConfigInfo FromSettings();

    std::string appid;
    std::string appkey;
    std::string gamePlusAppID;
    std::string gameAnalyticsGameKey;
    std::string gameAnalyticsSecretKey;
    std::string appsflyerDevKey;
    std::string ironSourceAppKey;
    std::string admodid;
    std::string admodid1;
    std::string admodid2;
};

/// The build's analytics identities. The kit itself takes its own from its settings asset.
struct AnalyticsConfigInfo {
    // Reads the ids and keys; the sign ways stay at the defaults below.
    static AnalyticsConfigInfo FromSettings();

    std::string android_appid_bi;
    std::string android_appkey_bi;
    std::string android_signWay = "avst";
    std::string ios_app_id_bi;
    std::string ios_appkey_bi;
    std::string ios_signWay = "avst";
};

struct PayData {
    std::string appUid;
    std::string productName;
    std::string productId;
    int32_t productNum = 0;
    std::string appUsername;
    std::string orderId;
    float moneyAmount = 0;
    std::string priceId;
    bool isSubscription = false;
    std::string serverMoneyAount;
    int32_t cityLevel = 0;
    std::string transactionId;
    // Whoever reads this must name the exact type that was stored, or std::any_cast fails. It is
    // empty until set.
    std::any extData;
    std::string productIdSuffix;
    bool skipOrder = false;

    /// Takes over "appUid" alone. False for a missing table.
    bool ParseFromLuatable(const lua::ScriptTable& table);
};

/// The data of a success, or the error of a failure.
class ResponseMessage {
public:
    ResponseMessage(bool succ, ChannelType platformType, ResponseErrorLevel errorLevel, std::string data, bool isKey,
                    int32_t responseCode, std::string title);

    // Exactly one of data() and error() has a value, even when the text is empty, so test the
    // optional and not the string. Both hand out a copy. Since succ is public, changing it later
    // moves the same text from one to the other.
    std::optional<std::string> data() const { return succ ? std::optional(m_Data) : std::nullopt; }
    std::optional<std::string> error() const { return succ ? std::nullopt : std::optional(m_Data); }
    bool IsKey() const { return m_IsKey; }

    bool succ;
    ChannelType platformType;
    ResponseErrorLevel errorLevel;
    int32_t responseCode;
    std::string title;

private:
    std::string m_Data;
    bool m_IsKey;
};

struct PlatformPayProduct {
    std::string id;
    bool isSubscription = false;
};

}  // namespace adit::platform
