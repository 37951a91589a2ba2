// Recordings against the simulated sensor: the file byte for byte, the RS-232 modes,
// the sample count, the time-out, the stop button and write failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "display/gui.h"
#include "params/parameter_set.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

using lt::sensor::SensorConfig;

// As an unsigned 32-bit value this is 0xFFFE7960, so a calibrated value near it prints as about
// four thousand million unless it is read back as signed.
constexpr int32_t kNegativeOffset = -100000;

// A sensor whose calibrated values all have the top bit set: um-Offset far below zero.
SensorConfig NegativeOffsetSensor() {
    // The 32-bit offset is split over two 16-bit words, low word first: -100000 becomes 0x7960 in
    // word 13 and 0xFFFE in word 14. The cast to unsigned comes before the shift, so the upper
    // half is moved down without dragging the sign along.
    SensorConfig config = SensorConfig::Standard();
    const auto offset = static_cast<uint32_t>(kNegativeOffset);
    config.para1[11] = 1024;
    config.para1[12] = 0;
    config.para1[13] = static_cast<uint16_t>(offset & 0xFFFF);
    config.para1[14] = static_cast<uint16_t>(offset >> 16);
    return config;
}

// The row the sensor's answer to a frame at `time` gives, worked out on a second
// sensor of the same configuration.
std::string ExpectedRow(lt::sensor::SensorModel& probe, double time) {
    // The measurement is worked out from the time alone here, so the caller must pass the time at
    // which the real sensor got the request, in request order. The calibrated value is cast to a
    // signed type because the file is expected to show negative numbers.
    const lt::sensor::Measurement m = probe.measure(time);
    return std::to_string(m.value) + "\t" + std::to_string(m.leftEdge) + "\t" +
           std::to_string(m.rightEdge) + "\t" + std::to_string(m.edgeCount) + "\t" +
           std::to_string(static_cast<int32_t>(m.calibrated)) + "\r\n";
}

// Gives the six value lines of the header; the column line is added by the caller because it
// depends on the mode. The values come in as finished text, so the number format is checked too,
// such as "0.1" and not "0.100". The micro sign is the single byte B5, and the escape ends there
// because the following m is no hex digit.
std::string HeaderLines(const std::string& increment, const std::string& count,
                        const std::string& offset, const std::string& slope) {
    return std::string("Date:\t06-15-2024\r\n") + "Time:\t13:45:10\r\n" + "Time-Increment[s]:\t" +
           increment + "\r\n" + "Number of Samples:\t" + count + "\r\n" +
           "Offset-Value [\xB5m]:\t" + offset + "\r\n" + "Slope-Value [\xB5m/pixel]:\t" + slope +
           "\r\n";
}

// The expected file is the six lines of HeaderLines, this line, then the rows; RowCount's seven
// header lines include it.
const std::string kColumnsMode0 = "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\tM-VAL[\xB5m]\r\n";

// Counts line ends, so a file with 17 of them has 10 rows. The result is unsigned: the file must
// hold its whole header, since fewer than seven line ends wrap round to a huge number instead of
// going below zero.
size_t RowCount(const std::string& file) {
    size_t lines = 0;
    for (char c : file) lines += c == '\n';
    return lines - 7;  // the header has seven lines
}

class Recording : public RecorderTest {};

// The checks rely on PressStart returning only when the recording has ended. The expected file is
// then rebuilt from the frames the sensor logged: each logged time is fed to a second sensor
// model, and the resulting rows must equal the file.
TEST_F(Recording, TenSamplesInMode0GiveTheExpectedFileByteForByte) {
    const SensorConfig config = NegativeOffsetSensor();
    Start(config);
    // The expected header takes its slope and offset from these program parameters: 1536 / 1024
    // gives the "1.5", and the offset appears as "-100000".
    parameterSet.std1.umSlope = 1536;  // 1.5 um per position
    parameterSet.std1.umOffset = kNegativeOffset;
    SetSampling(0, 0.1, 10);

    PressStart();

    const auto requests = FramesOf(CMD_RECORDER_SAMPLE);
    // An assertion that ends the test, because with another number of requests the file comparison
    // below would only bury the real cause.
    ASSERT_EQ(requests.size(), 10u);
    lt::sensor::SensorModel probe(config);
    std::string expected = HeaderLines("0.1", "10", "-100000", "1.5") + kColumnsMode0;
    // Done after the recording, since it fills the shared replyWords; their first 15 words are the
    // payload every request is compared with.
    PackParameterBlock(0);
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& f = requests[i];
        EXPECT_EQ(std::vector<uint8_t>(f.bytes.begin(), f.bytes.end()),
                  CommandBytes(CMD_RECORDER_SAMPLE, 0,
                               std::vector<uint16_t>(replyWords, replyWords + 15)))
            << "request " << i << " carries PARA0";
        // One request per increment, begun on time, none made up.
        if (i > 0) {
            EXPECT_NEAR(f.time - requests[i - 1].time, 0.1, 0.01) << "request " << i;
        }
        expected += ExpectedRow(probe, f.time);
    }
    EXPECT_EQ(ReadBytes(RecordFile()), expected);
    // Makes sure the byte comparison really covered the signed case; with positive values a wrong
    // signed conversion would go unnoticed.
    EXPECT_LT(static_cast<int32_t>(calibratedValue), 0) << "rows above hold negative values";

    EXPECT_EQ(SamplesTaken(), 10);
    EXPECT_EQ(stopRequest, kRecordCompleted);
    EXPECT_EQ(RecorderStatus(), "DATA-RECORDER COMPLETED!");
    EXPECT_EQ(Attr(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BGCOLOR), 0xE0E0E0);
    EXPECT_EQ(Attr(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_COLOR), 0x0000FF);
    EXPECT_EQ(Attr(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BOLD), 0);
    EXPECT_EQ(StatusLine(), "Data-Recorder completed successfully!");
    EXPECT_EQ(Text(panelRecorder, RECORDER_StartDateIndicator), kRecordDate);
    EXPECT_EQ(Text(panelRecorder, RECORDER_StartTimeIndicator), kRecordTime);
    for (int control : {MAIN_BTNRun, MAIN_BTNVideo})
        EXPECT_EQ(Attr(panelMain, control, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelPara2, PARA2_ButtonTeach, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED), 0);
}

// PressStart blocks until the recording ends, so the state in between has to be collected by an
// action that runs inside it. The action only stores what it sees, and the checks follow
// afterwards.
TEST_F(Recording, WhileRecordingTheMeasuringButtonsAreDimmedAndProgressShows) {
    Start();
    SetSampling(0, 0.5, 10);
    struct Seen {
        // The starting values are ones the checks reject: if the action never ran, the dimmed sum
        // would be 0 instead of 4 and the days -1 instead of 0.
        int run = 0, video = 0, teach = 0, start = 0, days = -1, seconds = -1;
        std::string status, box;
    } seen;
    WhenSamplesTaken(5, [&seen] {
        seen.run = Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED);
        seen.video = Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED);
        seen.teach = Attr(panelPara2, PARA2_ButtonTeach, ATTR_DIMMED);
        seen.start = Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED);
        GetCtrlVal(panelRecorder, RECORDER_DurationSeconds, &seen.seconds);
        GetCtrlVal(panelRecorder, RECORDER_DurationDays, &seen.days);
        seen.status = StatusLine();
        seen.box = RecorderStatus();
    });

    PressStart();

    EXPECT_EQ(seen.run + seen.video + seen.teach + seen.start, 4);
    EXPECT_EQ(Attr(panelMain, MAIN_BTNData, ATTR_DIMMED), 0) << "DATA stays usable";
    EXPECT_EQ(seen.status, "Data-Recorder active!   Sample: 5");
    EXPECT_EQ(seen.box, "APPEND TO DATA-FILE...");
    EXPECT_EQ(seen.days, 0);
    EXPECT_EQ(seen.seconds, 2) << "five samples at 0.5 s: 2.5 s, truncated";
}

// The main panel's STOP ends a recording as well; RUN and VIDEO come back only once the
// recording is over, so that no mode starts inside the recorder's exchange.
TEST_F(Recording, MainStopEndsTheRecordingBeforeTheModesComeBack) {
    Start();
    SetSampling(0, 0.5, 10);
    int runDimmed = 0, videoDimmed = 0;
    // The dimming is read right after STOP, in the same action, while the recorder's loop is still
    // further up the call stack. Both buttons must still be dimmed here and usable only after
    // PressStart has returned.
    WhenSamplesTaken(2, [&] {
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
        runDimmed = Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED);
        videoDimmed = Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED);
    });
    PressStart();
    EXPECT_EQ(runDimmed, 1);
    EXPECT_EQ(videoDimmed, 1);
    EXPECT_EQ(stopRequest, kRecordStopped);
    EXPECT_EQ(Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED), 0);
}

// The file being written and its mode cannot be changed while the rows go in (a file
// chosen meanwhile would be deleted under them); afterwards the mode's dimming is back.
TEST_F(Recording, TheFileAndModeStayWhileRecording) {
    Start();
    // Four samples with the look at the second: the recording is surely still running then, and it
    // ends by its own count without a stop.
    SetSampling(0, 0.5, 4);
    int fileDimmed = 0, modeDimmed = 0;
    WhenSamplesTaken(2, [&] {
        fileDimmed = Attr(panelRecorder, RECORDER_PICBTNrecfile, ATTR_DIMMED);
        modeDimmed = Attr(panelRecorder, RECORDER_DROPrs232mode, ATTR_DIMMED);
    });
    PressStart();
    EXPECT_EQ(fileDimmed, 1);
    EXPECT_EQ(modeDimmed, 1);
    EXPECT_EQ(Attr(panelRecorder, RECORDER_PICBTNrecfile, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelRecorder, RECORDER_DROPrs232mode, ATTR_DIMMED), 0);
}

// One count and increment as set on the panel, with the number of rows the file must end up with.
struct CountCase {
    int count;
    double increment;
    size_t rows;
};

class SampleCount : public RecorderTest, public ::testing::WithParamInterface<CountCase> {};

// A count of 0 ends at the first pass (a row only when the increment is 0 and a reply
// comes); a count above 32000 still ends at 32000 rows.
TEST_P(SampleCount, EndsTheRecordingWithTheCompletedDisplay) {
    const CountCase c = GetParam();
    SensorConfig config = SensorConfig::Standard();
    config.baud = 115200;  // a fast line keeps the long case short
    Start(config);
    UseVirtualClock(0.002);
    // The sensor's speed was changed in its configuration, so the program's port is closed and
    // opened again to talk to it at that speed. Without a working port the row counts would mean
    // nothing, hence the assertion.
    CloseCom(connection.comPort);
    ASSERT_EQ(OpenSensorPort(connection.comPort, 4), 0);
    SetSampling(0, c.increment, c.count);

    PressStart();

    const std::string file = ReadBytes(RecordFile());
    EXPECT_EQ(RowCount(file), c.rows);
    // The header keeps the count as it was set: the long case writes 40000 there although only
    // 32000 rows follow.
    EXPECT_NE(file.find("Number of Samples:\t" + std::to_string(c.count) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(stopRequest, kRecordCompleted);
    EXPECT_EQ(RecorderStatus(), "DATA-RECORDER COMPLETED!");
}

// With count 0 and increment 0.1 no sample is due yet at the first pass, so no row is written;
// with increment 0 one is due at once and its row still gets in. The third case goes past the
// upper limit.
INSTANTIATE_TEST_SUITE_P(Recording, SampleCount,
                         ::testing::Values(CountCase{0, 0.1, 0}, CountCase{0, 0.0, 1},
                                           CountCase{40000, 0.0, 32000}));

TEST_F(Recording, Mode1RecordsTheTriggeredFramesWithItsOwnHeaderValues) {
    SensorConfig config = SensorConfig::Standard();
    config.para1[1] = 1;  // the sensor sends a frame on every external trigger
    config.triggerPeriod = 0.1;
    Start(config);
    SendDummyFrame(connection.comPort);  // the sensor streams once it has heard from the PC
    SetSampling(1, 0.5, 7);              // neither is used in mode 1
    // Nothing else ends this recording early: the set count of 7 is ignored, so twelve rows prove
    // that and the stop must come from here.
    WhenSamplesTaken(12, PressStop);

    PressStart();

    const std::string file = ReadBytes(RecordFile());
    // Cutting at the column line leaves the six value lines. They must show 0 and 32000 in place
    // of the 0.5 and 7 set on the panel.
    EXPECT_EQ(file.substr(0, file.find("M-VALUE")), HeaderLines("0", "32000", "32767", "1"));
    EXPECT_EQ(RowCount(file), 12u) << "one row per triggered frame, beyond the set count";
    EXPECT_TRUE(FramesOf(CMD_RECORDER_SAMPLE).empty()) << "the PC asks for nothing";
    EXPECT_EQ(stopRequest, kRecordStopped);
    EXPECT_EQ(RecorderStatus(), "DATA-RECORDER STOPPED!");
    EXPECT_EQ(Attr(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BGCOLOR), 0xFF0000);
    EXPECT_EQ(StatusLine(), "Data-Recorder stopped! 12 rows in the data-file.");
}

// Modes 2 and 3 run on the sensor's frames too, but their header keeps the settings;
// mode 3 names three columns and still writes five values a row.
struct StreamCase {
    int mode;
    // The whole column line with its line end, so that a further column would not match.
    const char* columns;
    const char* boxWhileRecording;
    bool rows;  // the sensor sends frames in this mode
};

class StreamMode : public RecorderTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamMode, WritesItsColumnNamesAndFiveValuesARow) {
    const StreamCase c = GetParam();
    SensorConfig config = SensorConfig::Standard();
    config.para1[1] = static_cast<uint16_t>(c.mode);
    config.streamPeriod = 0.05;
    Start(config);
    SendDummyFrame(connection.comPort);
    SetSampling(c.mode, 0.5, 7);
    std::string box;
    // The stop goes by time and not by rows, because mode 2 yields none and waiting for samples
    // would run into the one-minute limit. At one frame every 0.05 s, 0.26 s leaves room for about
    // five.
    const double stopAt = Timer() + 0.26;
    When([stopAt] { return Timer() > stopAt; },
         [&box] {
             // The text has to be read before the stop, which replaces it.
             box = RecorderStatus();
             PressStop();
         });

    PressStart();

    const std::string file = ReadBytes(RecordFile());
    // This checks the column line as well: if it is not found, the cut returns the whole file and
    // the comparison fails.
    EXPECT_EQ(file.substr(0, file.find(c.columns)), HeaderLines("0.5", "7", "32767", "1"));
    EXPECT_EQ(RowCount(file) > 0, c.rows);
    if (c.rows) {
        // The search starts one character before the final line end, so it finds the end of the
        // line before; one further on the last row begins. Four tabs then mean five values.
        const std::string lastRow = file.substr(file.rfind('\n', file.size() - 2) + 1);
        EXPECT_EQ(std::count(lastRow.begin(), lastRow.end(), '\t'), 4) << lastRow;
    }
    EXPECT_EQ(box, c.boxWhileRecording);
}

INSTANTIATE_TEST_SUITE_P(Recording, StreamMode,
                         ::testing::Values(StreamCase{2, "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\r\n",
                                                      "DATA-RECORDING NOT POSSIBLE!", false},
                                           StreamCase{3, "M-VAL[\xB5m]\tM-VALUE\tEDGES\r\n",
                                                      "APPEND TO DATA-FILE...", true}));

TEST_F(Recording, ASilentSensorEndsWithTheTimeOutAndKeepsTheRows) {
    Start();
    // Four requests are answered and the fifth is not, which gives the 4 rows and 5 requests
    // expected below.
    Faults().silentAfterFrames = 4;
    SetSampling(0, 0.1, 100);

    PressStart();

    EXPECT_EQ(RowCount(ReadBytes(RecordFile())), 4u);
    EXPECT_EQ(FramesOf(CMD_RECORDER_SAMPLE).size(), 5u) << "the fifth request went unanswered";
    EXPECT_EQ(stopRequest, kRecordTimeout);
    EXPECT_EQ(RecorderStatus(), "DATA-REC. ERROR - TIMEOUT!");
    EXPECT_EQ(Attr(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BGCOLOR), 0xFF0000);
    EXPECT_EQ(StatusLine(), "Data-Recorder error - rs232 timeout! 4 rows in the data-file.");
    EXPECT_EQ(Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED), 0);
}

TEST_F(Recording, RepliesOfAnotherKindAreNotRecorded) {
    Start();
    Faults().wrongKind = true;
    SetSampling(0, 0.1, 5);
    // No row ever counts towards the 5 samples, so the recording needs a stop by time. Requests
    // fall due at 0.1, 0.2 and so on up to 1.0 s; the extra 0.05 s lets the tenth go out first.
    const double stopAt = Timer() + 1.05;
    When([stopAt] { return Timer() > stopAt; }, PressStop);

    PressStart();

    EXPECT_EQ(RowCount(ReadBytes(RecordFile())), 0u);
    EXPECT_GE(FramesOf(CMD_RECORDER_SAMPLE).size(), 10u) << "every period asks again";
    EXPECT_EQ(stopRequest, kRecordStopped);
}

// The file disappears under the recording: a directory where it was (opening fails),
// or a device that is full (writing fails).
struct WriteFailure {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything; the path
    // comes in as the argument.
    void (*replace)(const std::string& path);
};

class RecordWriteFailure : public RecorderTest,
                           public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(RecordWriteFailure, StopsAtTheFirstFailedRowWithAnErrorAndKeepsTheRowsWritten) {
    Start();
    SetSampling(0, 0.1, 50);
    const std::string kept = TempDir() + "/kept.dat";
    const auto replace = GetParam().replace;
    // The file with three rows is moved aside and an unwritable one put in its place. This works
    // because the recorder opens the path anew for its rows: a handle kept open would follow the
    // moved file and go on writing there.
    WhenSamplesTaken(3, [this, kept, replace] {
        std::filesystem::rename(RecordFile(), kept);
        replace(RecordFile());
    });

    PressStart();

    const std::string rows = ReadBytes(kept);
    EXPECT_EQ(RowCount(rows), 3u);
    // The fourth sample was requested and answered, but its row could not be written, so it must
    // not be counted.
    EXPECT_EQ(SamplesTaken(), 3);
    EXPECT_EQ(FramesOf(CMD_RECORDER_SAMPLE).size(), 4u) << "no request after the failed row";
    EXPECT_EQ(stopRequest, kRecordWriteError);
    EXPECT_EQ(RecorderStatus(), "DATA-REC. ERROR - FILE WRITE!");
    EXPECT_EQ(Attr(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BGCOLOR), 0xFF0000);
    EXPECT_EQ(StatusLine(), "Data-Recorder error - cannot write the data-file!");
    EXPECT_EQ(Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED), 0);
}

INSTANTIATE_TEST_SUITE_P(Recording, RecordWriteFailure,
                         ::testing::Values(WriteFailure{"DirectoryInItsPlace",
                                                        [](const std::string& p) {
                                                            std::filesystem::create_directory(p);
                                                        }},
                                           WriteFailure{"FullDevice",
                                                        [](const std::string& p) {
                                                            // /dev/full opens normally and then refuses each
                                                            // write with "no space left", which reaches the
                                                            // failure after opening. A failed assertion here
                                                            // leaves only this lambda, not the test that called
                                                            // it.
                                                            ASSERT_EQ(
                                                                symlink("/dev/full", p.c_str()), 0);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lt::testing
