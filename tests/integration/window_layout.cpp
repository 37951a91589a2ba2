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
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Window sizes inside the frame: what a 1366x768 laptop leaves for a window, and a
// full-HD screen with the window maximised.
const QSize kLaptop(1340, 650);
const QSize kFullHd(1920, 1050);

QWidget* Main() {
    return PanelWidget(panelMain);
}

void ShowAt(const QSize& size) {
    QWidget* main = Main();
    main->resize(size);
    main->layout()->activate();
    QApplication::processEvents();
}

QRect RectInMain(const QWidget* widget) {
    return QRect(widget->mapTo(Main(), QPoint(0, 0)), widget->size());
}

// The visible controls and labels of the main panel and of the sub-panel shown on it.
std::vector<QWidget*> VisibleWidgets() {
    std::vector<QWidget*> shown;
    for (QWidget* w : Main()->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->property(lt::platform::kFreeWidgetProperty).toBool()) continue;
        const bool control = w->property(lt::platform::kControlProperty).isValid();
        if (control || qobject_cast<QLabel*>(w)) shown.push_back(w);
    }
    return shown;
}

QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

void ExpectFits(const QSize& size) {
    ShowAt(size);
    ASSERT_GE(Main()->width(), 1);
    EXPECT_LE(Main()->minimumSizeHint().width(), size.width());
    EXPECT_LE(Main()->minimumSizeHint().height(), size.height());
    const QRect window = Main()->rect();
    for (QWidget* w : VisibleWidgets()) {
        EXPECT_TRUE(window.contains(RectInMain(w)))
            << w->objectName().toStdString() << " lies outside the window at " << size.width()
            << "x" << size.height();
        // Text wider than its widget is cut off.
        const QString text = TextOf(w);
        const auto* label = qobject_cast<const QLabel*>(w);
        if (!text.isEmpty() && !(label && label->wordWrap())) {
            EXPECT_LE(w->sizeHint().width(), w->width() + 1)
                << "\"" << text.toStdString() << "\" is clipped in "
                << w->objectName().toStdString();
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

// The sub-panels are panels of their own, placed over the space the main panel keeps for
// them: they cover nothing of the main panel's.
TEST_F(WindowLayout, SubPanelsCoverNoControlOfTheMainPanel) {
    for (const QSize& size : {kLaptop, kFullHd}) {
        ShowAt(size);
        for (int* panel : {&panelPara1, &panelPara2, &panelRecorder, &panelCalib}) {
            const QRect sub = RectInMain(PanelWidget(*panel));
            EXPECT_TRUE(Main()->rect().contains(sub));
            for (QWidget* w : Main()->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->property(lt::platform::kControlProperty).isValid() ||
                    w->window() != Main() || PanelWidget(*panel)->isAncestorOf(w))
                    continue;
                if (w->objectName().startsWith("HelpBox")) continue;
                bool inSubPanel = false;
                for (int* other : {&panelPara1, &panelPara2, &panelRecorder, &panelCalib})
                    inSubPanel = inSubPanel || PanelWidget(*other)->isAncestorOf(w);
                if (inSubPanel) continue;
                EXPECT_FALSE(sub.intersects(RectInMain(w))) << w->objectName().toStdString();
            }
        }
    }
}

// One step above the default font, as a user with larger system text has it.
class LargerFont : public AppFixture {
  protected:
    void SetUp() override {
        original_ = QApplication::font();
        QFont larger = original_;
        larger.setPointSizeF(original_.pointSizeF() + 1.0);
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

TEST_F(LargerFont, NothingIsClippedOnALaptopScreen) {
    ExpectFits(kLaptop);
}

}  // namespace
