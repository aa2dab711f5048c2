/*
 * Plain records that carry the arguments of a tracking call to its event, each through its own
 * ToEvent. They are aggregates, so a caller can fill them by position: two neighbours of the same
 * type that trade places would still compile, and their values would be swapped unnoticed. A new
 * field also needs a step in the matching ToEvent, or it does not reach the event.
 */
#pragma once

#include "kits/analytics/qm_event.h"

// The arguments of the typed tracking operations, in the order in which the scripts pass them. A missing text leaves
// its field out of the event; numbers and flags always appear.

namespace adit::kits {

struct AdReport {
    Text type;
    Text adtype;
    Text entryid;
    Text adid;
    Text adplatform;
    Text positionid;
    Text levelid;
    Text userlevel;
    Text toplevelid;
    int32_t coinnum = 0;
    int32_t diamondnum = 0;
    int32_t starnum = 0;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct LevelReport {
    Text type;
    Text levelid;
    Text userlevel;
    Text activityid;
    int32_t playtimes = 0;
    Text leveltype;
    Text result;
    Text source;
    Text abtest;
    int32_t usepropcont = 0;
    Text toplevelid;
    int32_t coinnum = 0;
    int32_t diamondnum = 0;
    int32_t starnum = 0;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct ProductReport {
    Text type;
    Text proptype;
    Text propid;
    Text propname;
    int32_t propnum = 0;
    int32_t propnewnum = 0;
    Text scene;
    Text levelid;
    Text userlevel;
    Text uniqueid;
    Text source;
    Text abtest;
    Text toplevelid;
    Text inlevel;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct LoadingReport {
    // False until it is set, so a success has to be stated outright.
    bool isSuccess = false;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct LoginReport {
    Text type;
    Text channel;
    Text name;
    // Both times are 64 bits wide, unlike the 32-bit counts below, and reach the event without a
    // check of their order.
    int64_t intime = 0;
    int64_t outtime = 0;
    Text toplevelid;
    Text userlevel;
    int32_t coinnum = 0;
    int32_t diamondnum = 0;
    int32_t starnum = 0;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct RegisterReport {
    Text registChannel;
    Text name;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct PurchaseReport {
    Text channel;
    Text itemid;
    Text itemName;
    // Both prices are whole numbers: 4.99 assigned to either one is cut to 4 before the event sees
    // it.
    int32_t usdPrice = 0;
    int32_t price = 0;
    Text currency;
    bool isTest = false;
    bool isTrial = false;
    bool isScalp = false;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

struct TutorialReport {
    Text type;
    Text state;
    Text channel;
    Text levelid;
    Text userlevel;
    Text abtest;
    int32_t length = 0;
    Text userfrom;
    ValueMap customParams;

    EventPointer ToEvent() const;
};

}  // namespace adit::kits
