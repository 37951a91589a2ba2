// Recordings in RS-232 mode 1 with the sensor sending recorder frames on its own (the
// emulator on a pseudo-terminal), at 20 and 50 frames a second and at 19200 and 115200
// baud. Every frame comes well apart from the next compared with the recorder's 0.01 s
// look, so every one is due a row. Reports the frames the emulator sent during the
// recording, the rows written, their share, whether every row is a real frame, and the
// program's CPU share.
// Then recordings in RS-232 mode 0 (the program asks for every sample) at 115200 baud with
// increments of 0, 0.01, 0.02 (50 Hz) and 0.1 s: the rows written against those due by
// then (one every increment from the start), and at increment 0 the rate against a plain
// client asking the same on the same line.
//
//   bench_recorder_capture [SECONDS [BAUD [RATE]]]   (default 10 s a recording, 60 for the
//                                                    full run; every baud rate and rate;
//                                                    with a RATE, mode 0 at 1/RATE s)
//   bench_recorder_capture --memory [ROWS]           (resident memory over ROWS rows, 30000
//                                                    by default, the Recorder panel shown)
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/subpanels.h"
#include "bench/bare_exchange.h"
#include "bench/bench_support.h"
#include "recorder/recorder.h"

namespace {

constexpr const char* kResults = "bench_recorder_capture.txt";

// The emulator's count of the frames it sent on its own: those that reached the program
// whole, and those whose first byte did.
struct Sent {
    long whole = 0;
    long begun = 0;
};

Sent ReadSent(const std::string& path) {
    std::ifstream in(path);
    Sent sent;
    in >> sent.whole >> sent.begun;
    return sent;
}

struct Rows {
    long count = 0;
    long real = 0;  // five numbers, a position on the line, both edges in order
};

Rows ReadRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int i = 0; i < 7 && std::getline(in, line); ++i) {
    }
    Rows rows;
    while (std::getline(in, line)) {
        ++rows.count;
        std::istringstream fields(line);
        long value = 0, left = 0, right = 0, edges = 0, calibrated = 0;
        if (fields >> value >> left >> right >> edges >> calibrated && value >= 1 &&
            value <= positionRange && left <= right && edges == 2)
            ++rows.real;
    }
    return rows;
}

void Record(long baud, int rate, double seconds) {
    const std::string stats = bench::ScratchPath("bench_recorder_capture.stats");
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud), "--rs232-mode", "1",
                                     "--stream-rate", std::to_string(rate), "--stats", stats});
    if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) {
        bench::Report(kResults, "emulator or program did not start\n");
        return;
    }
    recordFilePath = bench::ScratchPath("bench_recorder_capture.dat");
    std::filesystem::remove(recordFilePath);
    SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 1);

    // The frames due a row: those that began after the recording started (the start
    // empties the input queue, a frame then under way is cut) and ended before it stopped.
    long begunAtStart = 0;
    double cpuAtStart = 0, startTime = 0;
    bench::Waits waitsAtStart;
    // The first look of the loop is a pass through the event pump away.
    QTimer::singleShot(0, [&] {
        begunAtStart = ReadSent(stats).begun;
        cpuAtStart = bench::CpuSeconds();
        waitsAtStart = bench::WaitsSoFar();
        startTime = Timer();
    });
    long sent = 0;
    double cpu = 0, wall = 0;
    long waits = 0;
    // Once the time is up, the recording stops right after its next row: the frame that
    // row came from is in, the next one still under way (a frame that had just arrived
    // would otherwise wait for the recorder's next look and count as missed).
    QTimer stopAfterRow;
    double rowsAtEnd = -1;
    int ticks = 0;
    constexpr int kMaxTicks = 2000;  // a sensor that went quiet: stop after 2 s anyway
    QObject::connect(&stopAfterRow, &QTimer::timeout, [&] {
        double rowsNow = 0;
        GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rowsNow);
        if (rowsAtEnd < 0) rowsAtEnd = rowsNow;
        if (rowsNow == rowsAtEnd && ++ticks < kMaxTicks) return;
        stopAfterRow.stop();
        sent = ReadSent(stats).whole - begunAtStart;
        cpu = bench::CpuSeconds() - cpuAtStart;
        wall = Timer() - startTime;
        waits = bench::WaitsSoFar().switches - waitsAtStart.switches;
        CC_PICBTNStopRecord(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT);
    });
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] { stopAfterRow.start(1); });
    CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);
    const Rows rows = ReadRows(recordFilePath);
    char line[200];
    std::snprintf(line, sizeof line,
                  "%6ld baud %2d Hz: %5ld frames sent, %5ld rows (%5.1f%%), %5ld real, "
                  "CPU %4.1f%% of a core, %4.1f waits a frame\n",
                  baud, rate, sent, rows.count, sent ? 100.0 * rows.count / sent : 0.0, rows.real,
                  wall > 0 ? 100.0 * cpu / wall : 0.0, sent ? double(waits) / sent : 0.0);
    bench::Report(kResults, line);
    CloseCom(connection.comPort);
    std::filesystem::remove(recordFilePath);
    std::filesystem::remove(stats);
}

constexpr long kOnRequestBaud = 115200;

// The program on the emulator, the Recorder set to mode 0 at `increment` for `count` rows;
// nullptr (and a line in the results) when either did not start.
std::unique_ptr<bench::EmulatorProcess> StartOnRequest(double increment, int count) {
    auto emulator = std::make_unique<bench::EmulatorProcess>(
        std::vector<std::string>{"--pty", "--baud", std::to_string(kOnRequestBaud)});
    if (emulator->device().empty() || !bench::StartProgram(emulator->device(), kOnRequestBaud)) {
        bench::Report(kResults, "emulator or program did not start\n");
        return nullptr;
    }
    recordFilePath = bench::ScratchPath("bench_recorder_capture.dat");
    std::filesystem::remove(recordFilePath);
    SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 0);
    SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, increment);
    SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, count);
    return emulator;
}

// Mode 0 at `increment`: the recording is stopped after `seconds`; the row then being asked
// for still comes in, so rows may be one above those due.
void RecordOnRequest(double increment, double seconds) {
    constexpr long kBaud = kOnRequestBaud;
    const auto started = StartOnRequest(increment, kMaxRecordSamples);
    if (!started) return;
    const bench::EmulatorProcess& emulator = *started;

    double startTime = 0, cpuAtStart = 0, wall = 0, cpu = 0;
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        wall = Timer() - startTime;
        cpu = bench::CpuSeconds() - cpuAtStart;
        CC_PICBTNStopRecord(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT);
    });
    // The loop's first pass through the event pump is its start, give or take a look.
    QTimer::singleShot(0, [&] {
        startTime = Timer();
        cpuAtStart = bench::CpuSeconds();
        stop.start(static_cast<int>(seconds * 1000));
    });
    CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);
    const Rows rows = ReadRows(recordFilePath);
    CloseCom(connection.comPort);
    std::filesystem::remove(recordFilePath);

    char line[240];
    const double cpuShare = wall > 0 ? 100.0 * cpu / wall : 0.0;
    if (increment > 0) {
        const auto due = static_cast<long>(wall / increment);
        std::snprintf(line, sizeof line,
                      "mode 0 %6ld baud, increment %4.2f s: %5ld rows of %5ld due (%5.1f%%), "
                      "%5ld real, CPU %4.1f%% of a core, %.2f s\n",
                      kBaud, increment, rows.count, due, due ? 100.0 * rows.count / due : 0.0,
                      rows.real, cpuShare, wall);
    } else {
        // The same requests from a plain loop right after, on the same line.
        const double ideal =
            bench::BareExchangeRate(emulator.device(), kBaud, seconds, CMD_RECORDER_SAMPLE);
        const double rate = wall > 0 ? rows.count / wall : 0.0;
        std::snprintf(line, sizeof line,
                      "mode 0 %6ld baud, increment 0    : %5ld rows, %6.1f rows/s of a plain "
                      "client's %6.1f (%5.1f%%), %5ld real, CPU %4.1f%% of a core\n",
                      kBaud, rows.count, rate, ideal, ideal > 0 ? 100.0 * rate / ideal : 0.0,
                      rows.real, cpuShare);
    }
    bench::Report(kResults, line);
}

// Resident memory over a recording of `count` rows as fast as the line goes, with the
// Recorder panel on screen: its per-row updates must not keep anything.
void RecordMemory(int count) {
    const auto emulator = StartOnRequest(0.0, count);
    if (!emulator) return;
    CC_TOGGBTN_Recorder(panelMain, MAIN_TOGGBTN_Recorder, EVENT_COMMIT);
    constexpr int kEarlyRows = 5000;  // past the first pictures of the panel and its texts
    long early = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        double rows = 0;
        GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rows);
        if (early == 0 && rows >= kEarlyRows) early = bench::ResidentKiB();
    });
    look.start(50);
    CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);
    look.stop();
    const long rows = ReadRows(recordFilePath).count;
    const long end = bench::ResidentKiB();
    CloseCom(connection.comPort);
    std::filesystem::remove(recordFilePath);
    char line[200];
    std::snprintf(line, sizeof line,
                  "memory, Recorder panel shown: %.1f MB at %d rows, %.1f MB at %ld rows "
                  "(%+.2f MB; target flat within 1 MB)\n",
                  early / 1024.0, kEarlyRows, end / 1024.0, rows, (end - early) / 1024.0);
    bench::Report(kResults, line);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitRuntime(argc, argv)) return 1;
    if (argc > 1 && std::string(argv[1]) == "--memory") {
        bench::StartResults(kResults, "Recorder memory");
        RecordMemory(argc > 2 ? std::atoi(argv[2]) : 30000);
        return 0;
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_recorder_capture [SECONDS [BAUD [RATE]]]\n");
        return 2;
    }
    bench::StartResults(kResults, "Recorder capture, " + std::to_string(static_cast<int>(seconds)) +
                                      " s a recording (targets: mode 1 100% rows, all real, CPU "
                                      "< 5%; mode 0 at least 99.5% of due rows, at increment 0 "
                                      "at least 97% of a plain client)");
    const long onlyBaud = argc > 2 ? std::atol(argv[2]) : 0;
    const int onlyRate = argc > 3 ? std::atoi(argv[3]) : 0;
    for (const long baud : {19200L, 115200L})
        for (const int rate : {20, 50})
            if ((!onlyBaud || baud == onlyBaud) && (!onlyRate || rate == onlyRate))
                Record(baud, rate, seconds);
    if (onlyBaud && onlyBaud != kOnRequestBaud) return 0;
    if (onlyRate) {
        RecordOnRequest(1.0 / onlyRate, seconds);
        return 0;
    }
    for (const double increment : {0.0, 0.01, 0.02, 0.1}) RecordOnRequest(increment, seconds);
    return 0;
}
