/*
 * Turns each typed report into an event through the builder of the matching event class. A ToEvent
 * hands the fields over one by one, adds the caller's custom parameters as its last step before
 * Build, and leaves the report unchanged. The facade calls TrackEvent on the result at once,
 * without a test, so a ToEvent must not return null.
 */
#include "kits/analytics/reports.h"

#include "kits/analytics/events.h"

namespace adit::kits {

EventPointer AdReport::ToEvent() const {
    return AdEvent::Builder()
        .Type(type)
        .AdType(adtype)
        .EntryID(entryid)
        .AdID(adid)
        .AdPlatform(adplatform)
        .PositionID(positionid)
        .LevelID(levelid)
        .UserLevel(userlevel)
        .TopLevelID(toplevelid)
        .CoinNum(coinnum)
        .DiamondNum(diamondnum)
        .StarNum(starnum)
        .AddCustomParam(customParams)
        .Build();
}

// The builder's names differ slightly from the report's: usepropcont goes to UsePropCount.
EventPointer LevelReport::ToEvent() const {
    return LevelEvent::Builder()
        .Type(type)
        .LevelID(levelid)
        .UserLevel(userlevel)
        .ActivityID(activityid)
        .PlayTimes(playtimes)
        .LevelType(leveltype)
        .Result(result)
        .Source(source)
        .ABTest(abtest)
        .UsePropCount(usepropcont)
        .TopLevelId(toplevelid)
        .CoinNum(coinnum)
        .DiamondNum(diamondnum)
        .StarNum(starnum)
        .AddCustomParam(customParams)
        .Build();
}

// propnum and propnewnum are passed on as given. Nothing here derives one from the other, so the
// caller has to fill both.
EventPointer ProductReport::ToEvent() const {
    return ProductEvent::Builder()
        .Type(type)
        .PropType(proptype)
        .PropID(propid)
        .PropName(propname)
        .PropNum(propnum)
        .PropNewNum(propnewnum)
        .Scene(scene)
        .LevelID(levelid)
        .UserLevel(userlevel)
        .UniqueID(uniqueid)
        .Source(source)
        .ABTest(abtest)
        .TopLevelID(toplevelid)
        .InLevel(inlevel)
        .AddCustomParam(customParams)
        .Build();
}

// The flag is passed on even when it is false, so a report left at its defaults tells of a loading
// that did not succeed.
EventPointer LoadingReport::ToEvent() const {
    return LoadingEvent::Builder().IsSuccess(isSuccess).AddCustomParam(customParams).Build();
}

EventPointer LoginReport::ToEvent() const {
    return LoginEvent::Builder()
        .Type(type)
        .Channel(channel)
        .UserName(name)
        .InTime(intime)
        .OutTime(outtime)
        .TopLevelId(toplevelid)
        .UserLevel(userlevel)
        .CoinNum(coinnum)
        .DiamondNum(diamondnum)
        .StarNum(starnum)
        .AddCustomParam(customParams)
        .Build();
}

// registChannel fills the Channel step, as channel does for a login.
EventPointer RegisterReport::ToEvent() const {
    return RegisterEvent::Builder().Channel(registChannel).UserName(name).AddCustomParam(customParams).Build();
}

// usdPrice and price are handed over side by side, and no conversion by currency takes place, so
// the caller supplies both amounts.
EventPointer PurchaseReport::ToEvent() const {
    return PurchaseEvent::Builder()
        .Channel(channel)
        .ItemId(itemid)
        .ItemName(itemName)
        .USDPrice(usdPrice)
        .Price(price)
        .Currency(currency)
        .IsTest(isTest)
        .IsTrial(isTrial)
        .IsScalp(isScalp)
        .AddCustomParam(customParams)
        .Build();
}

// length goes to the builder's Times step, and userfrom to UserFrom.
EventPointer TutorialReport::ToEvent() const {
    return TutorialEvent::Builder()
        .Type(type)
        .State(state)
        .Channel(channel)
        .LevelId(levelid)
        .UserLevel(userlevel)
        .ABTest(abtest)
        .Times(length)
        .UserFrom(userfrom)
        .AddCustomParam(customParams)
        .Build();
}

}  // namespace adit::kits
