/*
 * Checks the analytics kits from the event builders down to what reaches the plugin. Events and
 * channel switches become JSON that is compared byte for byte, key order included. BISdk hands
 * such JSON to the plugin, and the tests read it back from the device journal as tracked events or
 * profile lines. The older QMDSdk works on the same plugin, so one test starts it there and goes
 * on through BISdk. Tests that reach the device or the scene create a TestEngine before anything
 * else.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "base/date_format.h"
#include "device/android.h"
#include "engine/main_thread.h"
#include "kits/analytics/events.h"
#include "kits/analytics/other_bridges.h"
#include "kits/analytics/qmd_sdk.h"
#include "kits/analytics/sdk_logger.h"
#include "support/device_journal.h"
#include "support/test_engine.h"

namespace adit::kits {
namespace {

using test::FailureOf;
using test::TestEngine;
using testing::ElementsAre;
using testing::HasSubstr;

// appKey is pasted into the JSON unescaped, so it may hold no quote or backslash.
test::Content WithSettingsAsset(const std::string& appKey) {
    return {{{"resources/QMDSettings.asset.json",
              R"({"type": "QMDSetting", "androidData": {"AppID": "7", "AppKey": ")" + appKey + R"("}})"}}};
}

TEST(AnalyticsJson, IsExactToTheByte) {
    // Text beyond ASCII is escaped in UTF-16 units, so 😀 becomes a surrogate pair, and the stray
    // byte 0xff becomes the replacement character. A float is written in its own precision, 0.1
    // and not 0.10000000149, and NaN, which JSON cannot express, turns into null. A repeated map
    // key keeps its first place but takes its last value.
    const std::pair<Value, std::string> cases[] = {
        {"\"\\/\b\t\n\f\r\x01\x7f", R"("\"\\/\b\t\n\f\r\u0001\u007f")"},
        {"é€😀\xff", R"("\u00e9\u20ac\ud83d\ude00\ufffd")"},
        {ValueList{{}, true, 'c', INT64_MIN, UINT64_MAX},
         R"([null,true,"c",-9223372036854775808,18446744073709551615])"},
        {ValueList{0.1f, 0.1, 3.0, NAN}, "[0.1,0.1,3,null]"},
        {base::ParseDateTime("2024-03-05 14:07:09.042"), R"("2024-03-05 14:07:09.042")"},
        {ValueMap{{"z", 1}, {"a", ValueMap()}, {"z", 2}}, R"({"z":2,"a":{}})"},
    };
    for (const auto& [value, json] : cases) EXPECT_EQ(ToJson(value), json);
}

TEST(AnalyticsEvent, WritesOnlyTheFieldsThatAreSetInTheirOwnOrder) {
    EXPECT_EQ(RewardEvent::Builder().Build()->ToJson(), "{}");
    // isagree is written even when it was not set, unlike the fields of the empty RewardEvent
    // above.
    EXPECT_EQ(CCPAEvent::Builder().Build()->ToJson(), R"({"isagree":false})");
    // A 0 and an empty text count as set and are written, while a null AdID is left out. The later
    // LevelID wins, and params come last although they were added first.
    EXPECT_EQ(AdEvent::Builder().AddCustomParam("k", 1).CoinNum(0).AdID({}).LevelID("1").LevelID("").Build()->ToJson(),
              R"({"levelid":"","coinnum":0,"params":{"k":1}})");
    // SetValue goes by the field's name and not by its JSON key: UserName is written as name, and
    // name itself is refused below.
    EXPECT_EQ(LoginEvent::Builder().SetValue("UserName", "bob").SetValue("InTime", 5).Build()->ToJson(),
              R"({"intime":5,"name":"bob"})");

    EXPECT_THAT(FailureOf([] { LoginEvent::Builder().SetValue("name", "bob"); }), HasSubstr("no field"));
    // A number too large for its field is refused and not cut down to fit.
    EXPECT_THAT(FailureOf([] { LoginEvent::Builder().SetValue("CoinNum", INT64_MAX); }), HasSubstr("does not fit"));
}

// Within an event the fields have distinct values, so two swapped keys would show. The times need
// more than 32 bits (1,700,000,000,002 against 2,147,483,647), and the zeros and the false check
// that such values still count as set. The shorter chains check that unset fields leave nothing
// behind.
TEST(AnalyticsEvent, EveryKeyIsSpelledAndPlacedAsThePluginReadsIt) {
    // The setters are called last field first, so the order comes from the event and not from the calls.
    const std::pair<std::string, std::string> cases[] = {
        {ActivityEvent::Builder()
             .IsFirstActivity(true)
             .UserLevel(8)
             .EndTime(1'700'000'000'002)
             .StartTime(1'700'000'000'001)
             .TopLevelID("top")
             .ActivityID("act")
             .RewardID("rew")
             .ActivityType("type")
             .ActivityProgressID("prog")
             .Build()
             ->ToJson(),
         R"({"activityprogressid":"prog","activitytype":"type","rewardid":"rew","activityid":"act","toplevelid":"top",)"
         R"("starttime":1700000000001,"endtime":1700000000002,"userlevel":8,"isfirstactivity":true})"},
        {RewardEvent::Builder()
             .RewardCoin(4)
             .RewardDiamond(3)
             .RewardPrice(2)
             .RewardStar(1)
             .TopLevelID("top")
             .ActivityID("act")
             .IsFree("free")
             .RewardID("rew")
             .RewardLocation("loc")
             .RewardType("kind")
             .ActivityType("type")
             .ActivityProgressID("prog")
             .PhaseID("phase")
             .Build()
             ->ToJson(),
         R"({"phaseid":"phase","activityprogressid":"prog","activitytype":"type","rewardtype":"kind",)"
         R"("rewardlocation":"loc","rewardid":"rew","isfree":"free","activityid":"act","toplevelid":"top",)"
         R"("rewardstar":1,"rewardprice":2,"rewarddiamond":3,"rewardcoin":4})"},
        {ProductEvent::Builder()
             .PropEndTime(1'700'000'000'002)
             .PropStartTime(1'700'000'000'001)
             .PropNewNum(0)
             .PropNum(-1)
             .Scene("sc")
             .ABTest("ab")
             .PropType("pt")
             .PropSource("ps")
             .LevelID("lv")
             .Type("ty")
             .PropID("pid")
             .TopLevelID("top")
             .ChangeEvent("ce")
             .ItemID("it")
             .UniqueID("uid")
             .PropName("pn")
             .PropLevel("pl")
             .Source("so")
             .UserLevel("ul")
             .InLevel("in")
             .Build()
             ->ToJson(),
         R"({"inlevel":"in","userlevel":"ul","source":"so","proplevel":"pl","propname":"pn","uniqueid":"uid",)"
         R"("itemid":"it","changeevent":"ce","toplevelid":"top","propid":"pid","type":"ty","levelid":"lv",)"
         R"("propsource":"ps","proptype":"pt","abtest":"ab","scene":"sc","propnum":-1,"propnewnum":0,)"
         R"("propstarttime":1700000000001,"propendtime":1700000000002})"},
        {ProductEvent::Builder().PropEndTime(2).PropNum(1).Build()->ToJson(), R"({"propnum":1,"propendtime":2})"},
        {LoadingEvent::Builder()
             .NetWork("wifi")
             .IsReturn("no")
             .UpdateSize(2048)
             .UpdateTimes(2)
             .IsSuccess(false)
             .LoadingTime(1'700'000'000'000)
             .SessionId("s")
             .StepId(3)
             .Build()
             ->ToJson(),
         R"({"stepid":3,"sessionid":"s","loadingtime":1700000000000,"issuccess":false,"updatetimes":2,)"
         R"("updatesize":2048,"isreturn":"no","network":"wifi"})"},
        {LoadingEvent::Builder().UpdateTimes(0).IsSuccess(true).Build()->ToJson(),
         R"({"issuccess":true,"updatetimes":0})"},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(json, expected);
}

TEST(ChannelSwitch, KeepsItsOrderAndFollowsItsBuilder) {
    using enum AnalyticsChannel;
    ChannelSwitch::Builder builder;
    // The switch is built while the builder is still empty but goes on sharing its state, so the
    // later changes appear in it.
    const ChannelSwitch channels = builder.build();
    EXPECT_EQ(channels.ToJson(), "{}");

    // sensors is appended first and keeps that place when the other channel joins. Removing it
    // writes false and does not drop the key, whereas a channel that was not appended is absent,
    // as in the {} above.
    builder.appendChannel(sensors).appendAllChannel().removeChannel(sensors);
    EXPECT_EQ(channels.ToJson(), R"({"sensors":false,"appsflyer":true})");
    EXPECT_TRUE(channels.IsChannelEnable(appsflyer));
    EXPECT_FALSE(channels.IsChannelEnable(sensors));
    EXPECT_EQ(ChannelSwitch::AllChannel().ToJson(), R"({"appsflyer":true,"sensors":true})");
}

TEST(BISdk, StartsOnlyFromSoundSettings) {
    // Blanks around the key are accepted, a blank inside it is not. A failed Init logs one error
    // and leaves the kit uninitialized.
    const std::pair<test::Content, std::string> cases[] = {
        {WithSettingsAsset(" key "), ""},
        {WithSettingsAsset("k y"), "[BI SDK] Invalid parameters, Init param contains blank space"},
        {WithSettingsAsset(""), "[BI SDK] Invalid parameters, Init param is null or empty."},
        {{}, "[BI SDK] Cannot load BI config setting asset"},
    };
    for (const auto& [content, error] : cases) {
        // Each case needs an engine of its own: the first one starts the kit, and the next must
        // not find it started.
        TestEngine engine(content);
        BISdk::Init(true);
        EXPECT_EQ(BISdk::IsInitialized(), error.empty());
        EXPECT_EQ(engine.TakeErrors(), error.empty() ? std::vector<std::string>() : std::vector{error});
    }
}

TEST(BISdk, AnEarlyCallComplainsStartsTheKitOnceAndGoesThrough) {
    TestEngine engine(WithSettingsAsset("key"));
    std::vector<std::string> inits;
    // init is replaced before the first call, so that the start the kit makes by itself is
    // recorded.
    device::AndroidObject::Class("com.qmdsdk.www.logical.QMDSDKLogical")
        .Define("init", [&](device::AndroidObject, std::string id, std::string key, std::string way, bool debug) {
            inits.push_back(fmt::format("{} {} {} {}", id, key, way, debug));
        });

    // A null event is refused before the kit looks at its own state, so this call logs a different
    // error and starts nothing.
    BISdk::TrackEvent(nullptr, false);
    // The kit is not running yet, so this call complains, starts it from the settings asset and
    // then still sends the event. That is the single init recorded, with id 7.
    BISdk::TrackEventWithAF(RegisterEvent::Builder().UserName("é").Build().get());
    // The kit is running by now, so these values are ignored and init is not called a second time.
    BISdk::Init("other", "key", "way", true);
    BISdk::TrackCustomEvent("7", "lv");

    EXPECT_THAT(engine.TakeErrors(), ElementsAre("[BI SDK] 上报事件对象为null (there is no event to report)",
                                                 "[BI SDK] BISdk not init, please call BISdk.Init at first"));
    EXPECT_EQ(engine.Lines().size(), 2);
    EXPECT_THAT(inits, ElementsAre("7 key avst false"));
    EXPECT_THAT(test::TrackedEvents(), ElementsAre(R"(TrackRegist {"name":"\u00e9"} {"appsflyer":true})",
                                                   R"(CustomEvent {"id":"7","name":"lv"} {})"));
    EXPECT_FALSE(QMDSdk::getInstance()) << "the kit made the scene object first";
}

TEST(BISdk, ConsentProfileAndAttributionReachThePlugin) {
    TestEngine engine;
    // The older entry point starts the plugin here, and BISdk below works on it without an Init of
    // its own.
    QMDSdk::init("7", "key", "way", false);
    QMDSdk& legacy = *QMDSdk::getInstance();

    EXPECT_FALSE(legacy.isUserAgreePrivatePolicy());
    legacy.setUserIsAgreePrivatePolicy(true);
    EXPECT_TRUE(legacy.isUserAgreePrivatePolicy());

    // The plugin keeps attribution by channel: the kit always names "appsflyer", whatever its caller says.
    EXPECT_THAT(BISdk::GetAttributeData().value_or(""), HasSubstr(R"("channel": "appsflyer")"));
    legacy.sendAttributeData(QMDSdk::AttributeChannel::Adjust, R"({"a":1})");
    // Attribution has to be a JSON object. The list is refused, and what was stored before it
    // stays.
    EXPECT_NE(FailureOf([] { BISdk::SendAttributeData("[1]"); }), "");
    EXPECT_EQ(BISdk::GetAttributeData(), R"({"a":1})");

    // An empty map is not passed on, so the four calls leave three lines. Removal passes on the
    // names as given, even b, which was not set.
    BISdk::SetOnlineTimeParams({});
    BISdk::SetOnlineTimeParams({{"a", 1}});
    BISdk::RemoveOnlineTimeKeys({"a", "b"});
    BISdk::SensorsProfileIncrementNumber("n", 1.5);
    EXPECT_THAT(test::JournalLines("analytics-profile.jsonl"),
                ElementsAre(R"({"change": "setOnlineTimeParams", "values": "{\"a\":1}"})",
                            R"({"change": "removeOnlineTimeKeys", "values": "[\"a\",\"b\"]"})",
                            R"({"change": "sensorsProfileIncrementNumber", "values": "{\"n\":1.5}"})"));
}

TEST(BISdk, DeviceInformationArrivesOnTheMainThreadAndAnEmptyOneAsNone) {
    for (const std::string outcome : {"succeed", "fail"}) {
        TestEngine engine({.settings = {{"analyticsOutcome", outcome}}});
        BISdk::Init("7", "key", "way", false);
        // Text can itself be null, so the outer optional tells whether an answer came and the
        // inner one whether it holds anything. A failed request has to answer too, or the wait
        // below would not end.
        std::optional<Text> answer;
        BISdk::GetDeviceInfo([&](const Text& json) {
            EXPECT_TRUE(engine::IsMainThread());
            answer = json;
        });
        engine.RunUntil([&] { return answer.has_value(); });

        if (outcome == "fail") {
            EXPECT_EQ(*answer, std::nullopt);
            continue;
        }
        using device::AndroidObject;
        const DeviceInfo info = DeviceInfo::FromJson(*answer).value();
        EXPECT_EQ(info.BISdkVersion, "5.6.0");
        // The machine's identities are the same, whoever asks for them.
        EXPECT_EQ(info.AndroidID, AndroidObject::Class(device::kGameUtilClass).Call<std::string>("GetAndroidID"));
        EXPECT_EQ(info.GAID, AndroidObject::Class("AdvertisingIdClient")
                                 .Call<AndroidObject>("getAdvertisingIdInfo", AndroidObject::CurrentActivity())
                                 .Call<std::string>("getId"));
    }
}

TEST(OtherBridges, TheOffDeviceBridgeKeepsWhatItIsGivenAndSendsNothing) {
    TestEngine engine;
    DefaultPlatformAPI bridge;
    // Tags add up without duplicates: a, b followed by b, c gives a, b, c, kept as JSON text.
    bridge.SetUserTag({"a", "b"});
    bridge.SetUserTag({"b", "c"});
    Text information;
    // This bridge answers within the call, so the result can be read right after it. The attribute
    // listener below is told at once in the same way.
    bridge.GetDeviceInfo([&](const Text& json) { information = json; });
    const DeviceInfo info = DeviceInfo::FromJson(information).value();
    EXPECT_EQ(info.UserTags, R"(["a","b","c"])");
    EXPECT_EQ(info.BISdkVersion, "5.6.0");
    EXPECT_EQ(info.NetStatus, "1");

    std::string attribution;
    bridge.SetOnAttributeListener([&](const std::string& json) { attribution = json; });
    EXPECT_THAT(attribution, HasSubstr(R"("af_status":"Organic")"));
    bridge.SendAttributeData(R"({"a":1})");
    EXPECT_EQ(bridge.GetAttributeData(), R"({"a":1})");
    bridge.SetUserIsAgreePrivatePolicy(true);
    EXPECT_TRUE(bridge.IsUserAgreePrivatePolicy());

    SDKLogger::SetLogEnable(true);
    bridge.TrackEvent("TrackAd", "{}", {});
    EXPECT_EQ(engine.CountLogged(
                  "[BI SDK] 非Android或iOS设备环境，不会执行事件上报 (not on a phone: events are not reported)"),
              1);
    EXPECT_THAT(test::TrackedEvents(), ElementsAre());
}

TEST(OtherBridges, TheIosListenerHearsTheMessagesSentToTheKitsSceneObject) {
    TestEngine engine;
    // Init makes the QMDSdk scene object to which the messages below are addressed.
    BISdk::Init("7", "key", "way", false);
    std::string heard;
    // The QMDIos object is a temporary that is gone after this statement, so the listener must
    // outlive it.
    QMDIos().SetOnAttributeListener([&](const std::string& json) { heard = json; });

    device::SendMessageTo("QMDSdk", "onAttributeCallback", "{}");
    // A message without a handler must not disturb the one before it; it just leaves a line in the
    // log.
    device::SendMessageTo("QMDSdk", "unknown", "");
    engine.Step();

    EXPECT_EQ(heard, "{}");
    EXPECT_EQ(engine.CountLogged("receives unknown"), 1);
}

}  // namespace
}  // namespace adit::kits
