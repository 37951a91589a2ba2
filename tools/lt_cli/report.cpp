// lt-cli report: the window's commissioning report without its pictures.
#include <cstdio>

#include "app/report_contents.h"
#include "app/report_html.h"
#include "platform/files.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

// Options and the output file are checked first, then the sensor is read, and the file is written
// last, so a failure on the way leaves no partial report.
int RunReport(const QStringList& arguments) {
    CommandLine line("report",
                     "Writes the commissioning report as one HTML file: date and time, "
                     "computer, connection, the sensor's identification, its parameters in "
                     "RAM and EEPROM side by side and whether they agree. The window's "
                     "report adds the graphs' pictures and PDF.");
    line.parser().addOptions({
        {{"o", "output"}, "The HTML file; - prints it.", "file"},
        {"force", "Overwrites an existing file without asking."},
    });
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    const std::string output = line.parser().value("output").toStdString();
    if (output.empty()) return line.usageError("-o FILE is needed");
    // With "-" there is no file to protect, so --force plays no part.
    if (output != "-")
        if (const int r = MayWrite(output, line.parser().isSet("force")); r != kDone) return r;
    if (const int r = Connect(where); r != kDone) return r;
    const CommissioningReport report = GatherCommissioningReport();
    // Both memories must have been read: a report with one side missing is not written at all.
    if (!report.ramRead || !report.eepromRead) return Fail(kSensorFailed, Status());
    const std::string html = CommissioningReportHtml(report);
    if (output == "-") {
        // Standard output carries the HTML alone, so it can be redirected; the agreement line is
        // left out here.
        std::fwrite(html.data(), 1, html.size(), stdout);
        return kDone;
    }
    if (WriteFileAtomically(output, html) < 0) return Fail(kUsageOrPort, "cannot write " + output);
    // Only informs: RAM and EEPROM that disagree still end in kDone.
    std::fprintf(stderr, "lt-cli: %s\n", AgreementText(report).c_str());
    return kDone;
}

}  // namespace cli
