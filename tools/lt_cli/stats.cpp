// lt-cli stats: the figures of a record file, as the window's statistics view shows them.
#include <QJsonDocument>
#include <cstdio>

#include "recorder/record_statistics.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"
#include "tools/lt_cli/statistics_summary.h"

namespace cli {

namespace {

// Like the window's view of a recording: positions by whole pixels, mm by micrometres.
stats::Statistics positions(1.0);
// One file fills both objects, but only the positions get a band, as the limits are in pixels.
stats::Statistics millimetres(0.001);

// Returns kDone both when a band was set and when none was asked for; another value is the exit
// code of a usage error.
int ReadBand(const CommandLine& line) {
    const QCommandLineParser& p = line.parser();
    // Unequal means that just one of the two limits was given.
    if (p.isSet("lsl") != p.isSet("usl")) return line.usageError("--lsl and --usl go together");
    if (!p.isSet("lsl")) return kDone;
    bool lowOk = false, highOk = false;
    const double lower = p.value("lsl").toDouble(&lowOk);
    const double upper = p.value("usl").toDouble(&highOk);
    // Written as !(lower < upper) so that a NaN limit is refused too, which lower >= upper would
    // let through; equal limits such as 5 and 5 also fail.
    if (!lowOk || !highOk || !(lower < upper))
        return line.usageError("--lsl and --usl take numbers, the lower limit first");
    positions.SetBand(stats::Band{lower, upper});
    return kDone;
}

}  // namespace

int RunStats(const QStringList& arguments) {
    CommandLine line("stats",
                     "The figures of a record file: n, mean, standard deviation (n-1), "
                     "minimum, maximum, range of the positions and of the calibrated "
                     "values, rows with no edge counted apart; with a band also the share "
                     "inside it, Cp and Cpk.",
                     CommandLine::kNoSensor);
    line.parser().addPositionalArgument("file", "The record file (*.dat).");
    line.parser().addOptions({
        {"json", "One JSON object."},
        {"lsl", "Lower limit of the tolerance band in pixels.", "pixel"},
        {"usl", "Upper limit of the tolerance band in pixels.", "pixel"},
    });
    // parse() wants a Connection to fill, but this command reads a file and opens no port.
    Connection unused;
    // A value from parse() ends the run and is its exit code; an empty one means carry on.
    if (const auto end = line.parse(arguments, &unused)) return *end;
    const QStringList files = line.positional();
    if (files.size() != 1) return line.usageError("one record file is needed");
    // The band is checked before the file is read, so wrong limits are reported without loading
    // anything.
    if (const int r = ReadBand(line); r != kDone) return r;
    std::string error;
    // Only a negative result is a failure; with 0 the summary is still printed.
    if (LoadRecordStatistics(files.first().toStdString(), &positions, &millimetres, &error) < 0)
        return Fail(kUsageOrPort, error);
    // The compact form keeps the object on one line, ended by the newline here; the text summary
    // brings its own.
    if (line.parser().isSet("json"))
        std::printf("%s\n", QJsonDocument(SummaryJson(positions, millimetres))
                                .toJson(QJsonDocument::Compact)
                                .constData());
    else
        std::printf("%s", SummaryText(positions, millimetres).c_str());
    return kDone;
}

}  // namespace cli
