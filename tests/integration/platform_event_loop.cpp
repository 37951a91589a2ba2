// The event loop and the program's end: QuitUserInterface ends RunUserInterface (also
// when it comes first), and SIGTERM closes the main panel the way its close button does;
// a second signal ends the program at once.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <csignal>

#include "platform/runtime.h"
#include "platform/ui/qt_access.h"
#include "tests/support/platform_panel_fixture.h"

namespace {

using namespace lt::testing;
using PlatformEventLoop = PlatformPanelTest;

TEST_F(PlatformEventLoop, RunUserInterfaceReturnsTheQuitCode) {
    QTimer::singleShot(0, [] { QuitUserInterface(3); });
    EXPECT_EQ(RunUserInterface(), 3);
    // A quit before the loop runs (a signal during start-up) ends it at once.
    QuitUserInterface(4);
    EXPECT_EQ(RunUserInterface(), 4);
}

TEST_F(PlatformEventLoop, TerminationSignalAsksTheMainPanelToClose) {
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    ASSERT_NE(InitCVIRTE(1, argv), 0);
    std::raise(SIGTERM);
    for (int i = 0; i < 100 && RecordedEvents().empty(); ++i) ProcessSystemEvents();
    ASSERT_EQ(RecordedEvents().size(), 1u);
    EXPECT_EQ(RecordedEvents()[0], (RecordedEvent{panel, 0, EVENT_CLOSE}));
    EXPECT_TRUE(PanelWidget(panel)->isVisible()) << "the callback decides";
    // A second signal ends the program at once, whatever the first left open.
    EXPECT_EXIT(std::raise(SIGINT), ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
