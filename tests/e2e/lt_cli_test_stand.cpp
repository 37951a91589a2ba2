// lt-cli on a test stand: RAM against EEPROM, two files, JSON differences and a JUnit
// test case per run, through the real serial stack (the emulator on a pseudo-terminal).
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

// What a dashboard reads of a JUnit file.
struct JUnitCase {
    std::string name;
    std::string className;
    // The name of the case's child element; it stays empty for a passed case, which has no child.
    std::string outcome;  // "", "failure" or "error"
    std::string message;
    std::string text;
};
// `wellFormed` starts false and is set only once the whole document has been read. Looking up an
// absent key with `[]` in the maps gives "", so a missing attribute fails a comparison instead of
// stopping the test.
struct JUnitFile {
    bool wellFormed = false;
    std::map<std::string, std::string> suite;  // the testsuite's attributes
    std::map<std::string, std::string> properties;
    std::vector<JUnitCase> cases;
};

// Goes down one level per nested loop. A root other than testsuite leaves the maps and `cases`
// empty though the XML may be well formed, so the tests check the size of `cases` before indexing
// it.
JUnitFile ReadJUnit(const QString& path) {
    JUnitFile file;
    QXmlStreamReader xml(FileBytes(path));
    if (xml.readNextStartElement() && xml.name() == u"testsuite") {
        for (const QXmlStreamAttribute& a : xml.attributes())
            file.suite[a.name().toString().toStdString()] = a.value().toString().toStdString();
        // Returns false at the end tag of the enclosing element, so each branch has to consume its
        // own element to the end; otherwise this loop would take that element's children or end
        // tag for the suite's.
        while (xml.readNextStartElement()) {
            if (xml.name() == u"properties") {
                while (xml.readNextStartElement()) {
                    // Name and value are taken before the skip, which moves the reader off the
                    // start tag and its attributes.
                    file.properties[xml.attributes().value("name").toString().toStdString()] =
                        xml.attributes().value("value").toString().toStdString();
                    xml.skipCurrentElement();
                }
            } else if (xml.name() == u"testcase") {
                JUnitCase c{xml.attributes().value("name").toString().toStdString(),
                            xml.attributes().value("classname").toString().toStdString(),
                            {},
                            {},
                            {}};
                // With several children the last one wins. `message` is read before the text,
                // because readElementText() moves on to the end tag; an element nested in the text
                // raises a reader error, which clears `wellFormed`.
                while (xml.readNextStartElement()) {
                    c.outcome = xml.name().toString().toStdString();
                    c.message = xml.attributes().value("message").toString().toStdString();
                    c.text = xml.readElementText().toStdString();
                }
                file.cases.push_back(c);
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    while (!xml.atEnd()) xml.readNext();
    // The loop above reads to the end of the document, so damage after the last test case counts
    // too; atEnd() is also true after an error, so broken XML cannot hold it up.
    file.wellFormed = !xml.hasError();
    return file;
}

// Text that is no JSON object gives an empty object, whose lookups yield false, "" or 0.
QJsonObject JsonOf(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this function, not the
// test. The file is closed on return, so a later run reads all of it.
void WriteText(const QString& path, const QByteArray& text) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
}

class LtCliTestStand : public ::testing::Test {
  protected:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(name); }
};

// A technician's RAM-only send shows as one field RAM holds and EEPROM does not, until
// the EEPROM send; each run's JUnit file says so in the dashboard's terms.
TEST_F(LtCliTestStand, RamAgainstEepromFollowsTheSends) {
    // One emulator serves all the runs below, since each step builds on the RAM and EEPROM values
    // the previous one left.
    PtyEmulator emulator({});
    const QString device = emulator.device();
    const QString file = Path("p.ini");
    // The line end in the search text keeps it from matching the start of a longer value such as
    // 25.
    ASSERT_TRUE(GetWithOneLineChanged(device, file, "Average = 2\r\n", "Average = 16\r\n"));
    ASSERT_EQ(RunCli({"send", file, "--to", "ram", "--device", device}).exitCode, 0);

    const QString junit = Path("ram.xml");
    const CliResult differs =
        RunCli({"diff", "--against", "eeprom", "--junit", junit, "--device", device});
    // Exit codes as these tests expect them: 0 for equal, 3 for differences, 2 when the comparison
    // or send could not be done.
    EXPECT_EQ(differs.exitCode, 3) << differs.err;
    // Without --from the first side is RAM, hence 16 before EEPROM's 2.
    EXPECT_EQ(differs.out, "[PARA0] Average: ram 16, eeprom 2\n");
    JUnitFile failed = ReadJUnit(junit);
    ASSERT_TRUE(failed.wellFormed);
    EXPECT_EQ(failed.suite["tests"], "1");
    EXPECT_EQ(failed.suite["failures"], "1");
    EXPECT_EQ(failed.suite["errors"], "0");
    EXPECT_EQ(failed.properties["modelCode"], "80");
    ASSERT_EQ(failed.cases.size(), 1u);
    EXPECT_EQ(failed.cases[0].name, device.toStdString());
    EXPECT_EQ(failed.cases[0].outcome, "failure");
    EXPECT_EQ(failed.cases[0].message, "1 field differs: ram against eeprom");
    EXPECT_EQ(failed.cases[0].text, differs.out);

    const QJsonObject json =
        JsonOf(RunCli({"diff", "--against", "eeprom", "--json", "--device", device}).out);
    EXPECT_FALSE(json["equal"].toBool());
    EXPECT_EQ(json["first"]["source"].toString(), "ram");
    EXPECT_EQ(json["second"]["source"].toString(), "eeprom");
    const QJsonArray fields = json["differences"].toArray();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0]["section"].toString(), "PARA0");
    EXPECT_EQ(fields[0]["key"].toString(), "Average");
    EXPECT_EQ(fields[0]["first"]["raw"].toInt(), 16);
    EXPECT_EQ(fields[0]["second"]["raw"].toInt(), 2);

    ASSERT_EQ(RunCli({"send", file, "--to", "eeprom", "--device", device}).exitCode, 0);
    // The sides are swapped and the same JUnit path is used again: a single case without an
    // outcome shows that the earlier report was replaced, not added to.
    const CliResult same = RunCli(
        {"diff", "--from", "eeprom", "--against", "ram", "--junit", junit, "--device", device});
    EXPECT_EQ(same.exitCode, 0) << same.err << same.out;
    EXPECT_EQ(same.out, "");
    JUnitFile passed = ReadJUnit(junit);
    EXPECT_EQ(passed.suite["failures"], "0");
    ASSERT_EQ(passed.cases.size(), 1u);
    EXPECT_EQ(passed.cases[0].outcome, "");
}

// A verify that reads back other values fails its test case with the field; a sensor that
// is not there is an error of its own, with the reason.
TEST_F(LtCliTestStand, SendVerifyWritesATestCaseForEveryOutcome) {
    const QString file = Path("p.ini");
    {
        PtyEmulator emulator({"--fault", "change-word=4"});
        // The file sent was just read from this sensor, so the difference expected below stems
        // from the fault, not from an edited value.
        ASSERT_EQ(RunCli({"get", "-o", file, "--device", emulator.device()}).exitCode, 0);
        const QString junit = Path("changed.xml");
        const CliResult send =
            RunCli({"send", file, "--verify", "--junit", junit, "--device", emulator.device()});
        EXPECT_EQ(send.exitCode, 3) << send.err;
        JUnitFile result = ReadJUnit(junit);
        ASSERT_EQ(result.cases.size(), 1u);
        EXPECT_EQ(result.suite["name"], "lt-cli send");
        EXPECT_EQ(result.cases[0].outcome, "failure");
        EXPECT_EQ(result.cases[0].text, "[PARA0] Eval-Begin: sent 1, read back 2\n");
    }
    const QString junit = Path("missing.xml");
    // A path in the test's own folder where nothing was created, so the open fails on every
    // machine. The report is expected all the same.
    const QString device = Path("no-such-adapter");
    const CliResult send = RunCli({"send", file, "--verify", "--junit", junit, "--device", device});
    EXPECT_EQ(send.exitCode, 2);
    JUnitFile result = ReadJUnit(junit);
    ASSERT_TRUE(result.wellFormed);
    EXPECT_EQ(result.suite["errors"], "1");
    ASSERT_EQ(result.cases.size(), 1u);
    EXPECT_EQ(result.cases[0].name, device.toStdString());
    EXPECT_EQ(result.cases[0].outcome, "error");
    EXPECT_NE(result.cases[0].message.find("no-such-adapter"), std::string::npos)
        << result.cases[0].message;
}

// Two sensors' files, compared without a sensor; names that need escaping stay intact.
TEST_F(LtCliTestStand, TwoFilesCompareWithoutASensor) {
    const QByteArray old =
        "[PARA0]\r\nPower = 500\r\nAverage = 2\r\n\r\n[PARA1]\r\num-Slope = 1024\r\n";
    const QString first = Path("old <&> sensor.ini");
    const QString second = Path("new.ini");
    WriteText(first, old);
    // replace() works in place, hence the copy of `old`. PARA1 stays identical, so Average is the
    // one difference.
    WriteText(second, QByteArray(old).replace("Average = 2", "Average = 16"));
    const QString junit = Path("files.xml");
    const CliResult r = RunCli({"diff", first, "--against", second, "--json", "--junit", junit});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const QJsonObject json = JsonOf(r.out);
    EXPECT_EQ(json["first"]["path"].toString(), first);
    const QJsonArray fields = json["differences"].toArray();
    ASSERT_EQ(fields.size(), 1) << r.out;
    EXPECT_EQ(fields[0]["key"].toString(), "Average");
    EXPECT_EQ(fields[0]["second"]["raw"].toInt(), 16);
    JUnitFile result = ReadJUnit(junit);
    ASSERT_TRUE(result.wellFormed);
    ASSERT_EQ(result.cases.size(), 1u);
    // The reader has undone the XML escaping, so the name must match the raw path with its `<&>`.
    EXPECT_EQ(result.cases[0].name, (first + " against " + second).toStdString());

    EXPECT_EQ(RunCli({"diff", first, "--against", first}).exitCode, 0);
    const CliResult none = RunCli({"diff", first, "--against", Path("none.ini")});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("none.ini"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace lt::testing
