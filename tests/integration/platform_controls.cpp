// The runtime's panels and controls: values without callbacks, user input as event
// numbers, rings, attributes, the close button, child panels, the combo box.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryFile>
#include <QTest>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/combobox.h"
#include "platform/control_ids.h"
#include "platform/first_paint.h"
#include "platform/graph.h"
#include "platform/graphs/graph_control.h"
#include "platform/ui.h"
#include "platform/ui/frame_clock.h"
#include "platform/ui/numeric_display.h"
#include "platform/ui/qt_access.h"
#include "tests/support/platform_panel_fixture.h"

namespace {

using namespace lt::testing;
using PlatformControls = PlatformPanelTest;

// Values set by the program must read back without a callback firing; only user input makes
// events. The fixture's callback records every event it gets, and `Taken` hands out those of one
// control and forgets them, so successive checks in these tests see new events only.
TEST_F(PlatformControls, SettingValuesFiresNoCallbackAndReadsBack) {
    struct Case {
        int control;
        double set;
        double expected;
    };
    // Mostly the value comes back unchanged. NUM keeps one decimal, so 123.45 reads back as 123.5,
    // while IND keeps 99999.25. TXT and LBL take a number as well and give it back as one.
    const Case cases[] = {
        {TOG, 1, 1},
        {SW, 1, 1},
        {RBT, 1, 1},
        {RING, 5, 5},
        {NUM, 123.45, 123.5},
        {INUM, 40000, 40000},
        {IND, 99999.25, 99999.25},
        {SLD, 200, 200},
        {BAR, 42, 42},
        {TXT, 7, 7},
        {LBL, 3.5, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        ASSERT_EQ(SetCtrlVal(panel, c.control, c.set), 0);
        // No case expects -1, so a read that returns without filling in the value is noticed.
        double v = -1;
        ASSERT_EQ(GetCtrlVal(panel, c.control, &v), 0);
        EXPECT_DOUBLE_EQ(v, c.expected);
    }
    EXPECT_EQ(SetCtrlVal(panel, TXT, std::string("hello")), 0);
    EXPECT_EQ(SetCtrlVal(panel, BOX, "line 1\nline 2"), 0);
    std::string text;
    GetCtrlVal(panel, TXT, &text);
    EXPECT_EQ(text, "hello");
    GetCtrlVal(panel, BOX, &text);
    EXPECT_EQ(text, "line 1\nline 2");
    unsigned short u = 0;
    GetCtrlVal(panel, INUM, &u);
    EXPECT_EQ(u, 40000);
    // 40000 fits an unsigned short but not a short, whose largest value is 32767. A plain
    // conversion would wrap to -25536.
    short s = 0;
    GetCtrlVal(panel, INUM, &s);
    EXPECT_EQ(s, 32767) << "clamped to the type";
    EXPECT_TRUE(Taken(0).empty());
}

TEST_F(PlatformControls, BadHandlesAndControlsGiveErrors) {
    // A handle far beyond the loaded panel. Wrong handles, controls and attributes are answered
    // with an error code each, which callers can tell apart.
    EXPECT_EQ(SetCtrlVal(panel + 1000, BTN, 1), UIE_BAD_HANDLE);
    EXPECT_EQ(SetCtrlVal(panel, 999, 1), UIE_BAD_CONTROL);
    EXPECT_EQ(SetCtrlAttribute(panel, BTN, 9999, 1), UIE_BAD_ATTRIBUTE);
    // A button is no graph, so the call is refused for its control. The cast gives the null y data
    // a type.
    EXPECT_EQ(PlotXY(panel, BTN, nullptr, static_cast<const double*>(nullptr), 0, 0, 0, 0, 0),
              UIE_BAD_CONTROL);
}

TEST_F(PlatformControls, ButtonsGiveMouseDownCommitRightClickAndKeyPress) {
    // The press gives EVENT_LEFT_CLICK and the release EVENT_COMMIT. A right click or a key press
    // is reported too, but commits nothing.
    QTest::mouseClick(W(BTN), Qt::LeftButton);
    EXPECT_EQ(Taken(BTN), (std::vector<int>{EVENT_LEFT_CLICK, EVENT_COMMIT}));
    QTest::mouseClick(W(BTN), Qt::RightButton);
    EXPECT_EQ(Taken(BTN), (std::vector<int>{EVENT_RIGHT_CLICK}));
    QTest::keyClick(W(BTN), Qt::Key_A);
    EXPECT_EQ(Taken(BTN), (std::vector<int>{EVENT_KEYPRESS}));

    for (const int control : {TOG, SW, RBT}) {
        SCOPED_TRACE(control);
        // On the indicator: check boxes without text take clicks there only.
        QTest::mouseClick(W(control), Qt::LeftButton, {}, QPoint(8, 12));
        EXPECT_EQ(Taken(control), (std::vector<int>{EVENT_LEFT_CLICK, EVENT_COMMIT}));
        int value = 0;
        GetCtrlVal(panel, control, &value);
        EXPECT_EQ(value, 1);
    }
}

TEST_F(PlatformControls, RightClickNeverOpensAContextMenu) {
    for (const int control : {TXT, NUM, BOX, LBL, GRAPH}) {
        SCOPED_TRACE(control);
        // With this policy Qt hands the right button to the widget itself as an ordinary mouse
        // press. Other policies may turn it into a context menu event or pass it on to the parent.
        EXPECT_EQ(W(control)->contextMenuPolicy(), Qt::PreventContextMenu);
        QTest::mouseClick(W(control), Qt::RightButton);
        EXPECT_EQ(Taken(control), (std::vector<int>{EVENT_RIGHT_CLICK}));
    }
    // The text box's viewport takes the click on a multi-line box.
    auto* box = static_cast<QPlainTextEdit*>(W(BOX));
    // A QPlainTextEdit is a scroll area, and the mouse events of a real user arrive at its
    // viewport, not at the widget clicked in the loop above. Both ways must report the click once
    // under the box's id.
    QTest::mouseClick(box->viewport(), Qt::RightButton);
    EXPECT_EQ(Taken(BOX), (std::vector<int>{EVENT_RIGHT_CLICK}));
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    // A left click on a text box or a graph is reported without a commit, unlike on a button.
    EXPECT_EQ(Taken(BOX), (std::vector<int>{EVENT_LEFT_CLICK}));
    QTest::mouseClick(W(GRAPH), Qt::LeftButton);
    EXPECT_EQ(Taken(GRAPH), (std::vector<int>{EVENT_LEFT_CLICK}));
}

// A quick click: the release comes while the mouse-down's callback still waits on the
// line. Its commit runs once that callback has returned; another control's events (the
// stop button) still run at once.
int QuickClickCallback(int panel, int control, int event) {
    // Recorded first, so that the events caused further down come after this one in the list.
    RecordedEvents().push_back({panel, control, event});
    if (control == BTN && event == EVENT_LEFT_CLICK) {
        QWidget* button = CtrlWidget(panel, BTN);
        // The release would normally commit the button at once, but its own mouse-down callback is
        // still on the stack here.
        QTest::mouseRelease(button, Qt::LeftButton);
        // This click calls the callback again for TOG while the call for BTN is still running. The
        // check for BTN above keeps that inner call from clicking once more.
        QTest::mouseClick(CtrlWidget(panel, TOG), Qt::LeftButton, {}, QPoint(8, 12));
        // -1 is no event number, only a mark in the list: what stands before it happened inside
        // the mouse-down callback, what stands after it came later.
        RecordedEvents().push_back({panel, control, -1});  // the mouse-down is done
    }
    return 0;
}

TEST_F(PlatformControls, AnEventForARunningCallbackWaitsUntilItHasReturned) {
    RegisterCallback("CC_TestCtrl", QuickClickCallback);
    // Only the press comes from here; the callback itself delivers the release.
    QTest::mousePress(W(BTN), Qt::LeftButton);
    // Puts a plain recording callback back under the shared name, so that the one that clicks by
    // itself does not stay registered.
    RegisterCallback("CC_TestCtrl", [](int p, int c, int e) {
        RecordedEvents().push_back({p, c, e});
        return 0;
    });
    // Both TOG events stand before the -1 mark, so they ran nested. The commit of BTN stands after
    // it, so it was held back but not lost.
    const std::vector<RecordedEvent> expected{{panel, BTN, EVENT_LEFT_CLICK},
                                              {panel, TOG, EVENT_LEFT_CLICK},
                                              {panel, TOG, EVENT_COMMIT},
                                              {panel, BTN, -1},
                                              {panel, BTN, EVENT_COMMIT}};
    EXPECT_EQ(RecordedEvents(), expected);
    RecordedEvents().clear();
}

TEST_F(PlatformControls, RingsGiveItemValues) {
    W(RING)->setFocus();
    QTest::keyClick(W(RING), Qt::Key_Down);
    EXPECT_EQ(Taken(RING), (std::vector<int>{EVENT_COMMIT}));
    int value = -1;
    GetCtrlVal(panel, RING, &value);
    // One step down from the first item reaches the second, whose value is 1.
    EXPECT_EQ(value, 1);
    ASSERT_EQ(SetCtrlVal(panel, RING, 5), 0);
    // The item with value 5 sits at index 3: a ring is set and read by item value, not by index.
    EXPECT_EQ(static_cast<QComboBox*>(W(RING))->currentIndex(), 3);
    // No item has the value 4, so the call fails and the selection stays, as the label "five" read
    // next shows.
    EXPECT_EQ(SetCtrlVal(panel, RING, 4), UIE_VALUE_NOT_IN_LIST);
    std::string label;
    GetCtrlVal(panel, RING, &label);
    EXPECT_EQ(label, "five");

    ASSERT_EQ(ReplaceListItem(panel, RING, 3, "ten", 10), 0);
    // The new value must be usable at once: setting 20 below selects this item and gives its new
    // label.
    ASSERT_EQ(ReplaceListItem(panel, RING, 4, "twenty", 20), 0);
    int count = 0;
    GetNumListItems(panel, RING, &count);
    EXPECT_EQ(count, 5);
    SetCtrlVal(panel, RING, 20);
    GetCtrlVal(panel, RING, &label);
    EXPECT_EQ(label, "twenty");
    EXPECT_TRUE(Taken(RING).empty());
}

TEST_F(PlatformControls, NumericsGiveValueChangedAndCommit) {
    SetCtrlVal(panel, NUM, 10.0);
    W(NUM)->setFocus();
    QTest::keyClick(W(NUM), Qt::Key_Up);  // a step commits at once
    EXPECT_EQ(Taken(NUM), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
    double v = 0;
    GetCtrlVal(panel, NUM, &v);
    EXPECT_DOUBLE_EQ(v, 11.0);

    // Typing changes the value; Enter commits once.
    auto* spin = static_cast<QDoubleSpinBox*>(W(NUM));
    // Without the selection the digits would join the 11 already there instead of replacing it.
    spin->selectAll();
    QTest::keyClicks(W(NUM), "25");
    std::vector<int> typed = Taken(NUM);
    ASSERT_FALSE(typed.empty());
    // How many changes the typing makes is left open, since each digit may give one; what matters
    // is that none of them is a commit.
    for (int e : typed) EXPECT_EQ(e, EVENT_VAL_CHANGED);
    QTest::keyClick(W(NUM), Qt::Key_Return);
    // The value was already taken over while typing, so Enter adds a commit but no further change.
    EXPECT_EQ(Taken(NUM), (std::vector<int>{EVENT_COMMIT}));
    GetCtrlVal(panel, NUM, &v);
    EXPECT_DOUBLE_EQ(v, 25.0);

    W(SLD)->setFocus();
    QTest::keyClick(W(SLD), Qt::Key_Right);
    EXPECT_EQ(Taken(SLD), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
}

TEST_F(PlatformControls, TextCommitsOncePerEnter) {
    W(TXT)->setFocus();
    QTest::keyClicks(W(TXT), "abc");
    // A text control reports nothing while it is typed in, neither key presses nor changes. A
    // callback learns of new text at the commit.
    EXPECT_TRUE(Taken(TXT).empty());
    QTest::keyClick(W(TXT), Qt::Key_Return);
    EXPECT_EQ(Taken(TXT), (std::vector<int>{EVENT_COMMIT}));
    std::string text;
    GetCtrlVal(panel, TXT, &text);
    EXPECT_EQ(text, "abc");
}

TEST_F(PlatformControls, IndicatorModeTakesNoUserInput) {
    SetCtrlAttribute(panel, TOG, ATTR_CTRL_MODE, VAL_INDICATOR);
    // Indicator mode stops the user, not the program: the value can still be set.
    SetCtrlVal(panel, TOG, 1);
    QTest::mouseClick(W(TOG), Qt::LeftButton);
    EXPECT_TRUE(Taken(TOG).empty());
    int value = 0;
    GetCtrlVal(panel, TOG, &value);
    // Still the 1 set above: the click did not toggle it.
    EXPECT_EQ(value, 1);
    QTest::mouseClick(W(TOG), Qt::RightButton);
    // A right click is still reported, so a callback can react to it on an indicator too.
    EXPECT_EQ(Taken(TOG), (std::vector<int>{EVENT_RIGHT_CLICK}));
}

// A number indicator keeps its value as a spin box would: rounded to its precision and
// held inside its range, and its text follows a change of precision.
TEST_F(PlatformControls, NumberIndicatorsRoundToTheirPrecisionAndHoldTheirRange) {
    struct Case {
        int precision;
        double max;
        double set;
        double value;
        const char* text;
    };
    // 4294967.295 without decimals becomes 4294967, and 250 is held at the maximum of 100. -0.04
    // rounds to zero and must show no minus sign; the number comparison takes -0 and 0 as equal,
    // so only the text check would notice one.
    const Case cases[] = {
        {3, 1e9, 12.34567, 12.346, "12.346"},
        {0, 1e9, 4294967295.0 / 1000.0, 4294967.0, "4294967"},
        {2, 100, 250, 100, "100.00"},
        {1, 1e9, -0.04, 0, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set for every case, because the maximum of 100 from the third would otherwise cap the
        // fourth's range as well. Limits and precision go first, since the value is fitted to
        // them.
        SetCtrlAttribute(panel, IND, ATTR_MAX_VALUE, c.max);
        SetCtrlAttribute(panel, IND, ATTR_PRECISION, c.precision);
        SetCtrlVal(panel, IND, c.set);
        double value = -1;
        GetCtrlVal(panel, IND, &value);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(W(IND)->property("value").toDouble(), c.value);
        EXPECT_EQ(static_cast<NumericDisplay*>(W(IND))->text().toStdString(), c.text);
    }
    SetCtrlVal(panel, IND, 7.25);
    // No value is set after this, so the shorter text must come from the change of precision
    // alone.
    SetCtrlAttribute(panel, IND, ATTR_PRECISION, 0);
    EXPECT_EQ(static_cast<NumericDisplay*>(W(IND))->text().toStdString(), "7");
}

// Where the ink of `image` differs from its top left pixel (the field's background).
QRect InkBox(const QImage& image, const QRect& inside) {
    // The top left pixel of `inside` sets the background, so the caller must choose an area whose
    // corner carries neither frame nor ink.
    const QRgb background = image.pixel(inside.topLeft());
    // An empty rectangle united with the first ink pixel becomes that pixel, and then grows with
    // each further one. Without ink it stays empty.
    QRect box;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

// Indicators draw their number from glyphs looked up once per font, not through text
// layout: the number must still land where laid-out text would.
TEST_F(PlatformControls, NumberIndicatorsDrawTheirNumberWhereTextWouldBe) {
    struct Case {
        double value;
        int decimals;
        Qt::Alignment alignment;
    };
    // All three horizontal alignments, with a minus sign and decimal points among the numbers,
    // since these differ in width from the digits.
    const Case cases[] = {
        {1683, 0, Qt::AlignRight | Qt::AlignVCenter},
        {-78.217, 3, Qt::AlignRight | Qt::AlignVCenter},
        {0.49, 2, Qt::AlignLeft | Qt::AlignVCenter},
        {1175, 0, Qt::AlignHCenter | Qt::AlignVCenter},
    };
    QFont font;
    font.setPointSize(20);
    font.setBold(true);
    for (const Case& c : cases) {
        NumericDisplay field;
        field.setFont(font);
        field.setDecimals(c.decimals);
        field.setAlignment(c.alignment);
        field.setValue(c.value);
        field.resize(220, 44);
        SCOPED_TRACE(field.text().toStdString());
        // Both images use the same format without alpha, so equal colours compare as equal pixels.
        const QImage drawn = field.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(field.palette().color(QPalette::Base));
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(field.palette().color(QPalette::Text));
        // The field's 220 x 44 less 5 pixels at the left and right and 1 at the top and bottom,
        // which leaves 210 x 42 for the text.
        painter.drawText(QRect(5, 1, 210, 42), static_cast<int>(c.alignment), field.text());
        painter.end();

        // Leaves out 2 pixels on each side, so that the field's frame is not taken for ink: 220 -
        // 4 = 216 and 44 - 4 = 40.
        const QRect inner(2, 2, 216, 40);
        const QRect box = InkBox(drawn, inner), want = InkBox(expected, inner);
        // Without this, a field that draws nothing could match an expected image that is empty
        // too.
        ASSERT_FALSE(box.isEmpty());
        // One pixel of play on each edge allows for rounding between glyph positions and laid-out
        // text.
        EXPECT_LE(std::abs(box.left() - want.left()), 1);
        EXPECT_LE(std::abs(box.right() - want.right()), 1);
        EXPECT_LE(std::abs(box.top() - want.top()), 1);
        EXPECT_LE(std::abs(box.bottom() - want.bottom()), 1);
    }
}

TEST_F(PlatformControls, AttributesRoundTrip) {
    struct Case {
        int control, attribute, value;
    };
    const Case cases[] = {
        {BTN, ATTR_DIMMED, 1},
        {BTN, ATTR_VISIBLE, 0},
        {LBL, ATTR_TEXT_COLOR, 0xFF0000},
        {LBL, ATTR_TEXT_BGCOLOR, 0x008000},
        {BOX, ATTR_FRAME_COLOR, 0xE0E0E0},
        {LBL, ATTR_TEXT_BOLD, 1},
        {LBL, ATTR_TEXT_POINT_SIZE, 14},
        {NUM, ATTR_PRECISION, 3},
        {INNER, ATTR_TOP, 50},
        {INNER, ATTR_LEFT, 500},
        {TXT, ATTR_WIDTH, 77},
        {TXT, ATTR_HEIGHT, 30},
        {STRIP, ATTR_POINTS_PER_SCREEN, 50},
        {STRIP, ATTR_NUM_TRACES, 6},
        {GRAPH, ATTR_PLOT_BGCOLOR, 0x000000},
        {GRAPH, ATTR_XAXIS_VISIBLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.control << " attr " << c.attribute);
        ASSERT_EQ(SetCtrlAttribute(panel, c.control, c.attribute, c.value), 0);
        int v = -1;
        ASSERT_EQ(GetCtrlAttribute(panel, c.control, c.attribute, &v), 0);
        EXPECT_EQ(v, c.value);
    }
    // Dimmed is the reverse of Qt's enabled, so the 1 set above must leave the button disabled.
    EXPECT_FALSE(W(BTN)->isEnabled());
    EXPECT_TRUE(W(BTN)->isHidden());
    // A control inside a group box is placed in panel coordinates.
    int top = 0, left = 0, height = 0, width = 0;
    GetCtrlBoundingRect(panel, INNER, &top, &left, &height, &width);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(left, 500);

    // The new maximum also binds later values set by the program: 80 is held at 50.
    ASSERT_EQ(SetCtrlAttribute(panel, NUM, ATTR_MAX_VALUE, 50.0), 0);
    SetCtrlVal(panel, NUM, 80.0);
    double v = 0;
    GetCtrlVal(panel, NUM, &v);
    EXPECT_DOUBLE_EQ(v, 50.0);

    SetCtrlAttribute(panel, BTN, ATTR_LABEL_TEXT, std::string("STOP"));
    // A button has its label on itself, so the label attribute must change the button's own text.
    EXPECT_EQ(static_cast<QPushButton*>(W(BTN))->text(), "STOP");
    SetCtrlAttribute(panel, GRAPH, ATTR_XNAME, std::string("Pixel"));
    std::string name;
    GetCtrlAttribute(panel, GRAPH, ATTR_XNAME, &name);
    EXPECT_EQ(name, "Pixel");
    EXPECT_TRUE(Taken(0).empty());
}

TEST_F(PlatformControls, TextBoxLines) {
    ResetTextBox(panel, BOX, "first");
    ReplaceTextBoxLine(panel, BOX, 2, "third");
    ReplaceTextBoxLine(panel, BOX, 0, "one");
    std::string text;
    GetCtrlVal(panel, BOX, &text);
    EXPECT_EQ(text, "one\n\nthird");
}

TEST_F(PlatformControls, CloseButtonAsksThePanelCallbackAndLeavesTheWindowOpen) {
    QWidget* root = PanelWidget(panel);
    // `close` returns false because the close is refused. The panel callback is told and has to
    // take the window away itself if it wants to.
    EXPECT_FALSE(root->close());
    EXPECT_TRUE(root->isVisible());
    ASSERT_EQ(RecordedEvents().size(), 1u);
    // Control 0 marks an event of the panel itself.
    EXPECT_EQ(RecordedEvents()[0], (RecordedEvent{panel, 0, EVENT_CLOSE}));
}

TEST_F(PlatformControls, ChildPanelsLiveInTheirParent) {
    const int child =
        LoadPanelFromUiFile(panel, FixtureFile("platform_child.ui"), kFixtureChildRes);
    ASSERT_GT(child, 0);
    EXPECT_EQ(PanelResourceId(child), kFixtureChildRes);
    QWidget* widget = PanelWidget(child);
    EXPECT_EQ(widget->parentWidget(), PanelWidget(panel));
    // Loading does not show a panel; DisplayPanel does.
    EXPECT_TRUE(widget->isHidden());
    // The order is top, then left, the reverse of Qt's x, y.
    SetPanelPos(child, 278, 336);
    DisplayPanel(child);
    int top = 0, left = 0, visible = 0;
    GetPanelAttribute(child, ATTR_PANEL_TOP, &top);
    GetPanelAttribute(child, ATTR_PANEL_LEFT, &left);
    GetPanelAttribute(child, ATTR_PANEL_VISIBLE, &visible);
    EXPECT_EQ(top, 278);
    EXPECT_EQ(left, 336);
    EXPECT_EQ(visible, 1);
    QTest::mouseClick(CtrlWidget(child, CBTN), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(RecordedEvents().size(), 2u);
    // Entry 0 is the mouse-down. The events carry the child's own handle, not that of the parent
    // window.
    EXPECT_EQ(RecordedEvents()[1], (RecordedEvent{child, CBTN, EVENT_COMMIT}));
    RecordedEvents().clear();
    // Discarding the parent takes the child with it.
    DiscardPanel(panel);
    EXPECT_EQ(PanelResourceId(child), UIE_BAD_HANDLE);
    // The old handle is dead, so the panel is loaded again and `panel` names a live one when the
    // test ends.
    panel = LoadPanelFromUiFile(0, FixtureFile("platform_panel.ui"), kFixturePanelRes);
}

// A window draws at most once per frame interval, and a loop that changes controls faster
// asks whether a change made now would be drawn at once: not right after a repaint, but
// once the interval is over. A child panel answers for its window.
TEST_F(PlatformControls, AFrameIsDueOnceTheWindowsIntervalIsOver) {
    const int child =
        LoadPanelFromUiFile(panel, FixtureFile("platform_child.ui"), kFixtureChildRes);
    ASSERT_GT(child, 0);
    DisplayPanel(panel);
    DisplayPanel(child);
    // Two intervals let the painting caused by showing the panels finish and its interval run out.
    QTest::qWait(lt::platform::kFrameIntervalMs * 2);
    ASSERT_EQ(PanelFrameDue(panel), 1) << "nothing drawn for longer than an interval";

    QElapsedTimer sinceRepaint;
    // Started before the change, so the time measured is never shorter than the time since the
    // repaint.
    sinceRepaint.start();
    SetCtrlVal(panel, IND, 1234.5);
    QCoreApplication::processEvents();
    const int due = PanelFrameDue(panel);
    const int childDue = PanelFrameDue(child);
    // On a slow machine the interval may already be over, and a due frame would then be right. The
    // time is read after both answers, so if it is still below the interval, both were given
    // within it.
    if (sinceRepaint.elapsed() < lt::platform::kFrameIntervalMs) {
        EXPECT_EQ(due, 0) << "the window has just drawn";
        EXPECT_EQ(childDue, 0);
    }
    QTest::qWait(lt::platform::kFrameIntervalMs + 5);
    EXPECT_EQ(PanelFrameDue(panel), 1);
    EXPECT_EQ(PanelFrameDue(child), 1);
    EXPECT_EQ(PanelFrameDue(-5), UIE_BAD_HANDLE);
    DiscardPanel(child);
}

TEST_F(PlatformControls, ResourceFileErrorsGiveNegativeHandles) {
    EXPECT_LT(LoadPanel(0, "/nonexistent/panels.uir", 3), 0);
    QTemporaryFile damaged;
    ASSERT_TRUE(damaged.open());
    damaged.write("not a resource file");
    // The file stays open here while LoadPanel opens it by name, so the bytes must be on disk
    // first.
    damaged.flush();
    EXPECT_LT(LoadPanel(0, damaged.fileName().toStdString(), 3), 0);
    EXPECT_LT(LoadPanelFromUiFile(0, FixtureFile("platform_panel.ui"), 91), 0)
        << "wrong resource id";
    EXPECT_LT(LoadPanel(panel + 1000, "x.uir", 3), 0);
}

TEST_F(PlatformControls, TextControlBecomesAComboBoxWithHistory) {
    SetCtrlVal(panel, EDITIp, "10.0.0.1");
    ASSERT_EQ(NewComboBox(panel, EDITIp), 0);
    // Looked up after the call, because a different widget now stands under this id. It must take
    // over the object name and the text of the one before.
    auto* combo = qobject_cast<QComboBox*>(W(EDITIp));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->objectName(), "EDITIp");
    std::string text;
    GetCtrlVal(panel, EDITIp, &text);
    EXPECT_EQ(text, "10.0.0.1");

    ComboBoxAddItem(panel, EDITIp, "192.168.0.2");
    ComboBoxAddItem(panel, EDITIp, "192.168.0.3");
    ComboBoxAddItem(panel, EDITIp, "192.168.0.2");
    // Pushing an entry that is already listed moves it to the front instead of listing it twice.
    ComboBoxPushFront(panel, EDITIp, "192.168.0.3", 10);
    // The limit of 2 counts the new entry: it goes in front, the one pushed before it becomes
    // second, and whatever follows is dropped.
    ComboBoxPushFront(panel, EDITIp, "10.1.1.1", 2);
    EXPECT_EQ(ComboBoxItems(panel, EDITIp), (std::vector<std::string>{"10.1.1.1", "192.168.0.3"}));
    GetCtrlVal(panel, EDITIp, &text);
    EXPECT_EQ(text, "10.0.0.1") << "the list does not change the text";

    SetCtrlAttribute(panel, EDITIp, ATTR_VISIBLE, 0);
    EXPECT_TRUE(combo->isHidden());
    // Shown again first, since a hidden widget cannot take the focus.
    SetCtrlAttribute(panel, EDITIp, ATTR_VISIBLE, 1);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "1.2.3.4");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // The keys go to the line edit inside the combo box, yet the single commit is reported under
    // the id of the control it replaced.
    EXPECT_EQ(Taken(EDITIp), (std::vector<int>{EVENT_COMMIT}));
    ComboBoxClear(panel, EDITIp);
    EXPECT_TRUE(ComboBoxItems(panel, EDITIp).empty());
}

}  // namespace
