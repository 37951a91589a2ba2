// lt-cli report against the emulator on a pseudo-terminal: the page, read back as XML,
// holds the identification and every parameter value the emulator holds in RAM and in
// EEPROM, as lt-cli get and identify tell them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "tests/support/cli_on_pty.h"

namespace lt::testing {
namespace {

// A report page taken apart: the label/value pairs of its tables and its parameter rows.
struct ParameterCells {
    std::string unit;
    std::string ram, eeprom;        // as shown
    // The data-raw attributes of the RAM and EEPROM cells; the test compares these with the
    // parameter files, since the shown text may be formatted differently.
    std::string ramRaw, eepromRaw;  // data-raw
    std::string mark;
};
struct ReportPage {
    bool wellFormed = false;
    // Label to value, from rows of exactly two cells; a label that comes twice keeps its last
    // value.
    std::map<std::string, std::string> pairs;
    std::map<std::string, ParameterCells> parameters;  // "[PARA0] Power"
    // All text in document order with a "|" after each piece, so a phrase is found here only if no
    // markup splits it.
    std::string text;
};

// One pass over the page: cells gather from a row's start tag to its end tag, and the number of
// cells then decides what kind of row it was.
ReportPage ReadReport(const QByteArray& html) {
    ReportPage page;
    QXmlStreamReader xml(html);
    std::vector<std::string> cells, raws;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"tr") {
            cells.clear();
            raws.clear();
        } else if (xml.isStartElement() && (xml.name() == u"td" || xml.name() == u"th")) {
            // The attribute has to be read first: readElementText moves the reader on to the
            // cell's end tag. It also raises an error on a child element, so markup inside a cell
            // makes the page count as not well formed.
            raws.push_back(xml.attributes().value("data-raw").toString().toStdString());
            cells.push_back(xml.readElementText().toStdString());
            page.text += cells.back() + "|";
        } else if (xml.isEndElement() && xml.name() == u"tr") {
            if (cells.size() == 2) page.pairs[cells[0]] = cells[1];
            // A six-cell row with no data-raw on its fourth cell, such as a heading row, is no
            // parameter and is passed over.
            if (cells.size() == 6 && !raws[3].empty())
                page.parameters["[" + cells[0] + "] " + cells[1]] = {cells[2], cells[3], cells[4],
                                                                     raws[3],  raws[4],  cells[5]};
        } else if (xml.isCharacters()) {
            // Text outside the cells only; readElementText has already consumed that of the cells,
            // so nothing is added twice.
            page.text += xml.text().toString().toStdString() + "|";
        }
    }
    // The loop also ends at a parse error, because atEnd is true then; only hasError tells that
    // from a complete page.
    page.wellFormed = !xml.hasError();
    return page;
}

// "[PARA0] Power" -> "500" of a parameter file's text.
std::map<std::string, std::string> FileValues(const std::string& ini) {
    std::map<std::string, std::string> values;
    std::string section;
    size_t start = 0;
    while (start < ini.size()) {
        size_t end = ini.find('\n', start);
        if (end == std::string::npos) end = ini.size();
        std::string line = ini.substr(start, end - start);
        // Without this a value would keep its '\r', and "[PARA0]\r" would give the section
        // "PARA0]".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line.front() == '[') section = line.substr(1, line.size() - 2);
        // "Power = 500" has the separator at 5: the key is the first five characters, the value
        // starts at 8.
        const size_t equals = line.find(" = ");
        if (equals != std::string::npos)
            values["[" + section + "] " + line.substr(0, equals)] = line.substr(equals + 3);
        start = end + 1;
    }
    return values;
}

class LtCliReport : public ::testing::Test {
  protected:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(name); }
};

TEST_F(LtCliReport, HoldsTheIdentificationAndEveryValueOfBothMemories) {
    for (const char* model : {"standard", "cl"}) {
        SCOPED_TRACE(model);
        PtyEmulator emulator({"--model", model});
        const QString device = emulator.device();
        const QString file = Path("p.ini");
        // RAM and EEPROM apart by one value.
        ASSERT_TRUE(GetWithOneLineChanged(device, file, "Average = 2\r\n", "Average = 16\r\n"));
        // Only RAM gets the changed value; EEPROM keeps the old one, which makes the single
        // difference expected below.
        ASSERT_EQ(RunCli({"send", file, "--to", "ram", "--device", device}).exitCode, 0);

        const QString report = Path("r.html");
        // The second model writes to the same path in the same directory, so --force is needed
        // here.
        const CliResult r = RunCli({"report", "-o", report, "--force", "--device", device});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "lt-cli: RAM differs from EEPROM: 1 value.\n");
        const ReportPage page = ReadReport(FileBytes(report));
        ASSERT_TRUE(page.wellFormed);

        const QJsonObject identity =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(RunCli({"identify", "--json", "--device", device}).out))
                .object();
        // A missing label makes at() throw, which fails the test too.
        EXPECT_EQ(page.pairs.at("Series"), identity["series"].toString().toStdString());
        EXPECT_EQ(page.pairs.at("Firmware"), identity["firmware"].toString().toStdString());
        EXPECT_EQ(page.pairs.at("Firmware version"),
                  std::to_string(identity["firmwareVersion"].toInt()));
        EXPECT_EQ(page.pairs.at("Model code"), std::to_string(identity["modelCode"].toInt()));
        EXPECT_EQ(page.pairs.at("Position range"),
                  std::to_string(identity["positionRange"].toInt()));
        const std::string catalogueName =
            std::string(model) == "cl" ? "T-VEK-LT-50-CL" : "T-VEK-LT-80";
        EXPECT_NE(page.pairs.at("Model").find(catalogueName), std::string::npos)
            << page.pairs.at("Model");
        EXPECT_EQ(page.pairs.at("Connection"), device.toStdString() + " at 19200 baud");

        const auto ram = FileValues(RunCli({"get", "-o", "-", "--device", device}).out);
        const auto eeprom =
            FileValues(RunCli({"get", "--from", "eeprom", "-o", "-", "--device", device}).out);
        // Guards the loop below, which would pass without checking anything if the output gave no
        // values.
        ASSERT_EQ(ram.size(), 28u);
        // Equal sizes, together with at() finding each RAM field on the page, mean that the page
        // has no parameter beyond those of the file.
        ASSERT_EQ(page.parameters.size(), ram.size()) << page.text;
        for (const auto& [field, value] : ram) {
            SCOPED_TRACE(field);
            const ParameterCells& cells = page.parameters.at(field);
            EXPECT_EQ(cells.ramRaw, value);
            EXPECT_EQ(cells.eepromRaw, eeprom.at(field));
            // Average, 16 in RAM and 2 in EEPROM, is marked "differs"; equal values leave the cell
            // empty.
            EXPECT_EQ(cells.mark, value == eeprom.at(field) ? "" : "differs");
        }
        // Rings by their items' texts, numbers as the panels write them.
        const QJsonArray modes = identity["evaluationModes"].toArray();
        const ParameterCells& mode = page.parameters.at(
            std::string("[") + (std::string(model) == "cl" ? "PARA0-CL" : "PARA0") + "] Eval-Mode");
        // The raw value is an index into the evaluationModes that identify lists: raw 0 has to
        // show the first text.
        EXPECT_EQ(mode.ram, modes[std::stoi(mode.ramRaw)].toString().toStdString());
        EXPECT_NE(page.text.find("RAM differs from EEPROM: 1 value."), std::string::npos);
    }
}

TEST_F(LtCliReport, KeepsAnExistingFileUnlessForced) {
    PtyEmulator emulator({});
    const QString report = Path("r.html");
    QFile existing(report);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept\n");
    // Closing flushes the buffered bytes to disk before the tool, a separate process, looks at the
    // file.
    existing.close();
    const CliResult kept = RunCli({"report", "-o", report, "--device", emulator.device()});
    EXPECT_EQ(kept.exitCode, 2);
    // The refusal must also leave the content untouched, not just return 2.
    EXPECT_EQ(FileBytes(report), "kept\n");
    EXPECT_EQ(RunCli({"report", "-o", report, "--force", "--device", emulator.device()}).exitCode,
              0);
    EXPECT_TRUE(FileBytes(report).startsWith("<!DOCTYPE html>"));
}

}  // namespace
}  // namespace lt::testing
