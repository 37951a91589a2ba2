// The sensor commands follow the connection's one state: whatever ends or is shown (a
// mode, a recording, blocks, the recorder's RS-232 mode, the X-FLASH service entry) gives
// a command back only while a sensor is connected.
#include <gtest/gtest.h>

#include <functional>

#include "display/gui.h"
#include "link/com232.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"
#include "recorder/recorder.h"
#include "recorder/recorder_ui.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace lt::testing;

// The tests act through the application's own functions and read back either a control's dimmed
// state or the link status. Each row pairs an action with one control that it may give back; the
// first test runs every row under both ways of the link being down, then once with the link up, so
// a row has to hold in both directions. The second test takes the status from lost through
// connecting to not connected, then restores a saved copy.
struct Release {
    const char* what;
    std::function<void()> act;
    // A pointer, because the table is built before the fixture runs; the handle is read only when
    // the row is checked.
    int* panel;
    int control;
};

const Release kReleases[] = {
    {"RUN ends", EndMode, &panelMain, MAIN_BTNRun},
    {"RUN ends", EndMode, &panelMain, MAIN_BTNVideo},
    {"RUN ends", EndMode, &panelPara2, PARA2_ButtonTeach},
    {"a recording ends", [] { SetRecordingButtonsDimmed(0); }, &panelRecorder,
     RECORDER_CBTNStartRecord},
    {"blocks with a trigger buffer are shown",
     [] {
         parameterSet.std0[para0::kTriggerMode] = 3;
         ShowStandardBlocks();
     },
     &panelMain, MAIN_BTNData},
    {"the RS-232 mode is chosen", [] { Choose(panelRecorder, RECORDER_DROPrs232mode, 0); },
     &panelRecorder, RECORDER_CBTNStartRecord},
    {"the service entry is typed",
     [] {
         // The value is set first and the callback then called by hand, so the callback finds the
         // typed value in the control.
         SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, kServiceIncrement);
         CC_NUMinctime(panelRecorder, RECORDER_TimeIncrementSetting, EVENT_VAL_CHANGED);
     },
     &panelCalib, CALIB_WriteXFLASH},
};

using LinkStateDimming = AppFixture;

TEST_F(LinkStateDimming, NothingGivesASensorCommandBackWhileNoSensorIsConnected) {
    const std::function<void()> downs[] = {
        [] { SetLinkLost("the adapter was unplugged", "plug it in again"); },
        [] { SetLinkControlsDimmed(1); },
    };
    for (const Release& r : kReleases) {
        SCOPED_TRACE(r.what);
        for (const auto& down : downs) {
            // Repeated for each row, because the row before it ended with the link up.
            down();
            r.act();
            EXPECT_TRUE(Dimmed(*r.panel, r.control)) << "while the link is down";
        }
        // The counter-check: without it, an action that never touches its control would pass the
        // loop above just by leaving it dimmed.
        SetLinkControlsDimmed(0);
        r.act();
        EXPECT_FALSE(Dimmed(*r.panel, r.control)) << "with a sensor connected";
    }
}

// The state is one value: lost, then any new outcome replaces it, and the state line's
// reason goes with it.
TEST_F(LinkStateDimming, TheStateCarriesItsReason) {
    SetLinkLost("the port stopped answering", "check the adapter");
    EXPECT_EQ(CurrentLinkStatus().state, LinkState::kLost);
    EXPECT_TRUE(LinkControlsDimmed());
    SetHandshakeRunning(true);
    EXPECT_EQ(CurrentLinkStatus().state, LinkState::kConnecting);
    SetLinkControlsDimmed(1);
    // Noted while the handshake still runs, so the reason has to survive the end of the handshake
    // below.
    NoteLinkFailure("no answer at 19200 baud");
    SetHandshakeRunning(false);
    const LinkStatus failed = CurrentLinkStatus();
    EXPECT_EQ(failed.state, LinkState::kNotConnected);
    EXPECT_EQ(failed.reason, "no answer at 19200 baud");
    EXPECT_NE(CtrlText(panelMain, MAIN_ConnectionState).find(": no answer at 19200 baud"),
              std::string::npos)
        << CtrlText(panelMain, MAIN_ConnectionState);

    // Moves the state away from the saved copy first; otherwise the two checks below would pass
    // even if the restore did nothing.
    SetLinkControlsDimmed(0);
    RestoreLinkStatus(failed);
    EXPECT_EQ(CurrentLinkStatus().state, LinkState::kNotConnected);
    EXPECT_EQ(CurrentLinkStatus().reason, "no answer at 19200 baud");
}

}  // namespace
