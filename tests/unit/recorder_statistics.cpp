// A record file's figures against pandas reading the same file, and record texts that are
// no record file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "recorder/record_statistics.h"
#include "tests/support/ini_temp_dir.h"
#include "tests/support/pandas_figures.h"

namespace lt::testing {
namespace {

// RecordText builds a complete record file in memory from RecordHeaderText and RecordRowText, and
// both tests start from it. One writes it to disk and compares the figures of LoadRecordStatistics
// with those pandas gets from the same file. The other damages the text in one place at a time and
// checks which line ParseRecordText reports. The rows follow from their index alone, so each run
// sees the same data.
std::string RecordText(int rows, int mode) {
    RecordHeader h;
    h.date = "01-03-2027";
    h.time = "20:00:00";
    h.timeIncrement = 0.05;
    h.sampleCount = static_cast<uint16_t>(rows);
    h.umOffset = 250000;
    h.umSlope = 12.5f;
    h.rs232Mode = mode;
    std::string text = RecordHeaderText(h);
    for (int i = 0; i < rows; ++i) {
        // Rows 5, 18, 31 and so on have no object and hold value 0 with no edges, which makes 115
        // of 1500 rows.
        const bool found = i % 13 != 5;
        const auto value = static_cast<uint16_t>(found ? 2000 + (i * 7919) % 601 : 0);
        // The last column multiplies before it divides, to keep the half in 12.5. Row 1 has value
        // 2000 + 7919 % 601 = 2106, so it gets 250000 + 26325 - 1 = 276324.
        text += RecordRowText(value, value - 3, value + 3, found ? 2 : 0,
                              250000 + value * 12500 / 1000 - (i % 3));
    }
    return text;
}

void ExpectNear(double got, double want, const char* what) {
    EXPECT_LE(std::fabs(got - want), 1e-9 * std::fabs(want)) << what << " " << got << " " << want;
}

TEST(RecordStatistics, FiguresAgreeWithPandas) {
    IniTempDir dir;
    const std::string path = dir.File("RECORD.DAT");
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << RecordText(1500, 0);
    stats::Statistics positions(1.0), millimetres(0.001);
    std::string error;
    ASSERT_EQ(LoadRecordStatistics(path, &positions, &millimetres, &error), 0) << error;

    const PandasFigures pandas = PandasRecordFigures(path);
    ASSERT_TRUE(pandas.read) << pandas.output;
    ASSERT_GT(pandas.noObject, 0u);
    const std::pair<stats::Statistics*, ColumnFigures> series[] = {
        {&positions, pandas.positions}, {&millimetres, pandas.millimetres}};
    for (const auto& [statistics, column] : series) {
        const stats::Figures f = statistics->Summary();
        EXPECT_EQ(f.n, pandas.found);
        EXPECT_EQ(f.noObject, pandas.noObject);
        ExpectNear(*f.mean, column.mean, "mean");
        ExpectNear(*f.s, column.s, "s");
        ExpectNear(*f.min, column.min, "min");
        ExpectNear(*f.max, column.max, "max");
    }
}

TEST(RecordStatistics, TextsThatAreNoRecordFile) {
    const std::string good = RecordText(3, 0);
    struct Case {
        const char* name;
        std::string text;
        int badLine;
    };
    std::string noColumns = good;
    noColumns.replace(noColumns.find("M-VALUE\tE-LEFT"), 7, "VALUE");
    std::string shortRow = good;
    // Breaking the last tab splits the third row: four values stay on the tenth line, after six
    // header lines, the column names and two rows.
    shortRow.replace(shortRow.rfind("\t"), 1, "\r\n");
    const Case cases[] = {
        {"empty", "", 1},
        {"a parameter file", "[PARA0]\r\nTeach=500\r\n", 1},
        {"count is no number",
         std::string(good).replace(good.find("Samples:\t3"), 10, "Samples:\tx"), 4},
        {"unknown column names", noColumns, 7},
        {"row of four values", shortRow, 10},
        {"text in a row", good + "1\t2\t3\tfour\t5\r\n", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordHeader header;
        std::vector<RecordRow> rows;
        int badLine = 0;
        EXPECT_FALSE(ParseRecordText(c.text, &header, &rows, &badLine));
        EXPECT_EQ(badLine, c.badLine);
    }
    // Every mode's column names read, and the rows hold five values in each.
    for (int mode : {0, 1, 2, 3}) {
        RecordHeader header;
        std::vector<RecordRow> rows;
        int badLine = 0;
        ASSERT_TRUE(ParseRecordText(RecordText(3, mode), &header, &rows, &badLine)) << mode;
        // A text written in mode 1 reads back as mode 0; the others keep their number.
        EXPECT_EQ(header.rs232Mode, mode == 1 ? 0 : mode);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].edgeCount, 2);
        EXPECT_FLOAT_EQ(header.umSlope, 12.5f);
        EXPECT_EQ(header.umOffset, 250000);
    }
}

}  // namespace
}  // namespace lt::testing
