// The sub-panel toggles, the controls that follow other controls, and the banner.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <string>
#include <vector>

#include "app/logo.h"
#include "app/startup.h"
#include "app/subpanels.h"
#include "link/link_state.h"
#include "params/dependent_controls.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Starts the program with its start-up panels shown, works the controls and reads the outcome back
// from the panels. One table pairs each sub-panel toggle with its panel, and a shared check walks
// the whole table, so a click is judged by the group and not just by the button clicked. A
// parameterised suite on the same fixture sets rings, calls RefreshDependentControls and compares
// dimming and visibility with a row of expected flags. The other tests look at the help boxes, the
// address field and the banner labels. Panel handles, sensorClass and connection are globals, so
// the tests rely on SetUp having run.
class SubPanels : public AppFixture {
  protected:
    void SetUp() override {
        // Set before the base SetUp, because that is the call the flag has to reach.
        openPortInSetUp = false;
        AppFixture::SetUp();
        // The program's directory holds the logo beside the executable.
        QFile::copy(LT_BINARY_DIR "/logo_zu.bmp",
                    QDir(QString::fromStdString(TempDir())).filePath("logo_zu.bmp"));
        // Has to follow the copy: the logo must be in place when the panels are loaded.
        StartProgram();
        ShowStartupPanels();
    }
};

struct Toggle {
    int control;
    // The address of the global handle, not its value: the table is built before the panels are
    // loaded, and the handles are filled in only then.
    int* panel;
};

// Tests pick rows by index (0 is Para1, 2 is Recorder, 4 is Stats), so changing the order changes
// what they click and expect.
const Toggle kToggles[] = {
    {MAIN_TOGGBTN_Para1, &panelPara1},       {MAIN_TOGGBTN_Para2, &panelPara2},
    {MAIN_TOGGBTN_Recorder, &panelRecorder}, {MAIN_TOGGBTN_Calib, &panelCalib},
    {MAIN_TOGGBTN_Stats, &panelStats},
};

// Button value and panel visibility must agree for each row, so a second toggle left on or an old
// panel left open fails too.
void ExpectOnlyOn(const Toggle& on) {
    for (const Toggle& t : kToggles) {
        const bool expected = t.control == on.control;
        EXPECT_EQ(CtrlInt(panelMain, t.control), expected ? 1 : 0) << t.control;
        EXPECT_EQ(PanelShown(*t.panel), expected) << t.control;
    }
}

TEST_F(SubPanels, StartShowsPara1) {
    ExpectOnlyOn(kToggles[0]);
}

TEST_F(SubPanels, TogglesActAsOneGroupAndKeepThePanelsInPlace) {
    // No step clicks the toggle that is already on, and Para1, on at the start, comes late. Stats
    // comes twice, so a panel that was hidden is also shown again.
    for (const Toggle& t :
         {kToggles[2], kToggles[4], kToggles[1], kToggles[3], kToggles[0], kToggles[4]}) {
        Click(panelMain, t.control);
        ExpectOnlyOn(t);
        int top = 0, left = 0;
        GetPanelAttribute(*t.panel, ATTR_PANEL_TOP, &top);
        GetPanelAttribute(*t.panel, ATTR_PANEL_LEFT, &left);
        EXPECT_EQ(top, 105);
        EXPECT_EQ(left, 8);
    }
}

TEST_F(SubPanels, ClickingTheToggleThatIsOnLeavesItOn) {
    Click(panelMain, MAIN_TOGGBTN_Recorder);
    // Left to itself, a toggle button would go off on the second click and leave the group with
    // none on.
    Click(panelMain, MAIN_TOGGBTN_Recorder);
    ExpectOnlyOn(kToggles[2]);
}

// One row: the ring values set before RefreshDependentControls and what follows.
struct DependentCase {
    // Becomes part of the test's name, so gtest needs it unique and free of spaces and
    // punctuation.
    const char* name;
    int hardwareMode;
    int16_t sensorClass;
    // Decides the result in the sensorClass 3 rows, where the refresh must leave the tolerances as
    // they were.
    bool tolerancesDimmedBefore;
    int powerMode;
    int analogMode;
    int triggerMode;
    bool tolerancesDimmed;
    bool powerDimmed;
    bool analogShown;
    // Stands for two controls at once: the data button is shown exactly when the trigger threshold
    // is not dimmed.
    bool dataShown;
};

class DependentControls : public SubPanels, public ::testing::WithParamInterface<DependentCase> {};

TEST_P(DependentControls, FollowTheirRings) {
    const DependentCase& c = GetParam();
    SetCtrlVal(panelPara1, PARA1_DROPhardware, c.hardwareMode);
    SetCtrlVal(panelPara2, PARA2_DROPpowermode, c.powerMode);
    SetCtrlVal(panelPara1, PARA1_DROPanaMode, c.analogMode);
    SetCtrlVal(panelPara2, PARA2_DROPtrigmode, c.triggerMode);
    for (int control : {PARA1_NEDITToleranceUP, PARA1_NEDITToleranceLO})
        SetCtrlAttribute(panelPara1, control, ATTR_DIMMED, c.tolerancesDimmedBefore ? 1 : 0);
    // Written straight into the global, so a row can choose a class without a sensor being
    // identified.
    sensorClass = c.sensorClass;

    RefreshDependentControls();

    EXPECT_EQ(Dimmed(panelPara1, PARA1_NEDITToleranceUP), c.tolerancesDimmed);
    EXPECT_EQ(Dimmed(panelPara1, PARA1_NEDITToleranceLO), c.tolerancesDimmed);
    EXPECT_EQ(Dimmed(panelPara2, PARA2_SLIDEpower), c.powerDimmed);
    for (int control :
         {MAIN_AnalogIndicator, MAIN_MaxIndicator, MAIN_MinIndicator, MAIN_ButtonReset})
        EXPECT_EQ(Shown(panelMain, control), c.analogShown) << control;
    EXPECT_EQ(Shown(panelMain, MAIN_BTNData), c.dataShown);
    EXPECT_EQ(Dimmed(panelPara2, PARA2_NUMTriggThreshold), !c.dataShown);
}

// In the ButtonOnlyEnables row hardware 2 must enable tolerances that began dimmed, power 1 dims
// the slider, analog 0 hides the indicators and trigger 3 shows the data button. The two class 3
// rows begin with opposite tolerance states and expect each to survive.
INSTANTIATE_TEST_SUITE_P(
    Cases, DependentControls,
    ::testing::Values(
        // name, hw, class, tolDimmedBefore, power, analog, trigger -> tol, power, analog, data
        DependentCase{"PotentiometerEdgeSensor", 1, 1, false, 0, 1, 3, true, false, true, true},
        DependentCase{"ButtonAndPotPeakSensor", 3, 2, false, 1, 0, 2, true, true, false, false},
        DependentCase{"PotentiometerClKeepsEnabled", 1, 3, false, 0, 2, 0, false, false, true,
                      false},
        DependentCase{"PotentiometerClKeepsDimmed", 3, 3, true, 0, 3, 1, true, false, true, false},
        DependentCase{"ButtonOnlyEnables", 2, 1, true, 1, 0, 3, false, true, false, true},
        DependentCase{"NoSensorYet", 1, 0, false, 0, 1, 3, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubPanels, RefreshPutsTheHelpBoxesHomeHiddenAndHidesTheIpField) {
    for (int box : {MAIN_HelpBox1, MAIN_HelpBox2}) {
        // Shown and moved away first, so the checks below cannot pass on the state left by
        // start-up.
        SetCtrlAttribute(panelMain, box, ATTR_VISIBLE, 1);
        SetCtrlAttribute(panelMain, box, ATTR_LEFT, 500);
    }
    SetCtrlAttribute(panelConnect, CONNECT_EDITIpAdress, ATTR_VISIBLE, 1);
    RefreshDependentControls();
    for (int box : {MAIN_HelpBox1, MAIN_HelpBox2}) {
        EXPECT_FALSE(Shown(panelMain, box));
        EXPECT_EQ(Attr(panelMain, box, ATTR_LEFT), 10);
        EXPECT_EQ(Attr(panelMain, box, ATTR_TOP), 110);
    }
    EXPECT_EQ(CtrlText(panelMain, MAIN_HelpBox1), "HELPTEXT1");
    EXPECT_EQ(CtrlText(panelMain, MAIN_HelpBox2), "HELPTEXT2");
    EXPECT_FALSE(Shown(panelConnect, CONNECT_EDITIpAdress));
    EXPECT_EQ(Attr(panelConnect, CONNECT_EDITIpAdress, ATTR_TEXT_BGCOLOR), 0xE0E0E0);
    EXPECT_FALSE(ComboBoxItems(panelConnect, CONNECT_EDITIpAdress).empty()) << "the history stays";
}

// The banner labels created at start-up, by their text.
std::vector<QLabel*> BannerLabels() {
    // The name prefix selects the labels wanted; the rest of the name is the control id, which the
    // banner test parses back.
    std::vector<QLabel*> labels;
    for (QLabel* l : PanelWidget(panelMain)->findChildren<QLabel*>())
        if (l->objectName().startsWith("lt_control_")) labels.push_back(l);
    return labels;
}

QLabel* LabelWithText(const std::string& text) {
    for (QLabel* l : BannerLabels())
        if (l->text().toStdString() == text) return l;
    // Callers must check for null, which means no banner label has exactly this text.
    return nullptr;
}

TEST_F(SubPanels, BannerIsDrawnOnceWithLogoAndLabels) {
    EXPECT_EQ(Attr(panelMain, MAIN_Banner, ATTR_FRAME_COLOR), 0x0080FF);
    auto* logo = qobject_cast<QLabel*>(CtrlWidget(panelMain, MAIN_LogoPicture));
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->pixmap().isNull()) << "logo_zu.bmp from the program's directory";
    EXPECT_EQ(Attr(panelMain, MAIN_LogoPicture, ATTR_LEFT), 300);
    EXPECT_EQ(Attr(panelMain, MAIN_LogoPicture, ATTR_TOP), 10);

    struct Line {
        std::string text;
        int left, top, size;
    };
    const std::vector<Line> programLines = {{"T-VEK-LT-Zazir", 300, 35, 18},
                                            {"Version 3.14", 450, 40, 11}};
    ASSERT_EQ(BannerLabels().size(), 5u) << "three maker lines, name and version";
    for (const Line& line : programLines) {
        QLabel* l = LabelWithText(line.text);
        ASSERT_TRUE(l) << line.text;
        EXPECT_EQ(l->pos(), QPoint(line.left, line.top)) << line.text;
        // For example, "lt_control_12" gives 12, the id through which the text size and colour are
        // read.
        const int id = l->objectName().mid(QString("lt_control_").size()).toInt();
        EXPECT_EQ(Attr(panelMain, id, ATTR_TEXT_POINT_SIZE), line.size) << line.text;
        EXPECT_EQ(Attr(panelMain, id, ATTR_TEXT_COLOR), 0xFFFFFF) << line.text;
        EXPECT_EQ(l->toolTip().toStdString(), "Build: 13/Nov/2013");
    }
    int makerLines = 0;
    // The maker lines are recognised by their left edge at 15; the program lines start at 300 and
    // 450.
    for (QLabel* l : BannerLabels())
        if (l->pos().x() == 15) ++makerLines;
    EXPECT_EQ(makerLines, 3);

    ApplyBranding(2);
    ApplyBranding(1);
    EXPECT_EQ(BannerLabels().size(), 5u) << "drawn once; other variants draw nothing";
}

TEST_F(SubPanels, LogoIsFoundWhateverTheWorkingDirectory) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    // Port and panels go first, so that the logo is loaded afresh while the other directory is
    // current.
    CloseCom(connection.comPort);
    DiscardAllPanels();
    ASSERT_TRUE(LoadAllPanels());
    InitGlobals();
    auto* logo = qobject_cast<QLabel*>(CtrlWidget(panelMain, MAIN_LogoPicture));
    // The working directory belongs to the whole process, so it is put back before the logo
    // checks, which can end the test early.
    QDir::setCurrent(before);
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->pixmap().isNull());
}

}  // namespace
