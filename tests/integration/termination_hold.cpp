// Work held against termination (the X-FLASH write): a first signal waits for its end and
// then closes the main panel as its close button does; a second ends the program at once
// with the abandoned text and its own exit status.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/runtime.h"
#include "platform/termination.h"
#include "tests/support/platform_panel_fixture.h"

namespace {

using namespace lt::testing;
using TerminationHold = PlatformPanelTest;

TEST_F(TerminationHold, ASignalWaitsForTheReleaseAndASecondAbandons) {
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    ASSERT_NE(InitCVIRTE(1, argv), 0);
    HoldTermination("finishing the work", "work abandoned: incomplete");
    testing::internal::CaptureStderr();
    std::raise(SIGTERM);
    for (int i = 0; i < 100; ++i) ProcessSystemEvents();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("finishing the work"), std::string::npos);
    EXPECT_TRUE(RecordedEvents().empty()) << "the panel is not closed while the work runs";

    EXPECT_EXIT(std::raise(SIGINT), ::testing::ExitedWithCode(kTerminationAbandonedExit),
                "work abandoned: incomplete");

    ReleaseTermination();
    for (int i = 0; i < 100 && RecordedEvents().empty(); ++i) ProcessSystemEvents();
    ASSERT_EQ(RecordedEvents().size(), 1u);
    EXPECT_EQ(RecordedEvents()[0], (RecordedEvent{panel, 0, EVENT_CLOSE}));
}

}  // namespace
