// The main window on screens people have: everything inside, nothing clipped, the graphs
// taking the room there is; also at a system font one step larger.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>

#include "app/startup.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/qt_access.h"
#include "platform/ui/scrolled_panel.h"
#include "tests/integration/popup_support.h"
#include "tests/integration/window_checks.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Window sizes inside the frame: what a 1366x768 laptop leaves for a window, and a
// full-HD screen with the window maximised.
const QSize kLaptop(1340, 650);
const QSize kFullHd(1920, 1050);

QWidget* Main() {
    return MainWindow();
}

void ShowAt(const QSize& size) {
    QWidget* main = Main();
    main->resize(size);
    main->layout()->activate();
    QApplication::processEvents();
}

void ExpectFits(const QSize& size) {
    ShowAt(size);
    ASSERT_GE(Main()->width(), 1);
    // What the layout needs fits: nothing scrolls.
    const QSize needed = lt::platform::PanelContent(Main())->minimumSizeHint();
    EXPECT_LE(needed.width(), size.width());
    EXPECT_LE(needed.height(), size.height());
    ExpectReadable(Main(), "the main window at " + std::to_string(size.width()) + "x" +
                               std::to_string(size.height()));
}

// Each sub-panel and the Connect popup at `size`: inside the window and readable.
void ExpectPanelsReadable(const QSize& size) {
    ShowAt(size);
    ExpectPanelsReadableAsShown(" at " + std::to_string(size.width()) + "x" +
                                std::to_string(size.height()));
}

// The sub-panels are panels of their own, placed over the space the main panel keeps for
// them: they cover nothing of the main panel's.
void ExpectSubPanelsCoverNothing() {
    for (const QSize& size : {kLaptop, kFullHd}) {
        ShowAt(size);
        for (const SubPanel& sub : kSubPanels) {
            const QRect rect = RectInMain(PanelWidget(*sub.panel));
            EXPECT_TRUE(Main()->rect().contains(rect)) << sub.name;
            for (QWidget* w : VisibleWidgets(Main())) {
                if (w->objectName().startsWith("HelpBox")) continue;
                EXPECT_FALSE(rect.intersects(RectInMain(w)))
                    << sub.name << " covers " << w->objectName().toStdString();
            }
        }
    }
}

class WindowLayout : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowStartupPanels();
    }
};

TEST_F(WindowLayout, FitsALaptopScreen) {
    ExpectFits(kLaptop);
}

TEST_F(WindowLayout, FitsAFullHdScreen) {
    ExpectFits(kFullHd);
}

TEST_F(WindowLayout, SubPanelsAndConnectPopupAreReadable) {
    ExpectPanelsReadable(kLaptop);
    ExpectPanelsReadable(kFullHd);
}

TEST_F(WindowLayout, GraphsTakeTheRoomOfALargerWindow) {
    ShowAt(kLaptop);
    const QSize roll = CtrlWidget(panelMain, MAIN_RollGraph)->size();
    const QSize line = CtrlWidget(panelMain, MAIN_LineGraph)->size();
    ShowAt(kFullHd);
    const QSize rollBig = CtrlWidget(panelMain, MAIN_RollGraph)->size();
    const QSize lineBig = CtrlWidget(panelMain, MAIN_LineGraph)->size();
    EXPECT_GT(rollBig.width(), roll.width() + 400);
    EXPECT_GT(rollBig.height(), roll.height() + 150);
    EXPECT_GT(lineBig.width(), line.width() + 400);
    EXPECT_GT(lineBig.height(), line.height() + 100);
}

TEST_F(WindowLayout, SubPanelsCoverNoControlOfTheMainPanel) {
    ExpectSubPanelsCoverNothing();
}

// Larger system text: one step above the default font, as many users have it, and three
// steps, where fixed places would cut labels off.
class LargerFont : public AppFixture, public ::testing::WithParamInterface<double> {
  protected:
    void SetUp() override {
        original_ = QApplication::font();
        QFont larger = original_;
        larger.setPointSizeF(original_.pointSizeF() + GetParam());
        QApplication::setFont(larger);
        AppFixture::SetUp();
        ShowStartupPanels();
    }
    void TearDown() override {
        AppFixture::TearDown();
        QApplication::setFont(original_);
    }

  private:
    QFont original_;
};

TEST_P(LargerFont, NothingIsClippedOnALaptopScreen) {
    ExpectFits(kLaptop);
}

TEST_P(LargerFont, SubPanelsAndConnectPopupAreReadable) {
    ExpectPanelsReadable(kLaptop);
    ExpectSubPanelsCoverNothing();
}

INSTANTIATE_TEST_SUITE_P(Points, LargerFont, ::testing::Values(1.0, 3.0));

}  // namespace
