/*
 * Renders one finished run as a JUnit document and writes it to disk. The exit code alone decides
 * the outcome: kDone passes, kDiffers is a failure, any other code an error. The suite's counters
 * in JUnitXml and the child element in WriteTestCase derive this separately, so a change to one
 * needs the same change in the other.
 */
#include "tools/lt_cli/junit.h"

#include <QDateTime>
#include <QSysInfo>
#include <QXmlStreamWriter>

#include "platform/files.h"
#include "tools/lt_cli/cli.h"

namespace cli {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString Seconds(double seconds) {
    // Gives 1.5 as "1.500"; QString::number writes a decimal point in every locale.
    return QString::number(seconds, 'f', 3);
}

// Keeps the order of the pairs, and writes an empty properties element when there are none.
void WriteProperties(QXmlStreamWriter& xml, const TestRun& run) {
    xml.writeStartElement("properties");
    for (const auto& [name, value] : run.properties) {
        xml.writeStartElement("property");
        xml.writeAttribute("name", Q(name));
        xml.writeAttribute("value", Q(value));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void WriteTestCase(QXmlStreamWriter& xml, const TestRun& run) {
    xml.writeStartElement("testcase");
    xml.writeAttribute("name", Q(run.name));
    xml.writeAttribute("classname", Q(run.className));
    xml.writeAttribute("time", Seconds(run.seconds));
    // A passed case gets no child element, which is how JUnit readers recognise it.
    if (run.exitCode != kDone) {
        const bool failed = run.exitCode == kDiffers;
        xml.writeStartElement(failed ? "failure" : "error");
        xml.writeAttribute("message", Q(run.message));
        // An exit code of 1, unless it is kDiffers, would give the type "Exit1".
        xml.writeAttribute("type",
                           failed ? "ParameterDifference" : "Exit" + QString::number(run.exitCode));
        xml.writeCharacters(Q(Joined(run.lines)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}  // namespace

std::string JUnitXml(const TestRun& run) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("testsuite");
    // The writer accepts attributes only until the element's first child or text, so all of the
    // suite's come before WriteProperties.
    xml.writeAttribute("name", Q(run.suite));
    xml.writeAttribute("tests", "1");
    xml.writeAttribute("failures", run.exitCode == kDiffers ? "1" : "0");
    // Failures and errors are never both 1; with the single test case, both 0 means passed.
    xml.writeAttribute("errors", run.exitCode != kDone && run.exitCode != kDiffers ? "1" : "0");
    xml.writeAttribute("skipped", "0");
    xml.writeAttribute("time", Seconds(run.seconds));
    xml.writeAttribute(
        "timestamp", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    xml.writeAttribute("hostname", QSysInfo::machineHostName());
    WriteProperties(xml, run);
    WriteTestCase(xml, run);
    xml.writeTextElement("system-out", Q(Joined(run.lines)));
    // Both output elements are written for a passed run as well; this one is then empty.
    xml.writeTextElement("system-err", run.exitCode == kDone ? QString() : Q(run.message));
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

// The document is built completely in memory before the file is touched. The code returned tells
// about the writing, not about the run.
int WriteJUnit(const std::string& path, const TestRun& run) {
    if (WriteFileAtomically(path, JUnitXml(run)) < 0)
        return Fail(kUsageOrPort, "cannot write the JUnit file " + path);
    return kDone;
}

}  // namespace cli
