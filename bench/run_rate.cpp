// RUN against the emulator on a pseudo-terminal through the real serial stack: cycles
// per second as a share of what the line allows, the CPU share of this process with the
// window drawn, the redraw rate of the graphs, and the memory over a long run.
#include <QTimer>
#include <cstdio>
#include <string>

#include "bench/bare_exchange.h"
#include "bench/bench_support.h"
#include "display/gui.h"
#include "platform/graphs/graph_control.h"
#include "platform/ui/qt_access.h"

namespace {

constexpr const char* kResults = "bench_run.txt";
constexpr double kWarmUp = 1.0;

struct Snapshot {
    double wall = 0;
    double cpu = 0;
    uint64_t cycles = 0;
    int rollReplots = 0;
    int lineReplots = 0;
    long rssKiB = 0;
};

Snapshot Take() {
    Snapshot s;
    s.wall = Timer();
    s.cpu = bench::CpuSeconds();
    s.cycles = runCycleCount;
    s.rollReplots = GraphCtrl(panelMain, MAIN_RollGraph)->replotCount();
    s.lineReplots = GraphCtrl(panelMain, MAIN_LineGraph)->replotCount();
    s.rssKiB = bench::ResidentKiB();
    return s;
}

// Runs RUN; `sample` is called every `every` seconds after the warm-up until `seconds`
// have been measured. Returns the snapshots, the first at the end of the warm-up.
std::vector<Snapshot> MeasureRun(double seconds, double every) {
    std::vector<Snapshot> snapshots;
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        snapshots.push_back(Take());
        if (snapshots.back().wall - snapshots.front().wall >= seconds - 1e-3) {
            sampler.stop();
            stopRequest = 1;
        }
    });
    QTimer::singleShot(static_cast<int>(kWarmUp * 1000), [&] {
        snapshots.push_back(Take());
        sampler.start(static_cast<int>(every * 1000));
    });
    RunMode();
    return snapshots;
}

void RateAtBaud(long baud, double seconds) {
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) {
        bench::Report(kResults, "RUN " + std::to_string(baud) + " baud: no emulator\n");
        return;
    }
    const auto s = MeasureRun(seconds, seconds);
    if (s.size() < 2) {
        bench::Report(kResults,
                      "RUN " + std::to_string(baud) + " baud: ended early (" + statusText + ")\n");
        return;
    }
    const Snapshot& a = s.front();
    const Snapshot& b = s.back();
    const double wall = b.wall - a.wall;
    const double rate = (b.cycles - a.cycles) / wall;
    const double limit = baud / 720.0;
    char line[400];
    std::snprintf(line, sizeof line,
                  "RUN %6ld baud: %7.2f cycles/s of %7.2f line limit = %5.1f %% | CPU %5.1f %% "
                  "of one core | redraws/s roll %5.1f line %5.1f | %.0f s\n",
                  baud, rate, limit, 100.0 * rate / limit, 100.0 * (b.cpu - a.cpu) / wall,
                  (b.rollReplots - a.rollReplots) / wall, (b.lineReplots - a.lineReplots) / wall,
                  wall);
    bench::Report(kResults, line);

    // The same exchange from a plain loop right after: what this machine's pty and
    // scheduler allow at the moment, so that a noisy run can be told from a slow program.
    CloseCom(connection.comPort);
    const double bare = bench::BareExchangeRate(emulator.device(), baud, seconds);
    std::snprintf(line, sizeof line,
                  "           rig alone (plain loop, nothing drawn): %7.2f cycles/s = %5.1f %%\n",
                  bare, 100.0 * bare / limit);
    bench::Report(kResults, line);
}

void MemoryOverLongRun(long baud, double seconds) {
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) return;
    const auto s = MeasureRun(seconds, seconds / 6);
    std::string text = "RUN " + std::to_string(baud) + " baud, resident memory (KiB) every " +
                       std::to_string(static_cast<int>(seconds / 6)) + " s:";
    for (const auto& snapshot : s) text += " " + std::to_string(snapshot.rssKiB);
    if (s.size() >= 2)
        text += " | growth " + std::to_string(s.back().rssKiB - s.front().rssKiB) + " KiB over " +
                std::to_string(s.back().cycles - s.front().cycles) + " cycles";
    bench::Report(kResults, text + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitRuntime(argc, argv)) return 0;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    bench::StartResults(kResults,
                        "RUN against lt_emulator on a pty (line limit: 72 bytes x 10 "
                        "bits per cycle)");
    // A baud rate as second argument runs only that rate (for profiling).
    if (argc > 2) {
        RateAtBaud(std::atol(argv[2]), seconds);
        return 0;
    }
    RateAtBaud(19200, seconds);
    RateAtBaud(115200, seconds);
    MemoryOverLongRun(115200, 4 * seconds);
    return 0;
}
