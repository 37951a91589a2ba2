// The clock: virtual time for tests, real time that does not spin a core.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>

#include "platform/testing.h"
#include "platform/timing.h"

namespace {

// Checks the virtual clock, which moves only by its step and by delays, and the real one. With a
// step of 0.001, ten event pumps give 0.010, and a delay of 0.2 then gives 0.210. The clock choice
// is shared by the whole process, so each test that depends on it selects its own, and the
// real-time test returns to virtual time at its end.
TEST(PlatformClock, VirtualTimeStartsAtZeroAndAdvancesByItsStep) {
    lt::testing::UseVirtualClock(0.001);
    EXPECT_TRUE(lt::testing::IsVirtualClock());
    EXPECT_EQ(Timer(), 0.0);
    for (int i = 0; i < 10; ++i) ProcessSystemEvents();
    EXPECT_NEAR(Timer(), 0.010, 1e-12);
    Delay(0.2);
    EXPECT_NEAR(Timer(), 0.210, 1e-9);
}

TEST(PlatformClock, EventsRunInsideTheVirtualPump) {
    lt::testing::UseVirtualClock();
    bool fired = false;
    // A timer of 0 fires only once events are processed, so the flag proves that the pump ran
    // them.
    QTimer::singleShot(0, [&] { fired = true; });
    ProcessSystemEvents();
    EXPECT_TRUE(fired);
}

TEST(PlatformClock, RealTimeIsMonotonicAndProcessSystemEventsReturns) {
    lt::testing::UseRealClock();
    EXPECT_FALSE(lt::testing::IsVirtualClock());
    const double a = Timer();
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    ProcessSystemEvents();
    EXPECT_TRUE(fired);
    ProcessSystemEvents();  // nothing pending: a short bounded wait
    EXPECT_GE(Timer(), a);
    lt::testing::UseVirtualClock();
}

TEST(PlatformClock, DateAndTimeTexts) {
    EXPECT_TRUE(
        QString::fromStdString(DateStr()).contains(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}$")));
    EXPECT_TRUE(
        QString::fromStdString(TimeStr()).contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$")));
}

}  // namespace
