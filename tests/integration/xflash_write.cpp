// Writing the linearisation table into the X-FLASH of the simulated sensor: the frames,
// the model-400 table, refused files and a sensor that does not answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "link/identification.h"
#include "params/linearisation.h"
#include "platform/graphs/graph_control.h"
#include "platform/termination.h"
#include "platform/ui/qt_access.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

// Plays the user's way through an X-FLASH write against the simulated sensor. The fixture's SetUp
// opens the service, then WriteFrom stores a table in a file, queues the answers to the dialogs
// and runs the button's callback. The tests afterwards compare the frames the sensor received, the
// popups, the status line, the line graph and the global LinearisationTable. They vary the model
// code, the file's content and the faults injected into the sensor's answers.
constexpr uint16_t kXFlashRange = 3000;
const char* const kIncomplete = "Timeout-RS-232... X-FLASH not written completely!";

// File value i of a test table; 0, 1 and 65535 sit at the start.
uint16_t FileValue(int i) {
    switch (i) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 65535;
        default:
            // The cast wraps large values into 16 bits: i = 1771 gives 65538, stored as 2.
            // Neighbouring entries differ, so a word written to the wrong place shows up.
            return static_cast<uint16_t>(i * 37 + 11);
    }
}

// One decimal value per line, ended by CR LF; WithLine ends its lines with LF alone, so both forms
// reach the file reader.
std::string TableFile(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += std::to_string(FileValue(i)) + "\r\n";
    return text;
}

std::vector<uint8_t> Bytes(const lt::sensor::ReceivedFrame& f) {
    return std::vector<uint8_t>(f.bytes.begin(), f.bytes.end());
}

class XFlash : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Start();
        // The table is global and outlives a test, so it is emptied before each one.
        ClearLinearisationTable();
        sensorInfo.xflashRange = kXFlashRange;
        // The service entry opens the write, as the user does.
        SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, 8146.0);
        // Setting the value does not run the control's callback, so the change event is delivered
        // by hand.
        CC_NUMinctime(panelRecorder, RECORDER_TimeIncrementSetting, EVENT_VAL_CHANGED);
    }
    void TearDown() override {
        // The model code is global too; the model-400 test changes it, and later tests must not
        // inherit that.
        modelCode = 37;
        RecorderTest::TearDown();
    }

    // Chooses a file holding `text` in the dialog and presses WRITE X-FLASH.
    void WriteFrom(const std::string& text) {
        const std::string path = TempDir() + "/XF-LINEAR.DAT";
        WriteBytes(path, text);
        // Both answers are queued beforehand because the dialogs open inside WriteXFLASH, first
        // the file selection and then the confirmation.
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
        QueuePopupAnswer({1, ""});  // yes, erase the sensor's table and write
        // Cleared last, so the frame counts in the tests cover this write alone, even when a test
        // writes twice.
        Sensor().clearReceivedFrames();
        // Called directly instead of clicked, so a second write in the same test works although
        // the first one has hidden the button.
        WriteXFLASH(panelCalib, CALIB_WriteXFLASH, EVENT_COMMIT);
    }

    // The x values of the newest plot, empty if there is none. They tell the end mark, which
    // reaches to the X-FLASH range, from a progress bar, which reaches to a word index.
    static std::vector<double> LastPlotX() {
        const int plots = GetNumGraphPlots(panelMain, MAIN_LineGraph);
        std::vector<double> x, y;
        if (plots > 0) GetGraphPlotData(panelMain, MAIN_LineGraph, plots - 1, &x, &y);
        return x;
    }
    static void ExpectServiceClosed() {
        EXPECT_EQ(Attr(panelCalib, CALIB_WriteXFLASH, ATTR_VISIBLE), 0);
        EXPECT_EQ(Attr(panelCalib, CALIB_NUMumSlope, ATTR_DIMMED), 1);
    }
};

// 2048 words at eight per frame make 256 write frames, and the clear frame ahead of them brings
// the total to 257.
TEST_F(XFlash, TheTableGoesOutAsOneClearAndEightWordFramesPageByPage) {
    WriteFrom(TableFile(2048));

    ASSERT_FALSE(PopupLog().empty());
    EXPECT_EQ(PopupLog()[0].title, "T-VEK-LT-Series-Linearisation-File");
    EXPECT_EQ(PopupLog()[0].text, "XF-LINEAR.DAT");
    // Offset binary with 32767 as zero.
    EXPECT_EQ(LinearisationTable[0], 32767);
    EXPECT_EQ(LinearisationTable[1], 32768);
    // 65535 + 32767 = 98302, which wraps in 16 bits to 32766.
    EXPECT_EQ(LinearisationTable[2], 32766);

    const auto& frames = Sensor().receivedFrames();
    ASSERT_EQ(frames.size(), 257u);
    EXPECT_EQ(Bytes(frames[0]), CommandBytes(CMD_XFLASH_CLEAR, 0, std::vector<uint16_t>(15, 0xAA)));
    // Page 3, offset 16: the 33rd + 2nd write frame, table indices 272 to 279; the last
    // twelve bytes stay as the clear frame left them.
    std::vector<uint16_t> payload = {3};
    // Pages hold 256 words and start at 2, so page 3, offset 16 is index (3 - 2) * 256 + 16 = 272.
    // The page number and eight words fill nine of the fifteen payload words.
    for (int i = 272; i < 280; ++i) payload.push_back(LinearisationTable[i]);
    payload.resize(15, 0xAA);
    EXPECT_EQ(Bytes(frames[1 + 32 + 2]), CommandBytes(CMD_XFLASH_WRITE, 16, payload));
    for (size_t n = 1; n < frames.size(); ++n) {
        const auto& b = frames[n].bytes;
        // Each page takes 32 frames. Frame 1 is page 2, offset 0; frame 35 is page 3, offset 16;
        // frame 256 is page 2 + 255 / 32 = 9, offset 8 * 31 = 248. The fields are 16-bit words,
        // high byte first.
        const int page = 2 + static_cast<int>(n - 1) / 32;
        const int offset = 8 * static_cast<int>((n - 1) % 32);
        ASSERT_EQ((b[2] << 8) | b[3], CMD_XFLASH_WRITE) << n;
        ASSERT_EQ((b[4] << 8) | b[5], offset) << n;
        ASSERT_EQ((b[6] << 8) | b[7], page) << n;
    }
    EXPECT_TRUE(std::equal(Sensor().xflash().begin(), Sensor().xflash().end(),
                           std::begin(LinearisationTable)));

    EXPECT_EQ(StatusLine(), "X-FLASH Data successfully written!");
    double shown = 0;
    GetCtrlVal(panelMain, MAIN_MaxIndicator, &shown);
    EXPECT_EQ(shown, 2040.0) << "index of the last frame's first word";
    EXPECT_EQ(GetNumGraphPlots(panelMain, MAIN_LineGraph), 256) << "255 bars and the end mark";
    EXPECT_EQ(LastPlotX(), (std::vector<double>{1.0, kXFlashRange}));
    const QCPRange axis = GraphCtrl(panelMain, MAIN_LineGraph)->xAxis->range();
    EXPECT_EQ(axis.lower, 1.0);
    // The axis ends at the position range, although the end mark is drawn to the X-FLASH range.
    EXPECT_EQ(axis.upper, positionRange);
    ExpectServiceClosed();
}

// From the erase to the last page a termination signal waits (the table would be left
// half written); before and after, nothing is held.
TEST_F(XFlash, TerminationWaitsFromTheEraseToTheLastPage) {
    bool heldDuringPages = false;
    // More than two frames means the clear and at least two write frames are out, so the write is
    // under way. The flag starts as false and therefore also fails the test if this action never
    // runs.
    When([this] { return Sensor().receivedFrames().size() > 2; },
         [&] { heldDuringPages = TerminationHeldText() != nullptr; });
    EXPECT_EQ(TerminationHeldText(), nullptr);
    WriteFrom(TableFile(2048));
    EXPECT_TRUE(heldDuringPages);
    EXPECT_EQ(TerminationHeldText(), nullptr);
    EXPECT_EQ(StatusLine(), "X-FLASH Data successfully written!");
}

TEST_F(XFlash, Model400WritesPagesTwoToFiveAndKeepsTheRestOfTheTable) {
    modelCode = 400;
    // A recognisable filling shows which entries the shorter table leaves alone.
    std::fill(std::begin(LinearisationTable), std::end(LinearisationTable), 7);

    WriteFrom(TableFile(1024));

    const auto& frames = Sensor().receivedFrames();
    ASSERT_EQ(frames.size(), 1u + 128u);
    const auto& last = frames.back().bytes;
    // Frame 128 is the last: page 2 + 127 / 32 = 5, offset 8 * 31 = 248.
    EXPECT_EQ((last[4] << 8) | last[5], 248);
    EXPECT_EQ((last[6] << 8) | last[7], 5);
    // FileValue(1023) is 37862; adding 32767 gives 70629, which wraps to 5093.
    EXPECT_EQ(LinearisationTable[1023], static_cast<uint16_t>(FileValue(1023) + 32767));
    EXPECT_TRUE(std::all_of(LinearisationTable + 1024, std::end(LinearisationTable),
                            [](uint16_t w) { return w == 7; }));
    EXPECT_EQ(StatusLine(), "X-FLASH Data successfully written!");
    EXPECT_EQ(LastPlotX(), (std::vector<double>{1.0, kXFlashRange}));
}

// One unacceptable file. `name` becomes part of the test's name, so it must be unique and hold
// only letters and digits; `reason` is a fragment expected in the message.
struct Refusal {
    const char* name;
    std::string text;
    const char* reason;
};

class XFlashRefusal : public XFlash, public ::testing::WithParamInterface<Refusal> {};

TEST_P(XFlashRefusal, RefusesTheFileAndSendsNothing) {
    // The filling must survive, which proves that a file is checked in full before the table is
    // touched.
    std::fill(std::begin(LinearisationTable), std::end(LinearisationTable), 9);

    WriteFrom(GetParam().text);

    EXPECT_TRUE(Sensor().receivedFrames().empty());
    EXPECT_TRUE(std::all_of(std::begin(LinearisationTable), std::end(LinearisationTable),
                            [](uint16_t w) { return w == 9; }));
    // The file dialog and the refusal, with no question about erasing in between.
    ASSERT_EQ(PopupLog().size(), 2u);
    EXPECT_EQ(PopupLog()[1].kind, "message");
    EXPECT_NE(PopupLog()[1].text.find(GetParam().reason), std::string::npos) << PopupLog()[1].text;
    EXPECT_NE(PopupLog()[1].text.find("Nothing was sent"), std::string::npos);
    EXPECT_EQ(StatusLine(), "Linearisation-File refused - nothing sent!");
    ExpectServiceClosed();
}

std::string WithLine(int line, const std::string& value) {
    std::string text;
    for (int i = 0; i < 2048; ++i) text += (i == line ? value : std::to_string(i)) + "\n";
    return text;
}

// The lengths 2047 and 2049 sit on either side of the accepted 2048, and 65536 is the first value
// too large for a word.
INSTANTIATE_TEST_SUITE_P(
    XFlash, XFlashRefusal,
    ::testing::Values(Refusal{"Empty", "", "holds only 0 values"},
                      Refusal{"TooFew", TableFile(2047), "holds only 2047 values"},
                      Refusal{"TooMany", TableFile(2049), "more than 2048 values"},
                      Refusal{"Negative", WithLine(100, "-1"), "Value 101 (-1) is negative"},
                      Refusal{"NotANumber", WithLine(5, "abc"), "not a number"},
                      Refusal{"AboveRange", WithLine(2047, "65536"),
                              "Value 2048 (65536) is above 65535"},
                      Refusal{"Fraction", WithLine(0, "2.5"), "not a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XFlash, ACancelledDialogSendsNothingAndClosesTheService) {
    QueuePopupAnswer({VAL_NO_FILE_SELECTED, ""});
    WriteXFLASH(panelCalib, CALIB_WriteXFLASH, EVENT_COMMIT);

    EXPECT_TRUE(Sensor().receivedFrames().empty());
    // Only the file dialog appeared; the question about erasing is not reached.
    EXPECT_EQ(PopupLog().size(), 1u);
    ExpectServiceClosed();
}

// A sensor that stops answering after a complete write: the earlier reply to page 9,
// offset 248 is still in replyWords, yet nothing may claim the table was written.
TEST_F(XFlash, ASilentSensorNeverGetsReportedAsWritten) {
    WriteFrom(TableFile(2048));
    ASSERT_EQ(StatusLine(), "X-FLASH Data successfully written!");
    // In real time the time-outs would add up to 257 * 1.5 = 385.5 seconds.
    UseVirtualClock(0.01);  // 257 time-outs of 1.5 s
    Faults().silent = true;

    WriteFrom(TableFile(2048));

    EXPECT_EQ(Sensor().receivedFrames().size(), 257u) << "every frame is sent regardless";
    EXPECT_EQ(StatusLine(), kIncomplete);
    EXPECT_EQ(LastPlotX(), (std::vector<double>{1.0, 2040.0})) << "no end mark";
    ExpectServiceClosed();
}

// The last frame is answered here, so a check of the final reply alone would report success; a
// single missing answer has to be enough to withhold it.
TEST_F(XFlash, AFrameLostOnTheWaySpoilsTheCompletionMessage) {
    Faults().dropEvery = 100;  // every hundredth answer is lost; the last one comes

    WriteFrom(TableFile(2048));

    EXPECT_EQ(Sensor().receivedFrames().size(), 257u);
    EXPECT_EQ(StatusLine(), kIncomplete);
}

TEST_F(XFlash, ShowRangeSetsTheLineGraphToTheXFlashRange) {
    // Something must be on the graph beforehand, or the plot count of 0 below would not show that
    // the callback clears it.
    PlotRectangle(panelMain, MAIN_LineGraph, 1.0, 0.0, 10.0, 1.0, VAL_GREEN, VAL_GREEN);

    ReadXFLASH(panelCalib, CALIB_ReadXFLASH, EVENT_COMMIT);

    EXPECT_EQ(GetNumGraphPlots(panelMain, MAIN_LineGraph), 0);
    const QCPRange axis = GraphCtrl(panelMain, MAIN_LineGraph)->xAxis->range();
    EXPECT_EQ(axis.lower, 1.0);
    EXPECT_EQ(axis.upper, kXFlashRange);
    EXPECT_TRUE(Sensor().receivedFrames().empty());
}

}  // namespace
}  // namespace lt::testing
