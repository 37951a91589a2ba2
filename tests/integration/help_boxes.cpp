// Help on right click: which box, where, which text; showing, hiding, and the boxes' own
// clicks. Right clicks go through the controls' own callbacks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <string>

#include "app/startup.h"
#include "app/subpanels.h"
#include "link/identification.h"
#include "panels/help_texts.h"
#include "platform/ui/qt_access.h"
#include "platform/ui/scrolled_panel.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Right-clicks controls on the main panel, the sub-panels and the Connect popup, and compares the
// help box that results with the control it belongs to: its first line, its place, whether it is
// shown. The fixture puts the start-up panels on screen, and its small helpers turn panel
// attributes into Qt points and rectangles for that comparison. A box keeps its state between
// right clicks, so the order of clicks inside a test matters: a click on an open box's control
// closes it. The hover tests send tooltip events instead and have to call InstallHelpOnHover
// first.
class HelpBoxes : public AppFixture {
  protected:
    // gtest calls just this override, so the base set-up has to be called by hand, and before
    // anything that touches the panels.
    void SetUp() override {
        AppFixture::SetUp();
        ShowStartupPanels();
        RefreshHelpBoxes();
        // The window's layout settles (the state line, the device box) before places count.
        QApplication::processEvents();
    }

    static QPoint BoxPos(int panel, int box) {
        return {Attr(panel, box, ATTR_LEFT), Attr(panel, box, ATTR_TOP)};
    }
    // The call fills top, left, height, width, while QRect wants x, y, width, height, hence the
    // changed order in the return.
    static QRect Rect(int panel, int control) {
        int top = 0, left = 0, height = 0, width = 0;
        GetCtrlBoundingRect(panel, control, &top, &left, &height, &width);
        return {left, top, width, height};
    }
    // Added to a control's rectangle on a sub-panel, this gives main-panel coordinates, the ones
    // the main help boxes are placed in.
    static QPoint PanelOffset(int panel) {
        int top = 0, left = 0;
        GetPanelAttribute(panel, ATTR_PANEL_TOP, &top);
        GetPanelAttribute(panel, ATTR_PANEL_LEFT, &left);
        return {left, top};
    }
};

// "A:\nB" gives "A:". For a text without a line break find returns npos, and substr then returns
// the whole text.
std::string FirstLine(int panel, int box) {
    const std::string text = CtrlText(panel, box);
    return text.substr(0, text.find('\n'));
}

// Every control with a help text shows it through its own callback.
struct HelpCase {
    // The address of the handle, not its value: gtest builds the table before a fixture has run
    // its set-up, so the handle is read later, inside the test.
    int* panel;
    int control;
    int box;  // HelpBox1, HelpBox2 (main) or PopupHelpBox (Connect popup)
    // The complete first line, colon included.
    const char* heading;
};

// Each row is a test with a SetUp run of its own. Rows sharing one box in a plain loop would
// toggle it shut on each second click.
class EveryHelp : public HelpBoxes, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(EveryHelp, RightClickShowsTheControlsText) {
    const HelpCase& c = GetParam();
    int* boxPanel = c.box == CONNECT_PopupHelpBox ? &panelConnect : &panelMain;
    // The control's panel must be on screen before a box or a click on it can count as shown; the
    // main panel is up since SetUp.
    if (*c.panel != panelMain) DisplayPanel(*c.panel);
    // Hidden controls (DATA, RESET) take right clicks when shown.
    SetCtrlAttribute(*c.panel, c.control, ATTR_VISIBLE, 1);
    // A control may start dimmed, as the link buttons do without a sensor. The row is about the
    // help text, so that state is taken out of the way.
    SetCtrlAttribute(*c.panel, c.control, ATTR_DIMMED, 0);
    RightClick(*c.panel, c.control);
    // Visibility is checked apart from the heading because a right click that hides a box still
    // changes its text, so the heading alone would not prove that the box is open.
    EXPECT_TRUE(Shown(*boxPanel, c.box));
    EXPECT_EQ(FirstLine(*boxPanel, c.box), c.heading);
}

// The rows carry no names, so gtest numbers them and a row inserted in the middle renumbers those
// after it. PARA1_NEDITToleranceLO is left to its own test below, because its heading depends on
// the firmware. The data graph shares the video graph's heading, and both V-THD controls share
// theirs.
INSTANTIATE_TEST_SUITE_P(
    Controls, EveryHelp,
    ::testing::Values(
        HelpCase{&panelMain, MAIN_BTNRun, MAIN_HelpBox1, "RUN-BUTTON:"},
        HelpCase{&panelMain, MAIN_BTNStop, MAIN_HelpBox1, "STOP-BUTTON:"},
        HelpCase{&panelMain, MAIN_BTNVideo, MAIN_HelpBox1, "VIDEO-BUTTON:"},
        HelpCase{&panelMain, MAIN_BTNData, MAIN_HelpBox1, "DATA-BUTTON:"},
        HelpCase{&panelMain, MAIN_ButtonReset, MAIN_HelpBox1, "RESET-BUTTON:"},
        HelpCase{&panelMain, MAIN_ZoomToggle, MAIN_HelpBox1, "ZOOM-TOGGLE-BUTTON:"},
        HelpCase{&panelMain, MAIN_BTNSend, MAIN_HelpBox1, "SEND-BUTTON:"},
        HelpCase{&panelMain, MAIN_BTNGet, MAIN_HelpBox1, "GET-BUTTON:"},
        HelpCase{&panelMain, MAIN_BTNReport, MAIN_HelpBox1, "REPORT-BUTTON:"},
        HelpCase{&panelMain, MAIN_NEDITEdgeLeft, MAIN_HelpBox1, "E-BEG:"},
        HelpCase{&panelMain, MAIN_NEDITEdgeRight, MAIN_HelpBox1, "E-END:"},
        HelpCase{&panelMain, MAIN_RollGraph, MAIN_HelpBox2, "ROLL-GRAPH-WINDOW:"},
        HelpCase{&panelMain, MAIN_VideoGraph, MAIN_HelpBox2, "VIDEO-GRAPH-WINDOW:"},
        HelpCase{&panelMain, MAIN_DataGraph, MAIN_HelpBox2, "VIDEO-GRAPH-WINDOW:"},
        HelpCase{&panelMain, MAIN_TOGGBTNConnect, MAIN_HelpBox1, "CONNECT-BUTTON:"},
        HelpCase{&panelPara1, PARA1_DROPevalmode, MAIN_HelpBox1, "EVALUATION-MODE:"},
        HelpCase{&panelPara1, PARA1_DROPhardware, MAIN_HelpBox1, "HARDWARE OPERATION-MODE:"},
        HelpCase{&panelPara1, PARA1_DROPpolarity, MAIN_HelpBox1, "POLARITY:"},
        HelpCase{&panelPara1, PARA1_DROPaverage, MAIN_HelpBox2, "AVERAGE:"},
        HelpCase{&panelPara1, PARA1_DROPanaMode, MAIN_HelpBox1, "ANALOG-OUT:"},
        HelpCase{&panelPara1, PARA1_DROPzoomMode, MAIN_HelpBox1, "ZOOM-MODE:"},
        HelpCase{&panelPara1, PARA1_NEDITToleranceUP, MAIN_HelpBox1, "TOLERANCE-HIGH:"},
        HelpCase{&panelPara2, PARA2_DROPtrigmode, MAIN_HelpBox1, "TRIGGER-MODE:"},
        HelpCase{&panelPara2, PARA2_SLIDEpower, MAIN_HelpBox1, "POWER:"},
        HelpCase{&panelPara2, PARA2_SLIDEVideoThreshold, MAIN_HelpBox1, "V-THD:"},
        HelpCase{&panelPara2, PARA2_NUMTriggThreshold, MAIN_HelpBox1, "V-THD:"},
        HelpCase{&panelPara2, PARA2_DROPpowermode, MAIN_HelpBox1, "PMODE:"},
        HelpCase{&panelPara2, PARA2_ButtonTeach, MAIN_HelpBox1, "TEACH-BUTTON:"},
        HelpCase{&panelPara2, PARA2_NEDITTeach, MAIN_HelpBox1, "TEACH-VALUE:"},
        HelpCase{&panelCalib, CALIB_BINSWopmode, MAIN_HelpBox1, "OPERATION-MODE:"},
        HelpCase{&panelConnect, CONNECT_CBTNTryToConnect, CONNECT_PopupHelpBox,
                 "TRY TO CONNECT BUTTON:"},
        HelpCase{&panelConnect, CONNECT_CBTNAcceptComSetting, CONNECT_PopupHelpBox,
                 "ACCEPT COM SETTINGS BUTTON:"},
        HelpCase{&panelConnect, CONNECT_CBTNDiscardComSetting, CONNECT_PopupHelpBox,
                 "DISCARD BUTTON:"}));

TEST_F(HelpBoxes, ASecondRightClickHidesTheBoxWhereverItComesFrom) {
    const QRect run = Rect(panelMain, MAIN_BTNRun);
    RightClick(panelMain, MAIN_BTNRun);
    EXPECT_TRUE(Shown(panelMain, MAIN_HelpBox1));
    // left + width is the first pixel past the control; QRect::right() would be one less. A button
    // at left 100, top 50, width 60 puts the box at (170, 40).
    EXPECT_EQ(BoxPos(panelMain, MAIN_HelpBox1),
              QPoint(run.left() + run.width() + 10, run.top() - 10));
    RightClick(panelMain, MAIN_BTNRun);
    EXPECT_FALSE(Shown(panelMain, MAIN_HelpBox1));

    // The box is closed at this point, so this click opens it again and STOP then finds it open.
    RightClick(panelMain, MAIN_BTNRun);
    const QRect stop = Rect(panelMain, MAIN_BTNStop);
    // The toggle looks at the box, not at the control that opened it: STOP closes the box RUN
    // opened, yet text and place already change to STOP's.
    RightClick(panelMain, MAIN_BTNStop);
    EXPECT_FALSE(Shown(panelMain, MAIN_HelpBox1)) << "hidden by the other control";
    EXPECT_EQ(FirstLine(panelMain, MAIN_HelpBox1), "STOP-BUTTON:") << "with its text";
    EXPECT_EQ(BoxPos(panelMain, MAIN_HelpBox1),
              QPoint(stop.left() + stop.width() + 10, stop.top() - 10));
}

TEST_F(HelpBoxes, HelpBox2IsIndependentOfHelpBox1) {
    RightClick(panelMain, MAIN_BTNRun);
    // This control uses HelpBox2, so the click must open a second box and leave the first one open
    // with its text.
    RightClick(panelPara1, PARA1_DROPaverage);
    EXPECT_TRUE(Shown(panelMain, MAIN_HelpBox1));
    EXPECT_TRUE(Shown(panelMain, MAIN_HelpBox2));
    EXPECT_EQ(FirstLine(panelMain, MAIN_HelpBox1), "RUN-BUTTON:");
    // A sub-panel's control: the box is placed in main-panel coordinates.
    const QRect average = Rect(panelPara1, PARA1_DROPaverage).translated(PanelOffset(panelPara1));
    // With the panel at (200, 300) and the control at (10, 40), 80 wide, the box belongs at (200 +
    // 10 + 80 + 20, 340 - 10) = (310, 330). The gap is 20 here, against 10 for RUN.
    EXPECT_EQ(BoxPos(panelMain, MAIN_HelpBox2),
              QPoint(average.left() + average.width() + 20, average.top() - 10));

    RightClick(panelMain, MAIN_BTNRun);
    EXPECT_FALSE(Shown(panelMain, MAIN_HelpBox1));
    EXPECT_TRUE(Shown(panelMain, MAIN_HelpBox2));
}

TEST_F(HelpBoxes, PlacementRules) {
    // E-END sits low and right in the window: its box stays inside the window's edges.
    const QRect right = Rect(panelMain, MAIN_NEDITEdgeRight);
    RightClick(panelMain, MAIN_NEDITEdgeRight);
    const QRect box = Rect(panelMain, MAIN_HelpBox1);
    const QWidget* room = lt::platform::PanelContent(PanelWidget(panelMain));
    // The largest left edge at which the box still fits: a room 1000 wide and a box 300 wide give
    // 700.
    const int rightmost = room->width() - box.width();
    const int lowest = room->height() - box.height();
    // The wanted place is left of the control by its width plus 100, then capped. With left 900
    // and width 60 that is 740, which a limit of 700 cuts to 700.
    EXPECT_EQ(BoxPos(panelMain, MAIN_HelpBox1),
              QPoint(std::min(right.left() - right.width() - 100, rightmost),
                     std::min(right.top() - 20, lowest)));

    // The roll graph's rectangle is the reference although the click goes to the data graph, which
    // has to be made visible first.
    const QRect roll = Rect(panelMain, MAIN_RollGraph);
    SetCtrlAttribute(panelMain, MAIN_DataGraph, ATTR_VISIBLE, 1);
    RightClick(panelMain, MAIN_DataGraph);
    EXPECT_EQ(BoxPos(panelMain, MAIN_HelpBox2), QPoint(roll.left() + 80, roll.top() + 40))
        << "graph help sits on the roll graph";

    Click(panelMain, MAIN_TOGGBTN_Para2);
    const QRect teach = Rect(panelPara2, PARA2_NEDITTeach).translated(PanelOffset(panelPara2));
    // E-END's click opened this same box, so it may close here. Its place is set either way, which
    // is why the check looks at the position and not at visibility. The 250 counts from the
    // control's left edge, without its width.
    RightClick(panelPara2, PARA2_NEDITTeach);
    EXPECT_EQ(BoxPos(panelMain, MAIN_HelpBox1), QPoint(teach.left() + 250, teach.top() - 10));
}

TEST_F(HelpBoxes, ToleranceHelpFollowsTheFirmware) {
    struct Case {
        uint16_t firmware;
        const char* heading;
    };
    // 302 and 303 lie on either side of the change of heading. The version is written straight
    // into the global, so no sensor is needed; the text is chosen when the click comes.
    for (const Case& c : {Case{302, "TOLERANCE-VALUE:"}, Case{303, "TOLERANCE-LOW:"}}) {
        sensorInfo.firmwareVersion = c.firmware;
        RightClick(panelPara1, PARA1_NEDITToleranceLO);
        EXPECT_TRUE(Shown(panelMain, MAIN_HelpBox1));
        EXPECT_EQ(FirstLine(panelMain, MAIN_HelpBox1), c.heading) << c.firmware;
        // Closes the box again; left open, it would be hidden by the next round's first click and
        // the Shown check would fail.
        RightClick(panelPara1, PARA1_NEDITToleranceLO);
    }
}

TEST_F(HelpBoxes, ClickingABoxHidesIt) {
    struct Case {
        int* panel;
        int control;
        int box;
        Qt::MouseButton button;
    };
    DisplayPanel(panelConnect);
    for (const Case& c :
         {Case{&panelMain, MAIN_BTNRun, MAIN_HelpBox1, Qt::LeftButton},
          Case{&panelMain, MAIN_RollGraph, MAIN_HelpBox2, Qt::RightButton},
          Case{&panelConnect, CONNECT_CBTNTryToConnect, CONNECT_PopupHelpBox, Qt::LeftButton}}) {
        int* boxPanel = c.box == CONNECT_PopupHelpBox ? &panelConnect : &panelMain;
        RightClick(*c.panel, c.control);
        // Stops the test if the box did not open, since the check after the click would otherwise
        // pass on a box that was never shown.
        ASSERT_TRUE(Shown(*boxPanel, c.box));
        // The click goes to the box's own widget, at its centre by default, and either mouse
        // button must close it.
        QTest::mouseClick(CtrlWidget(*boxPanel, c.box), c.button);
        EXPECT_FALSE(Shown(*boxPanel, c.box)) << c.box;
    }
}

TEST_F(HelpBoxes, PopupHelpComesToTheFront) {
    DisplayPanel(panelConnect);
    const QRect discard = Rect(panelConnect, CONNECT_CBTNDiscardComSetting);
    RightClick(panelConnect, CONNECT_CBTNDiscardComSetting);
    // Position 0 is the front of the panel's stacking order, so no control of the popup covers the
    // box.
    EXPECT_EQ(Attr(panelConnect, CONNECT_PopupHelpBox, ATTR_ZPLANE_POSITION), 0);
    EXPECT_EQ(BoxPos(panelConnect, CONNECT_PopupHelpBox),
              QPoint(discard.left() - 200, discard.top() - 65));
}

}  // namespace

// The same help shows while the pointer rests on a control, and Escape closes an open box.
TEST_F(HelpBoxes, HelpShowsOnHoverAndEscapeClosesIt) {
    InstallHelpOnHover();
    QWidget* run = CtrlWidget(panelMain, MAIN_BTNRun);
    // The event is made by hand, so the test need not wait for the pointer to rest. It takes the
    // same point twice, in widget and in screen coordinates.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), run->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(run, &hover);
    EXPECT_TRUE(QToolTip::text().startsWith("RUN-BUTTON:")) << QToolTip::text().toStdString();
    QToolTip::hideText();

    RightClick(panelMain, MAIN_BTNRun);
    RightClick(panelPara1, PARA1_DROPaverage);
    ASSERT_TRUE(Shown(panelMain, MAIN_HelpBox1));
    // The key goes to the RUN button, not to a box: Escape must work without the focus on the
    // help, and one press closes both boxes.
    QTest::keyClick(run, Qt::Key_Escape);
    EXPECT_FALSE(Shown(panelMain, MAIN_HelpBox1));
    EXPECT_FALSE(Shown(panelMain, MAIN_HelpBox2));
}

// Every control of every panel explains itself on hover: its help text where it has one,
// otherwise a tooltip of its own. Only the help boxes and the banner's pieces have none.
TEST_F(HelpBoxes, EveryControlHasATooltipOrAHelpText) {
    struct Control {
        int resource;
        int id;
        const char* name;
    };
// For MAIN and BTNRun this yields {MAIN, MAIN_BTNRun, "MAIN.BTNRun"}; Kind is not used. Both
// macros must stay defined until the array below has been expanded.
#define LT_CONTROL_ENTRY(PANEL, Name, Kind) {PANEL, PANEL##_##Name, #PANEL "." #Name},
#define LT_PANEL_ENTRIES(PANEL, LIST) LIST(LT_CONTROL_ENTRY)
    const Control controls[] = {LT_PANELS(LT_PANEL_ENTRIES)};
#undef LT_PANEL_ENTRIES
#undef LT_CONTROL_ENTRY
    const std::pair<int, int*> handles[] = {{MAIN, &panelMain},       {PARA1, &panelPara1},
                                            {PARA2, &panelPara2},     {RECORDER, &panelRecorder},
                                            {CALIB, &panelCalib},     {STATS, &panelStats},
                                            {CONNECT, &panelConnect}, {REPLAY, &panelReplay}};
    // Held as std::string so that the search compares characters with c.name and not pointers.
    const std::string without[] = {"MAIN.HelpBox1", "MAIN.HelpBox2", "CONNECT.PopupHelpBox",
                                   "MAIN.Banner", "MAIN.LogoPicture"};
    for (const Control& c : controls) {
        if (std::find(std::begin(without), std::end(without), c.name) != std::end(without))
            continue;
        const auto handle = std::find_if(std::begin(handles), std::end(handles),
                                         [&](const auto& h) { return h.first == c.resource; });
        // A panel missing from handles ends the test here, before the end iterator is
        // dereferenced.
        ASSERT_NE(handle, std::end(handles)) << c.name;
        const int panel = *handle->second;
        const QWidget* widget = CtrlWidget(panel, c.id);
        ASSERT_NE(widget, nullptr) << c.name;
        // An empty string stands for "no help text", so the first character decides.
        const bool helpText = *HelpTextOf(panel, c.id) != '\0';
        const bool tooltip = !widget->toolTip().isEmpty();
        // Together with the next check this asks for exactly one of the two.
        EXPECT_TRUE(helpText || tooltip) << c.name << " has neither a tooltip nor a help text";
        EXPECT_FALSE(helpText && tooltip) << c.name << ": the tooltip would hide its help text";
    }
}

// A tooltip of its own shows on hover as Qt shows any tooltip; the help texts keep theirs.
TEST_F(HelpBoxes, HoverShowsATooltipOrTheHelpText) {
    InstallHelpOnHover();
    DisplayPanel(panelConnect);
    const struct {
        int* panel;
        int control;
        const char* begins;
    } cases[] = {
        {&panelConnect, CONNECT_CBTNChangeBaudRate, "Switches the sensor to the baud rate"},
        {&panelConnect, CONNECT_CBTNTryToConnect, "TRY TO CONNECT BUTTON:"},
        {&panelMain, MAIN_RBTEeprom, "SEND and GET use the sensor's EEPROM"},
    };
    for (const auto& c : cases) {
        QWidget* widget = CtrlWidget(*c.panel, c.control);
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &hover);
        EXPECT_TRUE(QToolTip::text().startsWith(c.begins)) << QToolTip::text().toStdString();
        // The tooltip text belongs to the whole application, so it is taken down before the next
        // control is tried.
        QToolTip::hideText();
    }
}

// Near the window's edge a box is moved back inside rather than cut off.
TEST_F(HelpBoxes, BoxesStayInsideASmallWindow) {
    const QWidget* room = lt::platform::PanelContent(PanelWidget(panelMain));
    PanelWidget(panelMain)->resize(room->minimumSizeHint());
    // Lets the layout react to the new size before control and box rectangles are read.
    QApplication::processEvents();
    for (int control : {MAIN_NEDITEdgeRight, MAIN_LineGraph, MAIN_StatusLine}) {
        RightClick(panelMain, control);
        const QRect box = Rect(panelMain, MAIN_HelpBox1);
        // A control that opens no HelpBox1 has nothing to measure, and no box to close either.
        if (!Shown(panelMain, MAIN_HelpBox1)) continue;
        // The room's rectangle starts at (0, 0), so a box pushed past the left or top edge fails
        // too.
        EXPECT_TRUE(room->rect().contains(box)) << control;
        RightClick(panelMain, control);
    }
}
