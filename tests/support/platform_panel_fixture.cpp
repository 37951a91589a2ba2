/*
 * Loads a panel for each test and records the events its callbacks receive. Both callback names
 * lead to RecordEvent, which appends to the one list behind RecordedEvents. A test acts on a
 * control and then calls Taken, which checks where the events came from and empties the list. That
 * list outlives the single test, so SetUp empties it too.
 */
#include "tests/support/platform_panel_fixture.h"

#include <QCoreApplication>

#include "platform/control_ids.h"
#include "platform/ui.h"
#include "platform/ui/qt_access.h"

namespace lt::testing {

namespace {

int RecordEvent(int panel, int control, int event) {
    RecordedEvents().push_back({panel, control, event});
    return 0;
}

}  // namespace

std::vector<RecordedEvent>& RecordedEvents() {
    // Built on first use, so it does not depend on the order of static initialisation.
    static std::vector<RecordedEvent> events;
    return events;
}

QString FixtureFile(const char* name) {
    return QStringLiteral(LT_SOURCE_DIR "/tests/support/fixtures/") + name;
}

void PlatformPanelTest::SetUpTestSuite() {
    // gtest runs this before the first SetUp of a suite, so the ids and callback names are known
    // when the panel is loaded.
    RegisterControlIds(kFixturePanelRes, {{BTN, "BTN"},
                                          {TOG, "TOG"},
                                          {SW, "SW"},
                                          {RBT, "RBT"},
                                          {RING, "RING"},
                                          {NUM, "NUM"},
                                          {INUM, "INUM"},
                                          {IND, "IND"},
                                          {SLD, "SLD"},
                                          {TXT, "TXT"},
                                          {EDITIp, "EDITIp"},
                                          {BOX, "BOX"},
                                          {LBL, "LBL"},
                                          {BAR, "BAR"},
                                          {INNER, "INNER"},
                                          {GRAPH, "GRAPH"},
                                          {STRIP, "STRIP"}});
    RegisterControlIds(kFixtureChildRes, {{CBTN, "CBTN"}});
    RegisterCallback("CC_TestCtrl", RecordEvent);
    RegisterCallback("CC_TestPanel", RecordEvent);
}

void PlatformPanelTest::SetUp() {
    panel = LoadPanelFromUiFile(0, FixtureFile("platform_panel.ui"), kFixturePanelRes);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);
    // Cleared last, so that events from loading and showing the panel are not counted.
    RecordedEvents().clear();
}

void PlatformPanelTest::TearDown() {
    DiscardPanel(panel);
}

std::vector<int> PlatformPanelTest::Taken(int control) {
    QCoreApplication::processEvents();
    std::vector<int> numbers;
    for (const RecordedEvent& e : RecordedEvents()) {
        // EXPECT, because gtest's ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(e.panel, panel);
        EXPECT_EQ(e.control, control);
        numbers.push_back(e.event);
    }
    RecordedEvents().clear();
    return numbers;
}

QWidget* PlatformPanelTest::W(int control) {
    return CtrlWidget(panel, control);
}

}  // namespace lt::testing
