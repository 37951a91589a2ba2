// VIDEO against the emulator on a pseudo-terminal: profiles drawn per second as a share of
// what the line allows (a line check and four 64-word blocks per cycle), and the CPU share.
// The program takes turns on the same line with the ideal client (a plain loop asking the
// same requests, nothing drawn), three turns each.
//
//   bench_video_rate [SECONDS [BAUD]]   (8 s a turn; 19200 and 115200 baud)
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bare_exchange.h"
#include "bench/bench_support.h"
#include "display/gui.h"
#include "link/data_block.h"

namespace {

constexpr const char* kResults = "bench_video.txt";
constexpr double kWarmUp = 1.0;
constexpr int kTurns = 3;
// Bytes of one cycle: line check out and back, four block requests and their answers.
constexpr int kCycleBytes = 36 + 36 + 4 * (36 + 128);

double LineLimit(long baud) {
    return baud / (10.0 * kCycleBytes);
}

// One turn of VIDEO; the share of the line it reached, or a negative one when it ended early.
double ProgramTurn(long baud, double seconds) {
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
        return -1;
    }
    const double wall = wall1 - wall0;
    const double rate = (cycles1 - cycles0) / wall;
    char line[300];
    std::snprintf(line, sizeof line,
                  "VIDEO %6ld baud: %6.2f profiles/s of %6.2f line limit = %5.1f %% | CPU %5.1f "
                  "%% of one core | %.0f s\n",
                  baud, rate, LineLimit(baud), 100.0 * rate / LineLimit(baud),
                  100.0 * (cpu1 - cpu0) / wall, wall);
    bench::Report(kResults, line);
    return rate / LineLimit(baud);
}

// The same requests as a VIDEO cycle from a plain loop: the line check, then the blocks.
double IdealTurn(const std::string& device, long baud, double seconds) {
    std::vector<bench::BareRequest> cycle{{CMD_MEASUREMENT, 0, 36}};
    for (uint16_t offset = 0; offset <= kLastBlockOffset; offset += kDataBlockWords)
        cycle.push_back({CMD_READ_BLOCK, offset, kDataBlockBytes});
    const double rate = bench::BareExchangeRate(device, baud, seconds, cycle);
    char line[200];
    std::snprintf(line, sizeof line,
                  "            ideal client (plain loop, nothing drawn): %6.2f profiles/s = %5.1f "
                  "%%\n",
                  rate, 100.0 * rate / LineLimit(baud));
    bench::Report(kResults, line);
    return rate / LineLimit(baud);
}

void RateAtBaud(long baud, double seconds) {
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    std::vector<double> program, ideal;
    for (int turn = 0; turn < kTurns; ++turn) {
        if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) {
            bench::Report(kResults, "VIDEO " + std::to_string(baud) + " baud: no emulator\n");
            return;
        }
        const double share = ProgramTurn(baud, seconds);
        if (share >= 0) program.push_back(100.0 * share);
        CloseCom(connection.comPort);
        ideal.push_back(100.0 * IdealTurn(emulator.device(), baud, seconds));
    }
    bench::Report(kResults, "VIDEO " + std::to_string(baud) + " baud over " +
                                std::to_string(kTurns) +
                                " turns each:\n  program's share of the line " +
                                bench::SpreadText(bench::SpreadOf(program)) +
                                " %\n  ideal client's share       " +
                                bench::SpreadText(bench::SpreadOf(ideal)) + " %\n");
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
