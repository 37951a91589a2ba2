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

// A wait shorter than the clock resolves at its reading still moves the clock on (a loop
// that waits for a deadline ahead of it would otherwise never come to its end); no wait
// and a negative one leave it where it is.
TEST(PlatformClock, VirtualTimeMovesOnForAWaitBelowItsResolution) {
    const struct {
        double reading;
        double wait;
    } cases[] = {{1.0, 1e-17}, {1000.0, 1e-14}, {100000.0, 1e-12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        lt::testing::UseVirtualClock(c.reading);
        ProcessSystemEvents();  // one step to the case's reading
        const double before = Timer();
        ASSERT_EQ(before, c.reading);
        ASSERT_EQ(before + c.wait, before) << "not below the resolution";
        Delay(c.wait);
        EXPECT_GT(Timer(), before);
        EXPECT_LT(Timer(), before + 1e-9);
        const double after = Timer();
        Delay(0.0);
        Delay(-1.0);
        EXPECT_EQ(Timer(), after);
    }
    lt::testing::UseVirtualClock();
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
