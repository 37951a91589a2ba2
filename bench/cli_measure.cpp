// lt-cli measure against the emulator on a pseudo-terminal: measurements per second as a
// share of what the line allows, beside the window's RUN on the same emulator and a plain
// loop on the same line, and the CPU lt-cli takes.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <string>

#include "bench/bare_exchange.h"
#include "bench/bench_support.h"
#include "display/gui.h"

namespace {

// Each baud rate gets two emulators in turn: the first serves the lt-cli child process, the second
// serves the window's RUN and then the plain loop. All three rates are divided by the same line
// limit, so their percentages compare directly. The window and the plain loop share one device, so
// the port has to be closed between them.
constexpr const char* kResults = "bench_cli_measure.txt";

// Stays all zero when lt-cli does not finish in time.
struct CliFigures {
    double rate = 0;  // measurements per second, first to last
    double cpu = 0;   // share of one core over the run
    int lines = 0;
};

// Runs lt-cli measure for `count` measurements and reads the times it printed.
CliFigures CliMeasureRate(const std::string& device, long baud, int count) {
    QProcess cli;
    // RUSAGE_CHILDREN counts only children that have ended and been waited for. Taking this value
    // off leaves out earlier ones, and the emulator still running is not in it.
    const double cpuBefore = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec +
               u.ru_stime.tv_usec * 1e-6;
    }();
    const double start = Timer();
    cli.start(LT_BINARY_DIR "/lt-cli",
              {"measure", "--json", "-n", QString::number(count), "--baud", QString::number(baud),
               "--device", QString::fromStdString(device)});
    CliFigures f;
    // The wait also reaps the child, without which its CPU time would not show in the second
    // getrusage.
    if (!cli.waitForFinished(120000)) return f;
    const double wall = Timer() - start;
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const double cpu = u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec +
                       u.ru_stime.tv_usec * 1e-6 - cpuBefore;
    double first = -1, last = -1;
    for (const QByteArray& line : cli.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Skips the empty piece after the last newline and anything that is not a JSON object with
        // a time.
        if (!o.contains("time")) continue;
        ++f.lines;
        if (first < 0) first = o["time"].toDouble();
        last = o["time"].toDouble();
    }
    // N lines span N - 1 intervals: 213 lines over 8 s give 212 / 8 = 26.5 per second. Process
    // start-up is left out here, but counts in the CPU share.
    if (f.lines > 1 && last > first) f.rate = (f.lines - 1) / (last - first);
    f.cpu = wall > 0 ? cpu / wall : 0;
    return f;
}

// The window's RUN on the same line for `seconds`: cycles per second.
double WindowRunRate(const std::string& device, long baud, double seconds) {
    if (!bench::StartProgram(device, baud)) return 0;
    double startTime = 0;
    uint64_t startCycles = 0;
    // Counting starts half a second into RUN. Both timers are set before CC_BTNRun because they
    // have to fire while it runs.
    QTimer::singleShot(500, [&] {
        startTime = Timer();
        startCycles = runCycleCount;
    });
    QTimer::singleShot(static_cast<int>(500 + seconds * 1000),
                       [] { CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT); });
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
    const double wall = Timer() - startTime;
    // Frees the device for the plain loop that follows.
    CloseCom(connection.comPort);
    return wall > 0 ? (runCycleCount - startCycles) / wall : 0;
}

void RateAtBaud(long baud, double seconds) {
    // 72 bytes of 10 bits are 720 bits: 19200 baud allows 26.67 measurements per second, 115200
    // allows 160.
    const double limit = baud / 720.0;
    char line[300];
    {
        bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
        const CliFigures cli =
            CliMeasureRate(emulator.device(), baud, static_cast<int>(limit * seconds));
        std::snprintf(line, sizeof line,
                      "lt-cli measure %6ld baud: %7.2f /s of %7.2f line limit = %5.1f %% | CPU "
                      "%5.1f %% of one core | %d lines\n",
                      baud, cli.rate, limit, 100.0 * cli.rate / limit, 100.0 * cli.cpu, cli.lines);
        bench::Report(kResults, line);
    }
    {
        bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
        const double window = WindowRunRate(emulator.device(), baud, seconds);
        std::snprintf(line, sizeof line, "window RUN     %6ld baud: %7.2f /s = %5.1f %%\n", baud,
                      window, 100.0 * window / limit);
        bench::Report(kResults, line);
        const double bare = bench::BareExchangeRate(emulator.device(), baud, seconds);
        std::snprintf(line, sizeof line, "plain loop     %6ld baud: %7.2f /s = %5.1f %%\n", baud,
                      bare, 100.0 * bare / limit);
        bench::Report(kResults, line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitRuntime(argc, argv)) return 0;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    // Empties the results file, so it comes before the first Report, which appends.
    bench::StartResults(kResults,
                        "lt-cli measure against lt_emulator on a pty (line limit: 72 "
                        "bytes x 10 bits per measurement)");
    RateAtBaud(19200, seconds);
    RateAtBaud(115200, seconds);
    return 0;
}
