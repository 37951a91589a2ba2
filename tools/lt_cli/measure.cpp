// lt-cli measure: RUN without drawing, one line per measurement on standard output.
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>

#include "display/gui.h"
#include "display/live_statistics.h"
#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"
#include "tools/lt_cli/sensor_json.h"
#include "tools/lt_cli/statistics_summary.h"

namespace cli {

namespace {

// Lets the window's RUN do the measuring and prints a line from a listener each time a measurement
// has been shown. RunMeasure settles format and count, connects, sets the listener and clicks RUN;
// that click lasts as long as the run, so the code after it judges how the run ended. The listener
// takes no arguments, so format, count and start time live in variables here and must be set
// before the click. The measured values come from shared globals and the verdict from the main
// panel.
enum class Format { Text, Csv, Json };

Format format = Format::Text;
long wanted = 0;  // 0: until Ctrl+C
// Advances only while a count is wanted; without one it stays 0, whatever has been printed.
long printed = 0;
double startTime = 0.0;

void PrintHeader() {
    // JSON gets no header, as each object names its own fields.
    if (format == Format::Csv)
        std::printf("time [s],value,calibrated value [mm],left edge,right edge,edges,verdict\n");
    else if (format == Format::Text)
        std::printf("%10s %8s %12s %8s %8s %5s %s\n", "time [s]", "value", "value [mm]", "left",
                    "right", "edges", "verdict");
}

void PrintMeasurement() {
    const double t = Timer() - startTime;
    // The global holds thousandths of a millimetre: 12345 prints as 12.345.
    const double mm = calibratedValue / 1000.0;
    const std::string verdict = Verdict();
    switch (format) {
        case Format::Csv:
            std::printf("%.3f,%u,%.3f,%u,%u,%u,%s\n", t, measValue, mm, leftEdge, rightEdge,
                        edgeCount, verdict.c_str());
            break;
        case Format::Json: {
            QJsonObject o = MeasurementJson();
            // Rounded to milliseconds like the other formats: 1.23456 becomes 1235 / 1000 = 1.235.
            o["time"] = std::round(t * 1000.0) / 1000.0;
            std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
            break;
        }
        case Format::Text:
            std::printf("%10.3f %8u %12.3f %8u %8u %5u %s\n", t, measValue, mm, leftEdge, rightEdge,
                        edgeCount, verdict.c_str());
            break;
    }
    // Into a pipe or file, stdout is buffered in blocks; without the flush a reader would get the
    // lines late and in bursts.
    std::fflush(stdout);
}

// Standard output keeps one kind of line per format: the JSON summary is the last line,
// the text one goes to standard error.
void PrintStatistics() {
    if (format == Format::Json)
        std::printf(
            "%s\n",
            QJsonDocument(QJsonObject{{"summary", SummaryJson(livePositions, liveMillimetres)}})
                .toJson(QJsonDocument::Compact)
                .constData());
    else
        std::fprintf(stderr, "%s", SummaryText(livePositions, liveMillimetres).c_str());
}

void OnMeasurement() {
    PrintMeasurement();
    // STOP is clicked from inside the running RUN. With --count 3 the third call raises printed to
    // 3 and ends it.
    if (wanted > 0 && ++printed >= wanted) Click(panelMain, MAIN_BTNStop);
}

}  // namespace

// Nothing is judged here: the text is read off the indicator, so it belongs to the measurement the
// panel shows at the time of the call.
std::string Verdict() {
    std::string mark;
    GetCtrlAttribute(panelMain, MAIN_ValueIndicator, ATTR_MARK_TEXT, &mark);
    return mark;
}

// Carries no time, because publish uses the same object and adds a clock time where measure adds
// seconds since the start.
QJsonObject MeasurementJson() {
    return {{"value", measValue},   {"calibratedValue", calibratedValue / 1000.0},
            {"leftEdge", leftEdge}, {"rightEdge", rightEdge},
            {"edges", edgeCount},   {"verdict", QString::fromStdString(Verdict())}};
}

int RunMeasure(const QStringList& arguments) {
    CommandLine line("measure",
                     "RUN without drawing: one line per measurement (time since "
                     "start, value, calibrated value, edges, verdict) until the "
                     "count or Ctrl+C.");
    line.parser().addOptions({
        {{"n", "count"}, "Stops after <n> measurements.", "n"},
        {"csv", "Comma-separated values with a header row."},
        {"json", "One JSON object per line."},
        {"stats",
         "At the end, the statistics of the measurements on standard error (with --json, "
         "one object {\"summary\": ...} after the lines)."},
    });
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    if (line.parser().isSet("csv") && line.parser().isSet("json"))
        return line.usageError("--csv and --json exclude each other");
    format = line.parser().isSet("csv")    ? Format::Csv
             : line.parser().isSet("json") ? Format::Json
                                           : Format::Text;
    if (line.parser().isSet("count")) {
        bool ok = false;
        wanted = line.parser().value("count").toLong(&ok);
        // 0 is refused as well, since inside it stands for a run without limit.
        if (!ok || wanted <= 0) return line.usageError("--count takes a positive number");
    }
    // Options are checked before this, so a usage error never opens the port, and the header waits
    // until the sensor is connected.
    if (const int result = Connect(where); result != kDone) return result;
    PrintHeader();
    displayListeners.measurementShown = OnMeasurement;
    OnInterrupt([] { Click(panelMain, MAIN_BTNStop); });
    startTime = Timer();
    // Has to come before RUN, so that the --stats summary covers this run alone.
    ResetLiveStatistics();
    Click(panelMain, MAIN_BTNRun);
    displayListeners.measurementShown = nullptr;
    if (line.parser().isSet("stats")) PrintStatistics();
    const bool complete = Interrupted() || (wanted > 0 && printed >= wanted);
    // A lost port decides first, even if the count was reached: exit 2. A run that ended by itself
    // for another reason gives 1.
    if (!portLostText.empty()) return Fail(kUsageOrPort, portLostText);
    return complete ? kDone : Fail(kSensorFailed, Status());
}

}  // namespace cli
