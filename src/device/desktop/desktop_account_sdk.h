#pragma once

#include "device/android.h"
#include "device/desktop/outcome.h"

namespace adit::device {

/// The account SDK's plugin. It sends its answers to the scene object "SDKListener".
class DesktopAccountSdk {
public:
    static DesktopAccountSdk& Instance();

    AndroidObject MakeClass();

    /// The first time, sends the init answer, and a login answer if the setting `accountLoginOutcome` asks for one.
    void Announce();

    void AnswerInit(Outcome outcome);
    void AnswerLogin(Outcome outcome);

private:
    bool m_Announced = false;
};

}  // namespace adit::device
