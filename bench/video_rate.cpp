// VIDEO against the emulator on a pseudo-terminal: profiles drawn per second as a share of
// what the line allows (a line check and four 64-word blocks per cycle), and the CPU share.
#include <QTimer>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "display/gui.h"

namespace {

constexpr const char* kResults = "bench_video.txt";
constexpr double kWarmUp = 1.0;
// Bytes of one cycle: line check out and back, four block requests and their answers.
constexpr int kCycleBytes = 36 + 36 + 4 * (36 + 128);

void RateAtBaud(long baud, double seconds) {
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) {
        bench::Report(kResults, "VIDEO " + std::to_string(baud) + " baud: no emulator\n");
        return;
    }
    double wall0 = 0, cpu0 = 0, wall1 = 0, cpu1 = 0;
    uint64_t cycles0 = 0, cycles1 = 0;
    QTimer::singleShot(static_cast<int>(kWarmUp * 1000), [&] {
        wall0 = Timer();
        cpu0 = bench::CpuSeconds();
        cycles0 = videoCycleCount;
    });
    QTimer::singleShot(static_cast<int>((kWarmUp + seconds) * 1000), [&] {
        wall1 = Timer();
        cpu1 = bench::CpuSeconds();
        cycles1 = videoCycleCount;
        stopRequest = 1;
    });
    VideoMode();
    if (wall1 <= wall0) {
        bench::Report(kResults, "VIDEO " + std::to_string(baud) + " baud: ended early (" +
                                    statusText + ")\n");
        return;
    }
    const double wall = wall1 - wall0;
    const double rate = (cycles1 - cycles0) / wall;
    const double limit = baud / (10.0 * kCycleBytes);
    char line[300];
    std::snprintf(line, sizeof line,
                  "VIDEO %6ld baud: %6.2f profiles/s of %6.2f line limit = %5.1f %% | CPU %5.1f "
                  "%% of one core | %.0f s\n",
                  baud, rate, limit, 100.0 * rate / limit, 100.0 * (cpu1 - cpu0) / wall, wall);
    bench::Report(kResults, line);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitRuntime(argc, argv)) return 0;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    bench::StartResults(kResults,
                        "VIDEO against lt_emulator on a pty (line limit: 728 bytes x "
                        "10 bits per cycle)");
    // A baud rate as second argument runs only that rate (for profiling).
    if (argc > 2) {
        RateAtBaud(std::atol(argv[2]), seconds);
        return 0;
    }
    RateAtBaud(19200, seconds);
    RateAtBaud(115200, seconds);
    return 0;
}
