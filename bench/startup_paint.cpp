// Time from launching the program to the first picture of its main window: without a
// port, with the simulated sensor and with a sensor that does not answer, beside a bare
// Qt window of the same size. Two marks, each the same for both: the first paint event,
// which the program and the bare window report by the same code
// (platform/ui/first_paint_mark.h), and, on the Xvfb this benchmark starts, the moment
// the first pixels are on the screen (screen_watch.h). Also the CPU time used by then and
// the resident memory 1.5 s later, after start. The cases take turns launch by launch
// (program, program, program, bare window, and again), so that the machine's load falls
// on all alike. Offscreen, then on an X server (Xvfb when there is no display); with
// QT_QPA_PLATFORM set, only on that platform. Target: within 25 ms of the bare window.
//
//   bench_startup_paint [--runs N] [PROGRAM...]   (15 rounds; the build's program, or the
//                                                  programs given, which take turns)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "bench/screen_watch.h"
#include "bench/x_server.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kResults = "bench_startup_paint.txt";
constexpr const char* kProgramName = "T-VEK-LT-Zazir";
constexpr auto kAfterStart = std::chrono::milliseconds(1500);  // to the memory reading

long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A copy of `program` with its panel file, logo and any module beside it, in a directory
// of its own, so that no settings file of its build tree or of an earlier run takes part.
std::string CopyProgram(const fs::path& program, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path from = program.parent_path();
    for (const char* name : {"T-VEK-LT-RevazA314.uir", "logo_zu.bmp"})
        fs::copy_file(from / name, dir / name);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().extension() == ".so")
            fs::copy_file(entry.path(), dir / entry.path().filename());
    fs::copy_file(program, dir / kProgramName);
    return (dir / kProgramName).string();
}

struct Launch {
    double paintMs = -1;      // launch to the first paint event (the program's own mark)
    double screenMs = -1;     // launch to the first pixels on the screen, when it is watched
    double cpuMs = -1;        // the program's CPU time by the later of the two
    double residentMB = -1;   // 1.5 s after that
    double anonymousMB = -1;  // of which no file (heap, stacks, pictures)
};

// The next line of `fd` if one is there, else an empty one (a first-paint line is short and
// comes in one piece).
std::string LineIfThere(int fd) {
    pollfd p{fd, POLLIN, 0};
    std::string line;
    char c;
    while (poll(&p, 1, 0) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Launches `args` (program first), takes its "first-paint <ns>" line and, with a `screen`,
// the moment its first pixels are on it, and closes it.
Launch LaunchToFirstPaint(std::vector<std::string> args, const bench::ScreenWatch* screen) {
    using Clock = std::chrono::steady_clock;
    // The last program's window must be gone from the screen before the next one starts.
    for (const auto until = Clock::now() + std::chrono::seconds(2);
         screen && screen->Changed() && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const long long launched = SteadyNanoseconds();
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Launch launch;
    // Looks every 0.1 ms, for 10 s at most.
    for (const auto until = Clock::now() + std::chrono::seconds(10);
         spawned && Clock::now() < until;
         std::this_thread::sleep_for(std::chrono::microseconds(100))) {
        const std::string line = launch.paintMs < 0 ? LineIfThere(out[0]) : std::string();
        if (line.rfind("first-paint ", 0) == 0)
            launch.paintMs = (std::atoll(line.c_str() + 12) - launched) / 1e6;
        if (screen && launch.screenMs < 0 && screen->Changed())
            launch.screenMs = (SteadyNanoseconds() - launched) / 1e6;
        if (launch.paintMs >= 0 && (!screen || launch.screenMs >= 0)) break;
    }
    if (spawned) {
        launch.cpuMs = 1000.0 * bench::ProcessCpuSeconds(pid);
        std::this_thread::sleep_for(kAfterStart);
        launch.residentMB = bench::StatusKiBOf(pid, "VmRSS:") / 1024.0;
        launch.anonymousMB = bench::StatusKiBOf(pid, "RssAnon:") / 1024.0;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return launch;
}

struct Case {
    std::string name;
    std::vector<std::string> args;  // the program first
    std::vector<Launch> launches;
};

using Figure = double Launch::*;

std::vector<double> Figures(const Case& c, Figure figure) {
    std::vector<double> values;
    for (const Launch& launch : c.launches)
        if (launch.*figure >= 0) values.push_back(launch.*figure);
    return values;
}

// The case's `mark` less the bare window's of the same round.
std::vector<double> BehindBare(const Case& c, const Case& bare, Figure mark) {
    std::vector<double> values;
    for (size_t i = 0; i < c.launches.size() && i < bare.launches.size(); ++i)
        if (c.launches[i].*mark >= 0 && bare.launches[i].*mark >= 0)
            values.push_back(c.launches[i].*mark - bare.launches[i].*mark);
    return values;
}

std::string MarkText(const Case& c, const Case& bare, Figure mark, const std::string& what) {
    const std::vector<double> values = Figures(c, mark);
    if (values.empty()) return "";
    std::string text =
        "    " + what + " after " + bench::SpreadText(bench::SpreadOf(values)) + " ms\n";
    if (&c != &bare)
        text += "      behind the bare window " +
                bench::SpreadText(bench::SpreadOf(BehindBare(c, bare, mark))) + " ms\n";
    if (values.size() < c.launches.size())
        text +=
            "      " + std::to_string(c.launches.size() - values.size()) + " launches without\n";
    return text;
}

void ReportCase(const Case& c, const Case& bare) {
    bench::Report(
        kResults,
        c.name + "\n" + MarkText(c, bare, &Launch::screenMs, "on the screen") +
            MarkText(c, bare, &Launch::paintMs, "first paint event") + "    CPU by then " +
            bench::SpreadText(bench::SpreadOf(Figures(c, &Launch::cpuMs))) +
            " ms\n    resident after start " +
            bench::SpreadText(bench::SpreadOf(Figures(c, &Launch::residentMB))) +
            " MB\n      of which anonymous " +
            bench::SpreadText(bench::SpreadOf(Figures(c, &Launch::anonymousMB))) + " MB\n");
}

// `screen` when the platform's screen can be watched.
void MeasurePlatform(const std::vector<std::string>& programs, const std::string& silentDevice,
                     int runs, const bench::ScreenWatch* screen = nullptr) {
    std::vector<Case> cases;
    for (size_t i = 0; i < programs.size(); ++i) {
        const std::string name =
            programs.size() > 1 ? "program " + std::to_string(i + 1) + ", " : std::string();
        const std::string& program = programs[i];
        cases.push_back({name + "no port", {program, "--device", "/dev/lt-no-such-adapter"}, {}});
        cases.push_back({name + "simulated", {program, "--simulate"}, {}});
        cases.push_back({name + "silent sensor", {program, "--device", silentDevice}, {}});
    }
    // What a window of that size costs any Qt program here: the floor under the figures.
    cases.push_back({"bare window", {LT_BINARY_DIR "/bench/bench_bare_window"}, {}});
    for (Case& c : cases)
        if (c.name != "bare window") c.args.push_back("--report-first-paint");

    // The first round finds caches cold that every later one finds warm (a just copied
    // program, the display server's first client): it is not counted.
    for (int round = 0; round <= runs; ++round) {
        for (Case& c : cases) {
            fs::remove(fs::path(c.args.front()).parent_path() / "LT-Zazir.ini");
            const Launch launch = LaunchToFirstPaint(c.args, screen);
            if (round > 0) c.launches.push_back(launch);
        }
    }
    bench::Report(kResults, std::string("on ") + std::getenv("QT_QPA_PLATFORM") + ":\n");
    for (const Case& c : cases) ReportCase(c, cases.back());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            given.push_back(fs::absolute(argv[i]).string());
    }
    if (given.empty()) given.push_back(std::string(LT_BINARY_DIR) + "/" + kProgramName);

    std::string title = "launch to the main window's first picture on the display, " +
                        std::to_string(runs) + " rounds";
    // The copies of the programs, gone when the run ends.
    const struct Scratch {
        fs::path dir = bench::ScratchPath("lt_startup_paint");
        ~Scratch() { fs::remove_all(dir); }
    } scratch;
    std::vector<std::string> programs;
    for (size_t i = 0; i < given.size(); ++i) {
        programs.push_back(CopyProgram(given[i], scratch.dir / std::to_string(i + 1)));
        if (given.size() > 1) title += "\nprogram " + std::to_string(i + 1) + ": " + given[i];
    }
    bench::StartResults(kResults, title);
    bench::EmulatorProcess silent({"--pty", "--fault", "silent"});
    if (silent.device().empty()) return 1;
    if (std::getenv("QT_QPA_PLATFORM")) {
        MeasurePlatform(programs, silent.device(), runs);
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    MeasurePlatform(programs, silent.device(), runs);
    const bench::XServer x(1920, 1080);
    if (!x.ready()) return 0;
    const bench::ScreenWatch screen(x.screenFile());
    MeasurePlatform(programs, silent.device(), runs, screen.ready() ? &screen : nullptr);
    return 0;
}
