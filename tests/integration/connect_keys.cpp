// The Connect popup's Enter against the in-process sensor: a spin box takes its typed
// value before the popup tries, and a button with the keyboard is the one Enter presses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTest>

#include "app/startup.h"
#include "connect/popup.h"
#include "link/com232.h"
#include "link/identification.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

class ConnectKeys : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowStartupPanels();
        ASSERT_TRUE(QTest::qWaitForWindowActive(PanelWidget(panelMain)));
        Click(panelMain, MAIN_TOGGBTNConnect);
        ASSERT_TRUE(PanelShown(panelConnect));
    }

    // Enter on `control`, which has the keyboard.
    static void EnterOn(int control) {
        QWidget* widget = CtrlWidget(panelConnect, control);
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
        QTest::keyClick(widget, Qt::Key_Return);
    }
};

TEST_F(ConnectKeys, EnterInTheComPortTriesTheNumberTyped) {
    auto* spin = qobject_cast<QSpinBox*>(CtrlWidget(panelConnect, CONNECT_NUMrs232comport));
    spin->setFocus(Qt::TabFocusReason);
    spin->selectAll();
    QTest::keyClicks(spin, "3");
    ASSERT_EQ(spin->value(), 1) << "typed, not yet taken";
    EnterOn(CONNECT_NUMrs232comport);

    EXPECT_EQ(connection.comPort, 3);
    EXPECT_EQ(sensorClass, 1) << StatusLine();  // the device field's sensor, now on port 3
    EXPECT_TRUE(PanelShown(panelConnect));
    EXPECT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
}

TEST_F(ConnectKeys, EnterOnAButtonPressesThatButton) {
    EnterOn(CONNECT_ComDeviceField);  // no button has the keyboard: TRY TO CONNECT
    ASSERT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting)) << StatusLine();
    TakeSensorFrames();

    EnterOn(CONNECT_CBTNAcceptComSetting);
    EXPECT_FALSE(PanelShown(panelConnect));
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 0);
    EXPECT_TRUE(TakeSensorFrames().empty()) << "Accept opens no port and tries nothing";

    Click(panelMain, MAIN_TOGGBTNConnect);
    EnterOn(CONNECT_CBTNDiscardComSetting);
    EXPECT_FALSE(PanelShown(panelConnect));
    EXPECT_TRUE(TakeSensorFrames().empty());
}

}  // namespace
