// RUN against the emulator on a pseudo-terminal through the real serial stack: cycles
// per second as a share of what the line allows, the CPU share of this process with the
// window drawn, the redraw rate of the graphs, and the memory over a long run. The program
// takes turns on the same line with the ideal client (a plain loop that asks and reads,
// nothing drawn), three turns each, and the figures come with their spread.
// With --screen the window is shown on an X server (Xvfb when there is no display),
// filling a 1920x1080 screen, instead of offscreen; on the Xvfb it starts, the server's
// CPU share is counted beside the program's.
//
// With --statistics every turn of the program is made twice, once with the STATISTICS
// sub-panel closed (PARAMETER 1 shown) and once with it open, and the two are compared.
// With --span SPAN the same pairs compare the roll graph's default span (the last 100
// values) with SPAN: 1000 or 10000 values, or 10s, 60s or 10min on the time axis. Each
// turn of a longer span begins with its history full (as after that long a RUN).
//
//   bench_run_rate [--screen] [--statistics | --span SPAN] [SECONDS [BAUD]]   (8 s a turn;
//   19200 and 115200 baud)
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/subpanels.h"
#include "bench/bare_exchange.h"
#include "bench/bench_support.h"
#include "bench/x_server.h"
#include "display/gui.h"
#include "display/run_parameters.h"
#include "platform/graphs/graph_control.h"
#include "platform/ui/qt_access.h"

namespace {

const char* kResults = "bench_run.txt";
constexpr double kWarmUp = 1.0;
constexpr int kTurns = 3;
pid_t xServerPid = -1;  // the Xvfb started for --screen
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
bool onScreen = false;

// Two setups of the program compared turn by turn: `change` false gives the program as it
// starts, true the setup under test.
struct Comparison {
    std::string what;        // "statistics view"
    std::string asItStarts;  // "closed"
    std::string changed;     // "open"
    std::function<void(bool change)> apply;
    // Called once RUN has warmed up, before the turn is measured.
    std::function<void()> beforeMeasuring;
};
std::optional<Comparison> comparison;

struct Snapshot {
    double wall = 0;
    double cpu = 0;
    double xCpu = 0;  // the X server's
    uint64_t cycles = 0;
    int rollReplots = 0;
    int lineReplots = 0;
    int rollFullReplots = 0;  // every layer drawn again, not only the data
    int lineFullReplots = 0;
    long rssKiB = 0;
    bench::Waits waits;
};

Snapshot Take() {
    Snapshot s;
    s.wall = Timer();
    s.cpu = bench::CpuSeconds();
    s.xCpu = bench::ProcessCpuSeconds(xServerPid);
    s.cycles = runCycleCount;
    s.rollReplots = GraphCtrl(panelMain, MAIN_RollGraph)->replotCount();
    s.lineReplots = GraphCtrl(panelMain, MAIN_LineGraph)->replotCount();
    s.rollFullReplots = GraphCtrl(panelMain, MAIN_RollGraph)->fullReplotCount();
    s.lineFullReplots = GraphCtrl(panelMain, MAIN_LineGraph)->fullReplotCount();
    s.rssKiB = bench::ResidentKiB();
    s.waits = bench::WaitsSoFar();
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
        if (comparison && comparison->beforeMeasuring) comparison->beforeMeasuring();
        snapshots.push_back(Take());
        sampler.start(static_cast<int>(every * 1000));
    });
    RunMode();
    return snapshots;
}

std::string SizeOf(const QWidget* widget) {
    return std::to_string(widget->width()) + "x" + std::to_string(widget->height());
}

// The window as a user maximises it: the whole screen, the graphs at their grown size.
void FillTheScreen() {
    static bool done = false;
    if (done) return;
    done = true;
    QWidget* main = PanelWidget(panelMain);
    main->setGeometry(main->screen()->availableGeometry());
    Delay(0.5);
    bench::Report(kResults, "window " + SizeOf(main) + ", roll graph " +
                                SizeOf(GraphCtrl(panelMain, MAIN_RollGraph)) + ", line graph " +
                                SizeOf(GraphCtrl(panelMain, MAIN_LineGraph)) + "\n");
}

// One turn of RUN: its rate as a share of the line, the program's CPU share and the X
// server's (negative off screen or on a display that was given).
struct Turn {
    double lineShare = 0, cpu = 0, xCpu = -1;
};

// ", X server 1.2 %" when its CPU was counted.
std::string XServerText(const Turn& turn) {
    if (turn.xCpu < 0) return "";
    char text[40];
    std::snprintf(text, sizeof text, ", X server %4.2f %%", 100.0 * turn.xCpu);
    return text;
}

Turn ProgramTurn(long baud, double seconds) {
    const auto s = MeasureRun(seconds, seconds);
    if (s.size() < 2) {
        bench::Report(kResults,
                      "RUN " + std::to_string(baud) + " baud: ended early (" + statusText + ")\n");
        return {};
    }
    const Snapshot& a = s.front();
    const Snapshot& b = s.back();
    const double wall = b.wall - a.wall;
    const double rate = (b.cycles - a.cycles) / wall;
    const double limit = baud / 720.0;
    const Turn turn{rate / limit, (b.cpu - a.cpu) / wall,
                    xServerPid > 0 ? (b.xCpu - a.xCpu) / wall : -1};
    char line[400];
    std::snprintf(line, sizeof line,
                  "RUN %6ld baud: %7.2f cycles/s of %7.2f line limit = %5.1f %% | CPU %5.2f %% "
                  "of one core%s | redraws/s roll %5.1f line %5.1f (full %4.1f, %4.1f) | "
                  "%.0f s\n",
                  baud, rate, limit, 100.0 * turn.lineShare, 100.0 * turn.cpu,
                  XServerText(turn).c_str(), (b.rollReplots - a.rollReplots) / wall,
                  (b.lineReplots - a.lineReplots) / wall,
                  (b.rollFullReplots - a.rollFullReplots) / wall,
                  (b.lineFullReplots - a.lineFullReplots) / wall, wall);
    bench::Report(kResults, line);
    std::snprintf(line, sizeof line,
                  "           per cycle: %.2f page faults, %.2f waits (voluntary context "
                  "switches)\n",
                  (b.waits.faults - a.waits.faults) / static_cast<double>(b.cycles - a.cycles),
                  (b.waits.switches - a.waits.switches) / static_cast<double>(b.cycles - a.cycles));
    bench::Report(kResults, line);
    return turn;
}

// The same exchange from a plain loop (nothing drawn, the window left as it is): what
// this machine's pty and scheduler allow at the moment, the ideal client.
Turn IdealTurn(const std::string& device, long baud, double seconds) {
    const double wall0 = Timer(), x0 = bench::ProcessCpuSeconds(xServerPid);
    const double rate = bench::BareExchangeRate(device, baud, seconds);
    const double wall = Timer() - wall0;
    const Turn turn{rate / (baud / 720.0), 0,
                    xServerPid > 0 ? (bench::ProcessCpuSeconds(xServerPid) - x0) / wall : -1};
    char line[200];
    std::snprintf(line, sizeof line,
                  "           ideal client (plain loop, nothing drawn): %7.2f cycles/s = %5.1f "
                  "%%%s\n",
                  rate, 100.0 * turn.lineShare, XServerText(turn).c_str());
    bench::Report(kResults, line);
    return turn;
}

std::string SpreadOfTurns(const std::vector<Turn>& turns, double Turn::*figure) {
    std::vector<double> values;
    for (const Turn& turn : turns) values.push_back(100.0 * (turn.*figure));
    return bench::SpreadText(bench::SpreadOf(values), "%.2f") + " %";
}

// The sub-panel toggle pressed as the user presses it: the statistics view or Para1.
void ShowStatisticsSubPanel(bool open) {
    const CtrlCallbackPtr toggle = open ? CC_TOGGBTN_Stats : CC_TOGGBTN_Para1;
    const int control = open ? MAIN_TOGGBTN_Stats : MAIN_TOGGBTN_Para1;
    toggle(panelMain, control, EVENT_LEFT_CLICK);
    toggle(panelMain, control, EVENT_COMMIT);
}

Comparison StatisticsComparison() {
    return {"statistics view", "closed", "open", ShowStatisticsSubPanel, nullptr};
}

// The roll graph's span as the user picks it in its ring.
void ChooseRollSpan(int span) {
    SetCtrlVal(panelMain, MAIN_DROProllSpan, span);
    CC_DROProllSpan(panelMain, MAIN_DROProllSpan, EVENT_COMMIT);
}

// The history of a longer span filled as that long a RUN on this line would have filled
// it: a value sweeping to and fro, the band and teach value as the parameters give them.
void FillRollHistory() {
    const int span = RollSpanInUse();
    const double rate = static_cast<double>(BaudRateOfIndex(connection.baudIndex)) / 720.0;
    const bool timed = span >= kRollLast10s;
    const int points =
        timed ? static_cast<int>(RollSpanPoints(span) / 1.1 * rate / 160.0) : RollSpanPoints(span);
    const uint16_t value = measValue;
    const double arrival = frameArrival;
    const double seconds = points / rate;
    if (timed) rollTimeOrigin -= seconds;
    const double from = Timer() - seconds;
    for (int i = 0; i < points; ++i) {
        frameArrival = from + i / rate;
        const int phase = i % 800;
        measValue = static_cast<uint16_t>(300 + (phase < 400 ? phase : 800 - phase));
        AppendRollPoint(ClLayoutInUse());
    }
    measValue = value;
    frameArrival = arrival;
}

std::optional<int> SpanByName(const std::string& name) {
    const std::pair<const char*, int> spans[] = {{"1000", kRollLast1000},
                                                 {"10000", kRollLast10000},
                                                 {"10s", kRollLast10s},
                                                 {"60s", kRollLast60s},
                                                 {"10min", kRollLast10min}};
    for (const auto& [text, span] : spans)
        if (name == text) return span;
    return std::nullopt;
}

Comparison SpanComparison(int span, const std::string& name) {
    return {"roll graph span", "last 100 values", name,
            [span](bool change) { ChooseRollSpan(change ? span : kRollLast100); },
            [] {
                if (RollSpanInUse() != kRollLast100) FillRollHistory();
            }};
}

// Each pair's CPU with the change over the CPU without it.
std::string CpuRatios(const std::vector<Turn>& before, const std::vector<Turn>& after) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i].cpu > 0) ratios.push_back(after[i].cpu / before[i].cpu);
    return bench::SpreadText(bench::SpreadOf(ratios), "%.3f");
}

// The program in both setups of the comparison in turn, kTurns pairs on the same line.
void PairsAtBaud(const Comparison& c, long baud, double seconds) {
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    std::vector<Turn> before, after;
    for (int turn = 0; turn < kTurns; ++turn) {
        if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) {
            bench::Report(kResults, "RUN " + std::to_string(baud) + " baud: no emulator\n");
            return;
        }
        if (onScreen) FillTheScreen();
        // As it starts first in one turn, changed first in the next: neither gains by its
        // place.
        for (const bool first : {false, true}) {
            const bool change = first == (turn % 2 == 0);
            c.apply(change);
            bench::Report(kResults,
                          "  " + c.what + " " + (change ? c.changed : c.asItStarts) + ":\n");
            (change ? after : before).push_back(ProgramTurn(baud, seconds));
        }
        c.apply(false);
        CloseCom(connection.comPort);
    }
    bench::Report(kResults,
                  "RUN " + std::to_string(baud) + " baud, " + c.what + " " + c.asItStarts + " / " +
                      c.changed + ", " + std::to_string(kTurns) + " pairs:\n  share of the line  " +
                      SpreadOfTurns(before, &Turn::lineShare) + " / " +
                      SpreadOfTurns(after, &Turn::lineShare) + "\n  CPU                " +
                      SpreadOfTurns(before, &Turn::cpu) + " / " + SpreadOfTurns(after, &Turn::cpu) +
                      " of one core\n  CPU " + c.changed + " / " + c.asItStarts + "  " +
                      CpuRatios(before, after) + "\n");
}

// The program and the ideal client take turns on the same line, kTurns times each.
void RateAtBaud(long baud, double seconds) {
    if (comparison) {
        PairsAtBaud(*comparison, baud, seconds);
        return;
    }
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    std::vector<Turn> program, ideal;
    for (int turn = 0; turn < kTurns; ++turn) {
        if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) {
            bench::Report(kResults, "RUN " + std::to_string(baud) + " baud: no emulator\n");
            return;
        }
        if (onScreen) FillTheScreen();
        program.push_back(ProgramTurn(baud, seconds));
        CloseCom(connection.comPort);
        ideal.push_back(IdealTurn(emulator.device(), baud, seconds));
    }
    std::string text =
        "RUN " + std::to_string(baud) + " baud over " + std::to_string(kTurns) +
        " turns each:\n  program's share of the line " + SpreadOfTurns(program, &Turn::lineShare) +
        "\n  ideal client's share       " + SpreadOfTurns(ideal, &Turn::lineShare) +
        "\n  program's CPU              " + SpreadOfTurns(program, &Turn::cpu) + " of one core\n";
    if (xServerPid > 0)
        text += "  X server's CPU beside it   " + SpreadOfTurns(program, &Turn::xCpu) +
                " of one core (beside the ideal client " + SpreadOfTurns(ideal, &Turn::xCpu) +
                ")\n";
    bench::Report(kResults, text);
}

void MemoryOverLongRun(long baud, double seconds) {
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(baud)});
    if (emulator.device().empty() || !bench::StartProgram(emulator.device(), baud)) return;
    const auto s = MeasureRun(seconds, seconds / 6);
    std::string text = "RUN " + std::to_string(baud) + " baud, resident memory (KiB) every " +
                       std::to_string(static_cast<int>(seconds / 6)) + " s:";
    for (const auto& snapshot : s) text.append(" ").append(std::to_string(snapshot.rssKiB));
    if (s.size() >= 2)
        text += " | growth " + std::to_string(s.back().rssKiB - s.front().rssKiB) + " KiB over " +
                std::to_string(s.back().cycles - s.front().cycles) + " cycles";
    bench::Report(kResults, text + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc + 1);  // with the closing null
    std::unique_ptr<bench::XServer> x;
    if (argc > 1 && std::strcmp(args[1], "--screen") == 0) {
        args.erase(args.begin() + 1);
        onScreen = true;
        kResults = "bench_run_screen.txt";
        x = std::make_unique<bench::XServer>(kScreenWidth, kScreenHeight);
        if (!x->ready()) {
            std::fprintf(stderr, "no X server: neither DISPLAY nor Xvfb\n");
            return 1;
        }
        xServerPid = x->pid();
    }
    if (args.size() > 2 && std::strcmp(args[1], "--statistics") == 0) {
        args.erase(args.begin() + 1);
        comparison = StatisticsComparison();
    } else if (args.size() > 3 && std::strcmp(args[1], "--span") == 0) {
        const std::optional<int> span = SpanByName(args[2]);
        if (!span) {
            std::fprintf(stderr, "--span takes 1000, 10000, 10s, 60s or 10min\n");
            return 1;
        }
        comparison = SpanComparison(*span, args[2]);
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    if (!bench::InitRuntime(argc, argv)) return 0;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    bench::StartResults(kResults,
                        std::string("RUN against lt_emulator on a pty (line limit: 72 bytes x 10 "
                                    "bits per cycle), window ") +
                            (onScreen ? "on " + x->name() : std::string("offscreen")));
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
