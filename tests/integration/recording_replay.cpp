// OPEN RECORDING... on the real panels: a record file replayed over the time its header
// gives or over the row number, and files that are no record file refused with the line
// that does not fit, the file left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "recorder/record_format.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/integration/replay_support.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {
namespace {

// Writes record files into the temporary directory, opens them through the OPEN RECORDING...
// buttons and reads back the replay graph, the statistics fields and the popup log. RecordText
// supplies a well-formed file whose M-VALUE in row i is 500 + 7 * i, so the expected points and
// mean can be worked out by hand. The refusal test damages one such text in one place at a time
// and expects the popup to name the first line that does not fit. Open queues the file dialog's
// answer before it clicks, since the dialog comes up during the click.
std::string RecordText(int mode, double increment, int rows) {
    RecordHeader h;
    h.date = "01-03-2027";
    h.time = "21:00:00";
    h.timeIncrement = increment;
    h.sampleCount = static_cast<uint16_t>(rows);
    h.umSlope = 12.5f;
    h.rs232Mode = mode;
    std::string text = RecordHeaderText(h);
    for (int i = 0; i < rows; ++i) {
        // Row 1 gives 507, 504, 510, 2 and 6084, which is the literal row the refusal test looks
        // up and cuts short; a change to these formulas has to be made there too.
        const auto value = static_cast<uint16_t>(500 + 7 * i);
        text += RecordRowText(value, value - 3, value + 3, 2, value * 12);
    }
    return text;
}

// Binary mode keeps the CR LF line ends as they are on disk, so the comparison covers every byte.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordingReplay : public AppFixture {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = TempDir() + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // OPEN RECORDING... on the sub-panel of `toggle`, the file dialog answering `path`.
    static void Open(int toggle, const std::string& path) {
        Click(panelMain, toggle);
        // Clearing after the toggle leaves in the log just what the button raises, which lets the
        // tests count popups and address them by index.
        ClearPopups();
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
        if (toggle == MAIN_TOGGBTN_Stats)
            Click(panelStats, STATS_BTNOpenRecording);
        else
            Click(panelRecorder, RECORDER_BTNOpenRecording);
    }
};

// Only a recording the PC asked for sample by sample (mode 0, increment above 0) keeps the
// header's increment between its rows; the others are drawn over the row number.
TEST_F(RecordingReplay, TheTimeAxisFollowsHowTheRowsCame) {
    struct Case {
        const char* name;
        int mode;
        double increment;
        bool timed;
    };
    const Case cases[] = {
        {"PC request every 0.05 s", 0, 0.05, true},
        {"PC request as fast as the line", 0, 0.0, false},
        {"external trigger (increment 0 in the header)", 1, 0.0, false},
        {"sensor output, the panel's increment in the header", 3, 0.05, false},
        {"continuous", 2, 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("REPLAY.DAT", RecordText(c.mode, c.increment, 4));
        Open(MAIN_TOGGBTN_Recorder, path);
        ASSERT_TRUE(PanelShown(panelReplay));
        std::vector<double> y;
        const std::vector<double> x = ReplayedPoints(&y);
        ASSERT_EQ(x.size(), 4u);
        for (size_t i = 0; i < x.size(); ++i) {
            // The first row stands one step after zero: 0.05, 0.10, 0.15, 0.20 for the timed case,
            // 1, 2, 3, 4 for the others.
            EXPECT_DOUBLE_EQ(x[i], c.timed ? (i + 1) * c.increment : i + 1.0) << i;
            EXPECT_EQ(y[i], 500 + 7 * i) << i;
        }
        // Both sides are truth values: the axis name has to begin with "row number" exactly when
        // the case is not timed.
        EXPECT_EQ(ReplayTimeAxis().find("row number") == 0, !c.timed) << ReplayTimeAxis();
        // The file's figures are in the statistics view, shown.
        EXPECT_TRUE(PanelShown(panelStats));
        EXPECT_EQ(CtrlText(panelStats, STATS_StatSource), "RECORDING: REPLAY.DAT");
        // The four rows are 500, 507, 514 and 521; their sum 2042 divided by 4 gives 510.5.
        EXPECT_EQ(CtrlText(panelStats, STATS_StatMeanPx), "510.500");
        EXPECT_TRUE(PopupLog().size() == 1 && PopupLog()[0].kind == "file");
    }
}

// The statistics view's button is the same action.
TEST_F(RecordingReplay, TheStatisticsViewOpensTheSameWay) {
    const std::string path = Write("TWO.DAT", RecordText(0, 0.5, 2));
    Open(MAIN_TOGGBTN_Stats, path);
    ASSERT_TRUE(PanelShown(panelReplay));
    std::vector<double> y;
    // This call also fills y, so it has to come before the check of the y values.
    EXPECT_EQ(ReplayedPoints(&y), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(y, (std::vector<double>{500, 507}));
    EXPECT_EQ(CtrlText(panelStats, STATS_StatSource), "RECORDING: TWO.DAT");
    EXPECT_NE(CtrlText(panelReplay, REPLAY_ReplaySource).find("TWO.DAT: 2 rows"),
              std::string::npos);
}

TEST_F(RecordingReplay, NoRecordFileIsRefusedWithItsFirstBadLine) {
    const std::string good = RecordText(0, 0.1, 3);
    // Works on a copy, so `good` stays whole for the next case. `what` must occur in it: otherwise
    // find gives npos and replace throws std::out_of_range.
    const auto replaced = [&](const std::string& what, const std::string& by) {
        std::string text = good;
        return text.replace(text.find(what), what.size(), by);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;  // after "line "
    };
    const Case cases[] = {
        {"empty", "", "1 must hold \"Date:\" and a text, the file is empty."},
        {"a parameter file", "[PARA0]\r\nTeach=500\r\n",
         "1 must hold \"Date:\" and a text, it reads \"[PARA0]\"."},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "1 must hold \"Date:\" and a text, it reads \"?PNG\"."},
        {"a CSV written from a recording", "time [s],M-VALUE,E-LEFT\r\n0.1,500,497\r\n",
         "1 must hold \"Date:\" and a text, it reads \"time [s],M-VALUE,E-LEFT\"."},
        {"increment is no number", replaced("[s]:\t0.1", "[s]:\tfast"),
         "3 must hold \"Time-Increment[s]:\" and a number, it reads \"Time-Increment[s]: "
         "fast\"."},
        {"header cut short", good.substr(0, good.find("Offset")),
         "5 must hold \"Offset-Value [\xC2\xB5m]:\" and a number, the file ends before it."},
        {"unknown columns", replaced("M-VALUE\tE-LEFT", "VALUE\tE-LEFT"),
         "7 must hold the column names of a recording, it reads \"VALUE E-LEFT E-RIGHT EDGES "
         "M-VAL[\xC2\xB5m]\"."},
        {"a row of four values", replaced("507\t504\t510\t2\t6084", "507\t504\t510\t2"),
         "9 must hold five whole numbers separated by TABs, it reads \"507 504 510 2\"."},
        {"text in the last row", good + "1\t2\t3\tfour\t5\r\n",
         "11 must hold five whole numbers separated by TABs, it reads \"1 2 3 four 5\"."},
        {"a long line", good + std::string(200, 'x') + "\r\n",
         "11 must hold five whole numbers separated by TABs, it reads \"" + std::string(60, 'x') +
             "...\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("BAD.DAT", c.bytes);
        // Taken before the open; together with the byte comparison it shows that the file was not
        // even rewritten with the same content.
        const auto written = std::filesystem::last_write_time(path);
        Open(MAIN_TOGGBTN_Recorder, path);

        // The file dialog is entry 0 and the refusal entry 1; the ASSERT also guards the indexing
        // below.
        ASSERT_EQ(PopupLog().size(), 2u);
        EXPECT_EQ(PopupLog()[1].kind, "message");
        EXPECT_EQ(PopupLog()[1].title, "ATTENTION!");
        EXPECT_EQ(PopupLog()[1].text,
                  "Cannot open the recording:\n" + path + " is no record file: line " + c.message);
        EXPECT_EQ(Bytes(path), c.bytes);
        EXPECT_EQ(std::filesystem::last_write_time(path), written);
        EXPECT_FALSE(PanelShown(panelReplay));
        EXPECT_FALSE(PanelShown(panelStats));
    }
}

}  // namespace
}  // namespace lt::testing
