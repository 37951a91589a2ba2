// A panel with one control of every kind (tests/support/fixtures/platform_panel.ui), for
// the runtime's own tests; every event its callbacks get is recorded.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <vector>

class QWidget;

namespace lt::testing {

enum { kFixturePanelRes = 90, kFixtureChildRes = 91 };
enum FixtureControl {
    BTN = 2,
    TOG,
    SW,
    RBT,
    RING,
    NUM,
    INUM,
    IND,
    SLD,
    TXT,
    EDITIp,
    BOX,
    LBL,
    BAR,
    INNER,
    GRAPH,
    STRIP,
    CBTN
};

struct RecordedEvent {
    int panel, control, event;
    bool operator==(const RecordedEvent&) const = default;
};

QString FixtureFile(const char* name);
// Every event the fixture's callbacks got, in order.
std::vector<RecordedEvent>& RecordedEvents();

class PlatformPanelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Event numbers the callbacks got since the last call (queued ones run first); every
    // one must come from `control` of the panel (0: the panel itself).
    std::vector<int> Taken(int control);
    QWidget* W(int control);

    int panel = 0;
};

}  // namespace lt::testing
